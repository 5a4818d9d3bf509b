/*
 * Trims texts as views without copying, cuts a suffix off into a new string, and reads integers
 * through readIntegerText.
 */
#include "table/Tools.h"

#include "table/Data/NumberText.h"

namespace svx {

std::optional<std::string> removeFromEnd(const std::string& text, const std::string& suffix) {
    if (!endsWith(text, suffix)) return std::nullopt;
    return text.substr(0, text.size() - suffix.size());
}

std::string_view trimStart(std::string_view text) {
    const size_t start = text.find_first_not_of(kTrimBlanks);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view trimEnd(std::string_view text) {
    const size_t end = text.find_last_not_of(kTrimBlanks);
    // The index found is that of the last kept character, hence the + 1: "ab" and a blank give 1,
    // so a view of length 2.
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view trimBoth(std::string_view text) { return trimEnd(trimStart(text)); }

std::optional<std::int64_t> toInt(const std::string& text) {
    const auto readings = readIntegerText(text);
    // The size test comes first, so readings[0] is not touched when there is no reading.
    if (readings.size() != 1 || !readings[0].rest.empty()) return std::nullopt;
    return readings[0].value;
}

}  // namespace svx
