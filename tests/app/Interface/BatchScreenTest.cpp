// The batch screen on real widgets: filling the list, merging it into a
// chosen file, and running the means and the split over it with a failing
// file answered "Wiederholen", "Nächste" and "gtk-cancel".

#include <gtkmm/dialog.h>
#include <gtkmm/treeview.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Drops.h"
#include "Harness.h"
#include "Interface/Wiring.h"
#include "Interface/MergeTables.h"
#include "testsupport/TempDir.h"
#include "table/FileSystem.h"

using namespace svx;
using namespace svx::test;

namespace {

constexpr int kRetry = Gtk::RESPONSE_APPLY;  // "Wiederholen"
constexpr int kNext = Gtk::RESPONSE_OK;      // "Nächste"
// GTK's apply response is also -10, so this equals kRetry. What the answer means depends on which
// dialog receives it, and so on its place in the script.
constexpr int kYes = -10;                    // the overwrite question's "gtk-yes"

class BatchScreenTest : public GuiTest {};

// Standard output while it exists.
class CaptureStdout {
public:
    // Swaps the buffer of std::cout and keeps the previous one. text_ must stay declared before
    // old_, because members are built in declaration order and this initializer already uses
    // text_'s buffer.
    CaptureStdout() : old_(std::cout.rdbuf(text_.rdbuf())) {}
    // Runs before text_ is destroyed, so std::cout is not left pointing at a dead buffer, even
    // when an assertion leaves the scope early.
    ~CaptureStdout() { std::cout.rdbuf(old_); }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

// Takes the model of the first tree view found on the page. Without a view it records a failure
// and returns an empty pointer; a model that is not a ListStore also gives an empty pointer.
Glib::RefPtr<Gtk::ListStore> storeOf(Gtk::Widget& page) {
    for (Gtk::Widget* w : allWidgets(page))
        if (auto* v = dynamic_cast<Gtk::TreeView*>(w)) return Glib::RefPtr<Gtk::ListStore>::cast_dynamic(v->get_model());
    ADD_FAILURE() << "no list";
    return {};
}

// The batch screen opened from the start screen.
struct BatchPage {
    // Initialized before the constructor body runs, so the start screen is there to be clicked by
    // the time the body looks for its button.
    MainWindow mw{[](const SwitchScreen& sw) { return loadPatients(mainUiActions(), sw); }};
    BatchPage() {
        pump();
        click(*findButton(*mw.topPage(), "Stapelverarbeitung"));
    }
    // Asks for the top page on each call, because changing screens replaces it. A reference kept
    // across a screen change would refer to the old page.
    Gtk::VBox& page() { return *mw.topPage(); }
    Glib::RefPtr<Gtk::ListStore> store() { return storeOf(page()); }
    void press(const std::string& caption) { click(*findButton(page(), caption)); }
};

}  // namespace

TEST_F(BatchScreenTest, FolderOfTablesIsAddedAndMergedIntoTheChosenFile) {
    TempDir tmp;
    const std::string a = tmp.put("a.csv", "A;B\n1;2\n");
    tmp.put("b.csv", "B;C\n3;4\n");
    tmp.put("notes.txt", "x");
    BatchPage batch;
    EXPECT_EQ(gtk_window_get_title(batch.mw.window()), std::string("Tabellen vereinigen"));
    EXPECT_TRUE(listedFiles(batch.store()).empty());
    {
        CaptureStdout out;
        // One chosen file stands for its folder: picking a.csv also brings in b.csv, while
        // notes.txt is left out of the list.
        DialogScript dialogs({Answer::choose(a)});
        batch.press("Alle Tabellen aus Ordner hinzufügen");
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].title, "XLS Datei laden: Tabelle");
        // Two notice lines: the folder's entries, then the paths added.
        const std::string text = out.text();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
        // The first notice names the folder's entries before they are filtered, so the text file
        // appears here although it is not listed.
        EXPECT_NE(text.find("\"notes.txt\""), std::string::npos) << text;
    }
    std::vector<std::string> listed = listedFiles(batch.store());
    // Sorted for the comparison because the order in which a folder is read is not fixed.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{a, tmp.path("b.csv")}));
    // The rows are taken in list order: merge what the list holds.
    const std::vector<std::string> order = listedFiles(batch.store());
    // Columns appear in the order they are first met, and cells a table lacks stay empty. With
    // a.csv first the header is A;B;C and b.csv's row becomes ";3;4"; with b.csv first it is B;C;A
    // and a.csv's row becomes "2;;1". The result has CRLF line ends although the inputs use LF.
    const std::string expected = order.front() == a ? "A;B;C\r\n1;2;\r\n;3;4\r\n" : "B;C;A\r\n3;4;\r\n2;;1\r\n";
    saveScreenshot(batch.page(), screenshotPath("batch-screen"));
    {
        // The name is chosen without an extension; the result is read back below as Ergebnis.csv.
        DialogScript dialogs({Answer::choose(tmp.path("Ergebnis")), Answer::respond(Gtk::RESPONSE_CLOSE)});
        batch.press("Tabellen vereinigen");
        ASSERT_EQ(dialogs.records().size(), 2u);
        EXPECT_EQ(dialogs.records()[0].title, "Ergebnis Speichern in");
        EXPECT_EQ(dialogs.records()[1].title, "Speichern");
        EXPECT_EQ(dialogs.records()[1].text, "OK");
    }
    EXPECT_EQ(tmp.bytesOf("Ergebnis.csv"), expected);
    batch.press("Liste leeren");
    EXPECT_TRUE(listedFiles(batch.store()).empty());
    {
        CaptureStdout out;
        // With an empty list the three actions print a line and open nothing, neither a chooser
        // nor a closing message.
        DialogScript none({});
        batch.press("Tabellen vereinigen");
        batch.press("Mittelwerte berechnen");
        batch.press("NonEDA Tabelle aufteilen");
        EXPECT_EQ(out.text(), "===> Empty List\n===> Empty List\n===> Empty List\n");
        EXPECT_TRUE(none.records().empty());
    }
}

