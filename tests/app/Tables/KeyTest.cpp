/*
 * Checks how keys of a stimulus code and an onset compare, sort and print, and how a sheet of
 * cells is cut into sections that yield them. Sheets are built in memory and run through
 * fromKeyTable with one of two row parsers, baseRow or valuesRow; makeKeys then leaves only the
 * keys for expectKeys to compare. Single rows are tested first, by opening code, heading, onset
 * and parsed pair, and whole sheets after them. NaN onsets recur throughout, because they are
 * unequal even to themselves yet need a fixed place in the order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "Tables/Key.h"
#include "testsupport/CellBuilders.h"
#include "testsupport/KeyRows.h"

using namespace svx;
using namespace svx::test;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();


// Uses baseRow, which wants a number beside the onset, so a row without one ends its section here.
// Tests that need rows with an onset alone call fromKeyTable with valuesRow instead.
std::vector<Key> keysOf(const Table& t) { return makeKeys(fromKeyTable(baseRow, t)); }

// Compares field by field because Key equality is false for NaN onsets: comparing the vectors
// directly would reject {8, NaN} against {8, NaN}. The size assertion leaves only this helper,
// which keeps the indexing in range, while the calling test runs on.
void expectKeys(const std::vector<Key>& got, const std::vector<Key>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].k_stimulus, want[i].k_stimulus) << i;
        if (std::isnan(want[i].k_time)) {
            EXPECT_TRUE(std::isnan(got[i].k_time)) << i;
        } else {
            EXPECT_EQ(got[i].k_time, want[i].k_time) << i;
        }
    }
}

}  // namespace

// ---- Key ------------------------------------------------------------------------

TEST(KeyTest, EqualityComparesOnsetsNumerically) {
    EXPECT_EQ((Key{1, 2.5}), (Key{1, 2.5}));
    // The two zeros differ in their sign bit but are numerically equal, so comparing the bytes of
    // a Key would give another answer.
    EXPECT_EQ((Key{1, 0.0}), (Key{1, -0.0}));
    EXPECT_NE((Key{1, 2.5}), (Key{2, 2.5}));
    EXPECT_NE((Key{1, 2.5}), (Key{1, 2.5000001}));
    EXPECT_NE((Key{1, kNaN}), (Key{1, kNaN}));
    const Key k{3, kNaN};
    // Even one object compared with itself is unequal, so equality must not take a shortcut
    // through the address.
    EXPECT_FALSE(k == k);
}

TEST(KeyTest, OrderByCodeThenOnsetWithNaNLast) {
    // The code decides before the onset, which is why {-1, 99.0} stands before {0, 0.0}. Within
    // one code even infinity comes before NaN.
    const std::vector<Key> ascending = {{-1, 99.0}, {0, 0.0},  {1, -kInf}, {1, 10.0},
                                        {1, 12.5},  {1, kInf}, {1, kNaN},  {2, 0.5},
                                        {2, kNaN},  {8, 3.0}};
    for (size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_TRUE(ascending[i] < ascending[i + 1]) << show(ascending[i]) << " < " << show(ascending[i + 1]);
        EXPECT_FALSE(ascending[i + 1] < ascending[i]);
        EXPECT_TRUE(ascending[i + 1] > ascending[i]);
    }
    // NaN onsets of one code are equivalent in the order, yet not equal
    const Key a{4, kNaN}, b{4, -kNaN};
    // The negated NaN shows that the sign of a NaN plays no part in the order.
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    // Both a < b and a == b are false, yet a <= b holds. It therefore has to mean "b is not less
    // than a" and cannot be built from < and ==.
    EXPECT_TRUE(a <= b);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE((Key{1, -0.0}) <= (Key{1, 0.0}));
    EXPECT_EQ(std::min(Key{2, 1.0}, Key{1, 5.0}).k_stimulus, 1);
    // std::max goes by operator<, so the NaN onset wins as the last of its code.
    EXPECT_TRUE(std::isnan(std::max(Key{1, 5.0}, Key{1, kNaN}).k_time));
}

TEST(KeyTest, OrderIsAStrictWeakOrder) {
    // Holds duplicates, both zeros, both infinities and several NaN onsets, as ties are where an
    // order usually breaks. The loops below try all 12 * 12 * 12 = 1728 triples.
    const std::vector<Key> keys = {{1, kNaN}, {1, 1.0}, {1, -0.0}, {1, 0.0}, {1, kInf}, {1, -kInf}, {2, kNaN},
                                   {2, 1.0},  {0, kNaN}, {1, kNaN}, {-3, 2.0}, {1, 1.0}};
    auto equiv = [](const Key& x, const Key& y) { return !(x < y) && !(y < x); };
    for (const Key& a : keys) {
        EXPECT_FALSE(a < a) << show(a);
        for (const Key& b : keys) {
            if (a < b) {
                EXPECT_FALSE(b < a);
            }
            for (const Key& c : keys) {
                if (a < b && b < c) {
                    EXPECT_TRUE(a < c);
                }
                // A plain < on the onsets would fail here: NaN would tie with both 0.0 and 1.0
                // although 0.0 < 1.0. std::sort requires ties to be transitive and has undefined
                // behaviour without that.
                if (equiv(a, b) && equiv(b, c)) {
                    EXPECT_TRUE(equiv(a, c)) << show(a) << show(b) << show(c);
                }
            }
        }
    }
}

TEST(KeyTest, SortingKeepsEveryKey) {
    std::vector<Key> keys;
    for (int i = 0; i < 200; ++i) {
        // The codes cycle through 0, 3, 2, 1, and each fifth key gets a NaN onset, which makes 40
        // NaN keys, ten for each code. The other onsets are scattered quarters: i = 1 gives 37 / 4
        // = 9.25.
        const std::int64_t code = (i * 7) % 4;
        const double t = (i % 5 == 0) ? kNaN : static_cast<double>((i * 37) % 101) / 4.0;
        keys.push_back(Key{code, t});
    }
    // The first pass uses std::sort and the second std::stable_sort, each on a fresh copy of the
    // same keys.
    for (int stable = 0; stable < 2; ++stable) {
        std::vector<Key> sorted = keys;
        if (stable)
            std::stable_sort(sorted.begin(), sorted.end());
        else
            std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted.size(), keys.size());
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
        // A sorted result could still have lost one key and doubled another, so the keys and the
        // NaN keys of each code are counted before and after.
        for (std::int64_t code = 0; code < 4; ++code) {
            auto ofCode = [code](const Key& k) { return k.k_stimulus == code; };
            auto nanOfCode = [code](const Key& k) { return k.k_stimulus == code && std::isnan(k.k_time); };
            EXPECT_EQ(std::count_if(sorted.begin(), sorted.end(), ofCode), std::count_if(keys.begin(), keys.end(), ofCode));
            EXPECT_EQ(std::count_if(sorted.begin(), sorted.end(), nanOfCode),
                      std::count_if(keys.begin(), keys.end(), nanOfCode));
        }
        // within a code every NaN onset comes after every number
        for (size_t i = 0; i + 1 < sorted.size(); ++i)
            if (sorted[i].k_stimulus == sorted[i + 1].k_stimulus && std::isnan(sorted[i].k_time)) {
                EXPECT_TRUE(std::isnan(sorted[i + 1].k_time));
            }
    }
}

TEST(KeyTest, PrintedForm) {
    EXPECT_EQ(show(Key{1, 10.0}), "Key {k_stimulus = 1, k_time = 10.0}");
    EXPECT_EQ(show(Key{-2, -1.5}), "Key {k_stimulus = -2, k_time = -1.5}");
    // 0.01 is printed with an exponent, unlike 10.0 and -1.5 above.
    EXPECT_EQ(show(Key{8, 0.01}), "Key {k_stimulus = 8, k_time = 1.0e-2}");
    EXPECT_EQ(show(Key{4, kNaN}), "Key {k_stimulus = 4, k_time = NaN}");
    // The first argument is the surrounding precedence: 11 puts parentheses around the record and
    // 10 does not. The last argument is text appended after the closing parenthesis.
    EXPECT_EQ(showsPrec(11, Key{1, 2.5}, "!"), "(Key {k_stimulus = 1, k_time = 2.5})!");
    EXPECT_EQ(showsPrec(10, Key{1, 2.5}, ""), "Key {k_stimulus = 1, k_time = 2.5}");
}

// ---- headings ---------------------------------------------------------------------

TEST(KeyTest, HeadingCleaning) {
    // A heading is cut at its first "(" and then loses its trailing blanks: "Mean (ms)" becomes
    // "Mean " and then "Mean". Leading blanks stay, and numbers turn into text. A cell that ends
    // up empty still gives an entry, so headings keep their column positions.
    EXPECT_EQ(cleanHeading(row({S("Mean (ms)"), S("Peak\t"), S("(s)"), S("  lead "), I(3), R(2.5), B(), S("a(b(c)"),
                                S("x \r\n\t"), S("Mean(ms)")})),
              (std::vector<std::string>{"Mean", "Peak", "", "  lead", "3", "2.5", "", "a", "x", "Mean"}));
    EXPECT_TRUE(cleanHeading(TableRow{}).empty());
    EXPECT_EQ(removeBlanksFromEnd(" a b \t\r\n "), " a b");
    EXPECT_EQ(removeBlanksFromEnd(" \t"), "");
    // The micro sign is two UTF-8 bytes, both above the ASCII range, and trimming must leave them
    // whole.
    EXPECT_EQ(removeBlanksFromEnd("\xC2\xB5V "), "\xC2\xB5V");
}

// ---- the rows a section is made of ---------------------------------------------------

TEST(KeyTest, OpeningRows) {
    struct Case {
        TableValue first;
        // Empty when the row does not open a section.
        std::optional<std::int64_t> code;
    };
    // After "Stimulus" and a blank comes an integer, optionally negative, in parentheses or in
    // hexadecimal or octal: 0o17 is 1 * 8 + 7 = 15. Extra blanks before the number are allowed but
    // none after it. The twenty-digit number does not fit 64 bits and gives no code instead of a
    // wrapped one.
    const std::vector<Case> cases = {
        {S("Stimulus 7"), 7},      {S("Stimulus -2"), -2},   {S("Stimulus  7"), 7},     {S("Stimulus (3)"), 3},
        {S("Stimulus 0x1F"), 31},  {S("Stimulus 0o17"), 15}, {S("Stimulus 7 "), {}},    {S("stimulus 7"), {}},
        {S("Stimulus7"), {}},      {S("Stimulus 7.0"), {}},  {S("Stimulus +7"), {}},    {S("Stimulus "), {}},
        {S("Stimulus"), {}},       {S(" Stimulus 7"), {}},   {S("Stimulus 7a"), {}},    {R(7.0), {}},
        {B(), {}},                 {S("Stimulus 99999999999999999999"), {}},
    };
    // The second cell is present in each case to show that it has no influence.
    for (const Case& c : cases) EXPECT_EQ(detail::openingCode(row({c.first, S("n = 3")})), c.code) << show(c.first);
    EXPECT_FALSE(detail::openingCode(TableRow{}));
}

TEST(KeyTest, HeadingRowsAndOnsets) {
    // The first cell alone decides, by a case-sensitive prefix: "Onsets" passes, while a leading
    // blank or an "Onset" in the second column does not.
    EXPECT_TRUE(detail::isHeadingRow(row({S("Onset (s)"), S("Mean")})));
    EXPECT_TRUE(detail::isHeadingRow(row({S("Onsets")})));
    EXPECT_TRUE(detail::isHeadingRow(row({S("Onset")})));
    EXPECT_FALSE(detail::isHeadingRow(row({S("onset")})));
    EXPECT_FALSE(detail::isHeadingRow(row({S(" Onset")})));
    EXPECT_FALSE(detail::isHeadingRow(row({B(), S("Onset")})));
    EXPECT_FALSE(detail::isHeadingRow(TableRow{}));
    EXPECT_EQ(detail::onsetOf(row({R(12.5), B()})), 12.5);
    EXPECT_EQ(detail::onsetOf(row({S("12,5")})), 12.5);
    EXPECT_EQ(detail::onsetOf(row({I(3)})), 3.0);
    EXPECT_FALSE(detail::onsetOf(row({B(), R(1.0)})));
    EXPECT_FALSE(detail::onsetOf(row({S("Mittelwert"), R(1.0)})));
    // The text "NaN" gives an onset that is present and not a number. That differs from no onset
    // at all, which would end the section.
    EXPECT_TRUE(std::isnan(*detail::onsetOf(row({S("NaN")}))));
}

TEST(KeyTest, ParseKeyRow) {
    const std::vector<std::string> h = {"Mean"};
    // baseRow needs both an onset and a number in the second cell; lacking either, the row yields
    // nothing.
    EXPECT_FALSE(parseKeyRow(baseRow, 1, h, TableRow{}));
    EXPECT_FALSE(parseKeyRow(baseRow, 1, h, row({B(), R(1.0)})));
    EXPECT_FALSE(parseKeyRow(baseRow, 1, h, row({R(2.0), B()})));
    EXPECT_FALSE(parseKeyRow(baseRow, 1, h, row({R(2.0)})));
    // The decimal comma in "1,5" is read as 1.5, and the unusable third cell is ignored.
    const auto p = parseKeyRow(baseRow, 4, h, row({R(2.0), S("1,5"), S("x")}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->first, (Key{4, 2.0}));
    EXPECT_EQ(p->second, 1.5);
    // valuesRow is content with the onset alone. The headings are handed on whole, even when there
    // are no values to go with them.
    const auto v = parseKeyRow(valuesRow, 4, h, row({R(2.0)}));
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->second.values.empty());
    EXPECT_EQ(v->second.headings, h);
}

// ---- cutting a sheet into sections ----------------------------------------------------

TEST(KeyTest, SheetsWithoutSections) {
    EXPECT_TRUE(keysOf({}).empty());
    EXPECT_TRUE(keysOf({row({S("Titel")}), row({B(), B()})}).empty());
    // heading and data without an opening row
    EXPECT_TRUE(keysOf({row({S("Onset"), S("Wert")}), row({R(1.0), R(2.0)})}).empty());
    // an opening row without a heading row ends the result
    EXPECT_TRUE(keysOf({row({S("Stimulus 1")}), row({R(1.0), R(2.0)}), row({S("Stimulus 2")}), row({R(3.0), R(4.0)})})
                    .empty());
}

TEST(KeyTest, SectionsOfARealisticSheet) {
    const Table t = {
        row({S("Zygo - Werte (VP07)"), B(), B(), B()}),
        row({B(), B(), B(), B()}),
        row({S("Stimulus 1"), S("n = 2"), B(), B()}),
        row({S("Kanal 4: EMG Zygomaticus major"), B(), B(), B()}),
        row({S("Onset (s)"), S("Mean (\xC2\xB5V)"), S("Max (\xC2\xB5V)"), B()}),
        row({R(10.0), R(2.5), R(4.0), B()}),
        row({R(120.0), R(3.25), B(), B()}),
        row({B(), B(), B(), B()}),
        row({S("Stimulus 8"), B(), B(), B()}),
        row({S("Onset"), S("Mean"), B(), B()}),
        row({R(31.2), S("1,5"), S("x"), B()}),
        row({R(31.2), R(7.0), B(), B()}),
        row({S("12,75"), R(8.0), B(), B()}),
        row({B(), R(9.0), B(), B()}),  // blank onset ends the section
        row({R(99.0), R(9.0), B(), B()}),
        row({S("Ende des Exports"), B(), B(), B()}),
    };
    const auto pairs = fromKeyTable(valuesRow, t);
    // Keys come in sheet order, so 31.2 stands before 12.75. The row with 99.0 is passed over
    // because no opening row follows the blank onset that ended its section.
    expectKeys(makeKeys(pairs), {{1, 10.0}, {1, 120.0}, {8, 31.2}, {8, 31.2}, {8, 12.75}});
    // The onset column has no entry, so four columns give three headings, and values[i] belongs to
    // headings[i].
    EXPECT_EQ(pairs[0].second.headings, (std::vector<std::string>{"Mean", "Max", ""}));
    EXPECT_EQ(pairs[0].second.values, (std::vector<std::optional<double>>{2.5, 4.0, std::nullopt}));
    EXPECT_EQ(pairs[2].second.headings, (std::vector<std::string>{"Mean", "", ""}));
    // Unreadable text such as "x" becomes an empty value in its place, as a blank does, and does
    // not refuse the row.
    EXPECT_EQ(pairs[2].second.values, (std::vector<std::optional<double>>{1.5, std::nullopt, std::nullopt}));
    EXPECT_EQ(pairs[3].second.values[0], 7.0);  // equal keys are all kept, in row order
}

TEST(KeyTest, RefusedRowEndsTheSectionAndIsConsumed) {
    const Table t = {
        row({S("Stimulus 1")}),
        row({S("Onset"), S("Base")}),
        row({R(1.0), R(5.0)}),
        row({R(2.0), B()}),  // the base parser refuses it
        row({R(3.0), R(6.0)}),
        row({S("Stimulus 2")}),
        row({S("Onset"), S("Base")}),
        row({S("Mittelwert"), R(5.5)}),  // directly after the heading: no pairs
        row({R(4.0), R(7.0)}),
        row({S("Stimulus 4")}),
        row({S("Onset"), S("Base")}),
        row({R(5.0), R(8.0)}),
    };
    // The refused row at 2.0 also costs the good row at 3.0, as reading resumes only at an opening
    // row. Section 2 ends on its first row, and 4.0 is lost in the same way.
    expectKeys(keysOf(t), {{1, 1.0}, {4, 5.0}});
    // the values parser accepts every row with an onset
    expectKeys(makeKeys(fromKeyTable(valuesRow, t)), {{1, 1.0}, {1, 2.0}, {1, 3.0}, {4, 5.0}});
}

TEST(KeyTest, NextOpeningRowDirectlyAfterTheDataOpensTheNextSection) {
    const Table t = {
        row({S("Stimulus 1")}), row({S("Onset"), S("Wert")}), row({R(10.0), R(1.0)}), row({R(20.0), R(2.0)}),
        row({S("Stimulus 2")}), row({S("Kanal")}),            row({S("Onset"), S("Wert")}), row({R(15.0), R(3.0)}),
        row({B(), B()}),        row({S("Stimulus 4")}),       row({S("Onset"), S("Wert")}), row({R(30.0), R(4.0)}),
    };
    // The row "Stimulus 2" both ends the data of code 1 and opens code 2. If it were swallowed as
    // a mere end mark, the key {2, 15.0} would be lost.
    expectKeys(keysOf(t), {{1, 10.0}, {1, 20.0}, {2, 15.0}, {4, 30.0}});
}

TEST(KeyTest, LaterOpeningRowBeforeTheHeadingWins) {
    const Table t = {
        row({S("Stimulus 1")}), row({S("Stimulus 2")}),   row({S("Kanal")}), row({S("Onset"), S("Wert")}),
        row({R(60.0), R(1.0)}), row({B()}),               row({S("Stimulus 4")}), row({S("Stimulus 0x8")}),
        row({S("Onset"), S("Wert")}), row({R(70.0), R(2.0)}),
    };
    // Code 1 leaves no key, since "Stimulus 2" replaces it before any heading is met; 0x8 likewise
    // replaces 4.
    expectKeys(keysOf(t), {{2, 60.0}, {8, 70.0}});
}

TEST(KeyTest, RowsWithoutCells) {
    const Table t = {
        TableRow{}, row({S("Stimulus 1")}), TableRow{}, row({S("Onset"), S("Wert")}), row({R(1.0), R(1.0)}),
        TableRow{},  // ends the section
        row({R(2.0), R(2.0)}), row({S("Stimulus 2")}), row({S("Onset"), S("Wert")}), row({R(3.0), R(3.0)}),
    };
    // An empty row is skipped before the opening row and between it and the heading, but ends the
    // data once that has begun, so 2.0 is dropped.
    expectKeys(keysOf(t), {{1, 1.0}, {2, 3.0}});
}

TEST(KeyTest, NaNOnsetsAreKeptAndSortLast) {
    const Table t = {
        row({S("Stimulus 8")}), row({S("Onset (s)"), S("Peak")}), row({R(31.2), R(41.5)}), row({S("NaN"), R(12.0)}),
        row({R(52.7), R(38.25)}), row({S("NaN"), R(13.0)}),
    };
    auto pairs = fromKeyTable(baseRow, t);
    expectKeys(makeKeys(pairs), {{8, 31.2}, {8, kNaN}, {8, 52.7}, {8, kNaN}});
    // Only the keys are compared, and the two NaN keys tie. Stability is what keeps their values
    // in row order, 12.0 before 13.0.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    expectKeys(makeKeys(pairs), {{8, 31.2}, {8, 52.7}, {8, kNaN}, {8, kNaN}});
    EXPECT_EQ(pairs[2].second, 12.0);
    EXPECT_EQ(pairs[3].second, 13.0);
}
