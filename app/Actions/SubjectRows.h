#pragma once
// What the per-subject screen binds its input-file rows to: for each table
// pair the captions and masks of its row and, per file, a getter and a setter
// on the subject's configuration; the EDA row's mask and setter; and the fixed
// captions of the page's sections. Toolkit-free: the screen wires these to
// its widgets.

#include <functional>
#include <optional>
#include <string>

#include "Tables/Config.h"

namespace svx {

// The file a row stands for, in a given configuration.
using FileGetter = std::function<std::optional<std::string>(const TableConfig&)>;
// The configuration with the row's file replaced (nothing clears it).
using FileSetter = std::function<TableConfig(const std::optional<std::string>&, const TableConfig&)>;

// The parts a pair's row is built from. The accessors keep only the pair's
// name and which of its files they serve, and look the pair up again in the
// configuration of each call, so they act on the current configuration and
// never on the pair value the row was built from.
struct PairRowBindings {
    bool optional;  // the pair may be left out (its row goes to the optional section)
    std::string title;
    std::string mask1;
    FileGetter getter1;
    FileSetter setter1;
    std::string mask2;
    FileGetter getter2;
    FileSetter setter2;
};

PairRowBindings pairRowBindings(const TablePair& pair);

// The EDA row: its mask, and its getter and setter on `tc_eda`.
inline constexpr const char* kEdaMask = "EDA";
std::optional<std::string> getEdaFile(const TableConfig& config);
TableConfig setEdaFile(const std::optional<std::string>& file, const TableConfig& config);

// Captions of the page's sections written by the screen itself (the subject
// id and output folder sections take theirs from the message table).
inline constexpr const char* kSettingsCaption = "Einstellungen";
inline constexpr const char* kRequiredInputsCaption = "Eingabe Dateien";
inline constexpr const char* kOptionalInputsCaption = "Optionale Eingabe Dateien";

// The ending a chosen input file must have; letter case counts.
inline constexpr const char* kInputFileExtension = ".xls";

}  // namespace svx
