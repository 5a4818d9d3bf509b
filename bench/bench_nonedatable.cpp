// The NonEDA table of a generated subject read from its .xls files: loading
// and laying out the table against only reading its eighteen workbooks.
//
//   /usr/bin/python3 bench/make-nonedata-subject.py /tmp/vpb-2000 2000
//   build-bench/bench/bench_nonedatable /tmp/vpb-2000 [more folders ...]
//
// (bench/nonedatable-speed.sh does both for 2,000 and 20,000 events.)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Tables/Config.h"
#include "Tables/NonEdaTable/Build.h"
#include "Tables/NonEdaTable/Output.h"
#include "table/FileSystem.h"
#include "xls/Data/Table/XLS.h"

namespace {

using namespace svx;

// Starts from the default configuration and fills both optional paths of each pair, which
// readWorkbooks later dereferences unchecked. In folder /tmp/a, a mask M gives /tmp/a/VPB_M.xls.
TableConfig subjectIn(const std::string& folder) {
    TableConfig c = defaultTableConfig();
    c.tc_pbd = "VPB";
    for (TablePair& p : c.tc_table_pairs) {
        p.tp_file1 = folder + "/VPB_" + p.tp_fileMask1 + ".xls";
        p.tp_file2 = folder + "/VPB_" + p.tp_fileMask2 + ".xls";
    }
    std::istringstream scripts(readFileBytes(folder + "/scripts.txt"));
    // One script per line, in file order: a blank line in between becomes an empty entry, a final
    // newline adds none.
    for (std::string s; std::getline(scripts, s);) c.tc_script.push_back(s);
    return c;
}

void readWorkbooks(benchmark::State& state, const TableConfig& c) {
    for (auto _ : state) {
        for (const TablePair& p : c.tc_table_pairs) {
            benchmark::DoNotOptimize(decodeXlsIO(*p.tp_file1));
            benchmark::DoNotOptimize(decodeXlsIO(*p.tp_file2));
        }
    }
}

// Loading sits inside the timed loop, so each iteration reads the files again and its time can be
// set against readWorkbooks.
void loadAndLayOut(benchmark::State& state, const TableConfig& c) {
    for (auto _ : state) {
        TableResult<NonEdaTable> t = loadNonEdaTables(c);
        if (!t.isOk()) {
            // SkipWithError only marks the run as failed; the return is what leaves the loop
            // before value() is reached.
            state.SkipWithError(t.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(createOutputTable(t.value()));
    }
}

// The layout alone, on a table loaded once.
void layOut(benchmark::State& state, const TableConfig& c) {
    // Loaded ahead of the loop, because the timer starts only with the first iteration.
    TableResult<NonEdaTable> t = loadNonEdaTables(c);
    if (!t.isOk()) {
        state.SkipWithError(t.error().message().c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(createOutputTable(t.value()));
}

}  // namespace

int main(int argc, char** argv) {
    // Initialize takes the --benchmark_ options out of argv, so the check and the loop below see
    // only folders.
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <subject folder> ... (see bench/make-nonedata-subject.py)\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string folder = argv[i];
        const TableConfig c = subjectIn(folder);
        // The registered benchmark holds its own copy of c, which therefore may go out of scope
        // before the run.
        benchmark::RegisterBenchmark(("read18Workbooks/" + folder).c_str(), readWorkbooks, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("loadNonEdaTables+createOutputTable/" + folder).c_str(), loadAndLayOut, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("createOutputTable/" + folder).c_str(), layOut, c)->Unit(benchmark::kMillisecond);
    }
    // Nothing is measured until here, so every folder must be registered first.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
