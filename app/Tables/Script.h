#pragma once
// The subject/script list: an .xls workbook that pairs every test subject
// ("Proband") with the ordered names of the scripts the subject went through,
// and `ScriptInfo`, the script information of one stimulus event.
//
// Expected first sheet: a head row whose first cell is "Proband"; below it,
// the first column holds the subject id on the subject's first row (it may be
// repeated on later rows), and a later column one script name per row. Rows
// above the head row are free (titles, notes).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/Control/Failable.h"
#include "table/Data/TableValue.h"

namespace svx {

// Time, phase, startle code, script and block of one stimulus event.
struct ScriptInfo {
    double si_time;            // onset of the event
    std::int64_t si_phase;
    std::int64_t si_startle;
    std::string si_script;     // one of the subject's scripts
    std::int64_t si_block;
};

// One entry of the subject list: the subject id (the display text of its
// first cell, untrimmed) and its scripts in row order, each trimmed.
using SubjectScripts = std::pair<std::string, std::vector<std::string>>;
// Entries in sheet order; the same id may occur in several entries.
using SubjectList = std::vector<SubjectScripts>;

// Reads the subject list from the first sheet of the workbook at the path.
// Failures (an `Unknown` cause with the German text alone):
//   the reader refuses the file           "Datei ist keine .XLS Datei."
//   the workbook has no sheet              "Datei enthällt keine Tabelle."
//   no row begins with "Proband"           "Startzeile 'Proband | Reihenfolge ...' nicht gefunden"
// A file that cannot be opened at all raises the file system's failure.
Failable<SubjectList> loadScripts(const std::string& path);

// The same on the reader's result for the workbook (everything after reading).
Failable<SubjectList> scriptsFromTables(const Failable<std::vector<Table>>& tables);

// The first text that is not empty, unchanged; nothing when all are empty.
std::optional<std::string> firstNonBlank(const std::vector<std::string>& cells);

// Removes leading, then trailing spaces, carriage returns, line feeds and tabs.
std::string cleanName(std::string_view text);

// Removes the leading blanks (the four characters above) only.
std::string dropBlanksFromStart(std::string_view text);

}  // namespace svx
