#pragma once
// The program's one main window, the stack of screens shown in it, and the
// frame every screen's page is built in (a toolbar row above the content, the
// version label below it).

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "Actions/LangSet.h"

namespace svx {

// A screen: its title and its page (the vertical box its frame built).
using Screen = std::pair<LangSet, Gtk::VBox*>;

// The navigation operation every screen receives: a screen pushes that
// screen and shows it; nothing goes back to the screen below.
using SwitchScreen = std::function<void(const std::optional<Screen>&)>;

// Builds the first page for the navigation operation it is given.
using FirstScreenBuilder = std::function<Gtk::VBox*(const SwitchScreen&)>;

// Ends the toolkit's main loop; does nothing when no loop runs (a page freed
// after the loop has ended must not make the toolkit complain).
void quitMainLoop();

// The main window with its screen stack. One exists per run; runGUI makes it.
// The stack holds its own reference on every page it holds, so a covered page
// survives its removal from the window and comes back as it was left. A page
// that leaves the stack is kept until the next navigation (or the end of the
// window) before it is let go: it is left by its own "Zurück" button, whose
// handler must not run on a freed widget.
class MainWindow {
public:
    // Creates the window, builds the first page with the navigation operation
    // (before anything else is set on the window), shows it under the title
    // "Sorvalix" and shows the window.
    explicit MainWindow(const FirstScreenBuilder& first);
    // Lets go of every page and destroys the window unless it is gone already.
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    const SwitchScreen& switchScreen() const { return switchScreen_; }
    // Null once the window has been destroyed (closed by the user).
    GtkWindow* window() const;
    // The number of screens on the stack.
    size_t depth() const;
    // The page on top of the stack.
    Gtk::VBox* topPage() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    SwitchScreen switchScreen_;
};

// Starts the toolkit with the program's arguments, opens the main window with
// the first screen and runs the main loop until the window is closed or the
// loop is ended ("Beenden"). Without a display it writes "Cannot initialize
// GUI." to standard error and builds nothing. Returns the program's exit
// status: 0, or 1 when the toolkit could not start.
int runGUI(int argc, char** argv, const FirstScreenBuilder& first);

// ---- the frame of a screen --------------------------------------------------

// One entry of a screen's toolbar. `TbiSeperator` keeps its established
// spelling. The widget of `TbiButton` and `TbiLabel` is made and wired by the
// screen and only packed by the frame.
struct TbiSeperator {};
struct TbiBack {};
struct TbiQuit {};
struct TbiButton {
    Gtk::Button* button;
};
struct TbiLabel {
    Gtk::Label* label;
};
using ToolbarItem = std::variant<TbiSeperator, TbiBack, TbiQuit, TbiButton, TbiLabel>;

// The page of a screen: a vertical box with the toolbar row (the items left to
// right; a spacer takes the free width) at the top, the content taking all
// free height, and "Sorvalix Version <version>" at the bottom. "Zurück" calls
// the navigation operation with nothing, "Beenden" ends the main loop. Nothing
// is shown; the content must not be in a container yet.
Gtk::VBox* newWindowWithToolbar(const SwitchScreen& switchScreen, const std::vector<ToolbarItem>& items,
                                Gtk::Widget& content);

}  // namespace svx
