#include "Interface/SelectPatient.h"

#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <memory>
#include <string>
#include <vector>

#include "Drops.h"
#include "Harness.h"
#include "testsupport/TempDir.h"
#include "table/FileSystem.h"

namespace svx {
namespace {

using test::Answer;
using test::DialogScript;

constexpr int kClose = GTK_RESPONSE_CLOSE;

class SelectPatientTest : public test::GuiTest {};

// The arguments of one click on a subject, kept so that a test can check both the name without the
// caption's "> " and the scripts that belong to it.
struct Started {
    std::string subject;
    std::vector<std::string> scripts;
};

// The start screen in a main window, with actions that record their calls
// and answer as the test sets them up.
struct StartScreen {
    // Paths in the order of the calls. They are stored before the action answers or throws, so a
    // failing call is recorded too.
    std::vector<std::string> listsLoaded, meansRun, splitsRun;
    std::vector<Started> started;
    int batches = 0;
    // Succeeds with an empty list unless a test replaces it. It is looked up at each call, so
    // replacing it after the window was built still takes effect, even halfway through a test.
    std::function<Failable<SubjectList>(const std::string&)> loader = [](const std::string&) {
        return Failable<SubjectList>::ok({});
    };
    // No value stands for success; a value is the message that the result box shows instead.
    std::optional<LangSet> meansAnswer, splitAnswer;
    // Wins over meansAnswer: the action throws before it gets to return that value.
    bool meansRaises = false;

    // Declared after the records and the loader, so it is destroyed before them: the handlers in
    // its pages capture this object and use those members. The pointer also lets a test end the
    // window at a chosen moment.
    std::unique_ptr<MainWindow> window;
    Gtk::VBox* start = nullptr;

    // The window is made in the body and not in an initializer list, because start is declared
    // after window: its nullptr initializer would run later and wipe out a pointer stored by the
    // builder. The actions capture this, so the object has to stay where it was built and must not
    // be copied or moved.
    StartScreen() {
        window = std::make_unique<MainWindow>([this](const SwitchScreen& s) { return start = loadPatients(actions(), s); });
        test::pump();
    }

    UiActions actions() {
        UiActions a;
        a.uia_loadPatientList = [this](const std::string& p) {
            listsLoaded.push_back(p);
            return loader(p);
        };
        // Ignores the switch function and puts up no page. The subject list therefore stays on top
        // after a click, and a test can click several subjects in a row.
        a.uia_startProcess = [this](const std::string& subject, const std::vector<std::string>& scripts,
                                    const SwitchScreen&) { started.push_back({subject, scripts}); };
        a.uia_postProcessAction = [this](const std::string& p) {
            meansRun.push_back(p);
            if (meansRaises) throw FileSystemError(p, "Permission denied");
            return meansAnswer;
        };
        // Unlike the other actions this one really switches screens, to an empty page with a back
        // button, so that depth, title and "Zurück" can be tested without the real batch screen.
        a.uia_mergeTables = [this](const SwitchScreen& s) {
            ++batches;
            s(Screen{LangSet::TMergeTablesTitle, newWindowWithToolbar(s, {TbiBack{}}, *Gtk::manage(new Gtk::VBox()))});
        };
        a.uia_splitTable = [this](const std::string& p) {
            splitsRun.push_back(p);
            return splitAnswer;
        };
        return a;
    }

    // Searches below the start page and not below the top page, so the result does not depend on
    // which page is shown. The expectation names the caption that was not found.
    Gtk::Button& button(const std::string& caption) const {
        Gtk::Button* b = test::findButton(*start, caption);
        EXPECT_NE(b, nullptr) << caption;
        return *b;
    }
    Gtk::Button& listButton() const { return button("Patienten <-> Script\n.XLS Datei Auswählen"); }
    Gtk::Button& meansButton() const { return button("Mittelwerte berechnen"); }
    Gtk::Button& splitButton() const { return button("NonEDA Tabelle aufteilen"); }
    Gtk::Button& batchButton() const { return button("Stapelverarbeitung"); }

