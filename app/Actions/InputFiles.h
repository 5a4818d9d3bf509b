#pragma once
// How the per-subject screen's input-file rows judge and store a file: a
// chosen or dropped path is accepted when it is a well-formed path ending in
// ".xls" (letter case counting); an accepted file is stored and then fills the
// still empty rows from its sibling files, a refused one (or the empty text
// of the row's "X") clears the row's file. Whether the file exists or can be
// read is left to the conversion.

#include <optional>
#include <string>

#include "Actions/AutoFill.h"
#include "Actions/SubjectRows.h"
#include "Actions/UiConfig.h"

namespace svx {

// The path when it is accepted, nothing when it is refused; either way the
// row's file in the configuration cell is set to the answer before the
// auto-fill runs.
std::optional<std::string> acceptInputFile(const UiConfig& ui, const AutoFillCell& autoFillCell,
                                           const std::string& mask, const FileSetter& setter,
                                           const std::string& path);

}  // namespace svx
