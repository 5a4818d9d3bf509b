#include "Harness.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

// The toolkit and the libraries below it keep caches and type data until the
// process ends; the leak checker reads which of their reports to ignore from
// this file (it names those libraries only). LSAN_OPTIONS can add to it.
extern "C" const char* __lsan_default_options() { return "suppressions=" SVX_TEST_DATA "/../lsan-toolkit.supp"; }

namespace svx::test {

// ---- the toolkit ---------------------------------------------------------------

namespace {

// Every test runs in a process of its own, many side by side. The file chooser
// lists the folder around the file it is given, records chosen files among
// the recent ones (in the home folder) and keeps settings of its own (a
// location entry the user switched on makes it read the typed name instead of
// the selected file). So each process gets a home, settings, data and
// temporary folder of its own before any test starts: a chooser lists only
// what its own test made, not a folder where other tests create and remove
// files while it reads it (under a loaded parallel run the chooser's folder
// model once aborted the process), and the user's folders stay out of the
// tests.
struct OwnFolders {
    const pid_t owner = ::getpid();
    std::filesystem::path root;
    OwnFolders() {
        root = std::filesystem::temp_directory_path() / ("svx-gui-" + std::to_string(owner));
        for (const char* sub : {"home", "config", "data", "tmp"}) std::filesystem::create_directories(root / sub);
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
    }
    ~OwnFolders() {
        if (::getpid() != owner) return;  // a forked child that did not exec
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};
const OwnFolders ownFolders;

}  // namespace

bool startToolkit() {
    static int state = 0;  // 0 not tried, 1 running, -1 no display
    if (state == 0) {
        static int argc = 1;
        static char name[] = "test_interface";
        static char* args[] = {name, nullptr};
        static char** argv = args;
        if (!gtk_init_check(&argc, &argv)) {
            std::cerr << "No display: run the interface tests under xvfb-run.\n";
            state = -1;
        } else {
            static Gtk::Main kit(argc, argv);
            g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL));
            state = 1;
        }
    }
    return state == 1;
}

void pump() {
    // Idle work can queue more events (a resize queues a redraw): a few
    // rounds until nothing is left.
    for (int round = 0; round < 5; ++round) {
        gdk_flush();
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    }
}

void GuiTest::SetUp() { ASSERT_TRUE(startToolkit()) << "the interface tests need an X server"; }

void GuiTest::TearDown() {
    pump();
    EXPECT_TRUE(visibleWindowTitles().empty()) << "a window is left over: " << visibleWindowTitles()[0];
}

std::vector<std::string> visibleWindowTitles() {
    std::vector<std::string> out;
    GList* tops = gtk_window_list_toplevels();
    for (GList* l = tops; l; l = l->next) {
        GtkWindow* w = GTK_WINDOW(l->data);
        if (!gtk_widget_get_visible(GTK_WIDGET(w))) continue;
        const char* t = gtk_window_get_title(w);
        out.push_back(t ? t : "");
    }
    g_list_free(tops);
    return out;
}

// ---- finding and driving widgets ------------------------------------------------

