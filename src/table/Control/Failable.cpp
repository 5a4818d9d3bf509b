/*
 * Renders a UserError as text, omitting the parentheses for an empty description.
 */
#include "table/Control/Failable.h"

namespace svx {

std::string show(const UserError& e) {
    std::string d = e.what();
    if (d.empty()) return "user error";
    return "user error (" + d + ")";
}

}  // namespace svx
