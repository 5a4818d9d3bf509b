/*
 * Exercises the shared widget builders on real GTK widgets, then the helpers that guard values and
 * place table cells. A test that opens dialogs first builds a DialogScript holding the answers in
 * the order the dialogs will appear, then triggers the action, and afterwards reads records() to
 * see what was shown. The callbacks handed to the builders write into locals captured by
 * reference, which is how a test learns what was reported and how often. Built rows go into a
 * window or a plain HBox before they are driven.
 */
#include "Interface/Base.h"

#include <gtk/gtk.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/dialog.h>
#include <gtkmm/expander.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <stdexcept>

#include "Harness.h"
#include "testsupport/TempDir.h"

namespace svx {
namespace {

using test::Answer;
using test::DialogScript;

class BaseTest : public test::GuiTest {};

// ---- buttons ---------------------------------------------------------------------

TEST_F(BaseTest, ButtonShowsItsCaptionAsPlainTextAndRunsItsActionOnEveryClick) {
    // The captions cover text that GTK could read as something else: "<->" is broken as Pango
    // markup, the line break has to survive, and the underscore in VP_07 would become a mnemonic
    // if underlines were enabled.
    struct Case {
        LangSet caption;
        const char* text;
    };
    for (const Case& c : {Case{LangSet::TTitleSelectPatientListFile, "Patienten <-> Script\n.XLS Datei Auswählen"},
                          Case{LangSet::TGoto("VP_07"), "> VP_07"},
                          Case{LangSet::TAddAllTables, "Alle Tabellen aus Ordner hinzufügen"}}) {
        // Declared before the window, so it is destroyed after it; the button's action holds a
        // reference to this counter.
        int runs = 0;
        Gtk::Window window;
        Gtk::Button* b = newButton(c.caption, [&runs] { ++runs; });
        // A new button arrives hidden and without a parent. The caller has to add it to a
        // container and show it.
        EXPECT_FALSE(b->get_visible());
        EXPECT_EQ(b->get_parent(), nullptr);
        window.add(*b);
        window.show_all();
        EXPECT_EQ(b->get_label(), c.text);
        EXPECT_FALSE(b->get_use_underline());  // an underscore is no mnemonic
        EXPECT_FALSE(b->get_use_stock());
        // Searching by the caption has to give back this very button, since later tests reach
        // their buttons through the same lookup.
        EXPECT_EQ(test::findButton(window, c.text), b);
        test::click(*b);
        test::click(*b);
        EXPECT_EQ(runs, 2);
    }
}

// Both buttons carry the same caption, so an action looked up by text instead of bound to its
// widget would raise the wrong counter. Clicking b has to leave first at 0 and bring second to 1.
TEST_F(BaseTest, ButtonsWithTheSameCaptionRunOnlyTheirOwnAction) {
    Gtk::HBox box;
    int first = 0, second = 0;
    Gtk::Button* a = newButton(LangSet::TUnsetValue, [&first] { ++first; });
    Gtk::Button* b = newButton(LangSet::TUnsetValue, [&second] { ++second; });
    box.pack_start(*a);
    box.pack_start(*b);
    test::click(*b);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(BaseTest, AFailingButtonActionIsShownUnderItsCaptionAndTheLoopGoesOn) {
    Gtk::HBox box;
    // The exception must not leave the click. It is caught on the way and turned into a dialog
    // whose title is the button's caption and whose text is "Fehler: " followed by what().
    Gtk::Button* b = newButton(LangSet::TPostProcessTitle, [] { throw std::runtime_error("/d/x.csv: No such file"); });
    box.pack_start(*b);
    // Has to exist before the click, because the error dialog opens and is answered while the
    // click is still being handled.
    DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE)});
    test::click(*b);
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, "Mittelwerte berechnen");
    EXPECT_EQ(dialogs.records()[0].text, "Fehler: /d/x.csv: No such file");
}

// ---- check line ------------------------------------------------------------------

