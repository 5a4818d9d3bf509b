#pragma once
// The per-subject screen: one subject's configuration edited on one page (the
// options, the subject id, the output folder and the input files of every
// table pair and the EDA export), and its Start button, which checks the
// configuration and runs the run action of the subject's cell.

#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "Actions/AutoFill.h"
#include "Actions/UiConfig.h"
#include "Interface/GUI.h"

namespace svx {

// Builds the page for the subject's configuration cell and shows it under
// "Tabellen für Proband '<id>' bearbeiten" (the id when the page is built).
// The options start unchecked and every file row unset.
void mainScreen(const SwitchScreen& switchScreen, const UiConfig& ui);

// The Start button: the first problem of the configuration in the cell, or
// the outcome of its run action, in a box titled "Daten Bearbeiten"; a
// failure the run raises is shown there too, as "Fehler: " and its message.
void startClicked(const UiConfig& ui);

// The input rows of the configuration's pairs and the EDA row, packed into
// the two section boxes (required pairs, then the EDA row; optional pairs),
// with the auto-fill list in the order of the rows.
std::vector<AutoFillEntry> buildInputRows(Gtk::Box& required, Gtk::Box& optional, const UiConfig& ui,
                                          const std::shared_ptr<const AutoFillCell>& autoFillCell,
                                          const std::vector<TablePair>& pairs);

}  // namespace svx
