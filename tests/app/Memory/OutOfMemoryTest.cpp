// Memory that runs out while a large CSV table is loaded for the means, the
// split or the merge: the failure names the file, as a file that is too
// large to read does, instead of a bare "std::bad_alloc".
//
// This test program has allocation functions of its own (malloc underneath,
// so the sanitizers still watch every block): while a test has set a limit,
// every single request above it fails as memory that has run out would. The
// program's code cannot tell the two apart. A program of its own, so that no
// other test runs with them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "Actions/FileActions.h"
#include "Actions/MergeTables.h"
#include "table/FileSystem.h"
#include "testsupport/TempDir.h"

namespace {

std::atomic<std::size_t> gLimit{SIZE_MAX};

void* allocate(std::size_t n) {
    if (n > gLimit.load(std::memory_order_relaxed)) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace svx {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLimit = std::size_t{2} << 20;

// Fails every single allocation above 2 MiB while it lives.
struct MemoryLimit {
    MemoryLimit() { gLimit = kLimit; }
    ~MemoryLimit() { gLimit = SIZE_MAX; }
};

// Lines of the same text below a heading.
std::string table(const std::string& heading, const std::string& line, int lines) {
    std::string s = heading + "\n";
    for (int i = 0; i < lines; ++i) s += line + "\n";
    return s;
}

// The message of the FileSystemError that `run` raises, or what happened instead.
template <class Run>
std::string failureOf(Run run) {
    try {
        MemoryLimit limit;
        run();
        return "no failure";
    } catch (const FileSystemError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
    }
}

const OverwriteGuard kYes = [](const std::vector<std::string>& paths, const GuardedOperation& op) {
    return guardExistingFilesWith([](const std::string&) { return true; }, paths, op);
};

TEST(OutOfMemory, ALargeCsvTableForTheMeansOrTheSplitNamesItsFile) {
    test::TempDir tmp;
    // 100,000 rows: their list alone outgrows the limit.
    const std::string big =
        tmp.put("big.csv", table("Startle;Phase;Block;Skripttyp;IsLong;SCL", "8;1;1;A;1;2", 100000));
    const std::string expected = big + ": not enough memory to read the file";
    EXPECT_EQ(failureOf([&] { doPostProcess(big, kYes); }), expected);
    EXPECT_EQ(failureOf([&] { uiSplitNonEdaTable(big, kYes); }), expected);
    // No means file and no split table was written (the means folders are
    // made before the load).
    EXPECT_TRUE(fs::is_empty(tmp.dir() / "Mittelwerte_Tabelle"));
    EXPECT_TRUE(fs::is_empty(tmp.dir() / "Mittelwerte_EineZeile"));
    EXPECT_FALSE(fs::exists(tmp.dir() / "Startle"));
    // Without the limit the same file goes through.
    EXPECT_EQ(uiSplitNonEdaTable(big, kYes), std::nullopt);
}

TEST(OutOfMemory, ALargeCsvTableForTheMergeNamesItsFile) {
    test::TempDir tmp;
    const std::string small = tmp.put("small.csv", "A;B\n1;2\n");
    // Too many rows to be read; and rows that are read but whose cells do
    // not fit in the merge's one block.
    const std::string rows = tmp.put("rows.csv", table("A;B", "1;2", 100000));
    const std::string cells = tmp.put("cells.csv", table("A;B;C;D;E;F;G;H;I;J", "1;2;3;4;5;6;7;8;9;10", 40000));
    for (const std::string& big : {rows, cells}) {
        EXPECT_EQ(failureOf([&] { saveMergedTables({small, big}, tmp.path("out"), kYes); }),
                  big + ": not enough memory to read the file");
        EXPECT_FALSE(fs::exists(tmp.path("out.csv")));
    }
}

}  // namespace
}  // namespace svx
