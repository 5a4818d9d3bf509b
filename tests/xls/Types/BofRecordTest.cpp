/*
 * Decodes hand-written BIFF records from hex and checks the BofRecord variant that comes out, its
 * size and its printed text. Each input is a two-byte id and a two-byte payload length, both low
 * byte first, followed by the payload. Good input goes through decodeOK, which also ties byteCount
 * to the bytes consumed, and short input through expectEndOfBuffer. The tests then name the
 * expected alternative with std::get, which throws and so fails the test when the id was mapped to
 * another kind. The tests share no mutable state and need no order.
 */
#include <gtest/gtest.h>

#include "xls/Data/XLS/Types/BofRecord.h"
#include "testsupport/Hex.h"

using namespace svx;
using svx::test::cat;
using svx::test::hex;
using svx::test::repeatByte;

namespace {

// Shared by two situations: input that ends too early, and a stated length too small for the
// fields of its kind.
const ErrorCause kEnd = ErrorCause::Unknown("Unexpected end of buffer");

// Uses EXPECT because gtest's fatal ASSERT macros compile only in functions returning void. A
// failed decode therefore has to return some record.
BofRecord decodeOK(const ByteString& in, ByteString* rest = nullptr) {
    auto r = readBofRecord(in);
    EXPECT_TRUE(r.isOK()) << (r.isFail() ? r.error().message() : "");
    // A two-byte length cannot decode to -99, so the placeholder does not pass for a real record.
    // This return comes before rest is written, which then keeps its earlier contents.
    if (r.isFail()) return BofRecord_EOF{-99};
    // The record took exactly the bytes between the input and the rest.
    EXPECT_EQ(byteCount(r.value().second), in.length() - r.value().first.length());
    if (rest) *rest = r.value().first;
    return r.value().second;
}

void expectEndOfBuffer(const ByteString& in) {
    // The ASSERT below keeps error() from being asked of a success. It leaves only this helper, so
    // the calling test goes on.
    auto r = readBofRecord(in);
    ASSERT_TRUE(r.isFail());
    EXPECT_EQ(r.error(), kEnd);
}

}  // namespace

TEST(BofRecordTest, EndOfFileRecord) {
    ByteString rest;
    BofRecord r = decodeOK(hex("0A 00 00 00"), &rest);
    ASSERT_TRUE(std::holds_alternative<BofRecord_EOF>(r));
    EXPECT_TRUE(bofIsEof(r));
    EXPECT_EQ(byteCount(r), 4);
    EXPECT_TRUE(rest.empty());

    // The stated length is 0, so 09 08 already belongs to the next record and must stay in the
    // rest.
    decodeOK(hex("0A 00 00 00 09 08"), &rest);
    EXPECT_EQ(rest, hex("09 08"));

    // An EOF with a payload is still EOF; the payload must be there.
    EXPECT_TRUE(bofIsEof(decodeOK(hex("0A 00 02 00 01 02"))));
    // Four payload bytes are stated and two are there.
    expectEndOfBuffer(hex("0A 00 04 00 01 02"));
    // This id is 0x020A. It shares its low byte with EOF (0x000A), so a decoder looking at the
    // first byte alone would fail here.
    EXPECT_FALSE(bofIsEof(decodeOK(hex("0A 02 00 00"))));
}

TEST(BofRecordTest, SmallFieldRecords) {
    auto r1904 = std::get<BofRecord_1904>(decodeOK(hex("22 00 02 00 01 00")));
    EXPECT_EQ(r1904.size, 2);
    EXPECT_TRUE(r1904.is1904);
    // The payload word is 0x0100, which is not zero and still reads as false. The flag is thus not
    // a plain nonzero test on the word.
    EXPECT_FALSE(std::get<BofRecord_1904>(decodeOK(hex("22 00 02 00 00 01"))).is1904);
    expectEndOfBuffer(hex("22 00 00 00"));

    auto cp = std::get<BofRecord_CODEPAGE>(decodeOK(hex("42 00 02 00 E4 04")));
    EXPECT_EQ(cp.size, 2);
    EXPECT_EQ(cp.codePage, 0x04E4);

    ByteString rest;
    // Version and substream type use 4 of the 16 payload bytes. The 12 filler bytes must be
    // skipped by length, or the rest would begin with AB instead of the EOF header.
    auto bof = std::get<BofRecord_BOF>(
        decodeOK(cat({hex("09 08 10 00 00 06 05 00"), repeatByte(0xAB, 12), hex("0A 00 00 00")}), &rest));
    EXPECT_EQ(bof.size, 16);
    EXPECT_EQ(bof.version, 0x0600);
    EXPECT_EQ(bof.substreamType, 5);
    EXPECT_EQ(rest, hex("0A 00 00 00"));
}

