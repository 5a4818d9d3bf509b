#include "Actions/RunOverFiles.h"

#include <exception>

namespace svx {

namespace {

// The action's answer, a raised failure turned into its message so the user
// can decide about the file like about any other failure.
std::optional<LangSet> attempt(const FileAction& action, const std::string& path) {
    try {
        return action(path);
    } catch (const std::exception& e) {
        return LangSet::TError(e.what());
    }
}

}  // namespace

void writeEmptyListNotice(std::ostream& out) { out << "===> Empty List" << std::endl; }

std::string retryText(const std::string& path, const LangSet& reason) { return path + ":\n" + say(reason); }

void runOverFiles(const LangSet& title, const FileAction& action, const std::vector<std::string>& files,
                  const BatchDialogs& dialogs, std::ostream& out) {
    if (files.empty()) {
        writeEmptyListNotice(out);
        return;
    }
    for (const auto& path : files) {
        bool stop = false;
        for (;;) {
            const std::optional<LangSet> failure = attempt(action, path);
            if (!failure) break;
            const RetryAnswer answer = dialogs.askRetry(title, retryText(path, *failure));
            if (answer == RetryAnswer::Retry) continue;
            stop = answer == RetryAnswer::Cancel;
            break;
        }
        if (stop) break;
    }
    dialogs.showDone(title);
}

}  // namespace svx
