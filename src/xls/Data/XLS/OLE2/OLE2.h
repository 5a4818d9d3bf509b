#pragma once
// The state of one opened compound file and the access to its sectors.
//
// The file lies whole in memory. Bytes 0 to 511 are the header; regular
// sector n occupies bytes n * 512 + 512 to n * 512 + 1023. Short sector n
// occupies bytes n * 64 to n * 64 + 63 of the short-stream container.
//
// Counts taken from a file are bounded by the number of sectors the file can
// hold (`ole2_sectorCount`) before anything is allocated or walked from them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "xls/Data/XLS/ByteString.h"
#include "xls/Data/XLS/OLE2/Sectors.h"
#include "table/Control/Failable.h"

namespace svx {

// One directory entry as the state holds it.
struct OleFile {
    std::string of_name;
    std::int64_t of_start = 0;
    std::int64_t of_size = 0;
    // Reached from the root storage's own tree (not inside a sub-storage).
    // Such an entry is never replaced by a nested entry of the same name.
    bool of_inRoot = false;
};

using OleFiles = std::map<std::string, OleFile>;

struct OLE2 {
    ByteString ole2_buffer;
    std::int64_t ole2_buffer_pos = 0;
    std::int64_t ole2_cfat = 0;
    std::int64_t ole2_dirstart = 0;
    std::int64_t ole2_sectorcutoff = 0;
    std::int64_t ole2_sfatstart = 0;
    std::int64_t ole2_csfat = 0;
    std::int64_t ole2_difstart = 0;
    std::int64_t ole2_cdif = 0;
    SectorList ole2_secID;
    std::int64_t ole2_secIDCount = 0;
    SectorList ole2_sSecID;
    std::int64_t ole2_sSecIDCount = 0;
    ByteString ole2_sSAT;
    // Shared between the states made from one another; never changed once built.
    std::shared_ptr<const OleFiles> ole2_files;
};

inline constexpr std::int64_t lsector = 512;
inline constexpr std::int64_t lssector = 64;
inline constexpr std::int64_t maxSectorCount = 109;
inline constexpr std::int64_t wordsPerSectorPrime = 128;  // `wordsPerSector'`

// The fresh state: no bytes, every count 0, both tables emptySectorList.
OLE2 emptyOle();
// The fresh state over a file's bytes, from which every opening starts.
OLE2 emptyOleOver(ByteString bytes);

// The number of 512-byte sectors after the header, a last partial sector
// included (it reads as if padded with zeros).
std::int64_t ole2_sectorCount(const OLE2& ole);

// The entry stored under the name. Names are compared as the compound-file
// format compares them, without regard to letter case. An entry of the root
// storage's own tree comes before a nested one (an exact match first, then
// one that differs only in case); without such an entry, an exact match
// before one that differs only in case.
const OleFile* ole2_findFile(const OLE2& ole, const std::string& name);
Failable<OleFile> ole2_getFile(const OLE2& ole, const std::string& name);

// Letter-case folding of a directory name (ASCII and Latin-1 letters).
std::string foldNameCase(const std::string& name);

// ---- sector access ------------------------------------------------------------

constexpr std::int64_t sectorPos(std::int64_t n) { return n * lsector + lsector; }

Failable<std::pair<OLE2, ByteString>> ole2_fread(const OLE2& ole, std::int64_t size);
Failable<std::pair<OLE2, ByteString>> ole2_freadFrom(const OLE2& ole, std::int64_t position, std::int64_t size);
// The 512 bytes of a sector. A sector cut short by the end of the file reads
// as if the missing bytes were zeros; one that begins at or beyond the end fails.
Failable<ByteString> sectorRead(const OLE2& ole, std::int64_t id);
Failable<ByteString> readSSAT(const OLE2& ole, std::int64_t position, std::int64_t size);
Failable<std::int64_t> ole2_nextSectorId(const OLE2& ole, std::int64_t id);
Failable<std::int64_t> nextShortSectorId(const OLE2& ole, std::int64_t id);
Failable<Unit> ole2_validate_sector(std::int64_t id, const OLE2& ole);
// Exactly count ids of the chain from start. A count above the number of
// sectors of the file is refused ("sector count <n> out-of-bounds").
Failable<std::vector<std::int64_t>> getSectorList(const OLE2& ole, std::int64_t start, std::int64_t count);
Failable<ByteString> readSectorStreamByIds(const OLE2& ole, const std::vector<std::int64_t>& ids);
Failable<ByteString> readSectorStream(const OLE2& ole, std::int64_t start, std::int64_t count);

}  // namespace svx