    std::string title() const { return gtk_window_get_title(window->window()); }
    // Only captions beginning with "> " count as subjects; that keeps toolbar buttons such as
    // "Zurück" out of the list. The result keeps the order in which the widgets are visited, which
    // is what the sorting test compares.
    std::vector<std::string> subjectCaptions() const {
        std::vector<std::string> out;
        for (Gtk::Widget* w : test::allWidgets(*window->topPage()))
            if (auto* b = dynamic_cast<Gtk::Button*>(w)) {
                const std::string c = test::captionOf(*b);
                if (c.starts_with("> ")) out.push_back(c);
            }
        return out;
    }
};

// The warnings and criticals the toolkit logs while it exists.
struct ToolkitComplaints {
    std::vector<std::string> messages;
    GLogFunc previous;
    ToolkitComplaints() : previous(g_log_set_default_handler(&record, this)) {}
    ~ToolkitComplaints() { g_log_set_default_handler(previous, nullptr); }
    // Static because GLib calls a plain C function; the object comes back through the last
    // argument. The level is a bit mask, so it is tested with "&": info and debug messages drop
    // out. A message without a domain arrives with a null pointer, which must not reach
    // std::string.
    static void record(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer self) {
        if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
            static_cast<ToolkitComplaints*>(self)->messages.push_back(std::string(domain ? domain : "") + ": " +
                                                                      message);
    }
};

// Gives each subject one script derived from its name, "P1" getting "script of P1", so that the
// recorded scripts show which entry was clicked.
SubjectList subjects(std::initializer_list<const char*> names) {
    SubjectList out;
    for (const char* n : names) out.push_back({n, {std::string("script of ") + n}});
    return out;
}

TEST_F(SelectPatientTest, StartScreenTree) {
    StartScreen s;
    EXPECT_EQ(s.title(), "Sorvalix");
    test::expectTreeMatches(*s.start, "start-screen");
    test::saveScreenshot(*Glib::wrap(GTK_WIDGET(s.window->window())), test::screenshotPath("start-screen"));
    // Files are taken by the three file buttons, not by the batch button.
    EXPECT_TRUE(test::isDropTarget(s.listButton()));
    EXPECT_TRUE(test::isDropTarget(s.meansButton()));
    EXPECT_TRUE(test::isDropTarget(s.splitButton()));
    EXPECT_FALSE(test::isDropTarget(s.batchButton()));
}

// One screen serves all three cases, since a cancelled dialog must leave it as it was. Each round
// has its own DialogScript, so exactly one record is expected per click, and the ASSERTs on the
// sizes guard the indexing that follows.
TEST_F(SelectPatientTest, EachFileButtonOpensItsDialogAndCancelDoesNothing) {
    StartScreen s;
    const std::pair<Gtk::Button*, const char*> cases[] = {
        {&s.listButton(), "XLS Datei laden: Patienten <-> Scripts .XLS Datei"},
        {&s.meansButton(), "XLS Datei laden: Mittelwerte berechnen"},
        {&s.splitButton(), "XLS Datei laden: NonEDA Tabelle aufteilen"},
    };
    for (const auto& [button, title] : cases) {
        DialogScript dialogs({Answer::respond(GTK_RESPONSE_CANCEL)});
        test::click(*button);
        ASSERT_EQ(dialogs.records().size(), 1u) << title;
        const test::DialogRecord& d = dialogs.records()[0];
        EXPECT_EQ(d.title, title);
        EXPECT_EQ(d.chooserAction, GTK_FILE_CHOOSER_ACTION_OPEN);
        ASSERT_EQ(d.buttons.size(), 2u);
        EXPECT_EQ(d.buttons[0].label, "Abbruch");
        EXPECT_EQ(d.buttons[1].label, "Laden");
    }
    EXPECT_TRUE(s.listsLoaded.empty());
    EXPECT_TRUE(s.meansRun.empty());
    EXPECT_TRUE(s.splitsRun.empty());
    EXPECT_EQ(s.window->depth(), 1u);
}

TEST_F(SelectPatientTest, MeansAndSplitShowTheirOutcomeUnderTheirOwnTitle) {
    test::TempDir t;
    const std::string file = t.put("table.csv", "a;b\n");
    // One row per action and outcome: means selects the button, and answer is what the action
    // returns, with no value for success. An error carries the prefix "Fehler: " in the box, while
    // a cancellation is shown as its bare text.
    struct Case {
        const char* what;
        bool means;
        std::optional<LangSet> answer;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"means ok", true, std::nullopt, "Mittelwerte berechnen", "Mittelwerte wurden erfolgreich berechnet"},
        {"means failed", true, LangSet::TError("kaputt"), "Mittelwerte berechnen", "Fehler: kaputt"},
        {"split ok", false, std::nullopt, "NonEDA Tabelle aufteilen", "NonEDA Tabelle erfolgreich aufgeteilt"},
        {"split failed", false, LangSet::TCanceledByUSer, "NonEDA Tabelle aufteilen", "Durch Nutzer abgebrochen."},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case keeps the run lists at one entry, so they can be compared
        // with a list holding just the chosen file.
        StartScreen s;
        // Both actions get the answer, though only the clicked one uses it; this spares a second
        // distinction between means and split.
        s.meansAnswer = s.splitAnswer = c.answer;
        // The first answer is for the file chooser, the second closes the result box. That is why
        // the outcome is looked up in records()[1].
        DialogScript dialogs({Answer::choose(file), Answer::respond(kClose)});
        test::click(c.means ? s.meansButton() : s.splitButton());
        EXPECT_EQ(c.means ? s.meansRun : s.splitsRun, std::vector<std::string>{file}) << c.what;
        ASSERT_EQ(dialogs.records().size(), 2u) << c.what;
        EXPECT_EQ(dialogs.records()[1].title, c.title) << c.what;
        EXPECT_EQ(dialogs.records()[1].text, c.text) << c.what;
    }
}

TEST_F(SelectPatientTest, ThreeFilesDroppedOnMeansRunItThreeTimesInOrder) {
    StartScreen s;
    DialogScript dialogs({Answer::respond(kClose), Answer::respond(kClose), Answer::respond(kClose)});
    test::deliverDrop(s.meansButton(), "file:///d/a.xls\r\nfile:///d/b%20c.csv\r\nfile:///d/c.xls\r\n");
    EXPECT_EQ(s.meansRun, (std::vector<std::string>{"/d/a.xls", "/d/b c.csv", "/d/c.xls"}));
    EXPECT_EQ(dialogs.records().size(), 3u);
    EXPECT_TRUE(s.splitsRun.empty());
}

// Both failures are thrown out of the actions, not returned. The handlers have to catch them and
// turn path and reason into "Fehler: <path>: <reason>". The list's box is titled "Datei
// auswählen", not with its button's caption.
TEST_F(SelectPatientTest, RaisedFailureIsShownUnderTheActionsTitleAndTheScreenStaysUsable) {
    StartScreen s;
    s.meansRaises = true;
    s.loader = [](const std::string& p) -> Failable<SubjectList> { throw FileSystemError(p, "No such file or directory"); };
    {
        DialogScript dialogs({Answer::respond(kClose), Answer::respond(kClose)});
        test::deliverDrop(s.listButton(), "file:///nowhere/list.xls\r\n");
        test::deliverDrop(s.meansButton(), "file:///locked/t.csv\r\n");
        ASSERT_EQ(dialogs.records().size(), 2u);
        EXPECT_EQ(dialogs.records()[0].title, "Datei auswählen");
        EXPECT_EQ(dialogs.records()[0].text, "Fehler: /nowhere/list.xls: No such file or directory");
        EXPECT_EQ(dialogs.records()[1].title, "Mittelwerte berechnen");
        EXPECT_EQ(dialogs.records()[1].text, "Fehler: /locked/t.csv: Permission denied");
    }
    EXPECT_EQ(s.window->depth(), 1u);
    // The loader is replaced on the same screen. The depth going from 1 to 2 shows that the
    // earlier exceptions left the button working.
    s.loader = [](const std::string&) { return Failable<SubjectList>::ok(subjects({"P1"})); };
    test::deliverDrop(s.listButton(), "file:///d/list.xls\r\n");
    EXPECT_EQ(s.window->depth(), 2u);
}

TEST_F(SelectPatientTest, UnreadableListIsReportedAndNothingChanges) {
    StartScreen s;
    // Here the failure is returned as a value instead of thrown. It ends in the same box with the
    // same prefix, but the text has no path in front, because the message is shown as the loader
    // gave it.
    s.loader = [](const std::string&) -> Failable<SubjectList> {
        return Fail(ErrorCause::Unknown("Datei ist keine .XLS Datei."));
    };
    DialogScript dialogs({Answer::respond(kClose)});
    test::deliverDrop(s.listButton(), "file:///d/list.csv\r\n");
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, "Datei auswählen");
    EXPECT_EQ(dialogs.records()[0].text, "Fehler: Datei ist keine .XLS Datei.");
    EXPECT_EQ(s.window->depth(), 1u);
    EXPECT_EQ(s.title(), "Sorvalix");
}

