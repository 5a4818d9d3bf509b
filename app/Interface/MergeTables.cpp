/*
 * Builds the batch page around one list store of paths. The add, add-folder and drop handlers
 * append to that store, and the merge, means and split buttons read it through listedFiles on each
 * click, so the actions get the paths in the rows' current order. Merging turns the whole list
 * into one output, while means and split go file by file through runOverFiles. Both roads pass
 * guardExistingFiles on to the action that writes. The handlers share the store by counted
 * reference, which keeps it alive after uiMergeTables returns.
 */
#include "Interface/MergeTables.h"

#include <gtkmm/dialog.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <gtkmm/treeviewcolumn.h>

#include <iostream>

#include "Actions/BatchFiles.h"
#include "Actions/FileActions.h"
#include "Actions/MergeTables.h"
#include "Actions/RunOverFiles.h"
#include "Interface/Base.h"
#include "Interface/Boundary.h"
#include "Interface/DropTarget.h"
#include "Interface/MessageBox.h"
#include "Interface/Text.h"
#include "table/FileSystem.h"

namespace svx {

namespace {

// The one column of the list: the path as it was added (on-disk bytes, not
// necessarily UTF-8; the list shows a text made from it).
struct FileColumns : Gtk::TreeModel::ColumnRecord {
    // A column gets its index when it is added to its record, so this has to happen before a store
    // is created from the record.
    FileColumns() { add(path); }
    Gtk::TreeModelColumn<std::string> path;
};

// The store is created from this record and its rows are read and written through the same one, so
// the column index agrees. Being built on the first call keeps the toolkit's type lookup out of
// program start-up.
const FileColumns& fileColumns() {
    static const FileColumns columns;
    return columns;
}

// The retry question and the closing box of a batch run.
BatchDialogs batchDialogs() {
    return BatchDialogs{
        [](const LangSet& title, const std::string& text) {
            // A closed window answers RESPONSE_DELETE_EVENT and falls to the default: the batch
            // goes on as after "Nächste". Only the cancel button stops it.
            switch (messageBoxRetryCancel(title, text)) {
                case Gtk::RESPONSE_CANCEL: return RetryAnswer::Cancel;
                case Gtk::RESPONSE_APPLY: return RetryAnswer::Retry;
                default: return RetryAnswer::Next;
            }
        },
        [](const LangSet& title) { messageBox(title, LangSet::TDone); },
    };
}

void runOverListedFiles(const Glib::RefPtr<Gtk::ListStore>& store, const LangSet& title,
                        std::optional<LangSet> (*action)(const std::string&, const OverwriteGuard&)) {
    // Binds the overwrite question to the action, leaving the one-argument form that runOverFiles
    // calls with a path.
    const FileAction perFile = [action](const std::string& path) { return action(path, guardExistingFiles); };
    runOverFiles(title, perFile, listedFiles(store), batchDialogs(), std::cout);
}

}  // namespace

// Returns the stored bytes, not the text shown in the list, so a path that is not valid UTF-8
// still names its file.
std::vector<std::string> listedFiles(const Glib::RefPtr<Gtk::ListStore>& store) {
    std::vector<std::string> out;
    for (const auto& row : store->children()) out.push_back(row.get_value(fileColumns().path));
    return out;
}

void appendListedFile(const Glib::RefPtr<Gtk::ListStore>& store, const std::string& path) {
    Gtk::TreeModel::Row row = *store->append();
    row.set_value(fileColumns().path, path);
}

// The chosen file only serves to name its folder. Rows are appended without a look at those
// already there: choosing the same folder twice lists its tables twice.
void addTablesOfFolder(const Glib::RefPtr<Gtk::ListStore>& store, const std::string& chosen) {
    const PathParts parts = splitPath(chosen);
    const std::vector<std::string> entries = listFolderEntries(folderOfChosenFile(parts));
    std::cout << listDisplayForm(entries) << std::endl;
    const std::vector<std::string> paths = tableFilesInFolder(parts, entries);
    std::cout << listDisplayForm(paths) << std::endl;
    for (const auto& p : paths) appendListedFile(store, p);
}

void mergeListedTables(const Glib::RefPtr<Gtk::ListStore>& store) {
    const std::vector<std::string> paths = listedFiles(store);
    // Checked before the chooser opens, so no output name is asked for when there is nothing to
    // merge.
    if (paths.empty()) {
        writeEmptyListNotice(std::cout);
        return;
    }
    // The callback borrows the local list, so it must run before chooseSaveFile returns; a chooser
    // that kept it for later would need a copy.
    chooseSaveFile([&paths](const std::string& chosen) {
        messageBox(LangSet::TSave, saveMergedTables(paths, chosen, guardExistingFiles));
    });
}

void uiMergeTables(const SwitchScreen& switchScreen) {
    const Glib::RefPtr<Gtk::ListStore> store = Gtk::ListStore::create(fileColumns());

    Gtk::Button* merge = newButton(LangSet::TMergeTablesTitle, [store] { mergeListedTables(store); });
    Gtk::Button* means = newButton(LangSet::TPostProcessTitle,
                                   [store] { runOverListedFiles(store, LangSet::TPostProcessTitle, &doPostProcess); });
    Gtk::Button* split = newButton(LangSet::TSplitTableTitle,
                                   [store] { runOverListedFiles(store, LangSet::TSplitTableTitle, &uiSplitNonEdaTable); });

    auto* view = Gtk::manage(new Gtk::TreeView(store));
    view->set_headers_visible(true);
    // Dragging a row reorders the store itself, and with it the order in which the tables are
    // merged or processed.
    view->set_reorderable(true);
    auto* column = Gtk::manage(new Gtk::TreeViewColumn());
    auto* renderer = Gtk::manage(new Gtk::CellRendererText());
    renderer->property_editable() = false;
    column->pack_start(*renderer, true);
    // The text is made from the stored path when a row is drawn. Showing the column directly would
    // hand raw path bytes to a toolkit that takes only UTF-8.
    column->set_cell_data_func(*renderer, [renderer](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& it) {
        renderer->property_text() = uiText(fileListRowText((*it).get_value(fileColumns().path)));
    });
    column->set_title("Datei");
    column->set_visible(true);
    view->append_column(*column);
    onFileDropped(*view, [store](const std::string& path) { appendListedFile(store, path); });

    Gtk::Button* add = newButton(LangSet::TAdd, [store] {
        chooseFile(say(LangSet::TTable), [store](const std::string& path) { appendListedFile(store, path); });
    });
    Gtk::Button* addFolder = newButton(LangSet::TAddAllTables, [store] {
        chooseFile(say(LangSet::TTable), [store](const std::string& path) { addTablesOfFolder(store, path); });
    });
    Gtk::Button* clear = newButton(LangSet::TRemoveAllEntries, [store] { store->clear(); });

    auto* buttons = Gtk::manage(new Gtk::HBox(false, 5));
    // pack_end fills from the right edge, so the buttons read add, add folder, remove all from
    // left to right.
    buttons->pack_end(*clear, false, false, 0);
    buttons->pack_end(*addFolder, false, false, 0);
    buttons->pack_end(*add, false, false, 0);

    // A long list scrolls inside the page, so the buttons above it and the
    // toolbar stay on screen.
    auto* scrolled = Gtk::manage(new Gtk::ScrolledWindow());
    scrolled->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scrolled->add(*view);

    auto* content = Gtk::manage(new Gtk::VBox(false, 5));
    content->pack_start(*buttons, false, false, 0);
    content->pack_start(*scrolled, true, true, 0);

    Gtk::VBox* page = newWindowWithToolbar(
        switchScreen, {TbiBack{}, TbiSeperator{}, TbiButton{merge}, TbiButton{means}, TbiButton{split}}, *content);
    switchScreen(Screen{LangSet::TMergeTablesTitle, page});
}

}  // namespace svx
