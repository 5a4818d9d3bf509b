/*
 * Checks the decoders for the structures inside record payloads (fonts, formats, XF entries,
 * sheets, windows, rows and cells) and the text they print. Each decoder is given the payload
 * without its record header and returns the unread bytes together with the value. Layouts have a
 * fixed part that must be complete; fonts, formats, sheets and cells then keep the remaining bytes
 * raw as their last field. Good input passes through ok and short input through expectEnd. Some
 * tests run the parser form through runFromByteString, which has to agree with the direct read
 * functions.
 */
#include <gtest/gtest.h>

#include "xls/Data/XLS/Types/Font.h"
#include "xls/Data/XLS/Types/Sheet.h"
#include "xls/Data/XLS/Types/XF.h"
#include "xls/Data/XLS/Types/XlsStruct.h"
#include "testsupport/Hex.h"

using namespace svx;
using svx::test::cat;
using svx::test::hex;
using svx::test::repeatByte;

namespace {

const ErrorCause kEnd = ErrorCause::Unknown("Unexpected end of buffer");

// Works for the result of each decoder here, since only the error is looked at. The ASSERT stops
// before error() is asked of a success.
template <class T>
void expectEnd(const Parsed<T>& r) {
    ASSERT_TRUE(r.isFail());
    EXPECT_EQ(r.error(), kEnd);
}

// Returns a copy of the rest and the value, so callers may bind names to it although the Parsed
// argument is usually a temporary.
template <class T>
std::pair<ByteString, T> ok(const Parsed<T>& r) {
    EXPECT_TRUE(r.isOK()) << (r.isFail() ? r.error().message() : "");
    return r.value();
}

}  // namespace

TEST(FontTest, DecodesFixedFieldsAndKeepsTheNameRaw) {
    // Five words fill offsets 0 to 9, then come underline, family and charset at 10 to 12. The
    // byte 99 at offset 13 reaches no field, and the name starts at 14.
    auto [rest, f] = ok(readFont(hex("C8 00 02 00 FF 7F BC 02 00 00 01 02 EE 99 05 00 41 72 69 61 6C")));
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(f.font_height, 200);
    EXPECT_EQ(f.font_flag, 2);
    EXPECT_EQ(f.font_color, 0x7FFF);
    EXPECT_EQ(f.font_bold, 700);
    EXPECT_EQ(f.font_escapement, 0);
    EXPECT_TRUE(f.font_underline);
    EXPECT_EQ(f.font_family, 2);
    EXPECT_EQ(f.font_charset, 238);
    EXPECT_EQ(f.font_name, hex("05 00 41 72 69 61 6C"));
    // 14 fixed bytes, counting the skipped one, and 7 of name.
    EXPECT_EQ(byteCount(f), 21);

    // The shortest font: 14 bytes and an empty name. The odd filler 77 shows again that the last
    // fixed byte is passed over.
    auto [r14, f14] = ok(readFont(cat({repeatByte(0xFF, 10), hex("00 FF 00 77")})));
    EXPECT_EQ(f14.font_height, 65535);
    EXPECT_FALSE(f14.font_underline);
    EXPECT_EQ(f14.font_family, 255);
    EXPECT_TRUE(f14.font_name.empty());
    EXPECT_EQ(byteCount(f14), 14);

    // The underline styles are not told apart; each of these nonzero bytes becomes true.
    for (const char* u : {"01", "02", "21", "22", "FF"})
        EXPECT_TRUE(ok(readFont(cat({repeatByte(0, 10), hex(u), hex("00 00 00")}))).second.font_underline);

    // Thirteen bytes hold all the fields that are kept, but the skipped byte at offset 13 is still
    // required.
    expectEnd(readFont(repeatByte(0, 13)));
    expectEnd(readFont(ByteString()));
    expectEnd(runFromByteString(fromByteString<Font>(), repeatByte(0, 13)));
}

TEST(FontTest, FormatsAndTheFormatMap) {
    auto [rest, f] = ok(readFormat(hex("A4 00 03 00 00 30 2E 30")));
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(f.format_index, 164);
    EXPECT_EQ(f.format_string, hex("03 00 00 30 2E 30"));
    EXPECT_EQ(byteCount(f), 8);
    // The index alone is enough, and the string is then empty.
    EXPECT_TRUE(ok(readFormat(hex("A4 00"))).second.format_string.empty());
    expectEnd(readFormat(hex("A4")));

    FormatMap m;
    // The map is taken from addFormat's result each time, so the test does not depend on the
    // argument being changed in place.
    m = addFormat(m, Format{200, hex("01")});
    m = addFormat(m, Format{164, hex("02")});
    // A second format with index 200 replaces the first, which leaves two entries. The map is
    // ordered by index, so 164 comes first although it was added later.
    m = addFormat(m, Format{200, hex("03")});
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m.begin()->first, 164);
    EXPECT_EQ(m.at(200), hex("03"));

    EXPECT_EQ(show(Format{164, ByteString()}), "Format 164 \"\"");
    EXPECT_EQ(showsPrec(11, Format{164, hex("30 2E 30")}, ""), "(Format 164 \"0.0\")");
    EXPECT_EQ(show(Font{200, 0, 32767, 400, 0, true, 2, 0, hex("41")}),
              "Font {font_height = 200, font_flag = 0, font_color = 32767, font_bold = 400, font_escapement = 0, "
              "font_underline = True, font_family = 2, font_charset = 0, font_name = \"A\"}");
}

