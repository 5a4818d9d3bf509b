#include "table/Tools.h"

#include "table/Data/NumberText.h"

namespace svx {

std::optional<std::string> removeFromEnd(const std::string& text, const std::string& suffix) {
    if (!endsWith(text, suffix)) return std::nullopt;
    return text.substr(0, text.size() - suffix.size());
}

std::optional<std::int64_t> toInt(const std::string& text) {
    const auto readings = readIntegerText(text);
    if (readings.size() != 1 || !readings[0].rest.empty()) return std::nullopt;
    return readings[0].value;
}

}  // namespace svx
