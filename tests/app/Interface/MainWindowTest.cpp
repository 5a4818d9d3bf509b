/*
 * Drives MainWindow's stack of pages through the SwitchScreen callback that it hands to the
 * builder of its first page. Calling it with a Screen covers the current page by a new one, and
 * calling it with nullopt goes back. Most navigation tests copy the callback into a local variable
 * while the window is constructed, then check depth, title, child widget and the moment a page is
 * freed. Others end the main loop by quitting or closing, or look at the toolbar frame that
 * newWindowWithToolbar puts around a content box.
 */
#include "Interface/GUI.h"

#include <gtk/gtk.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "Harness.h"

namespace svx {
namespace {

class MainWindowTest : public test::GuiTest {};

// A page as the screens build it: the frame around a content box that holds
// one check button (to see whether a page comes back in the state it was left).
Gtk::VBox* framedPage(const SwitchScreen& s, std::vector<ToolbarItem> items = {TbiBack{}}) {
    // Managed widgets belong to the container they are added to, so the page takes its content
    // along when it is freed and no test deletes either.
    auto* content = Gtk::manage(new Gtk::VBox(false, 5));
    content->pack_start(*Gtk::manage(new Gtk::CheckButton("state", false)), false, false, 0);
    return newWindowWithToolbar(s, items, *content);
}

// Null when the page has no such check button. Callers dereference the result unchecked, so pass a
// page made by framedPage.
Gtk::CheckButton* checkOf(Gtk::VBox& page) {
    return dynamic_cast<Gtk::CheckButton*>(test::findByCaption(page, "state"));
}

// Needs a window that is still open and has a title: GTK returns null for an untitled one, and a
// std::string cannot be built from null.
std::string titleOf(const MainWindow& w) { return gtk_window_get_title(w.window()); }

// Glib::wrap returns the C++ object that already belongs to the GTK widget, so the result can be
// compared by address with the VBox a test created.
Gtk::Widget* childOf(const MainWindow& w) { return Glib::wrap(gtk_bin_get_child(GTK_BIN(w.window()))); }

// Counts in `freed` when the widget's toolkit object is finalized; the
// counter must outlive the widget.
void watchFreed(Gtk::Widget& w, int& freed) {
    // A weak reference does not keep the widget alive, so watching a page leaves the moment of its
    // release unchanged. The lambda captures nothing because it has to convert to a plain C
    // callback; the counter travels as user data.
    g_object_weak_ref(G_OBJECT(w.gobj()), [](gpointer counter, GObject*) { ++*static_cast<int*>(counter); }, &freed);
}

TEST_F(MainWindowTest, StartsWithTheFirstPageTitledSorvalix) {
    int built = 0;
    Gtk::VBox* first = nullptr;
    MainWindow w([&](const SwitchScreen& s) {
        ++built;
        // The window is not configured yet while the first page is built.
        first = framedPage(s, {TbiQuit{}});
        return first;
    });
    test::pump();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(w.depth(), 1u);
    EXPECT_EQ(w.topPage(), first);
    EXPECT_EQ(childOf(w), first);
    EXPECT_EQ(titleOf(w), "Sorvalix");
    int width = 0, height = 0;
    gtk_window_get_default_size(w.window(), &width, &height);
    EXPECT_EQ(width, 780);
    EXPECT_EQ(height, 500);
    EXPECT_EQ(gtk_container_get_border_width(GTK_CONTAINER(w.window())), 10u);
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(w.window())));
    EXPECT_TRUE(first->get_visible());
    test::expectTreeMatches(*first, "frame-quit");
    test::saveScreenshot(*Glib::wrap(GTK_WIDGET(w.window())), test::screenshotPath("main-window-first"));
}

TEST_F(MainWindowTest, BackShowsTheVeryPageThatWasCoveredAsItWasLeft) {
    SwitchScreen nav;
    Gtk::VBox* start = nullptr;
    MainWindow w([&](const SwitchScreen& s) {
        // The constructor runs this builder before it returns, so nav can be called from the next
        // statement on.
        nav = s;
        return start = framedPage(s, {TbiQuit{}});
    });
    Gtk::VBox* a = framedPage(nav);
    nav(Screen{LangSet::TSelectPatient, a});
    EXPECT_EQ(titleOf(w), "Proband auswählen");
    // The tick exists only in the widget. A page built anew on the way back would come up
    // unticked.
    checkOf(*a)->set_active(true);

    Gtk::VBox* b = framedPage(nav);
    nav(Screen{LangSet::TMergeTablesTitle, b});
    // Three pages are held: start, a and b. Each back below takes one off, 3 to 2 to 1.
    EXPECT_EQ(w.depth(), 3u);
    EXPECT_EQ(childOf(w), b);
    EXPECT_EQ(titleOf(w), say(LangSet::TMergeTablesTitle));

    test::click(*test::findButton(*b, "Zurück"));
    EXPECT_EQ(w.depth(), 2u);
    EXPECT_EQ(childOf(w), a);
    EXPECT_TRUE(checkOf(*a)->get_active());
    EXPECT_EQ(titleOf(w), "Proband auswählen");
    EXPECT_TRUE(a->get_visible());

    test::click(*test::findButton(*a, "Zurück"));
    EXPECT_EQ(w.depth(), 1u);
    EXPECT_EQ(childOf(w), start);
    EXPECT_EQ(titleOf(w), "Sorvalix");
}

