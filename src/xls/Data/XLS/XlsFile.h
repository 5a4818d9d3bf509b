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

// The most cells that the tables of one workbook may hold together: the
// largest sheet the format allows (65536 rows of 257 cells) and 16 more per
// byte of the workbook stream. A few bytes can name a far cell, and many
// sheet entries can name the same records, so without a bound a small file
// could ask for any amount of memory.
std::int64_t xls_cellBudget(const WorkBook& workbook);

// xls_parseWorkSheet for a sheet whose grid may hold at most `maxCells`
// cells; a larger one fails ("Workbook too large: ...") before its grid is
// allocated. xls_parseWorkSheet uses the whole budget of the workbook.
Failable<WorkSheet> xls_parseWorkSheetWithin(const WorkBook& workbook, const Sheet& sheet, std::int64_t maxCells);

}  // namespace svx
