#pragma once
// The batch screen's merge: every listed table (.xls or .csv) is loaded and
// put below the ones before it, columns matched by their heading text, and
// the result is written as one CSV file. Toolkit-free: the screen supplies
// the chosen output name and the overwrite question.

#include <optional>
#include <string>
#include <vector>

#include "Actions/OverwriteGuard.h"
#include "Actions/LangSet.h"
#include "Data/ArrayTable.h"
#include "table/Control/Failable.h"

namespace svx {

// The tables of the paths merged in list order, or the message of the first
// path that fails (the paths after it are not read): "Fehler: " and the
// loader's message, or "Fehler: Anfang der Tabelle nicht gefunden." for a
// file without any row. One path gives its table as it is, repeated headings
// included. The result equals merging the tables one after another, but
// takes time linear in the cells, however many tables there are. It is the
// merge that saveMergedTables writes, laid out as one table.
Either<LangSet, ArrayTable> mergeTableFiles(const std::vector<std::string>& paths);

// The merge written to the chosen name, ".csv" appended when it is missing;
// the answer is the text of the box the screen shows: "OK", the failure of
// the merge (nothing written), or "Durch Nutzer abgebrochen." when the name
// with ".csv" appended names an existing file that the user does not want
// replaced (asked before anything is loaded; the chooser has asked about the
// name it gave already). File-system failures raise, among them a target
// that is a pipe, a device or a socket ("not a regular file", before any
// table is loaded) and a table too large for memory ("<path>: not enough
// memory to read the file").
LangSet saveMergedTables(const std::vector<std::string>& paths, const std::string& chosen,
                         const OverwriteGuard& guard);

}  // namespace svx
