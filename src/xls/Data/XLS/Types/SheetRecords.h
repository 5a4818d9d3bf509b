#pragma once
// The record walk of a sheet substream, as the sheet decoder needs it.
//
// A large sheet holds millions of cell records; decoding each into a
// BofRecord (with its shared byte views) would dominate the time of reading
// a workbook. This walk reads the records that make cells and extents (the
// single-cell records, MULRK, MULBLANK, ROW) and EOF straight from the
// stream bytes, and hands every other record to the typed record decoder, so
// a record that the decoder refuses fails the walk exactly as it would there.
// Its results equal those of workBookVisitBofStream over the same records
// (the tests compare the two).

#include <cstddef>
#include <cstdint>

#include "table/Control/Failable.h"
#include "xls/Data/XLS/Types/WorkBook.h"
#include "xls/Data/XLS/Types/Worksheet.h"

namespace svx {

// One record of a sheet, reduced to what the sheet decoder reads. The bytes
// are a view into the workbook stream, valid during the visit.
struct SheetRecord {
    enum class Kind : std::uint8_t { Other, Eof, Cell, MulRk, MulBlank, Row };
    Kind kind = Kind::Other;
    ColType cellType = ColType::CtBlank;  // Cell
    std::int64_t row = 0;                 // Cell, MulRk, MulBlank: the row; Row: row_index
    std::int64_t col = 0;                 // Cell: the column; MulRk, MulBlank: the first column; Row: row_lcell
    const std::uint8_t* bytes = nullptr;  // Cell: col_value; MulRk, MulBlank: the payload after row and column
    std::size_t size = 0;
    std::size_t length = 0;  // the bytes the record takes in the stream, header included
    FollowingRecords after;  // Cell: the stream after the record (a long text goes on there)
};

namespace detail {

// The reduced form of a decoded record.
SheetRecord sheetRecordOf(const BofRecord& r);

// The kind of a single-cell record id, or false for any other id.
inline bool cellTypeOfId(std::uint32_t id, ColType& type) {
    switch (id) {
        case 0x027E: type = ColType::CtRK; return true;
        case 0x0203: type = ColType::CtNumber; return true;
        case 0x00FD: type = ColType::CtLabelSST; return true;
        case 0x0201: type = ColType::CtBlank; return true;
        case 0x0204: type = ColType::CtLabel; return true;
        case 0x0006: type = ColType::CtFormula; return true;
        case 0x0406: type = ColType::CtFormulaAlt; return true;
        case 0x0205: type = ColType::CtBoolErr; return true;
        default: return false;
    }
}

}  // namespace detail

// Walks the records from `position` to the EOF record that ends the
// substream begun there (nested substreams are decoded but not visited; see
// NestedSubstreams), calling
// visit(const SheetRecord&) -> Failable<Unit> for each. Failures, of the
// record layout or of visit, come back as "workBookWithBofStream" around the
// cause, as workBookVisitBofStream gives them. A successful walk stores in
// `walked` (when given) the bytes it read, those of nested substreams
// included.
template <class Visit>
Failable<Unit> workBookScanSheet(const WorkBook& workbook, std::int64_t position, Visit&& visit,
                                 std::size_t* walked = nullptr) {
    const ByteString stream = workBookDataFrom(workbook, position);
    const std::uint8_t* const base = stream.data();
    const std::size_t size = stream.size();
    auto endOfBuffer = [] {
        return Fail(ErrorCause::StackInfo(detail::walkContext, ErrorCause::Unknown("Unexpected end of buffer")));
    };
    std::size_t at = 0;
    detail::NestedSubstreams nesting;
    for (;;) {
        if (size - at < 4) return endOfBuffer();
        const std::uint32_t id = le16(base + at);
        const std::size_t len = le16(base + at + 2);
        if (size - at - 4 < len) return endOfBuffer();
        const std::uint8_t* p = base + at + 4;
        const bool skipped = nesting.skips(id == 0x0809, id == 0x000A, p + len, size - at - 4 - len);
        SheetRecord rec;
        rec.length = 4 + len;
        ColType type;
        if (id == 0x000A) {
            rec.kind = SheetRecord::Kind::Eof;
        } else if (detail::cellTypeOfId(id, type)) {
            if (len < 6) return endOfBuffer();
            rec.kind = SheetRecord::Kind::Cell;
            rec.cellType = type;
            rec.row = le16(p);
            rec.col = le16(p + 2);
            rec.bytes = p + 6;
            rec.size = len - 6;
            rec.after = {p + len, size - at - 4 - len};
        } else if (id == 0x00BD || id == 0x00BE) {
            if (len < 4) return endOfBuffer();
            rec.kind = id == 0x00BD ? SheetRecord::Kind::MulRk : SheetRecord::Kind::MulBlank;
            rec.row = le16(p);
            rec.col = le16(p + 2);
            rec.bytes = p + 4;
            rec.size = len - 4;
        } else if (id == 0x0208) {
            if (len < 16) return endOfBuffer();
            rec.kind = SheetRecord::Kind::Row;
            rec.row = le16(p);
            rec.col = le16(p + 4);
        } else {
            // Every other record is judged by the typed record decoder.
            // The views of the reduced record lie in the stream, which outlives it.
            SVX_TRY(const auto decoded, addStackInfo(detail::walkContext, readBofRecord(stream.slice(at, 4 + len))));
            rec = detail::sheetRecordOf(decoded.second);
            rec.length = 4 + len;
            if (rec.kind == SheetRecord::Kind::Cell) rec.after = {p + len, size - at - 4 - len};
        }
        if (!skipped) {
            SVX_CHECK_IN(detail::walkContext, visit(static_cast<const SheetRecord&>(rec)));
            if (rec.kind == SheetRecord::Kind::Eof) {
                if (walked) *walked = at + 4 + len;
                return OK();
            }
        }
        at += 4 + len;
    }
}

}  // namespace svx