TEST_F(MainWindowTest, BackWithOnePageDoesNothing) {
    SwitchScreen nav;
    Gtk::VBox* start = nullptr;
    MainWindow w([&](const SwitchScreen& s) {
        nav = s;
        return start = framedPage(s, {TbiQuit{}});
    });
    // Called twice, so that a first call which damaged the stack without visible effect would show
    // at the second.
    nav(std::nullopt);
    nav(std::nullopt);
    EXPECT_EQ(w.depth(), 1u);
    EXPECT_EQ(childOf(w), start);
    EXPECT_EQ(titleOf(w), "Sorvalix");
}

// While a's back button is being handled, its "clicked" signal is still being emitted from a
// widget inside a. Freeing the page at that point would pull the button away under its own
// handler, so release waits for the next navigation.
TEST_F(MainWindowTest, APageLeftByItsOwnBackButtonIsFreedOnlyAtTheNextNavigation) {
    SwitchScreen nav;
    MainWindow w([&](const SwitchScreen& s) {
        nav = s;
        return framedPage(s, {TbiQuit{}});
    });
    int freedA = 0, freedB = 0;
    Gtk::VBox* a = framedPage(nav);
    watchFreed(*a, freedA);
    nav(Screen{LangSet::TSelectPatient, a});
    test::click(*test::findButton(*a, "Zurück"));
    // The handler of a's own button has run on a live page, and a is still
    // there after it.
    EXPECT_EQ(freedA, 0);

    Gtk::VBox* b = framedPage(nav);
    watchFreed(*b, freedB);
    // Opening b is the navigation after a was left, so a goes now and its count turns from 0 to 1.
    nav(Screen{LangSet::TSelectPatient, b});
    EXPECT_EQ(freedA, 1);
    test::click(*test::findButton(*b, "Zurück"));
    EXPECT_EQ(freedB, 0);
    nav(std::nullopt);  // a back that does nothing still lets b go
    EXPECT_EQ(freedB, 1);
}

TEST_F(MainWindowTest, PagesStillHeldAreFreedWithTheWindow) {
    // The counters stand outside the block because the window's end, at the closing brace, still
    // writes to them.
    int freedStart = 0, freedCovered = 0, freedTop = 0, freedLeft = 0;
    {
        SwitchScreen nav;
        MainWindow w([&](const SwitchScreen& s) {
            nav = s;
            Gtk::VBox* start = framedPage(s, {TbiQuit{}});
            watchFreed(*start, freedStart);
            return start;
        });
        Gtk::VBox* covered = framedPage(nav);
        watchFreed(*covered, freedCovered);
        nav(Screen{LangSet::TSelectPatient, covered});
        Gtk::VBox* left = framedPage(nav);
        watchFreed(*left, freedLeft);
        nav(Screen{LangSet::TSelectPatient, left});
        // Takes left off the stack again, so it is neither covered nor on top when the next page
        // arrives.
        nav(std::nullopt);
        Gtk::VBox* top = framedPage(nav);
        watchFreed(*top, freedTop);
        nav(Screen{LangSet::TSelectPatient, top});
        // freedLeft is not in the sum: opening top was the navigation after left was taken off,
        // which already lets it go.
        EXPECT_EQ(freedStart + freedCovered + freedTop, 0);
        // No main loop runs: the start page's end asks no loop to stop.
    }
    EXPECT_EQ(freedStart, 1);
    EXPECT_EQ(freedCovered, 1);
    EXPECT_EQ(freedLeft, 1);
    EXPECT_EQ(freedTop, 1);
}

