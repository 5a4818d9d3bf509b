#pragma once
// What the per-subject screen's Start button tests before it runs the
// conversion: the subject id, the output folder and every table pair. Each
// check gives the German problem text, or nothing when it passes.

#include <optional>
#include <string>

#include "Actions/PairCheck.h"
#include "Tables/Config.h"

namespace svx {

// The texts of the two tests made before the pairs, and the text for a
// subject id that is not safe as a file name.
inline constexpr const char* kMissingPbdText = "PBD fehlt.";
inline constexpr const char* kMissingOutputFolderText = "Zielverzeichnis fehlt.";
inline constexpr const char* kInvalidPbdText = "PBD enthält ungültige Zeichen.";

// The subject id names the output files inside the output folder, so it may
// not lead out of it: no "/", no backslash, no NUL, and not "." or "..".
// Nor may it make a name that the conversion reads back unknown as a table
// file (the path rules refuse "*" and "?"). Every other text is safe, blanks
// and dots included.
bool subjectIdIsSafe(const std::string& pbd);

// "PBD fehlt." for an empty id, "PBD enthält ungültige Zeichen." for one
// that is not safe.
std::optional<std::string> checkSubjectId(const TableConfig& config);
// "Zielverzeichnis fehlt." when no folder or the empty text is set; the
// folder is not looked at on disk.
std::optional<std::string> checkOutputFolder(const TableConfig& config);
// The subject id, the output folder, then every pair in configuration
// order: the first problem found; the checks behind it are not run.
std::optional<std::string> startChecks(const TableConfig& config);

}  // namespace svx
