#include "Actions/OverwriteGuard.h"

#include "table/FileSystem.h"

namespace svx {

std::optional<LangSet> guardExistingFilesWith(const AskOverwrite& ask, const std::vector<std::string>& paths,
                                              const GuardedOperation& operation) {
    for (const std::string& path : paths) {
        if (!isExistingFile(path)) continue;
        if (!ask(path)) return LangSet::TCanceledByUSer;
    }
    return operation();
}

}  // namespace svx
