// The per-subject screen on real widgets: its tree, editing the
// configuration, the Start checks, and the whole road on the test subject
// VP07 from the start screen to the five tables.

#include <gtkmm/dialog.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/expander.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Harness.h"
#include "Interface/MainScreen.h"
#include "Interface/Wiring.h"
#include "testsupport/TempDir.h"
#include "table/FileSystem.h"

using namespace svx;
using namespace svx::test;

namespace {

// Both paths end in a slash: file names are appended directly, and the captions of filled rows
// show the folder in this form too.
const std::string kSubjects = std::string(SVX_TEST_DATA) + "/subject/";
const std::string kExpected = std::string(SVX_TEST_DATA) + "/conversion/";
constexpr int kYes = -10;  // the overwrite question's "gtk-yes"

class SubjectScreenTest : public GuiTest {};

// The direct children of a container, in order.
std::vector<Gtk::Widget*> childrenOf(Gtk::Widget& w) {
    // Anything that is not a container yields an empty list, so callers can pass a widget without
    // checking its kind.
    std::vector<Gtk::Widget*> out;
    if (auto* c = dynamic_cast<Gtk::Container*>(&w))
        for (Gtk::Widget* child : c->get_children()) out.push_back(child);
    return out;
}

// The box that holds the widget with that caption (a row of the page).
Gtk::Widget& rowOf(Gtk::Widget& page, const std::string& caption) {
    // Takes the direct parent, so this holds only as long as the label with the caption sits
    // immediately in its row box.
    Gtk::Widget* w = findByCaption(page, caption);
    EXPECT_NE(w, nullptr) << caption;
    return *w->get_parent();
}

// The choose button of the file row of a mask, found by the row's prompt.
Gtk::Button& chooseButtonOf(Gtk::Widget& page, const std::string& mask) {
    // The prompt is shown only while no file is set; afterwards the row shows the file name
    // instead. A row can therefore be found this way just once, before it is chosen or
    // auto-filled.
    Gtk::Button* b = findButton(rowOf(page, "(( Tabelle auswählen: " + mask + " ))"), "Datei auswählen");
    EXPECT_NE(b, nullptr) << mask;
    return *b;
}

Gtk::CheckButton& optionOf(Gtk::Widget& page, const std::string& caption) {
    // The caption is a separate label beside the check button, so the button is looked for among
    // the label's siblings and not by a caption of its own.
    for (Gtk::Widget* w : childrenOf(rowOf(page, caption)))
        if (auto* c = dynamic_cast<Gtk::CheckButton*>(w)) return *c;
    ADD_FAILURE() << caption;
    // There is no reference to return here. The exception ends the test after the failure above
    // has named the missing caption.
    throw std::runtime_error("no check button");
}

// The captions of the pair rows (their first label) and single rows (their
// mask) inside a section box, in order.
std::vector<std::string> rowTitles(Gtk::Widget& sectionBox) {
    std::vector<std::string> out;
    for (Gtk::Widget* row : childrenOf(sectionBox)) {
        for (Gtk::Widget* w : allWidgets(*row)) {
            const std::string c = captionOf(*w);
            // Buttons have captions too, so only labels count, and empty ones are passed over. The
            // break leaves one title per row; without it the labels of the single files would
            // follow each pair's title.
            if (dynamic_cast<Gtk::Label*>(w) && !c.empty()) {
                out.push_back(c);
                break;
            }
        }
    }
    return out;
}

std::string title(const MainWindow& mw) { return gtk_window_get_title(mw.window()); }

// A main window whose first page is the program's start screen.
FirstScreenBuilder startScreen() {
    // Uses the program's real actions, not recording ones, so that tests starting from here run
    // the actual loading and conversion.
    return [](const SwitchScreen& sw) { return loadPatients(mainUiActions(), sw); };
}

}  // namespace