TEST_F(BaseTest, CheckLineReportsEveryChangeWithTheNewState) {
    std::vector<bool> heard;
    Gtk::Window window;
    Gtk::HBox* row = checkerLine(LangSet::TCbTitle_setStartleToZero, false, [&heard](bool on) { heard.push_back(on); });
    EXPECT_TRUE(heard.empty());  // off on a new box is no change
    test::expectTreeMatches(*row, "check-line");
    window.add(*row);
    window.show_all();
    // The check box is expected at index 1 of the row's widgets. If the layout changes, the cast
    // yields null and the assertion stops the test before the pointer is used.
    auto* box = dynamic_cast<Gtk::CheckButton*>(test::allWidgets(*row)[1]);
    ASSERT_NE(box, nullptr);
    test::toggle(*box);
    test::toggle(*box);
    // The box starts off, so two toggles go off to on to off and report true, then false.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    test::saveScreenshot(window, test::screenshotPath("check-line"));
}

// A box begins inactive, so starting it on is a real change and reaches the callback before
// checkerLine returns. Callers must therefore have whatever the callback touches ready before they
// build the row.
TEST_F(BaseTest, CheckLineStartingOnReportsOnceWhileBeingBuilt) {
    std::vector<bool> heard;
    Gtk::HBox* row = checkerLine(LangSet::TCbTitle_renameStaToCorr, true, [&heard](bool on) { heard.push_back(on); });
    Gtk::HBox keeper;
    keeper.pack_start(*row);
    // Nothing has toggled the box yet, so this single true can come only from building the row or
    // packing it.
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    auto* box = dynamic_cast<Gtk::CheckButton*>(test::allWidgets(*row)[1]);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->get_active());
}

// ---- file chooser --------------------------------------------------------------

TEST_F(BaseTest, FileChooserHandsTheAcceptedPathToTheCallbackWhileItIsStillOpen) {
    test::TempDir tmp;
    // The umlaut shows that a UTF-8 file name passes through the chooser byte for byte.
    const std::string file = tmp.put("Müller_Sta.xls", "x");
    DialogScript dialogs({Answer::choose(file).withScreenshot(test::screenshotPath("file-chooser"))});
    std::vector<std::string> got;
    std::vector<std::string> openDuring;
    chooseFile("Tabelle", [&](const std::string& p) {
        got.push_back(p);
        // Taken inside the callback: the chooser's title in this list proves that the dialog is
        // still on screen at that moment. Code run from the callback must expect an open chooser
        // behind it.
        openDuring = test::visibleWindowTitles();
    });
    EXPECT_EQ(got, std::vector<std::string>{file});
    EXPECT_EQ(openDuring, std::vector<std::string>{"XLS Datei laden: Tabelle"});
    ASSERT_EQ(dialogs.records().size(), 1u);
    const auto& r = dialogs.records()[0];
    EXPECT_EQ(r.type, "GtkFileChooserDialog");
    EXPECT_EQ(r.chooserAction, GTK_FILE_CHOOSER_ACTION_OPEN);
    ASSERT_EQ(r.buttons.size(), 2u);
    EXPECT_EQ(r.buttons[0].label, "Abbruch");
    // The label is literal text and not a stock id, so GTK does not replace it with its own
    // translation.
    EXPECT_FALSE(r.buttons[0].stock);
    EXPECT_EQ(r.buttons[0].response, GTK_RESPONSE_CANCEL);
    EXPECT_EQ(r.buttons[1].label, "Laden");
    EXPECT_EQ(r.buttons[1].response, GTK_RESPONSE_ACCEPT);
}

TEST_F(BaseTest, FileChooserCancelledOrClosedCallsNothing) {
    // Three ways of leaving without a choice: the cancel button, closing the window and the escape
    // key. GTK reports closing as a different response from cancel, so the chooser must act on
    // acceptance alone and not merely test for cancel.
    for (Answer how : {Answer::respond(GTK_RESPONSE_CANCEL), Answer::closeWindow(), Answer::escape()}) {
        DialogScript dialogs({how});
        int calls = 0;
        chooseSaveFile([&calls](const std::string&) { ++calls; });
        EXPECT_EQ(calls, 0);
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].title, "Ergebnis Speichern in");
        EXPECT_EQ(dialogs.records()[0].chooserAction, GTK_FILE_CHOOSER_ACTION_SAVE);
        EXPECT_EQ(dialogs.records()[0].buttons.at(1).label, "Speichern");
    }
}

// The file does not exist yet, so one answer is enough: no overwrite question comes between the
// choice and the callback.
TEST_F(BaseTest, SaveChooserGivesANewName) {
    test::TempDir tmp;
    const std::string target = tmp.path("vereinigt.csv");
    DialogScript dialogs({Answer::choose(target)});
    std::string got;
    chooseSaveFile([&got](const std::string& p) { got = p; });
    EXPECT_EQ(got, target);
}