namespace {

// The children of a widget, internal ones included (a dialog's box, a
// button's label). A box gives them in the order they were packed (its own
// walk gives those packed at the end backwards).
std::vector<GtkWidget*> childrenOf(GtkWidget* w) {
    std::vector<GtkWidget*> out;
    if (GTK_IS_BOX(w)) {
        for (GList* l = GTK_BOX(w)->children; l; l = l->next) out.push_back(static_cast<GtkBoxChild*>(l->data)->widget);
        return out;
    }
    if (!GTK_IS_CONTAINER(w)) return out;
    gtk_container_forall(
        GTK_CONTAINER(w), [](GtkWidget* c, gpointer data) { static_cast<std::vector<GtkWidget*>*>(data)->push_back(c); },
        &out);
    return out;
}

void collect(GtkWidget* w, std::vector<GtkWidget*>& out) {
    out.push_back(w);
    for (GtkWidget* c : childrenOf(w)) collect(c, out);
}

std::vector<GtkWidget*> allOf(GtkWidget* root) {
    std::vector<GtkWidget*> out;
    collect(root, out);
    return out;
}

// The toolkit's own type: the C++ wrapper registers derived types
// ("gtkmm__GtkDialog") that are skipped.
std::string typeName(GtkWidget* w) {
    GType t = G_OBJECT_TYPE(w);
    while (std::string(g_type_name(t)).rfind("gtkmm__", 0) == 0) t = g_type_parent(t);
    return g_type_name(t);
}

// A button that shows a stock item. (A dialog's buttons are all made "from
// stock"; a caption that names no stock item is shown as it is.)
bool isStockButton(GtkWidget* w) {
    if (!GTK_IS_BUTTON(w) || !gtk_button_get_use_stock(GTK_BUTTON(w))) return false;
    const char* label = gtk_button_get_label(GTK_BUTTON(w));
    GtkStockItem item;
    return label && gtk_stock_lookup(label, &item);
}

std::string caption(GtkWidget* w) {
    if (GTK_IS_LABEL(w)) return gtk_label_get_text(GTK_LABEL(w));
    if (GTK_IS_BUTTON(w) && !isStockButton(w)) {
        const char* l = gtk_button_get_label(GTK_BUTTON(w));
        return l ? l : "";
    }
    if (GTK_IS_EXPANDER(w)) {
        const char* l = gtk_expander_get_label(GTK_EXPANDER(w));
        return l ? l : "";
    }
    if (GTK_IS_WINDOW(w)) {
        const char* t = gtk_window_get_title(GTK_WINDOW(w));
        return t ? t : "";
    }
    return "";
}

std::string stockId(GtkWidget* w, int* size = nullptr) {
    if (GTK_IS_IMAGE(w) && gtk_image_get_storage_type(GTK_IMAGE(w)) == GTK_IMAGE_STOCK) {
        gchar* id = nullptr;
        GtkIconSize s;
        gtk_image_get_stock(GTK_IMAGE(w), &id, &s);
        if (size) *size = static_cast<int>(s);
        return id ? id : "";
    }
    if (isStockButton(w)) return gtk_button_get_label(GTK_BUTTON(w));
    return "";
}

Gtk::Widget* wrapped(GtkWidget* w) { return w ? Glib::wrap(w) : nullptr; }

}  // namespace

std::vector<Gtk::Widget*> allWidgets(Gtk::Widget& root) {
    std::vector<Gtk::Widget*> out;
    for (GtkWidget* w : allOf(root.gobj())) out.push_back(wrapped(w));
    return out;
}

std::string captionOf(Gtk::Widget& w) { return caption(w.gobj()); }
std::string stockIdOf(Gtk::Widget& w) { return stockId(w.gobj()); }

Gtk::Widget* findByCaption(Gtk::Widget& root, const std::string& text) {
    for (GtkWidget* w : allOf(root.gobj()))
        if (caption(w) == text) return wrapped(w);
    return nullptr;
}

Gtk::Button* findButton(Gtk::Widget& root, const std::string& text) {
    for (GtkWidget* w : allOf(root.gobj())) {
        if (!GTK_IS_BUTTON(w)) continue;
        for (GtkWidget* inner : allOf(w)) {
            if (caption(inner) == text) return static_cast<Gtk::Button*>(wrapped(w));
        }
    }
    return nullptr;
}

Gtk::Widget* findByStockId(Gtk::Widget& root, const std::string& id) {
    for (GtkWidget* w : allOf(root.gobj()))
        if (stockId(w) == id) return wrapped(w);
    return nullptr;
}

void click(Gtk::Button& button) {
    gtk_button_clicked(button.gobj());
    pump();
}

void toggle(Gtk::ToggleButton& button) {
    // A click on a toggle button flips it through "clicked".
    gtk_button_clicked(GTK_BUTTON(button.gobj()));
    pump();
}

void typeText(Gtk::Entry& entry, const std::string& text) {
    gtk_entry_set_text(entry.gobj(), text.c_str());
    pump();
}

