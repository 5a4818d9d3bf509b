/*
 * Runs loadByExt on paths and small files to pin which reader an extension selects, what table
 * comes back and how failures are reported. A refused name or an unreadable workbook comes back as
 * a failed result, whereas a file that does not exist raises FileSystemError. CSV cells arrive as
 * texts or blanks, and workbook cells as reals, texts or blanks from the first sheet. Most inputs
 * are written to a temporary folder by the test that reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tables/LoadByExt.h"
#include "testsupport/TempDir.h"
#include "testsupport/CellBuilders.h"
#include "table/FileSystem.h"
#include "testsupport/BiffBuilder.h"
#include "testsupport/CfbWriter.h"
#include "testsupport/WorkbookFile.h"

using namespace svx;
using namespace svx::test;

namespace {
const std::string kData = SVX_TEST_DATA;
}

// Extensions match by exact case, so .XLS and .Csv are unknown. A name that is nothing but ".csv",
// a wildcard, a doubled slash or a ".." is refused even when the ending would fit.
TEST(LoadByExtTest, UnknownExtensionsAndInvalidPathsAreRefusedWithoutOpeningAFile) {
    // None of these files exists: a refusal must come before any file access.
    for (const char* path : {"/d/x.XLS", "/d/x.CSV", "/d/x.xlsx", "/d/x.txt", "/d/x", "/d/x.csv.bak", "/d/.csv",
                             "/d/a*b.csv", "/d/a?.xls", "/d//x.csv", "/d/../x.csv", "C:\\d\\x.Csv", "1:\\x.csv"}) {
        const auto r = loadByExt(path);
        ASSERT_TRUE(r.isFail()) << path;
        EXPECT_EQ(r.error().message(), "Invalid data: Dateityp nicht erkannt.") << path;
    }
}

TEST(LoadByExtTest, CsvCellsStayTextsAndLineBreaksFixTheRowCounts) {
    TempDir dir;
    struct Case {
        const char* text;
        Table rows;
    };
    // A separator ends a cell, so "1;2;" has two cells and ";;" two blanks. A line break ends a
    // row, so an empty line is a row without cells and a final break adds none. Quotes may open
    // inside a cell, shield separators and breaks, and are dropped themselves.
    const Case cases[] = {
        {"", {}},
        {"Startle;Phase\n1;2;\n", {row({S("Startle"), S("Phase")}), row({S("1"), S("2")})}},
        {"a\n\nb\n\n", {row({S("a")}), row({}), row({S("b")}), row({})}},
        {"\na", {row({}), row({S("a")})}},
        {"a;;b\n;a\n;\n;;", {row({S("a"), B(), S("b")}), row({B(), S("a")}), row({B()}), row({B(), B()})}},
        {"\"\";  ;1,5", {row({B(), S("  "), S("1,5")})}},
        {"x'a;b\nc'y;z", {row({S("xa;b\ncy"), S("z")})}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A folder with a dot in its name does not disturb the extension.
        const std::string path = dir.put("f.d" + std::to_string(n++) + ".csv", c.text);
        const auto r = loadByExt(path);
        ASSERT_TRUE(r.isOK()) << c.text;
        EXPECT_EQ(r.value(), c.rows) << c.text;
    }
}

TEST(LoadByExtTest, WorkbookGivesItsFirstSheetAsRealsTextsAndBlanks) {
    const auto r = loadByExt(kData + "/means/nonEDA.xls");
    ASSERT_TRUE(r.isOK()) << r.error().message();
    const Table& t = r.value();
    ASSERT_EQ(t.size(), 10u);  // the second sheet is dropped
    EXPECT_EQ(t[0][0], S("Pbd"));
    // Whole numbers in a workbook are read as reals, not integers.
    EXPECT_EQ(t[1][0], R(17));
    EXPECT_EQ(t[8][3], S("x"));
    EXPECT_EQ(t[9][5], B());
    ASSERT_EQ(t[9].size(), t[0].size());
}

TEST(LoadByExtTest, WorkbookFailuresComeBackUnchanged) {
    TempDir dir;
    // Only the last extension counts, so this CSV text goes to the workbook reader, which rejects
    // it.
    const auto notXls = loadByExt(dir.put("a.b.xls", "Startle;Phase\n"));
    ASSERT_TRUE(notXls.isFail());
    // rfind with position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(notXls.error().message().rfind("failed to open file: Failed to load '", 0), 0u)
        << notXls.error().message();
}

TEST(LoadByExtTest, ADamagedLaterSheetFailsTheLoadThoughOnlyTheFirstIsUsed) {
    TempDir dir;
    const Table first = {row({S("Startle"), S("Phase"), S("Block"), S("Skripttyp")}), row({R(8), R(1), R(1), S("A")})};
    // The same table with a sound second sheet loads, which ties the failure below to the damage.
    ASSERT_TRUE(loadByExt(writeWorkbook(dir, "sound.xls", {first, first})).isOK());
    const auto r = loadByExt(writeWorkbookWithBrokenSecondSheet(dir, "broken.xls", first));
    ASSERT_TRUE(r.isFail());
    EXPECT_FALSE(r.error().message().empty());
}

TEST(LoadByExtTest, WorkbookWithoutSheetsIsNoTable) {
    TempDir dir;
    const auto stream = workbookStream(cat({bof(0x0600, 0x0005), codepage(1200)}), {});
    const auto file = cfb::buildCompoundFile({{"Workbook", stream}});
    // The workbook opens but lists no sheets, so there is no first one to return.
    const auto r = loadByExt(dir.put("empty.xls", std::string(file.begin(), file.end())));
    ASSERT_TRUE(r.isFail());
    EXPECT_EQ(r.error().message(), "Invalid data: Table not found");
}

TEST(LoadByExtTest, MissingFilesRaise) {
    TempDir dir;
    EXPECT_THROW(loadByExt(dir.path("none.csv")), FileSystemError);
    EXPECT_THROW(loadByExt(dir.path("none.xls")), FileSystemError);
}
