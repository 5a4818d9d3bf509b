// Vertical merge of two array tables: the time per cell should stay flat as
// the tables grow (the merge is linear in its cells).
#include <benchmark/benchmark.h>

#include <string>

#include "Data/ArrayTable.h"

using namespace svx;

namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + string.
std::string text(const char* prefix, std::int64_t n, const char* suffix) {
    std::string s = prefix;
    s += std::to_string(n);
    s += suffix;
    return s;
}

// A table of `rows` rows under the headings h<first> .. h<first + cols - 1>,
// its cells short numeric texts, integers and decimals as a CSV or .xls file
// gives them.
ArrayTable makeTable(std::int64_t rows, int first, int cols) {
    Table t;
    TableRow heading;
    for (int c = 0; c < cols; ++c) heading.push_back(TableValue::TString(text("h", first + c, "")));
    t.push_back(heading);
    for (std::int64_t r = 0; r < rows; ++r) {
        TableRow row;
        row.reserve(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            switch (c % 3) {
            case 0: row.push_back(TableValue::TString(text("", r * 7 + c, ",25"))); break;
            case 1: row.push_back(TableValue::TInt(r + c)); break;
            default: row.push_back(TableValue::TReal(static_cast<double>(r) * 0.5)); break;
            }
        }
        t.push_back(std::move(row));
    }
    return *atFromTable(std::move(t));
}

// Two tables of n rows each, 20 columns, 10 of them shared by name.
void BM_atMerge(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const ArrayTable a = makeTable(n, 0, 20);
    const ArrayTable b = makeTable(n, 10, 20);
    for (auto _ : state) {
        ArrayTable m = atMerge(a, b);
        benchmark::DoNotOptimize(m.at_data.cells().data());
    }
    const std::int64_t cells = 2 * n * 30;  // cells of the merged table
    state.SetItemsProcessed(state.iterations() * cells);
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_atMerge)->RangeMultiplier(8)->Range(1 << 9, 1 << 18)->Unit(benchmark::kMillisecond);

// The floor for comparison: copying the cells of both tables into one new
// store of the merged size, with nothing to match.
void BM_copyCellsOnly(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const ArrayTable a = makeTable(n, 0, 20);
    const ArrayTable b = makeTable(n, 10, 20);
    const std::int64_t cells = 2 * n * 30;
    for (auto _ : state) {
        std::vector<TableValue> out(static_cast<size_t>(cells));
        std::copy(a.at_data.cells().begin(), a.at_data.cells().end(), out.begin());
        std::copy(b.at_data.cells().begin(), b.at_data.cells().end(), out.begin() + n * 20);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_copyCellsOnly)->RangeMultiplier(8)->Range(1 << 9, 1 << 18)->Unit(benchmark::kMillisecond);

// The batch screen's pattern: k tables merged into one, as one merge.
void BM_atMergeBatch(benchmark::State& state) {
    const std::int64_t k = state.range(0);
    const std::vector<ArrayTable> parts(static_cast<size_t>(k), makeTable(2000, 0, 20));
    for (auto _ : state) {
        ArrayTable all = sconcat(parts);
        benchmark::DoNotOptimize(all.at_data.cells().data());
    }
    state.SetItemsProcessed(state.iterations() * k * 2000 * 20);
}
BENCHMARK(BM_atMergeBatch)->RangeMultiplier(4)->Range(4, 256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
