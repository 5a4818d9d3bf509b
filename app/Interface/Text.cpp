/*
 * Checks text for valid UTF-8 and repairs it for display.
 */
#include "Interface/Text.h"

#include <glib.h>

namespace svx {

bool isUtf8(std::string_view bytes) {
    return g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
}

Glib::ustring uiText(const std::string& text) {
    if (isUtf8(text)) return Glib::ustring(text);
    // The result is a new allocation, copied into the ustring and then freed here.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    Glib::ustring out(valid);
    g_free(valid);
    return out;
}

}  // namespace svx
