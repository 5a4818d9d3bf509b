#pragma once
// Means of a finished result table per startle code, phase, script and
// block: for every measurement column of a fixed catalogue that the table
// carries, the mean over all values and over the non-zero values, plain,
// as a difference of two columns or baseline-corrected. They are written as
// a means table (the input followed by two lines per key) and as a one-line
// file whose column names are the lab's statistics scripts' contract.

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Data/Mean.h"
#include "table/Control/Failable.h"
#include "table/Data/Table.h"
#include "table/Data/TableValue.h"

namespace svx {

// ---- keys, values, updaters -------------------------------------------------------

// The group of a row. Ordered field by field in declaration order, so the
// script decides before the block; texts compare by character code.
struct MeanKey {
    std::int64_t mk_startle = 0;
    std::int64_t mk_phase = 0;
    std::string mk_skript;
    std::int64_t mk_block = 0;

    friend bool operator==(const MeanKey&, const MeanKey&) = default;
    friend std::strong_ordering operator<=>(const MeanKey&, const MeanKey&) = default;
};

// The cells under "Startle", "Phase", "Block", "Skript": the block before the
// script, unlike the fields.
template <>
struct ToTableRow<MeanKey> {
    static TableRow toTableRow(const MeanKey& k);
};

// The columns that key a row, in the order the row operations read them.
extern const std::vector<std::string> meanKeyColumns;

// One value of one row for one mean column.
struct TA {
    MeanKey ta_key;
    double ta_v = 0.0;
};

// The two output files of one means run, written in this order.
struct PostProcessConfig {
    std::string ppc_fileOutAll;       // the means table
    std::string ppc_fileOutLongLine;  // the one-line file
};

// How one mean column is computed; every field is a column name, the output
// column first.
struct DirectMean {
    std::string output, input;
};
struct MeanOfDiff {
    std::string output, a, b;  // a minus b
};
struct BLCorrection {
    std::string output, measure, base;  // measure minus base
};
using Updater = std::variant<DirectMean, MeanOfDiff, BLCorrection>;

// m; m_BLkorr (m minus b); m_Neu_BLkorr (m minus b_Neu).
std::vector<Updater> withBaseLine(const std::string& measure, const std::string& base);

// The row functions, one row of selected cells at a time. computeMeans reads
// the key cells and the input cells where they stand in the table instead,
// by the same key and number readings, and folds as collectMeans folds.

// The row holds the cells of the key columns (Startle, Phase, Block,
// Skripttyp), then any further cells, which come back with the key. Nothing
// when the row is shorter than four cells or a number cell is no integer.
std::optional<std::pair<MeanKey, TableRow>> rowToMeanKey(const TableRow& row);
// The key and the fifth cell as a number.
std::optional<TA> directValue(const TableRow& row);
// The key and the fifth cell minus the sixth.
std::optional<TA> diffValue(const TableRow& row);

// ---- catalogue and folding --------------------------------------------------------

struct MeanColumn {
    std::string mc_name;                                   // output column
    std::vector<std::string> mc_inputs;                    // read in this order
    std::function<std::optional<TA>(const TableRow&)> mc_value;  // directValue or diffValue
};

using MeansMap = std::map<MeanKey, Mean>;

// The 91 updaters in output order.
const std::vector<Updater>& updaterTable();
MeanColumn updaterColumns(const Updater& u);
// updaterColumns of every catalogue entry, built once.
const std::vector<MeanColumn>& meanColumns();

// Folds the values into the map in list order: a key's first value starts
// its Mean, every later one is added to it (the fold of computeMeans).
MeansMap collectMeans(MeansMap means, const std::vector<TA>& values);
// The text of the first cell whose text is not empty.
std::optional<std::string> firstCellText(const std::vector<TableValue>& cells);

// ---- output files ------------------------------------------------------------------

enum class WhichMean { AllValues, NonZero };
// The named mean of the key; blank when the key has no Mean in the map or
// that mean does not exist.
TableValue meanCell(WhichMean which, const MeanKey& key, const MeansMap& means);

// One computed mean column: its output name and its means per key.
using MeanColumnResult = std::pair<std::string, MeansMap>;

// The input rows as they are, an empty line, "Mittelwerte", the heading of
// the means block, then a "Ja" and a "Nein" line per key.
std::string meansTableText(const Table& table, const std::vector<MeanColumnResult>& columns,
                           const std::vector<MeanKey>& keys);
// <name>_Phase<p>_Startle<s>_Block<b>_<script>
std::string longLineColumnName(const std::string& name, const MeanKey& key);
// The first non-empty cell text of the leftmost "Pbd" column, or "". The
// table is the loaded one: headings in its first row, rows shorter than the
// heading read as blank where they end.
std::string pbdText(const Table& table);
// The heading line and the value line of the one-line file.
std::string longLineText(const std::vector<MeanKey>& keys, const std::vector<MeanColumnResult>& columns,
                         const Table& table);

// ---- the computation ---------------------------------------------------------------

// Loads the table, checks the key columns and writes both files (the means
// table first). A failure of the load or the key columns writes nothing; a
// file-system failure raises.
Failable<Unit> ppHandCoded(const std::string& path, const PostProcessConfig& config);

// The sorted distinct keys and the mean columns of a loaded table, or the
// key-column failure. Headings are the texts of the first row's cells, and a
// data row shorter than the heading reads as blank where it ends; the cells
// are read where they are, without a copy of the table.
struct MeansResult {
    std::vector<MeanKey> keys;
    std::vector<MeanColumnResult> columns;

    friend bool operator==(const MeansResult&, const MeansResult&) = default;
};
Failable<MeansResult> computeMeans(const Table& table);

}  // namespace svx
