#include "Tables/PostProcessMean.h"

#include <algorithm>

#include "Data/ArrayTable.h"
#include "Tables/LoadByExt.h"
#include "table/Data/NumberText.h"
#include "table/Data/Table/CSV.h"
#include "table/FileSystem.h"
#include "table/Tools.h"

namespace svx {

// ---- keys, values, updaters -------------------------------------------------------

const std::vector<std::string> meanKeyColumns = {"Startle", "Phase", "Block", "Skripttyp"};

TableRow ToTableRow<MeanKey>::toTableRow(const MeanKey& k) {
    return {TableValue::TInt(k.mk_startle), TableValue::TInt(k.mk_phase), TableValue::TInt(k.mk_block),
            TableValue::TString(k.mk_skript)};
}

std::vector<Updater> withBaseLine(const std::string& measure, const std::string& base) {
    return {DirectMean{measure, measure}, BLCorrection{measure + "_BLkorr", measure, base},
            BLCorrection{measure + "_Neu_BLkorr", measure, base + "_Neu"}};
}

namespace {

// The key of the cells of the four key columns, in their column order.
std::optional<MeanKey> keyOfCells(const TableValue& startle, const TableValue& phase, const TableValue& block,
                                  const TableValue& skript) {
    const auto s = fromTableValue<std::int64_t>(startle);
    if (!s) return std::nullopt;
    const auto p = fromTableValue<std::int64_t>(phase);
    if (!p) return std::nullopt;
    const auto b = fromTableValue<std::int64_t>(block);
    if (!b) return std::nullopt;
    return MeanKey{*s, *p, show(skript), *b};
}

// A key's first value starts its Mean, every later one is added to it.
void foldValue(Mean& slot, double v) { slot = slot.mean_count == 0 ? meanSet(v) : meanAdd(v, slot); }

}  // namespace

std::optional<std::pair<MeanKey, TableRow>> rowToMeanKey(const TableRow& row) {
    if (row.size() < 4) return std::nullopt;
    auto key = keyOfCells(row[0], row[1], row[2], row[3]);
    if (!key) return std::nullopt;
    return std::make_pair(std::move(*key), TableRow(row.begin() + 4, row.end()));
}

std::optional<TA> directValue(const TableRow& row) {
    auto kr = rowToMeanKey(row);
    if (!kr || kr->second.empty()) return std::nullopt;
    const auto v = fromTableValue<double>(kr->second[0]);
    if (!v) return std::nullopt;
    return TA{std::move(kr->first), *v};
}

std::optional<TA> diffValue(const TableRow& row) {
    auto kr = rowToMeanKey(row);
    if (!kr || kr->second.size() < 2) return std::nullopt;
    const auto a = fromTableValue<double>(kr->second[0]);
    const auto b = fromTableValue<double>(kr->second[1]);
    if (!a || !b) return std::nullopt;
    return TA{std::move(kr->first), *a - *b};
}

// ---- catalogue and folding --------------------------------------------------------

namespace {

std::vector<Updater> buildUpdaterTable() {
    std::vector<Updater> t;
    auto plain = [&t](std::initializer_list<const char*> names) {
        for (const char* n : names) t.push_back(DirectMean{n, n});
    };
    auto baseline = [&t](const std::string& measure, const std::string& base) {
        for (Updater& u : withBaseLine(measure, base)) t.push_back(std::move(u));
    };
    auto diff = [&t](const char* out, const char* a, const char* b) { t.push_back(MeanOfDiff{out, a, b}); };

    plain({"StaPeakbc", "StaPeakbc1", "StaPeakbc2", "StaOnset"});
    plain({"StaBase", "StaBase_Neu"});
    baseline("StaMax", "StaBase");
    baseline("StaMean", "StaBase");
    plain({"StaArea", "StaMax T"});
    plain({"CorrBase", "CorrBase_Neu"});
    baseline("CorrMax", "CorrBase");
    baseline("CorrMean", "CorrBase");
    plain({"CorrArea", "CorrMax T"});
    plain({"ZygBase", "ZygBase_Neu"});
    baseline("ZygMax", "ZygBase");
    baseline("ZygMean", "ZygBase");
    plain({"EKGBase", "EKGBase_Neu"});
    baseline("EKGMax", "EKGBase");
    baseline("EKGMin", "EKGBase");
    baseline("EKGMean", "EKGBase");
    diff("EKGAkzeleration", "EKGMax", "EKGMean");
    diff("EKGDezeleration", "EKGMean", "EKGMin");
    plain({"SCL", "SCR Amplitude", "SCR Rise Time", "SCR Size"});
    plain({"SclBase", "SclBase_Neu"});
    baseline("SclMean", "SclBase");
    plain({"BlinkActivityBase", "BlinkActivityBase_Neu"});
    baseline("BlinkActivityResponse", "BlinkActivityBase");
    plain({"BlinkFrequencyBase", "BlinkFrequencyBase_Neu"});
    baseline("BlinkFrequencyResponse", "BlinkFrequencyBase");
    plain({"LongZygBase", "LongZygBase_Neu"});
    baseline("LongZygMax", "LongZygBase");
    baseline("LongZygMean", "LongZygBase");
    plain({"LongEKGBase", "LongEKGBase_Neu"});
    baseline("LongEKGMax", "LongEKGBase");
    baseline("LongEKGMin", "LongEKGBase");
    baseline("LongEKGMean", "LongEKGBase");
    diff("LongEKGAkzeleration", "LongEKGMax", "LongEKGMean");
    diff("LongEKGDezeleration", "LongEKGMean", "LongEKGMin");
    plain({"LongSCL"});
    plain({"LongSclBase", "LongSclBase_Neu"});
    baseline("LongSclMean", "LongSclBase");
    return t;
}

}  // namespace

const std::vector<Updater>& updaterTable() {
    static const std::vector<Updater> table = buildUpdaterTable();
    return table;
}

MeanColumn updaterColumns(const Updater& u) {
    struct Visit {
        MeanColumn operator()(const DirectMean& d) const { return {d.output, {d.input}, directValue}; }
        MeanColumn operator()(const MeanOfDiff& d) const { return {d.output, {d.a, d.b}, diffValue}; }
        MeanColumn operator()(const BLCorrection& d) const { return {d.output, {d.measure, d.base}, diffValue}; }
    };
    return std::visit(Visit{}, u);
}

const std::vector<MeanColumn>& meanColumns() {
    static const std::vector<MeanColumn> columns = [] {
        std::vector<MeanColumn> cs;
        for (const Updater& u : updaterTable()) cs.push_back(updaterColumns(u));
        return cs;
    }();
    return columns;
}

MeansMap collectMeans(MeansMap means, const std::vector<TA>& values) {
    for (const TA& ta : values) foldValue(means[ta.ta_key], ta.ta_v);
    return means;
}

std::optional<std::string> firstCellText(const std::vector<TableValue>& cells) {
    for (const TableValue& c : cells) {
        std::string t = show(c);
        if (!t.empty()) return t;
    }
    return std::nullopt;
}

// ---- output files ------------------------------------------------------------------

TableValue meanCell(WhichMean which, const MeanKey& key, const MeansMap& means) {
    const auto it = means.find(key);
    if (it == means.end()) return TableValue::TBlank();
    const auto [all, nonZero] = getMean(it->second);
    const auto& m = which == WhichMean::AllValues ? all : nonZero;
    return m ? TableValue::TReal(*m) : TableValue::TBlank();
}

std::string meansTableText(const Table& table, const std::vector<MeanColumnResult>& columns,
                           const std::vector<MeanKey>& keys) {
    Table block;
    block.push_back({});
    block.push_back({TableValue::TString("Mittelwerte")});
    TableRow heading;
    for (const char* h : {"Startle", "Phase", "Block", "Skript", "Mit Null"}) heading.push_back(TableValue::TString(h));
    for (const auto& c : columns) heading.push_back(TableValue::TString(c.first));
    block.push_back(std::move(heading));
    for (const MeanKey& k : keys) {
        for (WhichMean which : {WhichMean::AllValues, WhichMean::NonZero}) {
            TableRow line = toTableRow(k);
            line.push_back(TableValue::TString(which == WhichMean::AllValues ? "Ja" : "Nein"));
            for (const auto& c : columns) line.push_back(meanCell(which, k, c.second));
            block.push_back(std::move(line));
        }
    }
    return showTable(CSV{}, table) + showTable(CSV{}, block);
}

std::string longLineColumnName(const std::string& name, const MeanKey& key) {
    return name + "_Phase" + integerText(key.mk_phase) + "_Startle" + integerText(key.mk_startle) + "_Block" +
           integerText(key.mk_block) + "_" + key.mk_skript;
}

namespace {

// The cell of a data row at a column; blank where the row ends.
const TableValue& cellAt(const TableRow& row, std::int64_t c) {
    static const TableValue blank;
    return static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : blank;
}

// The headings of a loaded table as the array table has them, the texts of
// its first row's cells, for looking columns up by name; none for a table
// without a row.
std::optional<ArrayTable> headingsOf(const Table& table) {
    if (table.empty()) return std::nullopt;
    return atFromTable(Table{table.front()});
}

}  // namespace

std::string pbdText(const Table& table) {
    const auto headings = headingsOf(table);
    const auto c = headings ? atColIndices(*headings, {"Pbd"}) : std::nullopt;
    if (!c) return std::string();
    std::vector<TableValue> cells;
    for (size_t r = 1; r < table.size(); ++r) cells.push_back(cellAt(table[r], c->front()));
    return firstCellText(cells).value_or(std::string());
}

std::string longLineText(const std::vector<MeanKey>& keys, const std::vector<MeanColumnResult>& columns,
                         const Table& table) {
    TableRow heading{TableValue::TString("Pbd")};
    TableRow values{TableValue::TString(pbdText(table))};
    for (const auto& c : columns) {
        for (const MeanKey& k : keys) {
            heading.push_back(TableValue::TString(longLineColumnName(c.first, k)));
            values.push_back(meanCell(WhichMean::AllValues, k, c.second));
        }
    }
    return showTable(CSV{}, Table{std::move(heading), std::move(values)});
}

// ---- the computation ---------------------------------------------------------------

namespace {

FailValue keyColumnFailure() {
    std::vector<std::string> quoted;
    for (const std::string& n : meanKeyColumns) quoted.push_back("\"" + n + "\"");
    return Fail(ErrorCause::InvalidData("Spalten [" + implode<std::string>(",", quoted) + "] nicht gefunden"));
}

// The distinct keys of the data rows in ascending order, and every data row
// as the index of its key in that order (-1 for a row without a key).
struct RowKeys {
    std::vector<MeanKey> keys;
    std::vector<std::int32_t> ofRow;
};

// Every row's key is read once: the key cells are the same for every
// catalogue entry, so this is the key each entry's row function reads.
RowKeys readRowKeys(const Table& table, const std::vector<std::int64_t>& keyCols) {
    const size_t nRows = table.size() - 1;
    std::map<MeanKey, std::int32_t> index;
    std::vector<std::int32_t*> slot(nRows, nullptr);
    for (size_t r = 0; r < nRows; ++r) {
        const TableRow& row = table[r + 1];
        if (auto k = keyOfCells(cellAt(row, keyCols[0]), cellAt(row, keyCols[1]), cellAt(row, keyCols[2]),
                                cellAt(row, keyCols[3])))
            slot[r] = &index.try_emplace(std::move(*k), 0).first->second;
    }
    RowKeys out;
    out.keys.reserve(index.size());
    for (auto& [k, at] : index) {
        at = static_cast<std::int32_t>(out.keys.size());
        out.keys.push_back(k);
    }
    out.ofRow.assign(nRows, -1);
    for (size_t r = 0; r < nRows; ++r)
        if (slot[r]) out.ofRow[r] = *slot[r];
    return out;
}

// The catalogue entries the table can serve, in catalogue order, each with
// the places of its input columns among the columns read; every column is
// read once, however many entries read it.
struct ServedEntry {
    const MeanColumn* column;
    std::vector<size_t> inputs;  // one for a plain mean, two for a difference
};
struct ServedColumns {
    std::vector<std::int64_t> read;  // table columns
    std::vector<ServedEntry> entries;
};

ServedColumns servedColumns(const ArrayTable& headings) {
    ServedColumns out;
    for (const MeanColumn& mc : meanColumns()) {
        const auto cols = atColIndices(headings, mc.mc_inputs);
        if (!cols) continue;
        ServedEntry entry{&mc, {}};
        for (std::int64_t c : *cols) {
            auto at = std::find(out.read.begin(), out.read.end(), c);
            entry.inputs.push_back(static_cast<size_t>(at - out.read.begin()));
            if (at == out.read.end()) out.read.push_back(c);
        }
        out.entries.push_back(std::move(entry));
    }
    return out;
}

// The numbers of one read column for the rows that have a key.
struct ColumnValues {
    std::vector<double> value;
    std::vector<std::uint8_t> present;
};

// Every read cell of a row with a key is read once, row by row, and shared by
// every entry that reads its column.
std::vector<ColumnValues> readInputCells(const Table& table, const std::vector<std::int64_t>& columns,
                                         const std::vector<std::int32_t>& rowKey) {
    const size_t nRows = rowKey.size();
    std::vector<ColumnValues> values(columns.size(),
                                     ColumnValues{std::vector<double>(nRows), std::vector<std::uint8_t>(nRows)});
    // Rows are taken in blocks that stay in the cache while each column's
    // cells of the block are read.
    constexpr size_t kBlock = 256;
    for (size_t r0 = 0; r0 < nRows; r0 += kBlock) {
        const size_t r1 = std::min(nRows, r0 + kBlock);
        for (size_t j = 0; j < columns.size(); ++j) {
            ColumnValues& out = values[j];
            for (size_t r = r0; r < r1; ++r) {
                if (rowKey[r] < 0) continue;
                if (auto v = fromTableValue<double>(cellAt(table[r + 1], columns[j]))) {
                    out.value[r] = *v;
                    out.present[r] = 1;
                }
            }
        }
    }
    return values;
}

// One entry's means: its rows' values folded in row order into one running
// Mean per key. A plain mean takes its input's number, a difference the
// first input's number minus the second's; a row gives a value only where
// it has a key and every input cell read as a number.
MeansMap foldEntry(const ServedEntry& entry, const std::vector<ColumnValues>& values, const RowKeys& rowKeys) {
    std::vector<Mean> acc(rowKeys.keys.size());
    const ColumnValues& a = values[entry.inputs[0]];
    const ColumnValues* b = entry.inputs.size() > 1 ? &values[entry.inputs[1]] : nullptr;
    for (size_t r = 0; r < rowKeys.ofRow.size(); ++r) {
        if (rowKeys.ofRow[r] < 0 || !a.present[r]) continue;
        if (b && !b->present[r]) continue;
        foldValue(acc[static_cast<size_t>(rowKeys.ofRow[r])], b ? a.value[r] - b->value[r] : a.value[r]);
    }
    MeansMap means;
    for (size_t k = 0; k < acc.size(); ++k)
        if (acc[k].mean_count > 0) means.emplace_hint(means.end(), rowKeys.keys[k], acc[k]);
    return means;
}

}  // namespace

Failable<MeansResult> computeMeans(const Table& table) {
    const auto headings = headingsOf(table);
    const auto keyCols = headings ? atColIndices(*headings, meanKeyColumns) : std::nullopt;
    if (!keyCols) return keyColumnFailure();
    RowKeys rowKeys = readRowKeys(table, *keyCols);
    const ServedColumns served = servedColumns(*headings);
    const std::vector<ColumnValues> values = readInputCells(table, served.read, rowKeys.ofRow);
    std::vector<MeanColumnResult> columns;
    columns.reserve(served.entries.size());
    for (const ServedEntry& entry : served.entries)
        columns.emplace_back(entry.column->mc_name, foldEntry(entry, values, rowKeys));
    return OK(MeansResult{std::move(rowKeys.keys), std::move(columns)});
}

Failable<Unit> ppHandCoded(const std::string& path, const PostProcessConfig& config) {
    SVX_TRY(Table table, loadByExt(path));
    SVX_TRY(MeansResult r, computeMeans(table));
    writeTextFile(config.ppc_fileOutAll, meansTableText(table, r.columns, r.keys));
    writeTextFile(config.ppc_fileOutLongLine, longLineText(r.keys, r.columns, table));
    return OK();
}

}  // namespace svx
