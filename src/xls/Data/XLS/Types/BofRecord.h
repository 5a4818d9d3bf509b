#pragma once
// One decoded BIFF record: the typed record decoder reads the 4-byte header,
// takes exactly the payload the header announces, and decodes the payload by
// the record's kind. It reads one record per call and knows nothing of the
// records around it: a CONTINUE record keeps its raw payload for the caller.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "xls/Data/XLS/FromByteString.h"
#include "xls/Data/XLS/Types/BOF.h"
#include "xls/Data/XLS/Types/Font.h"
#include "xls/Data/XLS/Types/SST.h"
#include "xls/Data/XLS/Types/Sheet.h"
#include "xls/Data/XLS/Types/XlsStruct.h"
#include "xls/Data/XLS/Types/XlsText.h"

namespace svx {

// Every alternative holds first `size`, the record's payload length (the
// header's bof_size), then the fields decoded from its payload. Payload
// bytes kept by a record are views on the input, not copies.
struct BofRecord_EOF { std::int64_t size = 0; };
struct BofRecord_DEFINEDNAME { std::int64_t size = 0; };
struct BofRecord_NOTE { std::int64_t size = 0; };
struct BofRecord_1904 { std::int64_t size = 0; bool is1904 = false; };
struct BofRecord_CONTINUE { std::int64_t size = 0; ByteString payload; };
struct BofRecord_WINDOW1 { std::int64_t size = 0; Wind1 window; };
struct BofRecord_CODEPAGE { std::int64_t size = 0; std::int64_t codePage = 0; };
struct BofRecord_OBJ { std::int64_t size = 0; };
struct BofRecord_MERGEDCELLS { std::int64_t size = 0; };
struct BofRecord_DEFCOLWIDTH { std::int64_t size = 0; };
struct BofRecord_COLINFO { std::int64_t size = 0; };
struct BofRecord_BOUNDSHEET { std::int64_t size = 0; Sheet sheet; };
struct BofRecord_PALETTE { std::int64_t size = 0; };
// A run of RK numbers of one row: row, first column, and the payload after
// them (6-byte entries of format index WORD and RK DWORD, then, in a
// well-formed record, the last column WORD). See mulRkEntries.
struct BofRecord_MULRK { std::int64_t size = 0; std::int64_t row = 0; std::int64_t firstCol = 0; ByteString rest; };
// A run of blank cells of one row: row, first column, and the payload after
// them (format index WORDs, then the last column WORD).
struct BofRecord_MULBLANK { std::int64_t size = 0; std::int64_t row = 0; std::int64_t firstCol = 0; ByteString rest; };
struct BofRecord_DBCELL { std::int64_t size = 0; };
// Kept undecoded: the layout depends on the workbook version (takeXf8/takeXf5).
struct BofRecord_XF { std::int64_t size = 0; ByteString payload; };
struct BofRecord_MSODRAWINGGROUP { std::int64_t size = 0; };
struct BofRecord_MSODRAWING { std::int64_t size = 0; };
struct BofRecord_SST { std::int64_t size = 0; SST sst; };
struct BofRecord_EXTSST { std::int64_t size = 0; };
struct BofRecord_TXO { std::int64_t size = 0; };
struct BofRecord_HYPERREF { std::int64_t size = 0; };
struct BofRecord_STRING { std::int64_t size = 0; };
struct BofRecord_ROW { std::int64_t size = 0; ROW row; };
struct BofRecord_INDEX { std::int64_t size = 0; };
struct BofRecord_ARRAY { std::int64_t size = 0; };
struct BofRecord_DEFAULTROWHEIGHT { std::int64_t size = 0; };
struct BofRecord_FONT { std::int64_t size = 0; Font font; };
struct BofRecord_FONT_ALT { std::int64_t size = 0; Font font; };
struct BofRecord_WINDOW2 { std::int64_t size = 0; };
// Every single-cell record; col.col_type tells which. An RSTRING (0x00D6)
// record becomes a CtLabel cell: its value bytes begin as a LABEL's, and
// the formatting runs after the text are not read.
struct BofRecord_COL { std::int64_t size = 0; COL col; };
struct BofRecord_STYLE { std::int64_t size = 0; };
struct BofRecord_FORMAT { std::int64_t size = 0; Format format; };
// version 0x0600 is BIFF8; substreamType 5 the workbook globals, 16 a worksheet.
struct BofRecord_BOF { std::int64_t size = 0; WORD version = 0; std::int64_t substreamType = 0; };
struct BofRecord_Unknown { std::int64_t size = 0; WORD id = 0; ByteString payload; };
// The workbook is encrypted; nothing of the payload is kept.
struct BofRecord_FILEPASS { std::int64_t size = 0; };

using BofRecord = std::variant<
    BofRecord_EOF, BofRecord_DEFINEDNAME, BofRecord_NOTE, BofRecord_1904, BofRecord_CONTINUE, BofRecord_WINDOW1,
    BofRecord_CODEPAGE, BofRecord_OBJ, BofRecord_MERGEDCELLS, BofRecord_DEFCOLWIDTH, BofRecord_COLINFO,
    BofRecord_BOUNDSHEET, BofRecord_PALETTE, BofRecord_MULRK, BofRecord_MULBLANK, BofRecord_DBCELL, BofRecord_XF,
    BofRecord_MSODRAWINGGROUP, BofRecord_MSODRAWING, BofRecord_SST, BofRecord_EXTSST, BofRecord_TXO,
    BofRecord_HYPERREF, BofRecord_STRING, BofRecord_ROW, BofRecord_INDEX, BofRecord_ARRAY,
    BofRecord_DEFAULTROWHEIGHT, BofRecord_FONT, BofRecord_FONT_ALT, BofRecord_WINDOW2, BofRecord_COL,
    BofRecord_STYLE, BofRecord_FORMAT, BofRecord_BOF, BofRecord_Unknown, BofRecord_FILEPASS>;

// Decodes the record at the front of the input: OK (the bytes after its
// payload, record). Fails with "Unexpected end of buffer" when the header is
// cut short, when the payload runs past the input (whatever the kind), or
// when the payload is shorter than its kind's fields; no label is added.
// The payload decoder sees the payload alone and never reads past it.
Parsed<BofRecord> readBofRecord(ByteString input);

// A note for walks over a sheet: a worksheet substream can hold a nested
// substream, BOF to EOF, for a chart embedded in the sheet; its NUMBER and
// LABEL records are the chart's cached data at the chart's own positions,
// and its EOF is not the sheet's.
//
// The same decoder for a walk over many records: decodes the record at the
// front of `stream` into `out` and moves `stream` past it. On a failure both
// are left as they were. Reusing one `out` for a run of cell records saves
// the building and moving of a new record per cell.
Failable<Unit> nextBofRecord(ByteString& stream, BofRecord& out);

template <>
struct FromByteString<BofRecord> {
    static FBS<BofRecord> fromByteString() { return FBS<BofRecord>(&readBofRecord); }
    // The stream bytes the record took: payload length plus 4.
    static std::int64_t byteCount(const BofRecord& r);
};

// The payload length of any record.
std::int64_t bofRecordSize(const BofRecord& r);

// True for an EOF record.
bool bofIsEof(const BofRecord& r);

// One RK entry of a MULRK record.
struct MulRkEntry {
    std::int64_t col = 0;
    WORD xf = 0;
    DWORD rk = 0;
};

// The entries of a MULRK record's rest: entry k (column firstCol + k) for
// every whole 6-byte group, however long the rest is. Bytes after the last
// whole group (the last-column WORD of a well-formed record, or whatever a
// malformed length leaves) are not read, so a length other than 6n + 2 never
// reads outside the record; the columns to expect are exactly those returned.
std::vector<MulRkEntry> mulRkEntries(const BofRecord_MULRK& r);

// The column of the last whole 6-byte group of a MULRK record
// (firstCol + groups - 1); firstCol - 1 when it has none.
std::int64_t mulRkLastColumn(const BofRecord_MULRK& r);

// Text forms: "<alternative> <fields at precedence 11, one blank apart>",
// e.g. BofRecord_BOF 16 1536 5; the whole in parentheses at precedence 11
// or more.
SVX_DECLARE_SHOW_FORMS(BofRecord)

}  // namespace svx