TEST(XfTest, BothLayouts) {
    // Twenty bytes: three words, four single bytes, two 32-bit values and a closing word. The two
    // decoders below read the same bytes differently from offset 6 on.
    const ByteString p = hex("14 00 A4 00 01 00 02 01 01 F4 FF FF FF FF 00 00 00 00 40 00");
    auto [rest8, x8] = ok(readXf8(p));
    EXPECT_TRUE(rest8.empty());
    EXPECT_EQ(x8.xf_font, 20);
    EXPECT_EQ(x8.xf_format, 164);
    EXPECT_EQ(x8.xf_type, 1);
    EXPECT_EQ(x8.xf_align, 2);
    EXPECT_EQ(x8.xf_rotation, 1);
    EXPECT_EQ(x8.xf_ident, 1);
    EXPECT_EQ(x8.xf_usedattr, 244);
    // Four FF bytes must come out as an unsigned value, so the field needs more than 32 signed
    // bits.
    EXPECT_EQ(x8.xf_linestyle, 4294967295);
    EXPECT_EQ(x8.xf_linecolor, 0);
    EXPECT_EQ(x8.xf_groundcolor, 64);

    // This layout takes 16 bytes. Only the first four words are stored, and the remaining 8 bytes
    // are consumed without being kept.
    auto [rest5, x5] = ok(runFromByteString(takeXf5(), p.slice(0, 16)));
    EXPECT_TRUE(rest5.empty());
    EXPECT_EQ(x5.xf_font, 20);
    EXPECT_EQ(x5.xf_format, 164);
    EXPECT_EQ(x5.xf_type, 1);
    // The bytes 02 01 are one word here, while readXf8 splits them into align 2 and rotation 1.
    EXPECT_EQ(x5.xf_align, 0x0102);
    // The bytes at these places are partly F4 and FF, so zeros show that the fields were left
    // unset, not that zeros were read.
    EXPECT_EQ(x5.xf_rotation + x5.xf_ident + x5.xf_usedattr + x5.xf_linestyle + x5.xf_linecolor + x5.xf_groundcolor,
              0);

    EXPECT_EQ(ok(runFromByteString(takeXf8(), cat({p, hex("01 02 03 04")}))).first, hex("01 02 03 04"));
    // One byte short of the 20-byte layout; the last check below does the same for the 16-byte
    // one.
    expectEnd(readXf8(p.slice(0, 19)));
    expectEnd(readXf8(ByteString()));
    expectEnd(readXf5(p.slice(0, 15)));
}

