// The one UTF-8 decoder: every well-formed length, and every way a byte
// can start no character; the walk in which such a byte stands for itself;
// the Latin-1 writer against one character at a time.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "table/Utf8.h"

namespace svx {
namespace {

TEST(DecodeUtf8, WellFormedCharacters) {
    struct Case {
        std::string bytes;
        std::uint32_t cp;
        std::size_t len;
    };
    const Case cases[] = {
        {std::string(1, '\0'), 0x00, 1},
        {"A", 0x41, 1},
        {"\x7F", 0x7F, 1},
        {"\xC2\x80", 0x80, 2},
        {"\xC3\xA4", 0xE4, 2},
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE0\xA0\x80", 0x800, 3},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xED\x9F\xBF", 0xD7FF, 3},  // just below the surrogates
        {"\xEE\x80\x80", 0xE000, 3},  // just above them
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\xC3\xA4rest", 0xE4, 2},  // what follows is not read
    };
    for (const Case& c : cases) {
        const Utf8Char d = decodeUtf8(c.bytes, 0);
        EXPECT_TRUE(d.valid()) << c.bytes;
        EXPECT_EQ(d.cp, c.cp) << c.bytes;
        EXPECT_EQ(d.len, c.len) << c.bytes;
    }
    const Utf8Char later = decodeUtf8("x\xE2\x82\xAC", 1);
    EXPECT_EQ(later.cp, 0x20ACu);
    EXPECT_EQ(later.len, 3u);
}

TEST(DecodeUtf8, BytesThatStartNoCharacterTakeOneByte) {
    const char* const invalid[] = {
        "\x80", "\xBF",                          // continuation bytes
        "\xC0\x80", "\xC1\xBF",                  // two-byte overlong forms
        "\xE0\x80\x80", "\xE0\x9F\xBF",          // three-byte overlong forms
        "\xF0\x80\x80\x80", "\xF0\x8F\xBF\xBF",  // four-byte overlong forms
        "\xED\xA0\x80", "\xED\xBF\xBF",          // surrogates
        "\xF4\x90\x80\x80", "\xF7\xBF\xBF\xBF",  // above U+10FFFF
        "\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80", "\xFE", "\xFF",
        "\xC3", "\xE2\x82", "\xF0\x9F\x98",      // cut short by the end
        "\xC3" "A", "\xE2\x28\xA1", "\xF0\x9F\x98" "A",  // broken by a byte that continues nothing
    };
    for (const char* bytes : invalid) {
        const Utf8Char d = decodeUtf8(bytes, 0);
        EXPECT_FALSE(d.valid()) << bytes;
        EXPECT_EQ(d.cp, Utf8Char::kInvalid);
        EXPECT_EQ(d.len, 1u) << bytes;
    }
}

// Walking a broken text whole: a character stays one code, every byte
// that starts none is one code of its own value.
TEST(DecodeUtf8OrByte, ABrokenTextWalksByteByByteWhereItIsBroken) {
    struct Case {
        std::string bytes;
        std::vector<std::uint32_t> codes;
    };
    const Case cases[] = {
        {"", {}},
        {"A\xC3\xA4\xE2\x82\xAC", {0x41, 0xE4, 0x20AC}},
        {"\xFF" "a", {0xFF, 0x61}},
        {"\x80\xBF", {0x80, 0xBF}},                    // continuation bytes
        {"\xC0\x80", {0xC0, 0x80}},                    // overlong form
        {"\xED\xA0\x80", {0xED, 0xA0, 0x80}},          // surrogate
        {"\xE2\x82" "1", {0xE2, 0x82, 0x31}},          // cut short before a character
        {"\xF0\x9F\x98", {0xF0, 0x9F, 0x98}},          // cut short by the end
        {"\xC3\xC3\xA4", {0xC3, 0xE4}},               // the next byte starts a character
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> codes;
        for (std::size_t i = 0; i < c.bytes.size();) {
            const Utf8Char d = decodeUtf8OrByte(c.bytes, i);
            ASSERT_TRUE(d.valid());
            codes.push_back(d.cp);
            i += d.len;
        }
        EXPECT_EQ(codes, c.codes) << c.bytes;
    }
}

TEST(Latin1, EveryByteIsTheCharacterOfItsCode) {
    EXPECT_EQ(latin1ToUtf8(""), "");
    EXPECT_EQ(latin1ToUtf8(std::string("A\0\x7F", 3)), std::string("A\0\x7F", 3));
    EXPECT_EQ(latin1ToUtf8("A\xE4\xDF\x80\xFF"), "A\xC3\xA4\xC3\x9F\xC2\x80\xC3\xBF");
    // A UTF-8 sequence among the bytes is not decoded: each of its bytes is widened.
    EXPECT_EQ(latin1ToUtf8("\xC3\xA4"), "\xC3\x83\xC2\xA4");
}

// The eight-at-a-time Latin-1 writer against one character at a time, on
// texts of every length around its steps, mostly ASCII or mostly not, and
// appended after a text already there.
TEST(Latin1, EightAtATimeAgainstOneCharacterAtATime) {
    std::mt19937 rng(1812);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t n = rng() % 40;
        const unsigned highPercent = std::array<unsigned, 4>{0, 3, 30, 100}[rng() % 4];
        std::string in;
        for (std::size_t i = 0; i < n; ++i)
            in += static_cast<char>(rng() % 100 < highPercent ? 0x80 + rng() % 128 : rng() % 128);
        std::string expected = "x";
        for (char c : in) appendCodePoint(expected, static_cast<std::uint8_t>(c));
        std::string out = "x";
        appendLatin1(out, in);
        ASSERT_EQ(out, expected) << round;
        ASSERT_EQ(latin1ToUtf8(in), expected.substr(1)) << round;
    }
}

}  // namespace
}  // namespace svx
