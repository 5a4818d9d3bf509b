#pragma once
// The .xls table format: every sheet of a workbook as one table of cells.

#include <string>
#include <utility>
#include <vector>

#include "table/Control/Failable.h"
#include "table/Data/Table.h"
#include "table/Data/TableValue.h"

namespace svx {

// The extension of .xls files, with its dot.
inline const std::string xlsExtension = ".xls";

// The format tag of .xls tables.
struct XLS {};

// ".xls". isTableNameValid and isTableValid are the defaults of the table
// formats (Table.h): a well-formed path whose extension is exactly ".xls",
// letter case counting; the file is not looked at.
std::string tableExtension(XLS);

// Reads the workbook at `path` into one table per sheet entry, in the order
// of the entries, whatever the sheet's kind or visibility. Cells are TBlank,
// TString or TReal; formula cells read "[-Formula-]", boolean cells "True" or
// "False", error cells "[-Error-]". A failing sheet fails the whole read with
// its own failure. A file that cannot be read raises FileSystemError.
Failable<std::vector<Table>> decodeXlsIO(const std::string& path);

struct WorkBook;
// The tables of an opened workbook, as decodeXlsIO gives them (its steps
// after the opening). All sheets together stay within xls_sheetBudget.
Failable<std::vector<Table>> decodeXlsWorkBook(const WorkBook& book);

// decodeXlsIO, then f on the tables; f returns a Failable.
template <class F>
auto withXlsIO(const std::string& path, F&& f) -> decltype(f(std::declval<const std::vector<Table>&>())) {
    SVX_TRY(const std::vector<Table> tables, decodeXlsIO(path));
    return std::forward<F>(f)(tables);
}

// `withXlsIO'`: decodeXlsIO, then OK of f on the tables.
template <class F>
auto withXlsIOPrime(const std::string& path, F&& f)
    -> Failable<std::decay_t<decltype(f(std::declval<const std::vector<Table>&>()))>> {
    SVX_TRY(const std::vector<Table> tables, decodeXlsIO(path));
    return OK(std::forward<F>(f)(tables));
}

}  // namespace svx
