#include "Interface/GUI.h"

#include <gtk/gtk.h>

#include <gtkmm/main.h>

#include <iostream>

#include "Interface/Base.h"

namespace svx {

namespace {

// One owned reference on a page: taken when the page enters the stack (a page
// not yet in any container is floating, and its floating reference becomes
// this one), given back when the page is let go.
class PageRef {
public:
    explicit PageRef(Gtk::VBox* page) : page_(page) { g_object_ref_sink(G_OBJECT(page_->gobj())); }
    PageRef(PageRef&& o) noexcept : page_(std::exchange(o.page_, nullptr)) {}
    PageRef& operator=(PageRef&& o) noexcept {
        if (this != &o) {
            release();
            page_ = std::exchange(o.page_, nullptr);
        }
        return *this;
    }
    PageRef(const PageRef&) = delete;
    PageRef& operator=(const PageRef&) = delete;
    ~PageRef() { release(); }

    Gtk::VBox* get() const { return page_; }

private:
    void release() {
        // The wrapper of a managed widget goes with its toolkit object, so
        // the pointer is not touched after the last reference is dropped.
        if (page_) g_object_unref(G_OBJECT(std::exchange(page_, nullptr)->gobj()));
    }

    Gtk::VBox* page_;
};

struct Entry {
    LangSet title;
    PageRef page;
};

}  // namespace

struct MainWindow::State {
    GtkWidget* window = nullptr;  // null once destroyed
    std::vector<Entry> stack;     // bottom first: the start screen is stack.front()
    std::vector<PageRef> retired; // left the stack, let go at the next navigation

    void showPage(const LangSet& title, Gtk::VBox* page) {
        if (!window) return;
        if (GtkWidget* current = gtk_bin_get_child(GTK_BIN(window)))
            gtk_container_remove(GTK_CONTAINER(window), current);
        g_object_set(G_OBJECT(window), "child", page->gobj(), nullptr);
        gtk_window_set_title(GTK_WINDOW(window), say(title).c_str());
        gtk_widget_show_all(window);
    }

    void navigate(const std::optional<Screen>& screen) {
        // Pages let go earlier are no longer displayed, so no handler of
        // theirs can be running now.
        retired.clear();
        if (screen) {
            stack.push_back(Entry{screen->first, PageRef(screen->second)});
        } else {
            if (stack.size() < 2) return;
            retired.push_back(std::move(stack.back().page));
            stack.pop_back();
        }
        const Entry& top = stack.back();
        showPage(top.title, top.page.get());
    }
};

namespace {

void onWindowDestroyed(GtkWidget*, gpointer data) {
    static_cast<MainWindow::State*>(data)->window = nullptr;
    quitMainLoop();
}

}  // namespace

void quitMainLoop() {
    if (gtk_main_level() > 0) gtk_main_quit();
}

MainWindow::MainWindow(const FirstScreenBuilder& first) : state_(std::make_shared<State>()) {
    std::weak_ptr<State> weak = state_;
    switchScreen_ = [weak](const std::optional<Screen>& screen) {
        if (auto state = weak.lock()) state->navigate(screen);
    };

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    state_->window = window;
    if (GdkScreen* screen = gdk_screen_get_default()) gtk_window_set_screen(GTK_WINDOW(window), screen);

    Gtk::VBox* page = first(switchScreen_);

    const LangSet title = LangSet::TProgramTitlePrime;
    g_object_set(G_OBJECT(window), "default-width", 780, nullptr);
    g_object_set(G_OBJECT(window), "default-height", 500, nullptr);
    gtk_container_set_border_width(GTK_CONTAINER(window), 10);
    g_object_set(G_OBJECT(window), "child", page->gobj(), nullptr);
    gtk_window_set_title(GTK_WINDOW(window), say(title).c_str());
    state_->stack.push_back(Entry{title, PageRef(page)});

    g_signal_connect(window, "destroy", G_CALLBACK(onWindowDestroyed), state_.get());
    gtk_widget_show_all(window);
}

MainWindow::~MainWindow() {
    if (GtkWidget* window = state_->window) {
        g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onWindowDestroyed), state_.get());
        state_->window = nullptr;
        gtk_widget_destroy(window);
    }
    // Top first, as the screens were opened.
    state_->retired.clear();
    while (!state_->stack.empty()) state_->stack.pop_back();
}

GtkWindow* MainWindow::window() const { return state_->window ? GTK_WINDOW(state_->window) : nullptr; }

size_t MainWindow::depth() const { return state_->stack.size(); }

Gtk::VBox* MainWindow::topPage() const { return state_->stack.empty() ? nullptr : state_->stack.back().page.get(); }

int runGUI(int argc, char** argv, const FirstScreenBuilder& first) {
    if (!gtk_init_check(&argc, &argv)) {
        std::cerr << "Cannot initialize GUI.\n";
        return 1;
    }
    // The C++ layer of the toolkit needs its own start; with the toolkit
    // already up it cannot fail any more.
    Gtk::Main kit(argc, argv);
    {
        MainWindow window(first);
        gtk_main();
    }
    return 0;
}

// ---- the frame of a screen ------------------------------------------------------

Gtk::VBox* newWindowWithToolbar(const SwitchScreen& switchScreen, const std::vector<ToolbarItem>& items,
                                Gtk::Widget& content) {
    auto* page = Gtk::manage(new Gtk::VBox(false, 5));
    auto* row = Gtk::manage(new Gtk::HBox(false, 5));
    for (const ToolbarItem& item : items) {
        std::visit(
            [&](const auto& it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, TbiSeperator>) {
                    row->pack_start(*Gtk::manage(new Gtk::Label("")), true, true, 0);
                } else if constexpr (std::is_same_v<T, TbiBack>) {
                    row->pack_start(*newButton(LangSet::TBack, [switchScreen] { switchScreen(std::nullopt); }),
                                    false, false, 0);
                } else if constexpr (std::is_same_v<T, TbiQuit>) {
                    row->pack_start(*newButton(LangSet::TQuit, [] { quitMainLoop(); }), false, false, 0);
                } else if constexpr (std::is_same_v<T, TbiButton>) {
                    row->pack_start(*it.button, false, false, 0);
                } else {
                    row->pack_start(*it.label, false, false, 0);
                }
            },
            item);
    }
    auto* version = Gtk::manage(new Gtk::Label("Sorvalix Version " + versionString()));
    page->pack_start(*row, false, false, 5);
    page->pack_end(*version, false, false, 5);
    page->pack_end(content, true, true, 5);
    return page;
}

}  // namespace svx