TEST_F(MainWindowTest, QuitEndsTheLoopAndLeavesTheWindowOpen) {
    Gtk::VBox* start = nullptr;
    MainWindow w([&](const SwitchScreen& s) { return start = framedPage(s, {TbiQuit{}}); });
    test::pump();
    // gtk_main blocks, so the click has to come from a timeout that fires inside the loop.
    // Returning FALSE makes it fire once.
    g_timeout_add(
        10, [](gpointer page) -> gboolean {
            test::click(*test::findButton(*static_cast<Gtk::VBox*>(page), "Beenden"));
            return FALSE;
        },
        start);
    gtk_main();  // returns only when "Beenden" ended it
    // Quitting keeps the window, whereas closing it, in the next test, turns window() into null.
    ASSERT_NE(w.window(), nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(w.window())));
    EXPECT_EQ(w.depth(), 1u);
}

TEST_F(MainWindowTest, ClosingTheWindowEndsTheLoop) {
    MainWindow w([&](const SwitchScreen& s) { return framedPage(s, {TbiQuit{}}); });
    test::pump();
    // Fetched beforehand for the timeout. It must not be used after the loop, when the window is
    // gone.
    GtkWindow* window = w.window();
    g_timeout_add(
        10, [](gpointer win) -> gboolean {
            test::sendDeleteEvent(GTK_WIDGET(win));
            return FALSE;
        },
        window);
    gtk_main();
    EXPECT_EQ(w.window(), nullptr);
}

TEST_F(MainWindowTest, FrameOfEachToolbarKind) {
    const SwitchScreen ignore = [](const std::optional<Screen>&) {};
    auto content = [] { return Gtk::manage(new Gtk::VBox(false, 5)); };
    struct Kind {
        const char* golden;
        std::vector<ToolbarItem> items;
    };
    // The managed widgets in this table move into the page built from their entry. A widget can
    // have one parent, so no entry may be built twice.
    const std::vector<Kind> kinds = {
        {"frame-empty", {}},
        {"frame-back", {TbiBack{}}},
        {"frame-subject", {TbiBack{}, TbiSeperator{}, TbiButton{Gtk::manage(new Gtk::Button("Start", false))}}},
        {"frame-batch",
         {TbiBack{}, TbiSeperator{}, TbiButton{Gtk::manage(new Gtk::Button("A", false))},
          TbiButton{Gtk::manage(new Gtk::Button("B", false))}, TbiButton{Gtk::manage(new Gtk::Button("C", false))},
          TbiLabel{Gtk::manage(new Gtk::Label("L"))}}},
    };
    for (const Kind& k : kinds) {
        // Never shown, so the fixture finds no visible window left over. It takes the page down
        // with it at the end of each round.
        Gtk::Window window;
        Gtk::VBox* page = newWindowWithToolbar(ignore, k.items, *content());
        window.add(*page);
        test::expectTreeMatches(*page, k.golden);
    }
}

TEST_F(MainWindowTest, EveryBackButtonGoesBackOnceAndOnlyTheContentGrows) {
    int backs = 0;
    const SwitchScreen count = [&](const std::optional<Screen>& s) {
        EXPECT_FALSE(s);
        ++backs;
    };
    auto* content = Gtk::manage(new Gtk::VBox(false, 5));
    // Two back items in one toolbar, to see that each button is connected by itself and calls back
    // once.
    Gtk::VBox* page = newWindowWithToolbar(count, {TbiBack{}, TbiBack{}}, *content);
    Gtk::Window window;
    window.add(*page);
    window.set_default_size(400, 200);
    window.show_all();
    test::pump();
    auto* row = dynamic_cast<Gtk::HBox*>(test::findButton(*page, "Zurück")->get_parent());
    Gtk::Widget* version = test::findByCaption(*page, "Sorvalix Version 0.5.0.1");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(version, nullptr);
    std::vector<Gtk::Widget*> buttons;
    for (Gtk::Widget* c : row->get_children()) buttons.push_back(c);
    ASSERT_EQ(buttons.size(), 2u);
    test::click(*dynamic_cast<Gtk::Button*>(buttons[0]));
    test::click(*dynamic_cast<Gtk::Button*>(buttons[1]));
    EXPECT_EQ(backs, 2);

    // Heights are meaningful only after the window was shown and the loop has run, which is why
    // these are read after the pump.
    const int rowHeight = row->get_allocation().get_height();
    const int labelHeight = version->get_allocation().get_height();
    const int contentHeight = content->get_allocation().get_height();
    // The window grows from 200 to 400 in height; row and label must keep theirs, so the gain has
    // to show in the content.
    window.resize(400, 400);
    test::pump();
    EXPECT_EQ(row->get_allocation().get_height(), rowHeight);
    EXPECT_EQ(version->get_allocation().get_height(), labelHeight);
    EXPECT_GT(content->get_allocation().get_height(), contentHeight);
    // The version label is the lowest widget of the page.
    EXPECT_GT(version->get_allocation().get_y(), content->get_allocation().get_y());
}

}  // namespace
}  // namespace svx
