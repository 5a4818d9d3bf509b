/*
 * Checks a pair of file rows from the outside: each test builds it with two callbacks, puts its
 * box into a window and drives it by show operations, clicks or drops. What the callbacks heard is
 * then compared with the icon and text of the rows and with the dialogs that came up. A
 * DialogScript has to exist before the click or drop that opens a dialog, because its timer
 * answers while that call is still under way.
 */
#include "Interface/FileSelectorPair.h"

#include <gtk/gtk.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "table/FileSystem.h"
#include "Drops.h"
#include "Harness.h"
#include "testsupport/TempDir.h"

namespace svx {
namespace {

using test::Answer;
using test::DialogScript;

// The base starts the toolkit before each test and afterwards fails it if a window is still
// visible. Windows are therefore locals of the test body, gone before that check runs.
class FileSelectorPairTest : public test::GuiTest {};

// A callback that records what it hears and answers from a rule.
struct Recorder {
    // In the order of the calls; an empty string stands for a click on the clear button.
    std::vector<std::string> heard;
    // Accepts every path but the empty one, so by default clearing a row is answered with nothing.
    std::function<std::optional<std::string>(const std::string&)> rule = [](const std::string& p) {
        return p.empty() ? std::nullopt : std::optional<std::string>(p);
    };
    // The returned function points back to this Recorder, which must stay in place and outlive the
    // widgets; the tests declare it before the pair for that reason. The rule is looked up at each
    // call, so replacing it later takes effect too.
    SelectorCallback callback() {
        return [this](const std::string& p) {
            // Recorded before the rule is asked, so rejected paths are heard as well.
            heard.push_back(p);
            return rule(p);
        };
    }
};

// The widgets of one row of the pair (0 upper, 1 lower).
struct Row {
    // The pointers are borrowed from the pair's box and hold only as long as its widgets live.
    Gtk::Image* icon;
    Gtk::Label* prompt;
    Gtk::Button* choose;
    Gtk::Button* clear;
};
std::vector<Gtk::Widget*> childrenOf(Gtk::Container& c) {
    std::vector<Gtk::Widget*> out;
    for (Gtk::Widget* w : c.get_children()) out.push_back(w);
    return out;
}
// Goes down the tree by position: child 0 of the box is the caption, child 1 the frame, whose only
// child holds the two rows. If the layout changes, this walk must follow; at() throws when a child
// is not there.
Row rowOf(Gtk::HBox& pair, int index) {
    auto* frame = dynamic_cast<Gtk::Frame*>(childrenOf(pair).at(1));
    auto* rows = dynamic_cast<Gtk::VBox*>(frame->get_child());
    auto* row = dynamic_cast<Gtk::HBox*>(childrenOf(*rows).at(static_cast<size_t>(index)));
    const auto w = childrenOf(*row);
    // The order in the row is icon, prompt, choose, clear, the same as the fields of Row.
    return {dynamic_cast<Gtk::Image*>(w.at(0)), dynamic_cast<Gtk::Label*>(w.at(1)), dynamic_cast<Gtk::Button*>(w.at(2)),
            dynamic_cast<Gtk::Button*>(w.at(3))};
}

std::string stockOf(Gtk::Image* image) { return test::stockIdOf(*image); }

TEST_F(FileSelectorPairTest, BuildsCaptionAndFramedRowsWithoutShowingOrCalling) {
    Recorder a, b;
    FileSelectorPair pair = fileSelectorPair("Startle", "Startle1", "Startle2", a.callback(), b.callback());
    Gtk::Window window;
    window.add(*pair.box);
    // Compared before show_all, because the dump notes for each widget whether it is visible or
    // hidden.
    test::expectTreeMatches(*pair.box, "file-selector-pair");
    EXPECT_TRUE(a.heard.empty());
    EXPECT_TRUE(b.heard.empty());
    // Drops are taken by the prompt and the choose button only.
    for (int i : {0, 1}) {
        const Row r = rowOf(*pair.box, i);
        EXPECT_TRUE(test::isDropTarget(*r.prompt));
        EXPECT_TRUE(test::isDropTarget(*r.choose));
        EXPECT_FALSE(test::isDropTarget(*r.icon));
        EXPECT_FALSE(test::isDropTarget(*r.clear));
    }
    // Neither the caption nor the frame takes drops, so a drop beside the prompts and buttons is
    // not assigned to a row.
    EXPECT_FALSE(test::isDropTarget(*childrenOf(*pair.box).at(0)));
    EXPECT_FALSE(test::isDropTarget(*childrenOf(*pair.box).at(1)));
    window.show_all();
    test::saveScreenshot(window, test::screenshotPath("file-selector-pair"));
}

TEST_F(FileSelectorPairTest, ShowOperationsChangeOnlyTheirOwnRow) {
    Recorder a, b;
    FileSelectorPair pair = fileSelectorPair("EKG", "EKG1", "EKG2", a.callback(), b.callback());
    Gtk::Window window;
    window.add(*pair.box);
    const Row upper = rowOf(*pair.box, 0), lower = rowOf(*pair.box, 1);
    struct Case {
        const char* path;
        const char* text;
    };
    // The name is what follows the last slash or backslash, and the folder keeps its separator:
    // "C:/Daten/x.xls" gives "x.xls" and "C:/Daten/". Without a separator the folder is empty.
    for (const Case& c :
         {Case{"C:\\Daten\\x.xls", "x.xls (in 'C:\\Daten\\')"}, Case{"/home/u/x.xls", "x.xls (in '/home/u/')"},
          Case{"C:/Daten/x.xls", "x.xls (in 'C:/Daten/')"}, Case{"x.xls", "x.xls (in '')"}}) {
        pair.show1(std::string(c.path));
        EXPECT_EQ(stockOf(upper.icon), "gtk-apply");
        EXPECT_EQ(upper.prompt->get_text(), c.text);
    }
    // Four shows on the upper row have left the lower one as it was built, with the icon of a row
    // nobody has set yet.
    EXPECT_EQ(stockOf(lower.icon), "gtk-find");
    EXPECT_EQ(lower.prompt->get_text(), "(( Tabelle auswählen: EKG2 ))");
    // Resetting a fresh row keeps its text but changes the icon from gtk-find to gtk-cancel, so
    // the icon is what tells the two states apart.
    pair.show2(std::nullopt);
    EXPECT_EQ(stockOf(lower.icon), "gtk-cancel");
    EXPECT_EQ(lower.prompt->get_text(), "(( Tabelle auswählen: EKG2 ))");
    EXPECT_EQ(stockOf(upper.icon), "gtk-apply");
    EXPECT_TRUE(a.heard.empty());
    EXPECT_TRUE(b.heard.empty());
}

TEST_F(FileSelectorPairTest, ShowOperationOutlivesItsWidgets) {
    Recorder a, b;
    // Lives outside the block, so that the copy of show1 is still there when the pair and the
    // window are gone.
    ShowSelectedFile show;
    {
        Gtk::Window window;
        FileSelectorPair pair = fileSelectorPair("EKG", "EKG1", "EKG2", a.callback(), b.callback());
        window.add(*pair.box);
        show = pair.show1;
    }
    show(std::string("/a/b.xls"));  // no widget left on screen, but no crash either
    show(std::nullopt);
}

TEST_F(FileSelectorPairTest, ClearingShowsTheAnswerAndNeverOpensAMessage) {
    Recorder a, b;
    // Answers even the empty path with a file, as a callback does that refuses to give up its
    // selection.
    a.rule = [](const std::string&) { return std::optional<std::string>("/kept/x.xls"); };
    FileSelectorPair pair = fileSelectorPair("EKG", "EKG1", "EKG2", a.callback(), b.callback());
    Gtk::Window window;
    window.add(*pair.box);
    // No DialogScript stands by here, so a message opened by either click would find nobody to
    // answer it.
    test::click(*rowOf(*pair.box, 0).clear);
    test::click(*rowOf(*pair.box, 1).clear);  // answered with nothing: still no message
    EXPECT_EQ(a.heard, (std::vector<std::string>{""}));
    EXPECT_EQ(b.heard, (std::vector<std::string>{""}));
    EXPECT_EQ(rowOf(*pair.box, 0).prompt->get_text(), "x.xls (in '/kept/')");
    EXPECT_EQ(stockOf(rowOf(*pair.box, 1).icon), "gtk-cancel");
}

TEST_F(FileSelectorPairTest, ChosenFileGoesToTheCallbackWhoseAnswerIsShown) {
    test::TempDir dir;
    // The file must really exist: the script accepts the chooser only once its selection equals
    // this path, or after about five seconds of waiting.
    const std::string file = dir.put("Zygo1.xls", "x");
    Recorder a, b;
    // The answer differs from the chosen path, so the row can show "Zygo1.xls.anders" only if it
    // takes its text from the answer.
    a.rule = [](const std::string& p) { return std::optional<std::string>(p + ".anders"); };
    FileSelectorPair pair = fileSelectorPair("Zygo", "Zygo1", "Zygo2", a.callback(), b.callback());
    Gtk::Window window;
    window.add(*pair.box);
    DialogScript dialogs({Answer::choose(file)});
    test::click(*rowOf(*pair.box, 0).choose);
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, "XLS Datei laden: Zygo1");
    EXPECT_EQ(dialogs.records()[0].chooserAction, GTK_FILE_CHOOSER_ACTION_OPEN);
    EXPECT_EQ(a.heard, (std::vector<std::string>{file}));
    EXPECT_EQ(rowOf(*pair.box, 0).prompt->get_text(), "Zygo1.xls.anders (in '" + dir.dir().string() + "/')");
    EXPECT_TRUE(b.heard.empty());
}

TEST_F(FileSelectorPairTest, RejectedFilesResetTheRowThenOpenOneMessageEach) {
    Recorder a, b;
    a.rule = [](const std::string& p) {
        return p.find("gut") != std::string::npos ? std::optional<std::string>(p) : std::nullopt;
    };
    FileSelectorPair pair = fileSelectorPair("Scl", "EDA_SCL_base", "EDA_SCL_mean", a.callback(), b.callback());
    Gtk::Window window;
    window.add(*pair.box);
    const Row upper = rowOf(*pair.box, 0);
    // Puts the row into the set state first, so that the reset checked below is a real change.
    pair.show1(std::string("/alt.xls"));
    // One answer for each rejected file; a further dialog would be closed and counted as a
    // failure.
    DialogScript dialogs({Answer::respond(GTK_RESPONSE_CLOSE), Answer::respond(GTK_RESPONSE_CLOSE)});
    test::deliverDrop(*upper.prompt, "file:///x/schlecht1.xls\r\nfile:///x/gut.xls\r\nfile:///x/schlecht%202.xls\r\n");
    // A rejected file does not stop the ones after it. The paths arrive decoded:
    // "schlecht%202.xls" is "%20" followed by "2", hence "schlecht 2.xls".
    EXPECT_EQ(a.heard, (std::vector<std::string>{"/x/schlecht1.xls", "/x/gut.xls", "/x/schlecht 2.xls"}));
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_EQ(dialogs.records()[0].title, "Datei auswählen");
    EXPECT_EQ(dialogs.records()[0].text, "Ungültige Datei:\n/x/schlecht1.xls");
    EXPECT_EQ(dialogs.records()[1].text, "Ungültige Datei:\n/x/schlecht 2.xls");
    // The last answer decides what the row shows.
    EXPECT_EQ(stockOf(upper.icon), "gtk-cancel");
    EXPECT_EQ(upper.prompt->get_text(), "(( Tabelle auswählen: EDA_SCL_base ))");

    // A drop on the lower row's button reaches only the lower callback.
    test::deliverDrop(*rowOf(*pair.box, 1).choose, "file:///y/mean.xls\r\n");
    EXPECT_EQ(b.heard, (std::vector<std::string>{"/y/mean.xls"}));
    EXPECT_EQ(a.heard.size(), 3u);
    EXPECT_EQ(rowOf(*pair.box, 1).prompt->get_text(), "mean.xls (in '/y/')");
}

TEST_F(FileSelectorPairTest, DroppedPathWithANulCharacterIsAnInvalidFile) {
    test::TempDir dir;
    const std::string file = dir.put("EKG1.xls", "x");
    // A screen's callback that takes files that exist.
    auto exists = [](const std::string& p) { return isExistingFile(p) ? std::optional<std::string>(p) : std::nullopt; };
    // The lambda holds no state, so both rows can share it.
    FileSelectorPair pair = fileSelectorPair("EKG", "EKG1", "EKG2", exists, exists);
    Gtk::Window window;
    window.add(*pair.box);
    DialogScript dialogs({Answer::respond(GTK_RESPONSE_CLOSE)});
    // Cut at the NUL, the path would name the existing file.
    test::deliverDrop(*rowOf(*pair.box, 0).choose, "file://" + file + "%00.xls\r\n");
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, "Datei auswählen");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. How the message goes on after the file name is left open.
    EXPECT_EQ(dialogs.records()[0].text.rfind("Ungültige Datei:\n" + file, 0), 0u);
    EXPECT_EQ(stockOf(rowOf(*pair.box, 0).icon), "gtk-cancel");
}

}  // namespace
}  // namespace svx