// ---- dialogs --------------------------------------------------------------------

Answer Answer::respond(int response) {
    Answer a;
    a.how = How::Respond;
    a.response = response;
    return a;
}
Answer Answer::closeWindow() {
    Answer a;
    a.how = How::CloseWindow;
    return a;
}
Answer Answer::escape() {
    Answer a;
    a.how = How::Escape;
    return a;
}
Answer Answer::choose(std::string path) {
    Answer a;
    a.how = How::ChoosePath;
    a.path = std::move(path);
    return a;
}
Answer Answer::withScreenshot(std::string pngPath) && {
    screenshot = std::move(pngPath);
    return std::move(*this);
}

namespace {

// Marks a dialog whose answer is on its way: 1, or the monotonic time from
// which it may be answered again.
const char* const kSeen = "svx-test-answering";
constexpr gint64 kSettleMicroseconds = 1000000;

bool beingAnswered(GtkWidget* w) {
    const auto mark = static_cast<gint64>(GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(w), kSeen)));
    return mark == 1 || g_get_monotonic_time() < mark;
}

DialogRecord recordOf(GtkWidget* dialog) {
    DialogRecord r;
    r.type = typeName(dialog);
    r.title = caption(dialog);
    GtkWidget* actions = gtk_dialog_get_action_area(GTK_DIALOG(dialog));
    // Left to right as they stand on screen.
    std::vector<GtkWidget*> row;
    for (GtkWidget* b : childrenOf(actions))
        if (GTK_IS_BUTTON(b) && gtk_widget_get_visible(b)) row.push_back(b);
    std::stable_sort(row.begin(), row.end(),
                     [](GtkWidget* x, GtkWidget* y) { return x->allocation.x < y->allocation.x; });
    for (GtkWidget* b : row) {
        const char* label = gtk_button_get_label(GTK_BUTTON(b));
        r.buttons.push_back(
            {label ? label : "", isStockButton(b), gtk_dialog_get_response_for_widget(GTK_DIALOG(dialog), b)});
    }
    // The message: every label outside the button row.
    std::vector<GtkWidget*> inActions = allOf(actions);
    for (GtkWidget* w : allOf(gtk_dialog_get_content_area(GTK_DIALOG(dialog)))) {
        if (!GTK_IS_LABEL(w) || GTK_IS_FILE_CHOOSER_DIALOG(dialog)) continue;
        if (std::find(inActions.begin(), inActions.end(), w) != inActions.end()) continue;
        if (!r.text.empty()) r.text += "\n";
        r.text += gtk_label_get_text(GTK_LABEL(w));
    }
    if (GTK_IS_FILE_CHOOSER(dialog)) r.chooserAction = gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog));
    gtk_window_get_size(GTK_WINDOW(dialog), &r.width, &r.height);
    return r;
}

// What the idle step does to a dialog; sent from an idle source of its own,
// so that a dialog that the answer opens (a nested run) can be answered by
// the timeout in turn.
struct Pending {
    GtkWidget* dialog;
    Answer::How how;
    int response;
    GtkWindow* owner;  // the dialog this one is transient for, when that one is being answered
};

}  // namespace

void sendDeleteEvent(GtkWidget* window) {
    GdkEvent* ev = gdk_event_new(GDK_DELETE);
    ev->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    ev->any.send_event = TRUE;
    gtk_main_do_event(ev);
    gdk_event_free(ev);
}

