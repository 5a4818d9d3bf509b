/*
 * Checks the conversions between raw workbook bytes and UTF-8, and the quoted literals used to
 * show them. Most tests run a table of inputs and expected outputs through one function. The
 * literal tests cover escapes for bytes and for code points, the UTF-16 tests cover surrogate
 * pairing, and the code page tests cover single-byte and multi-byte sets with the fallback to
 * Windows-1252. Input that cannot be decoded is expected to give U+FFFD, except for an odd last
 * byte of UTF-16, which is dropped.
 */
#include <gtest/gtest.h>

#include "xls/Data/XLS/Types/XlsText.h"
#include "testsupport/Hex.h"

using namespace svx;
using svx::test::hex;

namespace {
// Builds the string byte by byte so that zero bytes stay in it; constructing it from a plain
// literal would stop at the first one.
std::string bytes(std::initializer_list<int> bs) {
    std::string s;
    for (int b : bs) s += static_cast<char>(b);
    return s;
}
const std::string kReplacement = "\xEF\xBF\xBD";
}  // namespace

TEST(XlsTextTest, ByteLiterals) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"", R"("")"},
        {bytes({0x61, 0x62, 0x00}), R"("ab\NUL")"},
        {bytes({0xC8, 0x35}), R"("\200\&5")"},
        {bytes({0xC8, 0x41}), R"("\200A")"},
        {bytes({0xC8, 0x20}), R"("\200 ")"},
        {bytes({0xC8, 0xC9}), R"("\200\201")"},
        {bytes({0xC8}), R"("\200")"},
        {bytes({0x0E, 0x48}), R"("\SO\&H")"},
        {bytes({0x0E, 0x49}), R"("\SOI")"},
        {bytes({0x22, 0x5C}), R"("\"\\")"},
        {bytes({0x7F, 0x41, 0x0A, 0xFF}), R"("\DELA\n\255")"},
        {bytes({7, 8, 9, 10, 11, 12, 13}), R"("\a\b\t\n\v\f\r")"},
        {bytes({1, 2, 3, 4, 5, 6, 15, 16, 17, 18, 19, 20}), R"("\SOH\STX\ETX\EOT\ENQ\ACK\SI\DLE\DC1\DC2\DC3\DC4")"},
        {bytes({21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}), R"("\NAK\SYN\ETB\CAN\EM\SUB\ESC\FS\GS\RS\US")"},
        {" ~", R"(" ~")"},
    };
    for (const auto& c : cases) EXPECT_EQ(showByteLiteral(c.in), c.out) << c.out;

    // All 256 bytes: the literal holds each byte's escape in order.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string lit = showByteLiteral(all);
    EXPECT_NE(lit.find(R"(\DEL\128\129)"), std::string::npos);
    EXPECT_NE(lit.find(R"(\US !\"#)"), std::string::npos);
    // Nine characters: two escapes of four each and the closing quote.
    EXPECT_EQ(lit.substr(lit.size() - 9), R"(\254\255")");

    // Texts: one escape per code point.
    EXPECT_EQ(showTextLiteral("A\xC3\xA9" "5\xE2\x82\xAC"), R"("A\233\&5\8364")");
    // 0xFF can never occur in UTF-8, so it is shown as the replacement character, 65533.
    EXPECT_EQ(showTextLiteral("\xFF"), R"("\65533")");
}

TEST(XlsTextTest, Utf16Decoding) {
    EXPECT_EQ(utf16leToUtf8(hex("41 00 E4 00 AC 20")), "A\xC3\xA4\xE2\x82\xAC");
    // The units are D83D and DE00: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    EXPECT_EQ(utf16leToUtf8(hex("3D D8 00 DE")), "\xF0\x9F\x98\x80");
    EXPECT_EQ(utf16leToUtf8(hex("3D D8")), kReplacement);
    EXPECT_EQ(utf16leToUtf8(hex("00 DE 41 00")), kReplacement + "A");
    // The first high surrogate is alone, but the second must still be free to pair with the low
    // one after it.
    EXPECT_EQ(utf16leToUtf8(hex("3D D8 3D D8 00 DE")), kReplacement + "\xF0\x9F\x98\x80");
    EXPECT_EQ(utf16leToUtf8(hex("41 00 42")), "A");
}

TEST(XlsTextTest, CodePageTexts) {
    struct Case {
        std::int64_t codePage;
        std::string in;
        std::string out;
    };
    const std::string umlauts = bytes({0xE4, 0xF6, 0xFC, 0xDF, 0xC4});
    const std::string umlautsUtf8 = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84";
    const std::vector<Case> cases = {
        // German texts read the same under the Windows code page and the fallback.
        {1252, umlauts, umlautsUtf8},
        {0, umlauts, umlautsUtf8},
        // Euro sign, low double quote, en dash.
        {1252, bytes({0x80, 0x84, 0x96}), "\xE2\x82\xAC\xE2\x80\x9E\xE2\x80\x93"},
        {0, bytes({0x80}), "\xE2\x82\xAC"},
        // Absent, unknown to the C library, and UTF-16: Windows-1252.
        {1200, bytes({0x80}), "\xE2\x82\xAC"},
        {4242, bytes({0x80, 0x41}), "\xE2\x82\xAC" "A"},
        {-1, bytes({0x80}), "\xE2\x82\xAC"},
        // Cyrillic, Greek, Central European.
        {1251, bytes({0xCF, 0xF0, 0xE8}), "\xD0\x9F\xD1\x80\xD0\xB8"},
        {1253, bytes({0xC1, 0xE2}), "\xCE\x91\xCE\xB2"},
        {1250, bytes({0x8A, 0xB9}), "\xC5\xA0\xC4\x85"},
        // Mac Roman under both of its numbers; a DOS code page.
        {10000, bytes({0x8A, 0xA7}), "\xC3\xA4\xC3\x9F"},
        {32768, bytes({0x8A}), "\xC3\xA4"},
        {850, bytes({0x84, 0xE1}), "\xC3\xA4\xC3\x9F"},
        {437, bytes({0x94}), "\xC3\xB6"},
        // A byte the code page leaves undefined.
        {1252, bytes({0x41, 0x81}), "A" + kReplacement},
        {1252, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(decodeCodePageText(c.in, c.codePage), c.out);
    }
    EXPECT_EQ(decodeCodePageText(hex("41 42"), 1252), "AB");
}

// The second byte of a character may lie in the ASCII range, as 0x7B does here, and must not be
// read as a character of its own. The final 0x41 follows a complete pair and stays "A".
TEST(XlsTextTest, CodePagesOfSeveralBytesPerCharacter) {
    // Shift-JIS: "日本" and a cut-off lead byte at the end.
    EXPECT_EQ(decodeCodePageText(bytes({0x93, 0xFA, 0x96, 0x7B, 0x41}), 932), "\xE6\x97\xA5\xE6\x9C\xAC" "A");
    // A lead byte with no second byte gives one replacement character, and the text before it is
    // kept.
    EXPECT_EQ(decodeCodePageText(bytes({0x41, 0x93}), 932), "A" + kReplacement);
}
