#include "Actions/OverwriteGuard.h"

#include "table/FileSystem.h"

namespace svx {

std::optional<LangSet> guardExistingFilesWith(const AskOverwrite& ask, const std::vector<std::string>& paths,
                                              const GuardedOperation& operation) {
    // A pipe, a device or a socket is no output to replace: refused before
    // any question, so nothing is written.
    for (const std::string& path : paths) refuseSpecialFile(path);
    for (const std::string& path : paths) {
        if (!isExistingFile(path)) continue;
        if (!ask(path)) return LangSet::TCanceledByUSer;
    }
    return operation();
}

}  // namespace svx
