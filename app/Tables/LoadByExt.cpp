/*
 * Derives a file's kind from its name and hands the path to the matching reader, reducing a
 * workbook to its first sheet.
 */
#include "Tables/LoadByExt.h"

#include "table/Data/FilePath.h"
#include "table/Data/Table/CSV.h"
#include "xls/Data/Table/XLS.h"

namespace svx {

TableFileKind tableFileKind(const std::string& path) {
    if (isTableNameValid(XLS{}, path)) return TableFileKind::Xls;
    if (isTableNameValid(CSV{}, path)) return TableFileKind::Csv;
    return TableFileKind::Unknown;
}

Failable<Table> loadByExt(const std::string& path) {
    switch (tableFileKind(path)) {
        case TableFileKind::Xls: {
            // A decoding failure returns here, before sheets is used.
            SVX_TRY(std::vector<Table> sheets, decodeXlsIO(path));
            // Must precede front(), which is undefined on an empty vector.
            if (sheets.empty()) return Fail(ErrorCause::InvalidData("Table not found"));
            return OK(std::move(sheets.front()));
        }
        case TableFileKind::Csv: return readTable(CSV{}, path);
        case TableFileKind::Unknown: break;
    }
    return Fail(ErrorCause::InvalidData("Dateityp nicht erkannt."));
}

}  // namespace svx
