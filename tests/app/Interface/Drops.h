#pragma once
// Drops in tests: a widget receives dropped data as the toolkit hands it
// over after a drop, through "drag-data-received".

#include <gtk/gtk.h>
#include <gtkmm/widget.h>

#include <string>

#include "Harness.h"

namespace svx::test {

// Emits "drag-data-received" on the widget with the text as data of the
// given type (a URI list, one URI per line, by default), then pumps.
inline void deliverDrop(Gtk::Widget& w, const std::string& text, const char* type = "text/uri-list") {
    GdkDragContext* context = gdk_drag_context_new();
    context->protocol = GDK_DRAG_PROTO_NONE;  // finishing it sends nothing
    // The toolkit frees it with g_slice_free: allocate it the same way.
    GtkSelectionData* data = g_slice_new0(GtkSelectionData);
    data->display = gdk_display_get_default();
    data->target = gdk_atom_intern(type, FALSE);
    gtk_selection_data_set(data, data->target, 8, reinterpret_cast<const guchar*>(text.data()),
                           static_cast<gint>(text.size()));
    g_signal_emit_by_name(w.gobj(), "drag-data-received", context, 5, 5, data, 0u, GDK_CURRENT_TIME);
    gtk_selection_data_free(data);
    g_object_unref(context);
    pump();
}

// Whether the widget takes drops.
inline bool isDropTarget(Gtk::Widget& w) { return gtk_drag_dest_get_target_list(w.gobj()) != nullptr; }

}  // namespace svx::test
