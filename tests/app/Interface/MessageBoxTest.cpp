/*
 * Runs the modal dialogs for real and answers them through DialogScript: the message box, the
 * retry dialog and the overwrite question. Each call blocks until its dialog is answered, so the
 * script is created first and its records are checked afterwards. The guard tests pass in an
 * operation that counts its runs, which shows whether writing was reached. The last test covers
 * the wrappers that turn an exception from a handler into a message box.
 */
#include "Interface/MessageBox.h"

#include <gtkmm/dialog.h>

#include <stdexcept>

#include "Harness.h"
#include "Interface/Boundary.h"
#include "testsupport/TempDir.h"

namespace svx {
namespace {

using test::Answer;
using test::DialogScript;

class MessageBoxTest : public test::GuiTest {};

TEST_F(MessageBoxTest, ShowsTitleTextAndOneCloseButtonAndReturnsHoweverClosed) {
    // Taken by value because the elements of an initializer list are const, and withScreenshot
    // below needs an Answer it may move from.
    for (Answer how : {Answer::respond(Gtk::RESPONSE_CLOSE), Answer::closeWindow(), Answer::escape()}) {
        DialogScript dialogs({std::move(how).withScreenshot(test::screenshotPath("message-box"))});
        // The path holds an underscore, which GTK can read as a mnemonic, and < > &, which Pango
        // markup would interpret.
        messageBox(LangSet::TSelectFile, LangSet::TInvalidFile("/tmp/a_b<c>&d.txt"));
        ASSERT_EQ(dialogs.records().size(), 1u);
        const auto& r = dialogs.records()[0];
        EXPECT_EQ(r.type, "GtkDialog");
        EXPECT_EQ(r.title, "Datei auswählen");
        // Markup and mnemonic characters show as they are; the path has its own line.
        EXPECT_EQ(r.text, "Ungültige Datei:\n/tmp/a_b<c>&d.txt");
        ASSERT_EQ(r.buttons.size(), 1u);
        EXPECT_EQ(r.buttons[0].label, "gtk-close");
        EXPECT_TRUE(r.buttons[0].stock);
        EXPECT_EQ(r.buttons[0].response, Gtk::RESPONSE_CLOSE);
    }
}

TEST_F(MessageBoxTest, TheFrameBuildsTheLabelAboveTheButtonRow) {
    Gtk::Dialog* seen = nullptr;
    // Looked at from inside the run: the label is the content area's first
    // child, packed to expand and fill with padding 10.
    DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE)});
    // Fires every 5 ms inside the dialog's own loop, next to the script's timeout. It returns TRUE
    // until a mapped dialog is found, then compares the content area and removes itself by
    // returning FALSE.
    const guint probe = g_timeout_add(
        5,
        [](gpointer data) -> gboolean {
            GList* tops = gtk_window_list_toplevels();
            for (GList* l = tops; l; l = l->next)
                if (GTK_IS_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
                    *static_cast<Gtk::Dialog**>(data) = Glib::wrap(GTK_DIALOG(l->data));
            // Frees the list alone; the windows in it are not owned by the caller.
            g_list_free(tops);
            if (*static_cast<Gtk::Dialog**>(data)) {
                test::expectTreeMatches(*(*static_cast<Gtk::Dialog**>(data))->get_vbox(), "text-dialog-content");
                return FALSE;
            }
            return TRUE;
        },
        &seen);
    messageBox(LangSet::TSave, LangSet::TOk);
    // Without a find the source is still installed and points at the local variable seen, so it
    // must go before the test returns. After a find it has removed itself, and removing it again
    // would be an error in GLib.
    if (!seen) g_source_remove(probe);
    EXPECT_NE(seen, nullptr);
}

TEST_F(MessageBoxTest, InvalidBytesAreShownAsReplacementCharacters) {
    DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE)});
    // The byte fc is a Latin-1 u umlaut and can't occur in UTF-8. It must come out as one U+FFFD
    // with the letters around it kept.
    messageBox(LangSet::TSelectFile, LangSet::TInvalidFile("/tmp/M\xfcller.csv"));
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].text, "Ungültige Datei:\n/tmp/M\uFFFDller.csv");
}

TEST_F(MessageBoxTest, ALongTextScrollsInsideAScreenOf1024x768) {
    std::string report = "Not an exel file";
    // Gives 401 lines, 400 of them over 300 characters long, too much for the screen in both
    // directions.
    for (int i = 0; i < 400; ++i)
        report += "\nsector " + std::to_string(i) + ": next " + std::to_string(i + 1) + std::string(300, '.');
    DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE).withScreenshot(test::screenshotPath("message-box-long"))});
    messageBox(LangSet::TPostProcessTitle, LangSet::TError(report));
    ASSERT_EQ(dialogs.records().size(), 1u);
    const auto& r = dialogs.records()[0];
    EXPECT_LE(r.width, 1024);
    EXPECT_LE(r.height, 768 - 40);  // room for a title bar
    EXPECT_EQ(r.text, "Fehler: " + report);  // nothing is cut
}

