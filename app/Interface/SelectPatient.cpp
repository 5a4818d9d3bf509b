/*
 * Builds the start page and the subject list page and leads a chosen or dropped path to its
 * operation in UiActions. A subject list is loaded, sorted and shown as a page of buttons, each of
 * which starts its subject; the means and split operations end in a message box. The handlers hold
 * copies of the operations and of the navigation function, since they run long after the building
 * functions have returned.
 */
#include "Interface/SelectPatient.h"

#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

#include "Interface/Base.h"
#include "Interface/Boundary.h"
#include "Interface/DropTarget.h"
#include "Interface/MessageBox.h"
#include "table/Tools.h"

namespace svx {

namespace {

// A button that takes a file: chosen in a dialog titled "XLS Datei laden:
// <what>" or dropped on it. Either way the path goes to `apply`, and a
// failure it raises is shown under the action's title.
Gtk::Button* fileButton(const LangSet& caption, const LangSet& what, const LangSet& actionTitle,
                        std::function<void(const std::string&)> apply) {
    // One guarded function serves both the dialog and the drop, so a failure is reported alike on
    // either road. Title and action are captured by value because the references end with this
    // call.
    auto guardedApply = [actionTitle, apply](const std::string& path) {
        guardHandler(actionTitle, [&] { apply(path); });
    };
    // The dialog title is turned into text once, when the button is built.
    Gtk::Button* button = newButton(caption, [what = say(what), guardedApply] { chooseFile(what, guardedApply); });
    onFileDropped(*button, guardedApply);
    return button;
}

// Has the signature of the toolkit's C "destroy" signal; neither argument is needed.
void onStartPageDestroyed(GtkWidget*, gpointer) { quitMainLoop(); }

}  // namespace

// The order is by bytes, not by numeric value: "P10" comes before "P2", because '1' is less than
// '2'.
SubjectList sortSubjects(SubjectList subjects) {
    return qSortBy([](const SubjectScripts& s) { return s.first; }, std::move(subjects));
}

void applyPatientListPath(const UiActions& actions, const SwitchScreen& switchScreen, const std::string& path) {
    const Failable<SubjectList> loaded = actions.uia_loadPatientList(path);
    // The loader reports a failure as a value, so it is tested before value() is read. On failure
    // no screen is switched and the start page stays, ready for another file.
    if (loaded.isFail()) {
        messageBox(LangSet::TSelectFile, LangSet::TError(loaded.error().message()));
        return;
    }
    selectPatientDlg(switchScreen, sortSubjects(loaded.value()), actions.uia_startProcess);
}

// A box is shown whether or not the operation returns a message. If it raises a failure instead,
// this box is skipped and the guard in fileButton reports it.
void applyPostProcessPath(const UiActions& actions, const std::string& path) {
    const std::optional<LangSet> message = actions.uia_postProcessAction(path);
    messageBox(LangSet::TPostProcessTitle, message ? *message : LangSet::TPostProcessOk);
}

void applySplitTablePath(const UiActions& actions, const std::string& path) {
    const std::optional<LangSet> message = actions.uia_splitTable(path);
    messageBox(LangSet::TSplitTableTitle, message ? *message : LangSet::TSplitTableOk);
}

Gtk::VBox* loadPatients(const UiActions& actions, const SwitchScreen& switchScreen) {
    Gtk::Button* patientList =
        fileButton(LangSet::TTitleSelectPatientListFile, LangSet::TTitlePatientListFile, LangSet::TSelectFile,
                   [actions, switchScreen](const std::string& path) {
                       applyPatientListPath(actions, switchScreen, path);
                   });
    Gtk::Button* means = fileButton(LangSet::TPostProcessTitle, LangSet::TPostProcessTitle,
                                    LangSet::TPostProcessTitle,
                                    [actions](const std::string& path) { applyPostProcessPath(actions, path); });
    Gtk::Button* split = fileButton(LangSet::TSplitTableTitle, LangSet::TSplitTableTitle, LangSet::TSplitTableTitle,
                                    [actions](const std::string& path) { applySplitTablePath(actions, path); });
    Gtk::Button* batch =
        newButton(LangSet::TBachProcessing, [actions, switchScreen] { actions.uia_mergeTables(switchScreen); });

    // The split button stands left of the means button.
    auto* middle = Gtk::manage(new Gtk::HBox(true, 5));
    // The box is homogeneous, so both buttons get the same width.
    middle->pack_start(*split, true, true, 5);
    middle->pack_start(*means, true, true, 5);

    auto* column = Gtk::manage(new Gtk::VBox(true, 5));
    column->pack_start(*patientList, true, true, 5);
    column->pack_start(*middle, true, true, 5);
    column->pack_start(*batch, true, true, 5);

    Gtk::VBox* page = newWindowWithToolbar(switchScreen, {TbiQuit{}}, *column);
    // Connected on the start page alone: destroying the subject list page does not end the main
    // loop.
    g_signal_connect(page->gobj(), "destroy", G_CALLBACK(onStartPageDestroyed), nullptr);
    return page;
}

// An empty list still gives a page, with the toolbar's way back and no subject buttons.
void selectPatientDlg(const SwitchScreen& switchScreen, const SubjectList& subjects, const StartSubject& start) {
    // Both make their own adjustments, as the toolkit's plain constructors do.
    auto* scrolled = Gtk::manage(Glib::wrap(GTK_SCROLLED_WINDOW(gtk_scrolled_window_new(nullptr, nullptr))));
    Gtk::VBox* page = newWindowWithToolbar(switchScreen, {TbiBack{}}, *scrolled);
    auto* viewport = Gtk::manage(Glib::wrap(GTK_VIEWPORT(gtk_viewport_new(nullptr, nullptr))));
    scrolled->add(*viewport);
    auto* column = Gtk::manage(new Gtk::VBox(true, 5));
    viewport->add(*column);
    for (const SubjectScripts& subject : subjects) {
        // The entry is copied into its handler, because the loop variable refers to the caller's
        // list, which may be gone by the time of the click.
        Gtk::Button* button = newButton(LangSet::TGoto(subject.first), [switchScreen, subject, start] {
            guardHandler(LangSet::TSelectPatient, [&] { start(subject.first, subject.second, switchScreen); });
        });
        // Buttons keep their natural height, and a long list scrolls.
        column->pack_start(*button, false, false, 5);
    }
    switchScreen(Screen{LangSet::TSelectPatient, page});
}

}  // namespace svx
