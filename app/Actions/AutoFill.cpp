#include "Actions/AutoFill.h"

#include "table/FileSystem.h"

namespace svx {

namespace {
constexpr std::string_view kXls = ".xls";
}

std::optional<AutoFillPattern> autoFillPattern(const std::string& accepted, const std::string& mask) {
    // Separators, ".xls" and the mask search all work on bytes: in UTF-8 a
    // character's bytes never match in the middle of another character, so
    // this is the same as comparing characters.
    const size_t lastSeparator = accepted.find_last_of("/\\");
    const size_t nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
    const std::string_view name = std::string_view(accepted).substr(nameStart);
    if (!name.ends_with(kXls)) return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - kXls.size());
    if (stem.empty()) return std::nullopt;
    // The occurrence that ends last is the one that starts last (all have the
    // mask's length); an empty mask is found at the very end.
    const size_t at = stem.rfind(mask);
    if (at == std::string_view::npos) return std::nullopt;
    return AutoFillPattern{
        accepted.substr(0, nameStart) + std::string(stem.substr(0, at)),
        std::string(stem.substr(at + mask.size())),
    };
}

void autoFill(const UiConfig& ui, const AutoFillCell& cell, const std::string& mask,
              const std::optional<std::string>& accepted) {
    if (!accepted) return;
    const std::optional<AutoFillPattern> pattern = autoFillPattern(*accepted, mask);
    if (!pattern) return;
    for (const AutoFillEntry& entry : cell.entries()) {
        if (withTableConfig(ui, entry.getter)) continue;
        const std::string candidate = pattern->base + entry.mask + pattern->suffix + std::string(kXls);
        if (!isExistingFile(candidate)) continue;
        uicUpdateTableConfig(ui, [&](const TableConfig& config) { return entry.setter(candidate, config); });
        entry.show(candidate);
    }
}

}  // namespace svx