TEST_F(SubjectScreenTest, PageHoldsTheSectionsInTheirOrderAndStates) {
    MainWindow mw(startScreen());
    startSubjectScreen("VP07", {"Neutral", "Angst", "Freude"}, mw.switchScreen());
    pump();
    EXPECT_EQ(title(mw), "Tabellen für Proband 'VP07' bearbeiten");
    Gtk::VBox& page = *mw.topPage();
    ASSERT_NE(findButton(page, "Zurück"), nullptr);
    ASSERT_NE(findButton(page, "Start"), nullptr);

    // The content box: three expanders, then the scrolled input sections.
    std::vector<Gtk::Expander*> top;
    Gtk::ScrolledWindow* scrolled = nullptr;
    for (Gtk::Widget* w : allWidgets(page)) {
        // Once the scrolled window is found, later expanders are ignored. Those are the two input
        // sections, which lie inside it and are checked separately below.
        if (auto* e = dynamic_cast<Gtk::Expander*>(w); e && !scrolled) top.push_back(e);
        if (auto* s = dynamic_cast<Gtk::ScrolledWindow*>(w); s && !scrolled) scrolled = s;
    }
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0]->get_label(), "Einstellungen");
    EXPECT_FALSE(top[0]->get_expanded());
    EXPECT_EQ(top[1]->get_label(), "Proband");
    EXPECT_TRUE(top[1]->get_expanded());
    // The expander's child is the entry itself, already filled with the id that was handed to the
    // screen.
    EXPECT_EQ(dynamic_cast<Gtk::Entry*>(top[1]->get_child())->get_text(), "VP07");
    EXPECT_EQ(top[2]->get_label(), "Speicherort");
    EXPECT_TRUE(top[2]->get_expanded());
    auto* options = dynamic_cast<Gtk::VBox*>(top[0]->get_child());
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->get_homogeneous());
    EXPECT_EQ(childrenOf(*options).size(), 3u);

    ASSERT_NE(scrolled, nullptr);
    // A plain box cannot scroll by itself, so a viewport lies between it and the scrolled window
    // and has to be stepped through to get at the sections.
    auto* viewport = dynamic_cast<Gtk::Viewport*>(scrolled->get_child());
    ASSERT_NE(viewport, nullptr);
    const std::vector<Gtk::Widget*> sections = childrenOf(*viewport->get_child());
    ASSERT_EQ(sections.size(), 2u);
    auto* required = dynamic_cast<Gtk::Expander*>(sections[0]);
    auto* optional = dynamic_cast<Gtk::Expander*>(sections[1]);
    ASSERT_TRUE(required && optional);
    EXPECT_EQ(required->get_label(), "Eingabe Dateien");
    EXPECT_EQ(optional->get_label(), "Optionale Eingabe Dateien");
    EXPECT_TRUE(required->get_expanded() && optional->get_expanded());
    EXPECT_TRUE(dynamic_cast<Gtk::VBox*>(required->get_child())->get_homogeneous());
    // Pair rows appear under the name of the pair. EDA is a single file, so its row's first label
    // is its mask, which stands last among the required inputs.
    EXPECT_EQ(rowTitles(*required->get_child()), (std::vector<std::string>{"Startle", "EKG", "Zygo", "EDA"}));
    EXPECT_EQ(rowTitles(*optional->get_child()),
              (std::vector<std::string>{"EDA_SCL", "Long EKG", "Long Zygo", "Long EDA_SCL", "BlinkActivity",
                                        "BlinkFrequency"}));
    // Every row starts unset, whatever the configuration holds.
    EXPECT_EQ(findByCaption(page, "(( Tabelle auswählen: EDA ))") != nullptr, true);
    saveScreenshot(page, screenshotPath("subject-screen"));
}

// Shows the order of the checks. With the id "VP07" the missing folder is reported. With an empty
// id, and then with "../VP07", the folder is still missing but the id is named instead, so the id
// is checked first. Each Start brings up exactly one box.
TEST_F(SubjectScreenTest, StartReportsTheFirstProblemAndKeepsThePage) {
    MainWindow mw(startScreen());
    startSubjectScreen("VP07", {"Neutral", "Angst", "Freude"}, mw.switchScreen());
    pump();
    Gtk::VBox& page = *mw.topPage();
    {
        DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE)});
        click(*findButton(page, "Start"));
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].title, "Daten Bearbeiten");
        EXPECT_EQ(dialogs.records()[0].text, "Fehler: Zielverzeichnis fehlt.");
    }
    // Typing changes the id in the configuration, not the window title.
    Gtk::Entry* entry = nullptr;
    // Stops at the first entry on the page, the id field. Each round overwrites entry, so after a
    // search without success it is null and the ASSERT catches that.
    for (Gtk::Widget* w : allWidgets(page))
        if ((entry = dynamic_cast<Gtk::Entry*>(w))) break;
    ASSERT_NE(entry, nullptr);
    typeText(*entry, "");
    EXPECT_EQ(title(mw), "Tabellen für Proband 'VP07' bearbeiten");
    {
        DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE)});
        click(*findButton(page, "Start"));
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].text, "Fehler: PBD fehlt.");
    }
    // A path in place of an id has to be refused, since the id becomes part of the output file
    // names, as in "VP07_NonEDA_FINAL.csv".
    typeText(*entry, "../VP07");
    {
        DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE)});
        click(*findButton(page, "Start"));
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].text, "Fehler: PBD enthält ungültige Zeichen.");
    }
}

