#include "xls/Data/XLS/XlsFile.h"

#include "table/FreshMemory.h"
#include "xls/Data/XLS/Ole.h"
#include "xls/Data/XLS/OLE2/OleStream.h"
#include "xls/Data/XLS/Types/SheetRecords.h"

namespace svx {

namespace {

const std::string summaryName = std::string(1, '\x05') + "SummaryInformation";
const std::string docSummaryName = std::string(1, '\x05') + "DocumentSummaryInformation";

// The widest sheet the format can hold has 256 columns (indexes 0 to 255);
// a row record names one past its last cell, so 256 itself is allowed.
constexpr std::int64_t maxColumnIndex = 256;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

Failable<WorkBook> openBytes(const std::string& label, const std::string& charset, ByteString bytes) {
    OLE2 ole = emptyOleOver(std::move(bytes));
    return addStackInfoPrime([&](const ErrorCause& e) { return ErrorCause::OpenFile(label, e); },
                             bind(bind(ole2_read_header(std::move(ole)), [](OLE2 o) { return ole2_read_body(std::move(o)); }),
                                  [&](const OLE2& o) { return xls_open_ole(o, charset); }));
}

// A summary stream: absent gives no bytes (many writers leave it out); one
// that is present but cannot be read fails.
Failable<ByteString> summaryStream(const OLE2& ole, const std::string& name, const std::string& what) {
    if (ole2_findFile(ole, name) == nullptr) return OK(ByteString());
    return addStackInfoPrime([&](const ErrorCause& e) { return ErrorCause::ReadError(what + " not found", e); },
                             ole2_fopen(ole, name));
}

}  // namespace

Failable<WorkBook> xls_open(const std::string& path, const std::string& charset) {
    return openBytes("Failed to load '" + path + "'", charset, ole2_readFile(path));
}

Failable<WorkBook> xls_open_file(const std::string& charset, const std::string& path) { return xls_open(path, charset); }

Failable<WorkBook> xls_open_buffer(const std::string& charset, ByteString bytes) {
    return openBytes(std::string(), charset, std::move(bytes));
}

Failable<WorkBook> xls_open_ole(const OLE2& ole, const std::string& charset) {
    SVX_TRY(ByteString summary, summaryStream(ole, summaryName, "SummaryInformation"));
    SVX_TRY(ByteString docSummary, summaryStream(ole, docSummaryName, "DocumentSummaryInformation"));
    // The root storage's own streams come first, "Workbook" before "Book";
    // only then one nested in a storage (an embedded workbook, say).
    auto inRoot = [&](const char* name) {
        const OleFile* f = ole2_findFile(ole, name);
        return f && f->of_inRoot;
    };
    const bool bookFirst = !inRoot("Workbook") && inRoot("Book");
    Failable<ByteString> data = ole2_fopen(ole, bookFirst ? "Book" : "Workbook");
    if (data.isFail()) data = ole2_fopen(ole, bookFirst ? "Workbook" : "Book");
    auto notFound = [](const ErrorCause& e) { return ErrorCause::ParseError("Workbook not found", e); };
    SVX_TRY(ByteString stream, addStackInfoPrime(notFound, std::move(data)));
    return addStackInfoPrime(notFound, xls_parseWorkBook(emptyWorkbook(charset, std::move(summary), std::move(docSummary),
                                                                       std::move(stream))));
}

SheetBudget xls_sheetBudget(const WorkBook& workbook) {
    const std::int64_t stream = workbook.wb_data.length();
    return SheetBudget{65536 * (maxColumnIndex + 1) + 16 * stream, 16 * stream + (1 << 20)};
}

Failable<WorkSheet> xls_parseWorkSheet(const WorkBook& workbook, const Sheet& sheet) {
    SheetBudget budget = xls_sheetBudget(workbook);
    return xls_parseWorkSheetWithin(workbook, sheet, budget);
}

namespace {

// The highest row and column that the records of a sheet name.
struct SheetExtent {
    std::int64_t lastRow = 0;
    std::int64_t lastCol = 0;
    // The shared-string cell records: cells that may share the texts' block.
    std::size_t sharedCells = 0;
};

// The first walk over a sheet: its extent. `walked` becomes the bytes the
// walk read, those of nested substreams included.
Failable<SheetExtent> sheetExtent(const WorkBook& workbook, const Sheet& sheet, std::size_t& walked) {
    using Kind = SheetRecord::Kind;
    SheetExtent e;
    auto raise = [&](std::int64_t row, std::int64_t col) {
        if (row > e.lastRow) e.lastRow = row;
        if (col > e.lastCol) e.lastCol = col;
    };
    SVX_CHECK(workBookScanSheet(workbook, sheet.sheet_filepos, [&](const SheetRecord& r) -> Failable<Unit> {
        const auto len = static_cast<std::int64_t>(r.size);
        switch (r.kind) {
            case Kind::Cell:
                if (r.cellType == ColType::CtLabelSST) ++e.sharedCells;
                raise(r.row, r.col);
                break;
            case Kind::Row:
                raise(r.row, r.col);
                break;
            case Kind::MulRk:
                raise(r.row, r.col + floorDiv(len - 2, 6) - 1);
                // Every whole 6-byte group is a cell, also in a record whose
                // length is not 6n + 2; the grid reaches the last of them.
                raise(r.row, r.col + len / 6 - 1);
                break;
            case Kind::MulBlank:
                raise(r.row, r.col + floorDiv(len - 2, 2) - 1);
                break;
            default:
                break;
        }
        return OK();
    }, &walked));
    return OK(e);
}

// The second walk: the cells, in stream order, into a grid of the sheet's
// extent. The first record to name a position keeps it.
Failable<WorkSheet> sheetGrid(const WorkBook& workbook, const Sheet& sheet, SheetExtent e) {
    using Kind = SheetRecord::Kind;
    const auto nrows = static_cast<std::size_t>(e.lastRow) + 1;
    const auto ncols = static_cast<std::size_t>(e.lastCol) + 1;
    WorkSheet ws;
    ws.ws_rowcount = e.lastRow;
    ws.ws_colcount = e.lastCol;
    ws.ws_data.reserve(nrows);
    prepareFreshMemory(ws.ws_data.data(), nrows * sizeof(std::vector<TableValue>));
    ws.ws_data.resize(nrows);
    for (std::vector<TableValue>& row : ws.ws_data) row.resize(ncols);  // blank cells
    std::vector<std::uint8_t> written(nrows * ncols, 0);
    auto put = [&](std::int64_t row, std::int64_t col, TableValue&& value) {
        if (row < 0 || col < 0 || row > e.lastRow || col > e.lastCol) return;
        const std::size_t at = static_cast<std::size_t>(row) * ncols + static_cast<std::size_t>(col);
        if (written[at]) return;
        written[at] = 1;
        ws.ws_data[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(value);
    };
    SharedTexts::CellBatch sharedCells(workbook.wb_sst.sst_strings, e.sharedCells);
    SVX_CHECK(workBookScanSheet(workbook, sheet.sheet_filepos, [&](const SheetRecord& r) -> Failable<Unit> {
        switch (r.kind) {
            case Kind::Cell: {
                if (r.cellType == ColType::CtLabelSST) {
                    // cellValue's shared-string cell, its owner counted with the batch.
                    SVX_TRY(const std::size_t index, sharedStringIndex(workbook, r.bytes, r.size));
                    put(r.row, r.col, sharedCells.cell(index));
                    break;
                }
                SVX_TRY(TableValue value, cellValue(workbook, r.cellType, r.bytes, r.size, r.after));
                put(r.row, r.col, std::move(value));
                break;
            }
            case Kind::MulRk:
                if (r.size < 6) return fail("Unexpected end of buffer");
                for (std::size_t k = 0; 6 * k + 6 <= r.size; ++k)
                    put(r.row, r.col + static_cast<std::int64_t>(k), TableValue::TReal(numFromRk(le32(r.bytes + 6 * k + 2))));
                break;
            case Kind::MulBlank: {
                const std::int64_t n = floorDiv(static_cast<std::int64_t>(r.size) - 2, 2);
                for (std::int64_t k = 0; k < n; ++k) put(r.row, r.col + k, TableValue::TBlank());
                break;
            }
            default:
                break;
        }
        return OK();
    }));
    return OK(std::move(ws));
}

}  // namespace

Failable<WorkSheet> xls_parseWorkSheetWithin(const WorkBook& workbook, const Sheet& sheet, SheetBudget& budget) {
    auto tooLarge = [&] {
        const SheetBudget whole = xls_sheetBudget(workbook);
        return fail("Workbook too large: its sheets would hold more than " + std::to_string(whole.cells) +
                    " cells or read more than " + std::to_string(whole.bytes) + " bytes of records");
    };
    if (budget.bytes < 0) return tooLarge();
    std::size_t walked = 0;
    SVX_TRY(const SheetExtent e, sheetExtent(workbook, sheet, walked));
    // This walk and the next, the records of nested substreams included.
    budget.bytes -= 2 * static_cast<std::int64_t>(walked);
    if (e.lastCol > maxColumnIndex)
        return fail("Sheet too wide: highest column index " + std::to_string(e.lastCol) + " is above " +
                    std::to_string(maxColumnIndex));
    const std::int64_t cells = (e.lastRow + 1) * (e.lastCol + 1);
    if (cells > budget.cells) return tooLarge();
    budget.cells -= cells;
    return sheetGrid(workbook, sheet, e);
}

}  // namespace svx
