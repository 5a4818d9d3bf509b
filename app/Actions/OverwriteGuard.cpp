#include "Actions/OverwriteGuard.h"

#include <filesystem>
#include <system_error>

#include "table/FileSystem.h"

namespace svx {

bool doesFileExist(const std::string& path) {
    // The system would look only up to a NUL, at another file.
    if (path.find('\0') != std::string::npos) return false;
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (ec) return false;
    return std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

std::optional<LangSet> guardExistingFilesWith(const AskOverwrite& ask, const std::vector<std::string>& paths,
                                              const GuardedOperation& operation) {
    // A pipe, a device or a socket is no output to replace: refused before
    // any question, so nothing is written.
    for (const std::string& path : paths) refuseSpecialFile(path);
    for (const std::string& path : paths) {
        if (!doesFileExist(path)) continue;
        if (!ask(path)) return LangSet::TCanceledByUSer;
    }
    return operation();
}

}  // namespace svx
