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

// Means of one table: refuses an output whose name is taken by a folder, a
// pipe, a device or a socket before anything (refuseFolderOrSpecialFile),
// asks about both outputs, creates their folders, then computes and writes.
// A failed load or missing key columns answer the failure message; the
// folders stay. File-system failures raise.
std::optional<LangSet> doPostProcess(const std::string& path, const OverwriteGuard& guard);

// Raises FileSystemError when a part of the split of `path` could not be
// written: "<folder>: not a folder" when one of the three folders it writes
// into exists as something other than a folder (a file, a link to nowhere),
// which the split could not make; "<part>: Is a directory" or "<part>: not a
// regular file" when a part's name is taken by a folder, a pipe, a device or
// a socket (refuseFolderOrSpecialFile). The split would fail there after the
// parts before it.
void refuseBlockedSplitOutputs(const std::string& path);

// Split of one NonEDA table: refuses a part it could not write before
// anything (refuseBlockedSplitOutputs), asks about the three outputs, loads
// the table and writes the three parts. A failed load answers its message and writes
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
