// The harness's own promises that the screens' tests rely on.
#include "Harness.h"

#include <gtest/gtest-spi.h>
#include <gtkmm/box.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/stock.h>

namespace svx {
namespace {

// Checks the harness against small hand-built widgets and dialogs, since the screens' tests build
// on what it reports. One test types into an entry, looks widgets up in a box and dumps the box.
// The other runs a dialog with no answer prepared and intercepts the failure that DialogScript
// then reports.
class HarnessTest : public test::GuiTest {};

TEST_F(HarnessTest, TypingEmitsOneChangePerCallAndFindersSeeInsideButtons) {
    Gtk::VBox box;
    Gtk::Entry entry;
    Gtk::Button stock(Gtk::Stock::YES);
    Gtk::Button plain("Laden");
    box.pack_start(entry);
    // Packed at the end first, so it sits at the far right, yet the dump lists it before the plain
    // button.
    box.pack_end(stock);
    box.pack_end(plain);
    int changes = 0;
    // Entering "VP07" key by key would count 4 here; the harness promises 1.
    entry.signal_changed().connect([&changes] { ++changes; });
    test::typeText(entry, "VP07");
    EXPECT_EQ(entry.get_text(), "VP07");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(test::findButton(box, "Laden"), &plain);
    EXPECT_EQ(test::findByStockId(box, "gtk-yes"), &stock);
    EXPECT_EQ(test::findByCaption(box, "nicht da"), nullptr);
    // Packing order, those packed at the end included, and stock buttons by their id alone.
    EXPECT_EQ(test::dumpTree(box),
              "GtkVBox spacing=0 homogeneous=0 hidden\n"
              "  GtkEntry pack=start expand=1 fill=1 padding=0 hidden\n"
              "  GtkButton stock=gtk-yes pack=end expand=1 fill=1 padding=0 hidden\n"
              "  GtkButton pack=end expand=1 fill=1 padding=0 hidden\n"
              "    GtkLabel \"Laden\" visible\n");
}

TEST_F(HarnessTest, ADialogWithoutAnAnswerIsClosedAndReported) {
    bool failed = false;
    {
        // The failure the script reports is expected here: look for it.
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            test::DialogScript dialogs({});
            Gtk::Dialog dialog;
            dialog.set_title("unerwartet");
            // run() blocks in a nested main loop. The script's timeout closes the dialog from
            // inside it, which comes back as a delete event.
            EXPECT_EQ(dialog.run(), Gtk::RESPONSE_DELETE_EVENT);
            EXPECT_EQ(dialogs.records().size(), 1u);
        }
        // Looks for the dialog's title, so an unrelated failure among the results does not count.
        for (int i = 0; i < results.size(); ++i)
            failed |= std::string(results.GetTestPartResult(i).message()).find("unerwartet") != std::string::npos;
    }
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace svx
