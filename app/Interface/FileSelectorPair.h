#pragma once
// The input rows of one table pair on the per-subject screen: a caption on
// the left and, in a frame on the right, one file row per file of the pair.
//
// A file row keeps no selection of its own. Every chosen, dropped or cleared
// path goes to the row's callback, which validates and stores it and answers
// with the path to show, or with nothing; nothing in answer to a path that
// is not empty rejects that file with a message box.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "Interface/Base.h"

namespace svx {

// Validates and stores a path (the empty text when the row is cleared) and
// answers with the path the row shows.
using SelectorCallback = std::function<std::optional<std::string>(const std::string&)>;

// The widgets and operations of one file row, built and connected but not
// packed, so that a row builder can add widgets of its own around them.
struct SelectorRowParts {
    Gtk::Image* icon;      // status icon, "gtk-find" until the first show
    Gtk::Label* prompt;    // "(( Tabelle auswählen: <mask> ))" or the shown file; a drop target
    Gtk::Button* choose;   // "Datei auswählen" (200 wide): a chooser for the mask; a drop target
    Gtk::Button* clear;    // "X": the callback hears the empty text
    ShowSelectedFile show; // icon first, then the prompt
    // Hands one chosen or dropped path to the callback and shows its
    // answer; a rejected file then opens "Ungültige Datei:" and the path.
    std::function<void(const std::string&)> apply;
};
SelectorRowParts selectorRowParts(const std::string& mask, SelectorCallback callback);

// Packs the parts at the start of the row after what it holds already: the
// icon with the given padding, then the prompt (expanding), the choose and the
// clear button (padding 5 each).
void packSelectorRowParts(Gtk::HBox& row, const SelectorRowParts& parts, unsigned iconPadding);

// One row of a pair: icon, prompt, choose and clear button, packed in this
// order into a horizontal box.
SelectorLine pairSelectorLine(const std::string& mask, SelectorCallback callback);

struct FileSelectorPair {
    Gtk::HBox* box;         // caption (120 wide) and the frame with both rows; not shown
    ShowSelectedFile show1; // the upper row's show operation
    ShowSelectedFile show2; // the lower row's show operation
};

// The pair with its caption `title` (shown as it is), the upper row for
// mask1 and callback1 and the lower row for mask2 and callback2. Building
// shows nothing and calls no callback.
FileSelectorPair fileSelectorPair(const std::string& title, const std::string& mask1, const std::string& mask2,
                                  SelectorCallback callback1, SelectorCallback callback2);

}  // namespace svx
