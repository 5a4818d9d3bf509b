/*
 * Builds managed gtkmm widgets and connects their signals to callbacks supplied by the caller. The
 * choosers for opening, saving and picking a folder share one modal routine, which passes on an
 * accepted name after checking it. In the destination row a chosen folder goes from that routine
 * to the callback, and the callback's answer goes to the show operation, which updates the icon
 * and the path label.
 */
#include "Interface/Base.h"

#include <gtk/gtk.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/expander.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/stock.h>

#include <memory>
#include <stdexcept>

#include "Interface/Boundary.h"
#include "Interface/MessageBox.h"
#include "Interface/Text.h"
#include "table/Data/FilePath.h"

namespace svx {

// ---- buttons ---------------------------------------------------------------------

Gtk::Button* newButton(const LangSet& caption, std::function<void()> action) {
    auto* button = Gtk::manage(new Gtk::Button(uiText(say(caption)), false));
    button->signal_clicked().connect(withBoundary(caption, std::move(action)), false);
    return button;
}

// ---- the file chooser -----------------------------------------------------------

void runFileChooser(const LangSet& title, Gtk::FileChooserAction action, const LangSet& accept,
                    const std::function<void(const std::string&)>& callback) {
    // Destroyed when this returns, whichever way: also when the callback raises.
    Gtk::FileChooserDialog dialog(uiText(say(title)), action);
    dialog.add_button(uiText(say(LangSet::TCancel)), Gtk::RESPONSE_CANCEL);
    dialog.add_button(uiText(say(accept)), Gtk::RESPONSE_ACCEPT);
    // GTK asks before replacing an existing file only in the save action; in the open and folder
    // actions this setting has no effect.
    dialog.set_do_overwrite_confirmation(true);
    dialog.show();
    // run() blocks in a nested main loop until the user responds. Closing the window gives a
    // delete-event response rather than ACCEPT, so it leaves here just like the cancel button.
    if (dialog.run() != Gtk::RESPONSE_ACCEPT) return;
    // The name as it is on disk; used unchanged as a path.
    const std::string name = dialog.get_filename();
    // An accepted selection can still lack a local path, for instance a remote location;
    // get_filename() then returns an empty string.
    if (name.empty()) return;
    if (!isUtf8(name)) {
        // Passed on, such a name would reach files and messages garbled.
        messageBox(title, LangSet::TInvalidFile(name));
        return;
    }
    callback(name);
}

void chooseFile(const std::string& text, const std::function<void(const std::string&)>& callback) {
    runFileChooser(LangSet::TDialogTitleLoadXls(text), Gtk::FILE_CHOOSER_ACTION_OPEN, LangSet::TLoad, callback);
}

void chooseSaveFile(const std::function<void(const std::string&)>& callback) {
    runFileChooser(LangSet::TDialogTitleSaveResult, Gtk::FILE_CHOOSER_ACTION_SAVE, LangSet::TSave, callback);
}

// ---- check line ------------------------------------------------------------------

Gtk::HBox* checkerLine(const LangSet& caption, bool initial, std::function<void(bool)> callback) {
    auto* row = Gtk::manage(new Gtk::HBox(false, 5));
    auto* box = Gtk::manage(new Gtk::CheckButton());
    // The lambda may hold the plain pointer box because the signal belongs to that same check
    // button, so the handler does not outlive it.
    box->signal_toggled().connect(
        withBoundary(caption, [box, callback = std::move(callback)] { callback(box->get_active()); }), false);
    // After the connection: an initial "on" is reported like any change.
    box->set_active(initial);
    row->pack_start(*box, false, false, 5);
    auto* label = Gtk::manage(new Gtk::Label(uiText(say(caption))));
    label->set_justify(Gtk::JUSTIFY_LEFT);
    row->pack_start(*label, false, false, 5);
    row->pack_start(*Gtk::manage(new Gtk::Label("")), true, true, 5);
    return row;
}

// ---- foldable sections ---------------------------------------------------------------

void newSectionExpander(Gtk::Box& parent, const std::string& caption, Gtk::Widget& content, bool expanded) {
    // The false turns mnemonics off, so an underscore in the caption is shown as a character.
    auto* expander = Gtk::manage(new Gtk::Expander(uiText(caption), false));
    expander->add(content);
    expander->set_expanded(expanded);
    parent.pack_start(*expander, false, false, 5);
}

// ---- file and folder rows ------------------------------------------------------------

namespace {

// A reference of our own to a toolkit object, so that a show operation kept
// after its row is gone still finds live (if no longer shown) widgets.
std::shared_ptr<GObject> hold(Gtk::Widget& w) {
    // g_object_ref adds one reference beside the container's, and the deleter gives back exactly
    // that one. Copies of the shared_ptr share it, so copying a show operation does not touch the
    // GObject count.
    GObject* o = G_OBJECT(g_object_ref(w.gobj()));
    return std::shared_ptr<GObject>(o, [](GObject* x) { g_object_unref(x); });
}

}  // namespace

ShowSelectedFile showSelectedFile(Gtk::Image& icon, Gtk::Label& text, std::string initialText) {
    return [icon = hold(icon), text = hold(text),
            initialText = std::move(initialText)](const std::optional<std::string>& path) {
        // The icon first, then the text.
        gtk_image_set_from_stock(GTK_IMAGE(icon.get()), path ? kStockSelected : kStockUnset, GTK_ICON_SIZE_BUTTON);
        // The temporary string lives until the end of this statement, and the label copies the
        // text, so passing c_str() is enough.
        gtk_label_set_text(GTK_LABEL(text.get()), uiText(path ? fileListRowText(*path) : initialText).c_str());
    };
}

SelectorLine dstFileSelectorLine(const LangSet& title,
                                 std::function<std::optional<std::string>(const std::string&)> callback) {
    auto* row = Gtk::manage(new Gtk::HBox(false, 5));
    // This icon marks a row nobody has used yet; the show operation switches between the other two
    // and never brings it back.
    auto* image = Gtk::manage(new Gtk::Image(Gtk::StockID(kStockInitial), Gtk::ICON_SIZE_BUTTON));
    auto* titleLabel = Gtk::manage(new Gtk::Label(uiText(say(title))));
    titleLabel->set_size_request(120, -1);
    const std::string initialText = say(LangSet::TChooseYourDestination);
    auto* pathLabel = Gtk::manage(new Gtk::Label(uiText(initialText)));

    ShowSelectedFile show = showSelectedFile(*image, *pathLabel, initialText);
    // A failure of the callback is reported under the row's title.
    auto choose = [title, callback, show] {
        // newButton wraps the action again under the button's own caption. This guard sits inside
        // that one, so it meets a failure first and the row's title is used.
        guardHandler(title, [&] {
            runFileChooser(LangSet::TDialogTitleSaveResult, Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER, LangSet::TSave,
                           [&](const std::string& folder) { show(callback(folder)); });
        });
    };
    // The empty string is unambiguous as the clear request, since the chooser never passes one on.
    // The row resets only if the callback answers none; a returned path would be displayed
    // instead.
    auto clear = [title, callback, show] { guardHandler(title, [&] { show(callback(std::string())); }); };
    auto* chooseButton = newButton(LangSet::TSelectFolder, choose);
    chooseButton->set_size_request(200, -1);
    auto* clearButton = newButton(LangSet::TUnsetValue, clear);

    row->pack_start(*titleLabel, false, false, 5);
    row->pack_start(*image, false, false, 15);
    row->pack_start(*pathLabel, true, true, 5);
    row->pack_start(*chooseButton, false, false, 5);
    row->pack_start(*clearButton, false, false, 5);
    // Both button actions already hold their own copies of show, so it can be moved out here.
    return {row, std::move(show)};
}

// ---- guards and grid ---------------------------------------------------------------

void tableAddCell(Gtk::Table& table, Gtk::Widget& widget, std::pair<int, int> columns, int top) {
    const auto [left, right] = columns;
    // Checked before the casts below, where a negative int would turn into a huge unsigned line
    // number. Columns {0, 2} with top 1 pass and cover the first two columns of the second row.
    if (left < 0 || top < 0 || right <= left) throw std::invalid_argument("tableAddCell: no such cell");
    gtk_table_attach_defaults(table.gobj(), widget.gobj(), static_cast<guint>(left), static_cast<guint>(right),
                              static_cast<guint>(top), static_cast<guint>(top) + 1);
}

}  // namespace svx
