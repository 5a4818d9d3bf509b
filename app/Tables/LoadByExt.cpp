#include "Tables/LoadByExt.h"

#include "table/Data/FilePath.h"
#include "table/Data/Table/CSV.h"
#include "xls/Data/Table/XLS.h"

namespace svx {

Failable<Table> loadByExt(const std::string& path) {
    if (isTableNameValid(XLS{}, path)) {
        SVX_TRY(std::vector<Table> sheets, decodeXlsIO(path));
        if (sheets.empty()) return Fail(ErrorCause::InvalidData("Table not found"));
        return OK(std::move(sheets.front()));
    }
    if (isTableNameValid(CSV{}, path)) return readTable(CSV{}, path);
    return Fail(ErrorCause::InvalidData("Dateityp nicht erkannt."));
}

}  // namespace svx
