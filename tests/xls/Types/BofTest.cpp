/*
 * Checks the two lowest steps of record decoding: mapping a two-byte id to a BofType, and reading
 * the four-byte header that pairs this kind with a payload size. An id outside the named kinds
 * becomes XLS_RECORD_UNKNOWN and carries the whole id, so mapping there and back loses nothing.
 * Reading a header leaves the payload in the rest and does not compare the stated size with it.
 * Other tests cover equality, input that is too short, and the Haskell-style text of both types.
 */
#include <gtest/gtest.h>

#include "xls/Data/XLS/Types/BOF.h"
#include "testsupport/Hex.h"

using namespace svx;
using svx::test::hex;

namespace {

// Needs at least two bytes: the value is taken even when the expectation before it has failed.
// Further bytes are ignored.
BofType kindOf(std::string_view bytes) {
    auto r = readBofType(hex(bytes));
    EXPECT_TRUE(r.isOK());
    return r.value().second;
}

}  // namespace

TEST(BofTypeTest, EveryNamedIdMapsToItsKindAndBack) {
    struct Case {
        WORD id;
        BofKind kind;
        // Serves both as the trace label and as the exact text expected from showsPrec.
        const char* name;
    };
    // A kind is checked here only if it has a row, so a new kind needs one. Some rows differ only
    // in the high byte, such as 0x0031 and 0x0231 or 0x0006 and 0x0406, and catch a mapping that
    // drops it.
    const std::vector<Case> cases = {
        {0x000A, BofKind::XLS_RECORD_EOF, "XLS_RECORD_EOF"},
        {0x0018, BofKind::XLS_RECORD_DEFINEDNAME, "XLS_RECORD_DEFINEDNAME"},
        {0x001C, BofKind::XLS_RECORD_NOTE, "XLS_RECORD_NOTE"},
        {0x0022, BofKind::XLS_RECORD_1904, "XLS_RECORD_1904"},
        {0x003C, BofKind::XLS_RECORD_CONTINUE, "XLS_RECORD_CONTINUE"},
        {0x003D, BofKind::XLS_RECORD_WINDOW1, "XLS_RECORD_WINDOW1"},
        {0x0042, BofKind::XLS_RECORD_CODEPAGE, "XLS_RECORD_CODEPAGE"},
        {0x005D, BofKind::XLS_RECORD_OBJ, "XLS_RECORD_OBJ"},
        {0x00E5, BofKind::XLS_RECORD_MERGEDCELLS, "XLS_RECORD_MERGEDCELLS"},
        {0x0055, BofKind::XLS_RECORD_DEFCOLWIDTH, "XLS_RECORD_DEFCOLWIDTH"},
        {0x007D, BofKind::XLS_RECORD_COLINFO, "XLS_RECORD_COLINFO"},
        {0x0085, BofKind::XLS_RECORD_BOUNDSHEET, "XLS_RECORD_BOUNDSHEET"},
        {0x0092, BofKind::XLS_RECORD_PALETTE, "XLS_RECORD_PALETTE"},
        {0x00BD, BofKind::XLS_RECORD_MULRK, "XLS_RECORD_MULRK"},
        {0x00BE, BofKind::XLS_RECORD_MULBLANK, "XLS_RECORD_MULBLANK"},
        {0x00D7, BofKind::XLS_RECORD_DBCELL, "XLS_RECORD_DBCELL"},
        {0x00E0, BofKind::XLS_RECORD_XF, "XLS_RECORD_XF"},
        {0x00EB, BofKind::XLS_RECORD_MSODRAWINGGROUP, "XLS_RECORD_MSODRAWINGGROUP"},
        {0x00EC, BofKind::XLS_RECORD_MSODRAWING, "XLS_RECORD_MSODRAWING"},
        {0x00FC, BofKind::XLS_RECORD_SST, "XLS_RECORD_SST"},
        {0x00FD, BofKind::XLS_RECORD_LABELSST, "XLS_RECORD_LABELSST"},
        {0x00FF, BofKind::XLS_RECORD_EXTSST, "XLS_RECORD_EXTSST"},
        {0x01B6, BofKind::XLS_RECORD_TXO, "XLS_RECORD_TXO"},
        {0x01B8, BofKind::XLS_RECORD_HYPERREF, "XLS_RECORD_HYPERREF"},
        {0x0201, BofKind::XLS_RECORD_BLANK, "XLS_RECORD_BLANK"},
        {0x0203, BofKind::XLS_RECORD_NUMBER, "XLS_RECORD_NUMBER"},
        {0x0204, BofKind::XLS_RECORD_LABEL, "XLS_RECORD_LABEL"},
        {0x0205, BofKind::XLS_RECORD_BOOLERR, "XLS_RECORD_BOOLERR"},
        {0x0207, BofKind::XLS_RECORD_STRING, "XLS_RECORD_STRING"},
        {0x0208, BofKind::XLS_RECORD_ROW, "XLS_RECORD_ROW"},
        {0x020B, BofKind::XLS_RECORD_INDEX, "XLS_RECORD_INDEX"},
        {0x0221, BofKind::XLS_RECORD_ARRAY, "XLS_RECORD_ARRAY"},
        {0x0225, BofKind::XLS_RECORD_DEFAULTROWHEIGHT, "XLS_RECORD_DEFAULTROWHEIGHT"},
        {0x0031, BofKind::XLS_RECORD_FONT, "XLS_RECORD_FONT"},
        {0x0231, BofKind::XLS_RECORD_FONT_ALT, "XLS_RECORD_FONT_ALT"},
        {0x023E, BofKind::XLS_RECORD_WINDOW2, "XLS_RECORD_WINDOW2"},
        {0x027E, BofKind::XLS_RECORD_RK, "XLS_RECORD_RK"},
        {0x0293, BofKind::XLS_RECORD_STYLE, "XLS_RECORD_STYLE"},
        {0x0006, BofKind::XLS_RECORD_FORMULA, "XLS_RECORD_FORMULA"},
        {0x0406, BofKind::XLS_RECORD_FORMULA_ALT, "XLS_RECORD_FORMULA_ALT"},
        {0x041E, BofKind::XLS_RECORD_FORMAT, "XLS_RECORD_FORMAT"},
        {0x0809, BofKind::XLS_RECORD_BOF, "XLS_RECORD_BOF"},
        {0x002F, BofKind::XLS_RECORD_FILEPASS, "XLS_RECORD_FILEPASS"},
        {0x00D6, BofKind::XLS_RECORD_RSTRING, "XLS_RECORD_RSTRING"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BofType t = bofTypeFromId(c.id);
        EXPECT_EQ(t, BofType(c.kind));
        // The way back must give the same id, which would fail if two ids were folded into one
        // kind.
        EXPECT_EQ(bofTypeId(t), c.id);
        // A named kind is its bare name at every precedence.
        EXPECT_EQ(showsPrec(0, t, ""), c.name);
        // Precedences 10 and 11 lie on either side of the point where a constructor with arguments
        // gains parentheses. A bare name has none to gain.
        EXPECT_EQ(showsPrec(10, t, ""), c.name);
        EXPECT_EQ(showsPrec(11, t, ""), c.name);
    }
}

TEST(BofTypeTest, OtherIdsStayUnknownWithTheirWholeId) {
    // Neighbours of named ids, ids sharing a low byte with one, and the ends.
    for (WORD id : {0x0000, 0xFFFF, 0x0200, 0x0202, 0x0206, 0x0209, 0x020A, 0x0009, 0x0409, 0x1031, 0x0A0A, 0x3100}) {
        SCOPED_TRACE(id);
        // Whole ids must match. 0x0A0A ends in the byte of EOF, 0x0409 in that of BOF (0x0809),
        // and 0x3100 is FONT with its bytes swapped.
        EXPECT_EQ(bofTypeFromId(id), XLS_RECORD_UNKNOWN(id));
        EXPECT_EQ(bofTypeId(bofTypeFromId(id)), id);
    }
    // Byte order: 31 00 is FONT, 00 31 is the unknown id 0x3100.
    EXPECT_EQ(kindOf("31 00"), BofType(BofKind::XLS_RECORD_FONT));
    EXPECT_EQ(kindOf("00 31"), XLS_RECORD_UNKNOWN(0x3100));
}

TEST(BofTypeTest, Equality) {
    EXPECT_EQ(XLS_RECORD_UNKNOWN(0x0200), XLS_RECORD_UNKNOWN(0x0200));
    EXPECT_NE(XLS_RECORD_UNKNOWN(0x0200), XLS_RECORD_UNKNOWN(0x0201));
    // Equality compares the form, not just the id: an unknown kind built by hand with EOF's id is
    // not EOF. Go through bofTypeFromId to get the named kind for 0x000A.
    EXPECT_NE(XLS_RECORD_UNKNOWN(0x000A), BofType(BofKind::XLS_RECORD_EOF));
    EXPECT_NE(BofType(BofKind::XLS_RECORD_FONT), BofType(BofKind::XLS_RECORD_FONT_ALT));
    // The extra parentheses are needed because the preprocessor would split the macro arguments at
    // the comma inside the braces.
    EXPECT_EQ((Bof{BofKind::XLS_RECORD_BOF, 16}), (Bof{BofKind::XLS_RECORD_BOF, 16}));
    EXPECT_NE((Bof{BofKind::XLS_RECORD_BOF, 16}), (Bof{BofKind::XLS_RECORD_BOF, 17}));
    EXPECT_NE((Bof{BofKind::XLS_RECORD_BOF, 16}), (Bof{BofKind::XLS_RECORD_EOF, 16}));
}

TEST(BofTest, HeaderDecoding) {
    auto eof = readBof(hex("0A 00 00 00"));
    ASSERT_TRUE(eof.isOK());
    EXPECT_EQ(eof.value().second, (Bof{BofKind::XLS_RECORD_EOF, 0}));
    EXPECT_TRUE(eof.value().first.empty());

    // Only the four header bytes are taken. The 16 bytes that the size announces are left for the
    // caller to read.
    auto bof = readBof(hex("09 08 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"));
    ASSERT_TRUE(bof.isOK());
    EXPECT_EQ(bof.value().second, (Bof{BofKind::XLS_RECORD_BOF, 16}));
    EXPECT_EQ(bof.value().first, hex("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"));

    // A size of 65535 with no payload behind it is still a good header. Checking the length
    // against the input is left to the record decoder. FF FF reads as unsigned, not as -1.
    auto big = readBof(hex("00 02 FF FF"));
    ASSERT_TRUE(big.isOK());
    EXPECT_EQ(big.value().second, (Bof{XLS_RECORD_UNKNOWN(0x0200), 65535}));

    EXPECT_EQ(byteCount(Bof{}), 4);
    EXPECT_EQ(byteCount(BofType{}), 2);
}

TEST(BofTest, ShortInputFailsWithEndOfBuffer) {
    // These are the lengths from 0 to 3 bytes, each short of a header.
    for (const char* bytes : {"", "0A", "0A 00", "0A 00 00"}) {
        SCOPED_TRACE(bytes);
        // Runs the generic fromByteString parser, so this entry point is held to the same error as
        // readBof.
        auto r = runFromByteString(fromByteString<Bof>(), hex(bytes));
        ASSERT_TRUE(r.isFail());
        EXPECT_EQ(r.error(), ErrorCause::Unknown("Unexpected end of buffer"));
    }
    // Two bytes are a kind, though not a header.
    auto k = readBofType(hex("0A 00"));
    ASSERT_TRUE(k.isOK());
    EXPECT_TRUE(k.value().first.empty());
    EXPECT_TRUE(readBofType(hex("0A")).isFail());
}

TEST(BofTest, TextForms) {
    // The id prints in decimal, so 0x0200 appears as 512.
    EXPECT_EQ(show(XLS_RECORD_UNKNOWN(512)), "XLS_RECORD_UNKNOWN 512");
    EXPECT_EQ(showsPrec(10, XLS_RECORD_UNKNOWN(512), ""), "XLS_RECORD_UNKNOWN 512");
    EXPECT_EQ(showsPrec(11, XLS_RECORD_UNKNOWN(512), ""), "(XLS_RECORD_UNKNOWN 512)");
    EXPECT_EQ(show(XLS_RECORD_UNKNOWN(0)), "XLS_RECORD_UNKNOWN 0");
    EXPECT_EQ(show(XLS_RECORD_UNKNOWN(0xFFFF)), "XLS_RECORD_UNKNOWN 65535");
    EXPECT_EQ(show(XLS_RECORD_UNKNOWN(10)), "XLS_RECORD_UNKNOWN 10");

    EXPECT_EQ(show(Bof{BofKind::XLS_RECORD_BOF, 16}), "Bof {bof_type = XLS_RECORD_BOF, bof_size = 16}");
    // Record braces do not replace the parentheses: at precedence 11 the whole value is still
    // wrapped.
    EXPECT_EQ(showsPrec(11, Bof{BofKind::XLS_RECORD_BOF, 16}, ""),
              "(Bof {bof_type = XLS_RECORD_BOF, bof_size = 16})");
    // A field value starts again at precedence 0, so the unknown kind has no parentheses of its
    // own inside the braces.
    EXPECT_EQ(showsPrec(11, Bof{XLS_RECORD_UNKNOWN(0x0200), 10}, ""),
              "(Bof {bof_type = XLS_RECORD_UNKNOWN 512, bof_size = 10})");
    // A negative field prints bare, while a positional argument would read (-1). Decoding yields
    // sizes from 0 to 65535, so this value can only be built by hand.
    EXPECT_EQ(show(Bof{BofKind::XLS_RECORD_EOF, -1}), "Bof {bof_type = XLS_RECORD_EOF, bof_size = -1}");
    EXPECT_EQ(show(Bof{BofKind::XLS_RECORD_EOF, 65535}), "Bof {bof_type = XLS_RECORD_EOF, bof_size = 65535}");

    // List elements are also shown at precedence 0, and the separator is a comma without a space.
    EXPECT_EQ(showList(std::vector<BofType>{BofKind::XLS_RECORD_EOF, XLS_RECORD_UNKNOWN(512)}, ""),
              "[XLS_RECORD_EOF,XLS_RECORD_UNKNOWN 512]");
    EXPECT_EQ(showList(std::vector<Bof>{{BofKind::XLS_RECORD_BOF, 16}, {BofKind::XLS_RECORD_EOF, 0}}, ""),
              "[Bof {bof_type = XLS_RECORD_BOF, bof_size = 16},Bof {bof_type = XLS_RECORD_EOF, bof_size = 0}]");
    EXPECT_EQ(showList(std::vector<BofType>{}, ""), "[]");
    EXPECT_EQ(showList(std::vector<Bof>{}, ""), "[]");
}
