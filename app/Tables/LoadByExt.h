#pragma once
// Loads one finished result table (a final NonEDA or EDA table, a means or a
// split table) from a file, choosing the reader by the file's extension
// alone: ".xls" is read as a workbook and its first sheet is the table,
// ".csv" with the CSV dialect. The comparison is exact: ".XLS" is not known.

#include <string>

#include "table/Control/Failable.h"
#include "table/Data/TableValue.h"

namespace svx {

// "Dateityp nicht erkannt." for a path without a known extension (or one
// that isValid refuses), "Table not found" for a workbook without sheets,
// the workbook reader's own failure unchanged. A CSV file always loads. A
// file that cannot be opened or read raises FileSystemError.
Failable<Table> loadByExt(const std::string& path);

// How loadByExt reads the file at a path, by its name alone.
enum class TableFileKind { Xls, Csv, Unknown };
TableFileKind tableFileKind(const std::string& path);

}  // namespace svx
