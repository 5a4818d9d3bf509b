#include "Interface/Boundary.h"

#include <glibmm/exception.h>

#include <exception>
#include <iostream>
#include <string>

#include "Interface/MessageBox.h"

namespace svx {

namespace {

// The message of the failure that is being handled.
std::string currentFailure() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (const Glib::Exception& e) {
        return e.what();
    } catch (...) {
        return "Unbekannter Fehler";
    }
}

}  // namespace

void guardHandler(const LangSet& action, const std::function<void()>& work) noexcept {
    std::string message;
    try {
        work();
        return;
    } catch (...) {
        message = currentFailure();
    }
    try {
        messageBox(action, LangSet::TError(message));
    } catch (...) {
        // Nothing is left to show it with; the handler still must not throw.
        try {
            std::cerr << say(LangSet::TError(message)) << '\n';
        } catch (...) {
        }
    }
}

}  // namespace svx
