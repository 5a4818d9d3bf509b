#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Tables/LoadByExt.h"
#include "Tables/SplitTable.h"
#include "table/FileSystem.h"
#include "testsupport/CellBuilders.h"
#include "testsupport/RandomCells.h"
#include "testsupport/TempDir.h"

using namespace svx;
using namespace svx::test;
using Kind = SemanticTableNonEda::Kind;

namespace {

Table partOf(const std::vector<SemanticTableNonEda>& parts, Kind k) {
    for (const auto& p : parts)
        if (p.kind == k) return p.table;
    ADD_FAILURE() << "part missing";
    return {};
}

}  // namespace

TEST(SplitTableTest, RowsGoByTheirStartleAndIsLongCells) {
    const TableRow heading = row({S("Pbd"), S("Startle"), S("IsLong")});
    const Table table = {
        heading,
        row({S("a"), S("8"), S("1")}),     // startle and long
        row({S("b"), S("  8"), S("0")}),   // leading blanks read
        row({S("c"), S("8 "), S("1,0")}),  // a trailing blank or a comma is no integer
        row({S("d"), S("8,0"), B()}),
        row({S("e"), R(8.7), R(1.0)}),  // workbook numbers count by their floor
        row({S("f"), R(7.9), S("1")}),
        row({}),  // an empty row has no Startle cell
        row({S("g")}),
        row({S("h"), B(), S("2"), S("extra")}),
    };
    const auto parts = splitTable(table);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].kind, Kind::WithStartle);
    EXPECT_EQ(parts[1].kind, Kind::NonStartle);
    EXPECT_EQ(parts[2].kind, Kind::LongMeasure);
    EXPECT_EQ(partOf(parts, Kind::WithStartle), (Table{heading, table[1], table[2], table[5]}));
    EXPECT_EQ(partOf(parts, Kind::NonStartle),
              (Table{heading, table[3], table[4], table[6], table[7], table[8], table[9]}));
    EXPECT_EQ(partOf(parts, Kind::LongMeasure), (Table{heading, table[1], table[5], table[6]}));
}

TEST(SplitTableTest, HeadingsMatchWholeTextsOfTextCellsOnlyAndTheLeftmostWins) {
    const TableRow data = row({S("8"), S("8"), S("1")});
    // A number cell keeps its place in the heading but never matches.
    const auto cases = std::vector<std::pair<TableRow, size_t>>{
        {row({S("startle"), S("Startle "), S("IsLong")}), 0},  // no Startle column: nothing is startle
        {row({S("Startle"), S("Startle"), S("IsLong")}), 1},
        {row({R(8), S("Startle"), S("IsLong")}), 1},
    };
    for (const auto& [heading, startleRows] : cases) {
        const auto parts = splitTable({heading, data});
        EXPECT_EQ(parts[0].table.size() - 1, startleRows);
        EXPECT_EQ(parts[1].table.size() - 1, 1 - startleRows);
        EXPECT_EQ(parts[2].table.size() - 1, 1u);
    }
    // Without an IsLong column the long part has no rows.
    EXPECT_EQ(splitTable({row({S("Startle")}), row({S("8")})})[2].table, Table{row({S("Startle")})});
}

TEST(SplitTableTest, EmptyTableGivesThreePartsOfAnEmptyHeading) {
    for (const auto& p : splitTable({})) EXPECT_EQ(p.table, Table{TableRow{}});
}

