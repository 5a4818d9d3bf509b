#include "Actions/StartChecks.h"

namespace svx {

bool subjectIdIsSafe(const std::string& pbd) {
    if (pbd == "." || pbd == "..") return false;
    return pbd.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::optional<std::string> checkSubjectId(const TableConfig& config) {
    if (config.tc_pbd.empty()) return kSubjectIdMissing;
    if (!subjectIdIsSafe(config.tc_pbd)) return kSubjectIdInvalid;
    return std::nullopt;
}

std::optional<std::string> checkOutputFolder(const TableConfig& config) {
    if (!config.tc_out || config.tc_out->empty()) return kOutputFolderMissing;
    return std::nullopt;
}

std::optional<std::string> startChecks(const TableConfig& config) {
    if (auto m = checkSubjectId(config)) return m;
    if (auto m = checkOutputFolder(config)) return m;
    // PAIR CHECKS: pending the pair check of the subject screen
    return std::nullopt;
}

}  // namespace svx
