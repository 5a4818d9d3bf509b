/*
 * Puts a drop-accepting mask label before the shared row parts; drops on it run the same apply
 * function as the chooser.
 */
#include "Interface/FileSelector.h"

#include <gtkmm/label.h>

#include "Interface/DropTarget.h"
#include "Interface/Text.h"

namespace svx {

SelectorLine fileSelectorLine(const std::string& mask, SelectorCallback callback) {
    SelectorRowParts p = selectorRowParts(mask, std::move(callback));
    auto* maskLabel = Gtk::manage(new Gtk::Label(uiText(mask)));
    maskLabel->set_size_request(120, -1);
    onFileDropped(*maskLabel, p.apply);

    auto* row = Gtk::manage(new Gtk::HBox(false, 5));
    row->pack_start(*maskLabel, false, false, 5);
    packSelectorRowParts(*row, p, 15);
    // The buttons and drop handlers hold copies of show, so they keep working after this move.
    return {row, std::move(p.show)};
}

}  // namespace svx
