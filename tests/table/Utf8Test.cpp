// The one UTF-8 decoder: every well-formed length, and every way a byte
// can start no character.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace svx