// Drives the whole road: the subject list chosen on the start screen, the
// subject clicked, one file chosen (auto-fill finds the others), the output
// folder chosen, the options set, Start; then Start again with the tables
// present, refused and accepted.
void wholeRoad(bool options) {
    TempDir tmp;
    const std::string out = tmp.dir().string();
    MainWindow mw(startScreen());
    pump();
    {
        DialogScript dialogs({Answer::choose(kSubjects + "Probanden_Reihenfolge.xls")});
        click(*findButton(*mw.topPage(), "Patienten <-> Script\n.XLS Datei Auswählen"));
        // No answer left over means the file chooser really opened and took the one prepared.
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    ASSERT_EQ(title(mw), "Proband auswählen");
    click(*findButton(*mw.topPage(), "> VP07"));
    ASSERT_EQ(title(mw), "Tabellen für Proband 'VP07' bearbeiten");
    // This reference stays valid for the rest of the function, because Start leaves the page in
    // place whatever its outcome.
    Gtk::VBox& page = *mw.topPage();
    {
        // Choosing one file sets off the auto-fill, which looks for the others beside it. The loop
        // below expects the remaining eight masks to show their file names and the folder they
        // were found in.
        DialogScript dialogs({Answer::choose(kSubjects + "VP07/VP07_Startle1.xls")});
        click(chooseButtonOf(page, "Startle1"));
    }
    for (const std::string mask : {"Startle2", "EKG1", "EKG2", "Zygo1", "Zygo2", "EDA", "EDA_SCL_base", "EDA_SCL_mean"})
        EXPECT_NE(findByCaption(page, "VP07_" + mask + ".xls (in '" + kSubjects + "VP07/')"), nullptr) << mask;
    {
        DialogScript dialogs({Answer::choose(out)});
        click(*findButton(page, "Ordner auswählen"));
    }
    // All three options are switched together, so the expected tables for "on" reflect their
    // combined effect and not that of one option.
    if (options) {
        toggle(optionOf(page, "Ändere Phase 4, Startle 8 nach Phase 3, Startle 0"));
        toggle(optionOf(page, "Setze alle Startle auf '0'."));
        toggle(optionOf(page, "Benenne Spalten 'Sta..' in 'Corr..' um."));
    }
    const std::string mode = options ? "on" : "off";
    // Each entry pairs a table's name below the output folder with the file holding its expected
    // bytes. The order matters for the first entry, since its name appears in the first overwrite
    // question.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"VP07_NonEDA_FINAL.csv", kSubjects + "expected/VP07_NonEDA_" + mode + ".csv"},
        {"VP07_EDA_FINAL.csv", kExpected + mode + "/VP07_EDA_FINAL.csv"},
        {"Startle/VP07_NonEDA_FINAL_Startle.csv", kExpected + mode + "/Startle/VP07_NonEDA_FINAL_Startle.csv"},
        {"NonStartle/VP07_NonEDA_FINAL_NonStartle.csv", kExpected + mode + "/NonStartle/VP07_NonEDA_FINAL_NonStartle.csv"},
        {"Long/VP07_NonEDA_FINAL_Long.csv", kExpected + mode + "/Long/VP07_NonEDA_FINAL_Long.csv"},
    };
    auto expectFiles = [&] {
        for (const auto& [name, expected] : files) EXPECT_EQ(tmp.bytesOf(name), readFileBytes(expected)) << name;
    };
    {
        // The output folder is new and empty, so no overwrite question comes up and the result box
        // is the only dialog.
        DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE)});
        click(*findButton(page, "Start"));
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].title, "Daten Bearbeiten");
        EXPECT_EQ(dialogs.records()[0].text, "OK");
    }
    expectFiles();
    // Again, refusing the first question: nothing changes.
    for (const auto& [name, expected] : files) std::filesystem::last_write_time(tmp.path(name), {});
    {
        // Cancelling the first question has to end the whole run: two records, the question and
        // the result, and no questions about the other four tables.
        DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CANCEL), Answer::respond(Gtk::RESPONSE_CLOSE)});
        click(*findButton(page, "Start"));
        ASSERT_EQ(dialogs.records().size(), 2u);
        EXPECT_EQ(dialogs.records()[0].title, "Datei überschreiben");
        EXPECT_EQ(dialogs.records()[0].text,
                  "Datei '" + out + "/VP07_NonEDA_FINAL.csv' existiert bereits.\nSoll die Datei ersetzt werden?");
        EXPECT_EQ(dialogs.records()[1].text, "Durch Nutzer abgebrochen.");
    }
    // The write times were set to the clock's zero point before this run. Comparing bytes would
    // not notice a table rewritten with the same content, but a rewrite would change its time.
    for (const auto& [name, expected] : files)
        EXPECT_EQ(std::filesystem::last_write_time(tmp.path(name)), std::filesystem::file_time_type{}) << name;
    // Again, accepting all five questions: the same bytes.
    {
        // Five questions, one per table, and then the result box: six answers, with "OK" expected
        // in the last record at index 5.
        DialogScript dialogs({Answer::respond(kYes), Answer::respond(kYes), Answer::respond(kYes),
                              Answer::respond(kYes), Answer::respond(kYes), Answer::respond(Gtk::RESPONSE_CLOSE)});
        click(*findButton(page, "Start"));
        ASSERT_EQ(dialogs.records().size(), 6u);
        EXPECT_EQ(dialogs.records()[5].text, "OK");
    }
    expectFiles();
}