TEST(BofRecordTest, MultiCellRecords) {
    auto mb = std::get<BofRecord_MULBLANK>(decodeOK(hex("BE 00 0A 00 03 00 01 00 0F 00 0F 00 02 00")));
    EXPECT_EQ(mb.size, 10);
    EXPECT_EQ(mb.row, 3);
    EXPECT_EQ(mb.firstCol, 1);
    // Row and first column take 4 of the 10 bytes. The other 6 stay raw and unsplit, including the
    // closing word 02 00.
    EXPECT_EQ(mb.rest, hex("0F 00 0F 00 02 00"));

    // Four bytes are the smallest payload accepted here, and FF FF reads as unsigned 65535, not
    // -1.
    auto empty = std::get<BofRecord_MULRK>(decodeOK(hex("BD 00 04 00 FF FF FF FF")));
    EXPECT_EQ(empty.row, 65535);
    EXPECT_EQ(empty.firstCol, 65535);
    EXPECT_TRUE(empty.rest.empty());
    expectEndOfBuffer(hex("BD 00 03 00 01 00 02"));
}

TEST(BofRecordTest, MulRkEntriesReadOnlyWholeGroups) {
    // Row 2, first column 1: three groups and the last-column word.
    auto r = std::get<BofRecord_MULRK>(decodeOK(
        hex("BD 00 18 00 02 00 01 00  0F 00 01 00 00 00  10 00 02 00 00 00  11 00 03 00 00 00  03 00")));
    // The length 0x18 is 24: 4 bytes of row and column, 3 groups of 6, and 2 for the last word.
    // Columns are counted up from the first, giving 1, 2 and 3.
    auto entries = mulRkEntries(r);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].col, 1);
    EXPECT_EQ(entries[0].xf, 15);
    EXPECT_EQ(entries[0].rk, 1u);
    EXPECT_EQ(entries[2].col, 3);
    EXPECT_EQ(entries[2].rk, 3u);
    EXPECT_EQ(mulRkLastColumn(r), 3);

    // Lengths other than 6n + 2: whatever whole groups there are, no more.
    struct Case {
        std::size_t restLength;
        std::size_t groups;
    };
    // 65531 is the longest rest a two-byte length allows, 65535 less the 4 bytes before it. It
    // holds 10921 groups (65526 bytes) with 5 bytes left over.
    for (Case c : {Case{0, 0}, Case{5, 0}, Case{6, 1}, Case{7, 1}, Case{8, 1}, Case{13, 2}, Case{65531, 10921}}) {
        SCOPED_TRACE(c.restLength);
        BofRecord_MULRK m{static_cast<std::int64_t>(c.restLength + 4), 0, 65535, repeatByte(0xFF, c.restLength)};
        EXPECT_EQ(mulRkEntries(m).size(), c.groups);
        // The last column comes from the group count, not from the stored word. With no groups it
        // is 65534 although the filler could be read as 65535, and with two groups it is 65536, so
        // the result must be wider than 16 bits.
        EXPECT_EQ(mulRkLastColumn(m), 65535 + static_cast<std::int64_t>(c.groups) - 1);
    }
}

