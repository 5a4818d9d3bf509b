// Building the final EDA table: n rows of an export sheet against n/10
// NonEDA rows of script information and an SCL table of n/10 events. The
// time should grow no faster than n log n (ten times the rows: at most about
// twelve times the time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tables/EDA.h"

using namespace svx;

namespace {

// The export's first sheet: a title, the headings, n data rows; every tenth
// time is an onset of the NonEDA and SCL tables. In time order, as exports
// come, or shuffled (interleaved ascending and descending runs).
Table exportSheet(std::int64_t n, bool shuffled) {
    Table t;
    t.push_back({TableValue::TString("EDA-Auswertung")});
    TableRow h;
    for (const std::string& s : edaInputHeadings()) h.push_back(TableValue::TString(s));
    t.push_back(h);
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t k = !shuffled || i % 2 == 0 ? i : n - i;
        const double time = static_cast<double>(k) * 0.5;
        TableRow r{TableValue::TReal(time)};
        for (int c = 1; c < 7; ++c) r.push_back(TableValue::TReal(static_cast<double>(c) + 0.25 * static_cast<double>(k % 7)));
        r.push_back(TableValue::TReal(static_cast<double>(1 + k % 8)));
        t.push_back(std::move(r));
    }
    return t;
}

std::vector<ScriptInfo> scriptInfos(std::int64_t n) {
    std::vector<ScriptInfo> out;
    for (std::int64_t i = n - 1; i >= 0; --i)
        out.push_back(ScriptInfo{static_cast<double>(i * 10) * 0.5, 1 + i % 4, i % 3 == 0 ? 8 : 0, "Skript", i / 50});
    return out;
}

std::vector<std::pair<Key, Baseline>> sclBaselines(std::int64_t n) {
    std::vector<std::pair<Key, Baseline>> out;
    for (std::int64_t i = 0; i < n; ++i)
        out.push_back({Key{1 + i % 4, static_cast<double>(i * 10) * 0.5},
                       Baseline{"Scl", 4.0 + static_cast<double>(i % 5), std::nullopt, {5.0, 6.0}, {"Mean", "Max"}}});
    return out;
}

// The whole building; second argument 1: the export's rows out of time order.
void BM_edaTable(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const std::vector<Table> sheets{exportSheet(n, state.range(1) != 0)};
    const std::vector<ScriptInfo> infos = scriptInfos(n / 10);
    const std::vector<std::pair<Key, Baseline>> scl = sclBaselines(n / 10);
    for (auto _ : state) {
        auto records = edaFromSheets("VP01", sheets);
        std::vector<EDA> withScripts = edaAddScriptInfos(infos, std::move(records).value());
        const std::vector<EDA> complete = edaApplySclBaselines(scl, std::move(withScripts));
        Table t = edaTable(complete);
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_edaTable)->ArgsProduct({{2000, 20000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond);

// One step at a time (second argument): 0 reading the sheet, 1 script
// information, 2 SCL base and mean, 3 the final table; third argument as above.
void BM_edaStep(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const std::int64_t step = state.range(1);
    const std::vector<Table> sheets{exportSheet(n, state.range(2) != 0)};
    const std::vector<ScriptInfo> infos = scriptInfos(n / 10);
    const std::vector<std::pair<Key, Baseline>> scl = sclBaselines(n / 10);
    const std::vector<EDA> records = edaFromSheets("VP01", sheets).value();
    const std::vector<EDA> withScripts = edaAddScriptInfos(infos, records);
    for (auto _ : state) {
        if (step == 0) benchmark::DoNotOptimize(edaFromSheets("VP01", sheets));
        if (step == 1) benchmark::DoNotOptimize(edaAddScriptInfos(infos, records));
        if (step == 2) benchmark::DoNotOptimize(edaApplySclBaselines(scl, withScripts));
        if (step == 3) benchmark::DoNotOptimize(edaTable(withScripts));
    }
}
BENCHMARK(BM_edaStep)->ArgsProduct({{2000, 20000}, {0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
