// The compound-file header, the directory entry and the sector-chain checks.
#include <gtest/gtest.h>

#include "xls/Data/XLS/OLE2/Header.h"
#include "xls/Data/XLS/OLE2/PSS.h"
#include "xls/Data/XLS/OLE2/Sectors.h"

namespace svx {
namespace {

ByteString zeros(std::size_t n) { return ByteString(std::vector<std::uint8_t>(n, 0)); }

// Builds n zero bytes and lays the given bytes down from offset at. There is no bounds check, so
// at plus the number of bytes must not exceed n.
ByteString withBytes(std::size_t n, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::vector<std::uint8_t> b(n, 0);
    std::size_t i = at;
    for (auto x : bytes) b[i++] = x;
    return ByteString(std::move(b));
}

// An all-zero block decodes without error, so the decoder does not reject a wrong signature or
// byte order. Code that needs those to be right has to compare the fields itself.
TEST(CompoundFileHeader, DecodesEveryFieldWithoutTestingIt) {
    auto zero = decodeOLE2Header(zeros(512));
    ASSERT_TRUE(zero.isOK());
    // The first half of the result is the input left over after the header: nothing from 512
    // bytes, 88 bytes from the 600 used below.
    EXPECT_TRUE(zero.value().first.empty());
    const OLE2Header& z = zero.value().second;
    EXPECT_EQ(z.ole2h_id, (std::pair<DWORD, DWORD>(0, 0)));
    EXPECT_EQ(z.ole2h_clid, CLID{});
    // The 109 entries are four bytes each and start at offset 76, so they end at 76 + 436 = 512
    // and fill the header exactly.
    EXPECT_EQ(z.ole2h_msat, std::vector<std::int64_t>(109, 0));

    std::vector<std::uint8_t> b(600, 0);
    const std::uint8_t magic[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(magic), std::end(magic), b.begin());
    // Counting bytes make the byte order visible: 00 01 02 03 must come out as the little-endian
    // word 0x03020100.
    for (int i = 0; i < 16; ++i) b[8 + i] = static_cast<std::uint8_t>(i);
    b[28] = 0xFE, b[29] = 0xFF, b[30] = 9;
    for (int i = 36; i < 40; ++i) b[i] = 0xFF;
    // FE FF FF FF must widen to 4294967294 and not to -2, because the sector constants are
    // compared as non-negative 64-bit numbers.
    b[48] = 0xFE, b[49] = b[50] = b[51] = 0xFF;
    for (int i = 68; i < 72; ++i) b[i] = 0xFF;
    // Entry 3 lies at 76 + 12 = 88. The byte set at 508 below is the low byte of entry 108, the
    // last one.
    b[76 + 4 * 3] = 7;
    b[508] = 0x2A;
    auto r = decodeOLE2Header(ByteString(b));
    ASSERT_TRUE(r.isOK());
    const OLE2Header& h = r.value().second;
    EXPECT_EQ(r.value().first.size(), 88u);
    EXPECT_EQ(h.ole2h_id, magicHeaderId);
    EXPECT_EQ(h.ole2h_clid, (CLID{0x03020100, 0x07060504, 0x0B0A0908, 0x0F0E0D0C}));
    EXPECT_EQ(h.ole2h_byteorder, magicHeaderByteorder);
    EXPECT_EQ(h.ole2h_lsectorB, 9);
    EXPECT_EQ(h.ole2h_reserved2, 0xFFFFFFFFu);
    EXPECT_EQ(h.ole2h_dirstart, 4294967294);
    EXPECT_EQ(h.ole2h_difstart, 4294967295);
    EXPECT_EQ(h.ole2h_msat[3], 7);
    EXPECT_EQ(h.ole2h_msat[108], 0x2A);

    // One byte short of 512 is already a failure; a partial header is not returned.
    for (std::size_t n : {0u, 511u}) EXPECT_EQ(decodeOLE2Header(zeros(n)).error().message(), "Unexpected end of buffer");
    EXPECT_EQ(byteCount(OLE2Header{}), 512);
    EXPECT_EQ(byteCount(CLID{}), 16);
    EXPECT_EQ(show(CLID{1, 2, 3, 4}), "CLID 1 2 3 4");
    // Precedence 11 adds the parentheses that plain show leaves out.
    EXPECT_EQ(showsPrec(11, CLID{1, 2, 3, 4}, ""), "(CLID 1 2 3 4)");
}

TEST(DirectoryEntry, DecodesTheEntryAndRejectsUnknownKinds) {
    auto zero = decodePSS(zeros(128));
    ASSERT_TRUE(zero.isOK());
    const PSS& z = zero.value().second;
    // The name stays as its raw 64 bytes, with padding kept and no conversion to text.
    EXPECT_EQ(z.pss_name, zeros(64));
    EXPECT_EQ(z.pss_bsize, 0);
    EXPECT_EQ(z.pss_pssType, PssType::PS_EMPTY);
    EXPECT_EQ(z.pss_flag, PssColor::PssWhite);
    EXPECT_EQ(z.pss_guid, GUID{});
    EXPECT_EQ(z.pss_time.second.highDate, 0);

    struct KindCase {
        std::uint8_t code;
        const char* result;
    };
    // A null result marks a code that must be refused. Codes 3 and 4 lie between accepted ones, so
    // a plain range test from 0 to 5 would be wrong.
    for (auto [code, result] : {KindCase{0, "PS_EMPTY"}, KindCase{1, "PS_USER_STORAGE"}, KindCase{2, "PS_USER_STREAM"},
                                KindCase{5, "PS_USER_ROOT"}, KindCase{3, nullptr}, KindCase{4, nullptr},
                                KindCase{6, nullptr}, KindCase{255, nullptr}}) {
        auto r = decodePSS(withBytes(128, 66, {code}));
        if (result)
            EXPECT_EQ(show(r.value().second.pss_pssType), result);
        else
            EXPECT_EQ(r.error().message(), "Unexpected PSS type " + std::to_string(code));
    }
    EXPECT_EQ(decodePSS(withBytes(128, 67, {1})).value().second.pss_flag, PssColor::PssBlack);
    // Unlike an unknown kind, a colour byte of 2 is not an error and gives white, as 0 does.
    EXPECT_EQ(decodePSS(withBytes(128, 67, {2})).value().second.pss_flag, PssColor::PssWhite);

    // The name size is taken as it stands, even when it is larger than the 64-byte name field, so
    // users of it must check it.
    auto big = decodePSS(withBytes(130, 64, {0xFF, 0xFF}));
    EXPECT_EQ(big.value().second.pss_bsize, 65535);
    EXPECT_EQ(big.value().first.size(), 2u);
    // Eight bytes from 116 cover two neighbouring fields, the start sector at 116 and the size at
    // 120, both read as unsigned.
    auto ids = decodePSS(withBytes(128, 116, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(ids.value().second.pss_sstart, 4294967294);
    EXPECT_EQ(ids.value().second.pss_size, 4294967295);
    // Little-endian again: 1 + 2 * 256 = 513.
    EXPECT_EQ(decodePSS(withBytes(128, 80, {1, 2})).value().second.pss_guid.words[0], 513);

    EXPECT_EQ(decodePSS(zeros(127)).error().message(), "Unexpected end of buffer");
    EXPECT_EQ(decodePSS(zeros(66)).error().message(), "Unexpected end of buffer");
    // The kind is tested as soon as byte 66 is read. With 67 bytes, a bad kind is therefore
    // reported before the missing rest, while a good kind runs on and reports the short buffer.
    EXPECT_EQ(decodePSS(withBytes(67, 66, {3})).error().message(), "Unexpected PSS type 3");
    EXPECT_EQ(decodePSS(withBytes(67, 66, {2})).error().message(), "Unexpected end of buffer");

    for (std::int64_t bad : {-1, 3, 4, 6}) EXPECT_FALSE(pssTypeFromInt(bad).has_value());
    EXPECT_EQ(pssTypeFromInt(5), PssType::PS_USER_ROOT);
    GUID g;
    for (int i = 0; i < 8; ++i) g.words[i] = static_cast<WORD>(i + 1);
    EXPECT_EQ(show(g), "GUID 1 2 3 4 5 6 7 8");
    EXPECT_EQ(showsPrec(11, g, ""), "(GUID 1 2 3 4 5 6 7 8)");
    EXPECT_EQ(byteCount(PSS{}), 128);
}

// The upper bound is written out by each caller and checked against the entries, so a miscounted
// table shows up here. EXPECT is needed because ASSERT cannot be used in a function that returns a
// value.
SectorList table(std::int64_t upper, std::vector<std::int64_t> entries) {
    SectorList t(0, std::move(entries));
    EXPECT_EQ(t.upper(), upper);
    return t;
}

TEST(SectorChains, ValidationDetailsAreExact) {
    EXPECT_EQ(showSectorList(emptySectorList()), "array (0,0) [(0,4294967294)]");
    EXPECT_EQ(showSectorList(table(1, {7, -1})), "array (0,1) [(0,7),(1,-1)]");
    // The upper bound is the lower bound plus the length minus one, which gives -1 for no entries.
    EXPECT_EQ(showSectorList(SectorList()), "array (0,-1) []");

    EXPECT_TRUE(validateSectorChain(SectorList(), endOfChain).isOK());
    // The so-called empty list still has one entry, an end-of-chain mark at index 0, so sector 0
    // is a valid start.
    EXPECT_TRUE(validateSectorChain(emptySectorList(), 0).isOK());
    EXPECT_TRUE(validateSector(emptySectorList(), 0).isOK());
    auto t3 = table(2, {1, 2, endOfChain});
    for (std::int64_t s : {0, 1, 2}) EXPECT_TRUE(validateSectorChain(t3, s).isOK());

    struct Case {
        SectorList t;
        bool chain;
        std::int64_t id;
        std::string detail;
    };
    // Visited sectors are listed latest first: the table 1, 2, 1 leads from 0 to 1, 2 and 1 again
    // and prints [1,2,1,0]. A return to the start lists it once, as [1,0]. A free-sector mark does
    // not end a chain and counts as out of bounds.
    const Case cases[] = {
        {table(0, {0}), true, 0, "loop detected: 0 -> 0 in chain array (0,0) [(0,0)]"},
        {table(1, {1, 0}), true, 0, "loop detected: [1,0]"},
        {table(3, {1, 2, 1, endOfChain}), true, 0, "loop detected: [1,2,1,0]"},
        {table(1, {1, freeSect}), true, 0, "sector out of bounds (4294967295 in array (0,1) [(0,1),(1,4294967295)])"},
        {table(1, {1, endOfChain}), true, -1, "sector -1 not found in chain array (0,1) [(0,1),(1,4294967294)]"},
        {SectorList(), true, -1, "loop detected: []"},
        {SectorList(), true, 5, "sector out of bounds (5 in array (0,-1) [])"},
        {table(0, {endOfChain}), false, 1, "fatpos 1 out-of-bounds for SecID[(0,0)]"},
        {table(0, {endOfChain}), false, endOfChain, "fatpos 4294967294 out-of-bounds for SecID[(0,0)]"},
        {table(2, {2, 1, endOfChain}), false, 1, "Sector loop detected, SecID[1] = 1"},
    };
    for (const Case& c : cases) {
        auto r = c.chain ? validateSectorChain(c.t, c.id) : validateSector(c.t, c.id);
        ASSERT_TRUE(r.isFail()) << c.detail;
        // Comparing the whole error value also fixes its nesting, which a comparison of the
        // message text alone would not.
        EXPECT_EQ(r.error(), ErrorCause::StackInfo(c.chain ? "validateSectorChain" : "validateSector",
                                                   ErrorCause::InvalidData(c.detail)));
    }
    EXPECT_EQ(validateSectorChain(table(1, {1, 0}), 0).error().message(),
              "validateSectorChain: Invalid data: loop detected: [1,0]");
    // validateSector looks only at the entry asked for, so the self-link at 1 does not disturb
    // sectors 0 and 2.
    auto last = table(2, {2, 1, endOfChain});
    EXPECT_TRUE(validateSector(last, 0).isOK());
    EXPECT_TRUE(validateSector(last, 2).isOK());

    // The end-of-chain mark is returned as an ordinary value. Asking for its successor fails, so a
    // walk must test for it before the next lookup.
    EXPECT_EQ(nextSectorId(emptySectorList(), 0).value(), endOfChain);
    EXPECT_EQ(nextSectorId(emptySectorList(), 1).error().message(), "!!?: Out of bounds: 1 in (0,0)");
    EXPECT_TRUE(nextSectorId(emptySectorList(), endOfChain).isFail());
}

}  // namespace
}  // namespace svx
