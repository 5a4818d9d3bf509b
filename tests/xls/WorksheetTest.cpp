// Single cells (addCell, numFromRk), the sheet grid (xls_parseWorkSheet) and
// its rows (ws_rows), on workbook streams built record by record.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/BiffBuilder.h"
#include "xls/Data/XLS/Types/SheetRecords.h"
#include "xls/Data/XLS/Types/WorkBook.h"
#include "xls/Data/XLS/Types/Worksheet.h"
#include "xls/Data/XLS/XlsFile.h"
#include "xls/Data/Table/XLS.h"

namespace svx {
namespace {

using namespace svx::test;

ByteString bytes(const Bytes& b) { return ByteString(std::vector<std::uint8_t>(b)); }

TableValue S(const std::string& s) { return TableValue::TString(s); }
TableValue R(double d) { return TableValue::TReal(d); }
TableValue B() { return TableValue::TBlank(); }

WorkBook book8(std::vector<std::string> strings = {}) {
    WorkBook wb = emptyWorkbook("UTF-8", ByteString(), ByteString(), ByteString());
    wb.wb_sst.sst_strings = std::move(strings);
    return wb;
}
WorkBook book5(std::int64_t codepage = 0) {
    WorkBook wb = book8();
    wb.wb_is5ver = true;
    wb.wb_codepage = codepage;
    return wb;
}

COL col(ColType t, const Bytes& value, std::int64_t row = 1, std::int64_t c = 2) {
    COL x;
    x.col_type = t;
    x.col_row = row;
    x.col_col = c;
    x.col_xf = 15;
    x.col_value = bytes(value);
    return x;
}

TEST(NumFromRk, DecodesEveryForm) {
    struct Case {
        std::uint32_t rk;
        double want;
    };
    const Case cases[] = {
        {0x3FF00000, 1.0},        {0x3FF00001, 0.01},      {0xC0000000, -2.0},      {0x405EC000, 123.0},
        {0x00000006, 1.0},        {0x00000007, 0.01},      {0x000004B2, 300.0},     {0xFFFFFFEE, -5.0},
        {0xFFFFFFFE, -1.0},       {0xFFFFFFFF, -0.01},     {0x80000002, -536870912.0},
        {0x7FFFFFFE, 536870911.0}, {0x00000000, 0.0},      {0x00000002, 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(numFromRk(c.rk), c.want) << std::hex << c.rk;
    EXPECT_TRUE(std::signbit(numFromRk(0x80000000)));  // the sign bit of a double RK
}

TEST(AddCell, NumbersAreAlwaysReal) {
    auto cell = addCell(book8(), col(ColType::CtRK, {0x06, 0, 0, 0}));
    ASSERT_TRUE(cell.isOK());
    EXPECT_EQ(cell.value().row, 1);
    EXPECT_EQ(cell.value().col, 2);
    EXPECT_TRUE(cell.value().value.isReal());
    EXPECT_EQ(cell.value().value, R(1.0));

    EXPECT_EQ(addCell(book8(), col(ColType::CtNumber, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F})).value().value, R(1.0));
    EXPECT_EQ(addCell(book8(), col(ColType::CtNumber, {0, 0, 0, 0, 0, 0, 0xF0, 0xBF, 9, 9})).value().value, R(-1.0));
}

TEST(AddCell, ShortValuesFail) {
    const std::pair<ColType, Bytes> cases[] = {
        {ColType::CtRK, {1, 2, 3}},
        {ColType::CtNumber, {0, 0, 0, 0, 0, 0, 0xF0}},
        {ColType::CtLabelSST, {0, 0, 0}},
        {ColType::CtBoolErr, {1}},
        {ColType::CtLabel, {3, 0, 0, 'a', 'b'}},
        {ColType::CtLabel, {1, 0, 1, 'a'}},
        {ColType::CtLabel, {1, 0}},
    };
    for (const auto& [t, v] : cases) {
        auto r = addCell(book8({"x"}), col(t, v));
        ASSERT_TRUE(r.isFail()) << static_cast<int>(t);
        EXPECT_EQ(r.error().message(), "Unexpected end of buffer");
    }
    EXPECT_TRUE(addCell(book5(), col(ColType::CtLabelSST, {0})).isFail());
    EXPECT_TRUE(addCell(book5(), col(ColType::CtLabel, {2, 0, 'a'})).isFail());
}

TEST(AddCell, Labels) {
    struct Case {
        Bytes value;
        std::string want;
    };
    const Case biff8[] = {
        {{2, 0, 0x00, 'H', 'i'}, "Hi"},
        {{2, 0, 0x01, 'H', 0, 'i', 0}, "Hi"},
        {{1, 0, 0x01, 0xAC, 0x20}, "\u20AC"},
        {{3, 0, 0x00, 0xE4, 0xF6, 0xFC}, "\u00E4\u00F6\u00FC"},
        {{0, 0, 0x00}, ""},
        // a surrogate pair is one character; a lone surrogate is U+FFFD
        {{2, 0, 0x01, 0x3D, 0xD8, 0x00, 0xDE}, "\U0001F600"},
        {{2, 0, 0x01, 0x3D, 0xD8, 'x', 0}, "\uFFFDx"},
    };
    for (const Case& c : biff8) {
        auto r = addCell(book8(), col(ColType::CtLabel, c.value));
        ASSERT_TRUE(r.isOK()) << c.want;
        EXPECT_TRUE(r.value().value.isString());
        EXPECT_EQ(r.value().value, S(c.want));
    }
    // BIFF5: no option byte; the bytes are in the workbook's code page.
    EXPECT_EQ(addCell(book5(), col(ColType::CtLabel, {2, 0, 'H', 'i'})).value().value, S("Hi"));
    EXPECT_EQ(addCell(book5(), col(ColType::CtLabel, {2, 0, 0x01, 'i'})).value().value, S("\x01i"));
}

// BIFF5 texts follow the CODEPAGE record; Windows-1252 without one, for 1200
// and for a code page the C library does not know.
TEST(AddCell, Biff5LabelsFollowTheCodePage) {
    const Bytes euroQuotes = {5, 0, 0x80, 0x84, 0x96, 0xE4, 0xDF};  // € „ – ä ß in 1252
    for (std::int64_t cp : {0, 1252, 1200, 4242}) {
        EXPECT_EQ(addCell(book5(cp), col(ColType::CtLabel, euroQuotes)).value().value,
                  S("\u20AC\u201E\u2013\u00E4\u00DF"))
            << cp;
    }
    const Bytes privet = {6, 0, 0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2};  // Привет in 1251
    EXPECT_EQ(addCell(book5(1251), col(ColType::CtLabel, privet)).value().value, S("Привет"));
    const Bytes mac = {2, 0, 0x8A, 0xA7};  // ä ß in Mac Roman
    EXPECT_EQ(addCell(book5(10000), col(ColType::CtLabel, mac)).value().value, S("\u00E4\u00DF"));
}

TEST(AddCell, SharedStrings) {
    WorkBook wb = book8({"eins", "zwei", "drei"});
    EXPECT_EQ(addCell(wb, col(ColType::CtLabelSST, {0, 0, 0, 0})).value().value, S("eins"));
    EXPECT_EQ(addCell(wb, col(ColType::CtLabelSST, {2, 0, 0, 0})).value().value, S("drei"));
    auto out = addCell(wb, col(ColType::CtLabelSST, {3, 0, 0, 0}));
    ASSERT_TRUE(out.isFail());
    EXPECT_EQ(out.error(), ErrorCause::StackInfo("!?", ErrorCause::OutOfBounds("3")));
    EXPECT_EQ(out.error().message(), "!?: Out of bounds: 3");
    auto huge = addCell(wb, col(ColType::CtLabelSST, {0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(huge.error().message(), "!?: Out of bounds: 4294967295");
    // BIFF5 reads a 2-byte index.
    WorkBook wb5 = wb;
    wb5.wb_is5ver = true;
    EXPECT_EQ(addCell(wb5, col(ColType::CtLabelSST, {2, 0, 0, 0})).value().value, S("drei"));
    EXPECT_EQ(addCell(wb5, col(ColType::CtLabelSST, {2, 0, 7, 7})).value().value, S("drei"));
}

TEST(AddCell, BlankFormulaBoolErr) {
    WorkBook wb = book8();
    EXPECT_EQ(addCell(wb, col(ColType::CtBlank, {})).value().value, B());
    EXPECT_EQ(addCell(wb, col(ColType::CtFormula, {})).value().value, S("[-Formula-]"));
    EXPECT_EQ(addCell(wb, col(ColType::CtFormulaAlt, {})).value().value, S("[-Formula-]"));
    EXPECT_EQ(formulaCell(), S("[-Formula-]"));
    const std::pair<Bytes, std::string> boolErr[] = {
        {{1, 0}, "True"}, {{2, 0}, "True"}, {{0, 0}, "False"}, {{0, 1}, "[-Error-]"}, {{7, 1}, "[-Error-]"}};
    for (const auto& [v, want] : boolErr) EXPECT_EQ(addCell(wb, col(ColType::CtBoolErr, v)).value().value, S(want));
    // The position is taken as stored.
    EXPECT_EQ(addCell(wb, col(ColType::CtBlank, {}, 65535, 255)).value().row, 65535);
}

TEST(WsRows, LaysTheGridOut) {
    EXPECT_EQ(ws_rows(emptyWorkSheet()), (Table{{B()}}));
    WorkSheet ws;
    ws.ws_rowcount = 2;
    ws.ws_colcount = 1;
    ws.ws_data = {{R(1), B()}, {B(), S("x")}, {B(), B()}};
    const Table rows = ws_rows(ws);
    EXPECT_EQ(rows.size(), 3u);
    for (const TableRow& r : rows) EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(rows[1][1], S("x"));
    EXPECT_EQ(ws_rows(std::move(ws)), rows);
    WorkSheet none;
    none.ws_rowcount = -1;
    EXPECT_TRUE(ws_rows(none).empty());
}

// ---- sheets ---------------------------------------------------------------------

// A BIFF8 workbook with the given shared strings and one sheet of the given
// records (between its BOF and EOF).
struct OneSheet {
    WorkBook book;
    Sheet sheet;
};

OneSheet oneSheet(const Bytes& cells, const std::vector<std::string>& strings = {}, bool biff8 = true) {
    Bytes globals = cat({bof(biff8 ? 0x0600 : 0x0500, 5), strings.empty() ? Bytes{} : sst8(strings)});
    Bytes stream = workbookStream(globals, {{"S", cat({bof(biff8 ? 0x0600 : 0x0500, 0x10), cells, eof()})}}, biff8);
    auto wb = xls_parseWorkBook(emptyWorkbook("UTF-8", ByteString(), ByteString(), bytes(stream)));
    EXPECT_TRUE(wb.isOK()) << (wb.isFail() ? wb.error().message() : "");
    OneSheet s{wb.value(), wb.value().wb_sheets.at(0)};
    return s;
}

Failable<Table> sheetTable(const Bytes& cells, const std::vector<std::string>& strings = {}) {
    OneSheet s = oneSheet(cells, strings);
    auto ws = xls_parseWorkSheet(s.book, s.sheet);
    if (ws.isFail()) return Fail(ws.error());
    EXPECT_EQ(static_cast<std::int64_t>(ws.value().ws_data.size()), ws.value().ws_rowcount + 1);
    return OK(ws_rows(std::move(ws).value()));
}

TEST(ParseWorkSheet, NoCellsGiveOneBlankCell) {
    EXPECT_EQ(sheetTable({}).value(), (Table{{B()}}));
    // A substream with other records only (as a chart sheet has).
    EXPECT_EQ(sheetTable(cat({codepage(1252), record(0x0055, {8, 0})})).value(), (Table{{B()}}));
}

TEST(ParseWorkSheet, ExtentFromCellsAndRows) {
    const Bytes cells = cat({number(0, 0, 1.5), label8(3, 2, "x")});
    Table t = sheetTable(cells).value();
    ASSERT_EQ(t.size(), 4u);
    for (const TableRow& r : t) EXPECT_EQ(r.size(), 3u);
    EXPECT_EQ(t[0][0], R(1.5));
    EXPECT_EQ(t[3][2], S("x"));
    int blanks = 0;
    for (const TableRow& r : t)
        for (const TableValue& v : r) blanks += v.isBlank();
    EXPECT_EQ(blanks, 10);

    // ROW records name one past the last cell: a trailing blank column.
    t = sheetTable(cat({rowRecord(0, 0, 3), rowRecord(3, 0, 3), cells})).value();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].size(), 4u);
    EXPECT_EQ(t[3][3], B());

    // A ROW record below every cell adds blank rows.
    t = sheetTable(cat({cells, rowRecord(9, 0, 1)})).value();
    EXPECT_EQ(t.size(), 10u);
    EXPECT_EQ(t[9], (TableRow{B(), B(), B()}));
}

// A chart placed on a sheet is a whole substream inside the sheet's own. Its
// cached series (NUMBER and LABEL records at the chart's positions) are not
// cells of the sheet, and its EOF does not end the sheet.
TEST(ParseWorkSheet, EmbeddedChartSubstreamIsSkipped) {
    const Bytes chart = cat({bof(0x0600, 0x20), number(0, 0, 99.0), label8(1, 0, "Pear"),
                             cat({bof(0x0600, 0x20), number(5, 5, 7.0), eof()}), number(2, 0, 98.0), eof()});
    Table t = sheetTable(cat({label8(0, 1, "head"), chart, number(1, 1, 2.5)})).value();
    EXPECT_EQ(t, (Table{{B(), S("head")}, {B(), R(2.5)}}));

    // Both walks agree on what they visit.
    OneSheet s = oneSheet(cat({label8(0, 1, "head"), chart, number(1, 1, 2.5)}));
    std::vector<std::int64_t> scanned, visited;
    ASSERT_TRUE(workBookScanSheet(s.book, s.sheet.sheet_filepos, [&](const SheetRecord& r) -> Failable<Unit> {
                    scanned.push_back(r.row);
                    return OK();
                }).isOK());
    ASSERT_TRUE(workBookVisitBofStream(s.book, s.sheet.sheet_filepos, [&](const BofRecord& r) -> Failable<Unit> {
                    visited.push_back(detail::sheetRecordOf(r).row);
                    return OK();
                }).isOK());
    EXPECT_EQ(scanned, visited);
    EXPECT_EQ(scanned.size(), 4u);  // BOF, the label, the number, EOF

}

// A damaged chart: its BOF has no EOF of its own before the stream ends. The
// sheet is then read as if nothing were nested, to the first EOF (the chart's
// cached value becomes a cell, as it did before charts were stepped over),
// and the sheets after it still read; a closed chart is still stepped over.
// (Which of several charts is the damaged one cannot be told: a sheet with
// one is read as a whole as if nothing were nested.)
TEST(ParseWorkSheet, AnUnterminatedNestedSubstreamEndsAtTheFirstEof) {
    const Bytes closedChart = cat({bof(0x0600, 0x20), number(7, 7, 1.0), eof()});
    const Bytes damaged = cat({bof(0x0600, 0x20), number(0, 0, 99.0)});
    const Bytes globals = bof(0x0600, 5);
    const Bytes stream = workbookStream(
        globals, {{"A", cat({bof(0x0600, 0x10), label8(0, 1, "head"), damaged, eof()})},
                  {"B", cat({bof(0x0600, 0x10), number(0, 0, 2.5), closedChart, eof()})}});
    auto wb = xls_parseWorkBook(emptyWorkbook("UTF-8", ByteString(), ByteString(), bytes(stream)));
    ASSERT_TRUE(wb.isOK());
    std::vector<Table> sheets;
    for (const Sheet& sheet : wb.value().wb_sheets) {
        auto ws = xls_parseWorkSheet(wb.value(), sheet);
        ASSERT_TRUE(ws.isOK()) << ws.error().message();
        sheets.push_back(ws_rows(std::move(ws).value()));
    }
    EXPECT_EQ(sheets, (std::vector<Table>{{{R(99.0), S("head")}}, {{R(2.5)}}}));

    // The two walks agree here too: the damaged chart's BOF and number are visited.
    const Sheet& a = wb.value().wb_sheets[0];
    std::size_t scanned = 0, visited = 0;
    ASSERT_TRUE(workBookScanSheet(wb.value(), a.sheet_filepos, [&](const SheetRecord&) -> Failable<Unit> {
                    ++scanned;
                    return OK();
                }).isOK());
    ASSERT_TRUE(workBookVisitBofStream(wb.value(), a.sheet_filepos, [&](const BofRecord&) -> Failable<Unit> {
                    ++visited;
                    return OK();
                }).isOK());
    EXPECT_EQ(scanned, 5u);  // BOF, label, the damaged chart's BOF and number, EOF
    EXPECT_EQ(visited, scanned);

    // With no EOF at all after the damaged chart, the walk still runs into
    // the end of the stream.
    auto open = oneSheet(cat({label8(0, 1, "head"), bof(0x0600, 0x20), number(0, 0, 1.0)}));
    ByteString cut = open.book.wb_data.slice(0, open.book.wb_data.size() - 4);  // without the sheet's EOF
    open.book.wb_data = cut;
    EXPECT_EQ(xls_parseWorkSheet(open.book, open.sheet).error(),
              ErrorCause::StackInfo("workBookWithBofStream", ErrorCause::Unknown("Unexpected end of buffer")));
}

TEST(ParseWorkSheet, MulRk) {
    Table t = sheetTable(mulrk(2, 1, mulrkGroups({0x3FF00000, 0x00000006, 0x0000000A}, true, 3))).value();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2], (TableRow{B(), R(1.0), R(1.0), R(2.0)}));

    t = sheetTable(mulrk(0, 0, mulrkGroups({0x000004B2}, true, 0))).value();
    EXPECT_EQ(t, (Table{{R(300.0)}}));

    // Fewer than 6 bytes after row and first column.
    auto failed = sheetTable(mulrk(0, 0, {1, 2, 3, 4, 5}));
    ASSERT_TRUE(failed.isFail());
    EXPECT_EQ(failed.error(),
              ErrorCause::StackInfo("workBookWithBofStream", ErrorCause::Unknown("Unexpected end of buffer")));
}

// A LABEL whose text is longer than its record goes on in the CONTINUE
// records after it: BIFF5 with the next bytes, BIFF8 with an option byte
// (the width of what follows) and characters. No character is lost; a text
// that runs past the last CONTINUE still fails.
TEST(ParseWorkSheet, LabelsGoOnInContinueRecords) {
    // A LABEL record announcing `count` characters but holding only `head`.
    auto cutLabel = [](unsigned count, const Bytes& head) {
        Bytes p = cellHead(0, 0);
        put16(p, count);
        p.insert(p.end(), head.begin(), head.end());
        return record(0x0204, p);
    };
    auto cont = [](const Bytes& payload) { return record(0x003C, payload); };
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    const Bytes wideCD = {'C', 0, 'D', 0};
    struct Case {
        const char* what;
        bool biff8;
        Bytes records;
        std::optional<std::string> cell;  // nullopt: the sheet fails
    };
    const Case cases[] = {
        {"BIFF5, two CONTINUE records", false, cat({cutLabel(7, text("ab")), cont(text("cde")), cont(text("fg"))}), "abcdefg"},
        {"BIFF5, bytes after the text in the last CONTINUE", false, cat({cutLabel(3, text("ab")), cont(text("cXY"))}), "abc"},
        {"BIFF5, Windows-1252 across the cut", false, cat({cutLabel(2, text("\xE4")), cont(text("\x80"))}), "\xC3\xA4\xE2\x82\xAC"},
        {"BIFF8, 8-bit then 16-bit characters", true, cat({cutLabel(4, {0, 'A', 'B'}), cont(cat({{1}, wideCD}))}), "ABCD"},
        {"BIFF8, 16-bit then 8-bit characters", true,
         cat({cutLabel(3, {1, 0xE4, 0}), cont({0, 'x'}), cont({0, 'y'})}), "\xC3\xA4xy"},
        {"BIFF5, the text runs past the last CONTINUE", false, cat({cutLabel(9, text("ab")), cont(text("cde"))}), std::nullopt},
        {"BIFF5, no CONTINUE follows", false, cat({cutLabel(3, text("ab")), number(1, 0, 1.0)}), std::nullopt},
        {"BIFF8, a CONTINUE without its option byte", true, cat({cutLabel(2, {0, 'A'}), cont({})}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneSheet s = oneSheet(c.records, {}, c.biff8);
        auto ws = xls_parseWorkSheet(s.book, s.sheet);
        if (!c.cell) {
            ASSERT_TRUE(ws.isFail());
            EXPECT_EQ(ws.error(), ErrorCause::StackInfo("workBookWithBofStream", ErrorCause::Unknown("Unexpected end of buffer")));
            continue;
        }
        ASSERT_TRUE(ws.isOK()) << ws.error().message();
        EXPECT_EQ(ws_rows(std::move(ws).value()).at(0).at(0), S(*c.cell));
    }

    // gnumeric's BIFF7 writer: A1 holds 2,100 times "a", 2,072 of them in the
    // LABEL record and the rest in a CONTINUE record.
    auto file = decodeXlsIO(std::string(SVX_TEST_DATA) + "/xls/gnumeric_biff7_long_label.xls");
    ASSERT_TRUE(file.isOK()) << file.error().message();
    EXPECT_EQ(file.value().at(0).at(0).at(0), S(std::string(2100, 'a')));
}

// A MULRK whose length is not 6n + 2 keeps every whole group: the grid is
// widened to its last column instead of a write beyond the grid.
TEST(ParseWorkSheet, MulRkOfOddLengthKeepsEveryValue) {
    for (bool extraByte : {false, true}) {
        Bytes rest = mulrkGroups({0x00000006, 0x0000000A, 0x0000000E}, false);
        if (extraByte) rest.push_back(0x55);
        Table t = sheetTable(mulrk(1, 4, rest)).value();
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[1], (TableRow{B(), B(), B(), B(), R(1.0), R(2.0), R(3.0)})) << extraByte;
    }
}

TEST(ParseWorkSheet, MulBlank) {
    Table t = sheetTable(cat({mulblank(0, 0, 4)})).value();
    EXPECT_EQ(t, (Table{{B(), B(), B(), B()}}));
    // A MULBLANK before a number at the same position keeps the position blank.
    t = sheetTable(cat({mulblank(0, 1, 2), number(0, 2, 7.0), number(0, 3, 8.0)})).value();
    EXPECT_EQ(t, (Table{{B(), B(), B(), R(8.0)}}));
}

TEST(ParseWorkSheet, TheEarliestRecordWins) {
    Table t = sheetTable(cat({number(1, 1, 1.0), label8(1, 1, "later"), rk(1, 1, 0x0000000A)})).value();
    EXPECT_EQ(t[1][1], R(1.0));
}

TEST(ParseWorkSheet, CellKindsAndSharedStrings) {
    Table t = sheetTable(cat({labelSst(0, 0, 1), formula(0, 1), boolErr(0, 2, 1, 0), boolErr(0, 3, 7, 1), blank(0, 4),
                              label8(0, 5, "\xE4")}),
                         {"null", "eins"})
                  .value();
    EXPECT_EQ(t, (Table{{S("eins"), S("[-Formula-]"), S("True"), S("[-Error-]"), B(), S("\u00E4")}}));
    auto bad = sheetTable(labelSst(0, 0, 2), {"null", "eins"});
    ASSERT_TRUE(bad.isFail());
    EXPECT_EQ(bad.error().message(), "workBookWithBofStream: !?: Out of bounds: 2");
}

// Rich-text labels (RSTRING) are labels, their formatting runs ignored; a
// BIFF5 workbook's 8-bit texts follow its CODEPAGE record.
TEST(ParseWorkSheet, RichTextLabelsAndCodePageTexts) {
    Bytes rich5 = cellHead(0, 1);
    for (std::uint8_t b : {3, 0, 0xCF, 0xF0, 0xE8, 1, 0, 5}) rich5.push_back(b);  // "Пpи", one run
    const Bytes sheet5 = cat({bof(0x0500, 0x10), record(0x00D6, rich5), label5(1, 0, "\xE2"), eof()});
    Bytes stream = workbookStream(cat({bof(0x0500, 5), codepage(1251)}), {{"S", sheet5}}, false);
    WorkBook wb = xls_parseWorkBook(emptyWorkbook("UTF-8", ByteString(), ByteString(), bytes(stream))).value();
    EXPECT_EQ(ws_rows(xls_parseWorkSheet(wb, wb.wb_sheets.at(0)).value()),
              (Table{{B(), S("\u041F\u0440\u0438")}, {S("\u0432"), B()}}));

    Bytes rich8 = cellHead(0, 0);
    for (std::uint8_t b : {2, 0, 0x01, 0xAC, 0x20, 0x41, 0x00, 1, 0, 0, 0, 5, 0}) rich8.push_back(b);  // "€A", one run
    EXPECT_EQ(sheetTable(record(0x00D6, rich8)).value(), (Table{{S("\u20ACA")}}));
}

TEST(ParseWorkSheet, RecordsAfterTheEofAreNotRead) {
    OneSheet s = oneSheet(number(0, 0, 1.0));
    // The sheet's EOF ends the walk; whatever follows is not looked at.
    Bytes extra = cat({number(5, 5, 2.0), {0xFF, 0xFF}});
    std::vector<std::uint8_t> data(s.book.wb_data.begin(), s.book.wb_data.end());
    data.insert(data.end(), extra.begin(), extra.end());
    s.book.wb_data = ByteString(std::move(data));
    EXPECT_EQ(ws_rows(xls_parseWorkSheet(s.book, s.sheet).value()), (Table{{R(1.0)}}));
}

TEST(ParseWorkSheet, BrokenStreamsFail) {
    OneSheet s = oneSheet(number(0, 0, 1.0));
    const ErrorCause endOfBuffer =
        ErrorCause::StackInfo("workBookWithBofStream", ErrorCause::Unknown("Unexpected end of buffer"));
    Sheet beyond = s.sheet;
    beyond.sheet_filepos = s.book.wb_data.length();
    EXPECT_EQ(xls_parseWorkSheet(s.book, beyond).error(), endOfBuffer);
    beyond.sheet_filepos = s.book.wb_data.length() + 1000;
    EXPECT_EQ(xls_parseWorkSheet(s.book, beyond).error(), endOfBuffer);
    // A stream cut before the sheet's EOF.
    WorkBook cut = s.book;
    cut.wb_data = s.book.wb_data.slice(0, s.book.wb_data.size() - 4);
    EXPECT_EQ(xls_parseWorkSheet(cut, s.sheet).error(), endOfBuffer);
    // A cell record too short for its row, column and format.
    EXPECT_EQ(sheetTable(record(0x0203, {1, 0, 2})).error(), endOfBuffer);
}

TEST(ParseWorkSheet, PositionZeroReadsTheGlobals) {
    OneSheet s = oneSheet(number(0, 0, 1.0));
    Sheet atStart = s.sheet;
    for (std::int64_t pos : {0, -5}) {
        atStart.sheet_filepos = pos;
        EXPECT_EQ(ws_rows(xls_parseWorkSheet(s.book, atStart).value()), (Table{{B()}}));
    }
}

// A sheet wider than the format allows fails instead of allocating a grid
// for it; 256 itself is where a full-width row's ROW record points.
TEST(ParseWorkSheet, TooWideSheetsFail) {
    Table t = sheetTable(cat({rowRecord(0, 0, 256), number(0, 255, 1.0)})).value();
    EXPECT_EQ(t[0].size(), 257u);
    EXPECT_EQ(t[0][255], R(1.0));

    const Bytes wide[] = {number(0, 257, 1.0), rowRecord(0, 0, 300), mulblank(0, 250, 10),
                          mulrk(0, 255, mulrkGroups({6, 6, 6}, true, 257)), number(70, 65535, 1.0)};
    for (const Bytes& cells : wide) {
        auto r = sheetTable(cells);
        ASSERT_TRUE(r.isFail());
        EXPECT_NE(r.error().message().find("Sheet too wide"), std::string::npos) << r.error().message();
    }
}

// The cells of all sheets of a workbook are bounded by the size of its
// stream: many sheet entries that name one substream with a far cell cannot
// multiply the memory, nor many entries of a long substream the time.
TEST(ParseWorkSheet, AllSheetsTogetherStayWithinTheBudget) {
    OneSheet small = oneSheet(cat({number(0, 0, 1.0), number(3, 2, 2.0)}));
    SheetBudget enough{12, 1000};
    EXPECT_TRUE(xls_parseWorkSheetWithin(small.book, small.sheet, enough).isOK());
    EXPECT_EQ(enough.cells, 0);
    EXPECT_LT(enough.bytes, 1000);
    SheetBudget tooFew{11, 1000};
    auto over = xls_parseWorkSheetWithin(small.book, small.sheet, tooFew);
    ASSERT_TRUE(over.isFail());
    EXPECT_EQ(over.error().message().rfind("Workbook too large", 0), 0u) << over.error().message();

    const Bytes far = cat({bof(0x0600, 0x10), rowRecord(65535, 0, 256), eof()});
    std::vector<SheetSpec> sheets(40, SheetSpec{"S", {}});
    sheets[0].records = far;
    Bytes stream = workbookStream(bof(0x0600, 5), sheets);
    auto wb = xls_parseWorkBook(emptyWorkbook("UTF-8", ByteString(), ByteString(), bytes(stream)));
    ASSERT_TRUE(wb.isOK());
    WorkBook book = wb.value();
    for (Sheet& s : book.wb_sheets) s.sheet_filepos = book.wb_sheets[0].sheet_filepos;
    EXPECT_EQ(xls_sheetBudget(book).cells, 65536 * 257 + 16 * book.wb_data.length());
    {
        // One sheet of the largest size reads on its own ...
        auto one = xls_parseWorkSheet(book, book.wb_sheets[0]);
        ASSERT_TRUE(one.isOK());
        EXPECT_EQ(one.value().ws_rowcount, 65535);
        EXPECT_EQ(one.value().ws_colcount, 256);
    }
    // ... but forty of them do not.
    auto all = decodeXlsWorkBook(book);
    ASSERT_TRUE(all.isFail());
    EXPECT_EQ(all.error().message().rfind("Workbook too large", 0), 0u) << all.error().message();
}

TEST(ParseWorkSheet, ManyEntriesOfOneLongSheetStayWithinTheBudget) {
    // The long part of the substream as plain records, and inside a nested
    // substream (whose records the walks read without handing them on).
    for (bool nested : {false, true}) {
        Bytes records = bof(0x0600, 0x10);
        if (nested) records = cat({records, bof(0x0600, 0x20)});
        const Bytes filler = blank(0, 0);
        for (int i = 0; i < 4000; ++i) records.insert(records.end(), filler.begin(), filler.end());
        if (nested) records = cat({records, eof()});
        records = cat({records, number(0, 0, 1.0), eof()});
        std::vector<SheetSpec> sheets(400, SheetSpec{"S", {}});
        sheets[0].records = records;
        Bytes stream = workbookStream(bof(0x0600, 5), sheets);
        WorkBook book = xls_parseWorkBook(emptyWorkbook("UTF-8", ByteString(), ByteString(), bytes(stream))).value();
        for (Sheet& s : book.wb_sheets) s.sheet_filepos = book.wb_sheets[0].sheet_filepos;
        // The same entries, fewer of them, read: the bound is far above what a
        // workbook of distinct sheets needs.
        WorkBook some = book;
        some.wb_sheets.resize(8);
        EXPECT_TRUE(decodeXlsWorkBook(some).isOK()) << nested;
        auto all = decodeXlsWorkBook(book);
        ASSERT_TRUE(all.isFail()) << nested;
        EXPECT_NE(all.error().message().find("bytes of records"), std::string::npos) << all.error().message();
    }
}

}  // namespace
}  // namespace svx
