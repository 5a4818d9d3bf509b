/*
 * Checks a single file row: its icon and text in each state, which parts take drops, and what its
 * buttons ask of the callback. Each test builds a Row, which puts the selector line into a window
 * and records every path the callback hears. Dialogs are answered by a DialogScript set up before
 * the action that opens them, and the recorded dialogs are compared afterwards.
 */
#include "Interface/FileSelector.h"

#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "Drops.h"
#include "Harness.h"

namespace svx {
namespace {

using test::Answer;
using test::DialogScript;

class FileSelectorTest : public test::GuiTest {};

// The row in a window, its callback recording what it hears and answering
// from a rule (by default: accepts every path ending in ".xls").
struct Row {
    std::vector<std::string> heard;
    // The empty path sent on clearing does not end in ".xls", so this rule answers it with
    // nothing.
    std::function<std::optional<std::string>(const std::string&)> rule = [](const std::string& p) {
        return p.ends_with(".xls") ? std::optional<std::string>(p) : std::nullopt;
    };
    Gtk::Window window;
    // Declared after the members its callback uses and after the window, so it is built last and
    // destroyed first.
    SelectorLine line;

    // The callback captures this, so a Row must stay where it was built.
    explicit Row(const std::string& mask)
        : line(fileSelectorLine(mask, [this](const std::string& p) {
              heard.push_back(p);
              return rule(p);
          })) {
        window.add(*line.row);
    }
    std::vector<Gtk::Widget*> parts() const {
        std::vector<Gtk::Widget*> out;
        for (Gtk::Widget* w : line.row->get_children()) out.push_back(w);
        return out;
    }
    // The accessors rely on the packing order: mask, icon, status, choose, clear. A new part in
    // between shifts the positions after it.
    Gtk::Widget& maskLabel() const { return *parts().at(0); }
    Gtk::Widget& icon() const { return *parts().at(1); }
    Gtk::Widget& status() const { return *parts().at(2); }
    Gtk::Button& choose() const { return *dynamic_cast<Gtk::Button*>(parts().at(3)); }
    Gtk::Button& clear() const { return *dynamic_cast<Gtk::Button*>(parts().at(4)); }
    std::string shown() const { return test::captionOf(status()); }
    std::string stock() const { return test::stockIdOf(icon()); }
};

TEST_F(FileSelectorTest, RowInItsThreeStates) {
    Row r("EDA");
    // The three trees are compared before show_all, since the dump also records which widgets are
    // visible.
    test::expectTreeMatches(*r.line.row, "file-row-initial");
    EXPECT_TRUE(r.heard.empty());
    r.line.show(std::string("/d/VP07_EDA.xls"));
    test::expectTreeMatches(*r.line.row, "file-row-set");
    r.line.show(std::nullopt);
    test::expectTreeMatches(*r.line.row, "file-row-reset");
    // Showing from outside never asks the callback.
    EXPECT_TRUE(r.heard.empty());
    // Only the width is set; -1 leaves the height to the content.
    r.window.set_default_size(780, -1);
    r.window.show_all();
    test::saveScreenshot(r.window, test::screenshotPath("file-row-reset"));
    r.line.show(std::string("C:\\Messung\\VP07_EDA.xls"));
    test::saveScreenshot(r.window, test::screenshotPath("file-row-set"));
}

TEST_F(FileSelectorTest, MaskPromptAndChooseButtonTakeDrops) {
    Row r("EDA");
    EXPECT_TRUE(test::isDropTarget(r.maskLabel()));
    EXPECT_TRUE(test::isDropTarget(r.status()));
    EXPECT_TRUE(test::isDropTarget(r.choose()));
    EXPECT_FALSE(test::isDropTarget(r.icon()));
    EXPECT_FALSE(test::isDropTarget(r.clear()));

    // Three files at once on the mask: each judged in turn, the rejected one
    // reported on its own; the row ends with the last answer.
    DialogScript dialogs({Answer::respond(GTK_RESPONSE_CLOSE)});
    test::deliverDrop(r.maskLabel(), "file:///d/a.xls\r\nfile:///d/b.csv\r\nfile:///d/c.xls\r\n");
    // The rejected "b.csv" does not keep "c.xls" from being judged, and paths are heard in the
    // order of the list.
    EXPECT_EQ(r.heard, (std::vector<std::string>{"/d/a.xls", "/d/b.csv", "/d/c.xls"}));
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, "Datei auswählen");
    EXPECT_EQ(dialogs.records()[0].text, "Ungültige Datei:\n/d/b.csv");
    EXPECT_EQ(r.shown(), "c.xls (in '/d/')");
    EXPECT_EQ(r.stock(), "gtk-apply");
}

TEST_F(FileSelectorTest, ClearAsksTheCallbackAndNeverReports) {
    Row r("EDA");
    // With no answers to give, the script closes any dialog and fails the test instead of leaving
    // it waiting.
    DialogScript none({});
    test::click(r.clear());
    EXPECT_EQ(r.heard, std::vector<std::string>{""});
    EXPECT_EQ(r.stock(), "gtk-cancel");
    EXPECT_EQ(r.shown(), "(( Tabelle auswählen: EDA ))");
    // A callback that keeps a file on clearing: the row shows it, still without a box.
    r.rule = [](const std::string&) { return std::optional<std::string>("C:\\data\\kept.xls"); };
    // The new rule counts although the row is long built, because the callback reads it at each
    // call.
    test::click(r.clear());
    EXPECT_EQ(r.shown(), "kept.xls (in 'C:\\data\\')");
    EXPECT_TRUE(none.records().empty());
}

TEST_F(FileSelectorTest, ChooseButtonOpensTheDialogForTheMask) {
    Row r("EDA");
    DialogScript dialogs({Answer::respond(GTK_RESPONSE_CANCEL)});
    test::click(r.choose());
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, "XLS Datei laden: EDA");
    EXPECT_EQ(dialogs.records()[0].chooserAction, GTK_FILE_CHOOSER_ACTION_OPEN);
    // Cancelling is not clearing: the callback is not asked, not even with an empty path, and the
    // row keeps its initial icon.
    EXPECT_TRUE(r.heard.empty());
    EXPECT_EQ(r.stock(), "gtk-find");
}

TEST_F(FileSelectorTest, EmptyMask) {
    Row r("");
    EXPECT_EQ(test::captionOf(r.maskLabel()), "");
    int w = 0, h = 0;
    // The window is never shown here, so the requested width is read, not an allocated one. It
    // stays 120 even without a text to fill it.
    gtk_widget_get_size_request(r.maskLabel().gobj(), &w, &h);
    EXPECT_EQ(w, 120);
    // The mask goes in as it is: an empty one leaves two spaces before the brackets, and the
    // dialog title below ends in a space.
    EXPECT_EQ(r.shown(), "(( Tabelle auswählen:  ))");
    DialogScript dialogs({Answer::respond(GTK_RESPONSE_CANCEL)});
    test::click(r.choose());
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, "XLS Datei laden: ");
}

}  // namespace
}  // namespace svx