TEST(BofRecordTest, CellRecordsByKind) {
    // Row 1, column 2, XF 15, then 1.0 as a little-endian double. One payload serves all the ids
    // because the value bytes are kept raw whatever the kind.
    const ByteString payload = hex("01 00 02 00 0F 00 00 00 00 00 00 00 F0 3F");
    struct Case {
        const char* id;
        ColType type;
    };
    // Ids 04 02 and D6 00 both give CtLabel, so the id cannot be recovered from col_type alone.
    for (Case c : {Case{"7E 02", ColType::CtRK}, Case{"03 02", ColType::CtNumber}, Case{"FD 00", ColType::CtLabelSST},
                   Case{"01 02", ColType::CtBlank}, Case{"04 02", ColType::CtLabel}, Case{"06 00", ColType::CtFormula},
                   Case{"06 04", ColType::CtFormulaAlt}, Case{"05 02", ColType::CtBoolErr},
                   Case{"D6 00", ColType::CtLabel}}) {
        SCOPED_TRACE(c.id);
        auto cell = std::get<BofRecord_COL>(decodeOK(cat({hex(c.id), hex("0E 00"), payload})));
        EXPECT_EQ(cell.size, 14);
        EXPECT_EQ(cell.col.col_type, c.type);
        EXPECT_EQ(cell.col.col_row, 1);
        EXPECT_EQ(cell.col.col_col, 2);
        EXPECT_EQ(cell.col.col_xf, 15);
        EXPECT_EQ(cell.col.col_value, hex("00 00 00 00 00 00 F0 3F"));
        // A cell record needs its six leading bytes.
        expectEndOfBuffer(cat({hex(c.id), hex("05 00 01 00 02 00 0F")}));
    }
    // STRING keeps only its length.
    EXPECT_EQ(std::get<BofRecord_STRING>(decodeOK(cat({hex("07 02 0E 00"), payload}))).size, 14);
}

TEST(BofRecordTest, RichTextLabelKeepsTheTextBytesOfALabel) {
    // BIFF5 RSTRING: row 0, column 1, XF 15, byte count 3 "Ab\xE4", then one
    // formatting run (count byte and two bytes per run).
    auto cell = std::get<BofRecord_COL>(decodeOK(hex("D6 00 0E 00 00 00 01 00 0F 00 03 00 41 62 E4 01 00 05")));
    EXPECT_EQ(cell.col.col_type, ColType::CtLabel);
    EXPECT_EQ(cell.col.col_col, 1);
    // The value is the 14 payload bytes less the 6 leading ones. The formatting run 01 00 05 is
    // still attached, so a reader of the text has to stop after the stated 3 bytes.
    EXPECT_EQ(cell.col.col_value, hex("03 00 41 62 E4 01 00 05"));
}

TEST(BofRecordTest, EncryptedWorkbookMarkerIsRecognised) {
    auto fp = decodeOK(hex("2F 00 06 00 00 00 01 02 03 04"));
    ASSERT_TRUE(std::holds_alternative<BofRecord_FILEPASS>(fp));
    // Only the length survives decoding; the six payload bytes are consumed but not kept.
    EXPECT_EQ(std::get<BofRecord_FILEPASS>(fp).size, 6);
    EXPECT_EQ(show(fp), "BofRecord_FILEPASS 6");
}

TEST(BofRecordTest, UnknownAndRawPayloadRecords) {
    auto u = std::get<BofRecord_Unknown>(decodeOK(cat({hex("00 02 0E 00"), repeatByte(7, 14)})));
    EXPECT_EQ(u.size, 14);
    // The id bytes 00 02 are low byte first, and the whole id is kept because the kind alone would
    // not tell which record this was.
    EXPECT_EQ(u.id, 0x0200);
    EXPECT_EQ(u.payload, repeatByte(7, 14));
    // Kinds that keep their payload raw have no minimum length, unlike those that read fields.
    EXPECT_TRUE(std::get<BofRecord_CONTINUE>(decodeOK(hex("3C 00 00 00"))).payload.empty());
    EXPECT_TRUE(std::get<BofRecord_XF>(decodeOK(hex("E0 00 00 00"))).payload.empty());
    EXPECT_TRUE(std::get<BofRecord_Unknown>(decodeOK(hex("34 12 00 00"))).payload.empty());
}