TEST_F(MessageBoxTest, RetryDialogReturnsTheAnswerAndShowsTheTextUnchanged) {
    // Pairs the way of answering with the expected return value. Closing the window and Escape
    // both count as RESPONSE_DELETE_EVENT, not as RESPONSE_CANCEL, so a caller can't tell those
    // two apart.
    const std::vector<std::pair<Answer, int>> cases = {
        {Answer::respond(Gtk::RESPONSE_CANCEL), Gtk::RESPONSE_CANCEL},
        {Answer::respond(Gtk::RESPONSE_APPLY), Gtk::RESPONSE_APPLY},
        {Answer::respond(Gtk::RESPONSE_OK), Gtk::RESPONSE_OK},
        {Answer::closeWindow(), Gtk::RESPONSE_DELETE_EVENT},
        {Answer::escape(), Gtk::RESPONSE_DELETE_EVENT},
        {Answer::respond(42), 42},  // an id of its own stands for itself
    };
    for (const auto& [answer, expected] : cases) {
        // Copies the answer first: the one in the table is const, and withScreenshot works on
        // temporaries only.
        DialogScript dialogs({Answer(answer).withScreenshot(test::screenshotPath("retry-dialog"))});
        EXPECT_EQ(messageBoxRetryCancel(LangSet::TSplitTableTitle, "/d/a_1.csv:\nFehler: <kaputt> & weg"), expected);
        ASSERT_EQ(dialogs.records().size(), 1u);
        const auto& r = dialogs.records()[0];
        EXPECT_EQ(r.title, "NonEDA Tabelle aufteilen");
        EXPECT_EQ(r.text, "/d/a_1.csv:\nFehler: <kaputt> & weg");
        ASSERT_EQ(r.buttons.size(), 3u);
        EXPECT_EQ(r.buttons[0].label, "gtk-cancel");
        EXPECT_TRUE(r.buttons[0].stock);
        // The numbers are GTK's own: -6 is RESPONSE_CANCEL, -10 RESPONSE_APPLY and -5 RESPONSE_OK.
        EXPECT_EQ(r.buttons[0].response, -6);
        EXPECT_EQ(r.buttons[1].label, "Wiederholen");
        EXPECT_FALSE(r.buttons[1].stock);
        EXPECT_EQ(r.buttons[1].response, -10);
        EXPECT_EQ(r.buttons[2].label, "Nächste");
        EXPECT_EQ(r.buttons[2].response, -5);
    }
}

TEST_F(MessageBoxTest, RetryDialogWithAnEmptyTextKeepsTitleAndButtons) {
    DialogScript dialogs({Answer::respond(Gtk::RESPONSE_OK)});
    EXPECT_EQ(messageBoxRetryCancel(LangSet::TPostProcessTitle, ""), Gtk::RESPONSE_OK);
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, "Mittelwerte berechnen");
    EXPECT_EQ(dialogs.records()[0].text, "");
    EXPECT_EQ(dialogs.records()[0].buttons.size(), 3u);
}

TEST_F(MessageBoxTest, DialogTitleReadsBackWhatWasWrittenAndEmptyForNone) {
    Gtk::Dialog dialog;
    // GTK reports a missing title as null; dialogTitle has to turn that into an empty string.
    EXPECT_EQ(dialogTitle(dialog), "");
    setDialogTitle(dialog, "Datei überschreiben");
    EXPECT_EQ(dialogTitle(dialog), "Datei überschreiben");
    setDialogTitle(dialog, "a\xff");
    EXPECT_EQ(dialogTitle(dialog), "a\uFFFD");
}

// ---- the overwrite guard ----------------------------------------------------------

struct Writing {
    int runs = 0;
    std::vector<std::string> openWhenRun;  // windows still on screen when the writing started
    // The returned operation keeps a pointer to this object, so the Writing must outlive it.
    GuardedOperation fn() {
        return [this]() -> std::optional<LangSet> {
            ++runs;
            openWhenRun = test::visibleWindowTitles();
            // A text of its own, so the tests can tell the operation's result from the guard's
            // message about a cancelled action.
            return LangSet::TError("eigenes Ergebnis");
        };
    }
};

