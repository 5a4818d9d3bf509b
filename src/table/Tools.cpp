#include "table/Tools.h"

namespace svx {

std::optional<std::string> removeFromEnd(const std::string& text, const std::string& suffix) {
    if (!endsWith(text, suffix)) return std::nullopt;
    return text.substr(0, text.size() - suffix.size());
}

}  // namespace svx
