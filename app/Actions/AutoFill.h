#pragma once
// Auto-fill of related input files: when one input-file row accepts a file,
// the rows that are still empty get the files beside it whose names differ
// only in the row's mask ("VP07-EKG1.xls" chosen for "EKG1" gives
// "VP07-EKG2.xls" to the "EKG2" row, when that file exists). Toolkit-free:
// a row is seen through its mask, its getter and setter on the configuration,
// and its show operation.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Actions/SubjectRows.h"
#include "Actions/UiConfig.h"

namespace svx {

// Brings a file row's display up to date for a file (or for no file).
using ShowFile = std::function<void(const std::optional<std::string>&)>;

struct AutoFillEntry {
    std::string mask;
    FileGetter getter;
    FileSetter setter;
    ShowFile show;
};

// The list of one per-subject screen's rows, in the order they are tested.
// The screen creates it empty and fills it once all rows exist; auto-fill
// only reads it.
class AutoFillCell {
public:
    void fill(std::vector<AutoFillEntry> entries) { entries_ = std::move(entries); }
    const std::vector<AutoFillEntry>& entries() const { return entries_; }

private:
    std::vector<AutoFillEntry> entries_;
};

// How the related files of an accepted path are named: every candidate is
// base + mask + suffix + ".xls".
struct AutoFillPattern {
    std::string base;    // the folder part as written, then the text before the mask
    std::string suffix;  // the text after the mask, without ".xls"
};

// The pattern of an accepted path for the mask of its row, or nothing when
// the name (the text after the last "/" or "\") does not end in ".xls"
// (letter case counts), has nothing before that ending, or does not hold the
// mask. Of several occurrences of the mask the one that ends last is used; an
// empty mask is found at the end of the stem.
std::optional<AutoFillPattern> autoFillPattern(const std::string& accepted, const std::string& mask);

// Gives every entry whose getter finds no file in the current configuration
// the related file of `accepted`, if it exists: stores it with the entry's
// setter and shows it in the entry's row. Each entry reads the configuration
// anew, so it sees the fills made before it. A filled row is not checked as a
// chosen file would be and starts no auto-fill of its own. Nothing happens
// for no path, or when the path has no pattern (the list is then not read).
void autoFill(const UiConfig& ui, const AutoFillCell& cell, const std::string& mask,
              const std::optional<std::string>& accepted);

}  // namespace svx