TEST_F(SelectPatientTest, SubjectsAreListedByNameCharacterByCharacter) {
    StartScreen s;
    s.loader = [](const std::string&) {
        // The names are picked so that other orders would show. Capitals come before small letters
        // ("B" before "a"), digits compare one by one ("a10" before "a2", since "1" is less than
        // "2"), and "Ä" comes after "z" because its code is higher than those of the ASCII
        // letters.
        SubjectList l = subjects({"b", "B", "a10", "a2", "a", "P10", "P2", "Ä", "z"});
        // A second "a" with different scripts: the captions are identical, so only the scripts
        // passed on can tell which of the two comes first.
        l.push_back({"a", {"second a"}});
        return Failable<SubjectList>::ok(l);
    };
    test::deliverDrop(s.listButton(), "file:///d/list.xls\r\n");
    EXPECT_EQ(s.title(), "Proband auswählen");
    EXPECT_EQ(s.subjectCaptions(), (std::vector<std::string>{"> B", "> P10", "> P2", "> a", "> a", "> a10", "> a2",
                                                              "> b", "> z", "> Ä"}));
    // Equal names keep their order from the file.
    std::vector<Gtk::Button*> as;
    for (Gtk::Widget* w : test::allWidgets(*s.window->topPage()))
        if (auto* b = dynamic_cast<Gtk::Button*>(w); b && test::captionOf(*b) == "> a") as.push_back(b);
    ASSERT_EQ(as.size(), 2u);
    test::click(*as[0]);
    test::click(*as[1]);
    ASSERT_EQ(s.started.size(), 2u);
    EXPECT_EQ(s.started[0].scripts, std::vector<std::string>{"script of a"});
    EXPECT_EQ(s.started[1].scripts, std::vector<std::string>{"second a"});
}

