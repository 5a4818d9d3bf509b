/*
 * Pins how numbers are read from text and written to it. Both readers return a list with either
 * one reading, made of the value and the unread rest, or none at all. The decimal writer must
 * produce text that the decimal reader turns back into the same bits. Tables fix the edge cases,
 * while a golden file and seeded random values cover the breadth. The writer is checked against
 * exact arithmetic and the reader against std::from_chars.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>

#include "table/Data/NumberText.h"

using namespace svx;

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Comparing bits tells -0.0 from 0.0, which == treats as equal.
std::uint64_t bitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }

}  // namespace

TEST(ReadIntegerText, ReadingsWithTheirRest) {
    struct Case {
        std::string text;
        std::int64_t value;
        std::string rest;
    };
    // Blanks before the number and inside parentheses are consumed, those after it stay in the
    // rest. An incomplete prefix or exponent is handed back: "0x" reads as 0 with the rest "x",
    // and "1e+" as 1 with the rest "e+". A leading zero does not mean octal, so "007" is 7.
    const std::vector<Case> cases = {
        {"42", 42, ""},
        {" 42", 42, ""},
        {"42 ", 42, " "},
        {"-42", -42, ""},
        {"- 42", -42, ""},
        {"(-42)", -42, ""},
        {"( -42 )", -42, ""},
        {"((7))", 7, ""},
        {"0x1F", 31, ""},
        {"0X1f", 31, ""},
        {"0o17", 15, ""},
        {"007", 7, ""},
        {"5.", 5, "."},
        {"1e", 1, "e"},
        {"1e+", 1, "e+"},
        {"0x", 0, "x"},
        {"0xg", 0, "xg"},
        {"0x-1", 0, "x-1"},
        {"0o8", 0, "o8"},
        {"5)", 5, ")"},
        {"12abc", 12, "abc"},
        {"0b101", 0, "b101"},
        {"(5) ", 5, " "},
        {"\t\n\v\f\r 9", 9, ""},
        {"\xC2\xA0" "9", 9, ""},             // no-break space
        {"\xE2\x80\x83" "9", 9, ""},         // em space
        {"\xE3\x80\x80-9", -9, ""},          // ideographic space
        {"9\xC2\xA0", 9, "\xC2\xA0"},
        {"9223372036854775807", kMax, ""},
        {"-9223372036854775808", kMin, ""},
        {"(-9223372036854775808)", kMin, ""},
        {"0x7FFFFFFFFFFFFFFF", kMax, ""},
        {"-0x8000000000000000", kMin, ""},
        {"000000000000000000000000000000042", 42, ""},
    };
    for (const auto& c : cases) {
        const auto rs = readIntegerText(c.text);
        // Stops the test here, because rs[0] on an empty list would be undefined behaviour.
        ASSERT_EQ(rs.size(), 1u) << c.text;
        EXPECT_EQ(rs[0].value, c.value) << c.text;
        EXPECT_EQ(rs[0].rest, c.rest) << c.text;
    }
}

TEST(ReadIntegerText, NoReading) {
    // A sign may stand inside parentheses but not before them. "4.0" and "1e3" are taken as whole
    // decimal numbers and refused, not read as 4 or 1 with a rest; "5." does read as 5, since no
    // digit follows the point. The literals are split after the byte escapes because a hex escape
    // would otherwise swallow the following 5.
    for (const std::string t :
         {"", "   ", "+5", "--5", "- -5", "-(5)", "4.0", "1e3", "1E-3", ".5", "(5", "NaN", "Infinity", "x1", "-",
          "()", "( )", "\xE2\x88\x92" "5",  // U+2212 is no minus sign
          "\xC2\x85" "5",                   // U+0085 is no blank
          "\xFF" "5"}) {
        EXPECT_TRUE(readIntegerText(t).empty()) << t;
    }
}

TEST(ReadIntegerText, ValuesOutsideTheRangeGiveNoReading) {
    // Overflow must not wrap: 18446744073709551617 is 2^64 + 1 and would come out as 1 in 64 bits.
    // Hexadecimal texts are values and not bit patterns, so sixteen F digits are not -1. The
    // negative side reaches one further than the positive, hence the separate limits for each
    // sign.
    for (const std::string t :
         {"9223372036854775808", "-9223372036854775809", "18446744073709551617", "0x8000000000000000",
          "0xFFFFFFFFFFFFFFFF", "-0x8000000000000001", "0o1000000000000000000000",
          "99999999999999999999999999999999999999999999"}) {
        EXPECT_TRUE(readIntegerText(t).empty()) << t;
    }
}

TEST(ReadIntegerText, DeepParenthesesDoNotExhaustTheStack) {
    // A reader that called itself for each parenthesis would need 200000 nested calls here. The
    // text without closing parentheses must also end cleanly, with no reading.
    const std::string t = std::string(200000, '(') + "1" + std::string(200000, ')');
    const auto rs = readIntegerText(t);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].value, 1);
    EXPECT_TRUE(readIntegerText(std::string(200000, '(') + "1").empty());
}

TEST(ReadDecimalText, ReadingsWithTheirRest) {
    struct Case {
        std::string text;
        double value;
        std::string rest;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Unlike the integer reader, this one does not refuse values out of range: they become
    // infinity or zero. Exponents too long for any integer type must saturate, yet a zero before
    // them stays zero. 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the
    // even one below; a single 1 far behind the point tips it up to 9007199254740994. Hexadecimal
    // and octal texts round the same way.
    const std::vector<Case> cases = {
        {"1.5", 1.5, ""},
        {"1.5e3", 1500, ""},
        {"1.5E+3", 1500, ""},
        {"15e-1", 1.5, ""},
        {"(-2)", -2, ""},
        {"0x10", 16, ""},
        {"0o17", 15, ""},
        {"-Infinity", -inf, ""},
        {"Infinity", inf, ""},
        {"5.", 5, "."},
        {"1e3.", 1000, "."},
        {"Infinity.", inf, "."},
        {"1e400", inf, ""},
        {"1e-400", 0.0, ""},
        {"1.5e", 1.5, "e"},
        {"2.5 x", 2.5, " x"},
        {"1.e5", 1, ".e5"},
        {"Infinity-1", inf, "-1"},
        {"NaN)", std::nan(""), ")"},
        {"1e99999999999999999999999999", inf, ""},
        {"0e99999999999999999999999999", 0.0, ""},
        {"0.000000000000000000000000000000000000000000000000000000001e-99999999999999999999", 0.0, ""},
        {"1.7976931348623159e308", inf, ""},  // rounds beyond the largest double
        {"1797693134862315708145274237317043567981e269", 1.7976931348623157e308, ""},
        {"4.9406564584124654e-324", 5e-324, ""},
        {"2.4703282292062327e-324", 0.0, ""},  // just below half the smallest double
        {"2.4703282292062328e-324", 5e-324, ""},
        {"9007199254740993", 9007199254740992.0, ""},  // a tie goes to even
        {"9007199254740995", 9007199254740996.0, ""},
        {"9007199254740993.0000000000000000000000000000000000000000000000000000000000001", 9007199254740994.0, ""},
        {"0x20000000000001", 9007199254740992.0, ""},
        {"0x20000000000003", 9007199254740996.0, ""},
        {"0o400000000000000001", 9007199254740992.0, ""},
        {"0o400000000000000003", 9007199254740996.0, ""},
    };
    for (const auto& c : cases) {
        const auto rs = readDecimalText(c.text);
        ASSERT_EQ(rs.size(), 1u) << c.text;
        // NaN has many bit patterns and is unequal to itself, so only its kind is checked.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(rs[0].value)) << c.text;
        else
            EXPECT_EQ(bitsOf(rs[0].value), bitsOf(c.value)) << c.text << " " << rs[0].value;
        EXPECT_EQ(rs[0].rest, c.rest) << c.text;
    }
}

TEST(ReadDecimalText, SignsNaNAndNegativeZero) {
    // The sign must survive underflow and whole-number forms. Passing "- 0x0" through an integer
    // would lose it, because integers have no negative zero.
    for (const std::string t : {"-0", "-0.0", "-1e-400", "(-0)", "- 0x0"}) {
        const auto rs = readDecimalText(t);
        ASSERT_EQ(rs.size(), 1u) << t;
        EXPECT_EQ(bitsOf(rs[0].value), bitsOf(-0.0)) << t;
    }
    for (const std::string t : {"NaN", "(NaN)", "-NaN", "( - NaN )"}) {
        const auto rs = readDecimalText(t);
        ASSERT_EQ(rs.size(), 1u) << t;
        EXPECT_TRUE(std::isnan(rs[0].value)) << t;
    }
}

TEST(ReadDecimalText, NoReading) {
    // NaN and Infinity are matched with exact case and as whole words: a letter, digit, underscore
    // or apostrophe right behind them spoils the reading, and so does the two-byte ä. A fraction
    // needs a digit before its point.
    for (const std::string t : {".5", "-.5", ",", ".", "nan", "inf", "Inf", "e5", "+1.5", "", "-", "NaNs", "Infinity2",
                                "NaN_", "NaN'", "Infinit", "NaN\xC3\xA4", "-(1.5)", "(1.5", "--1"}) {
        EXPECT_TRUE(readDecimalText(t).empty()) << t;
    }
}

TEST(ReadDecimalText, EveryDigitCounts) {
    // The long text is the beginning of the exact value of the double nearest to 0.1, so both
    // texts must land on that double.
    const auto a = readDecimalText("0.1000000000000000055511151231257827");
    const auto b = readDecimalText("0.1");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(bitsOf(a[0].value), bitsOf(b[0].value));
    // 2^-1075 exactly is the tie between 0 and the smallest double; any digit
    // beyond it decides, however far out.
    const std::string half =
        "2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125";
    auto rs = readDecimalText(half + "e-324");
    ASSERT_EQ(rs.size(), 1u);
    // An exact tie goes to the even neighbour, which is zero.
    EXPECT_EQ(bitsOf(rs[0].value), 0u);
    // The appended 1 lifts the text just above the tie, so the smallest double, with the bit
    // pattern 1, is now the nearest. A reader that cuts off late digits would still return 0.
    rs = readDecimalText(half + "000000000000000000001e-324");
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(bitsOf(rs[0].value), 1u);
}

TEST(PlainNumber, DigitsPointAndSignOfThePlainFormOnly) {
    struct Case {
        const char* text;
        // The digits are held as one whole number without the separator, and the fraction counts
        // those behind it: "-0.050" is 50 with 3 places. Comma and point are both accepted. The
        // sign is kept apart, so "-0" stays distinct from "0".
        std::optional<PlainNumber> number;  // negative, digits, fraction, point
    };
    // The limit is 19 digits because the largest such number is still below 2^64, while 20 digits
    // may not be. Digits are counted, not values, so 20 zeros are refused as well.
    const Case cases[] = {
        {"0", PlainNumber{false, 0, 0, false}},
        {"-0", PlainNumber{true, 0, 0, false}},
        {"-007", PlainNumber{true, 7, 0, false}},
        {"12,5", PlainNumber{false, 125, 1, true}},
        {"-0.050", PlainNumber{true, 50, 3, true}},
        {"9999999999999999999", PlainNumber{false, 9999999999999999999u, 0, false}},  // 19 digits
        {"1,234567890123456789", PlainNumber{false, 1234567890123456789u, 18, true}},
        {"12345678901234567890", std::nullopt},  // 20 digits
        {"0,0000000000000000000", std::nullopt},  // 20 digits, all of them zeros
        {"", std::nullopt},    {"-", std::nullopt},    {"1,", std::nullopt},   {",5", std::nullopt},
        {"-,5", std::nullopt}, {"1,2,3", std::nullopt}, {"1.2.", std::nullopt}, {" 1", std::nullopt},
        {"1 ", std::nullopt},  {"+1", std::nullopt},   {"(1)", std::nullopt},  {"0x1A", std::nullopt},
        {"1e5", std::nullopt}, {"NaN", std::nullopt},  {"1,-2", std::nullopt}, {"--1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(plainNumber(c.text), c.number) << c.text;
}

TEST(IntegerText, Forms) {
    EXPECT_EQ(integerText(0), "0");
    EXPECT_EQ(integerText(-7), "-7");
    EXPECT_EQ(integerText(1234567890123), "1234567890123");
    // The positive counterpart of this value does not exist in int64_t, so the digits cannot come
    // from plain negation.
    EXPECT_EQ(integerText(kMin), "-9223372036854775808");
    EXPECT_EQ(integerText(kMax), "9223372036854775807");
}

TEST(DecimalText, Examples) {
    // Zero and magnitudes from 0.1 to below 10^7 are written in fixed form, the others with an
    // exponent, and at least one digit follows the point. So 9999999 gives 9999999.0 but 10000000
    // gives 1.0e7. The text is not always the shortest that reads back: 1e23 lies exactly halfway
    // between two doubles, and such an end of the interval is not used, which gives
    // 9.999999999999999e22. The same holds for 4.73e21.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.5, "0.5"},
        {1, "1.0"},
        {100, "100.0"},
        {-2.5, "-2.5"},
        {123.456, "123.456"},
        {1234567, "1234567.0"},
        {9999999, "9999999.0"},
        {10000000, "1.0e7"},
        {12345678, "1.2345678e7"},
        {0.1, "0.1"},
        {0.05, "5.0e-2"},
        {0.099, "9.9e-2"},
        {-0.0000001, "-1.0e-7"},
        {0.1 + 0.2, "0.30000000000000004"},
        {2.0 / 3.0, "0.6666666666666666"},
        {5e-324, "5.0e-324"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {1e23, "9.999999999999999e22"},
        {4.73e21, "4.729999999999999e21"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& [x, text] : cases) {
        EXPECT_EQ(decimalText(x), text) << text;
        // Both ways of writing must agree on every row, special values included.
        EXPECT_EQ(detail::decimalTextExact(x), text) << text;
    }
}

TEST(DecimalText, GoldenTable) {
    std::ifstream in(std::string(SVX_TEST_DATA) + "/golden/decimal-text.tsv");
    ASSERT_TRUE(in) << "golden table missing";
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        // Each row holds the bits of a double in hexadecimal, a tab and the expected text. Giving
        // bits keeps the input independent of the reader tested below.
        const std::uint64_t bits = std::stoull(line.substr(0, tab), nullptr, 16);
        const std::string expected = line.substr(tab + 1);
        const double x = std::bit_cast<double>(bits);
        EXPECT_EQ(decimalText(x), expected) << line;
        EXPECT_EQ(detail::decimalTextExact(x), expected) << line;
        const auto rs = readDecimalText(expected);
        ASSERT_EQ(rs.size(), 1u) << line;
        EXPECT_EQ(rs[0].rest, "") << line;
        if (std::isnan(x))
            EXPECT_TRUE(std::isnan(rs[0].value)) << line;
        else
            EXPECT_EQ(std::bit_cast<std::uint64_t>(rs[0].value), bits) << line;
        ++lines;
    }
    // Keeps a truncated table from passing unnoticed.
    EXPECT_GT(lines, 3000);
}

TEST(DecimalText, FastPathAgreesWithExactArithmeticAndReadsBack) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 rng(12345);
    // A failed ASSERT leaves only this lambda, so the loops go on with the next value.
    auto check = [](double x) {
        if (!std::isfinite(x)) return;
        const std::string t = decimalText(x);
        ASSERT_EQ(t, detail::decimalTextExact(x)) << std::hex << std::bit_cast<std::uint64_t>(x);
        const auto rs = readDecimalText(t);
        ASSERT_EQ(rs.size(), 1u) << t;
        ASSERT_EQ(bitsOf(rs[0].value), bitsOf(x)) << t;
    };
    // Random bits also form infinities and NaN, which the check skips.
    for (int i = 0; i < 4000; ++i) check(std::bit_cast<double>(rng()));
    // Large integers and powers of two, where interval ends can be short decimals.
    for (int i = 0; i < 3000; ++i) {
        const int e = 53 + static_cast<int>(rng() % 80);
        // The shift leaves 53 random bits and the OR sets the highest, so m is a full significand
        // from 2^52 to below 2^53. After scaling, the value lies from 2^e to below 2^(e+1).
        std::uint64_t m = (rng() >> 11) | (std::uint64_t{1} << 52);
        // Every fourth value is an exact power of two, where the gap to the next lower double is
        // half the gap above, so the interval is lopsided.
        if (i % 4 == 0) m = std::uint64_t{1} << 52;
        check(std::ldexp(static_cast<double>(m), e - 52));
    }
    // Values with a short exact decimal form just finer than their spacing,
    // where two shortest texts can be equally near.
    for (int i = 0; i < 3000; ++i) {
        // With e from 40 to 52 the spacing of the doubles runs from 2^-12 to 1.
        const int e = 40 + static_cast<int>(rng() % 13);
        const std::uint64_t m = (rng() >> 11) | (std::uint64_t{1} << 52);
        check(std::ldexp(static_cast<double>(m), e - 52));
    }
    // Fixed texts from 0.1 up to below 10^7, the values of lab tables: any
    // double there, values of few decimals and their neighbours, both signs.
    const auto lo = bitsOf(0.1), hi = bitsOf(1e7);
    // The bit patterns of positive doubles rise with their values, so a random integer between the
    // two patterns is a double between 0.1 and 10^7.
    for (int i = 0; i < 4000; ++i) check(std::bit_cast<double>(lo + rng() % (hi - lo)));
    for (int i = 0; i < 4000; ++i) {
        const double x = static_cast<double>(rng() % 10000000000u) / std::pow(10.0, static_cast<int>(rng() % 12));
        for (double y : {x, -x, std::nextafter(x, 0.0), std::nextafter(x, 1e9), x / 7}) check(y);
    }
    for (double x : {0.1, 0.2 + 0.1, 0.5, 1.0, 2.5, 10.0, 1e6, 9999999.5}) {
        check(x);
        check(std::nextafter(x, 0.0));
        check(std::nextafter(x, 1e300));
    }
    // 10^22 is the largest power of ten that a double holds exactly. The neighbours on either side
    // cross the change in the number of digits.
    for (int p = 1; p <= 22; ++p) {
        double base = std::pow(10.0, p);
        check(base);
        check(std::nextafter(base, 0));
        check(std::nextafter(base, 1e300));
        check(std::pow(10.0, -p));
    }
}

TEST(ReadDecimalText, AgreesWithCorrectRoundingOnRandomDecimalForms) {
    // Texts of many shapes (leading zeros, long fractions, exponents) against
    // std::from_chars, which rounds correctly; and any text at all is read
    // without harm by both readers.
    std::mt19937_64 rng(99);
    auto digits = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        // There is at least one digit on each side of the point, because otherwise the reader
        // would leave the point in the rest.
        std::string t = digits(1 + rng() % 25);
        if (rng() % 2) {
            t += '.';
            t += digits(1 + rng() % 30);
        }
        if (rng() % 2) {
            t += rng() % 2 ? "e-" : "e";
            t += std::to_string(rng() % 340);
        }
        double expected = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), expected);
        const auto rs = readDecimalText(t);
        ASSERT_EQ(rs.size(), 1u) << t;
        ASSERT_EQ(rs[0].rest, "") << t;
        // When the value is out of range, std::from_chars leaves expected unchanged, so there is
        // nothing to compare with. The reader must then have given zero or infinity.
        if (r.ec == std::errc())
            ASSERT_EQ(bitsOf(rs[0].value), bitsOf(expected)) << t;
        else
            ASSERT_TRUE(rs[0].value == 0 || std::isinf(rs[0].value)) << t;
    }
    // The last two bytes form a no-break space but are drawn one at a time, so broken UTF-8 turns
    // up too.
    const std::string alphabet = "0123456789.eE+-()xXoO NaInfity_'\xC2\xA0";
    for (int i = 0; i < 20000; ++i) {
        std::string t(rng() % 12, ' ');
        for (char& c : t) c = alphabet[rng() % alphabet.size()];
        const auto a = readIntegerText(t);
        const auto b = readDecimalText(t);
        ASSERT_LE(a.size(), 1u);
        ASSERT_LE(b.size(), 1u);
        // Whatever the integer reader reads, the decimal reader reads as the same number.
        if (!a.empty()) {
            ASSERT_EQ(b.size(), 1u) << t;
            // With at most 11 characters the integer stays far below 2^53, so the cast is exact.
            // The comparison must be by value and not by bits: "-0" is 0 for the integer reader
            // and -0.0 for the decimal one.
            EXPECT_EQ(b[0].value, static_cast<double>(a[0].value)) << t;
            EXPECT_EQ(b[0].rest, a[0].rest) << t;
        }
    }
}
