#pragma once
// Whether one table pair is complete enough for a conversion, and the German
// text that names its two files when it is not. A pure decision on the pair:
// no file is read and no path is tested.

#include <optional>
#include <string>

#include "Tables/Config.h"

namespace svx {

// Nothing when the pair is acceptable: both files given (neither an empty
// text), or an optional pair with neither file given. Otherwise the message
// for its type. A file given as the empty text counts as given for "neither"
// but not for "both", so it always makes the pair incomplete.
std::optional<std::string> checkTablePair(const TablePair& pair);

}  // namespace svx