TEST_F(MessageBoxTest, OverwriteGuardAsksPerExistingFileAndStopsAtTheFirstRefusal) {
    test::TempDir tmp;
    // The apostrophe and the underscore in the first name check that the question shows the path
    // unchanged between its own quotes.
    const std::string a = tmp.put("it's_a.csv", "1"), b = tmp.put("b.csv", "2");
    const std::string absent = tmp.path("none.csv");
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        size_t questions;
        int runs;
    };
    // Consent is the id -10 that the guard's yes button carries. GTK's RESPONSE_YES is another
    // number, -8, and counts as a refusal like closing or Escape.
    const std::vector<Case> cases = {
        {"both yes", {Answer::respond(-10), Answer::respond(-10)}, 2, 1},
        {"first cancelled", {Answer::respond(Gtk::RESPONSE_CANCEL)}, 1, 0},
        {"first closed", {Answer::closeWindow()}, 1, 0},
        {"first escaped", {Answer::escape()}, 1, 0},
        {"yes then cancel", {Answer::respond(-10), Answer::respond(Gtk::RESPONSE_CANCEL)}, 2, 0},
        {"GTK_RESPONSE_YES is no consent", {Answer::respond(Gtk::RESPONSE_YES)}, 1, 0},
    };
    for (const Case& c : cases) {
        DialogScript dialogs(c.answers);
        Writing w;
        // Four paths but at most two questions: the absent file and the directory raise none, so a
        // and b are asked about, in that order.
        const auto r = guardExistingFiles({a, absent, tmp.dir().string(), b}, w.fn());
        EXPECT_EQ(dialogs.records().size(), c.questions) << c.name;
        // No answer may be left over, and the script reports a missing one, so the number of
        // questions is checked from both sides.
        EXPECT_EQ(dialogs.pending(), 0u) << c.name;
        EXPECT_EQ(w.runs, c.runs) << c.name;
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(say(*r), c.runs ? "Fehler: eigenes Ergebnis" : "Durch Nutzer abgebrochen.") << c.name;
        // Also empty when the operation never ran, so this says something only for the case with
        // two consents.
        EXPECT_TRUE(w.openWhenRun.empty()) << c.name << ": a question was still open when writing began";
        // The EXPECTs above let the test go on, so an empty list has to be skipped before its
        // first record is read.
        if (dialogs.records().empty()) continue;
        const auto& q = dialogs.records()[0];
        EXPECT_EQ(q.title, "Datei überschreiben");
        EXPECT_EQ(q.text, "Datei '" + a + "' existiert bereits.\nSoll die Datei ersetzt werden?");
        ASSERT_EQ(q.buttons.size(), 2u);
        EXPECT_EQ(q.buttons[0].label, "gtk-yes");
        EXPECT_EQ(q.buttons[0].response, -10);
        EXPECT_EQ(q.buttons[1].label, "gtk-cancel");
        EXPECT_EQ(q.buttons[1].response, -6);
        if (c.questions == 2) {
            // The opening "Datei '" has 7 characters, so the cut ends exactly after the path and
            // the rest of the text is left out.
            EXPECT_EQ(dialogs.records()[1].text.substr(0, 7 + b.size()), "Datei '" + b);
        }
    }
}

TEST_F(MessageBoxTest, SingleFormGuardsOnePath) {
    test::TempDir tmp;
    {
        // With no answers prepared, an unwanted question would be reported as a failure by the
        // script itself.
        DialogScript none({});
        Writing w;
        EXPECT_TRUE(guardExistingFile(tmp.path("new.csv"), w.fn()));
        EXPECT_EQ(w.runs, 1);
        EXPECT_TRUE(none.records().empty());
    }
    {
        DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CANCEL).withScreenshot(test::screenshotPath("overwrite"))});
        Writing w;
        const auto r = guardExistingFile(tmp.put("old.csv", "x"), w.fn());
        EXPECT_EQ(w.runs, 0);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->kind, LangSet::Kind::TCanceledByUSer);
        EXPECT_EQ(dialogs.records().size(), 1u);
    }
    EXPECT_EQ(overwriteTitle(), "Datei überschreiben");
}

// ---- the boundary of every handler ------------------------------------------------------

TEST_F(MessageBoxTest, BoundaryShowsAFailureTitledAsTheActionAndSwallowsIt) {
    // Two answers for three guarded calls, as the last one doesn't fail and must not open a box.
    DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE), Answer::respond(Gtk::RESPONSE_CLOSE)});
    int after = 0;
    guardHandler(LangSet::TPostProcessTitle, [] { throw std::runtime_error("/d/x.csv: Permission denied"); });
    // withBoundary returns a handler that passes its argument on: the call below sets after to 3
    // before the throw.
    auto handler = withBoundary(LangSet::TSave, [&after](int n) {
        after = n;
        throw 7;  // not even an exception type
    });
    handler(3);
    guardHandler(LangSet::TSave, [&after] { after = 10; });  // no failure: no box
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_EQ(dialogs.records()[0].title, "Mittelwerte berechnen");
    EXPECT_EQ(dialogs.records()[0].text, "Fehler: /d/x.csv: Permission denied");
    EXPECT_EQ(dialogs.records()[1].title, "Speichern");
    // A thrown int carries no message, so a fixed text stands in its place.
    EXPECT_EQ(dialogs.records()[1].text, "Fehler: Unbekannter Fehler");
    // Reaching 10 shows that both failures were swallowed and the third action ran.
    EXPECT_EQ(after, 10);
}

}  // namespace
}  // namespace svx