TEST_F(BaseTest, SaveChooserAsksBeforeAnExistingNameIsAccepted) {
    test::TempDir tmp;
    const std::string existing = tmp.put("alt.csv", "x");
    {
        // Declining the toolkit's question returns to the chooser, which is then cancelled.
        DialogScript dialogs({Answer::choose(existing), Answer::respond(GTK_RESPONSE_CANCEL),
                              Answer::respond(GTK_RESPONSE_CANCEL)});
        int calls = 0;
        // Three dialogs are recorded for one call: the chooser, the overwrite question, and the
        // chooser again after the refusal. The callback stays silent throughout.
        chooseSaveFile([&calls](const std::string&) { ++calls; });
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(dialogs.records().size(), 3u);
    }
    {
        // Accepting the question ends the chooser too, so two records suffice here, and the
        // callback gets the existing path.
        DialogScript dialogs({Answer::choose(existing), Answer::respond(GTK_RESPONSE_ACCEPT)});
        std::string got;
        chooseSaveFile([&got](const std::string& p) { got = p; });
        EXPECT_EQ(got, existing);
        ASSERT_EQ(dialogs.records().size(), 2u);
        EXPECT_EQ(dialogs.records()[1].type, "GtkMessageDialog");
    }
}

// Unlike a button's action, a chooser's callback may throw through to the caller. The dialog still
// has to be taken down on that path, or it would stay on screen after the error.
TEST_F(BaseTest, FileChooserIsGoneWhenItsCallbackRaises) {
    test::TempDir tmp;
    const std::string file = tmp.put("a.xls", "x");
    DialogScript dialogs({Answer::choose(file)});
    EXPECT_THROW(chooseFile("Tabelle", [](const std::string&) { throw std::runtime_error("kaputt"); }),
                 std::runtime_error);
    test::pump();
    EXPECT_TRUE(test::visibleWindowTitles().empty());
}

TEST_F(BaseTest, FileChooserRefusesANameThatIsNotUtf8) {
    test::TempDir tmp;
    const std::string file = tmp.put("M\xfcller.xls", "x");  // Latin-1 bytes on disk
    // The second answer closes the message that appears in place of the callback. It is titled
    // like the chooser, so the user can tell which choice was refused.
    DialogScript dialogs({Answer::choose(file), Answer::respond(Gtk::RESPONSE_CLOSE)});
    int calls = 0;
    chooseFile("Tabelle", [&calls](const std::string&) { ++calls; });
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_EQ(dialogs.records()[1].title, "XLS Datei laden: Tabelle");
    // The single byte FC is not valid UTF-8 and is shown as one U+FFFD, which keeps the message
    // displayable while the rest of the path stays readable.
    EXPECT_EQ(dialogs.records()[1].text, "Ungültige Datei:\n" + tmp.path("M\uFFFDller.xls"));
}

// ---- foldable sections ---------------------------------------------------------------

TEST_F(BaseTest, SectionsAreOpenUnlessAskedAndCaptionsPlain) {
    // The containers take over managed widgets, so the window on the stack frees the whole tree
    // when the test ends.
    auto* parent = Gtk::manage(new Gtk::VBox(false, 5));
    Gtk::Window window;
    window.add(*parent);
    newSectionExpander(*parent, "Eingabe Dateien", *Gtk::manage(new Gtk::VBox(false, 5)));
    // The underscore and the angle brackets would alter this caption if mnemonics or markup were
    // switched on; the loop at the end checks that both are off.
    newSectionExpander(*parent, "Optionale_Eingabe <Dateien>", *Gtk::manage(new Gtk::VBox(false, 5)));
    // Compared before the third section is added, so the stored tree describes two open sections.
    test::expectTreeMatches(*parent, "input-sections");
    auto* closed = Gtk::manage(new Gtk::Label("x"));
    newSectionExpander(*parent, "Einstellungen", *closed, false);
    // The content has to be the expander's direct child. A box placed between them would make this
    // cast null.
    auto* closedSection = dynamic_cast<Gtk::Expander*>(closed->get_parent());
    ASSERT_NE(closedSection, nullptr);
    EXPECT_FALSE(closedSection->get_expanded());
    const std::vector<Gtk::Widget*> children = parent->get_children();
    // Sections are appended, so the newest comes last in the parent.
    EXPECT_EQ(children.back(), closedSection);
    // Taken out so that the loop can expect the remaining sections to be open. The pointer is not
    // used again after this.
    parent->remove(*closedSection);
    for (Gtk::Widget* w : parent->get_children()) {
        auto* e = dynamic_cast<Gtk::Expander*>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->get_expanded());
        EXPECT_FALSE(e->get_use_underline());
        EXPECT_FALSE(e->get_use_markup());
    }
}