TEST(SheetTest, EntriesAndKinds) {
    auto [rest, s] = ok(readSheet(hex("00 10 00 00 00 00 06 00 53 68 65 65 74 31")));
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(s.sheet_filepos, 4096);
    EXPECT_FALSE(s.sheet_visibility);
    EXPECT_EQ(s.sheet_type, DialogSheet);
    EXPECT_EQ(s.sheet_name, hex("06 00 53 68 65 65 74 31"));
    // Four bytes of offset, one of visibility, one of type and eight of name.
    EXPECT_EQ(byteCount(s), 14);

    // Visibility at offset 4, type at offset 5, independent of each other.
    struct Case {
        const char* bytes;
        bool hidden;
        SheetType type;
    };
    // 01, 02 and 07 all count as hidden, so the exact visibility value is lost. An unlisted type
    // such as 03 or FF keeps its byte.
    for (Case c : {Case{"02 06", true, VisualBasicSheet}, Case{"01 00", true, DialogSheet},
                   Case{"00 01", false, MacroSheet}, Case{"00 02", false, ChartSheet},
                   Case{"07 03", true, UnknownSheet(3)}, Case{"00 FF", false, UnknownSheet(255)}}) {
        SCOPED_TRACE(c.bytes);
        auto e = ok(readSheet(cat({hex("FF FF FF FF"), hex(c.bytes)}))).second;
        EXPECT_EQ(e.sheet_filepos, 4294967295);
        EXPECT_EQ(e.sheet_visibility, c.hidden);
        EXPECT_EQ(e.sheet_type, c.type);
        EXPECT_TRUE(e.sheet_name.empty());
        EXPECT_EQ(byteCount(e), 6);
    }
    // Five bytes reach the visibility but not the type.
    expectEnd(readSheet(hex("00 10 00 00 00")));
    expectEnd(readSheet(ByteString()));
    expectEnd(readSheetType(ByteString()));
    EXPECT_EQ(ok(readSheetType(hex("06 99"))).first, hex("99"));

    EXPECT_EQ(UnknownSheet(3), UnknownSheet(3));
    EXPECT_NE(UnknownSheet(3), UnknownSheet(4));
    // A type byte of 0 decodes to DialogSheet, yet UnknownSheet(0) built by hand is a different
    // value.
    EXPECT_NE(UnknownSheet(0), DialogSheet);
    EXPECT_NE(DialogSheet, MacroSheet);
    EXPECT_EQ(byteCount(ChartSheet), 1);

    EXPECT_EQ(showList(std::vector<SheetType>{DialogSheet, MacroSheet, ChartSheet, VisualBasicSheet, UnknownSheet(3)},
                       ""),
              "[Worksheet or dialog sheet,Microsoft Excel 4.0 macro sheet,Chart sheet,Visual Basic sheet,"
              "UnknownSheet '3']");
    // Unlike an unknown record kind, this text gets no parentheses at precedence 11.
    EXPECT_EQ(showsPrec(11, UnknownSheet(255), ""), "UnknownSheet '255'");
    // The raw count bytes 06 00 are part of the name and show up as ACK and NUL.
    EXPECT_EQ(show(s), "Sheet {sheet_filepos = 4096, sheet_type = Worksheet or dialog sheet, sheet_visibility = False, "
                       "sheet_name = \"\\ACK\\NULSheet1\"}");
    EXPECT_EQ(showList(std::vector<Sheet>{Sheet{1, ChartSheet, true, ByteString()}}, ""),
              "[Sheet {sheet_filepos = 1, sheet_type = Chart sheet, sheet_visibility = True, sheet_name = \"\"}]");
}

TEST(XlsStructTest, WindowRecord) {
    // Nine words, low byte first: 68 01 is 0x0168, or 360, and the last one, 58 02, is 0x0258, or
    // 600.
    const ByteString p = hex("68 01 0E 01 5C 3A BE 23 38 00 02 00 00 00 01 00 58 02");
    auto [rest, w] = ok(readWind1(p));
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(show(w), "Wind1 {wind1_xWn = 360, wind1_yWn = 270, wind1_dxWn = 14940, wind1_dyWn = 9150, "
                       "wind1_grbit = 56, wind1_itabCur = 2, wind1_itabFirst = 0, wind1_ctabSel = 1, "
                       "wind1_wTabRatio = 600}");
    EXPECT_EQ(showsPrec(11, w, "").front(), '(');
    EXPECT_EQ(ok(readWind1(cat({p, hex("AB CD")}))).first, hex("AB CD"));
    EXPECT_EQ(ok(readWind1(repeatByte(0xFF, 18))).second.wind1_itabCur, 65535);
    // 17 is one byte short of the nine words.
    for (std::size_t n : {17u, 1u, 0u}) expectEnd(readWind1(p.slice(0, n)));
    EXPECT_EQ(byteCount(Wind1{}), 18);
}

TEST(XlsStructTest, RowRecord) {
    const ByteString p = hex("03 00 07 00 05 00 FF 00 00 00 00 00 00 01 0F 00");
    auto [rest, r] = ok(readRow(p));
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(r.row_index, 3);
    EXPECT_EQ(r.row_fcell, 7);  // above row_lcell, accepted as stored
    EXPECT_EQ(r.row_lcell, 5);
    EXPECT_EQ(r.row_height, 255);
    EXPECT_EQ(r.row_flags, 256);
    EXPECT_EQ(r.row_xf, 15);
    // Indices are unsigned, so FF FF is row 65535 and not -1.
    EXPECT_EQ(ok(readRow(repeatByte(0xFF, 16))).second.row_index, 65535);
    EXPECT_EQ(ok(runFromByteString(fromByteString<ROW>(), cat({p, hex("01 02 03 04")}))).first, hex("01 02 03 04"));
    expectEnd(readRow(p.slice(0, 15)));
    expectEnd(readRow(ByteString()));
    EXPECT_EQ(byteCount(ROW{}), 16);
    EXPECT_EQ(showList(std::vector<ROW>{ROW{3, 0, 5, 255, 0, 0, 256, 15}}, ""),
              "[ROW {row_index = 3, row_fcell = 0, row_lcell = 5, row_height = 255, row_notused1 = 0, "
              "row_notused2 = 0, row_flags = 256, row_xf = 15}]");
    EXPECT_EQ(showList(std::vector<ROW>{}, ""), "[]");
}

