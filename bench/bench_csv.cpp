// readTable and writeTable of the CSV format on a table of about 50 MB of
// numeric text cells, 20 columns with a decimal comma: argument 0 holds
// lab-style numbers with four decimals ("-123,4567"), argument 1 full-precision
// doubles as computed values are written ("-123,45678901234568").
// The file is made in a temporary folder when the benchmark starts and
// removed at the end. Besides the speed, each benchmark reports the peak
// memory its operation added, as a multiple of the file size
// (peak_mem_per_file_byte), read from the kernel's high-water mark of the
// process, which is reset before each measured call.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "table/Data/Table/CSV.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kTargetBytes = 50u << 20;

const fs::path& folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("svx-bench-csv-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::string inputPath(int kind) { return (folder() / ("numbers" + std::to_string(kind) + ".csv")).string(); }

size_t makeInput(int kind) {
    static size_t sizes[2] = {0, 0};
    size_t& size = sizes[kind];
    if (size) return size;
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> value(-1000, 1000);
    std::string text;
    text.reserve(kTargetBytes + 4096);
    while (text.size() < kTargetBytes) {
        for (int c = 0; c < 20; ++c) {
            if (c) text += ';';
            const double x = kind == 0 ? std::round(value(rng) * 1e4) / 1e4 : value(rng);
            text += svx::csvCellText(svx::TableValue::TReal(x));
        }
        text += "\r\n";
    }
    std::ofstream(inputPath(kind), std::ios::binary) << text;
    size = text.size();
    return size;
}

long kib(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long v = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0) {
            v = std::atol(line + n);
            break;
        }
    }
    std::fclose(f);
    return v;
}

// Frees what malloc keeps and resets the high-water mark; gives the resident size.
long resetPeak() {
    malloc_trim(0);
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    return kib("VmRSS:");
}

void BM_ReadTable(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const size_t bytes = makeInput(kind);
    double ratio = 0;
    size_t rows = 0;
    for (auto _ : state) {
        const long before = resetPeak();
        auto t = svx::readTable(svx::CSV{}, inputPath(kind));
        const long peak = kib("VmHWM:");
        ratio = std::max(ratio, static_cast<double>(peak - before) * 1024.0 / static_cast<double>(bytes));
        rows = t.value().size();
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["peak_mem_per_file_byte"] = ratio;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_WriteTable(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const size_t bytes = makeInput(kind);
    const svx::Table table = svx::readTable(svx::CSV{}, inputPath(kind)).value();
    const std::string out = (folder() / "out.csv").string();
    double ratio = 0;
    for (auto _ : state) {
        const long before = resetPeak();
        svx::writeTable(svx::CSV{}, out, table);
        const long peak = kib("VmHWM:");
        ratio = std::max(ratio, static_cast<double>(peak - before) * 1024.0 / static_cast<double>(bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(out)));
    state.counters["peak_mem_per_file_byte"] = ratio;
    state.counters["same_bytes"] = fs::file_size(out) == bytes ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_ReadTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WriteTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(folder(), ec);
    return 0;
}
