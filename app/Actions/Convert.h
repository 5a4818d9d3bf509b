#pragma once
// The per-subject conversion behind the Start button: from a subject's
// configuration to its two final tables in the output folder, then the split
// of the NonEDA table into its startle, non-startle and long tables.

#include <optional>
#include <string>

#include "Actions/LangSet.h"
#include "Actions/OverwriteGuard.h"
#include "Tables/Config.h"

namespace svx {

// The two final tables of a subject: "<id>_NonEDA_FINAL.csv" and
// "<id>_EDA_FINAL.csv" directly in the output folder, the id whole (its dots
// included, so "VP.12" and "VP.13" never share a file).
struct FinalTableNames {
    std::string nonEda;
    std::string eda;
};
FinalTableNames finalTableNames(const std::string& pbd, const std::string& outputFolder);

// Runs the conversion on the configuration and answers nothing when all five
// tables were written, else the message for the user:
//   no output folder: "Ausgabedatei wurde nicht angegeben.";
//   no EDA file: "Eingamedatei wurde nicht angegeben.";
//   a subject id that is no safe file name: "Fehler: PBD enthält ungültige Zeichen.";
//   an output name (of the five) longer than the file system takes, or an
//     output that exists as a folder, a pipe, a device or a socket: it
//     raises FileSystemError ("File name too long", "Is a directory", "not a
//     regular file") before anything is asked or written;
//   a final table the user does not want replaced: "Durch Nutzer abgebrochen."
//     (nothing is read or written);
//   the NonEDA tables cannot be built: "Fehler: NonEda: " and the reason
//     (nothing is written);
//   the EDA export cannot be loaded: "Fehler: " and the reason (the NonEDA
//     table stays written);
//   the split's own answer (its questions, its failure).
// The output folder is not created. A file that cannot be read or written
// and a baseline workbook the reader refuses raise; the tables written before
// stay, none is left half-written.
std::optional<LangSet> convertWithTableConfig(const OverwriteGuard& guard, const TableConfig& config);

}  // namespace svx
