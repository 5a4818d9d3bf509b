// The columns of the final NonEDA table: value columns, kind columns, the
// column list of a row, the cells (held against the general rule on random
// rows) and the rule that drops empty columns.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Tables/NonEdaTable/Columns.h"

using namespace svx;

namespace {

using Opt = std::optional<double>;
const Opt kAbsent = std::nullopt;

// Path steps: N selects by name, K by position, where the first value has number 1.
ItemPath N(const std::string& s) { return ItemPath::IP_Name(s); }
ItemPath K(std::int64_t n) { return ItemPath::IP_Num(n); }

// Values and headings are separate lists and may differ in length, which many cases below rely on.
// The baseline defaults to 1.0 and is thus present unless a case gives another, while the
// corrected one is absent.
Baseline bl(const std::string& name, std::vector<Opt> values, std::vector<std::string> headings, double base = 1.0,
            Opt corrected = kAbsent) {
    return Baseline{name, base, corrected, std::move(values), std::move(headings)};
}

// Sets the record list directly, so the order written in a test is the order in the row. It
// matters for records of the same name, where the one nearer the front is used.
NonEdaRow rowWith(std::vector<Baseline> newestFirst, double onset = 10.0) {
    NonEdaRow r = newRowFromKey("VP01", Key{1, onset});
    r.f_value = std::move(newestFirst);
    return r;
}

std::vector<std::string> headingsOf(const std::vector<ColumnSpec>& specs) {
    std::vector<std::string> out;
    for (const ColumnSpec& s : specs) out.push_back(s.heading);
    return out;
}

// Headings of the columns that open each row's list. StaOnset and StaPeakbc can turn up again in
// the Sta block, so a heading alone does not identify a column; the path does.
const std::vector<std::string> kLeading = {"Pbd",       "Phase",    "Startle",  "IsLong",
                                           "Block",     "Skripttyp", "StaOnset", "StaPeakbc"};
// The columns laid out for BlinkFrequency when a row has no such record. The response column then
// reads value 1 by position, as there is no heading to go by.
const std::vector<ColumnSpec> kBlinkFrequencyFixed = {
    {"BlinkFrequencyBase", {N("BlinkFrequency"), N("Base")}},
    {"BlinkFrequencyBase_Neu", {N("BlinkFrequency"), N("Base_Neu")}},
    {"BlinkFrequencyResponse", {N("BlinkFrequency"), K(1)}},
};

// Appends the second list to a copy of the first. A braced list cannot be an operand of +, which
// is why the cases spell out std::vector<std::string> in front of it.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(ColumnsTest, Constants) {
    EXPECT_EQ(importantColumns(), kLeading);
    // The order is part of the contract, because kindColumns lays out its blocks in the order of
    // the kind list it is given.
    EXPECT_EQ(kindNames(), (std::vector<std::string>{"Zyg", "EKG", "Scl", "BlinkActivity", "BlinkFrequency",
                                                     "LongZyg", "LongEKG", "LongScl"}));
}

TEST(ColumnsTest, NumberValues) {
    using NV = std::vector<NumberedValue>;
    // The result is as long as the value list, whatever the number of headings. Missing headings
    // become empty text and surplus ones are dropped.
    EXPECT_EQ(numberValues({}, {"Mean", "Max"}), NV{});
    // An absent value still uses up its number, so the 3.0 behind it stays number 3.
    EXPECT_EQ(numberValues({1.0, kAbsent, 3.0}, {"Mean"}), (NV{{1, "Mean"}, {2, ""}, {3, ""}}));
    EXPECT_EQ(numberValues({1.0}, {"Mean", "Max"}), (NV{{1, "Mean"}}));
    EXPECT_EQ(numberValues({1.0, 2.0, 3.0}, {"A", "", "C"}), (NV{{1, "A"}, {2, ""}, {3, "C"}}));
}