TEST_F(SubjectScreenTest, WholeRoadOnVP07WithOptionsOff) { wholeRoad(false); }
TEST_F(SubjectScreenTest, WholeRoadOnVP07WithOptionsOn) { wholeRoad(true); }

// Lets the conversion itself fail, not the checks before it. The folder exists while it is being
// chosen and is removed before Start, so opening the first table for writing is what goes wrong.
TEST_F(SubjectScreenTest, RaisedFailureOfTheConversionIsShownInTheStartBox) {
    TempDir tmp;
    MainWindow mw(startScreen());
    startSubjectScreen("VP07", {"Neutral", "Angst", "Freude"}, mw.switchScreen());
    pump();
    Gtk::VBox& page = *mw.topPage();
    {
        // Needed to get past the checks for missing inputs: the auto-fill sets the other required
        // files from this one.
        DialogScript dialogs({Answer::choose(kSubjects + "VP07/VP07_Startle1.xls")});
        click(chooseButtonOf(page, "Startle1"));
    }
    const std::string gone = tmp.path("gone");
    std::filesystem::create_directory(gone);
    {
        DialogScript dialogs({Answer::choose(gone)});
        click(*findButton(page, "Ordner auswählen"));
    }
    std::filesystem::remove(gone);
    DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE)});
    click(*findButton(page, "Start"));
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].title, "Daten Bearbeiten");
    // rfind with position 0 matches only at the very beginning, so this is a "starts with" check.
    // The rest of the text is the reason given for the failure, and it is left open.
    EXPECT_EQ(dialogs.records()[0].text.rfind("Fehler: " + gone + "/VP07_NonEDA_FINAL.csv: ", 0), 0u)
        << dialogs.records()[0].text;
    // The failed run must not create the missing folder on its own.
    EXPECT_FALSE(std::filesystem::exists(gone));
}