// ---- destination-folder row ------------------------------------------------------------

TEST_F(BaseTest, DestinationRowInItsThreeStates) {
    // The callback's plain string converts to an optional that holds a value, so this row accepts
    // whatever is chosen.
    SelectorLine line = dstFileSelectorLine(LangSet::TSavePoint, [](const std::string& p) { return p; });
    Gtk::HBox keeper;
    keeper.pack_start(*line.row);
    test::expectTreeMatches(*line.row, "destination-row-initial");
    line.show(std::string("C:\\Daten\\Ausgabe"));
    test::expectTreeMatches(*line.row, "destination-row-set");
    // An empty optional leads to a reset state with a stored tree of its own, separate from the
    // one the row starts with.
    line.show(std::nullopt);
    test::expectTreeMatches(*line.row, "destination-row-reset");
}

TEST_F(BaseTest, DestinationRowShowsWhatTheCallbackAnswers) {
    test::TempDir tmp;
    std::filesystem::create_directory(tmp.path("Ausgabe"));
    std::optional<std::string> stored;  // what the screen keeps
    std::vector<std::string> heard;
    Gtk::Window window;
    window.set_title("row");
    // The row displays what this callback returns, not what was picked. An empty string stands for
    // clearing and is answered with nullopt; a real path is answered with itself.
    SelectorLine line = dstFileSelectorLine(LangSet::TSavePoint, [&](const std::string& p) -> std::optional<std::string> {
        heard.push_back(p);
        stored = p.empty() ? std::nullopt : std::optional<std::string>(p);
        return stored;
    });
    window.add(*line.row);
    window.show_all();
    // Looked up once and clicked later, after the row has changed its icon and caption. The row
    // must update its widgets in place and not rebuild its buttons.
    Gtk::Button* choose = test::findButton(window, "Ordner auswählen");
    Gtk::Button* clear = test::findButton(window, "X");
    ASSERT_TRUE(choose && clear);
    {
        DialogScript dialogs({Answer::respond(GTK_RESPONSE_CANCEL)});
        test::click(*choose);
        EXPECT_TRUE(heard.empty());
        EXPECT_NE(test::findByStockId(window, "gtk-find"), nullptr);  // unchanged
    }
    {
        DialogScript dialogs({Answer::choose(tmp.path("Ausgabe"))});
        test::click(*choose);
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].title, "Ergebnis Speichern in");
        EXPECT_EQ(dialogs.records()[0].chooserAction, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
        EXPECT_EQ(heard, std::vector<std::string>{tmp.path("Ausgabe")});
        EXPECT_NE(test::findByStockId(window, "gtk-apply"), nullptr);
        // The caption puts the last path component first and the parent folder after it:
        // /tmp/t/Ausgabe would read "Ausgabe (in '/tmp/t/')".
        EXPECT_NE(test::findByCaption(window, "Ausgabe (in '" + tmp.dir().string() + "/')"), nullptr);
        test::saveScreenshot(window, test::screenshotPath("destination-row-set"));
    }
    test::click(*clear);
    // Clearing passes an empty string to the same callback, without opening a dialog.
    EXPECT_EQ(heard.back(), "");
    EXPECT_FALSE(stored);
    EXPECT_NE(test::findByStockId(window, "gtk-cancel"), nullptr);
    EXPECT_NE(test::findByCaption(window, "(( Speicherort auswählen ))"), nullptr);
}

