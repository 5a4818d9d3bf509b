#pragma once
// Drops in tests: a URI list delivered to a widget as the toolkit delivers a
// finished drop, and whether a widget takes drops at all.

#include <gtk/gtk.h>
#include <gtkmm/widget.h>

#include <string>

#include "Harness.h"

namespace svx::test {

// "drag-data-received" with a text/uri-list, then the main loop pumped.
inline void deliverUris(Gtk::Widget& w, const std::string& uriList) {
    GdkDragContext* context = gdk_drag_context_new();
    context->protocol = GDK_DRAG_PROTO_NONE;
    GtkSelectionData* data = g_new0(GtkSelectionData, 1);
    data->display = gdk_display_get_default();
    const GdkAtom type = gdk_atom_intern("text/uri-list", FALSE);
    data->target = type;
    gtk_selection_data_set(data, type, 8, reinterpret_cast<const guchar*>(uriList.data()),
                           static_cast<gint>(uriList.size()));
    g_signal_emit_by_name(w.gobj(), "drag-data-received", context, 5, 5, data, 0u, GDK_CURRENT_TIME);
    gtk_selection_data_free(data);
    g_object_unref(context);
    pump();
}

inline bool isDropTarget(Gtk::Widget& w) { return gtk_drag_dest_get_target_list(w.gobj()) != nullptr; }

}  // namespace svx::test
