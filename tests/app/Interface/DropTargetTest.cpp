#include "Interface/DropTarget.h"

#include <gtk/gtk.h>
#include <gtkmm/button.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "Drops.h"
#include "Harness.h"

namespace svx {
namespace {

const std::string kFFFD = "\xEF\xBF\xBD";

TEST(FileUriToPathTest, DroppedUrisBecomeLocalPaths) {
    struct Case {
        const char* uri;
        std::string path;
    };
    const Case cases[] = {
        {"file:///C:/a%20b/x.xls", "C:/a b/x.xls"},
        {"file:///c:/data/x.xls", "c:/data/x.xls"},
        {"file:///C:/Gr%C3%B6%C3%9Fe/x.xls", "C:/Gr\xC3\xB6\xC3\x9F" "e/x.xls"},
        {"file:///C:/100%25.xls", "C:/100%.xls"},
        {"file:///C:/a%zz.xls", "C:/a%zz.xls"},
        {"file:///C:/a+b.xls", "C:/a+b.xls"},
        {"file:///C:/x.xls#2", "C:/x.xls#2"},
        {"file:///C:/%FF.xls", "C:/" + kFFFD + ".xls"},
        {"file:///home/u/x.csv", "/home/u/x.csv"},
        {"file://server/share/x.xls", "server/share/x.xls"},
        {"file:////server/share/x.xls", "//server/share/x.xls"},
        {"file:///C:", "/C:"},
        {"file:///C:/", "C:/"},
        {"file:///C:x.xls", "/C:x.xls"},
        {"file:///C%3A/x.xls", "/C:/x.xls"},
        {"file:///1:/x.xls", "/1:/x.xls"},
        {"file:/C:/x.xls", "file:/C:/x.xls"},
        {"FILE:///C:/x.xls", "FILE:///C:/x.xls"},
        {"file://", ""},
        {"file:///", "/"},
        // Not a file URI: the whole text, decoded.
        {"http://h/a%20b", "http://h/a b"},
        {"", ""},
        {"file:/", "file:/"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileUriToPath(c.uri), c.path) << c.uri;
}

TEST(FileUriToPathTest, EscapesAreReadAsUtf8AndBrokenOnesGiveOneReplacementEach) {
    struct Case {
        const char* text;
        std::string decoded;
    };
    const Case cases[] = {
        {"%", "%"},
        {"%4", "%4"},
        {"a%2", "a%2"},
        {"%G1%1G", "%G1%1G"},
        {"%e2%82%ac", "\xE2\x82\xAC"},              // lower-case hexadecimal digits
        {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},       // four octets
        {"\xC3\xA4%C3%A4", "\xC3\xA4\xC3\xA4"},     // a raw character stays as it is
        {"%C3", kFFFD},                             // the continuation is missing
        {"%C3x", kFFFD + "x"},
        {"%C3%28", kFFFD + "("},                    // decoding resumes at the escape that is no continuation
        {"%E2%82x", kFFFD + "x"},
        {"%E2%82%C3%A4", kFFFD + "\xC3\xA4"},
        {"%80", kFFFD},                             // a continuation without a lead
        {"%BF%BF", kFFFD + kFFFD},
        {"%FE%FF", kFFFD + kFFFD},
        {"%C0%80", kFFFD},                          // overlong forms
        {"%C1%BF", kFFFD},
        {"%E0%80%80", kFFFD},
        {"%F0%80%80%80", kFFFD},
        {"%ED%A0%80", kFFFD},                       // a surrogate
        {"%EF%BF%BE", kFFFD},                       // U+FFFE and U+FFFF
        {"%EF%BF%BF", kFFFD},
        {"%F4%90%80%80", kFFFD},                    // above U+10FFFF
        {"%F4%8F%BF%BF", "\xF4\x8F\xBF\xBF"},       // U+10FFFF itself
        {"%F8%88%80%80%80", kFFFD},                 // five and six octets
        {"%FC%84%80%80%80%80", kFFFD},
        {"%00", std::string(1, '\0')},
    };
    for (const Case& c : cases) EXPECT_EQ(percentDecode(c.text), c.decoded) << c.text;
}

// ---- drops on real widgets ------------------------------------------------------------------

class DropTargetTest : public test::GuiTest {};


TEST_F(DropTargetTest, EveryDroppedFileReachesTheCallbackInListOrder) {
    Gtk::Window window;
    Gtk::Button button("Ziel");
    window.add(button);
    std::vector<std::string> got;
    onFileDropped(button, [&got](const std::string& p) { got.push_back(p); });

    // The widget takes URI lists, copies only, and no highlight.
    GtkTargetList* targets = gtk_drag_dest_get_target_list(GTK_WIDGET(button.gobj()));
    ASSERT_NE(targets, nullptr);
    guint info = 0;
    EXPECT_TRUE(gtk_target_list_find(targets, gdk_atom_intern("text/uri-list", FALSE), &info));

    test::deliverDrop(button, "file:///home/u/a.csv\r\n# a comment\r\nfile:///C:/b%20c.xls\r\nfile://srv/x.xls\r\n");
    EXPECT_EQ(got, (std::vector<std::string>{"/home/u/a.csv", "C:/b c.xls", "srv/x.xls"}));
    // The same file dropped again is handed on again.
    test::deliverDrop(button, "file:///home/u/a.csv\r\n");
    EXPECT_EQ(got.size(), 4u);
    // Data that is no URI list calls nothing.
    test::deliverDrop(button, "file:///home/u/a.csv", "text/plain");
    EXPECT_EQ(got.size(), 4u);
}

TEST_F(DropTargetTest, AFailingCallbackIsShownAndTheNextDropStillWorks) {
    Gtk::Window window;
    Gtk::Button button("Ziel");
    window.add(button);
    int calls = 0;
    onFileDropped(button, [&calls](const std::string& p) {
        ++calls;
        if (p == "/bad") throw std::runtime_error("kaputt");
    });
    {
        test::DialogScript dialogs({test::Answer::respond(GTK_RESPONSE_CLOSE)});
        test::deliverDrop(button, "file:///bad\r\n");
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].title, "Datei auswählen");
        EXPECT_EQ(dialogs.records()[0].text, "Fehler: kaputt");
    }
    test::deliverDrop(button, "file:///good\r\n");
    EXPECT_EQ(calls, 2);
}

TEST_F(DropTargetTest, OnlyValidUtf8PathsArrive) {
    Gtk::Window window;
    Gtk::Button button("Ziel");
    window.add(button);
    std::vector<std::string> got;
    onFileDropped(button, [&got](const std::string& p) { got.push_back(p); });
    // A list that is not UTF-8 is no list; escaped bytes that are no UTF-8
    // decode to U+FFFD.
    test::deliverDrop(button, "file:///M\xFCller.xls\r\n");
    EXPECT_TRUE(got.empty());
    test::deliverDrop(button, "file:///M%FCller.xls\r\n");
    EXPECT_EQ(got, (std::vector<std::string>{"/M" + kFFFD + "ller.xls"}));
}

}  // namespace
}  // namespace svx