TEST(BofRecordTest, PayloadDecodersNeverReadIntoTheNextRecord) {
    // WINDOW1 of 17 bytes fails although an EOF record follows; of 20 it
    // decodes the first 18.
    expectEndOfBuffer(cat({hex("3D 00 11 00"), repeatByte(1, 17), hex("0A 00 00 00")}));
    auto w = std::get<BofRecord_WINDOW1>(decodeOK(cat({hex("3D 00 14 00"), repeatByte(1, 20)})));
    EXPECT_EQ(w.window.wind1_wTabRatio, 0x0101);

    // Length 0 for every kind that reads fields.
    for (const char* id : {"31 00", "31 02", "08 02", "FC 00", "85 00", "3D 00", "1E 04", "09 08", "42 00", "22 00",
                           "BD 00", "BE 00", "7E 02", "03 02", "FD 00", "01 02", "04 02", "05 02", "06 00", "06 04",
                           "D6 00"}) {
        SCOPED_TRACE(id);
        // The EOF record that follows offers four more bytes. For an id needing only two, such as
        // 22 00, they would be enough if the decoder ignored the stated length.
        expectEndOfBuffer(cat({hex(id), hex("00 00 0A 00 00 00")}));
    }
    // Kinds that read nothing accept an empty payload.
    for (const char* id : {"18 00", "1C 00", "5D 00", "E5 00", "55 00", "7D 00", "92 00", "D7 00", "EB 00", "EC 00",
                           "FF 00", "B6 01", "B8 01", "07 02", "0B 02", "21 02", "25 02", "3E 02", "93 02", "2F 00"}) {
        SCOPED_TRACE(id);
        // The result is dropped because the checks inside decodeOK are the test: success, and a
        // byteCount of just the 4 header bytes.
        decodeOK(cat({hex(id), hex("00 00")}));
    }
    // A length that overruns the input fails, whatever the kind.
    expectEndOfBuffer(hex("34 12 05 00 01 02 03 04"));
    // The input stops after the id, so the header itself is incomplete.
    expectEndOfBuffer(hex("0A 00"));
}

TEST(BofRecordTest, PayloadRecordsDecodeTheirStructures) {
    auto sheet = std::get<BofRecord_BOUNDSHEET>(decodeOK(hex("85 00 0E 00 00 10 00 00 00 00 06 00 53 68 65 65 74 31")));
    // The offset bytes 00 10 00 00 are 0x1000, or 4096. The name below keeps its two count bytes.
    EXPECT_EQ(sheet.sheet.sheet_filepos, 4096);
    EXPECT_EQ(sheet.sheet.sheet_name, hex("06 00 53 68 65 65 74 31"));

    auto fmt = std::get<BofRecord_FORMAT>(decodeOK(hex("1E 04 08 00 A4 00 03 00 00 30 2E 30")));
    EXPECT_EQ(fmt.format.format_index, 164);
    EXPECT_EQ(fmt.format.format_string, hex("03 00 00 30 2E 30"));

    auto font = std::get<BofRecord_FONT_ALT>(decodeOK(cat({hex("31 02 0E 00"), repeatByte(0, 14)})));
    EXPECT_TRUE(font.font.font_name.empty());

    auto sst = std::get<BofRecord_SST>(decodeOK(hex("FC 00 0E 00 05 00 00 00 01 00 00 00 03 00 00 41 42 43")));
    EXPECT_EQ(sst.sst.sst_num, 5);
    EXPECT_EQ(sst.sst.sst_numofstr, 1);
    // The bytes after the two counts are held as one piece, and sst_strings stays empty: decoding
    // the record does not parse the strings.
    ASSERT_EQ(sst.sst.sst_buffer.size(), 1u);
    EXPECT_TRUE(sst.sst.sst_strings.empty());

    auto row = std::get<BofRecord_ROW>(decodeOK(hex("08 02 10 00 03 00 00 00 05 00 FF 00 00 00 00 00 00 01 0F 00")));
    EXPECT_EQ(row.row.row_index, 3);
    EXPECT_EQ(row.row.row_lcell, 5);
}

