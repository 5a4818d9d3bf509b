// The per-subject conversion of a generated subject (all nine pairs and the
// EDA export, read from .xls files) against only reading its nineteen
// workbooks and writing its five tables.
//
//   /usr/bin/python3 bench/make-conversion-subject.py /tmp/vpc-2000 2000
//   build-bench/bench/bench_convert /tmp/vpc-2000 [more folders ...]
//
// The outputs go to <folder>/out (made when missing).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Actions/Convert.h"
#include "Tables/Config.h"
#include "table/FileSystem.h"
#include "xls/Data/Table/XLS.h"

namespace {

using namespace svx;

TableConfig subjectIn(const std::string& folder) {
    TableConfig c = defaultTableConfig();
    c.tc_pbd = "VPB";
    for (TablePair& p : c.tc_table_pairs) {
        p.tp_file1 = folder + "/VPB_" + p.tp_fileMask1 + ".xls";
        p.tp_file2 = folder + "/VPB_" + p.tp_fileMask2 + ".xls";
    }
    c.tc_eda = folder + "/VPB_EDA.xls";
    c.tc_out = folder + "/out";
    std::istringstream scripts(readFileBytes(folder + "/scripts.txt"));
    for (std::string s; std::getline(scripts, s);) c.tc_script.push_back(s);
    return c;
}

// Every question answered yes: the outputs of the run before are replaced.
const OverwriteGuard kReplace = [](const std::vector<std::string>&, const GuardedOperation& op) { return op(); };

const std::vector<std::string> kOutputs = {"VPB_NonEDA_FINAL.csv", "VPB_EDA_FINAL.csv",
                                           "Startle/VPB_NonEDA_FINAL_Startle.csv",
                                           "NonStartle/VPB_NonEDA_FINAL_NonStartle.csv",
                                           "Long/VPB_NonEDA_FINAL_Long.csv"};

void convert(benchmark::State& state, const TableConfig& c) {
    for (auto _ : state) {
        const auto answer = convertWithTableConfig(kReplace, c);
        if (answer) {
            state.SkipWithError(say(*answer).c_str());
            return;
        }
    }
}

void readAndWrite(benchmark::State& state, const TableConfig& c) {
    // The texts of the five tables, as the conversion wrote them (LF line ends).
    std::vector<std::string> texts;
    for (const auto& name : kOutputs) texts.push_back(readTextFile(*c.tc_out + "/" + name));
    for (auto _ : state) {
        for (const TablePair& p : c.tc_table_pairs) {
            benchmark::DoNotOptimize(decodeXlsIO(*p.tp_file1));
            benchmark::DoNotOptimize(decodeXlsIO(*p.tp_file2));
        }
        benchmark::DoNotOptimize(decodeXlsIO(*c.tc_eda));
        for (size_t i = 0; i < kOutputs.size(); ++i) writeTextFile(*c.tc_out + "/" + kOutputs[i], texts[i]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <subject folder> ... (see bench/make-conversion-subject.py)\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string folder = argv[i];
        const TableConfig c = subjectIn(folder);
        std::filesystem::create_directories(*c.tc_out);
        // One run first, so that the outputs exist for the comparison.
        if (const auto answer = convertWithTableConfig(kReplace, c)) {
            std::fprintf(stderr, "%s: %s\n", folder.c_str(), say(*answer).c_str());
            return 1;
        }
        benchmark::RegisterBenchmark(("convert/" + folder).c_str(), convert, c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("readWorkbooksWriteTables/" + folder).c_str(), readAndWrite, c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
