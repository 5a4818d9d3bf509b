#pragma once
// The GUI test harness: real widgets in a real X server (run the tests under
// xvfb-run; scripts/test does). Everything runs on the test's thread, which
// is the toolkit's one GUI thread.
//
// Typical use:
//
//   class MyScreen : public svx::test::GuiTest {};        // starts the toolkit,
//                                                         // checks no window is left
//   TEST_F(MyScreen, AsksBeforeReplacing) {
//       svx::test::DialogScript dialogs({svx::test::Answer::respond(-10)});
//       svx::test::click(*svx::test::findButton(row, "Start"));   // runs the dialog
//       ASSERT_EQ(dialogs.records().size(), 1u);
//       EXPECT_EQ(dialogs.records()[0].title, "Datei überschreiben");
//   }
//
// Dialogs that a click opens are run by the code under test with
// gtk_dialog_run, which does not return until they are answered: a
// DialogScript answers them from a timeout inside that run, recording each
// one first. Compare stock ids ("gtk-yes"), never the captions the toolkit
// gives them: those follow the locale.

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace svx::test {

// ---- the toolkit ---------------------------------------------------------------

// Starts the toolkit once per process; false (with a message on standard
// error) when there is no display. Toolkit criticals are made fatal, so a
// critical fails the test even when G_DEBUG is not set.
bool startToolkit();

// Runs the main loop until nothing is pending (a few idle rounds included).
void pump();

// A fixture for GUI tests: fails at once without a display; after the test,
// fails when a visible window is left over (a dialog that was not destroyed).
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Titles of the visible toplevel windows, in no particular order.
std::vector<std::string> visibleWindowTitles();

// ---- finding and driving widgets ------------------------------------------------

// Every widget below root (root first, depth first, in child order; the
// children of a button or an expander included).
std::vector<Gtk::Widget*> allWidgets(Gtk::Widget& root);

// The caption of a widget: a label's text, a button's or an expander's label
// text (not for stock buttons), a window's title; empty otherwise.
std::string captionOf(Gtk::Widget& w);
// The stock id of a stock image or a stock button; empty otherwise.
std::string stockIdOf(Gtk::Widget& w);

// The first widget whose caption is exactly `caption`; null when none.
Gtk::Widget* findByCaption(Gtk::Widget& root, const std::string& caption);
// The first button whose own caption, or the text of a label inside it, is `caption`.
Gtk::Button* findButton(Gtk::Widget& root, const std::string& caption);
// The first stock image or stock button with that stock id.
Gtk::Widget* findByStockId(Gtk::Widget& root, const std::string& stockId);

// Emits "clicked" as a click does, then pumps.
void click(Gtk::Button& button);
// Flips a check or toggle button as a click on it does, then pumps.
void toggle(Gtk::ToggleButton& button);
// Replaces the entry's text as typing would (one "changed" per call), then pumps.
void typeText(Gtk::Entry& entry, const std::string& text);
// Delivers the delete event that a window manager sends when the user closes
// the window (Xvfb has none). Does not pump.
void sendDeleteEvent(GtkWidget* window);

// ---- dialogs --------------------------------------------------------------------

struct ButtonRecord {
    std::string label;  // the stock id for a stock button, else the caption
    bool stock;
    int response;
};

struct DialogRecord {
    std::string type;                  // e.g. "GtkDialog", "GtkFileChooserDialog"
    std::string title;
    std::string text;                  // texts of the labels above the buttons, joined by "\n"
    std::vector<ButtonRecord> buttons; // left to right
    int width = 0, height = 0;         // the window's size when it was answered
    int chooserAction = -1;            // GtkFileChooserAction of a file chooser
};

// How to answer one dialog.
struct Answer {
    enum class How { Respond, CloseWindow, Escape, ChoosePath };
    How how = How::Respond;
    int response = 0;
    std::string path;
    std::string screenshot;  // when set: a PNG of the dialog is written there first

    // gtk_dialog_response with the id, as a click on that button does.
    static Answer respond(int response);
    // A delete event, as the window manager's close button sends.
    static Answer closeWindow();
    // The Escape key pressed in the dialog.
    static Answer escape();
    // For a file chooser: selects the path (or types the name, when saving)
    // and accepts.
    static Answer choose(std::string path);
    Answer withScreenshot(std::string pngPath) &&;
};

// While it exists, answers each dialog that is in its run (gtk_dialog_run)
// in turn with the next answer, after recording it. A dialog that goes on
// running after a question of its own was answered (a file chooser whose
// overwrite question was declined) is recorded and answered again. A dialog for which no answer is left is recorded,
// closed like a window, and reported as a test failure, so a test never
// hangs on an unexpected dialog.
class DialogScript {
public:
    explicit DialogScript(std::vector<Answer> answers);
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    const std::vector<DialogRecord>& records() const { return records_; }
    // Answers not used yet.
    size_t pending() const { return answers_.size() - next_; }

private:
    static int tick(void* self);
    void step();

    std::vector<Answer> answers_;
    size_t next_ = 0;
    std::vector<DialogRecord> records_;
    unsigned source_ = 0;
    void* choosing_ = nullptr;  // the file chooser waiting for its selection
    std::string choosingPath_;
    int chooseWaits_ = 0;
};

// ---- looking at widgets --------------------------------------------------------

// One line per widget, indented two blanks per level: type, caption (quoted,
// \n for a line break) or stock id and icon size, for boxes spacing and
// homogeneous, the packing in the parent box (start/end, expand, fill,
// padding), the size request when one is set, and visible or hidden.
std::string dumpTree(Gtk::Widget& root);

// Compares dumpTree(root) with tests/data/interface/<name>.txt.
void expectTreeMatches(Gtk::Widget& root, const std::string& name);

// Writes a PNG of the window as it is on screen (pumps first). For looking
// at, not for comparing. False when nothing could be taken.
bool saveScreenshot(Gtk::Widget& window, const std::string& pngPath);
// A path for a screenshot: <build folder>/screenshots/<name>.png (or the
// folder named by SVX_SCREENSHOT_DIR); the folder is created.
std::string screenshotPath(const std::string& name);

}  // namespace svx::test
