#pragma once
// Files dropped from the desktop or a file manager onto a widget: the drop
// arrives as a list of URIs, every one is turned into a local path and
// handed to the caller's callback, in the order of the list.

#include <functional>
#include <string>
#include <string_view>

#include <gtkmm/widget.h>

namespace svx {

// Makes the widget a drop target for file URIs. Called once per widget while
// its screen is built; the registration lasts as long as the widget. A drag
// over the widget is offered the copy action only, and nothing is
// highlighted. The callback runs once per dropped file, each call after the
// one before has returned; a failure it raises is shown in a message box and
// the drop still ends as a successful copy. Paths are valid UTF-8: the
// toolkit hands over no list that is not, and escapes of bytes that are no
// UTF-8 decode to U+FFFD.
void onFileDropped(Gtk::Widget& widget, std::function<void(const std::string&)> callback);

// The local path of a dropped URI, with the forward slashes of the URI:
//   file:///home/u/x.csv  -> /home/u/x.csv
//   file:///C:/a%20b/x    -> C:/a b/x         (a drive letter, colon, slash)
//   file://host/share/x   -> host/share/x     (the host as the first folder)
//   file://               -> the empty text
//   anything else         -> the whole text
// percent-decoded in every case. No file is looked at.
std::string fileUriToPath(std::string_view uri);

// "%" and two hexadecimal digits stand for an octet; the octets of escapes
// are read as UTF-8, each broken, overlong or out-of-range sequence giving
// one U+FFFD. Every other character, "+" and a "%" without two hexadecimal
// digits included, stands for itself.
std::string percentDecode(std::string_view text);

}  // namespace svx
