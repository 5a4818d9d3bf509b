#pragma once
// The start screen with its four ways into the work (subject list, means,
// split, batch) and the subject list screen that it opens.

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Actions/LangSet.h"
#include "Interface/GUI.h"
#include "Tables/Script.h"
#include "table/Control/Failable.h"

namespace svx {

// Opens the per-subject screen for a subject and its scripts in order.
using StartSubject = std::function<void(const std::string&, const std::vector<std::string>&, const SwitchScreen&)>;

// What the start screen calls; filled once by the program's entry.
struct UiActions {
    // Reads the subject/script list.
    std::function<Failable<SubjectList>(const std::string&)> uia_loadPatientList;
    StartSubject uia_startProcess;
    // Computes the means of a result table; no message means success.
    std::function<std::optional<LangSet>(const std::string&)> uia_postProcessAction;
    // Opens the batch screen.
    std::function<void(const SwitchScreen&)> uia_mergeTables;
    // Splits a NonEDA table; no message means success.
    std::function<std::optional<LangSet>(const std::string&)> uia_splitTable;
};

// Builds the start page (not shown): the two-line subject list button, the
// split and means buttons side by side, the batch button, and "Beenden".
// Files can be chosen in a dialog or dropped on the three file buttons.
// Destroying the page ends the main loop.
Gtk::VBox* loadPatients(const UiActions& actions, const SwitchScreen& switchScreen);

// What the three file buttons do with a chosen or dropped path: run the
// action and show its outcome (the subject list screen, or a message box).
void applyPatientListPath(const UiActions& actions, const SwitchScreen& switchScreen, const std::string& path);
void applyPostProcessPath(const UiActions& actions, const std::string& path);
void applySplitTablePath(const UiActions& actions, const std::string& path);

// The subjects in ascending order of their names, compared byte by byte
// (for UTF-8 the same as by character code); equal names keep their order.
SubjectList sortSubjects(SubjectList subjects);

// Builds the subject list page, one "> <subject>" button per entry in the
// given order inside a scrolled column, pushes it titled "Proband auswählen"
// and shows it. A click hands the entry's name and scripts to `start`.
void selectPatientDlg(const SwitchScreen& switchScreen, const SubjectList& subjects, const StartSubject& start);

}  // namespace svx
