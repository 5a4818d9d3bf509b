#pragma once
// Sector ids of a compound file and the checks that let the loader follow
// sector links without indexing outside a table.

#include <cstdint>
#include <string>

#include "xls/Data/XLS/Tools.h"

namespace svx {

// A table of sector ids with inclusive bounds; entry i is the id that follows
// sector i in its chain, or a marker. (Named SectorIdTable as well.)
using SectorList = BoundedArray<std::int64_t>;
using SectorIdTable = SectorList;

inline constexpr std::int64_t endOfChain = 4294967294;  // 0xFFFFFFFE
inline constexpr std::int64_t freeSect = 4294967295;    // 0xFFFFFFFF

// Bounds (0,0), its one entry endOfChain; one shared value.
const SectorList& emptySectorList();

// "array (0,2) [(0,1),(1,2),(2,4294967294)]"
std::string showSectorList(const SectorList& table);

// The entry at the id: the safe look-up `!!?` itself.
Failable<std::int64_t> nextSectorId(const SectorList& table, std::int64_t id);

// The id lies inside the table and is not its own successor.
Failable<Unit> validateSector(const SectorList& table, std::int64_t id);

// The chain from start reaches endOfChain within as many look-ups as the table
// has entries, every id inside the table and none its own successor.
Failable<Unit> validateSectorChain(const SectorList& table, std::int64_t start);

}  // namespace svx