namespace {

gboolean deliver(gpointer data) {
    auto* p = static_cast<Pending*>(data);
    GtkWidget* dialog = p->dialog;
    switch (p->how) {
        case Answer::How::Respond:
        case Answer::How::ChoosePath:
            gtk_dialog_response(GTK_DIALOG(dialog), p->response);
            break;
        case Answer::How::CloseWindow:
            sendDeleteEvent(dialog);
            break;
        case Answer::How::Escape: {
            GdkEvent* ev = gdk_event_new(GDK_KEY_PRESS);
            ev->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
            ev->key.send_event = TRUE;
            ev->key.time = GDK_CURRENT_TIME;
            ev->key.keyval = GDK_Escape;
            GdkKeymapKey* keys = nullptr;
            gint n = 0;
            if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), GDK_Escape, &keys, &n) && n > 0)
                ev->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
            g_free(keys);
            gtk_main_do_event(ev);
            gdk_event_free(ev);
            break;
        }
    }
    // A dialog that asked a question of its own while answering (a file
    // chooser asking whether to replace a file) may run on after it, and is
    // answered again when it still runs a while later. (A chooser finishes
    // an accepted answer on its own, some time after the question.)
    if (p->owner) {
        const gint64 again = g_get_monotonic_time() + kSettleMicroseconds;
        g_object_set_data(G_OBJECT(p->owner), kSeen, GSIZE_TO_POINTER(static_cast<gsize>(again)));
        g_object_unref(p->owner);
    }
    g_object_unref(dialog);
    delete p;
    return FALSE;
}

void send(GtkWidget* dialog, Answer::How how, int response) {
    GtkWindow* owner = gtk_window_get_transient_for(GTK_WINDOW(dialog));
    if (owner && !beingAnswered(GTK_WIDGET(owner))) owner = nullptr;
    if (owner) g_object_ref(owner);
    g_idle_add(deliver, new Pending{GTK_WIDGET(g_object_ref(dialog)), how, response, owner});
}

}  // namespace

DialogScript::DialogScript(std::vector<Answer> answers) : answers_(std::move(answers)) {
    startToolkit();
    source_ = g_timeout_add(20, reinterpret_cast<GSourceFunc>(&DialogScript::tick), this);
}

DialogScript::~DialogScript() {
    if (source_) g_source_remove(source_);
    if (choosing_) g_object_unref(choosing_);
}

int DialogScript::tick(void* self) {
    static_cast<DialogScript*>(self)->step();
    return TRUE;
}

void DialogScript::step() {
    if (choosing_) {
        // A chooser loads its folder in the background: accept only once the
        // selection has arrived (or after about five seconds, to fail visibly).
        GtkWidget* chooser = GTK_WIDGET(choosing_);
        gchar* now = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        const bool ready = now && choosingPath_ == now;
        g_free(now);
        if (ready || ++chooseWaits_ > 250) {
            send(chooser, Answer::How::ChoosePath, GTK_RESPONSE_ACCEPT);
            g_object_unref(choosing_);
            choosing_ = nullptr;
        }
        return;
    }
    GList* tops = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* l = tops; l; l = l->next) {
        GtkWidget* w = GTK_WIDGET(l->data);
        // A dialog in its run is modal (the run makes it so); one being
        // answered is marked until the answer has been delivered.
        if (!GTK_IS_DIALOG(w) || !gtk_widget_get_mapped(w) || !gtk_window_get_modal(GTK_WINDOW(w)) ||
            beingAnswered(w))
            continue;
        found = w;
        break;
    }
    g_list_free(tops);
    if (!found) return;
    g_object_set_data(G_OBJECT(found), kSeen, GINT_TO_POINTER(1));
    pump();  // let it draw before it is looked at
    records_.push_back(recordOf(found));
    if (next_ >= answers_.size()) {
        ADD_FAILURE() << "unexpected dialog \"" << records_.back().title << "\": closed";
        send(found, Answer::How::CloseWindow, 0);
        return;
    }
    const Answer& a = answers_[next_++];
    if (!a.screenshot.empty()) saveScreenshot(*Glib::wrap(found), a.screenshot);
    if (a.how == Answer::How::ChoosePath) {
        GtkFileChooser* fc = GTK_FILE_CHOOSER(found);
        const std::filesystem::path p(a.path);
        if (gtk_file_chooser_get_action(fc) == GTK_FILE_CHOOSER_ACTION_SAVE) {
            gtk_file_chooser_set_current_folder(fc, p.parent_path().c_str());
            gtk_file_chooser_set_current_name(fc, p.filename().c_str());
        } else {
            gtk_file_chooser_set_filename(fc, a.path.c_str());
        }
        choosing_ = g_object_ref(found);
        choosingPath_ = a.path;
        chooseWaits_ = 0;
        return;
    }
    send(found, a.how, a.response);
}

