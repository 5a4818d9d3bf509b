#pragma once
// Keeps an action from replacing an existing output file without consent.
// An action that writes files hands its output paths and the writing itself
// (as an operation) to a guard; the guard asks once for each listed file that
// exists, in list order, and runs the operation once only when none was
// refused. All writing lies inside the operation, so a refusal writes nothing.
//
// The question itself is a dialog of the interface (guardExistingFiles in
// Interface/MessageBox.h); the actions receive the guard as a value of type
// OverwriteGuard, so that they stay free of the toolkit and can be tested
// with a question of their own.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Actions/LangSet.h"

namespace svx {

// The writing part of an action; none means success.
using GuardedOperation = std::function<std::optional<LangSet>()>;

// guard(paths, operation): the operation's own result when it ran,
// LangSet::TCanceledByUSer when a question was refused.
using OverwriteGuard =
    std::function<std::optional<LangSet>(const std::vector<std::string>& paths, const GuardedOperation& operation)>;

// One question: may the existing file at this path be replaced?
using AskOverwrite = std::function<bool(const std::string& path)>;

// The guard with the given question. Paths are tested one at a time, each
// only after every earlier one has been tested and, if it existed, answered;
// the first refusal stops at once (later paths are not tested). A path listed
// twice is tested and asked about twice. Before any question, a listed path
// that exists as a pipe, a device or a socket raises FileSystemError
// ("not a regular file") and nothing runs. Failures raised by the question or
// the operation pass through unchanged.
std::optional<LangSet> guardExistingFilesWith(const AskOverwrite& ask, const std::vector<std::string>& paths,
                                              const GuardedOperation& operation);

}  // namespace svx
