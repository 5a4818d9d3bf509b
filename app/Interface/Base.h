#pragma once
// The widget builders the screens assemble their pages from: push buttons,
// the file and folder chooser, check lines, foldable sections and the
// destination-folder row. Builders hand back managed widgets, neither packed
// nor shown: the container the caller packs them into owns them, and they
// appear when the screen is shown with all its children.
//
// Every handler connected here runs its work inside guardHandler (Boundary.h),
// titled with the widget's caption, so a failure never crosses the toolkit.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/filechooser.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/table.h>

#include "Actions/LangSet.h"

namespace svx {

// ---- buttons ---------------------------------------------------------------------

// A push button with the plain caption say(caption) (no mnemonic, no markup;
// a line break gives two lines) that runs the action on every click.
Gtk::Button* newButton(const LangSet& caption, std::function<void()> action);

// ---- the file chooser -----------------------------------------------------------

// Runs a modal file chooser titled say(title) with the buttons "Abbruch" and
// say(accept). When a name is accepted, the callback receives the chosen
// path as its on-disk bytes (never empty) while the chooser is still on
// screen; a cancelled or closed chooser calls nothing. A name that is not
// valid UTF-8 is not passed on: a message box says it is invalid. The
// chooser is destroyed on every path, also when the callback raises; the
// failure then passes on to the caller.
void runFileChooser(const LangSet& title, Gtk::FileChooserAction action, const LangSet& accept,
                    const std::function<void(const std::string&)>& callback);
// Opening a table: "XLS Datei laden: " + text, accept "Laden".
void chooseFile(const std::string& text, const std::function<void(const std::string&)>& callback);
// Saving a result: "Ergebnis Speichern in", accept "Speichern".
void chooseSaveFile(const std::function<void(const std::string&)>& callback);

// ---- check line ------------------------------------------------------------------

// A row of a check box, its caption beside it and an empty filler that takes
// the rest of the width. The callback hears every change of the box with the
// new state; with initial true it hears it once before this returns.
Gtk::HBox* checkerLine(const LangSet& caption, bool initial, std::function<void(bool)> callback);

// ---- foldable sections ---------------------------------------------------------------

// An expander with the plain caption around the content, open or closed,
// packed at the start of the parent (no expand, no fill, padding 5).
void newSectionExpander(Gtk::Box& parent, const std::string& caption, Gtk::Widget& content, bool expanded = true);

// ---- file and folder rows ------------------------------------------------------------

// The status icons of a file or folder row and the end of its path text.
inline constexpr const char* kStockSelected = "gtk-apply";
inline constexpr const char* kStockUnset = "gtk-cancel";
inline constexpr const char* kStockInitial = "gtk-find";

// Shows a path in a row (icon "gtk-apply" and fileListRowText), or for none
// the row's reset state (icon "gtk-cancel" and the row's initial text).
using ShowSelectedFile = std::function<void(const std::optional<std::string>&)>;

// The show operation of a row with this status icon and path label; for none
// it shows the initial text. It holds its own references to both widgets, so
// it may be called after the row is gone.
ShowSelectedFile showSelectedFile(Gtk::Image& icon, Gtk::Label& text, std::string initialText);

struct SelectorLine {
    Gtk::HBox* row;
    ShowSelectedFile show;  // keeps the row's icon and text alive as long as it exists
};

// The destination-folder row: caption, status icon, path text, "Ordner
// auswählen" (a folder chooser) and "X" (clear). A chosen folder, or the
// empty text for "X", goes to the callback; the row shows what the callback
// answers. The row stores no path of its own.
SelectorLine dstFileSelectorLine(const LangSet& title,
                                 std::function<std::optional<std::string>(const std::string&)> callback);

// ---- guards and grid ---------------------------------------------------------------

// The value when the test holds for it, none otherwise.
template <class Test, class T>
std::optional<T> guardString(Test&& test, const T& value) {
    if (std::forward<Test>(test)(value)) return value;
    return std::nullopt;
}

// f called once with guardString(test, value).
template <class Test, class F, class T>
decltype(auto) withGuardedString(Test&& test, F&& f, const T& value) {
    return std::forward<F>(f)(guardString(std::forward<Test>(test), value));
}

// Like guardString, for a test with effects: it runs exactly once.
template <class TestIO, class T>
std::optional<T> guardStringIO(TestIO&& testIO, const T& value) {
    const bool ok = std::forward<TestIO>(testIO)(value);
    if (ok) return value;
    return std::nullopt;
}

// Attaches the widget between the column lines left and right and the row
// lines top and top + 1, expanding and filling, without padding.
// std::invalid_argument for a negative line or right not greater than left.
void tableAddCell(Gtk::Table& table, Gtk::Widget& widget, std::pair<int, int> columns, int top);

}  // namespace svx
