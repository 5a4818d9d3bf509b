// The means of a NonEDA table read from CSV (loadByExt, the means of every
// catalogue column the table carries, both output files) against only
// reading the same table, and the computation alone on a loaded table, at
// 10,000 and 100,000 rows. The table has the key columns, a subject column
// and the input columns of the whole catalogue (64 measure columns),
// lab-style numbers with a decimal comma, a tenth of the cells blank and
// some zeros; 4 startle codes x 4 phases x 2 scripts x 3 blocks give 96
// keys. The files are made in a temporary folder when the benchmark starts
// and removed at its end.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSVX_BENCH=ON
//   cmake --build build-bench --target bench_means && build-bench/bench/bench_means
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "Tables/LoadByExt.h"
#include "Tables/PostProcessMean.h"
#include "table/Data/Table/CSV.h"

namespace {

namespace fs = std::filesystem;

// The benchmark's own folder, removed with its files when the program ends.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("svx-bench-means-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(dir); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& folder() {
    static const Folder f;
    return f.dir;
}

std::string inputPath(std::int64_t rows) {
    const std::string path = (folder() / ("nonEDA-" + std::to_string(rows) + ".csv")).string();
    if (fs::exists(path)) return path;
    std::set<std::string> inputs;
    for (const svx::MeanColumn& c : svx::meanColumns()) inputs.insert(c.mc_inputs.begin(), c.mc_inputs.end());
    std::string text = "Pbd;Startle;Phase;Block;Skripttyp;IsLong";
    for (const std::string& n : inputs) text += ";" + n;
    text += "\r\n";
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> value(-500, 500);
    std::uniform_int_distribution<int> pick(0, 19);
    for (std::int64_t r = 0; r < rows; ++r) {
        text += "VP07;" + std::to_string(6 + r % 4) + ";" + std::to_string(1 + r / 7 % 4) + ";" +
                std::to_string(1 + r / 3 % 3) + ";" + (r / 5 % 2 ? "Angst" : "Neutral") + ";" + (r % 9 ? "0" : "1");
        for (size_t c = 0; c < inputs.size(); ++c) {
            text += ';';
            const int p = pick(rng);
            if (p < 2) continue;  // blank
            if (p == 2) {
                text += '0';
                continue;
            }
            text += svx::csvCellText(svx::TableValue::TReal(std::round(value(rng) * 1e4) / 1e4));
        }
        text += "\r\n";
    }
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void BM_ReadOnly(benchmark::State& state) {
    const std::string in = inputPath(state.range(0));
    for (auto _ : state) {
        auto t = svx::loadByExt(in);
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Means(benchmark::State& state) {
    const std::string in = inputPath(state.range(0));
    const svx::PostProcessConfig cfg{(folder() / "all.csv").string(), (folder() / "line.csv").string()};
    for (auto _ : state) {
        auto r = svx::ppHandCoded(in, cfg);
        if (r.isFail()) state.SkipWithError(r.error().message().c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The computation alone, on a table loaded once.
void BM_ComputeMeans(benchmark::State& state) {
    const auto table = svx::loadByExt(inputPath(state.range(0)));
    if (table.isFail()) {
        state.SkipWithError(table.error().message().c_str());
        return;
    }
    for (auto _ : state) {
        auto r = svx::computeMeans(table.value());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Means)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ComputeMeans)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