TEST_F(SelectPatientTest, FixtureListOnTheSubjectScreen) {
    StartScreen s;
    // Uses the program's own list reader on a real file, so this test covers the way from the file
    // to the buttons.
    s.loader = [](const std::string& p) { return loadScripts(p); };
    const std::string list = std::string(SVX_TEST_DATA) + "/subject/Probanden_Reihenfolge.xls";
    DialogScript dialogs({Answer::choose(list)});
    test::click(s.listButton());
    EXPECT_EQ(s.listsLoaded, std::vector<std::string>{list});
    ASSERT_EQ(s.window->depth(), 2u);
    EXPECT_EQ(s.title(), "Proband auswählen");
    test::expectTreeMatches(*s.window->topPage(), "subject-list");
    test::saveScreenshot(*Glib::wrap(GTK_WIDGET(s.window->window())), test::screenshotPath("subject-list"));

    // A click hands on the subject as loaded (without the caption's "> ")
    // with its scripts; the same again after another screen and back.
    Gtk::VBox* listPage = s.window->topPage();
    Gtk::Button* vp07 = test::findButton(*listPage, "> VP07");
    ASSERT_NE(vp07, nullptr);
    test::click(*vp07);
    // The recording start action puts up no page, so the test pushes one itself to cover the list
    // and come back to it.
    s.window->switchScreen()(Screen{LangSet::TStartProcess, newWindowWithToolbar(s.window->switchScreen(), {TbiBack{}},
                                                                                  *Gtk::manage(new Gtk::VBox()))});
    test::click(*test::findButton(*s.window->topPage(), "Zurück"));
    // The same widget as before, not a rebuilt page; the button pointer found earlier may
    // therefore be clicked again below.
    EXPECT_EQ(s.window->topPage(), listPage);
    EXPECT_EQ(s.title(), "Proband auswählen");
    test::click(*vp07);
    ASSERT_EQ(s.started.size(), 2u);
    for (const Started& st : s.started) {
        EXPECT_EQ(st.subject, "VP07");
        EXPECT_EQ(st.scripts, (std::vector<std::string>{"Neutral", "Angst", "Freude"}));
    }

    test::click(*test::findButton(*listPage, "Zurück"));
    EXPECT_EQ(s.window->depth(), 1u);
    EXPECT_EQ(s.title(), "Sorvalix");
}