TEST(SplitTableTest, OutputNamesLieInASubFolderPerPart) {
    struct Case {
        const char* in;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        {"C:\\a\\b\\x.csv",
         {"C:\\a\\b\\Startle\\x_Startle.csv", "C:\\a\\b\\NonStartle\\x_NonStartle.csv", "C:\\a\\b\\Long\\x_Long.csv"}},
        {"/a/b/x.xls", {"/a/b/Startle/x_Startle.csv", "/a/b/NonStartle/x_NonStartle.csv", "/a/b/Long/x_Long.csv"}},
        {"x.csv", {"Startle/x_Startle.csv", "NonStartle/x_NonStartle.csv", "Long/x_Long.csv"}},
        {"C:\\a\\x.y.xls",
         {"C:\\a\\Startle\\x.y_Startle.csv", "C:\\a\\NonStartle\\x.y_NonStartle.csv", "C:\\a\\Long\\x.y_Long.csv"}},
        {"C:/a/x.csv", {"C:/a/Startle/x_Startle.csv", "C:/a/NonStartle/x_NonStartle.csv", "C:/a/Long/x_Long.csv"}},
        {"\\\\srv\\s\\x.csv",
         {"\\\\srv\\s\\Startle\\x_Startle.csv", "\\\\srv\\s\\NonStartle\\x_NonStartle.csv",
          "\\\\srv\\s\\Long\\x_Long.csv"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splittedTableNames(c.in), c.out) << c.in;
        EXPECT_EQ(getTableName(c.in, Kind::NonStartle), c.out[1]) << c.in;
    }
}

TEST(SplitTableTest, WritingCreatesTheFoldersAndReplacesEarlierFiles) {
    TempDir dir;
    const std::string in = dir.path("t.csv");
    const Table table = {row({S("Startle"), S("IsLong"), S("V")}), row({S("8"), S("1"), R(0.05)}),
                         row({S("7"), S("0"), S("a;b")})};
    std::filesystem::create_directories(dir.dir() / "Long");
    dir.put("Long/t_Long.csv", "old content that is longer than the new one\r\n");
    writeSplittedTables(in, table);
    EXPECT_EQ(dir.bytesOf("Startle/t_Startle.csv"), "Startle;IsLong;V\r\n8;1;5,0e-2\r\n");
    EXPECT_EQ(dir.bytesOf("Long/t_Long.csv"), "Startle;IsLong;V\r\n8;1;5,0e-2\r\n");
    EXPECT_EQ(dir.bytesOf("NonStartle/t_NonStartle.csv").substr(0, 18), "Startle;IsLong;V\r\n");

    // An empty table writes three files of one empty line.
    const std::string empty = dir.path("e.xls");
    writeSplittedTables(empty, {});
    for (const char* f : {"Startle/e_Startle.csv", "NonStartle/e_NonStartle.csv", "Long/e_Long.csv"})
        EXPECT_EQ(dir.bytesOf(f), "\r\n") << f;
}

TEST(SplitTableTest, AFileInThePlaceOfAFolderRaisesAtThatPart) {
    TempDir dir;
    dir.put("NonStartle", "a file, not a folder");
    const Table table = {row({S("Startle")}), row({S("8")})};
    EXPECT_THROW(writeSplittedTables(dir.path("t.csv"), table), FileSystemError);
    EXPECT_TRUE(std::filesystem::exists(dir.path("Startle/t_Startle.csv")));  // the part before stays
    EXPECT_FALSE(std::filesystem::exists(dir.path("Long")));                  // the part after is not written
}

namespace {

// A random table to split: a heading with the two mark columns somewhere
// (or missing, or twice), rows whose marks are cells of every kind that
// may or may not read as 8 and 1, and cells of every kind around them.
Table randomSplitInput(RandomCells& random, bool utf8) {
    TableRow heading = random.row(4);
    for (const char* name : {"Startle", "IsLong"})
        for (std::size_t n = random.below(4) == 0 ? 0 : 1 + random.below(2); n > 0; --n)
            heading.insert(heading.begin() + static_cast<std::ptrdiff_t>(random.below(heading.size() + 1)), S(name));
    const std::vector<TableValue> marks = {I(8), I(1), I(0), R(8.0), R(1.5), S("8"), S(" 1"), S("8,0"),
                                           S("1 "), S(""), B(), S("0x8")};
    Table table = {heading};
    for (std::size_t r = random.below(12); r > 0; --r) {
        TableRow row = random.row(heading.size() + 2);
        for (std::size_t c = 0; c < row.size() && c < heading.size(); ++c)
            if (heading[c].isString() && random.below(3) != 0) row[c] = marks[random.below(marks.size())];
        if (!utf8 && !row.empty()) row[random.below(row.size())] = S("M\xFCller");
        table.push_back(std::move(row));
    }
    return table;
}

}  // namespace

// The conversion splits the NonEDA table it has just written from memory;
// the three parts must be those that splitting the file writes.
TEST(SplitTableTest, SplittingAWrittenTableInMemoryWritesWhatSplittingItsFileWrites) {
    RandomCells random(71);
    const char* const parts[] = {"Startle/t_Startle.csv", "NonStartle/t_NonStartle.csv", "Long/t_Long.csv"};
    for (int round = 0; round < 300; ++round) {
        // Every tenth table holds a text that is no UTF-8: it does not read back as written.
        const bool utf8 = round % 10 != 0;
        const Table table = round == 1 ? Table{} : randomSplitInput(random, utf8);
        TempDir memory, file;
        const CsvText lines = showTableLines(CSV{}, table);
        writeTextFile(memory.path("t.csv"), lines.text);
        writeSplittedTablesOfWrittenFile(memory.path("t.csv"), table, lines);
        writeTable(CSV{}, file.path("t.csv"), table);
        ASSERT_EQ(memory.bytesOf("t.csv"), file.bytesOf("t.csv"));
        writeSplittedTables(file.path("t.csv"), loadByExt(file.path("t.csv")).value());
        for (const char* part : parts)
            ASSERT_EQ(memory.bytesOf(part), file.bytesOf(part)) << part << " of\n" << lines.text;
    }
}
