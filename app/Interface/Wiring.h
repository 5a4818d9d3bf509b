#pragma once
// The program's wiring: the start screen's five operations and the opening
// of a subject's screen, which joins the per-subject screen to the conversion.
// The screens themselves know nothing of the work behind their buttons.

#include <string>
#include <vector>

#include "Interface/GUI.h"
#include "Interface/SelectPatient.h"

namespace svx {

// Opens the per-subject screen for a subject with a configuration of its own
// (the defaults with the subject's id and scripts), whose Start runs the
// conversion.
void startSubjectScreen(const std::string& pbd, const std::vector<std::string>& scripts,
                        const SwitchScreen& switchScreen);

// The start screen's five operations: read the subject list, open a
// subject's screen, compute means, open the batch screen, split a table.
const UiActions& mainUiActions();

}  // namespace svx
