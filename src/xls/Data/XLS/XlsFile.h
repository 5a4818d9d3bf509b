#pragma once
// Opening an .xls workbook (a compound file holding a BIFF5 or BIFF8
// workbook stream) and decoding its sheets.

#include <cstdint>
#include <string>
#include <vector>

#include "table/Control/Failable.h"
#include "xls/Data/XLS/ByteString.h"
#include "xls/Data/XLS/OLE2/OLE2.h"
#include "xls/Data/XLS/Types/WorkBook.h"
#include "xls/Data/XLS/Types/Worksheet.h"

namespace svx {

// Reads the file at `path` whole and opens it. A file that cannot be read
// raises FileSystemError; every other failure is an OpenFile level
// "Failed to load '<path>'" around the cause.
Failable<WorkBook> xls_open(const std::string& path, const std::string& charset);
// xls_open with its arguments in the other order.
Failable<WorkBook> xls_open_file(const std::string& charset, const std::string& path);
// Opens the bytes of a whole file already in memory; the OpenFile level of a
// failure has an empty text.
Failable<WorkBook> xls_open_buffer(const std::string& charset, ByteString bytes);
// Opens the streams of a compound file whose header and directory are read
// and folds the workbook's global records.
Failable<WorkBook> xls_open_ole(const OLE2& ole, const std::string& charset);

// Decodes one sheet: the records from the entry's stream position to the
// sheet's EOF record become a grid reaching the highest row and column that
// its cell, MULRK, MULBLANK and ROW records name. Where two records name the
// same cell, the earlier one is kept.
Failable<WorkSheet> xls_parseWorkSheet(const WorkBook& workbook, const Sheet& sheet);

// What the sheets of one workbook may take together. A few bytes can name a
// far cell, and many sheet entries can name the same records, so without a
// bound a small file could ask for any amount of memory or time.
//   cells: the largest sheet the format allows (65536 rows of 257 cells) and
//          16 more per byte of the workbook stream;
//   bytes: the record bytes the sheet walks read, 16 times the stream (each
//          sheet's records are read twice, and sheets do not share records
//          in a workbook that any writer makes) and 1 MiB.
struct SheetBudget {
    std::int64_t cells = 0;
    std::int64_t bytes = 0;
};
SheetBudget xls_sheetBudget(const WorkBook& workbook);

// xls_parseWorkSheet within what is left of a budget, which it reduces by
// what the sheet took. A sheet beyond it fails ("Workbook too large: ...")
// before its grid is allocated. xls_parseWorkSheet starts from the whole
// budget of the workbook.
Failable<WorkSheet> xls_parseWorkSheetWithin(const WorkBook& workbook, const Sheet& sheet, SheetBudget& budget);

}  // namespace svx
