/*
 * Tests ArrayTable, a table with text headings and a rectangular array of cells addressed by row
 * and column from 0. The tests cover conversion from and to rows, text output, column lookup,
 * updates and merging. Lookups with a bad column give an absent result, and updates return a new
 * table. Merging places the rows of the second table below those of the first and lines columns up
 * by heading. The last test uses tables whose counts contradict their cells.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Data/ArrayTable.h"

using namespace svx;
using VS = std::vector<std::string>;

namespace {
// I, S and B build an integer, a text and a blank cell, which keeps the expected tables below
// readable as rows.
TableValue I(std::int64_t n) { return TableValue::TInt(n); }
TableValue S(const std::string& s) { return TableValue::TString(s); }
const TableValue B = TableValue::TBlank();

// Puts the headings in front as the first row, which is where atFromTable takes them from. Since
// that row is there even for an empty heading list, the result has a value and may be
// dereferenced.
ArrayTable table(const VS& headings, const Table& data) {
    Table rows;
    TableRow h;
    for (const auto& s : headings) h.push_back(S(s));
    rows.push_back(h);
    rows.insert(rows.end(), data.begin(), data.end());
    auto t = atFromTable(rows);
    EXPECT_TRUE(t.has_value());
    return *t;
}
}  // namespace

TEST(ArrayTableTest, FromRowsFillsShortRowsAndDropsExtraCells) {
    EXPECT_FALSE(atFromTable(Table{}).has_value());

    // The heading row sets the width to 3. The row with one cell gets two blanks, the empty row
    // becomes three blanks, and the fourth cell of the last row is dropped.
    auto t = atFromTable(Table{{S("A"), S("B"), S("C")}, {I(1)}, {}, {I(1), I(2), I(3), I(4)}});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->at_header, (VS{"A", "B", "C"}));
    EXPECT_EQ(t->at_nRows, 3);
    EXPECT_EQ(t->at_nCols, 3);
    EXPECT_EQ(t->at_data.lower(), (CellIndex{0, 0}));
    // The bounds are inclusive, so three rows and three columns end at {2, 2}.
    EXPECT_EQ(t->at_data.upper(), (CellIndex{2, 2}));
    EXPECT_EQ(atGetRows(*t), (Table{{I(1), B, B}, {B, B, B}, {I(1), I(2), I(3)}}));
    EXPECT_EQ(t->at_data.at(2, 1), I(2));

    // The same from rows given up by the caller.
    Table rows = {{S("A"), S("B")}, {S("a long text that lives on the heap"), I(5)}};
    auto moved = atFromTable(std::move(rows));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->at_data.at(0, 0), S("a long text that lives on the heap"));
}

TEST(ArrayTableTest, HeadingsAreTextForms) {
    auto t = atFromTable(Table{{B, I(7), TableValue::TReal(2.0), S("x")}});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->at_header, (VS{"", "7", "2.0", "x"}));
    EXPECT_EQ(t->at_nRows, 0);
    // With no rows the upper row bound lies one below the lower bound 0, which marks the range as
    // empty. The column bound still reflects the four headings.
    EXPECT_EQ(t->at_data.upper(), (CellIndex{-1, 3}));
    EXPECT_TRUE(t->at_data.cells().empty());
    EXPECT_TRUE(atGetRows(*t).empty());
    // Back in row form every heading is a text cell, the blank one included.
    EXPECT_EQ(atToTable(*t), (Table{{S(""), S("7"), S("2.0"), S("x")}}));
}

TEST(ArrayTableTest, NoHeadingsButRows) {
    auto t = atFromTable(Table{{}, {I(1)}, {I(2), I(3)}});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->at_nCols, 0);
    // The two rows are counted although they have no cells. The count is lost in row form:
    // atGetRows gives no rows and atToTable gives just the empty heading row.
    EXPECT_EQ(t->at_nRows, 2);
    EXPECT_TRUE(t->at_data.cells().empty());
    EXPECT_TRUE(atGetRows(*t).empty());
    EXPECT_EQ(atToTable(*t), (Table{{}}));
    EXPECT_EQ(show(*t), "Table (2x0)\n\n----------------------\n");
}

TEST(ArrayTableTest, NewTable) {
    auto t = atNewTable({"a", "b"}, 2);
    EXPECT_EQ(atGetRows(t), (Table{{B, B}, {B, B}}));
    // A negative count is stored as given and treated as having no cells. For -3 the upper row
    // bound is n - 1 = -4.
    for (std::int64_t n : {0, -3}) {
        auto e = atNewTable({"a"}, n);
        EXPECT_EQ(e.at_nRows, n);
        EXPECT_TRUE(e.at_data.cells().empty());
        EXPECT_EQ(e.at_data.upper(), (CellIndex{n - 1, 0}));
    }
    EXPECT_TRUE(atNewTable({}, 4).at_data.cells().empty());
    EXPECT_EQ(show(atNewTable({"a"}, -3)), "Table (-3x1)\na\n----------------------\n");
}

TEST(ArrayTableTest, TextForm) {
    auto t = table({"A", "B"}, {{I(1)}});
    // A blank cell prints as nothing, so the data line ends right after the separator.
    EXPECT_EQ(show(t), "Table (1x2)\nA | B\n----------------------\n1 | \n");
    EXPECT_EQ(show(table({"A"}, {})), "Table (0x1)\nA\n----------------------\n");
    // The high precedence adds no parentheses, and the last argument is appended to the text.
    EXPECT_EQ(showsPrec(11, t, "!"), show(t) + "!");
    EXPECT_EQ(showList(std::vector<ArrayTable>{}, ""), "[]");
    EXPECT_EQ(showList(std::vector<ArrayTable>{t, t}, "."), "[" + show(t) + "," + show(t) + "].");
}

TEST(ArrayTableTest, ColumnLookup) {
    auto t = table({"A", "B", "A"}, {});
    // Of two equal headings the leftmost wins, and upper and lower case differ.
    EXPECT_EQ(atColIndex(t, "A"), 0);
    EXPECT_EQ(atColIndex(t, "B"), 1);
    EXPECT_EQ(atColIndex(t, "a"), std::nullopt);
    EXPECT_EQ(atColIndex(t, "C"), std::nullopt);
    EXPECT_EQ(atColIndex(table({"", "X"}, {}), ""), 0);
    EXPECT_EQ(atColIndex(table({"", "X"}, {}), "X"), 1);

    using VI = std::vector<std::int64_t>;
    EXPECT_EQ(atColIndices(t, {"B", "A"}), (VI{1, 0}));
    // The same heading may be asked for twice and is then listed twice.
    EXPECT_EQ(atColIndices(t, {"A", "A"}), (VI{0, 0}));
    // One unknown heading makes the whole result absent, whereas an empty request succeeds with an
    // empty list.
    EXPECT_EQ(atColIndices(t, {"B", "C"}), std::nullopt);
    EXPECT_EQ(atColIndices(t, {}), VI{});
    EXPECT_EQ(atColIndices(table({}, {}), {}), VI{});
}

TEST(ArrayTableTest, ColumnAccess) {
    auto t = table({"x", "y"}, {{I(1), I(2)}, {I(3), I(4)}, {I(5), I(6)}});
    EXPECT_EQ(atGetCol(t, 1), (std::vector<TableValue>{I(2), I(4), I(6)}));
    // The valid columns are 0 and 1, so 2 is already outside.
    EXPECT_EQ(atGetCol(t, 2), std::nullopt);
    EXPECT_EQ(atGetCol(t, -1), std::nullopt);
    // An existing column in a table without rows is present but empty, which differs from the
    // absent result above.
    EXPECT_EQ(atGetCol(table({"x"}, {}), 0), std::vector<TableValue>{});

    auto u = table({"a", "b", "c"}, {{I(1), I(2), I(3)}, {I(4), I(5), I(6)}});
    // The result follows the order of the request and repeats column 2 as asked.
    EXPECT_EQ(atGetCols(u, {2, 0, 2}), (Table{{I(3), I(1), I(3)}, {I(6), I(4), I(6)}}));
    EXPECT_EQ(atGetCols(u, {0, 3}), std::nullopt);
    EXPECT_EQ(atGetCols(u, {-1}), std::nullopt);
    // Asking for no columns still gives one empty row for each of the two rows.
    EXPECT_EQ(atGetCols(u, {}), (Table{{}, {}}));
    EXPECT_EQ(atGetCols(table({"a"}, {}), {0}), Table{});
    // The index is checked even when there are no rows to read.
    EXPECT_EQ(atGetCols(table({}, {}), {0}), std::nullopt);
}

TEST(ArrayTableTest, UpdatesMakeACopy) {
    auto t = table({"a", "b"}, {{I(0), I(0)}, {I(0), I(0)}});
    // Changes apply in list order, so the later value 2 replaces the 1 written to {0, 0} before
    // it.
    auto u = atUpdateTable({{{0, 0}, I(1)}, {{1, 1}, S("x")}, {{0, 0}, I(2)}}, t);
    EXPECT_EQ(atGetRows(u), (Table{{I(2), I(0)}, {I(0), S("x")}}));
    EXPECT_EQ(u.at_header, t.at_header);
    EXPECT_EQ(atGetRows(t), (Table{{I(0), I(0)}, {I(0), I(0)}}));
    EXPECT_EQ(atUpdateTable({}, t), t);
    // Positions outside the table are skipped, never written.
    auto v = atUpdateTable({{{2, 0}, I(9)}, {{0, 2}, I(9)}, {{-1, 0}, I(9)}, {{0, 1}, I(7)}}, t);
    EXPECT_EQ(atGetRows(v), (Table{{I(0), I(7)}, {I(0), I(0)}}));
}

TEST(ArrayTableTest, MergeByHeading) {
    auto a = table({"x", "y"}, {{I(1), I(2)}});
    auto b = table({"y", "z"}, {{I(3), I(4)}, {I(5), I(6)}});
    // The headings of a come first, followed by those of b that are new. The shared "y" becomes
    // one column; cells a table has no column for are blank, so the row (1, 2) gains a blank under
    // "z".
    auto m = atMerge(a, b);
    EXPECT_EQ(m.at_header, (VS{"x", "y", "z"}));
    EXPECT_EQ(m.at_nRows, 3);
    EXPECT_EQ(m.at_nCols, 3);
    EXPECT_EQ(atGetRows(m), (Table{{I(1), I(2), B}, {B, I(3), I(4)}, {B, I(5), I(6)}}));

    // Not commutative.
    auto r = atMerge(b, a);
    EXPECT_EQ(r.at_header, (VS{"y", "z", "x"}));
    EXPECT_EQ(atGetRows(r), (Table{{I(3), I(4), B}, {I(5), I(6), B}, {I(2), B, I(1)}}));

    // Repeated headings: only the leftmost column is kept.
    auto xx = table({"x", "x"}, {{I(1), I(2)}});
    // The value 2 in the second "x" column is lost, and the 3 goes below the 1.
    auto m2 = atMerge(xx, table({"x"}, {{I(3)}}));
    EXPECT_EQ(m2.at_header, VS{"x"});
    EXPECT_EQ(atGetRows(m2), (Table{{I(1)}, {I(3)}}));

    // Headings compare exactly; empty headings are one name.
    auto m3 = atMerge(table({"A", "", "a"}, {{I(1), I(2), I(3)}}), table({"A ", ""}, {{I(4), I(5)}}));
    EXPECT_EQ(m3.at_header, (VS{"A", "", "a", "A "}));
    EXPECT_EQ(atGetRows(m3), (Table{{I(1), I(2), I(3), B}, {B, I(5), B, I(4)}}));

    // Merged with itself.
    auto self = atMerge(xx, xx);
    EXPECT_EQ(atGetRows(self), (Table{{I(1)}, {I(1)}}));
}

TEST(ArrayTableTest, MergeWithEmptyParts) {
    auto a = table({"x", "y"}, {{I(1), I(2)}});
    // A table without rows still contributes its new heading.
    auto m = atMerge(a, table({"y", "w"}, {}));
    EXPECT_EQ(m.at_header, (VS{"x", "y", "w"}));
    EXPECT_EQ(atGetRows(m), (Table{{I(1), I(2), B}}));

    auto none = atMerge(table({"a"}, {}), table({"b", "a"}, {}));
    EXPECT_EQ(none.at_nRows, 0);
    EXPECT_EQ(none.at_header, (VS{"a", "b"}));
    EXPECT_TRUE(none.at_data.cells().empty());

    // Three rows without columns. Merged below a they count as three blank rows, so 1 + 3 = 4.
    auto headless = *atFromTable(Table{{}, {I(1)}, {}, {I(2)}});
    auto m2 = atMerge(a, headless);
    EXPECT_EQ(m2.at_nRows, 4);
    EXPECT_EQ(atGetRows(m2), (Table{{I(1), I(2)}, {B, B}, {B, B}, {B, B}}));
    // The row counts add up to 3 + 3 = 6 even though there is no column to hold a cell.
    auto m3 = atMerge(headless, headless);
    EXPECT_EQ(m3.at_nRows, 6);
    EXPECT_EQ(m3.at_nCols, 0);
    EXPECT_TRUE(m3.at_data.cells().empty());

    // There is no neutral table: merging with an empty one drops repeated headings.
    auto xx = table({"x", "x"}, {{I(1), I(2)}});
    EXPECT_EQ(atMerge(xx, *atFromTable(Table{{}})).at_header, VS{"x"});
}

TEST(ArrayTableTest, MergeIsAssociativeAndTakingCellsOverGivesTheSameTable) {
    auto a = table({"x", "y"}, {{I(1), S("a long text that lives on the heap")}});
    auto b = table({"y", "z", "y"}, {{I(3), I(4), I(0)}, {I(5), I(6), I(0)}});
    auto c = table({"w", "x"}, {{S("c"), I(7)}});
    // Both groupings have to give the headings x, y, z, w and four rows. The right one is the
    // harder case, because merging b and c first puts "x" last.
    auto left = atMerge(atMerge(a, b), c);
    auto right = atMerge(a, atMerge(b, c));
    EXPECT_EQ(left, right);
    EXPECT_EQ(sconcat({a, b, c}), left);

    // The list copies its elements into the temporary vector, so the originals stay intact for the
    // checks below even if the merge takes the vector's cells over.
    EXPECT_EQ(mergeTables(std::vector<ArrayTable>{a, b, c}), left);
    // A single table comes back as it is. b has "y" twice, so any merge step would show by
    // dropping the second one.
    EXPECT_EQ(mergeTables(std::vector<ArrayTable>{b}), b);

    EXPECT_EQ(sconcat({b}), b);
    EXPECT_EQ(stimes(1, b), b);
    auto three = stimes(3, b);
    // Three times two rows, and the repeated "y" is gone because merging really took place.
    EXPECT_EQ(three.at_nRows, 6);
    EXPECT_EQ(three.at_header, (VS{"y", "z"}));
    EXPECT_EQ(stimes(5, a), sconcat({a, a, a, a, a}));
    // With no neutral table there is nothing to return for zero copies or an empty list.
    EXPECT_THROW(stimes(0, a), std::invalid_argument);
    EXPECT_THROW(sconcat({}), std::invalid_argument);
}

TEST(ArrayTableTest, MalformedTablesAreNeverReadOutside) {
    // Built directly from four values that disagree with each other.
    ArrayTable bad{{"a", "b"}, CellArray({0, 0}, {0, 0}, {I(1)}), 3, 2};
    EXPECT_EQ(atGetCol(bad, 1), (std::vector<TableValue>{B, B, B}));
    EXPECT_EQ(atGetCols(bad, {0}), (Table{{I(1)}, {B}, {B}}));
    auto m = atMerge(bad, table({"a"}, {{I(2)}}));
    // The claimed row count decides where the second table starts: 3 + 1 = 4 rows, with its cell
    // in the last.
    EXPECT_EQ(atGetRows(m), (Table{{I(1), B}, {B, B}, {B, B}, {I(2), B}}));
    // Claims -2 rows. Merged with three rows the count is -2 + 3 = 1, and the second table's rows
    // fall on positions -2, -1 and 0, so just the last one, with 7, lands inside.
    ArrayTable negative{{"a"}, CellArray(), -2, 1};
    auto m2 = atMerge(negative, table({"a"}, {{I(5)}, {I(6)}, {I(7)}}));
    EXPECT_EQ(m2.at_nRows, 1);
    EXPECT_EQ(atGetRows(m2), (Table{{I(7)}}));
    // Merged in one go, such tables give what merging them one after
    // another gives.
    const auto three = table({"a"}, {{I(1)}, {I(2)}, {I(3)}});
    // In the first list the row count falls to 3 - 2 = 1 after one merge and rises to 4 after the
    // next. Merging in one go must follow this running count, not just the total.
    for (const auto& ts : std::vector<std::vector<ArrayTable>>{{three, negative, three}, {negative, three, three},
                                                               {three, bad, negative, three}}) {
        ArrayTable sequential = ts[0];
        for (size_t i = 1; i < ts.size(); ++i) sequential = atMerge(sequential, ts[i]);
        EXPECT_EQ(sconcat(ts), sequential);
    }
}