TEST(BofRecordTest, TextForms) {
    EXPECT_EQ(show(BofRecord(BofRecord_EOF{0})), "BofRecord_EOF 0");
    // A constructor with arguments gets parentheses above precedence 10, following Haskell's
    // showsPrec.
    EXPECT_EQ(showsPrec(11, BofRecord(BofRecord_EOF{0}), ""), "(BofRecord_EOF 0)");
    EXPECT_EQ(showsPrec(10, BofRecord(BofRecord_EOF{0}), ""), "BofRecord_EOF 0");
    // A negative argument has its own parentheses even where the record has none.
    EXPECT_EQ(show(BofRecord(BofRecord_EOF{-1})), "BofRecord_EOF (-1)");
    EXPECT_EQ(showsPrec(11, BofRecord(BofRecord_EOF{-1}), ""), "(BofRecord_EOF (-1))");
    EXPECT_EQ(show(BofRecord(BofRecord_BOF{16, 0x0600, 5})), "BofRecord_BOF 16 1536 5");
    EXPECT_EQ(show(BofRecord(BofRecord_1904{2, false})), "BofRecord_1904 2 False");
    EXPECT_EQ(show(BofRecord(BofRecord_CODEPAGE{2, 437})), "BofRecord_CODEPAGE 2 437");
    EXPECT_EQ(show(BofRecord(BofRecord_ROW{16, ROW{0, 0, 3, 255, 0, 0, 256, 15}})),
              "BofRecord_ROW 16 (ROW {row_index = 0, row_fcell = 0, row_lcell = 3, row_height = 255, "
              "row_notused1 = 0, row_notused2 = 0, row_flags = 256, row_xf = 15})");
    EXPECT_EQ(show(BofRecord(BofRecord_Unknown{0, 0x1234, ByteString()})), "BofRecord_Unknown 0 4660 \"\"");
    EXPECT_EQ(show(BofRecord(BofRecord_MULBLANK{10, 3, 1, hex("0F 00")})), "BofRecord_MULBLANK 10 3 1 \"\\SI\\NUL\"");
    EXPECT_EQ(showList(std::vector<BofRecord>{BofRecord_BOF{16, 0x0600, 5}, BofRecord_EOF{0}}, ""),
              "[BofRecord_BOF 16 1536 5,BofRecord_EOF 0]");
    EXPECT_EQ(showList(std::vector<BofRecord>{}, ""), "[]");

    // Payload structures stand in parentheses at every precedence.
    BofRecord f = BofRecord_FORMAT{4, Format{164, ByteString()}};
    EXPECT_EQ(show(f), "BofRecord_FORMAT 4 (Format 164 \"\")");
    BofRecord c = BofRecord_COL{6, COL{ColType::CtBlank, 1, 2, 15, ByteString()}};
    EXPECT_EQ(show(c), "BofRecord_COL 6 (COL {col_type = CtBlank, col_row = 1, col_col = 2, col_xf = 15, col_value = \"\"})");
    BofRecord s = BofRecord_BOUNDSHEET{6, Sheet{0, UnknownSheet(3), true, ByteString()}};
    EXPECT_EQ(show(s), "BofRecord_BOUNDSHEET 6 (Sheet {sheet_filepos = 0, sheet_type = UnknownSheet '3', "
                       "sheet_visibility = True, sheet_name = \"\"})");
    BofRecord sst = BofRecord_SST{8, SST{1, 2, {hex("41")}, {"\xC3\xA9"}}};
    // The buffer pieces print as one string, not as a list. The UTF-8 pair C3 A9 is one character,
    // U+00E9, and prints as the decimal escape 233.
    EXPECT_EQ(show(sst), "BofRecord_SST 8 (SST {sst_num = 1, sst_numofstr = 2, sst_buffer = \"A\", "
                         "sst_strings = [\"\\233\"]})");
    BofRecord w = BofRecord_WINDOW1{18, Wind1{}};
    EXPECT_EQ(show(w), "BofRecord_WINDOW1 18 (Wind1 {wind1_xWn = 0, wind1_yWn = 0, wind1_dxWn = 0, wind1_dyWn = 0, "
                       "wind1_grbit = 0, wind1_itabCur = 0, wind1_itabFirst = 0, wind1_ctabSel = 0, "
                       "wind1_wTabRatio = 0})");
    BofRecord font = BofRecord_FONT{14, Font{}};
    EXPECT_EQ(show(font), "BofRecord_FONT 14 (Font {font_height = 0, font_flag = 0, font_color = 0, font_bold = 0, "
                          "font_escapement = 0, font_underline = False, font_family = 0, font_charset = 0, "
                          "font_name = \"\"})");
}
