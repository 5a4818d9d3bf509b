/*
 * Reads EDA records from the first sheet of a workbook, enriches them and turns them into an
 * output table. Loading gives records whose script and SCL baseline fields are absent; two
 * separate steps fill these by matching on stimulus time, and neither adds or drops a record. The
 * script step returns the records in time order, while the baseline step keeps the order it is
 * given. Times that are not numbers are kept out of the matching throughout, because they cannot
 * be ordered.
 */
#include "Tables/EDA.h"

#include <algorithm>
#include <cmath>

#include "table/Tools.h"
#include "xls/Data/Table/XLS.h"

namespace svx {

namespace {

// Must equal the length of edaInputHeadings, which isHeadingRow indexes up to this bound;
// edaFromRow reads the same columns as seven numbers and a label.
constexpr std::size_t kInputColumns = 8;

// Compares the text form of the leading cells exactly; cells beyond the eighth are ignored.
bool isHeadingRow(const TableRow& row) {
    const auto& headings = edaInputHeadings();
    if (row.size() < kInputColumns) return false;
    for (std::size_t i = 0; i < kInputColumns; ++i) {
        if (show(row[i]) != headings[i]) return false;
    }
    return true;
}

// One cell that does not convert refuses the whole row, so no partly read record arises.
std::optional<EDA> edaFromRow(const std::string& pbd, const TableRow& row) {
    if (row.size() < kInputColumns) return std::nullopt;
    double v[7];
    for (std::size_t i = 0; i < 7; ++i) {
        const std::optional<double> x = fromTableValue<double>(row[i]);
        if (!x) return std::nullopt;
        v[i] = *x;
    }
    const std::optional<std::int64_t> label = fromTableValue<std::int64_t>(row[7]);
    if (!label) return std::nullopt;
    // The initialiser is positional: the numbers go in column order, and the six absent entries
    // are the fields the later steps fill. Reordering the fields of EDA would misplace values
    // without a compile error.
    return EDA{pbd,  v[0],   v[1], v[2], v[3], v[4], v[5], v[6], *label, std::nullopt, std::nullopt, std::nullopt,
               std::nullopt, std::nullopt, std::nullopt};
}

}  // namespace

const std::vector<std::string>& edaInputHeadings() {
    static const std::vector<std::string> headings = {"Stim Time",     "SCL",      "Latency",   "SCR Amplitude",
                                                      "SCR Rise Time", "SCR Size", "SCR Onset", "Stim Label"};
    return headings;
}

TableResult<std::vector<EDA>> edaFromSheets(const std::string& pbd, const std::vector<Table>& sheets) {
    if (sheets.empty()) return teFail(TableError::TeStartNotFound());
    const Table& rows = sheets.front();
    // Rows above the headings are skipped, whatever they hold.
    std::size_t r = 0;
    while (r < rows.size() && !isHeadingRow(rows[r])) ++r;
    if (r == rows.size()) return teFail(TableError::TeStartNotFound());
    std::vector<EDA> out;
    // r is below the row count here, so this cannot wrap: 10 rows with the headings at index 2
    // reserve 7.
    out.reserve(rows.size() - r - 1);
    for (++r; r < rows.size(); ++r) {
        std::optional<EDA> e = edaFromRow(pbd, rows[r]);
        // The first unreadable row ends the table. With readable rows, a blank one and more
        // readable rows, those after the blank one are not loaded.
        if (!e) break;
        out.push_back(std::move(*e));
    }
    return teOk(std::move(out));
}

TableResult<std::vector<EDA>> loadEdaTable(const std::string& pbd, const std::string& path) {
    const Failable<std::vector<Table>> book = decodeXlsIO(path);
    // A workbook that does not decode gets the path wrapped around its cause here; failures from
    // the sheet get it from teAddPathInfo.
    if (book.isFail()) return teFail(TableError::TeFileName(path, teFromErrorCause(book.error())));
    return teAddPathInfo(path, edaFromSheets(pbd, book.value()));
}

std::vector<EDA> edaAddScriptInfos(const std::vector<ScriptInfo>& infos, std::vector<EDA> records) {
    // Script information without a time belongs to no record.
    std::vector<ScriptInfo> timed;
    timed.reserve(infos.size());
    for (const ScriptInfo& s : infos) {
        if (!std::isnan(s.si_time)) timed.push_back(s);
    }
    timed = qSortBy([](const ScriptInfo& s) { return s.si_time; }, std::move(timed));
    // Exports list their rows in time order; only another order is sorted.
    // The order of the sort: by time, a time that is not a number after all others.
    auto earlier = [](const EDA& a, const EDA& b) {
        // Treating not-a-number as equal to itself and after every number keeps this a valid
        // ordering: 1, 2, NaN counts as sorted, while 1, NaN, 2 does not.
        if (std::isnan(a.eda_StimTime)) return false;
        return std::isnan(b.eda_StimTime) || a.eda_StimTime < b.eda_StimTime;
    };
    std::vector<EDA> out = std::is_sorted(records.begin(), records.end(), earlier)
                               ? std::move(records)
                               : qSortBy([](const EDA& e) { return e.eda_StimTime; }, std::move(records));
    // Also protects the walk below, which reads timed[current] without checking for an empty list.
    if (timed.empty()) return out;

    // One walk over both lists in time order; the current information never
    // moves back.
    std::size_t current = 0;
    // An information holds from its own time until the next one's, and the last has no end. With
    // informations at 10 and 20, a record at 5 gets nothing, one at 10 the first and one at 25 the
    // second.
    for (EDA& e : out) {
        const double t = e.eda_StimTime;
        if (std::isnan(t)) continue;
        while (current + 1 < timed.size() && t >= timed[current + 1].si_time) ++current;
        const ScriptInfo& s = timed[current];
        // True only for records before the first information, since `current` otherwise advances
        // only to times already reached.
        if (s.si_time > t) continue;
        e.eda_Script = s.si_script;
        e.eda_Phase = s.si_phase;
        e.eda_Startle = s.si_startle;
        e.eda_Block = s.si_block;
    }
    return out;
}

std::vector<EDA> edaApplySclBaselines(const std::vector<std::pair<Key, Baseline>>& baselines,
                                      std::vector<EDA> records) {
    struct Scl {
        double time;
        double base;
        std::optional<double> mean;
    };
    // The baselines by onset, in a sorted list searched by halving: of equal
    // onsets (0.0 and -0.0 are one) only the last in list order is kept, as it
    // decides for every record at that time. An onset that is not a number
    // matches nothing and is left out.
    std::vector<Scl> byTime;
    byTime.reserve(baselines.size());
    for (const auto& [key, b] : baselines) {
        if (std::isnan(key.k_time)) continue;
        // The first value serves as the mean. A baseline without values still supplies its base
        // and leaves the mean absent.
        byTime.push_back(Scl{key.k_time, b.bl_baseline, b.bl_values.empty() ? std::nullopt : b.bl_values.front()});
    }
    byTime = qSortBy([](const Scl& s) { return s.time; }, std::move(byTime));
    std::vector<Scl> lastOfEach;
    lastOfEach.reserve(byTime.size());
    for (Scl& s : byTime) {
        // In sorted order "not less" means equal, so the later entry replaces the earlier: times
        // 5, 5, 7 leave the second 5 and the 7. This needs the sort to keep equal times in list
        // order.
        if (!lastOfEach.empty() && !(lastOfEach.back().time < s.time))
            lastOfEach.back() = std::move(s);
        else
            lastOfEach.push_back(std::move(s));
    }
    for (EDA& e : records) {
        const double t = e.eda_StimTime;
        if (std::isnan(t)) continue;
        const auto it = std::lower_bound(lastOfEach.begin(), lastOfEach.end(), t,
                                         [](const Scl& s, double x) { return s.time < x; });
        // The search gives the first time not below t, so a larger one means no exact match: with
        // baselines at 5 and 7, a record at 6 lands on 7 and stays unchanged.
        if (it == lastOfEach.end() || t < it->time) continue;
        e.eda_SclBase = it->base;
        e.eda_SclMean = it->mean;
    }
    return records;
}

std::vector<EDA> edaAddSclBaseMean(const std::string& baseFile, const std::string& valuesFile,
                                   std::vector<EDA> records) {
    // Read failures surface here as exceptions from loadBaseline, unlike in loadEdaTable, which
    // returns them as a result.
    return edaApplySclBaselines(loadBaseline("Scl", baseFile, valuesFile), std::move(records));
}

// These fifteen headings and the cells of edaToTableRow are matched by position alone, so a column
// must be added or moved in both.
TableRow edaTableHeadings() {
    static const char* const headings[] = {"Pbd",           "Stim Time", "Stim Typ",  "Phase",    "Startle",
                                           "Skripttyp",     "Block",     "SCL",       "Latency",  "SCR Amplitude",
                                           "SCR Rise Time", "SCR Size",  "SCR Onset", "SCL Base", "SCL Mean"};
    TableRow row;
    for (const char* h : headings) row.push_back(TableValue::TString(h));
    return row;
}

TableRow edaToTableRow(const EDA& e) {
    return TableRow{TableValue::TString(e.eda_pbd),  TableValue::TReal(e.eda_StimTime),
                    TableValue::TInt(e.eda_StimLabel), toTableValue(e.eda_Phase),
                    toTableValue(e.eda_Startle),     toTableValue(e.eda_Script),
                    toTableValue(e.eda_Block),       TableValue::TReal(e.eda_SCL),
                    TableValue::TReal(e.eda_Latency), TableValue::TReal(e.eda_ScrAmplitude),
                    TableValue::TReal(e.eda_ScrRiseTime), TableValue::TReal(e.eda_ScrSize),
                    TableValue::TReal(e.eda_ScrOnset), toTableValue(e.eda_SclBase),
                    toTableValue(e.eda_SclMean)};
}

Table edaTable(const std::vector<EDA>& records) {
    Table t;
    // One extra row for the headings, which are written even when there are no records.
    t.reserve(records.size() + 1);
    t.push_back(edaTableHeadings());
    for (const EDA& e : records) t.push_back(edaToTableRow(e));
    return t;
}

}  // namespace svx