// ---- looking at widgets --------------------------------------------------------

namespace {

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '"' || c == '\\') (out += '\\') += c;
        else out += c;
    }
    return out + "\"";
}

void dumpOne(GtkWidget* w, int depth, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << typeName(w);
    int size = 0;
    const std::string stock = stockId(w, &size);
    if (!stock.empty()) {
        out << " stock=" << stock;
        if (GTK_IS_IMAGE(w)) out << " size=" << size;
    } else if (GTK_IS_LABEL(w) || GTK_IS_EXPANDER(w) || GTK_IS_WINDOW(w)) {
        out << ' ' << quoted(caption(w));
    }
    if (GTK_IS_BOX(w))
        out << " spacing=" << gtk_box_get_spacing(GTK_BOX(w)) << " homogeneous=" << gtk_box_get_homogeneous(GTK_BOX(w));
    // The root's own packing belongs to whatever holds it.
    GtkWidget* parent = depth > 0 ? gtk_widget_get_parent(w) : nullptr;
    if (parent && GTK_IS_BOX(parent)) {
        gboolean expand = FALSE, fill = FALSE;
        guint padding = 0;
        GtkPackType pack = GTK_PACK_START;
        gtk_box_query_child_packing(GTK_BOX(parent), w, &expand, &fill, &padding, &pack);
        out << " pack=" << (pack == GTK_PACK_START ? "start" : "end") << " expand=" << expand << " fill=" << fill
            << " padding=" << padding;
    }
    if (parent && GTK_IS_TABLE(parent)) {
        guint l = 0, r = 0, t = 0, b = 0;
        gtk_container_child_get(GTK_CONTAINER(parent), w, "left-attach", &l, "right-attach", &r, "top-attach", &t,
                                "bottom-attach", &b, nullptr);
        out << " attach=" << l << "-" << r << "x" << t << "-" << b;
    }
    int rw = -1, rh = -1;
    gtk_widget_get_size_request(w, &rw, &rh);
    if (rw != -1 || rh != -1) out << " request=" << rw << "x" << rh;
    out << (gtk_widget_get_visible(w) ? " visible" : " hidden") << "\n";
    // A stock button's inside (icon and a caption in the toolkit's locale)
    // is the toolkit's: its stock id stands for it.
    if (isStockButton(w)) return;
    for (GtkWidget* c : childrenOf(w)) dumpOne(c, depth + 1, out);
}

}  // namespace

std::string dumpTree(Gtk::Widget& root) {
    std::ostringstream out;
    dumpOne(root.gobj(), 0, out);
    return out.str();
}

void expectTreeMatches(Gtk::Widget& root, const std::string& name) {
    const std::string file = std::string(SVX_TEST_DATA) + "/interface/" + name + ".txt";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden tree " << file;
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(dumpTree(root), golden) << "widget tree differs from " << file;
}

bool saveScreenshot(Gtk::Widget& widget, const std::string& pngPath) {
    pump();
    GdkWindow* win = gtk_widget_get_window(widget.gobj());
    if (!win || !gdk_window_is_viewable(win)) return false;
    int w = 0, h = 0;
    gdk_drawable_get_size(GDK_DRAWABLE(win), &w, &h);
    GdkPixbuf* pix = gdk_pixbuf_get_from_drawable(nullptr, GDK_DRAWABLE(win), nullptr, 0, 0, 0, 0, w, h);
    if (!pix) return false;
    const gboolean ok = gdk_pixbuf_save(pix, pngPath.c_str(), "png", nullptr, nullptr);
    g_object_unref(pix);
    return ok;
}

std::string screenshotPath(const std::string& name) {
    std::filesystem::path dir;
    if (const char* env = std::getenv("SVX_SCREENSHOT_DIR")) {
        dir = env;
    } else {
        std::error_code ec;
        dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "screenshots";
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / (name + ".png")).string();
}

}  // namespace svx::test
