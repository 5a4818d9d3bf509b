#include "xls/Data/Table/XLS.h"

#include "xls/Data/XLS/XlsFile.h"

namespace svx {

std::string tableExtension(XLS) { return xlsExtension; }

Failable<std::vector<Table>> decodeXlsIO(const std::string& path) {
    Failable<WorkBook> opened = xls_open(path, "UTF-8");
    if (opened.isFail()) return Fail(opened.error());
    return decodeXlsWorkBook(opened.value());
}

Failable<std::vector<Table>> decodeXlsWorkBook(const WorkBook& book) {
    std::vector<Table> tables;
    SheetBudget budget = xls_sheetBudget(book);
    for (const Sheet& sheet : book.wb_sheets) {
        Failable<WorkSheet> decoded = xls_parseWorkSheetWithin(book, sheet, budget);
        if (decoded.isFail()) return Fail(decoded.error());
        tables.push_back(ws_rows(std::move(decoded).value()));
    }
    return OK(std::move(tables));
}

}  // namespace svx
