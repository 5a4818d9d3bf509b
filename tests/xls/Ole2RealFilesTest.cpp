// Compound files written by independent programs: the committed fixtures and
// the shared corpus of real workbooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
    for (const auto& f : files) expectWorkbook(f);
}

TEST(Ole2RealFiles, CorpusOkFilesOpen) {
    auto files = filesIn(fs::path(SVX_TEST_DATA) / "xls-corpus" / "ok");
    ASSERT_EQ(files.size(), 53u);
    for (const auto& f : files) expectWorkbook(f);
}

TEST(Ole2RealFiles, CorpusBadFilesOpenOrFailCleanly) {
    auto files = filesIn(fs::path(SVX_TEST_DATA) / "xls-corpus" / "bad");
    ASSERT_EQ(files.size(), 25u);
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

TEST(Ole2RealFiles, ShortSectorWorkbooks) {
    // Small workbooks lie in the short-stream container; BIFF5 names its stream "Book".
    struct Case {
        const char* file;
        const char* stream;
    };
    for (auto [file, stream] : {Case{"gnumeric_biff7_short.xls", "Book"}, Case{"gnumeric_biff8_short.xls", "Workbook"}}) {
        SCOPED_TRACE(file);
        auto ole = ole2_open_file((fs::path(SVX_TEST_DATA) / "ole2" / file).string());
        ASSERT_TRUE(ole.isOK()) << ole.error().message();
        const OleFile* entry = ole2_findFile(ole.value(), stream);
        ASSERT_NE(entry, nullptr);
        EXPECT_LT(entry->of_size, ole.value().ole2_sectorcutoff);
        auto bytes = ole2_fopen(ole.value(), stream);
        ASSERT_TRUE(bytes.isOK());
        EXPECT_EQ(bytes.value().length(), (entry->of_size + 63) / 64 * 64);
        EXPECT_FALSE(ole.value().ole2_sSAT.empty());
        EXPECT_TRUE(ole2_fopen(ole.value(), "\x05SummaryInformation").isOK());
    }
}

TEST(Ole2RealFiles, LargeWorkbookWithExtensionSectors) {
    // Made on demand by an independent writer; skipped where it is not installed.
    const fs::path out = fs::temp_directory_path() / "svx-ole2-large-xlwt.xls";
    const fs::path script = fs::path(SVX_TEST_DATA) / "ole2" / "make-large-xlwt.py";
    if (!fs::exists(out)) {
        if (std::system("/usr/bin/python3 -c 'import xlwt' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3-xlwt missing";
        const fs::path tmp = out.string() + ".part";
        ASSERT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + tmp.string() + "'").c_str()), 0);
        fs::rename(tmp, out);
    }
    auto ole = ole2_open_file(out.string());
    ASSERT_TRUE(ole.isOK()) << ole.error().message();
    EXPECT_GT(ole.value().ole2_cfat, 109);
    EXPECT_NE(ole.value().ole2_difstart, endOfChain);
    auto wb = ole2_fopen(ole.value(), "Workbook");
    ASSERT_TRUE(wb.isOK()) << wb.error().message();
    EXPECT_GT(wb.value().size(), 109u * 128 * 512);
    EXPECT_EQ(wb.value()[0] | (wb.value()[1] << 8), 0x0809);
    // Walking the records reaches the sheet's EOF record (id 0x000A) in the
    // sectors that only the extension sectors' table entries reach.
    const ByteString& b = wb.value();
    std::size_t pos = 0, eofs = 0, lastEof = 0;
    while (pos + 4 <= b.size()) {
        const unsigned id = b[pos] | (b[pos + 1] << 8), len = b[pos + 2] | (b[pos + 3] << 8);
        if (id == 0 && len == 0) break;  // padding
        pos += 4 + len;
        if (id == 0x000A) ++eofs, lastEof = pos;
    }
    EXPECT_EQ(eofs, 2u);
    EXPECT_GT(lastEof, 109u * 128 * 512);
}

TEST(Ole2RealFiles, MissingFileRaises) {
    EXPECT_THROW(ole2_open_file("/nonexistent/folder/x.xls"), std::exception);
}

}  // namespace
}  // namespace svx
