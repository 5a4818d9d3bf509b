#include "Actions/StartChecks.h"

#include "Actions/Convert.h"
#include "table/Data/Table/CSV.h"

namespace svx {

bool subjectIdIsSafe(const std::string& pbd) {
    if (pbd == "." || pbd == "..") return false;
    if (pbd.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    // The conversion's last step reads its NonEDA table back by the name's
    // type: an id that makes the name unknown there (a "*" or a "?") would
    // stop the conversion after its two tables are written.
    return isTableNameValid(CSV{}, finalTableNames(pbd, "/").nonEda);
}

std::optional<std::string> checkSubjectId(const TableConfig& config) {
    if (config.tc_pbd.empty()) return kMissingPbdText;
    if (!subjectIdIsSafe(config.tc_pbd)) return kInvalidPbdText;
    return std::nullopt;
}

std::optional<std::string> checkOutputFolder(const TableConfig& config) {
    if (!config.tc_out || config.tc_out->empty()) return kMissingOutputFolderText;
    return std::nullopt;
}

std::optional<std::string> startChecks(const TableConfig& config) {
    if (auto m = checkSubjectId(config)) return m;
    if (auto m = checkOutputFolder(config)) return m;
    for (const auto& pair : config.tc_table_pairs)
        if (auto m = checkTablePair(pair)) return m;
    return std::nullopt;
}

}  // namespace svx
