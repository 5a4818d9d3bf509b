#pragma once
// The batch screen's loop behind "Mittelwerte berechnen" and "NonEDA Tabelle
// aufteilen": one file action run over every listed file in list order. A
// file that fails is offered again: the user stops the run, repeats the file
// or goes on with the next one. Toolkit-free: the screen supplies the two
// dialogs.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Actions/LangSet.h"

namespace svx {

// What the user answered to a failed file.
enum class RetryAnswer { Cancel, Retry, Next };

// One file's action: nothing when the file was processed, else the reason.
using FileAction = std::function<std::optional<LangSet>(const std::string& path)>;

struct BatchDialogs {
    // Asks about a failed file; the text is the path, ":", a line break and
    // the German reason. A dialog closed without an answer counts as Next.
    std::function<RetryAnswer(const LangSet& title, const std::string& text)> askRetry;
    // The closing box "Verarbeitung beendet." under the run's title.
    std::function<void(const LangSet& title)> showDone;
};

// What a batch action writes instead of running over an empty list: the line
// "===> Empty List" and a line break, flushed.
void writeEmptyListNotice(std::ostream& out);

// The text of the retry question about a failed file.
std::string retryText(const std::string& path, const LangSet& reason);

// Runs the action over the files. An empty list writes the empty-list notice
// to `out` and shows nothing. Otherwise every file is processed
// in order; a failure, returned or raised (a missing file, a folder that
// cannot be made), is put to the user, and the run ends with the closing box
// also when the user stopped it.
void runOverFiles(const LangSet& title, const FileAction& action, const std::vector<std::string>& files,
                  const BatchDialogs& dialogs, std::ostream& out);

}  // namespace svx