TEST_F(SelectPatientTest, EmptyListStillGetsItsScreen) {
    StartScreen s;
    // The default loader answers with an empty list. That is a success, so a page without subjects
    // appears and no error box, for which this test has no answer ready.
    test::deliverDrop(s.listButton(), "file:///d/empty.xls\r\n");
    ASSERT_EQ(s.window->depth(), 2u);
    EXPECT_EQ(s.title(), "Proband auswählen");
    EXPECT_TRUE(s.subjectCaptions().empty());
    test::expectTreeMatches(*s.window->topPage(), "subject-list-empty");
    test::click(*test::findButton(*s.window->topPage(), "Zurück"));
    EXPECT_EQ(s.window->topPage(), s.start);
}

TEST_F(SelectPatientTest, SubjectWithUmlautsOrWithoutScripts) {
    StartScreen s;
    s.loader = [](const std::string&) { return Failable<SubjectList>::ok(SubjectList{{"Jürgen_Ö", {}}}); };
    test::deliverDrop(s.listButton(), "file:///d/list.xls\r\n");
    EXPECT_EQ(s.subjectCaptions(), std::vector<std::string>{"> Jürgen_Ö"});
    test::click(*test::findButton(*s.window->topPage(), "> Jürgen_Ö"));
    ASSERT_EQ(s.started.size(), 1u);
    EXPECT_EQ(s.started[0].subject, "Jürgen_Ö");
    EXPECT_TRUE(s.started[0].scripts.empty());
}

TEST_F(SelectPatientTest, ALongListScrollsBetweenToolbarAndVersion) {
    StartScreen s;
    s.loader = [](const std::string&) {
        SubjectList l;
        // Forty names from "P100" to "P139", enough rows to exceed the visible height. Starting at
        // 100 keeps the names equally long.
        for (int i = 0; i < 40; ++i) l.push_back({"P" + std::to_string(100 + i), {}});
        return Failable<SubjectList>::ok(l);
    };
    test::deliverDrop(s.listButton(), "file:///d/list.xls\r\n");
    // Pending events have to be handled first, since the sizes and positions read below are only
    // set when the toolkit lays out the page.
    test::pump();
    Gtk::VBox* page = s.window->topPage();
    Gtk::Widget* back = test::findButton(*page, "Zurück");
    Gtk::Widget* version = test::findByCaption(*page, "Sorvalix Version 0.5.0.1");
    GtkWidget* scrolled = nullptr;
    for (Gtk::Widget* w : test::allWidgets(*page))
        if (GTK_IS_SCROLLED_WINDOW(w->gobj())) scrolled = w->gobj();
    ASSERT_NE(scrolled, nullptr);
    GtkAdjustment* v = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled));
    // The adjustment's upper bound is the height of the content and its page size the visible
    // part. Upper being larger means there is something to scroll, so the window did not just grow
    // with the list.
    EXPECT_GT(gtk_adjustment_get_upper(v), gtk_adjustment_get_page_size(v));
    // Toolbar and version label stay inside the window.
    int windowHeight = 0;
    gtk_window_get_size(s.window->window(), nullptr, &windowHeight);
    EXPECT_LT(version->get_allocation().get_y() + version->get_allocation().get_height(), windowHeight);
    EXPECT_LT(back->get_allocation().get_y(), scrolled->allocation.y);
}

