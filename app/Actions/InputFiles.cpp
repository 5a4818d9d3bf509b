/*
 * Judges a row's path by its text alone, stores the verdict through the row's setter, and offers
 * only accepted paths to the sibling rows.
 */
#include "Actions/InputFiles.h"

#include "table/Data/FilePath.h"

namespace svx {

std::optional<std::string> acceptInputFile(const UiConfig& ui, const AutoFillCell& autoFillCell,
                                           const std::string& mask, const FileSetter& setter,
                                           const std::string& path) {
    const bool accepted = isValid(path) && splitPath(path).pp_extension == kInputFileExtension;
    const std::optional<std::string> file = accepted ? std::optional<std::string>(path) : std::nullopt;
    // Also runs for a refused path, so the row's earlier file does not survive a bad choice.
    uicUpdateTableConfig(ui, [&](const TableConfig& c) { return setter(file, c); });
    if (accepted) autoFill(ui, autoFillCell, mask, file);
    return file;
}

}  // namespace svx
