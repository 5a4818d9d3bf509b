/*
 * Pins the hexadecimal text of integers, vectors and pairs, and the error built from two such
 * texts when an expected and an actual value differ. The number cases fix the digits, the nesting
 * cases reuse them inside brackets and parentheses, and the last test follows both texts into the
 * error and its message.
 */
#include <gtest/gtest.h>

#include "table/Control/ShowHex.h"

using namespace svx;
using EC = ErrorCause;

// A nonzero value gets one 0 before its uppercase digits, however many there are: 255 gives 0x0FF
// and 256 gives 0x0100. Zero itself stays 0x0.
TEST(ShowHexTest, NumberTextHasTheExtraZeroAndNoWidth) {
    struct Case {
        int64_t value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, "0x0"},          {7, "0x07"},          {9, "0x09"},
        {10, "0x0A"},        {16, "0x010"},        {31, "0x01F"},
        {255, "0x0FF"},      {256, "0x0100"},      {65534, "0x0FFFE"},
        {65535, "0x0FFFF"},  {4294967295, "0x0FFFFFFFF"},
        {INT64_MAX, "0x07FFFFFFFFFFFFFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intToHex(c.value), c.text) << c.value;
        EXPECT_EQ(showHex(c.value), c.text) << c.value;
        // The width of the type adds no zeros.
        if (c.value <= 0xFF) {
            EXPECT_EQ(showHex(static_cast<uint8_t>(c.value)), c.text);
        }
        if (c.value <= 0xFFFF) {
            EXPECT_EQ(showHex(static_cast<uint16_t>(c.value)), c.text);
        }
        if (c.value <= 0xFFFFFFFF) {
            EXPECT_EQ(showHex(static_cast<uint32_t>(c.value)), c.text);
        }
    }
    EXPECT_EQ(intToHex(-31), "-0x01F");
    // The magnitude 2^63 does not fit int64_t, so negating the value in that type would overflow.
    EXPECT_EQ(intToHex(INT64_MIN), "-0x08000000000000000");
}

TEST(ShowHexTest, SequencesAndPairsNest) {
    EXPECT_EQ(showHex(std::vector<uint16_t>{}), "[]");
    EXPECT_EQ(showHex(std::vector<uint16_t>{5}), "[0x05]");
    EXPECT_EQ(showHex(std::vector<uint32_t>{1, 2}), "[0x01, 0x02]");
    EXPECT_EQ(showHex(std::pair<uint8_t, uint32_t>{1, 4294967295u}), "(0x01, 0x0FFFFFFFF)");
    std::vector<std::pair<uint32_t, uint32_t>> pairs = {{1, 2}, {3, 4}};
    EXPECT_EQ(showHex(pairs), "[(0x01, 0x02), (0x03, 0x04)]");
    std::pair<std::vector<uint8_t>, int64_t> mixed = {{0, 255}, 16};
    EXPECT_EQ(showHex(mixed), "([0x0, 0x0FF], 0x010)");
    EXPECT_EQ(showHex(std::vector<std::vector<uint16_t>>{{}, {1}}), "[[], [0x01]]");
}

TEST(ShowHexTest, ExpectEqReportsBothValuesInHex) {
    EXPECT_TRUE(expectEq("sig", uint16_t{9}, uint16_t{9}).isOK());
    EXPECT_EQ(expectEq("sig", uint16_t{9}, uint16_t{12}).error(), EC::UnexpectedData("sig", "0x09", "0x0C"));
    // An empty label drops the colon and blank too. The first value is the expected one, the
    // second the one found.
    EXPECT_EQ(expectEq("", uint32_t{0xFFFE}, uint32_t{0}).error().message(), "expected '0x0FFFE' but got '0x0'");
    using P = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(expectEq("sizes", P{9, 6}, P{12, 6}).error(),
              EC::UnexpectedData("sizes", "(0x09, 0x06)", "(0x0C, 0x06)"));
    EXPECT_EQ(expectEq("sizes", P{9, 6}, P{12, 6}).error().message(),
              "sizes: expected '(0x09, 0x06)' but got '(0x0C, 0x06)'");
}