TEST_F(BaseTest, DestinationRowReportsAFailingCallbackUnderItsTitle) {
    test::TempDir tmp;
    Gtk::HBox keeper;
    // The return type is written out because a lambda that does nothing but throw would deduce
    // void.
    SelectorLine line = dstFileSelectorLine(LangSet::TSavePoint, [](const std::string&) -> std::optional<std::string> {
        throw std::runtime_error("voll");
    });
    keeper.pack_start(*line.row);
    DialogScript dialogs({Answer::choose(tmp.dir().string()), Answer::respond(Gtk::RESPONSE_CLOSE)});
    test::click(*test::findButton(keeper, "Ordner auswählen"));
    ASSERT_EQ(dialogs.records().size(), 2u);
    EXPECT_EQ(dialogs.records()[1].title, "Speicherort");
    EXPECT_EQ(dialogs.records()[1].text, "Fehler: voll");
    // The row still has its starting icon: after an exception there is no answer to display, so
    // the earlier state remains.
    EXPECT_NE(test::findByStockId(keeper, "gtk-find"), nullptr);
}

TEST_F(BaseTest, ShowOperationOutlivesItsRow) {
    ShowSelectedFile show;
    {
        Gtk::HBox keeper;
        SelectorLine line = dstFileSelectorLine(LangSet::TSavePoint, [](const std::string& p) { return p; });
        keeper.pack_start(*line.row);
        // The copy is called after the row and its container are gone, so the callable must keep
        // its widgets alive itself and not rely on the SelectorLine or the window.
        show = line.show;
    }  // the row is destroyed with its container
    show(std::string("/a/b"));  // the widgets are gone from the screen, not from memory
    show(std::nullopt);
}

// ---- guards and grid ---------------------------------------------------------------

TEST_F(BaseTest, GuardsTurnAValueIntoAnOptionalValue) {
    EXPECT_EQ(guardString([](int x) { return x > 0; }, 5), std::optional<int>(5));
    EXPECT_EQ(guardString([](const std::string& s) { return s.empty(); }, std::string("x")), std::nullopt);
    int calls = 0;
    // A value that fails the guard does not skip the handler. The handler runs once with nullopt
    // and its result is passed back, here -1.
    const int r = withGuardedString([](int) { return false; },
                                    [&calls](std::optional<int> v) {
                                        ++calls;
                                        return v ? *v : -1;
                                    },
                                    3);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(calls, 1);
    int tests = 0;
    // True on odd calls and false on even ones. The same 8 is therefore kept first and dropped
    // second, which shows that the guard is asked afresh each time and that no earlier answer is
    // remembered.
    auto counting = [&tests](int) { return ++tests % 2 == 1; };
    EXPECT_EQ(guardStringIO(counting, 8), std::optional<int>(8));
    EXPECT_EQ(guardStringIO(counting, 8), std::nullopt);
    EXPECT_EQ(tests, 2);
}

TEST_F(BaseTest, TableAddCellPlacesTheWidgetInOneRowOfColumns) {
    Gtk::Table table(3, 3);
    Gtk::Label* label = Gtk::manage(new Gtk::Label("z"));
    tableAddCell(table, *label, {0, 2}, 1);
    // The starting values differ from the expected ones, so a property that was not read cannot
    // pass by accident.
    guint l = 9, r = 9, t = 9, b = 9, xo = 0, yo = 0, xp = 9, yp = 9;
    gtk_container_child_get(GTK_CONTAINER(table.gobj()), GTK_WIDGET(label->gobj()), "left-attach", &l, "right-attach",
                            &r, "top-attach", &t, "bottom-attach", &b, "x-options", &xo, "y-options", &yo,
                            "x-padding", &xp, "y-padding", &yp, nullptr);
    // Columns {0, 2} and row 1 become left 0, right 2, top 1, bottom 2: the end column is
    // exclusive, and the cell is one row high.
    EXPECT_EQ((std::vector<guint>{l, r, t, b}), (std::vector<guint>{0, 2, 1, 2}));
    EXPECT_EQ(xo, static_cast<guint>(GTK_EXPAND | GTK_FILL));
    EXPECT_EQ(yo, static_cast<guint>(GTK_EXPAND | GTK_FILL));
    EXPECT_EQ(xp + yp, 0u);
    EXPECT_FALSE(label->get_visible());
    Gtk::Label other("y");
    // An empty column range and a negative row are refused with an exception.
    EXPECT_THROW(tableAddCell(table, other, {2, 2}, 0), std::invalid_argument);
    EXPECT_THROW(tableAddCell(table, other, {0, 1}, -1), std::invalid_argument);
}

}  // namespace
}  // namespace svx
