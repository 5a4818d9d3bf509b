#pragma once
// The modal text dialogs: the message box, the overwrite question and the
// retry question of the batch runs. Each is built when it is asked for, run
// until it is answered or closed, and destroyed before the call returns; no
// dialog has a parent window, a modal flag of its own or a default response.
//
// Response ids are the toolkit's (Gtk::RESPONSE_CANCEL is -6, ...), carried as
// int: a dialog may answer with any integer, and only the predefined ones
// have a name.

#include <optional>
#include <string>
#include <vector>

#include <gtkmm/window.h>

#include "Actions/LangSet.h"
#include "Actions/OverwriteGuard.h"

namespace svx {

// The window title of a dialog (UTF-8). A window without a title reads as
// the empty text.
void setDialogTitle(Gtk::Window& dialog, const std::string& title);
std::string dialogTitle(const Gtk::Window& dialog);

// "Datei überschreiben", the title of the overwrite question.
const std::string& overwriteTitle();

// One button of a text dialog: a stock id ("gtk-close") or a caption of its
// own, and the response id it answers with.
struct DialogButton {
    std::string text;
    int response;
};

// The frame of every text dialog: a dialog with the title, the buttons in
// order (left to right) and one plain label with the text above them. It is
// run once and destroyed; the result is the run's response id
// (Gtk::RESPONSE_DELETE_EVENT when the window was closed). A text too large
// for the screen is shown in a scrolled area of bounded size.
int runTextDialog(const std::string& title, const std::vector<DialogButton>& buttons, const std::string& text);

// Shows say(text) in a box titled say(title) with one Close button; returns
// when the box has been closed, whichever way.
void messageBox(const LangSet& title, const LangSet& text);

// Asks whether to stop a batch (Gtk::RESPONSE_CANCEL), run the same file
// again ("Wiederholen", Gtk::RESPONSE_APPLY) or go on ("Nächste",
// Gtk::RESPONSE_OK); a closed window answers Gtk::RESPONSE_DELETE_EVENT. The
// text is shown unchanged.
int messageBoxRetryCancel(const LangSet& title, const std::string& text);

// The overwrite question for one existing file: true only for "gtk-yes"
// (response -10); "gtk-cancel", a closed window and every other answer refuse.
bool askOverwrite(const std::string& path);

// The overwrite guard with the question above (see Actions/OverwriteGuard.h);
// guardExistingFiles fits where an OverwriteGuard is expected.
std::optional<LangSet> guardExistingFiles(const std::vector<std::string>& paths, const GuardedOperation& operation);
std::optional<LangSet> guardExistingFile(const std::string& path, const GuardedOperation& operation);

}  // namespace svx
