/*
 * Builds file rows whose buttons and drop targets all end in the caller's callback and one show
 * operation. Chosen and dropped paths take the shared apply function, while the clear button asks
 * the callback directly with the empty text. The pair builder stacks two such rows in a frame and
 * passes out both show operations, so that its caller can update the rows later.
 */
#include "Interface/FileSelectorPair.h"

#include <gtkmm/frame.h>

#include "Actions/LangSet.h"
#include "Interface/DropTarget.h"
#include "Interface/MessageBox.h"
#include "Interface/Text.h"

namespace svx {

SelectorRowParts selectorRowParts(const std::string& mask, SelectorCallback callback) {
    SelectorRowParts p{};
    p.icon = Gtk::manage(new Gtk::Image(Gtk::StockID(kStockInitial), Gtk::ICON_SIZE_BUTTON));
    const std::string promptText = say(LangSet::TChooseYourFile(mask));
    p.prompt = Gtk::manage(new Gtk::Label(uiText(promptText)));

    p.show = showSelectedFile(*p.icon, *p.prompt, promptText);
    // Captures copies, because the function is itself copied into the chooser button and the drop
    // handlers, which run after this call has returned.
    p.apply = [callback, show = p.show](const std::string& path) {
        if (path.empty()) {
            show(callback(std::string()));
            return;
        }
        const std::optional<std::string> shown = callback(path);
        show(shown);
        // Comes after show, so the row already reflects the answer while the box is open.
        if (!shown) messageBox(LangSet::TSelectFile, LangSet::TInvalidFile(path));
    };

    p.choose = newButton(LangSet::TSelectFile, [mask, apply = p.apply] { chooseFile(mask, apply); });
    p.choose->set_size_request(200, -1);
    p.clear = newButton(LangSet::TUnsetValue, [callback, show = p.show] { show(callback(std::string())); });

    onFileDropped(*p.choose, p.apply);
    onFileDropped(*p.prompt, p.apply);
    return p;
}

void packSelectorRowParts(Gtk::HBox& row, const SelectorRowParts& parts, unsigned iconPadding) {
    row.pack_start(*parts.icon, false, false, iconPadding);
    row.pack_start(*parts.prompt, true, true, 5);
    row.pack_start(*parts.choose, false, false, 5);
    row.pack_start(*parts.clear, false, false, 5);
}

SelectorLine pairSelectorLine(const std::string& mask, SelectorCallback callback) {
    SelectorRowParts p = selectorRowParts(mask, std::move(callback));
    auto* row = Gtk::manage(new Gtk::HBox(false, 5));
    packSelectorRowParts(*row, p, 5);
    return {row, std::move(p.show)};
}

FileSelectorPair fileSelectorPair(const std::string& title, const std::string& mask1, const std::string& mask2,
                                  SelectorCallback callback1, SelectorCallback callback2) {
    auto* rows = Gtk::manage(new Gtk::VBox(false, 5));
    SelectorLine upper = pairSelectorLine(mask1, std::move(callback1));
    SelectorLine lower = pairSelectorLine(mask2, std::move(callback2));
    rows->pack_start(*upper.row, false, false, 5);
    rows->pack_start(*lower.row, false, false, 5);

    auto* caption = Gtk::manage(new Gtk::Label(uiText(title)));
    caption->set_size_request(120, -1);
    auto* frame = Gtk::manage(new Gtk::Frame());
    frame->add(*rows);

    auto* box = Gtk::manage(new Gtk::HBox(false, 5));
    box->pack_start(*caption, false, false, 5);
    box->pack_start(*frame, true, true, 5);
    return {box, std::move(upper.show), std::move(lower.show)};
}

}  // namespace svx
