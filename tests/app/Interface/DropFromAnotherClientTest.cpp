// A real drag from another X client onto a drop target: a small GTK drag
// source runs as a second process (this test program started again with
// SVX_DRAG_SOURCE set), and xdotool moves the pointer from it to the target
// with the button held, as a user does. The drop arrives only when the
// target accepts the drag motions on its way.
#include "Interface/DropTarget.h"

#include <gtk/gtk.h>
#include <gtkmm/button.h>
#include <gtkmm/window.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Harness.h"

namespace svx {
namespace {

// Where the two windows stand: away from the screen's origin, where the
// windows of other tests running in the same X server appear.
constexpr int kSourceX = 820, kSourceY = 560, kTargetX = 820, kTargetY = 760, kWidth = 240, kHeight = 120;

// ---- the drag source (the second process) ---------------------------------------------

void giveUri(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer uri) {
    gchar* uris[] = {static_cast<gchar*>(uri), nullptr};
    gtk_selection_data_set_uris(data, uris);
}

gboolean endSource(gpointer) {
    gtk_main_quit();
    return FALSE;
}

void dragEnded(GtkWidget*, GdkDragContext*, gpointer) { g_timeout_add(200, endSource, nullptr); }

gboolean announceReady(gpointer) {
    std::printf("ready\n");
    std::fflush(stdout);
    return FALSE;
}

[[noreturn]] void runDragSource(const char* uri) {
    if (!gtk_init_check(nullptr, nullptr)) _exit(2);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(window), kSourceX, kSourceY);
    gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
    GtkWidget* button = gtk_button_new_with_label("Quelle");
    gtk_container_add(GTK_CONTAINER(window), button);
    gtk_drag_source_set(button, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_source_add_uri_targets(button);
    g_signal_connect(button, "drag-data-get", G_CALLBACK(giveUri), const_cast<char*>(uri));
    g_signal_connect(button, "drag-end", G_CALLBACK(dragEnded), nullptr);
    gtk_widget_show_all(window);
    g_timeout_add(300, announceReady, nullptr);
    g_timeout_add(20000, endSource, nullptr);  // never outlive the test
    gtk_main();
    _exit(0);  // the toolkit's memory goes with the process
}

// The second process turns into the drag source before the tests start.
const bool kIsTestProcess = [] {
    if (const char* uri = std::getenv("SVX_DRAG_SOURCE")) runDragSource(uri);
    return true;
}();

// ---- the test ---------------------------------------------------------------------------

class DropFromAnotherClientTest : public test::GuiTest {};

// To receive a drop the toolkit shows a 1x1 popup window of its own at
// (-100, -100) and keeps it for later drags. It is no window of ours, so it
// is hidden before the check that no window is left over.
void hideToolkitDragWindows() {
    GList* tops = gtk_window_list_toplevels();
    for (GList* l = tops; l; l = l->next) {
        GtkWindow* w = GTK_WINDOW(l->data);
        int x = 0, y = 0;
        gtk_window_get_position(w, &x, &y);
        if (gtk_widget_get_visible(GTK_WIDGET(w)) && w->type == GTK_WINDOW_POPUP && x == -100 && y == -100)
            gtk_widget_hide(GTK_WIDGET(w));
    }
    g_list_free(tops);
}

bool runUntil(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
        g_usleep(10000);
    }
    return true;
}

TEST_F(DropFromAnotherClientTest, DragFromAnotherClientIsAcceptedAndDelivered) {
    ASSERT_TRUE(kIsTestProcess);
    if (!g_find_program_in_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";

    Gtk::Window window;
    window.move(kTargetX, kTargetY);
    window.set_default_size(kWidth, kHeight);
    Gtk::Button target("Ziel");
    window.add(target);
    std::vector<std::string> got;
    onFileDropped(target, [&got](const std::string& p) { got.push_back(p); });
    window.show_all();
    test::pump();

    // The source process, started from this program with the URI to give.
    gchar* self = g_file_read_link("/proc/self/exe", nullptr);
    ASSERT_NE(self, nullptr);
    gchar* sourceArgv[] = {self, nullptr};
    gchar** env = g_get_environ();
    env = g_environ_setenv(env, "SVX_DRAG_SOURCE", "file:///tmp/Gr%C3%B6%C3%9Fe/VP07%20EKG1.xls", TRUE);
    GPid source = 0;
    gint sourceOut = -1;
    GError* error = nullptr;
    ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, sourceArgv, env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                                         &source, nullptr, &sourceOut, nullptr, &error))
        << (error ? error->message : "");
    g_strfreev(env);
    g_free(self);
    // Wait for the source window to be on screen.
    GIOChannel* out = g_io_channel_unix_new(sourceOut);
    gchar* line = nullptr;
    g_io_channel_read_line(out, &line, nullptr, nullptr, nullptr);
    EXPECT_STREQ(line, "ready\n");
    g_free(line);

    // Press on the source, move past the drag threshold and on to the
    // target in steps, release there.
    const std::string sx = std::to_string(kSourceX + kWidth / 2), sy = std::to_string(kSourceY + kHeight / 2);
    const std::string tx = std::to_string(kTargetX + kWidth / 2), ty = std::to_string(kTargetY + kHeight / 2);
    const std::string script = "xdotool mousemove " + sx + " " + sy + " sleep 0.2 mousedown 1 sleep 0.2" +
                               " mousemove_relative 5 5 sleep 0.1 mousemove_relative 10 10 sleep 0.1" +
                               " mousemove_relative 20 20 sleep 0.2 mousemove " + tx + " " + ty +
                               " sleep 0.2 mousemove_relative 3 3 sleep 0.2 mousemove_relative 3 3 sleep 0.5" +
                               " mouseup 1";
    gchar** pointerArgv = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(script.c_str(), nullptr, &pointerArgv, nullptr));
    GPid pointer = 0;
    ASSERT_TRUE(g_spawn_async(nullptr, pointerArgv, nullptr,
                              static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                              nullptr, &pointer, nullptr));
    g_strfreev(pointerArgv);

    EXPECT_TRUE(runUntil([&got] { return !got.empty(); }, 15)) << "no drop arrived";
    EXPECT_EQ(got, (std::vector<std::string>{"/tmp/Gr\xC3\xB6\xC3\x9F" "e/VP07 EKG1.xls"}));

    // Both helpers end on their own (the source after its drag has ended).
    int status = 0;
    EXPECT_TRUE(runUntil([&] { return waitpid(pointer, &status, WNOHANG) == pointer; }, 15));
    EXPECT_TRUE(runUntil([&] { return waitpid(source, &status, WNOHANG) == source; }, 25));
    g_spawn_close_pid(pointer);
    g_spawn_close_pid(source);
    g_io_channel_unref(out);
    close(sourceOut);
    hideToolkitDragWindows();
}

}  // namespace
}  // namespace svx
