#include "Tables/PostProcessMean.h"

#include <algorithm>
#include <unordered_map>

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

std::string pbdText(const ArrayTable& table) {
    const auto c = atColIndex(table, "Pbd");
    if (!c) return std::string();
    const auto cells = atGetCol(table, *c);
    if (!cells) return std::string();
    return firstCellText(*cells).value_or(std::string());
}

std::string longLineText(const std::vector<MeanKey>& keys, const std::vector<MeanColumnResult>& columns,
                         const ArrayTable& table) {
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

// The numbers of one column for the rows that have a key, read once and
// shared by every catalogue entry that reads the column.
struct ColumnValues {
    std::vector<double> value;
    std::vector<bool> present;
};

}  // namespace

Failable<MeansResult> computeMeans(const Table& table) {
    auto array = atFromTable(table);
    if (!array) return keyColumnFailure();
    const auto keyCols = atColIndices(*array, meanKeyColumns);
    if (!keyCols) return keyColumnFailure();
    const ArrayTable& at = *array;
    const std::int64_t nRows = at.at_nRows;
    const auto& kc = *keyCols;

    // Every row's key is read once: the key cells are the same for every
    // catalogue entry, so this is the key each entry's row function reads.
    std::vector<std::optional<MeanKey>> rowKeys(static_cast<size_t>(nRows));
    for (std::int64_t r = 0; r < nRows; ++r)
        rowKeys[r] = keyOfCells(at.at_data.at(r, kc[0]), at.at_data.at(r, kc[1]), at.at_data.at(r, kc[2]),
                                at.at_data.at(r, kc[3]));

    std::vector<MeanKey> keys = justToList(rowKeys);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    // Rows as indices into the sorted key list; -1 for a row without a key.
    std::vector<std::int32_t> rowKey(static_cast<size_t>(nRows), -1);
    for (std::int64_t r = 0; r < nRows; ++r)
        if (rowKeys[r])
            rowKey[r] = static_cast<std::int32_t>(std::lower_bound(keys.begin(), keys.end(), *rowKeys[r]) - keys.begin());
    rowKeys.clear();
    rowKeys.shrink_to_fit();

    // The entries the table can serve, with their input columns.
    std::vector<std::pair<const MeanColumn*, std::vector<std::int64_t>>> served;
    std::unordered_map<std::int64_t, size_t> lastUse;
    for (const MeanColumn& mc : meanColumns()) {
        auto cols = atColIndices(at, mc.mc_inputs);
        if (!cols) continue;
        for (std::int64_t c : *cols) lastUse[c] = served.size();
        served.emplace_back(&mc, std::move(*cols));
    }

    std::unordered_map<std::int64_t, ColumnValues> cache;
    auto valuesOf = [&](std::int64_t c) -> const ColumnValues& {
        auto it = cache.find(c);
        if (it != cache.end()) return it->second;
        ColumnValues cv{std::vector<double>(static_cast<size_t>(nRows)), std::vector<bool>(static_cast<size_t>(nRows))};
        for (std::int64_t r = 0; r < nRows; ++r) {
            if (rowKey[r] < 0) continue;
            if (auto v = fromTableValue<double>(at.at_data.at(r, c))) {
                cv.value[r] = *v;
                cv.present[r] = true;
            }
        }
        return cache.emplace(c, std::move(cv)).first->second;
    };

    std::vector<MeanColumnResult> columns;
    for (size_t e = 0; e < served.size(); ++e) {
        const auto& [mc, cols] = served[e];
        // Folded in row order into one running Mean per key: a plain mean
        // takes the input's number, a difference the first minus the second.
        std::vector<Mean> acc(keys.size());
        const ColumnValues& a = valuesOf(cols[0]);
        const ColumnValues* b = cols.size() > 1 ? &valuesOf(cols[1]) : nullptr;
        for (std::int64_t r = 0; r < nRows; ++r) {
            if (rowKey[r] < 0 || !a.present[r]) continue;
            if (b && !b->present[r]) continue;
            foldValue(acc[rowKey[r]], b ? a.value[r] - b->value[r] : a.value[r]);
        }
        MeansMap means;
        for (size_t k = 0; k < keys.size(); ++k)
            if (acc[k].mean_count > 0) means.emplace_hint(means.end(), keys[k], acc[k]);
        columns.emplace_back(mc->mc_name, std::move(means));
        for (std::int64_t c : cols)
            if (lastUse[c] == e) cache.erase(c);
    }
    return OK(MeansResult{std::move(*array), std::move(keys), std::move(columns)});
}

Failable<Unit> ppHandCoded(const std::string& path, const PostProcessConfig& config) {
    SVX_TRY(Table table, loadByExt(path));
    SVX_TRY(MeansResult r, computeMeans(table));
    writeTextFile(config.ppc_fileOutAll, meansTableText(table, r.columns, r.keys));
    writeTextFile(config.ppc_fileOutLongLine, longLineText(r.keys, r.columns, r.array));
    return OK();
}

}  // namespace svx
