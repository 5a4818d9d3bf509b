#pragma once
// The one place where failures stop on their way out of a handler.
//
// Every handler that the toolkit calls (click, toggle, drop, response, ...)
// runs its work through guardHandler or withBoundary. A failure raised by
// the work (a file that cannot be read or written, anything else thrown)
// must not cross the toolkit's C code: it is caught here and shown in a
// message box titled as the action, reading "Fehler: " and the failure's
// message; the main loop then goes on.

#include <functional>
#include <utility>

#include "Actions/LangSet.h"

namespace svx {

// Runs the work; a failure it raises is shown in a message box with the
// title `action` and the text LangSet::TError(message). Never throws: should
// the box itself fail, the failure goes to standard error instead.
void guardHandler(const LangSet& action, const std::function<void()>& work) noexcept;

// A handler for a signal: calls f with the signal's arguments inside
// guardHandler. Use it for every connection, e.g.
//   entry.signal_changed().connect(withBoundary(LangSet::TTitlePbd, [&] { ... }), false);
// Whatever f returns is dropped; connect it only to signals that return void.
template <class F>
auto withBoundary(LangSet action, F f) {
    return [action = std::move(action), f = std::move(f)](auto&&... args) {
        guardHandler(action, [&] { f(std::forward<decltype(args)>(args)...); });
    };
}

}  // namespace svx
