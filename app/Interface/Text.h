#pragma once
// Texts on their way to the toolkit. The toolkit takes UTF-8 only: a label
// given other bytes comes out empty with a warning, so every text handed
// over passes through uiText first.

#include <glibmm/ustring.h>

#include <string>
#include <string_view>

namespace svx {

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// The text as valid UTF-8: valid text unchanged, every invalid byte sequence
// shown as U+FFFD. Characters with a meaning in markup or mnemonics ("<",
// "&", "_") are kept; the widgets that take the result show plain text.
Glib::ustring uiText(const std::string& text);

}  // namespace svx
