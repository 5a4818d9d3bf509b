#include "xls/Data/XLS/Types/Worksheet.h"

#include <bit>
#include <cstring>

#include "xls/Data/XLS/Tools.h"
#include "xls/Data/XLS/Types/WorkBook.h"
#include "xls/Data/XLS/Types/XlsText.h"

namespace svx {

namespace {

FailValue endOfBuffer() { return fail("Unexpected end of buffer"); }

// LABEL characters. BIFF8: count, option byte (bit 0: two bytes per
// character), characters. BIFF5: count and that many bytes in the
// workbook's code page (see decodeCodePageText: the CODEPAGE record decides,
// Windows-1252 without one).
Failable<TableValue> labelValue(const WorkBook& book, const std::uint8_t* v, std::size_t size) {
    if (size < 2) return endOfBuffer();
    const std::size_t n = le16(v);
    if (book.wb_is5ver) {
        if (size - 2 < n) return endOfBuffer();
        std::string_view bytes(reinterpret_cast<const char*>(v) + 2, n);
        return OK(TableValue::TString(decodeCodePageText(bytes, book.wb_codepage)));
    }
    if (size < 3) return endOfBuffer();
    const bool wide = (v[2] & 0x01) != 0;
    const std::size_t need = wide ? 2 * n : n;
    if (size - 3 < need) return endOfBuffer();
    std::string_view bytes(reinterpret_cast<const char*>(v) + 3, need);
    return OK(TableValue::TString(wide ? utf16leToUtf8(bytes) : latin1ToUtf8(bytes)));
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

Failable<TableValue> cellValue(const WorkBook& book, ColType type, const std::uint8_t* v, std::size_t size) {
    switch (type) {
        case ColType::CtRK:
            if (size < 4) return endOfBuffer();
            return OK(TableValue::TReal(numFromRk(le32(v))));
        case ColType::CtNumber: {
            if (size < 8) return endOfBuffer();
            return OK(TableValue::TReal(std::bit_cast<double>(le64(v))));
        }
        case ColType::CtLabelSST: {
            std::uint64_t index;
            if (book.wb_is5ver) {
                if (size < 2) return endOfBuffer();
                index = le16(v);
            } else {
                if (size < 4) return endOfBuffer();
                index = le32(v);
            }
            const SharedTexts& strings = book.wb_sst.sst_strings;
            if (index >= strings.size())
                return Fail(ErrorCause::StackInfo("!?", ErrorCause::OutOfBounds(std::to_string(index))));
            return OK(strings.cell(static_cast<std::size_t>(index)));
        }
        case ColType::CtBlank:
            return OK(TableValue::TBlank());
        case ColType::CtLabel:
            return labelValue(book, v, size);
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
    Failable<TableValue> value = cellValue(book, cell.col_type, cell.col_value.data(), cell.col_value.size());
    if (value.isFail()) return Fail(value.error());
    return OK(PositionedCell{cell.col_row, cell.col_col, std::move(value).value()});
}

}  // namespace svx
