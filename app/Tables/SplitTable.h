#pragma once
// Splits a NonEDA result table by its "Startle" and "IsLong" columns into
// three tables: the rows of startle code 8, all other rows, and the long
// measures (IsLong 1). Each part is written as a CSV file into a sub-folder
// of the input file's folder named after the part.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "table/Data/Table/CSV.h"
#include "table/Data/TableValue.h"

namespace svx {

// One data row with its two split marks, read once.
struct SemanticRow {
    const TableRow* sem_row;                  // the data row itself, in the input table
    std::optional<std::int64_t> sem_startle;  // the "Startle" cell as an integer
    std::optional<std::int64_t> sem_long;     // the "IsLong" cell as an integer
};

// One part of a split table: the input's heading row and the part's rows.
struct SemanticTableNonEda {
    enum class Kind { WithStartle, NonStartle, LongMeasure };
    Kind kind;
    Table table;
};

// The word that names a part's folder and file: "Startle", "NonStartle", "Long".
std::string splitWord(SemanticTableNonEda::Kind kind);

// Always three parts, in the order WithStartle, NonStartle, LongMeasure. An
// empty table counts as a heading row without cells and no data rows.
std::vector<SemanticTableNonEda> splitTable(const Table& table);

// <folders>/<word>/<name>_<word>.csv in the style of `path`, whose own
// extension is dropped.
std::string getTableName(const std::string& path, SemanticTableNonEda::Kind kind);
// The three output paths, in the order of the parts.
std::vector<std::string> splittedTableNames(const std::string& path);

// Writes every part, creating its folder just before; a file-system failure
// raises at that part, leaving the parts before it written.
void writeSplittedTables(const std::string& path, const Table& table);

// Writes the parts of a table that the CSV writer has just written to
// `path` (`lines` the text written, showTableLines) exactly as
// writeSplittedTables writes them for the table read back from that file:
// from memory, as the reader would give the rows back, or, where the text
// would not read back so (it is no valid UTF-8) or the file would not be
// read (no regular file, not readable), from the file, failing as that
// split fails.
void writeSplittedTablesOfWrittenFile(const std::string& path, const Table& written, const CsvText& lines);

}  // namespace svx
