/*
 * Turns a desktop drop into calls of a caller's function with local paths. onFileDropped registers
 * the widget for URI lists and hands the function to the signal connection, which owns it from
 * then on. When data arrives, receiveDrop copies the list, then runs each URI through
 * fileUriToPath and percentDecode inside guardHandler, so a throwing callback cannot unwind into
 * the toolkit's C code. The two text functions keep no state between calls.
 */
#include "Interface/DropTarget.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

#include "Actions/LangSet.h"
#include "Interface/Boundary.h"
#include "table/Utf8.h"

namespace svx {

// ---- URIs to paths ---------------------------------------------------------------------

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The octet of an escape at position i ("%" and two hexadecimal digits), or -1.
int escapeAt(std::string_view s, size_t i) {
    // The length test comes first, so a "%" too near the end is not read past it: in "a%4" at i =
    // 1, 4 > 3 gives -1.
    if (i + 3 > s.size() || s[i] != '%') return -1;
    const int hi = hexDigit(s[i + 1]);
    const int lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return -1;
    return hi * 16 + lo;
}

constexpr std::uint32_t kReplacement = 0xFFFD;

}  // namespace

std::string percentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const int lead = escapeAt(s, i);
        if (lead < 0) {
            out += s[i++];
            continue;
        }
        i += 3;
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        // Lead octets by the number of continuation octets they announce.
        struct Lead {
            int last, more, bits;
        };
        static constexpr Lead kLeads[] = {
            {0xDF, 1, 0x1F}, {0xEF, 2, 0x0F}, {0xF7, 3, 0x07}, {0xFB, 4, 0x03}, {0xFD, 5, 0x01}};
        const Lead* kind = nullptr;
        // Octets 0x80 to 0xBF stay without a kind. The limits ascend, so the first match is the
        // right one: 0xE2 exceeds 0xDF and stops at 0xEF, two continuations.
        if (lead >= 0xC0)
            for (const Lead& l : kLeads)
                if (lead <= l.last) {
                    kind = &l;
                    break;
                }
        if (!kind) {
            // A continuation octet without a lead, or 0xFE, 0xFF.
            appendCodePoint(out, kReplacement);
            continue;
        }
        const int more = kind->more;
        // For "%C3%A4", 0xC3 & 0x1F leaves 3, and (3 << 6) | 0x24 gives 0xE4, the letter "ä".
        std::uint32_t value = static_cast<std::uint32_t>(lead & kind->bits);
        int taken = 0;
        for (; taken < more; ++taken) {
            const int next = escapeAt(s, i);
            // The -1 of a missing escape is below 0x80 and ends the loop too. The octet that
            // breaks the sequence is not consumed, so "%C3%41" gives U+FFFD and then "A".
            if (next < 0x80 || next > 0xBF) break;
            value = (value << 6) | static_cast<std::uint32_t>(next & 0x3F);
            i += 3;
        }
        if (taken < more) {
            // Decoding goes on after the escapes taken so far.
            appendCodePoint(out, kReplacement);
            continue;
        }
        // The smallest value that needs each number of continuation octets: "%C0%80" gives 0,
        // below 0x80, and so is overlong.
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
        const bool bad = value < kLeast[more] || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE ||
                         value == 0xFFFF || value > 0x10FFFF;
        appendCodePoint(out, bad ? kReplacement : value);
    }
    return out;
}

std::string fileUriToPath(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.substr(0, kScheme.size()) != kScheme) return percentDecode(uri);
    const std::string_view r = uri.substr(kScheme.size());
    if (r.empty()) return std::string();
    if (r[0] != '/') return percentDecode(r);
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // Tested on the undecoded text: "/C:/a%20b/x" loses its leading slash, while "/home/u" keeps
    // it.
    if (r.size() >= 4 && isLetter(r[1]) && r[2] == ':' && r[3] == '/') return percentDecode(r.substr(1));
    return percentDecode(r);
}

// ---- the drop target --------------------------------------------------------------------

namespace {

gboolean acceptDrop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer) {
    // Asking for the data is left to the toolkit's default drop handling.
    return TRUE;
}

// Lives on the heap to outlast onFileDropped; freeHandler deletes it when the signal connection
// goes away.
struct DropHandler {
    std::function<void(const std::string&)> callback;
};

void receiveDrop(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint time,
                 gpointer self) {
    const auto& callback = static_cast<DropHandler*>(self)->callback;
    std::vector<std::string> uris;
    if (gchar** list = gtk_selection_data_get_uris(data)) {
        for (gchar** u = list; *u; ++u) uris.emplace_back(*u);
        g_strfreev(list);
    }
    // One guard spans the whole list: a throw ends the loop, and later URIs are not delivered. As
    // guardHandler lets nothing out, the drop is finished below either way.
    guardHandler(LangSet::TSelectFile, [&] {
        for (const std::string& uri : uris) callback(fileUriToPath(uri));
    });
    gtk_drag_finish(context, TRUE, FALSE, time);
}

void freeHandler(gpointer self, GClosure*) { delete static_cast<DropHandler*>(self); }

}  // namespace

void onFileDropped(Gtk::Widget& widget, std::function<void(const std::string&)> callback) {
    GtkWidget* w = widget.gobj();
    // With the drop default alone the toolkit refuses every drag motion on
    // X11, so no drop would ever arrive: motion is accepted too.
    gtk_drag_dest_set(w, static_cast<GtkDestDefaults>(GTK_DEST_DEFAULT_MOTION | GTK_DEST_DEFAULT_DROP), nullptr, 0,
                      GDK_ACTION_COPY);
    gtk_drag_dest_add_uri_targets(w);
    g_signal_connect(w, "drag-drop", G_CALLBACK(acceptDrop), nullptr);
    g_signal_connect_data(w, "drag-data-received", G_CALLBACK(receiveDrop), new DropHandler{std::move(callback)},
                          freeHandler, GConnectFlags(0));
}

}  // namespace svx
