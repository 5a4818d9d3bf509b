#pragma once
// The two file actions behind the window's means and split buttons, the
// batch screen and the last step of a conversion: each derives its output
// paths from the input path, asks before replacing any of them, does its
// work and answers with a message for the user (nothing on success).
//
// The overwrite guard is handed in, so that the actions stay free of the
// toolkit: the window passes its dialog, tests pass a scripted answer.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Actions/LangSet.h"
#include "Actions/OverwriteGuard.h"
#include "Tables/PostProcessMean.h"
#include "table/Data/Table/CSV.h"

namespace svx {

// <folders>/Mittelwerte_Tabelle/<name>_Mittelwerte.csv and
// <folders>/Mittelwerte_EineZeile/<name>_Mittelwerte.csv, in the style of
// the input path, whose extension is dropped.
PostProcessConfig postProcessPaths(const std::string& path);

// Means of one table: asks about both outputs, creates their folders, then
// computes and writes. A failed load or missing key columns answer the
// failure message; the folders stay. File-system failures raise.
std::optional<LangSet> doPostProcess(const std::string& path, const OverwriteGuard& guard);

// Raises FileSystemError("<folder>: not a folder") when one of the three
// folders that the split of `path` writes into exists as something other
// than a folder (a file, a link to nowhere): the split could not make it and
// would fail after the parts before it.
void refuseBlockedSplitFolders(const std::string& path);

// Split of one NonEDA table: refuses a blocked part folder before anything
// (refuseBlockedSplitFolders), asks about the three outputs, loads the table
// and writes the three parts. A failed load answers its message and writes
// nothing. File-system failures raise.
std::optional<LangSet> uiSplitNonEdaTable(const std::string& path, const OverwriteGuard& guard);

// The same split of a NonEDA table just written to `path` as CSV, given the
// table and the text that were written: the parts come out byte for byte as
// the split of the file, without reading it back where they can be taken
// from memory. A path whose name does not make it a CSV table gets the
// answer of uiSplitNonEdaTable.
std::optional<LangSet> uiSplitWrittenNonEdaTable(const std::string& path, const Table& written,
                                                 const CsvText& lines, const OverwriteGuard& guard);

}  // namespace svx
