/*
 * Assembles the screen for editing one subject's tables and starts the conversion from it.
 * mainScreen reads the configuration once for its initial values, builds the option, subject and
 * folder widgets, and has buildInputRows add the file rows; from then on the handlers write
 * changes back through ui. The input rows share one auto-fill cell, filled once all rows exist and
 * before the screen is pushed. startClicked reads the configuration afresh, so it works on what
 * the handlers have stored, checks it and then runs the action.
 */
#include "Interface/MainScreen.h"

#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

#include "Actions/InputFiles.h"
#include "Actions/StartChecks.h"
#include "Actions/SubjectRows.h"
#include "Interface/Base.h"
#include "Interface/Boundary.h"
#include "Interface/FileSelector.h"
#include "Interface/FileSelectorPair.h"
#include "Interface/MessageBox.h"
#include "Interface/Text.h"

namespace svx {

namespace {

using OptionField = bool TableConfig::*;

// The member pointer selects the bool that a toggle writes, so one builder serves all the option
// lines; ui is copied since the toggle comes after this call has returned.
Gtk::Widget* optionLine(const UiConfig& ui, const LangSet& caption, OptionField field) {
    return checkerLine(caption, false, [ui, field](bool state) { uicSetField(ui, field, state); });
}

// Stores the entry's whole text as the subject id.
void storeSubjectId(const UiConfig& ui, Gtk::Entry& entry) { uicSetField(ui, &TableConfig::tc_pbd, entry.get_text()); }

// The output-folder row's callback: a chosen folder is stored as it is, the
// empty text of "X" clears it.
std::optional<std::string> storeOutputFolder(const UiConfig& ui, const std::string& path) {
    const std::optional<std::string> folder = path.empty() ? std::nullopt : std::optional<std::string>(path);
    uicSetField(ui, &TableConfig::tc_out, folder);
    return folder;
}

// The row holds the cell by shared pointer and reads through it only when a path arrives. That
// lets the row be built while the cell is still unfilled.
SelectorCallback acceptInto(const UiConfig& ui, const std::shared_ptr<const AutoFillCell>& cell, const std::string& mask,
                       const FileSetter& setter) {
    return [ui, cell, mask, setter](const std::string& path) { return acceptInputFile(ui, *cell, mask, setter, path); };
}

void addPairRow(Gtk::Box& required, Gtk::Box& optional, const UiConfig& ui,
                const std::shared_ptr<const AutoFillCell>& cell, const TablePair& pair,
                std::vector<AutoFillEntry>& entries) {
    const PairRowBindings b = pairRowBindings(pair);
    const FileSelectorPair row = fileSelectorPair(b.title, b.mask1, b.mask2, acceptInto(ui, cell, b.mask1, b.setter1),
                                                  acceptInto(ui, cell, b.mask2, b.setter2));
    (b.optional ? optional : required).pack_start(*row.box, false, false, 5);
    // The mask, getter, setter and show operation of one entry must belong to the same row, or a
    // path would be stored in one slot and shown in another.
    entries.push_back({b.mask1, b.getter1, b.setter1, row.show1});
    entries.push_back({b.mask2, b.getter2, b.setter2, row.show2});
}

}  // namespace

std::vector<AutoFillEntry> buildInputRows(Gtk::Box& required, Gtk::Box& optional, const UiConfig& ui,
                                          const std::shared_ptr<const AutoFillCell>& autoFillCell,
                                          const std::vector<TablePair>& pairs) {
    std::vector<AutoFillEntry> entries;
    // Two passes fix the order whatever the order of pairs: an optional pair A followed by a
    // required pair B gives the entries B1, B2, EDA, A1, A2.
    for (const auto& pair : pairs)
        if (pair.tp_type == PairType::Required) addPairRow(required, optional, ui, autoFillCell, pair, entries);
    const SelectorLine eda = fileSelectorLine(kEdaMask, acceptInto(ui, autoFillCell, kEdaMask, setEdaFile));
    required.pack_start(*eda.row, false, false, 5);
    entries.push_back({kEdaMask, getEdaFile, setEdaFile, eda.show});
    for (const auto& pair : pairs)
        if (pair.tp_type == PairType::Optional) addPairRow(required, optional, ui, autoFillCell, pair, entries);
    return entries;
}

void mainScreen(const SwitchScreen& switchScreen, const UiConfig& ui) {
    auto* requiredBox = Gtk::manage(new Gtk::VBox(true, 5));
    auto* optionalBox = Gtk::manage(new Gtk::VBox(true, 5));
    Gtk::Button* start = newButton(LangSet::TStart, [ui] { startClicked(ui); });
    // A snapshot: the entry text, the table pairs and the title come from it, and edits made on
    // the screen do not change it.
    const TableConfig config = ui.uc_tableConfig()->read();
    auto* content = Gtk::manage(new Gtk::VBox(false, 5));

    auto* options = Gtk::manage(new Gtk::VBox(true, 5));
    options->pack_start(*optionLine(ui, LangSet::TCbTitle_addPhase3OnPase4AndStimulus8,
                                    &TableConfig::tc_addPhase3OnPase4AndStimulus8),
                        true, true, 5);
    options->pack_start(*optionLine(ui, LangSet::TCbTitle_setStartleToZero, &TableConfig::tc_setStartleToZero), true,
                        true, 5);
    options->pack_start(*optionLine(ui, LangSet::TCbTitle_renameStaToCorr, &TableConfig::tc_renameStaToCorr), true,
                        true, 5);
    newSectionExpander(*content, kSettingsCaption, *options, false);

    // The initial text is set before the handlers are connected, so it is
    // not stored again; the handlers run after the entry has changed.
    auto* entry = Gtk::manage(new Gtk::Entry());
    entry->set_text(uiText(config.tc_pbd));
    // Typing over a selection deletes and then inserts, so the id is stored twice; the second
    // store has the final text.
    entry->signal_insert_text().connect(
        withBoundary(LangSet::TTitlePbd, [ui, entry](const Glib::ustring&, int*) { storeSubjectId(ui, *entry); }), true);
    entry->signal_delete_text().connect(
        withBoundary(LangSet::TTitlePbd, [ui, entry](int, int) { storeSubjectId(ui, *entry); }), true);
    newSectionExpander(*content, say(LangSet::TTitlePbd), *entry);

    auto* sections = Gtk::manage(new Gtk::VBox(false, 5));
    SelectorLine folderRow =
        dstFileSelectorLine(LangSet::TSavePoint, [ui](const std::string& path) { return storeOutputFolder(ui, path); });
    newSectionExpander(*content, say(LangSet::TSavePoint), *folderRow.row);

    // Both boxes are still empty here; their rows are packed further down, once the cell exists.
    newSectionExpander(*sections, kRequiredInputsCaption, *requiredBox);
    newSectionExpander(*sections, kOptionalInputsCaption, *optionalBox);

    auto* scrolled = Gtk::manage(new Gtk::ScrolledWindow());
    // Neither has adjustments of its own: the toolkit makes them.
    auto* viewport = Gtk::manage(Glib::wrap(GTK_VIEWPORT(gtk_viewport_new(nullptr, nullptr))));
    // A plain box cannot scroll by itself, hence the viewport between it and the scrolled window.
    scrolled->add(*viewport);
    viewport->add(*sections);
    content->pack_start(*scrolled, true, true, 5);

    Gtk::VBox* page = newWindowWithToolbar(switchScreen, {TbiBack{}, TbiSeperator{}, TbiButton{start}}, *content);

    auto autoFillCell = std::make_shared<AutoFillCell>();
    autoFillCell->fill(buildInputRows(*requiredBox, *optionalBox, ui, autoFillCell, config.tc_table_pairs));

    // Comes last because pushing shows the page at once: no row can be used before the cell is
    // filled.
    switchScreen(Screen{LangSet::TEditTablesForPatient(config.tc_pbd), page});
}

void startClicked(const UiConfig& ui) {
    // A failure the conversion raises (a file that cannot be written, a
    // workbook the reader refuses) is shown like its returned messages.
    guardHandler(LangSet::TStartProcess, [&ui] {
        const TableConfig config = ui.uc_tableConfig()->read();
        if (const auto problem = startChecks(config)) {
            messageBox(LangSet::TStartProcess, LangSet::TError(*problem));
            return;
        }
        // Reached only when the checks found no problem. An empty outcome means success and shows
        // TOk; any other outcome is shown as it is.
        const std::optional<LangSet> outcome = ui.uc_runAction()(config);
        messageBox(LangSet::TStartProcess, outcome ? *outcome : LangSet::TOk);
    });
}

}  // namespace svx