// A page on a configuration cell of the test's own, whose run action records
// the configurations it receives.
struct OwnPage {
    // Declared before ui, whose run action appends to it through this, so the list exists for as
    // long as the action can be called. As this is captured, the object must not be copied or
    // moved.
    std::vector<TableConfig> runs;
    UiConfig ui;
    // Built before the constructor's body runs, which needs its switch function, and destroyed
    // before ui and runs, which the page's handlers refer to. The start screen lies underneath as
    // the first page.
    MainWindow mw{startScreen()};
    explicit OwnPage(TableConfig initial)
        : ui(uicNew(std::move(initial), [this](const TableConfig& c) {
              runs.push_back(c);
              return std::optional<LangSet>();
          })) {
        // Puts up the page directly on the test's own configuration cell. Going through
        // startSubjectScreen would give the test no access to the cell that the widgets write to.
        mainScreen(mw.switchScreen(), ui);
        pump();
    }
    TableConfig config() const { return ui.uc_tableConfig()->read(); }
    Gtk::VBox& page() { return *mw.topPage(); }
};

TEST_F(SubjectScreenTest, EditsGoIntoTheCellFieldByFieldAndStartHandsThemOn) {
    TableConfig initial = defaultTableConfig();
    initial.tc_pbd = "VP07";
    initial.tc_out = "/preset";  // not shown: the row starts unset
    // Fills the three required pairs, for example "/in/Sta1.xls" as base and "/in/Sta2.xls" as
    // values. The run action only records, so nothing is converted from these paths.
    // updateFileName returns the changed configuration, which is why its result is assigned back
    // each time.
    for (const std::string& name : {std::string("Sta"), std::string("EKG"), std::string("Zyg")}) {
        initial = updateFileName(name, PairItem::TableBase, "/in/" + name + "1.xls", initial);
        initial = updateFileName(name, PairItem::TableValues, "/in/" + name + "2.xls", initial);
    }
    OwnPage p(initial);
    EXPECT_NE(findByCaption(p.page(), "(( Speicherort auswählen ))"), nullptr);
    EXPECT_EQ(show(p.config()), show(initial));  // building stores nothing

    Gtk::CheckButton& second = optionOf(p.page(), "Setze alle Startle auf '0'.");
    EXPECT_FALSE(second.get_active());
    toggle(second);
    // Starts from the initial configuration and changes one field. Comparing the whole text form
    // then also shows that the toggle altered nothing else.
    TableConfig expected = initial;
    expected.tc_setStartleToZero = true;
    EXPECT_EQ(show(p.config()), show(expected));
    toggle(second);
    EXPECT_EQ(show(p.config()), show(initial));

    Gtk::Entry* entry = nullptr;
    for (Gtk::Widget* w : allWidgets(p.page()))
        if ((entry = dynamic_cast<Gtk::Entry*>(w))) break;
    ASSERT_NE(entry, nullptr);
    // insert_text takes the position by reference and moves it on, so it has to be a variable.
    // Inserting at 2 makes "VP07" into "VPx07"; deleting characters 0 to 2 below then leaves
    // "x07". Both edits have to reach the cell although the text is not replaced as a whole.
    int position = 2;
    entry->insert_text("x", 1, position);  // typed in the middle
    pump();
    EXPECT_EQ(p.config().tc_pbd, "VPx07");
    entry->delete_text(0, 2);
    pump();
    EXPECT_EQ(p.config().tc_pbd, "x07");
    // Blanks at the ends and in the middle are kept as typed. The Start below also accepts this
    // id, so blanks are not among the characters that are refused.
    typeText(*entry, " VP 08 ");
    EXPECT_EQ(p.config().tc_pbd, " VP 08 ");
    EXPECT_EQ(title(p.mw), "Tabellen für Proband 'VP07' bearbeiten");

    // Start hands the configuration in the cell to the run action as it is.
    {
        DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE)});
        click(*findButton(p.page(), "Start"));
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].text, "OK");
    }
    // One click, one run. The preset folder counts as chosen here although its row shows the unset
    // prompt, because Start reads the cell and not the labels.
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(show(p.runs[0]), show(p.config()));

    // "X" of the output folder clears the preset folder.
    click(*findButton(rowOf(p.page(), "(( Speicherort auswählen ))"), "X"));
    // Clearing leaves no value at all, not an empty text. The row looked unset from the beginning,
    // so only the cell can show that the button did something.
    EXPECT_EQ(p.config().tc_out, std::nullopt);
}

