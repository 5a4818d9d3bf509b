/*
 * Checks what a type gets from the table interfaces when it defines only the least. Counted
 * supplies an extension and a text and takes name checks and writing from the defaults; Pair
 * supplies one reading function and takes the other reading forms from its base. Sequences and
 * their conversion to and from rows are covered alongside.
 */
#include <gtest/gtest.h>

#include "testsupport/TempDir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "table/Data/Table.h"

using namespace svx;
using TV = TableValue;

namespace {

// A format that keeps every default: its text is the rows' cell count.
struct Counted {};
// These overloads stand beside Counted so that argument-dependent lookup finds them from the
// generic functions.
std::string tableExtension(Counted) { return ".cnt"; }
// Two empty rows give "2\n"; an empty table gives no text at all.
std::string showTable(Counted, const Table& t) { return t.empty() ? std::string() : std::to_string(t.size()) + "\n"; }

// A record that defines only the failure form of reading a row.
struct Pair {
    std::int64_t a, b;
    friend bool operator==(const Pair&, const Pair&) = default;
};

}  // namespace

namespace svx {
template <>
struct FromTableRow<Pair> : FromTableRowBase<FromTableRow<Pair>, Pair> {
    static Failable<Pair> fromTableRowPrime(const TableRow& row) {
        // The size is checked before any cell is indexed. After that the first cell that fails to
        // convert ends the function with its own error.
        if (row.size() != 2) return fail("two cells expected");
        SVX_TRY(auto a, fromTableValuePrime<std::int64_t>(row[0]));
        SVX_TRY(auto b, fromTableValuePrime<std::int64_t>(row[1]));
        return OK(Pair{a, b});
    }
};
}  // namespace svx

TEST(TableInterfaces, SequencesFromRows) {
    using Ints = std::vector<std::int64_t>;
    // Cells convert one by one: the text "1" is parsed and 3.7 is rounded down to 3. A single cell
    // that fails, such as a blank, fails the whole row.
    EXPECT_EQ(fromTableRow<Ints>({TV::TString("1"), TV::TInt(2), TV::TReal(3.7)}), (Ints{1, 2, 3}));
    EXPECT_EQ(fromTableRow<Ints>({TV::TInt(1), TV::TBlank()}), std::nullopt);
    EXPECT_EQ(fromTableRowPrime<Ints>({TV::TInt(1), TV::TBlank()}).error().message(), "Invalid data");
    EXPECT_EQ(fromTableRow<Ints>({}), Ints{});
    EXPECT_EQ(fromTableRowWithHeading<Ints>({}, {TV::TInt(4)}), Ints{4});
    EXPECT_EQ(fromTableRowWithHeadingPrime<Ints>({"h"}, {TV::TString("x")}).error().message(), "Invalid data");
    using Texts = std::vector<std::string>;
    EXPECT_EQ(fromTableRow<Texts>({TV::TBlank(), TV::TInt(-1), TV::TReal(0.5), TV::TString("s")}),
              (Texts{"", "-1", "0.5", "s"}));
}

TEST(TableInterfaces, RowsFromSequencesAndRecordDefaults) {
    EXPECT_EQ(toTableRow(std::vector<bool>{true, false}), (TableRow{TV::TInt(1), TV::TInt(0)}));
    EXPECT_EQ(toTableRow(std::vector<double>{}), TableRow{});
    EXPECT_EQ(fromTableRow<Pair>({TV::TInt(1), TV::TString("2")}), (Pair{1, 2}));
    EXPECT_EQ(fromTableRow<Pair>({TV::TInt(1)}), std::nullopt);
    // A record passes on the cell's detailed message, while sequences report just "Invalid data".
    EXPECT_EQ(fromTableRowWithHeadingPrime<Pair>({"a", "b"}, {TV::TInt(1), TV::TString("x")}).error().message(),
              "Invalid data: Expected integer but got 'x'");
}

TEST(TableInterfaces, FormatDefaults) {
    EXPECT_TRUE(isTableNameValid(Counted{}, "/d/t.cnt"));
    EXPECT_FALSE(isTableNameValid(Counted{}, "/d/t.CNT"));
    EXPECT_FALSE(isTableNameValid(Counted{}, "/d/../t.cnt"));
    EXPECT_TRUE(isTableValid(Counted{}, "/no/such/t.cnt"));
    const test::TempDir tmp;
    const std::string p = tmp.put("t.cnt", "earlier content");
    writeTable(Counted{}, p, {{}, {}});
    // The LF from showTable reaches the disk as CR LF.
    EXPECT_EQ(tmp.bytesOf("t.cnt"), "2\r\n");
    writeTable(Counted{}, p, {});
    EXPECT_EQ(std::filesystem::file_size(p), 0u);
}
