// Compound files written by independent programs: the committed fixtures and
// the shared corpus of real workbooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "xls/Data/XLS/Ole.h"

namespace svx {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (e.is_regular_file() && ext == ".xls") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The workbook stream ("Workbook", else "Book"), as the workbook reader asks for it.
Failable<ByteString> workbookStream(const OLE2& ole) {
    return orElse(ole2_fopen(ole, "Workbook"), [&] { return ole2_fopen(ole, "Book"); });
}

// Every workbook stream begins with a BOF record (id 0x0809, BIFF5 and BIFF8).
void expectWorkbook(const fs::path& file) {
    SCOPED_TRACE(file.string());
    auto ole = ole2_open_file(file.string());
    ASSERT_TRUE(ole.isOK()) << ole.error().message();
    auto wb = workbookStream(ole.value());
    ASSERT_TRUE(wb.isOK()) << wb.error().message();
    ASSERT_GE(wb.value().size(), 4u);
    EXPECT_EQ(wb.value()[0] | (wb.value()[1] << 8), 0x0809);
}

TEST(Ole2RealFiles, FixturesOfIndependentWritersOpen) {
    auto files = filesIn(fs::path(SVX_TEST_DATA) / "xls");
    auto own = filesIn(fs::path(SVX_TEST_DATA) / "ole2");
    files.insert(files.end(), own.begin(), own.end());
    if (files.empty()) GTEST_SKIP() << "no fixtures";
    for (const auto& f : files) expectWorkbook(f);
}

TEST(Ole2RealFiles, CorpusOkFilesOpen) {
    auto files = filesIn(fs::path(SVX_SHARED_DIR) / "xls-corpus" / "ok");
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    for (const auto& f : files) expectWorkbook(f);
}

TEST(Ole2RealFiles, CorpusBadFilesOpenOrFailCleanly) {
    auto files = filesIn(fs::path(SVX_SHARED_DIR) / "xls-corpus" / "bad");
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    int refused = 0;
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        auto ole = ole2_open_file(f.string());
        if (ole.isFail()) {
            EXPECT_FALSE(ole.error().message().empty());
            ++refused;
            continue;
        }
        // A file that opens as a compound file is refused by a later layer;
        // here each of its streams must read or fail cleanly.
        for (const auto& [name, entry] : *ole.value().ole2_files) {
            auto s = ole2_fopen(ole.value(), name);
            if (s.isFail()) {
                EXPECT_FALSE(s.error().message().empty());
            }
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(Ole2RealFiles, MissingFileRaises) {
    EXPECT_THROW(ole2_open_file("/nonexistent/folder/x.xls"), std::exception);
}

}  // namespace
}  // namespace svx
