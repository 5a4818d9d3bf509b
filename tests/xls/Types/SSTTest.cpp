#include <gtest/gtest.h>

#include <random>

#include "xls/Data/XLS/Types/SST.h"
#include "testsupport/Hex.h"
#include "testsupport/TextLists.h"

using namespace svx;
using svx::test::cat;
using svx::test::hex;
using svx::test::toStrings;

namespace {

const std::string kEuro = "\xE2\x82\xAC";
const std::string kEAcute = "\xC3\xA9";
const std::string kReplacement = "\xEF\xBF\xBD";

SST decoded(const ByteString& payload) {
    auto r = readSST(payload);
    EXPECT_TRUE(r.isOK());
    EXPECT_TRUE(r.value().first.empty());
    return r.value().second;
}

// The strings of an SST payload body (after the counts) and CONTINUE payloads.
std::vector<std::string> strings(const ByteString& body, std::initializer_list<ByteString> continues = {}) {
    SST s = decoded(cat({hex("00 00 00 00 00 00 00 00"), body}));
    for (const auto& c : continues) s = addSstContinue(std::move(s), c);
    auto viaGet = getSstStrings(s);
    auto parsed = parseSST(s);
    EXPECT_TRUE(parsed.isOK());
    EXPECT_TRUE(parsed.value().sst_buffer.empty());
    EXPECT_EQ(viaGet.value(), parsed.value().sst_strings);
    return toStrings(parsed.value().sst_strings);
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(SSTTest, DecodingTheRecord) {
    SST s = decoded(hex("0A 00 00 00 FF FF FF FF"));
    EXPECT_EQ(s.sst_num, 10);
    EXPECT_EQ(s.sst_numofstr, 4294967295);
    ASSERT_EQ(s.sst_buffer.size(), 1u);
    EXPECT_TRUE(s.sst_buffer[0].empty());
    EXPECT_EQ(byteCount(s), 8);
    EXPECT_TRUE(parseSST(s).value().sst_strings.empty());

    for (const char* bytes : {"", "01 00 00", "01 00 00 00 02 00 00"}) {
        auto r = runFromByteString(fromByteString<SST>(), hex(bytes));
        ASSERT_TRUE(r.isFail());
        EXPECT_EQ(r.error(), ErrorCause::Unknown("Unexpected end of buffer"));
    }

    SST more = addSstContinue(addSstContinue(decoded(hex("00 00 00 00 00 00 00 00 41")), hex("42 43")), hex("44"));
    ASSERT_EQ(more.sst_buffer.size(), 3u);
    EXPECT_EQ(more.sst_buffer[1], hex("42 43"));
    EXPECT_EQ(byteCount(more), 12);
    EXPECT_TRUE(emptySST.sst_buffer.empty() && emptySST.sst_strings.empty() && emptySST.sst_num == 0);
}

TEST(SSTTest, StringsOfOnePiece) {
    struct Case {
        const char* body;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"03 00 00 41 42 43", {"ABC"}},
        {"02 00 01 41 00 E9 00", {"A" + kEAcute}},
        {"01 00 00 E9", {kEAcute}},
        {"01 00 01 AC 20", {kEuro}},
        // An empty string keeps its place.
        {"00 00 00  01 00 00 41", {"", "A"}},
        // Option bits other than 0x01, 0x04 and 0x08 change nothing.
        {"01 00 02 41  01 00 F0 42  01 00 F3 43 00", {"A", "B", "C"}},
        // Run count before extension size; runs, then the extension skipped.
        {"02 00 0C 01 00 03 00 00 00 41 42  AA AA AA AA  EE EE EE  01 00 00 5A", {"AB", "Z"}},
        // A huge extension size is unsigned: the list ends before it.
        {"01 00 00 41  01 00 04 00 00 00 80 42  01 00 00 43", {"A"}},
        // A cut-short last string is dropped without a failure.
        {"01 00 00 41  05 00 00 42 43", {"A"}},
        {"01 00 00 41  05", {"A"}},
        {"01 00 00 41  01 00", {"A"}},
        {"01 00 08 01", {}},
        // A UTF-16 unit 0 is a character, not an end.
        {"02 00 01 00 00 41 00", {std::string("\0A", 2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(strings(hex(c.body)), c.expected);
    }
    // The counts bound nothing: more strings than announced are all kept.
    SST s = decoded(hex("01 00 00 00 01 00 00 00  01 00 00 41  01 00 00 42"));
    EXPECT_EQ(parseSST(s).value().sst_strings, (Strings{"A", "B"}));
}

TEST(SSTTest, SurrogatesPairUpAndLoneOnesBecomeReplacementCharacters) {
    const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600
    EXPECT_EQ(strings(hex("02 00 01 3D D8 00 DE")), (Strings{grin}));
    EXPECT_EQ(strings(hex("02 00 01 3D D8 41 00")), (Strings{kReplacement + "A"}));
    EXPECT_EQ(strings(hex("02 00 01 00 DE 41 00")), (Strings{kReplacement + "A"}));
    EXPECT_EQ(strings(hex("01 00 01 3D D8  01 00 01 00 DE")), (Strings{kReplacement, kReplacement}));
    EXPECT_EQ(strings(hex("02 00 01 3D D8 3D D8")), (Strings{kReplacement + kReplacement}));
    // A pair split by a CONTINUE boundary is still one character.
    EXPECT_EQ(strings(hex("02 00 01 3D D8"), {hex("01 00 DE")}), (Strings{grin}));
    // A high surrogate followed by 8-bit characters is alone.
    EXPECT_EQ(strings(hex("02 00 01 3D D8"), {hex("00 41")}), (Strings{kReplacement + "A"}));
}

TEST(SSTTest, StringsAcrossContinuePieces) {
    // Five 8-bit characters, two in the SST piece; the CONTINUE piece starts
    // with the option byte 0x01 and holds the other three as 16-bit ones.
    EXPECT_EQ(strings(hex("05 00 00 41 42"), {hex("01 43 00 44 00 AC 20  01 00 00 5A")}),
              (Strings{"ABCD" + kEuro, "Z"}));
    // And back from 16 to 8 bits.
    EXPECT_EQ(strings(hex("03 00 01 41 00"), {hex("00 42 E9  01 00 00 5A")}), (Strings{"AB" + kEAcute, "Z"}));
    // Characters that end exactly at a piece end: no option byte follows.
    EXPECT_EQ(strings(hex("02 00 00 41 42"), {hex("01 00 00 43")}), (Strings{"AB", "C"}));
    // A header that ends at a piece end: the characters' piece begins with
    // an option byte.
    EXPECT_EQ(strings(hex("02 00 00"), {hex("01 41 00 42 00")}), (Strings{"AB"}));
    // Count and option byte read straight across the boundary.
    EXPECT_EQ(strings(hex("02"), {hex("00 00 41 42")}), (Strings{"AB"}));
    // Runs and extension bytes straddling pieces are read on without any
    // option byte.
    EXPECT_EQ(strings(hex("01 00 0C 01 00 02 00 00 00 41 AA AA"), {hex("AA AA EE EE 01 00 00 5A")}),
              (Strings{"A", "Z"}));
    // Several CONTINUE pieces in a row, one string across all of them.
    EXPECT_EQ(strings(hex("04 00 00 41"), {hex("00 42"), hex("01 43 00"), hex("00 44")}), (Strings{"ABCD"}));
    // Empty pieces between strings are passed over.
    EXPECT_EQ(strings(hex("01 00 00 41"), {hex(""), hex("01 00 00 42")}), (Strings{"A", "B"}));
}

TEST(SSTTest, StringsThatCannotBeReadWholeEndTheList) {
    // Characters still needed when the pieces are used up.
    EXPECT_EQ(strings(hex("01 00 00 41  03 00 00 42")), (Strings{"A"}));
    // The next piece is empty where an option byte is due.
    EXPECT_EQ(strings(hex("01 00 00 41  03 00 00 42"), {hex(""), hex("00 43 44")}), (Strings{"A"}));
    // The next piece holds only the option byte.
    EXPECT_EQ(strings(hex("01 00 00 41  03 00 00 42"), {hex("00")}), (Strings{"A"}));
    // One byte left in a piece where a 16-bit character is due.
    EXPECT_EQ(strings(hex("01 00 00 41  02 00 01 42"), {hex("00 43 00")}), (Strings{"A"}));
    // Runs longer than what remains.
    EXPECT_EQ(strings(hex("01 00 00 41  01 00 08 FF FF 42"), {hex("00 00")}), (Strings{"A"}));
}

namespace {

// A shared-string table written the way a workbook writer splits it into
// records: at most `limit` bytes per piece, a split inside a string's
// characters falls on a character boundary and the new piece starts with an
// option byte (whose width may differ when the rest of the string fits in 8
// bits); a split anywhere else needs no extra byte.
struct Generated {
    std::vector<std::string> texts;
    std::vector<std::vector<std::uint8_t>> pieces;
};

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

Generated generate(std::mt19937& rng, int count, std::size_t limit) {
    Generated g;
    g.pieces.emplace_back();
    auto room = [&] { return limit - g.pieces.back().size(); };
    auto put = [&](std::uint8_t b) {
        if (room() == 0) g.pieces.emplace_back();
        g.pieces.back().push_back(b);
    };
    for (int i = 0; i < count; ++i) {
        const int len = std::uniform_int_distribution<int>(0, 300)(rng);
        const int flavour = std::uniform_int_distribution<int>(0, 2)(rng);
        std::vector<std::uint16_t> chars;
        std::string text;
        for (int k = 0; k < len; ++k) {
            std::uint16_t c = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0x20, 0x7E)(rng));
            if (flavour == 1 && k % 3 == 0)                   // beyond ASCII, 8-bit
                c = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0x80, 0xFF)(rng));
            if (flavour == 2 && k % 4 == 0) c = 0x20AC;       // €, needs 16 bits
            chars.push_back(c);
            appendUtf8(text, c);
        }
        bool wide = flavour == 2;
        const bool rich = std::uniform_int_distribution<int>(0, 4)(rng) == 0;
        const bool ext = std::uniform_int_distribution<int>(0, 6)(rng) == 0;
        const std::uint16_t runs = rich ? 3 : 0;
        const std::uint32_t extSize = ext ? 21 : 0;
        put(static_cast<std::uint8_t>(len & 0xFF));
        put(static_cast<std::uint8_t>(len >> 8));
        put(static_cast<std::uint8_t>((wide ? 1 : 0) | (rich ? 8 : 0) | (ext ? 4 : 0)));
        if (rich) {
            put(static_cast<std::uint8_t>(runs & 0xFF));
            put(static_cast<std::uint8_t>(runs >> 8));
        }
        if (ext)
            for (int s = 0; s < 4; ++s) put(static_cast<std::uint8_t>(extSize >> (8 * s)));
        for (std::size_t k = 0; k < chars.size(); ++k) {
            const std::size_t width = wide ? 2 : 1;
            if (room() < width) {
                // New piece inside the characters: an option byte first.
                g.pieces.emplace_back();
                bool fits8 = true;
                for (std::size_t j = k; j < chars.size(); ++j) fits8 = fits8 && chars[j] < 0x100;
                wide = !fits8 || std::uniform_int_distribution<int>(0, 1)(rng) == 1;
                g.pieces.back().push_back(wide ? 1 : 0);
                if (room() < (wide ? 2u : 1u)) g.pieces.emplace_back();  // never with sane limits
            }
            g.pieces.back().push_back(static_cast<std::uint8_t>(chars[k] & 0xFF));
            if (wide) g.pieces.back().push_back(static_cast<std::uint8_t>(chars[k] >> 8));
        }
        for (int r = 0; r < 4 * runs; ++r) put(0xAA);
        for (std::uint32_t e = 0; e < extSize; ++e) put(0xEE);
        g.texts.push_back(std::move(text));
    }
    return g;
}

}  // namespace