TEST_F(SubjectScreenTest, AutoFillListFollowsTheSectionsNotTheConfigurationOrder) {
    // Builds the rows for the given pairs into two loose boxes and returns the masks in the order
    // of the auto-fill list. No window is needed, as only the returned entries are looked at.
    const auto masksOf = [](const std::vector<TablePair>& pairs) {
        auto* required = Gtk::manage(new Gtk::VBox(true, 5));
        auto* optional = Gtk::manage(new Gtk::VBox(true, 5));
        const UiConfig ui = uicNew(defaultTableConfig(), [](const TableConfig&) { return std::optional<LangSet>(); });
        std::vector<std::string> masks;
        for (const auto& e : buildInputRows(*required, *optional, ui, std::make_shared<AutoFillCell>(), pairs))
            masks.push_back(e.mask);
        // Packed boxes own their rows: let them go with the boxes.
        delete required;
        delete optional;
        return masks;
    };
    // Required pairs come first, then the single EDA file, then the optional pairs. Within each
    // section the order of the configuration is kept.
    EXPECT_EQ(masksOf(defaultTableConfig().tc_table_pairs),
              (std::vector<std::string>{"Startle1", "Startle2", "EKG1", "EKG2", "Zygo1", "Zygo2", "EDA",
                                        "EDA_SCL_base", "EDA_SCL_mean", "EKG3", "EKG4", "Zygo3", "Zygo4",
                                        "EDA_SCL_Long_base", "EDA_SCL_Long_mean", "Startle3", "Startle4",
                                        "BlinkFrequency1", "BlinkFrequency2"}));
    std::vector<TablePair> mixed = defaultTableConfig().tc_table_pairs;
    // After the swap the required pairs stand as EKG, Zygo, Startle, so Startle moves behind them.
    // The optional pair now at the front still comes after EDA, because the section decides before
    // the position does.
    std::swap(mixed[0], mixed[3]);  // Scl (optional) first, Sta (required) fourth
    const std::vector<std::string> mixedMasks = masksOf(mixed);
    EXPECT_EQ(std::vector<std::string>(mixedMasks.begin(), mixedMasks.begin() + 9),
              (std::vector<std::string>{"EKG1", "EKG2", "Zygo1", "Zygo2", "Startle1", "Startle2", "EDA",
                                        "EDA_SCL_base", "EDA_SCL_mean"}));
    // EDA is not one of the pairs, so its row exists even when the configuration has none.
    EXPECT_EQ(masksOf({}), std::vector<std::string>{"EDA"});
}

// Changes an option and fills in files, goes back and clicks the same subject again. The new page
// must show neither change, so the edits belong to the page that was left and not to the subject
// or the list.
TEST_F(SubjectScreenTest, ChoosingTheSubjectAgainStartsFromTheDefaults) {
    MainWindow mw(startScreen());
    {
        DialogScript dialogs({Answer::choose(kSubjects + "Probanden_Reihenfolge.xls")});
        click(*findButton(*mw.topPage(), "Patienten <-> Script\n.XLS Datei Auswählen"));
    }
    click(*findButton(*mw.topPage(), "> VP07"));
    // The top page is fetched anew for each step in this test, because going back and clicking
    // again replaces it.
    toggle(optionOf(*mw.topPage(), "Setze alle Startle auf '0'."));
    {
        DialogScript dialogs({Answer::choose(kSubjects + "VP07/VP07_EKG1.xls")});
        click(chooseButtonOf(*mw.topPage(), "EKG1"));
    }
    EXPECT_EQ(findByCaption(*mw.topPage(), "(( Tabelle auswählen: EKG2 ))"), nullptr);  // auto-filled
    click(*findButton(*mw.topPage(), "Zurück"));
    EXPECT_EQ(title(mw), "Proband auswählen");
    click(*findButton(*mw.topPage(), "> VP07"));
    EXPECT_FALSE(optionOf(*mw.topPage(), "Setze alle Startle auf '0'.").get_active());
    EXPECT_NE(findByCaption(*mw.topPage(), "(( Tabelle auswählen: EKG2 ))"), nullptr);
    // Start confirms what the widgets show: the id is set again from the click, and the first
    // thing missing is the output folder.
    DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CLOSE)});
    click(*findButton(*mw.topPage(), "Start"));
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].text, "Fehler: Zielverzeichnis fehlt.");
}
