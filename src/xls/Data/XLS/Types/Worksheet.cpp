#include "xls/Data/XLS/Types/Worksheet.h"

#include <bit>
#include <cstring>

#include "xls/Data/XLS/Tools.h"
#include "xls/Data/XLS/Types/WorkBook.h"
#include "xls/Data/XLS/Types/XlsText.h"

namespace svx {

namespace {

FailValue endOfBuffer() { return fail("Unexpected end of buffer"); }

// The payloads of the CONTINUE records at the front of `after`, behind the
// first piece, until they hold `need` bytes or the run of them ends.
std::vector<ByteString> continuedPieces(ByteString first, FollowingRecords after, std::size_t need) {
    std::vector<ByteString> pieces{std::move(first)};
    std::size_t have = pieces[0].size();
    for (std::size_t at = 0; have < need && after.size - at >= 4;) {
        const std::uint8_t* h = after.data + at;
        const std::size_t len = le16(h + 2);
        if (le16(h) != 0x003C || after.size - at - 4 < len) break;
        // A view: the stream outlives the decoding of the cell.
        pieces.emplace_back(nullptr, h + 4, len);
        have += len;
        at += 4 + len;
    }
    return pieces;
}

std::string_view chars(const std::uint8_t* p, std::size_t n) { return {reinterpret_cast<const char*>(p), n}; }

// LABEL characters. BIFF8: count, option byte (bit 0: two bytes per
// character), characters. BIFF5: count and that many bytes in the
// workbook's code page (see decodeCodePageText: the CODEPAGE record decides,
// Windows-1252 without one). See FollowingRecords for a text longer than
// its record.
Failable<TableValue> labelValue(const WorkBook& book, const std::uint8_t* v, std::size_t size, FollowingRecords after) {
    if (size < 2) return endOfBuffer();
    const std::size_t n = le16(v);
    if (book.wb_is5ver) {
        if (size - 2 >= n) return OK(TableValue::TString(decodeCodePageText(chars(v + 2, n), book.wb_codepage)));
        std::string bytes;
        for (const ByteString& piece : continuedPieces(ByteString(nullptr, v + 2, size - 2), after, n))
            bytes.append(piece.view().substr(0, n - bytes.size()));
        if (bytes.size() < n) return endOfBuffer();
        return OK(TableValue::TString(decodeCodePageText(bytes, book.wb_codepage)));
    }
    if (size < 3) return endOfBuffer();
    const bool wide = (v[2] & 0x01) != 0;
    const std::size_t need = wide ? 2 * n : n;
    if (size - 3 >= need) {
        const std::string_view bytes = chars(v + 3, need);
        return OK(TableValue::TString(wide ? utf16leToUtf8(bytes) : latin1ToUtf8(bytes)));
    }
    // A character takes at most two bytes, and each piece one option byte more.
    std::string text;
    const auto pieces = continuedPieces(ByteString(nullptr, v + 3, size - 3), after, 3 * n);
    if (!continuedCharacters(pieces, static_cast<std::uint16_t>(n), wide, text)) return endOfBuffer();
    return OK(TableValue::TString(std::move(text)));
}

}  // namespace

TableValue formulaCell() { return TableValue::TString("[-Formula-]"); }

WorkSheet emptyWorkSheet() {
    WorkSheet s;
    s.ws_data.assign(1, std::vector<TableValue>(1));
    return s;
}

std::vector<std::vector<TableValue>> ws_rows(const WorkSheet& sheet) {
    WorkSheet copy = sheet;
    return ws_rows(std::move(copy));
}

std::vector<std::vector<TableValue>> ws_rows(WorkSheet&& sheet) {
    std::vector<std::vector<TableValue>> rows;
    if (sheet.ws_rowcount < 0) return rows;
    const auto nrows = static_cast<std::size_t>(sheet.ws_rowcount) + 1;
    const std::size_t ncols = sheet.ws_colcount < 0 ? 0 : static_cast<std::size_t>(sheet.ws_colcount) + 1;
    rows = std::move(sheet.ws_data);
    // The grid already has these bounds when the sheet decoder built it; a
    // sheet put together by hand is laid out to them.
    rows.resize(nrows);
    for (auto& row : rows) row.resize(ncols);
    return rows;
}

double numFromRk(std::uint32_t rk) {
    double d;
    if (rk & 0x02u) {
        d = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        d = std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
    }
    if (rk & 0x01u) d /= 100.0;
    return d;
}

Failable<std::size_t> sharedStringIndex(const WorkBook& book, const std::uint8_t* v, std::size_t size) {
    std::uint64_t index;
    if (book.wb_is5ver) {
        if (size < 2) return endOfBuffer();
        index = le16(v);
    } else {
        if (size < 4) return endOfBuffer();
        index = le32(v);
    }
    if (index >= book.wb_sst.sst_strings.size())
        return Fail(ErrorCause::StackInfo("!?", ErrorCause::OutOfBounds(std::to_string(index))));
    return OK(static_cast<std::size_t>(index));
}

Failable<TableValue> cellValue(const WorkBook& book, ColType type, const std::uint8_t* v, std::size_t size,
                               FollowingRecords after) {
    switch (type) {
        case ColType::CtRK:
            if (size < 4) return endOfBuffer();
            return OK(TableValue::TReal(numFromRk(le32(v))));
        case ColType::CtNumber: {
            if (size < 8) return endOfBuffer();
            return OK(TableValue::TReal(std::bit_cast<double>(le64(v))));
        }
        case ColType::CtLabelSST: {
            SVX_TRY(const std::size_t index, sharedStringIndex(book, v, size));
            return OK(book.wb_sst.sst_strings.cell(index));
        }
        case ColType::CtBlank:
            return OK(TableValue::TBlank());
        case ColType::CtLabel:
            return labelValue(book, v, size, after);
        case ColType::CtFormula:
        case ColType::CtFormulaAlt:
            return OK(formulaCell());
        case ColType::CtBoolErr:
            if (size < 2) return endOfBuffer();
            if (v[1] != 0) return OK(TableValue::TString("[-Error-]"));
            return OK(TableValue::TString(v[0] != 0 ? "True" : "False"));
    }
    return OK(TableValue::TBlank());
}

Failable<PositionedCell> addCell(const WorkBook& book, const COL& cell) {
    SVX_TRY(TableValue value, cellValue(book, cell.col_type, cell.col_value.data(), cell.col_value.size()));
    return OK(PositionedCell{cell.col_row, cell.col_col, std::move(value)});
}

}  // namespace svx
