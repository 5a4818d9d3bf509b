/*
 * Checks the cell type TableValue: how it holds its value, compares, shows itself, and converts to
 * and from ordinary types. Most tests are tables of a cell or text and the expected result, with
 * nullopt standing for a refused conversion. Number texts get the closest look, first against
 * values worked out by hand and then by comparing two ways of reading the same text. Since ==
 * treats 0.0 and -0.0 as equal and NaN as unequal to itself, signs and NaN are checked apart from
 * the values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "table/Data/TableValue.h"

using namespace svx;
using TV = TableValue;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(TableValue, StorageOfShortAndLongTextsAndNumbers) {
    const std::string longText(100, 'x');
    // The last text holds a NUL byte as content. Its length of 7 is given explicitly, because a
    // constructor from a plain literal would stop at the NUL.
    for (const std::string& s : {std::string(), std::string("a"), std::string(15, 'q'), std::string(16, 'r'), longText,
                                 std::string("a;b\nc\0d", 7)}) {
        TV v = TV::TString(s);
        EXPECT_EQ(v.kind(), TV::Kind::TString);
        EXPECT_EQ(v.text(), s);
        TV copy = v;
        EXPECT_EQ(copy.text(), s);
        TV moved = std::move(copy);
        EXPECT_EQ(moved.text(), s);
        EXPECT_TRUE(copy.isBlank());  // NOLINT: a moved-from cell is blank
        copy = moved;
        // Overwriting one cell must leave the other as it was: after the assignment above, the two
        // may not depend on each other.
        moved = TV::TInt(3);
        EXPECT_EQ(copy.text(), s);
        copy = copy;  // self-assignment keeps the value
        EXPECT_EQ(copy.text(), s);
    }
    EXPECT_EQ(TV::TInt(std::numeric_limits<std::int64_t>::min()).intValue(), std::numeric_limits<std::int64_t>::min());
    // An equality check would accept 0.0 here, so the sign bit is read.
    EXPECT_EQ(std::signbit(TV::TReal(-0.0).realValue()), true);
    EXPECT_TRUE(TV().isBlank());
    // text() is empty for a number; its digits come from show.
    EXPECT_TRUE(TV::TInt(5).text().empty());
}

// Cells of different kinds are unequal even when they show alike, as TInt(1) and TString("1") do.
// Within reals the floating-point rules hold, so a NaN cell is not equal to another NaN cell.
TEST(TableValue, Equality) {
    EXPECT_EQ(TV::TBlank(), TV::TBlank());
    EXPECT_NE(TV::TString(""), TV::TBlank());
    EXPECT_NE(TV::TReal(kNaN), TV::TReal(kNaN));
    EXPECT_EQ(TV::TReal(0.0), TV::TReal(-0.0));
    EXPECT_NE(TV::TInt(1), TV::TReal(1.0));
    EXPECT_NE(TV::TString("1"), TV::TInt(1));
    EXPECT_EQ(TV::TString(std::string(40, 'z')), TV::TString(std::string(40, 'z')));
    EXPECT_NE(TV::TString(std::string(40, 'z')), TV::TString(std::string(41, 'z')));
}

TEST(TableValue, TextForms) {
    EXPECT_EQ(show(TV::TBlank()), "");
    EXPECT_EQ(show(TV::TString("a \"b\"")), "a \"b\"");
    EXPECT_EQ(show(TV::TInt(-3)), "-3");
    // Shown reals use a decimal point; the comma belongs to the CSV writer.
    EXPECT_EQ(show(TV::TReal(1.5)), "1.5");
    EXPECT_EQ(show(TV::TReal(-0.25)), "-0.25");
    EXPECT_EQ(show(TV::TReal(12345678)), "1.2345678e7");
    // A negative number gets no brackets even at precedence 11.
    EXPECT_EQ(showsPrec(11, TV::TInt(-3), "!"), "-3!");
    EXPECT_EQ(showList(std::vector<TV>{}, ""), "[]");
    // A list of one blank shows like an empty list, so this form cannot be turned back into cells.
    EXPECT_EQ(showList(std::vector<TV>{TV::TBlank()}, ""), "[]");
    EXPECT_EQ(showList(std::vector<TV>{TV::TString("a"), TV::TInt(1), TV::TBlank(), TV::TReal(0.5)}, "x"), "[a;1;;0.5]x");
}

TEST(TableValue, ConversionsToACell) {
    EXPECT_EQ(toTableValue(false), TV::TInt(0));
    EXPECT_EQ(toTableValue(true), TV::TInt(1));
    EXPECT_EQ(toTableValue(7), TV::TInt(7));
    EXPECT_EQ(toTableValue(std::int64_t{-7}), TV::TInt(-7));
    EXPECT_EQ(toTableValue(2.5), TV::TReal(2.5));
    EXPECT_EQ(toTableValue(std::string()), TV::TString(""));
    // A literal needs its own handling: by the overload rules a pointer would convert to bool
    // before it converted to std::string.
    EXPECT_EQ(toTableValue("abc"), TV::TString("abc"));
    // Each byte is taken as a character: E4 becomes ä, which is two bytes in UTF-8.
    EXPECT_EQ(toTableValue(std::vector<std::uint8_t>{0x41, 0xE4}), TV::TString("A\xC3\xA4"));
    EXPECT_EQ(toTableValue(std::optional<int>()), TV::TBlank());
    EXPECT_EQ(toTableValue(std::optional<int>(5)), TV::TInt(5));
    EXPECT_EQ(mbString(std::nullopt), TV::TBlank());
    EXPECT_EQ(mbString(std::string("s")), TV::TString("s"));
}

TEST(TableValue, IntegerConversion) {
    // A text may have leading blanks, brackets, a spaced minus or hex digits, but nothing may
    // follow the number. Reals are rounded down, not towards zero, so -2.5 gives -3. The range
    // ends are exact: -2^63 fits, 2^63 does not, and 9223372036854774784 is the largest double
    // below 2^63. The next double below -2^63 is refused too.
    const std::vector<std::pair<TV, std::optional<std::int64_t>>> cases = {
        {TV::TString("12"), 12},
        {TV::TString(" 12"), 12},
        {TV::TString("12 "), std::nullopt},
        {TV::TString("(12)"), 12},
        {TV::TString("- 12"), -12},
        {TV::TString("0x1F"), 31},
        {TV::TString("12."), std::nullopt},
        {TV::TString("12.0"), std::nullopt},
        {TV::TString("1e3"), std::nullopt},
        {TV::TString("1,5"), std::nullopt},
        {TV::TString("+12"), std::nullopt},
        {TV::TString(""), std::nullopt},
        {TV::TString("9223372036854775808"), std::nullopt},
        {TV::TBlank(), std::nullopt},
        {TV::TInt(-4), -4},
        {TV::TReal(2.7), 2},
        {TV::TReal(-2.5), -3},
        {TV::TReal(3.0), 3},
        {TV::TReal(-0.0), 0},
        {TV::TReal(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min()},
        {TV::TReal(9223372036854774784.0), 9223372036854774784},
        {TV::TReal(9223372036854775808.0), std::nullopt},
        {TV::TReal(-9223372036854777856.0), std::nullopt},
        {TV::TReal(kNaN), std::nullopt},
        {TV::TReal(kInf), std::nullopt},
        {TV::TReal(-kInf), std::nullopt},
        {TV::TReal(1e300), std::nullopt},
    };
    for (const auto& [cell, expected] : cases) {
        EXPECT_EQ(fromTableValue<std::int64_t>(cell), expected) << show(cell);
        const auto r = fromTableValuePrime<std::int64_t>(cell);
        // The optional form and the form with an error must agree on which cells convert.
        EXPECT_EQ(r.isOK(), expected.has_value()) << show(cell);
        if (!expected) {
            // The message quotes the cell as show gives it, so a blank appears as two quotes with
            // nothing between.
            EXPECT_EQ(r.error().message(), "Invalid data: Expected integer but got '" + show(cell) + "'");
        }
    }
}

TEST(TableValue, DecimalConversion) {
    // The comma counts as a decimal point, and one single mark left over behind a complete number
    // is accepted: "5," is 5, while "5.." leaves two and is refused. A fraction needs a digit in
    // front, so ",5" and ".5" fail. A lone "." reads as 0, a lone "," does not.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"1,5", 1.5},      {"1.5", 1.5},     {"5,", 5.0},         {"5.", 5.0},       {".", 0.0},
        {",", std::nullopt}, {",5", std::nullopt}, {".5", std::nullopt}, {"1.234,5", std::nullopt},
        {"1,5 ", std::nullopt}, {"", std::nullopt}, {" 1,5", 1.5}, {"1,5e3", 1500.0}, {"-1,5", -1.5},
        {"1e3.", 1000.0},  {"5..", std::nullopt}, {"-Infinity", -kInf},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(fromTableValue<double>(TV::TString(text)), expected) << text;
    }
    // NaN is not equal to itself, so it cannot stand in the list above.
    const auto nan = fromTableValue<double>(TV::TString("NaN"));
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_EQ(fromTableValue<double>(TV::TInt(7)), 7.0);
    EXPECT_EQ(fromTableValue<double>(TV::TReal(-2.5)), -2.5);
    EXPECT_EQ(fromTableValue<double>(TV::TBlank()), std::nullopt);
    EXPECT_EQ(fromTableValuePrime<double>(TV::TString("1,2,3")).error().message(),
              "Invalid data: Expected number but got '1,2,3'");
}

// Most number cells of lab tables take the plain form "-"? digits ("," or
// "." digits)?, which the readers take a short way. These texts sit on the
// edges of that form: signs and zeros, leading zeros, 19 digits and more,
// more digits than a double holds, a point with nothing after it, and forms
// just outside it. Values worked out by hand from the rules.
TEST(TableValue, PlainNumberCellsReadAsTheRulesSay) {
    struct DecimalCase {
        std::string text;
        std::optional<double> value;
    };
    // Above 2^53 neighbouring doubles are 2 apart, so each odd integer there lies halfway between
    // two of them. 9007199254740993 lies between ...992 and ...994 and goes down, 9007199254740995
    // lies between ...994 and ...996 and goes up, both to the even significand.
    const std::vector<DecimalCase> decimals = {
        {"0", 0.0},
        {"-0", -0.0},  // the sign is applied after rounding: negative zero
        {"-0,0", -0.0},
        {"007", 7.0},
        {"-007,50", -7.5},
        {"4,35", 4.35},
        {"0,1", 0.1},
        {"0.30000000000000004", 0.30000000000000004},
        {"9007199254740992", 9007199254740992.0},    // 2^53, the last digits a double holds exactly
        {"9007199254740993", 9007199254740992.0},    // a tie, to the even significand
        {"9007199254740995", 9007199254740996.0},    // a tie, to the even significand
        {"9007199254740992,5", 9007199254740992.0},  // nearer to 2^53
        {"1234567890123456789", 1234567890123456768.0},
        {"-12345678901234567890", -12345678901234567168.0},  // 20 digits
        {"0,0000000000000000001", 1e-19},                      // 20 digits
        {"-9223372036854775808", -9223372036854775808.0},
        {"1,", 1.0},       // the point with nothing after it is the accepted rest
        {"1,2,", 1.2},     // so is the second point here
        {"1,2,3", std::nullopt}, {",1", std::nullopt},  {"-", std::nullopt},  {"-,5", std::nullopt},
        {"--1", std::nullopt},   {"+1", std::nullopt},  {"1 ", std::nullopt}, {"", std::nullopt},
        {" 1", 1.0},             {"(1)", 1.0},          {"- 1", -1.0},        {"0x1A", 26.0},
        {"1e5", 100000.0},       {"-Infinity", -kInf},
    };
    for (const DecimalCase& c : decimals) {
        const std::optional<double> got = fromTableValue<double>(TV::TString(c.text));
        EXPECT_EQ(got, c.value) << c.text;
        if (got && c.value) {
            // The comparison above takes -0.0 for 0.0, so only this line notices a lost minus
            // sign.
            EXPECT_EQ(std::signbit(*got), std::signbit(*c.value)) << c.text;
        }
    }
    // The negative side reaches one further than the positive: 9223372036854775808 fits only with
    // a minus sign. Counting digits is not enough to decide the range, as 9999999999999999999 has
    // 19 digits, like the largest value, and is too big.
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> integers = {
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"-007", -7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775807", -9223372036854775807},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},  // beyond the range
        {"9999999999999999999", std::nullopt},
        {"1,5", std::nullopt},   // a rest ",5"
        {"12.0", std::nullopt},  // a fraction refuses the whole number
        {"1,", std::nullopt},    {"-007,50", std::nullopt}, {"-", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, value] : integers) EXPECT_EQ(fromTableValue<std::int64_t>(TV::TString(text)), value) << text;
}

// Blanks in front of a number are skipped, so a text and the same text after
// a blank read alike; the blank takes the text out of the plain form, onto
// the general readers' way. The two must agree on every plain text.
TEST(TableValue, PlainNumberCellsReadAsTheSameTextAfterABlank) {
    std::vector<std::string> texts = {"0",  "-0", "007",  "-007,50", "9223372036854775807", "-9223372036854775808",
                                      "9223372036854775808", "18446744073709551615", "9007199254740993",
                                      "9007199254740992,5", "0,1", "1,", "1,2,", ",1", "-", "-,5", "1,2,3", ""};
    // Random plain numbers of up to 20 digits, the point anywhere.
    std::uint64_t state = 12345;
    // Unsigned arithmetic wraps without undefined behaviour, and the fixed start value gives the
    // same texts on every run. The shift drops the low bits, which are the weakest in a generator
    // of this kind.
    auto next = [&state] { return (state = state * 6364136223846793005u + 1442695040888963407u) >> 33; };
    for (int i = 0; i < 20000; ++i) {
        std::string t = next() % 2 ? "-" : "";
        // 1 to 20 digits, so the texts fall on both sides of the 64-bit range.
        const int digits = 1 + static_cast<int>(next() % 20);
        const int point = static_cast<int>(next() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            // The mark goes in front of digit number point: with 3 digits and point 2 the text is
            // two digits, the mark, one digit. Point 0 or a point equal to digits gives no mark,
            // which yields whole numbers; texts that begin or end with a mark come from the fixed
            // list.
            if (d == point && d > 0) t += next() % 2 ? "," : ".";
            t += static_cast<char>('0' + next() % 10);
        }
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        const TV plain = TV::TString(t);
        const TV general = TV::TString(" " + t);
        // Only agreement is tested here, including agreement on refusal; which value is right is
        // settled by the hand-worked cases above.
        EXPECT_EQ(fromTableValue<std::int64_t>(plain), fromTableValue<std::int64_t>(general)) << t;
        const std::optional<double> a = fromTableValue<double>(plain);
        const std::optional<double> b = fromTableValue<double>(general);
        // An assertion that stops the test, because both optionals are read through once the first
        // one holds a value.
        ASSERT_EQ(a.has_value(), b.has_value()) << t;
        if (a) {
            EXPECT_EQ(*a, *b) << t;
            EXPECT_EQ(std::signbit(*a), std::signbit(*b)) << t;
        }
    }
}

TEST(TableValue, TruthValueConversion) {
    // Only the four spellings True, true, False and false count as words, with no blanks around
    // them. Any other text is tried as a decimal number, where zero is false and the rest true:
    // "2,5" gives true, "." reads as 0 and gives false. NaN is true because it is not equal to
    // zero, and a blank is refused.
    const std::vector<std::pair<TV, std::optional<bool>>> cases = {
        {TV::TString("True"), true},  {TV::TString("true"), true},   {TV::TString("False"), false},
        {TV::TString("false"), false}, {TV::TString("TRUE"), std::nullopt}, {TV::TString(" true"), std::nullopt},
        {TV::TString("yes"), std::nullopt}, {TV::TString("1"), true},   {TV::TString("2,5"), true},
        {TV::TString("NaN"), true},   {TV::TString("0"), false},     {TV::TString("0,0"), false},
        {TV::TString("-0"), false},   {TV::TString("."), false},     {TV::TInt(0), false},
        {TV::TInt(-1), true},         {TV::TReal(0.0), false},       {TV::TReal(-0.0), false},
        {TV::TReal(kNaN), true},      {TV::TBlank(), std::nullopt},
    };
    for (const auto& [cell, expected] : cases) EXPECT_EQ(fromTableValue<bool>(cell), expected) << show(cell);
    EXPECT_EQ(fromTableValuePrime<bool>(TV::TString("TRUE")).error().message(),
              "Invalid data: Expected bool but got 'TRUE'");
}

// Every kind of cell has a text, with a blank giving the empty one, so the form with an error
// succeeds as well.
TEST(TableValue, TextConversionNeverFails) {
    EXPECT_EQ(fromTableValue<std::string>(TV::TInt(-3)), "-3");
    EXPECT_EQ(fromTableValue<std::string>(TV::TReal(1.5)), "1.5");
    EXPECT_EQ(fromTableValue<std::string>(TV::TBlank()), "");
    EXPECT_TRUE(fromTableValuePrime<std::string>(TV::TBlank()).isOK());
}

TEST(TableValue, FindHeadingTakesTheLeftmostHeadingOfExactlyThatName) {
    // "A" stands twice to show that the first place wins, and "Startle " keeps its final blank to
    // show that names are not trimmed. An empty name is looked up like any other and is found at
    // 3.
    const std::vector<std::string> texts = {"A", "B", "A", "", "Startle "};
    const std::pair<const char*, std::optional<std::size_t>> inTexts[] = {
        {"A", 0}, {"B", 1}, {"", 3}, {"Startle ", 4}, {"a", std::nullopt}, {"Startle", std::nullopt}, {"C", std::nullopt}};
    for (const auto& [name, at] : inTexts) EXPECT_EQ(findHeading(texts, name), at) << name;
    EXPECT_EQ(findHeading(std::vector<std::string>{}, ""), std::nullopt);

    // In a row of cells only text cells are names; the others keep their place.
    const TableRow cells = {TableValue::TReal(2.5), TableValue::TBlank(), TableValue::TString("IsLong"),
                            TableValue::TInt(8),    TableValue::TString(""), TableValue::TString("IsLong")};
    // The number cells 2.5 and 8 are not found by their digits, and the blank at 1 does not match
    // the empty name, which is found at the empty text at 4. Places count all cells, not just the
    // texts.
    const std::pair<const char*, std::optional<std::size_t>> inCells[] = {
        {"IsLong", 2}, {"", 4}, {"2.5", std::nullopt}, {"8", std::nullopt}, {"islong", std::nullopt}};
    for (const auto& [name, at] : inCells) EXPECT_EQ(findHeading(cells, name), at) << name;
}