TEST(SSTTest, LongTablesSplitLikeAWriterDoesReadBackExactly) {
    std::mt19937 rng(20261217);
    for (std::size_t limit : {8216u, 1000u, 97u, 5u}) {
        SCOPED_TRACE(limit);
        Generated g = generate(rng, 400, limit);
        ASSERT_GT(g.pieces.size(), 3u);
        SST s = decoded(cat({hex("00 00 00 00 90 01 00 00"), ByteString(g.pieces[0])}));
        for (std::size_t i = 1; i < g.pieces.size(); ++i) s = addSstContinue(std::move(s), ByteString(g.pieces[i]));
        const Strings got = toStrings(parseSST(std::move(s)).value().sst_strings);
        ASSERT_EQ(got.size(), g.texts.size());
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], g.texts[i]) << "string " << i;
    }
}

TEST(SSTTest, TextForms) {
    SST s{3, 2, {hex("01 00"), hex("00 41")}, {}};
    EXPECT_EQ(show(s), "SST {sst_num = 3, sst_numofstr = 2, sst_buffer = \"\\SOH\\NUL\\NULA\", sst_strings = []}");
    SST p{3, 2, {}, {"A", kEAcute + "5", ""}};
    EXPECT_EQ(showsPrec(11, p, ""),
              "(SST {sst_num = 3, sst_numofstr = 2, sst_buffer = \"\", sst_strings = [\"A\",\"\\233\\&5\",\"\"]})");
    Sst old{1, 2, 3, 4, 5, -6, {hex("41"), hex("")}};
    EXPECT_EQ(show(old), "Sst {sst_count = 1, sst_lastid = 2, sst_continued = 3, sst_lastln = 4, sst_lastrt = 5, "
                         "sst_lastsz = -6, sst_string = [\"A\",\"\"]}");
}