TEST_F(BatchScreenTest, FailingFileIsRetriedSkippedOrEndsTheRun) {
    TempDir tmp;
    // All three files hold the same valid table, so zwei.txt can fail only because of its name.
    const std::string table = readFileBytes(std::string(SVX_TEST_DATA) + "/means/nonEDA.csv");
    const std::string first = tmp.put("eins.csv", table);
    const std::string bad = tmp.put("zwei.txt", table);
    const std::string third = tmp.put("drei.csv", table);
    BatchPage batch;
    // Rows go straight into the store, past the folder filter that would have dropped the .txt
    // file. The failing file sits in the middle so that the files before and after it can be told
    // apart.
    for (const auto& p : {first, bad, third}) appendListedFile(batch.store(), p);
    const std::string retryText = bad + ":\nFehler: Invalid data: Dateityp nicht erkannt.";
    {
        // Wiederholen shows the same question again; Nächste goes on.
        DialogScript dialogs({Answer::respond(kRetry), Answer::respond(kNext), Answer::respond(Gtk::RESPONSE_CLOSE)});
        batch.press("NonEDA Tabelle aufteilen");
        ASSERT_EQ(dialogs.records().size(), 3u);
        // A retry processes the unchanged file again, so the second question has the same title
        // and text as the first.
        for (int i : {0, 1}) {
            EXPECT_EQ(dialogs.records()[i].title, "NonEDA Tabelle aufteilen");
            EXPECT_EQ(dialogs.records()[i].text, retryText);
        }
        EXPECT_EQ(dialogs.records()[2].text, "Verarbeitung beendet.");
    }
    // One output of the file before the failure and one of the file after it show that skipping
    // did not end the run.
    EXPECT_TRUE(std::filesystem::exists(tmp.path("Startle/eins_Startle.csv")));
    EXPECT_TRUE(std::filesystem::exists(tmp.path("Long/drei_Long.csv")));
    {
        // gtk-cancel on the failing file: the third is not processed.
        DialogScript dialogs({Answer::respond(Gtk::RESPONSE_CANCEL), Answer::respond(Gtk::RESPONSE_CLOSE)});
        batch.press("Mittelwerte berechnen");
        ASSERT_EQ(dialogs.records().size(), 2u);
        EXPECT_EQ(dialogs.records()[0].title, "Mittelwerte berechnen");
        EXPECT_EQ(dialogs.records()[0].text, retryText);
        EXPECT_EQ(dialogs.records()[1].text, "Verarbeitung beendet.");
    }
    // Work finished before the cancel is kept; the file after it leaves no output.
    EXPECT_TRUE(std::filesystem::exists(tmp.path("Mittelwerte_Tabelle/eins_Mittelwerte.csv")));
    EXPECT_FALSE(std::filesystem::exists(tmp.path("Mittelwerte_Tabelle/drei_Mittelwerte.csv")));
    {
        // A missing file raises while it is processed: offered like any failure.
        std::filesystem::remove(third);
        // The means of eins.csv exist from the run before, so this run opens with the overwrite
        // question. The answers must match the dialogs in order; the fourth closes the window of
        // the question about the missing file.
        DialogScript dialogs({Answer::respond(kYes), Answer::respond(kYes), Answer::respond(kNext),
                              Answer::closeWindow(), Answer::respond(Gtk::RESPONSE_CLOSE)});
        batch.press("Mittelwerte berechnen");
        ASSERT_EQ(dialogs.records().size(), 5u);
        EXPECT_EQ(dialogs.records()[0].title, "Datei überschreiben");
        // Searching from position 0 makes this a test of the beginning. The rest of the message is
        // left open and printed on failure.
        EXPECT_EQ(dialogs.records()[3].text.rfind(third + ":\nFehler: ", 0), 0u) << dialogs.records()[3].text;
        EXPECT_EQ(dialogs.records()[4].text, "Verarbeitung beendet.");
    }
}

TEST_F(BatchScreenTest, DroppedFilesAreListedInDropOrderAndBackLeavesAnEmptyList) {
    BatchPage batch;
    Gtk::TreeView* view = nullptr;
    // Stops at the first tree view. The cast assigns null for other widgets, so view is null after
    // the loop when there is none.
    for (Gtk::Widget* w : allWidgets(batch.page()))
        if ((view = dynamic_cast<Gtk::TreeView*>(w))) break;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(isDropTarget(*view));
    // Covers a drive path that loses its leading slash, an escaped space, and a repeated file. The
    // repeat is listed twice, as the list does not merge duplicates.
    deliverDrop(*view, "file:///C:/daten/p1.xls\r\nfile:///home/u/t%20x.csv\r\nfile:///home/u/t%20x.csv\r\n");
    EXPECT_EQ(listedFiles(batch.store()),
              (std::vector<std::string>{"C:/daten/p1.xls", "/home/u/t x.csv", "/home/u/t x.csv"}));
    // Back to the start screen and in again: a new, empty list.
    click(*findButton(batch.page(), "Zurück"));
    // Looked up through the window because the start screen is on top again after going back.
    click(*findButton(*batch.mw.topPage(), "Stapelverarbeitung"));
    EXPECT_TRUE(listedFiles(batch.store()).empty());
}
