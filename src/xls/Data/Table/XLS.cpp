/*
 * Opens a workbook and turns its sheets into tables one by one, stopping at the first failure.
 */
#include "xls/Data/Table/XLS.h"

#include "xls/Data/XLS/XlsFile.h"

namespace svx {

std::string tableExtension(XLS) { return xlsExtension; }

Failable<std::vector<Table>> decodeXlsIO(const std::string& path) {
    SVX_TRY(const WorkBook book, xls_open(path, "UTF-8"));
    return decodeXlsWorkBook(book);
}

Failable<std::vector<Table>> decodeXlsWorkBook(const WorkBook& book) {
    std::vector<Table> tables;
    // Made once, outside the loop: a budget for each sheet would not bound their total.
    SheetBudget budget = xls_sheetBudget(book);
    for (const Sheet& sheet : book.wb_sheets) {
        SVX_TRY(WorkSheet decoded, xls_parseWorkSheetWithin(book, sheet, budget));
        tables.push_back(ws_rows(std::move(decoded)));
    }
    return OK(std::move(tables));
}

}  // namespace svx
