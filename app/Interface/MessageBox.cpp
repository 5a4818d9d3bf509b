#include "Interface/MessageBox.h"

#include <gtkmm/box.h>
#include <gtkmm/dialog.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

#include <algorithm>

#include "Interface/Text.h"

namespace svx {

namespace {

// The largest area a message may take before it scrolls: with the title bar,
// the padding and the button row the box stays inside a 1024 x 768 screen.
constexpr int kMaxTextWidth = 860;
constexpr int kMaxTextHeight = 520;

}  // namespace

void setDialogTitle(Gtk::Window& dialog, const std::string& title) { dialog.set_title(uiText(title)); }

std::string dialogTitle(const Gtk::Window& dialog) {
    const char* t = gtk_window_get_title(const_cast<GtkWindow*>(dialog.gobj()));
    return t ? std::string(t) : std::string();
}

const std::string& overwriteTitle() {
    static const std::string text = say(LangSet::TOverwriteFileTitle);
    return text;
}

int runTextDialog(const std::string& title, const std::vector<DialogButton>& buttons, const std::string& text) {
    Gtk::Dialog dialog;  // destroyed on every way out of this function
    setDialogTitle(dialog, title);
    for (const DialogButton& b : buttons) dialog.add_button(uiText(b.text), b.response);
    Gtk::Label* label = Gtk::manage(new Gtk::Label(uiText(text)));
    Gtk::Box* content = dialog.get_vbox();
    const Gtk::Requisition natural = label->size_request();
    if (natural.width <= kMaxTextWidth && natural.height <= kMaxTextHeight) {
        content->pack_start(*label, true, true, 10);
    } else {
        // A long failure report (a whole sector table, say) would make the
        // box taller or wider than the screen: it scrolls instead.
        auto* scroll = Gtk::manage(new Gtk::ScrolledWindow());
        scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
        auto* view = Gtk::manage(new Gtk::Viewport(*scroll->get_hadjustment(), *scroll->get_vadjustment()));
        view->set_shadow_type(Gtk::SHADOW_NONE);
        view->add(*label);
        scroll->add(*view);
        // Room for the scroll bars that the clipped direction adds.
        scroll->set_size_request(std::min(natural.width + 24, kMaxTextWidth),
                                 std::min(natural.height + 24, kMaxTextHeight));
        content->pack_start(*scroll, true, true, 10);
    }
    content->show_all();
    return dialog.run();
}

void messageBox(const LangSet& title, const LangSet& text) {
    runTextDialog(say(title), {{"gtk-close", Gtk::RESPONSE_CLOSE}}, say(text));
}

int messageBoxRetryCancel(const LangSet& title, const std::string& text) {
    return runTextDialog(say(title),
                         {{"gtk-cancel", Gtk::RESPONSE_CANCEL},
                          {"Wiederholen", Gtk::RESPONSE_APPLY},
                          {"Nächste", Gtk::RESPONSE_OK}},
                         text);
}

bool askOverwrite(const std::string& path) {
    const int answer = runTextDialog(overwriteTitle(),
                                     {{"gtk-yes", Gtk::RESPONSE_APPLY}, {"gtk-cancel", Gtk::RESPONSE_CANCEL}},
                                     say(LangSet::TOverwriteFile(path)));
    return answer == Gtk::RESPONSE_APPLY;
}

std::optional<LangSet> guardExistingFiles(const std::vector<std::string>& paths, const GuardedOperation& operation) {
    return guardExistingFilesWith(askOverwrite, paths, operation);
}

std::optional<LangSet> guardExistingFile(const std::string& path, const GuardedOperation& operation) {
    return guardExistingFiles({path}, operation);
}

}  // namespace svx
