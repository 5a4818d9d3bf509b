// Opening a compound file held in memory and reading its workbook stream:
// throughput per file size (it should stay flat: the work is linear) and the
// peak of heap memory during one open-and-read, as a multiple of the file size.
//
//   build/bench/bench_ole2 [--benchmark_filter=...]
// Figures are meaningful in a release build without sanitizers.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <map>
#include <cstdlib>
#include <new>

#include "testsupport/CfbWriter.h"
#include "xls/Data/XLS/Ole.h"

namespace {

// Heap accounting: current and peak bytes allocated through operator new.
std::atomic<std::size_t> g_current{0}, g_peak{0};

void noteAlloc(std::size_t n) {
    const std::size_t now = g_current.fetch_add(n) + n;
    std::size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace

// GCC takes the free() below for a mismatch with the replaced operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    noteAlloc(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    g_current.fetch_sub(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// A compound file of about `bytes` bytes whose workbook stream fills it, and
// two small summary streams in short sectors.
const svx::ByteString& fileOf(std::size_t bytes) {
    static std::map<std::size_t, svx::ByteString> made;
    auto it = made.find(bytes);
    if (it != made.end()) return it->second;
    svx::cfb::Bytes workbook(bytes - 64 * 1024);
    for (std::size_t i = 0; i < workbook.size(); ++i) workbook[i] = static_cast<std::uint8_t>(i * 31 + (i >> 9));
    svx::cfb::Bytes summary(200, 1);
    auto file = svx::cfb::buildCompoundFile(
        {{"Workbook", workbook}, {"\x05SummaryInformation", summary}, {"\x05DocumentSummaryInformation", summary}});
    return made.emplace(bytes, svx::ByteString(std::move(file))).first->second;
}

void BM_OpenAndReadWorkbook(benchmark::State& state) {
    const svx::ByteString& file = fileOf(static_cast<std::size_t>(state.range(0)) << 20);
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = g_current.load();
        g_peak.store(before);
        auto ole = svx::ole2_open_buffer(file);
        if (ole.isFail()) {
            state.SkipWithError(ole.error().message().c_str());
            break;
        }
        auto wb = svx::ole2_fopen(ole.value(), "Workbook");
        if (wb.isFail()) {
            state.SkipWithError(wb.error().message().c_str());
            break;
        }
        benchmark::DoNotOptimize(wb.value().data());
        peak = std::max(peak, g_peak.load() - before);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file.length());
    // The file's own bytes are held by the caller; this is what opening adds.
    state.counters["file_MB"] = static_cast<double>(file.size()) / (1 << 20);
    state.counters["peak_heap_x_file"] = static_cast<double>(peak) / static_cast<double>(file.size());
    state.counters["peak_with_file_x_file"] = static_cast<double>(peak + file.size()) / static_cast<double>(file.size());
}
BENCHMARK(BM_OpenAndReadWorkbook)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
