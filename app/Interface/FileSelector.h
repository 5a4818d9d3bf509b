#pragma once
// The single input-file row of the per-subject screen (the EDA row): the
// mask, a status icon, the chosen file or a prompt, "Datei auswählen" and
// "X". It behaves as a row of a table pair does; in addition its mask label
// takes dropped files, and its icon stands further apart.

#include <gtkmm/box.h>

#include <string>

#include "Interface/FileSelectorPair.h"

namespace svx {

// Builds the row (not shown; no callback and no show call while building)
// and gives it with its show operation. The callback stores what it accepts
// and answers with the path to show ("" asks it to clear the slot).
SelectorLine fileSelectorLine(const std::string& mask, SelectorCallback callback);

}  // namespace svx