TEST(XlsStructTest, CellRecords) {
    // Six bytes are the minimum, and the value is then empty.
    auto [rest, blank] = ok(readCol(ColType::CtBlank, hex("01 00 02 00 0F 00")));
    EXPECT_TRUE(rest.empty());
    EXPECT_TRUE(blank.col_value.empty());

    auto [r2, num] = ok(runFromByteString(takeCol(ColType::CtNumber), hex("FF FF 03 00 00 80 00 00 00 00 00 00 F0 3F")));
    EXPECT_TRUE(r2.empty());
    EXPECT_EQ(num.col_row, 65535);
    EXPECT_EQ(num.col_col, 3);
    EXPECT_EQ(num.col_xf, 32768);
    // The value is everything after the sixth byte, with no length check of its own. The caller
    // must therefore cut the payload to its record first.
    EXPECT_EQ(num.col_value, hex("00 00 00 00 00 00 F0 3F"));

    // The kind does not change what is read.
    auto asRk = ok(readCol(ColType::CtRK, hex("FF FF 03 00 00 80 00 00 00 00 00 00 F0 3F"))).second;
    EXPECT_EQ(asRk.col_type, ColType::CtRK);
    EXPECT_EQ(asRk.col_value, num.col_value);

    for (std::size_t n = 0; n < 6; ++n) expectEnd(readCol(ColType::CtLabel, repeatByte(1, n)));

    EXPECT_EQ(show(blank), "COL {col_type = CtBlank, col_row = 1, col_col = 2, col_xf = 15, col_value = \"\"}");
    EXPECT_EQ(showList(std::vector<ColType>{ColType::CtRK, ColType::CtNumber, ColType::CtLabelSST, ColType::CtBlank,
                                            ColType::CtLabel, ColType::CtFormula, ColType::CtFormulaAlt,
                                            ColType::CtBoolErr},
                       ""),
              "[CtRK,CtNumber,CtLabelSST,CtBlank,CtLabel,CtFormula,CtFormulaAlt,CtBoolErr]");
    // Cell kinds are bare names and get no parentheses at precedence 11.
    EXPECT_EQ(showsPrec(11, ColType::CtRK, ""), "CtRK");
}

TEST(XlsStructTest, SummaryAndColumnInformationTexts) {
    Colinfo_data d{1, 3, 640, 15, 0};
    EXPECT_EQ(show(d), "Colinfo_data {cid_first = 1, cid_last = 3, cid_width = 640, cid_xf = 15, cid_flags = 0}");
    // A negative number in a braced field stands without parentheses.
    EXPECT_EQ(show(Colinfo_data{0, 0, 0, 0, -1}),
              "Colinfo_data {cid_first = 0, cid_last = 0, cid_width = 0, cid_xf = 0, cid_flags = -1}");
    EXPECT_EQ(show(ColInfo{2, {}}), "ColInfo {ci_count = 2, ci_col = []}");
    // The count says 1 while the list has two entries: both are printed as stored, and neither is
    // derived from the other.
    EXPECT_EQ(show(ColInfo{1, {d, Colinfo_data{}}}),
              "ColInfo {ci_count = 1, ci_col = [Colinfo_data {cid_first = 1, cid_last = 3, cid_width = 640, "
              "cid_xf = 15, cid_flags = 0},Colinfo_data {cid_first = 0, cid_last = 0, cid_width = 0, cid_xf = 0, "
              "cid_flags = 0}]}");
    EXPECT_EQ(showsPrec(11, ColInfo{0, {}}, ""), "(ColInfo {ci_count = 0, ci_col = []})");

    XlsSummaryInfo empty;
    EXPECT_EQ(show(empty), "XlsSummaryInfo {title = \"\", subject = \"\", author = \"\", keywords = \"\", "
                           "comment = \"\", lastAuthor = \"\", appName = \"\", category = \"\", manager = \"\", "
                           "company = \"\"}");
    XlsSummaryInfo titled;
    titled.title = hex("41 E9");
    // The byte E9 prints as the decimal escape 233. The first 31 characters end just after the
    // closing quote of the title.
    EXPECT_EQ(show(titled).substr(0, 31), "XlsSummaryInfo {title = \"A\\233\"");
    EXPECT_EQ(showList(std::vector<XlsSummaryInfo>{empty}, "").substr(0, 17), "[XlsSummaryInfo {");
}