TEST_F(SelectPatientTest, EveryLoadedListIsANewPage) {
    StartScreen s;
    s.loader = [](const std::string&) { return Failable<SubjectList>::ok(subjects({"P1", "P2"})); };
    // Two lists in one drop: the second list's page lies on the first.
    test::deliverDrop(s.listButton(), "file:///d/one.xls\r\nfile:///d/two.xls\r\n");
    EXPECT_EQ(s.listsLoaded, (std::vector<std::string>{"/d/one.xls", "/d/two.xls"}));
    // The start screen plus one page per dropped file makes three.
    ASSERT_EQ(s.window->depth(), 3u);
    Gtk::VBox* second = s.window->topPage();
    test::click(*test::findButton(*second, "Zurück"));
    Gtk::VBox* first = s.window->topPage();
    EXPECT_NE(first, second);
    EXPECT_EQ(s.title(), "Proband auswählen");
    test::click(*test::findButton(*first, "Zurück"));
    // Loaded again after going back: a page of its own, and back from it is
    // the start screen.
    test::deliverDrop(s.listButton(), "file:///d/one.xls\r\n");
    EXPECT_NE(s.window->topPage(), first);
    test::click(*test::findButton(*s.window->topPage(), "Zurück"));
    EXPECT_EQ(s.window->depth(), 1u);
    EXPECT_EQ(s.window->topPage(), s.start);
}

TEST_F(SelectPatientTest, BatchButtonOpensTheBatchScreenAndTakesNoFiles) {
    StartScreen s;
    // Delivering a drop anyway goes further than the isDropTarget check in the tree test: no batch
    // may start from it.
    test::deliverDrop(s.batchButton(), "file:///d/a.csv\r\n");
    EXPECT_EQ(s.batches, 0);
    test::click(s.batchButton());
    EXPECT_EQ(s.batches, 1);
    EXPECT_EQ(s.window->depth(), 2u);
    EXPECT_EQ(s.title(), say(LangSet::TMergeTablesTitle));
}

TEST_F(SelectPatientTest, CoveringTheStartScreenDoesNotEndTheLoopButQuittingDoes) {
    StartScreen s;
    s.loader = [](const std::string&) { return Failable<SubjectList>::ok(subjects({"P1"})); };
    // The timer callback is a plain function whose one argument already carries the screen, so
    // this flag is static. It is reset on the next line because a static keeps its value when the
    // test is repeated in one process.
    static bool quitClicked;
    quitClicked = false;
    ToolkitComplaints complaints;
    g_timeout_add(
        10, [](gpointer data) -> gboolean {
            auto* st = static_cast<StartScreen*>(data);
            test::deliverDrop(st->listButton(), "file:///d/list.xls\r\n");
            test::click(*test::findButton(*st->window->topPage(), "Zurück"));
            test::click(st->batchButton());
            test::click(*test::findButton(*st->window->topPage(), "Zurück"));
            quitClicked = true;
            test::click(st->button("Beenden"));
            // FALSE removes the timer, so the sequence runs once.
            return FALSE;
        },
        &s);
    gtk_main();
    EXPECT_TRUE(quitClicked);
    EXPECT_EQ(s.window->depth(), 1u);
    s.window.reset();  // what the program does when the loop has ended
    // The text after "<<" is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(complaints.messages.empty()) << complaints.messages.front();
}

TEST_F(SelectPatientTest, ClosingTheWindowOnTheStartScreenEndsTheLoop) {
    // Declared before the screen and so destroyed after it: the toolkit is watched from building
    // the window to taking it down.
    ToolkitComplaints complaints;
    StartScreen s;
    int freed = 0;
    // The weak reference reports when the page's object is disposed of, without keeping it alive,
    // so freed shows whether the page really went away.
    g_object_weak_ref(G_OBJECT(s.start->gobj()), [](gpointer n, GObject*) { ++*static_cast<int*>(n); }, &freed);
    g_timeout_add(
        10, [](gpointer win) -> gboolean {
            test::sendDeleteEvent(GTK_WIDGET(win));
            return FALSE;
        },
        s.window->window());
    gtk_main();
    // The toolkit's window is gone while the MainWindow object still exists. Resetting that object
    // afterwards has to cope with this and must not touch the destroyed window, or a complaint
    // would be logged.
    EXPECT_EQ(s.window->window(), nullptr);
    s.window.reset();
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(complaints.messages.empty()) << complaints.messages.front();
}

}  // namespace
}  // namespace svx