TEST(ColumnsTest, ValueColumn) {
    struct Case {
        std::string kind;
        std::int64_t number;
        std::string heading;
        ColumnSpec want;
    };
    // With a heading, the column is called kind plus heading and is read by name; the number plays
    // no part. Without one, it is called kind, underscore and number and is read by position.
    // Exceptions are BlinkActivity and BlinkFrequency headed exactly "Mean", and BlinkFrequency
    // value 1 without heading: their columns are called Response, yet the path keeps the real
    // heading or number.
    const std::vector<Case> cases = {
        {"Zyg", 2, "Mean", {"ZygMean", {N("Zyg"), N("Mean")}}},
        {"Corr", 4, "Max T", {"CorrMax T", {N("Corr"), N("Max T")}}},
        {"EKG", 3, "", {"EKG_3", {N("EKG"), K(3)}}},
        {"Zyg", 10, "", {"Zyg_10", {N("Zyg"), K(10)}}},
        {"BlinkActivity", 2, "Mean", {"BlinkActivityResponse", {N("BlinkActivity"), N("Mean")}}},
        {"BlinkActivity", 1, "", {"BlinkActivity_1", {N("BlinkActivity"), K(1)}}},
        {"BlinkActivity", 1, "mean", {"BlinkActivitymean", {N("BlinkActivity"), N("mean")}}},
        {"BlinkFrequency", 1, "", {"BlinkFrequencyResponse", {N("BlinkFrequency"), K(1)}}},
        {"BlinkFrequency", 2, "", {"BlinkFrequency_2", {N("BlinkFrequency"), K(2)}}},
        {"BlinkFrequency", 1, "Max", {"BlinkFrequencyMax", {N("BlinkFrequency"), N("Max")}}},
        {"BlinkFrequency", 3, "Mean", {"BlinkFrequencyResponse", {N("BlinkFrequency"), N("Mean")}}},
        {"Sta", 1, "", {"Sta_1", {N("Sta"), K(1)}}},
        {"Sta", 2, "Peakbc", {"StaPeakbc", {N("Sta"), N("Peakbc")}}},
        {"Zyg", 1, "Base", {"ZygBase", {N("Zyg"), N("Base")}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valueColumn(c.kind, c.number, c.heading), c.want) << c.kind << c.number << c.heading;
        // The overload taking a NumberedValue must give the same column as the one taking number
        // and heading apart.
        EXPECT_EQ(valueColumn(c.kind, NumberedValue{c.number, c.heading}), c.want);
    }
}

TEST(ColumnsTest, KindColumns) {
    // Corr comes before the fixed kinds, so its block is expected first wherever a row has such a
    // record.
    std::vector<std::string> kinds{"Corr"};
    kinds.insert(kinds.end(), kindNames().begin(), kindNames().end());
    const std::vector<std::string> bf = {"BlinkFrequencyBase", "BlinkFrequencyBase_Neu", "BlinkFrequencyResponse"};

    // A row without records still gets the three BlinkFrequency columns; the other kinds give
    // nothing unless a record of that name exists.
    EXPECT_EQ(kindColumns({}, kinds), kBlinkFrequencyFixed);

    // The kind order decides, not the order of the records.
    EXPECT_EQ(headingsOf(kindColumns({bl("Scl", {1.0}, {"Mean"}), bl("Zyg", {1.0, 2.0}, {"Max", "Mean"})}, kinds)),
              (std::vector<std::string>{"ZygBase", "ZygBase_Neu", "ZygMax", "ZygMean", "SclBase", "SclBase_Neu",
                                        "SclMean"} + bf));

    // Three values and two headings: the third value falls back to its number and becomes Zyg_3.
    const auto zyg = kindColumns({bl("Zyg", {1.0, 2.0, 3.0}, {"Mean", "Max"})}, kinds);
    const std::vector<ColumnSpec> wantZyg = {
        {"ZygBase", {N("Zyg"), N("Base")}}, {"ZygBase_Neu", {N("Zyg"), N("Base_Neu")}},
        {"ZygMean", {N("Zyg"), N("Mean")}}, {"ZygMax", {N("Zyg"), N("Max")}},
        {"Zyg_3", {N("Zyg"), K(3)}},
    };
    // The Zyg block has two base columns and three value columns, so the first five entries belong
    // to it and the rest is the BlinkFrequency block.
    EXPECT_EQ(std::vector<ColumnSpec>(zyg.begin(), zyg.begin() + 5), wantZyg);
    EXPECT_EQ(std::vector<ColumnSpec>(zyg.begin() + 5, zyg.end()), kBlinkFrequencyFixed);

    struct Case {
        std::vector<Baseline> baselines;
        std::vector<std::string> want;
    };
    // The columns follow the values, not the headings: each kind found gives Base and Base_Neu and
    // then one column per value. The fallback for BlinkFrequency depends on the record being
    // missing, not on its values, so a record with an empty value list yields two columns while no
    // record at all yields three.
    const std::vector<Case> cases = {
        // No values: the two base columns only, headings notwithstanding; a
        // BlinkFrequency record without values has no response column.
        {{bl("EKG", {}, {"Mean"})}, std::vector<std::string>{"EKGBase", "EKGBase_Neu"} + bf},
        {{bl("BlinkFrequency", {}, {})}, {"BlinkFrequencyBase", "BlinkFrequencyBase_Neu"}},
        // The middle value without heading is numbered by its own position.
        {{bl("Zyg", {1.0, 2.0, 3.0}, {"A", "", "C"})},
         std::vector<std::string>{"ZygBase", "ZygBase_Neu", "ZygA", "Zyg_2", "ZygC"} + bf},
        // Only the first record of a name gives columns.
        {{bl("EKG", {1.0}, {"New"}), bl("EKG", {1.0, 2.0}, {"Old", "Older"})},
         std::vector<std::string>{"EKGBase", "EKGBase_Neu", "EKGNew"} + bf},
        // Names of no kind give nothing.
        {{bl("zyg", {1.0}, {}), bl("Zyg ", {1.0}, {}), bl("Sta", {1.0}, {})}, bf},
        {{bl("BlinkActivity", {1.0, 2.0}, {"", "Mean"})},
         std::vector<std::string>{"BlinkActivityBase", "BlinkActivityBase_Neu", "BlinkActivity_1",
                                  "BlinkActivityResponse"} + bf},
        // Two response columns, never merged.
        {{bl("BlinkFrequency", {1.0, 2.0}, {"", "Mean"})},
         {"BlinkFrequencyBase", "BlinkFrequencyBase_Neu", "BlinkFrequencyResponse", "BlinkFrequencyResponse"}},
        {{bl("BlinkFrequency", {1.0, 2.0}, {})},
         {"BlinkFrequencyBase", "BlinkFrequencyBase_Neu", "BlinkFrequencyResponse", "BlinkFrequency_2"}},
        {{bl("LongScl", {1.0}, {}), bl("Corr", {1.0}, {"Peak"}), bl("LongEKG", {1.0}, {})},
         std::vector<std::string>{"CorrBase", "CorrBase_Neu", "CorrPeak"} + bf +
             std::vector<std::string>{"LongEKGBase", "LongEKGBase_Neu", "LongEKG_1", "LongSclBase", "LongSclBase_Neu",
                                      "LongScl_1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(headingsOf(kindColumns(c.baselines, kinds)), c.want);

    // A value headed like a base column repeats that base column exactly.
    const auto dup = kindColumns({bl("Zyg", {1.0, 2.0}, {"Base", "Base"})}, {"Zyg"});
    // Two base columns and two values make four. The kind list holds Zyg alone, so the
    // BlinkFrequency columns are not added. The size is asserted first because the indexing below
    // relies on it.
    ASSERT_EQ(dup.size(), 4u);
    EXPECT_EQ(dup[2], dup[0]);
    EXPECT_EQ(dup[3], dup[0]);
}

TEST(ColumnsTest, ColumnListOfARow) {
    const std::vector<std::string> bf = {"BlinkFrequencyBase", "BlinkFrequencyBase_Neu", "BlinkFrequencyResponse"};
    const auto bare = headerAndSelectorByRow(rowWith({}));
    EXPECT_EQ(headingsOf(bare), kLeading + bf);
    // A leading column has a path of one step equal to its heading, whereas measure columns have
    // two steps, record and value.
    for (size_t i = 0; i < kLeading.size(); ++i) EXPECT_EQ(bare[i].path, std::vector<ItemPath>{N(kLeading[i])});

    // The Sta block: two columns repeat leading headings with paths of their own.
    const Baseline sta = bl("Sta", {1.0, 2.0, 3.0}, {"Onset", "Peakbc"});
    // Five Sta columns plus the three fixed BlinkFrequency ones give the eight expected below.
    const auto withSta = measureColumns(rowWith({sta}));
    const std::vector<ColumnSpec> wantSta = {
        {"StaBase", {N("Sta"), N("Base")}},   {"StaBase_Neu", {N("Sta"), N("Base_Neu")}},
        {"StaOnset", {N("Sta"), N("Onset")}}, {"StaPeakbc", {N("Sta"), N("Peakbc")}},
        {"Sta_3", {N("Sta"), K(3)}},
    };
    // Must hold before the ranges are cut, since begin() + 5 would be invalid on a shorter list.
    ASSERT_EQ(withSta.size(), 8u);
    EXPECT_EQ(std::vector<ColumnSpec>(withSta.begin(), withSta.begin() + 5), wantSta);
    // StaOnset and StaPeakbc each stand twice in this list, once as a leading column and once in
    // the Sta block; nothing merges them.
    EXPECT_EQ(headingsOf(headerAndSelectorByRow(rowWith({sta}))),
              (kLeading + std::vector<std::string>{"StaBase", "StaBase_Neu", "StaOnset", "StaPeakbc", "Sta_3"} + bf));

    struct Case {
        std::vector<Baseline> baselines;
        std::vector<std::string> want;
    };
    // The Sta block obeys the rules of the kinds: the first record of the name decides, the
    // columns follow the values, and the name must match exactly. It is placed ahead of them even
    // when the Zyg record comes first in the row.
    const std::vector<Case> cases = {
        {{bl("Sta", {}, {"Onset", "Peakbc"})}, std::vector<std::string>{"StaBase", "StaBase_Neu"} + bf},
        // Of two Sta records the newest decides.
        {{bl("Sta", {1.0}, {"New"}), bl("Sta", {1.0, 2.0}, {"A", "B"})},
         std::vector<std::string>{"StaBase", "StaBase_Neu", "StaNew"} + bf},
        {{bl("sta", {1.0}, {}), bl("Sta ", {1.0}, {})}, bf},
        // The Sta block precedes the kinds whatever the record order.
        {{bl("Sta", {1.0}, {"Peak"}), bl("Zyg", {1.0}, {"Mean"})},
         std::vector<std::string>{"StaBase", "StaBase_Neu", "StaPeak", "ZygBase", "ZygBase_Neu", "ZygMean"} + bf},
        {{bl("Zyg", {1.0}, {"Mean"}), bl("Sta", {1.0}, {"Peak"})},
         std::vector<std::string>{"StaBase", "StaBase_Neu", "StaPeak", "ZygBase", "ZygBase_Neu", "ZygMean"} + bf},
        // Renamed to "Corr", the same record is laid out as the Corr kind.
        {{bl("Corr", {1.0, 2.0, 3.0}, {"Onset", "Peakbc"})},
         std::vector<std::string>{"CorrBase", "CorrBase_Neu", "CorrOnset", "CorrPeakbc", "Corr_3"} + bf},
    };
    for (const Case& c : cases) EXPECT_EQ(headingsOf(measureColumns(rowWith(c.baselines))), c.want);
}

TEST(ColumnsTest, Cells) {
    // The numbers are chosen so that a wrong source shows: the second EKG record has 99.0 and
    // baseline 1.0 against 72.0 and 70.0 in the first, and the Sta value headed Onset is 3.0 while
    // the row's onset is 12.5.
    NonEdaRow full = rowWith({bl("EKG", {72.0, kAbsent}, {"Mean", "Max"}, 70.0, 69.5),
                              bl("BlinkActivity", {4.0, 5.0}, {"Mean", "Response"}),
                              bl("BlinkFrequency", {6.0, 7.0}, {"Mean", "Response"}),
                              bl("Sta", {3.0, 2.0}, {"Onset", "Peakbc"}), bl("EKG", {99.0}, {"Mean"}, 1.0)},
                             12.5);
    full.f_pbd = "VP01";
    full.f_phase = 2;
    full.f_startle = 8;
    full.f_block = 3;
    full.f_script = "Angst";
    full.f_isLong = true;
    NonEdaRow bare = rowWith({}, 30.0);
    // An empty text is still a text, so the Pbd cell is an empty string and not blank.
    bare.f_pbd = "";
    // IsLong has three states: true reads 1, false reads 0 and an absent flag reads blank. The
    // bare row covers the last, this copy the second.
    NonEdaRow notLong = bare;
    notLong.f_isLong = false;

    using TV = TableValue;
    struct Case {
        std::vector<ItemPath> path;
        TV full, bare;
    };
    // A path of one step reads a field of the row, a path of two steps a record, and the two do
    // not mix: {StaPeakbc} is blank although the record holds 2.0 under {Sta, Peakbc}, and {Phase,
    // Base} finds no record called Phase. Paths of another shape, such as the empty one or one
    // starting with a number, give blank instead of failing.
    const std::vector<Case> cases = {
        {{N("Pbd")}, TV::TString("VP01"), TV::TString("")},
        {{N("Phase")}, TV::TInt(2), TV::TBlank()},
        {{N("Startle")}, TV::TInt(8), TV::TBlank()},
        {{N("IsLong")}, TV::TInt(1), TV::TBlank()},
        {{N("Block")}, TV::TInt(3), TV::TBlank()},
        {{N("Skripttyp")}, TV::TString("Angst"), TV::TBlank()},
        {{N("StaOnset")}, TV::TReal(12.5), TV::TReal(30.0)},
        {{N("StaPeakbc")}, TV::TBlank(), TV::TBlank()},  // filled by the lab before the means run
        {{N("Sta"), N("Onset")}, TV::TReal(12.5), TV::TReal(30.0)},  // the onset, not the value
        {{N("Sta"), N("Peakbc")}, TV::TReal(2.0), TV::TBlank()},
        {{N("Sta"), N("Base")}, TV::TReal(1.0), TV::TBlank()},
        {{N("EKG"), N("Base")}, TV::TReal(70.0), TV::TBlank()},
        {{N("EKG"), N("Base_Neu")}, TV::TReal(69.5), TV::TBlank()},
        {{N("EKG"), N("Mean")}, TV::TReal(72.0), TV::TBlank()},  // the first EKG record only
        {{N("EKG"), N("Max")}, TV::TBlank(), TV::TBlank()},
        {{N("EKG"), K(3)}, TV::TBlank(), TV::TBlank()},
        {{N("BlinkActivity"), N("Response")}, TV::TReal(4.0), TV::TBlank()},  // reads "Mean"
        {{N("BlinkFrequency"), N("Response")}, TV::TReal(7.0), TV::TBlank()},
        {{N("Phase"), N("Base")}, TV::TBlank(), TV::TBlank()},
        {{N("EKG")}, TV::TBlank(), TV::TBlank()},
        {{K(1), N("Base")}, TV::TBlank(), TV::TBlank()},
        {{}, TV::TBlank(), TV::TBlank()},
    };
    for (const Case& c : cases) {
        // One reader serves both rows, since it depends on the path alone and receives the row
        // with each call.
        const CellReader read = cellValue(c.path);
        std::string where;
        for (const ItemPath& s : c.path) where += show(s) + " ";
        EXPECT_EQ(read(full), c.full) << where;
        EXPECT_EQ(read(bare), c.bare) << where;
    }
    EXPECT_EQ(cellValue({N("IsLong")})(notLong), TV::TInt(0));
}

TEST(ColumnsTest, BlinkActivityResponseIsBlankWithoutAMeanValue) {
    using TV = TableValue;
    const NonEdaRow withMean = rowWith({bl("BlinkActivity", {4.0, 5.0}, {"Mean", "Response"})});
    // The sole value is headed Response. As the path reads Mean, the cell must be blank rather
    // than 5.0.
    const NonEdaRow noMean = rowWith({bl("BlinkActivity", {5.0}, {"Response"})});
    const NonEdaRow absentMean = rowWith({bl("BlinkActivity", {kAbsent, 5.0}, {"Mean", "Response"})});
    // Mean is the second heading but there is a single value, so the heading is found and its
    // position lies past the end.
    const NonEdaRow shortRow = rowWith({bl("BlinkActivity", {5.0}, {"Response", "Mean"})});
    // One reader across rows of different heading lists, back and forth.
    const CellReader response = cellValue({N("BlinkActivity"), N("Response")});
    // Mean stands at position 1 in the first row and at position 2 in the last. The second pass
    // returns from one to the other, which would expose a reader that held on to the position
    // found for an earlier row.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(response(withMean), TV::TReal(4.0));
        EXPECT_EQ(response(noMean), TV::TBlank());      // never the value headed "Response"
        EXPECT_EQ(response(absentMean), TV::TBlank());
        EXPECT_EQ(response(shortRow), TV::TBlank());    // "Mean" stands past the last value
    }
}

TEST(ColumnsTest, RowsSharingAHeadingListAreReadByTheirOwnValues) {
    // Records of one section share one heading list; each row still reads its own values.
    const Headings shared{"Mean", "Max"};
    Baseline full{"Zyg", 1.0, std::nullopt, {2.0, 3.0}, shared};
    // Has one value under two headings: Max exists in the list but not in this record, so the cell
    // is blank.
    Baseline cut{"Zyg", 1.0, std::nullopt, {4.0}, shared};
    // Uses a list of its own with Max first. Reading it with the position from the shared list
    // would give 6.0 instead of 5.0.
    Baseline apart{"Zyg", 1.0, std::nullopt, {5.0, 6.0}, Headings{"Max", "Mean"}};
    const CellReader max = cellValue({N("Zyg"), N("Max")});
    // The order alternates between lists and lengths and ends with the first two again, so that
    // each result has to come from the row at hand and not from the one before it.
    const std::vector<std::pair<Baseline, TableValue>> cases = {
        {full, TableValue::TReal(3.0)}, {cut, TableValue::TBlank()}, {apart, TableValue::TReal(5.0)},
        {full, TableValue::TReal(3.0)}, {cut, TableValue::TBlank()},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(max(rowWith({cases[i].first})), cases[i].second) << i;
}

TEST(ColumnsTest, EmptyColumnsAreDropped) {
    // The Zyg values are present as entries but hold nothing, and the Sta record has no values and
    // no corrected baseline, only its default baseline.
    NonEdaRow first = rowWith({bl("Zyg", {kAbsent, kAbsent}, {"Mean", "Max"}), bl("Sta", {}, {})});
    // Supplies the one Max value and the one corrected baseline in the table. A single such cell
    // in a row other than the first must be enough to keep its column.
    NonEdaRow second = rowWith({bl("Zyg", {kAbsent, 3.0}, {"Mean", "Max"}, 1.0, 0.5)}, 20.0);
    first.f_pbd = "";
    second.f_pbd = "";
    const NonEdaTable table{{first, second}};
    // A table without rows separates the columns kept by rule from those kept for their content.
    const NonEdaTable none{};
    struct Case {
        ColumnSpec column;
        bool inTable, inNone;
    };
    // Two rules keep a column without looking at the cells: a heading that belongs to the leading
    // columns, whatever the path, and a path that starts with BlinkFrequency, whatever the
    // heading. Otherwise at least one row must have a cell that is not blank, so ZygMean with two
    // absent values is dropped and ZygBase is kept, but not in the table without rows.
    const std::vector<Case> cases = {
        {{"Pbd", {N("Pbd")}}, true, true},              // empty texts, kept as a leading column
        {{"StaPeakbc", {N("StaPeakbc")}}, true, true},
        {{"Phase", {N("Phase")}}, true, true},
        {{"StaPeakbc", {N("Sta"), N("Peakbc")}}, true, true},  // a leading heading keeps it
        {{"BlinkFrequencyResponse", {N("BlinkFrequency"), K(1)}}, true, true},
        {{"Anything", {N("BlinkFrequency"), N("X")}}, true, true},
        {{"ZygBase", {N("Zyg"), N("Base")}}, true, false},
        {{"ZygBase_Neu", {N("Zyg"), N("Base_Neu")}}, true, false},  // one corrected baseline
        {{"ZygMean", {N("Zyg"), N("Mean")}}, false, false},
        {{"ZygMax", {N("Zyg"), N("Max")}}, true, false},           // a number in the second row
        {{"StaBase_Neu", {N("Sta"), N("Base_Neu")}}, false, false},
        {{"EKGBase", {N("EKG"), N("Base")}}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isColumnNotEmpty(table, c.column), c.inTable) << c.column.heading;
        EXPECT_EQ(isColumnNotEmpty(none, c.column), c.inNone) << c.column.heading;
    }
}

TEST(ColumnsTest, MeasureCellsAreGetValueOnRandomRows) {
    // The readers of measure paths against the general rule (getValue), one
    // reader per path across every row, as a table reads them: records under
    // few names, shared and separate heading lists, absent values, numbers
    // inside and outside the values.
    std::mt19937 rng(1812);
    // Five names and up to three records per row make repeated names likely, which tests that the
    // first record of a name is used.
    const std::vector<std::string> names = {"Zyg", "EKG", "Sta", "BlinkActivity", "Corr"};
    // Base is also a heading in one of the lists, so a path may fit both the baseline and a value;
    // the reader has to settle this the way getValue does. The empty word tests a name that is no
    // heading.
    const std::vector<std::string> words = {"Mean", "Max", "Response", "Base", "Onset", ""};
    const std::vector<Headings> lists = {Headings{"Mean", "Max"}, Headings{"Max", "Mean", "Response"},
                                         Headings{"Base", "Mean"}, Headings{}};
    // Draws an index from 0 to n-1. n must be at least 1, because n - 1 on an unsigned zero would
    // wrap around to the largest number.
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };

    std::vector<NonEdaRow> rows;
    for (int r = 0; r < 300; ++r) {
        std::vector<Baseline> records;
        // The draw happens once, in the loop's start, and gives 0 to 3 records.
        for (std::size_t k = pick(4); k > 0; --k) {
            std::vector<Opt> values;
            // Gives 0 to 4 values, about a quarter of them absent. The heading lists have 0 to 3
            // entries, so both values without heading and headings without value arise.
            for (std::size_t v = pick(5); v > 0; --v)
                values.push_back(pick(4) == 0 ? kAbsent : Opt(static_cast<double>(pick(100))));
            const Opt corrected = pick(2) == 0 ? kAbsent : Opt(0.5);
            // The baseline is the row index, so a value taken from another row would be noticed.
            // Braced initialisation evaluates from left to right, which keeps the order of the
            // draws fixed.
            records.push_back(Baseline{names[pick(names.size())], static_cast<double>(r), corrected,
                                       std::move(values), lists[pick(lists.size())]});
        }
        rows.push_back(rowWith(std::move(records), static_cast<double>(r)));
    }

    std::vector<std::vector<ItemPath>> paths;
    for (const std::string& name : names) {
        paths.push_back({N(name), N("Base_Neu")});
        for (const std::string& w : words) paths.push_back({N(name), N(w)});
        // At most four values exist, so -1, 0, 5 and 6 lie outside in any record and must read
        // blank.
        for (std::int64_t n = -1; n <= 6; ++n) paths.push_back({N(name), K(n)});
    }
    // Four paths that lead to no cell: an unknown record, three steps, a number in place of the
    // record name, and a single step that is no field of the row.
    paths.push_back({N("Nobody"), N("Base")});
    paths.push_back({N("Zyg"), N("Base"), N("Base")});
    paths.push_back({K(1), K(1)});
    paths.push_back({N("Zyg")});

    for (const auto& path : paths) {
        std::string where;
        for (const ItemPath& s : path) where += show(s) + " ";
        // Two special paths read otherwise (see Cells): the onset, and "Mean"
        // for a BlinkActivity "Response".
        if (path.size() == 2 && path[0].name() == "Sta" && path[1].isName() && path[1].name() == "Onset") continue;
        // The comparison needs its own copy of the path, since getValue knows nothing of the
        // BlinkActivity exception and has to be asked for Mean directly.
        std::vector<ItemPath> general = path;
        if (path.size() == 2 && path[0].name() == "BlinkActivity" && path[1].isName() &&
            path[1].name() == "Response")
            general[1] = N("Mean");
        const CellReader read = cellValue(path);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // getValue searches the records afresh for each row and keeps nothing between calls,
            // so it serves as the measure for a reader that is reused over 300 rows.
            const std::optional<double> want = getValue(rows[i].f_value, general);
            EXPECT_EQ(read(rows[i]), want ? TableValue::TReal(*want) : TableValue::TBlank()) << where << i;
        }
    }
}
