#pragma once
// The toolkit-free rules of the batch screen's file list: which entries of a
// folder count as tables, how the two notices about an added folder are
// written, and how the merged table's file name is completed. A listed path is
// shown as every file row shows one (fileListRowText, table/Data/FilePath.h).

#include <string>
#include <vector>

#include "table/Data/FilePath.h"

namespace svx {

// The folder of a chosen file, as the folder listing is asked for it: its
// folders, then the separator and "." ("." alone without folders).
std::string folderOfChosenFile(const PathParts& chosen);

// The entries whose last four characters, lower-cased, are ".xls" or ".csv",
// each joined to the chosen file's folders with its separator, in entry order.
std::vector<std::string> tableFilesInFolder(const PathParts& chosen, const std::vector<std::string>& entries);

// A list of texts as one ASCII line: "[" the items in double quotes, "," between
// them, "]". Inside an item a double quote and a backslash get a backslash,
// printable ASCII stays, codes above 127 become a backslash and the decimal
// code ("\&" after it when a digit follows), control codes a backslash and
// their short name ("\a" ... "\r", "\SO" with "\&" before an "H", "\NUL",
// "\DEL" and so on). The items are read as UTF-8; a byte that is no part of a
// valid sequence counts as the code of its own value.
std::string listDisplayForm(const std::vector<std::string>& items);

// The path with ".csv" appended unless it already ends in ".csv" (letter case
// counting).
std::string addCsvExtension(const std::string& path);

}  // namespace svx
