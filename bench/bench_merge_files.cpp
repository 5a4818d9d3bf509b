// Merging many CSV tables against only reading them. A driver timed from
// outside (for example with /usr/bin/time -v, run by run):
//   bench_merge_files gen DIR N     writes N tables of 200 rows x 30 columns
//                                   whose headings are drawn from 40 names
//   bench_merge_files read DIR N    loads the N tables
//   bench_merge_files hold DIR N    loads the N tables and keeps them all
//   bench_merge_files save DIR N    loads and merges them and writes the
//                                   merged file DIR/merged.out.csv (what the
//                                   batch screen's merge button does)
//   bench_merge_files merge DIR N   the same merge laid out as one table in
//                                   memory instead of written
// e.g. farm-bench --vs 'build-bench/bench/bench_merge_files read /tmp/m 1000'
//        -- build-bench/bench/bench_merge_files save /tmp/m 1000
// (times and peak memory side by side), or /usr/bin/time -v for one run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Actions/MergeTables.h"
#include "Tables/LoadByExt.h"
#include "table/Data/NumberText.h"
#include "table/FileSystem.h"

namespace {

std::string tablePath(const std::string& dir, int i) { return dir + "/t" + std::to_string(i) + ".csv"; }

void generate(const std::string& dir, int n) {
    std::filesystem::create_directories(dir);
    unsigned seed = 12345;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    for (int i = 0; i < n; ++i) {
        // 30 of 40 headings, starting at a table-dependent place: the tables
        // share most columns but not their order or their full set.
        std::string text;
        const int start = static_cast<int>(next() % 40);
        for (int c = 0; c < 30; ++c) {
            if (c) text += ';';
            text += "Spalte " + std::to_string((start + c * 3) % 40);
        }
        text += '\n';
        for (int r = 0; r < 200; ++r) {
            for (int c = 0; c < 30; ++c) {
                if (c) text += ';';
                text += svx::integerText(next() % 100000) + "," + svx::integerText(next() % 1000);
            }
            text += '\n';
        }
        svx::writeTextFile(tablePath(dir, i), text);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: bench_merge_files gen|read|hold|save|merge DIR N\n";
        return 2;
    }
    const std::string mode = argv[1], dir = argv[2];
    const int n = std::atoi(argv[3]);
    if (mode == "gen") {
        generate(dir, n);
        return 0;
    }
    std::vector<std::string> paths;
    for (int i = 0; i < n; ++i) paths.push_back(tablePath(dir, i));
    if (mode == "read") {
        size_t rows = 0;
        for (const auto& p : paths) {
            auto t = svx::loadByExt(p);
            if (t.isOK()) rows += t.value().size();
        }
        std::printf("%zu rows\n", rows);
        return 0;
    }
    if (mode == "hold") {
        std::vector<svx::Table> all;
        for (const auto& p : paths) {
            auto t = svx::loadByExt(p);
            if (t.isOK()) all.push_back(std::move(t).value());
        }
        std::printf("%zu tables\n", all.size());
        return 0;
    }
    if (mode == "save") {
        // The merge button's work: load, merge and write the merged file.
        const auto noQuestion = [](const std::vector<std::string>&, const svx::GuardedOperation& op) { return op(); };
        const svx::LangSet answer = svx::saveMergedTables(paths, dir + "/merged.out.csv", noQuestion);
        return answer.kind == svx::LangSet::Kind::TOk ? 0 : 1;
    }
    if (mode == "merge") {
        auto merged = svx::mergeTableFiles(paths);
        if (merged.index() != 1) return 1;
        std::printf("%lld rows x %lld columns\n", static_cast<long long>(std::get<1>(merged).at_nRows),
                    static_cast<long long>(std::get<1>(merged).at_nCols));
        return 0;
    }
    return 2;
}
