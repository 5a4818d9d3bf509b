/*
 * Pure text work on paths and names, with no file access. A chosen file's parts give the folder
 * path to list, the names found there are narrowed to table files and rebuilt as full paths, and
 * separate helpers write notices and complete an output name.
 */
#include "Actions/BatchFiles.h"

#include "table/TextLiteral.h"
#include "table/Tools.h"

namespace svx {

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void appendItem(std::string& out, const std::string& item) {
    // A byte outside a valid UTF-8 sequence stands for itself.
    LiteralWriter w;
    w.putText(item);
    out += w.finish();
}

}  // namespace

std::string folderOfChosenFile(const PathParts& chosen) {
    std::vector<std::string> parts = chosen.pp_folder;
    parts.emplace_back(".");
    return implode(pathSeparator(chosen.pp_type), parts);
}

std::vector<std::string> tableFilesInFolder(const PathParts& chosen, const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    const std::string sep = pathSeparator(chosen.pp_type);
    for (const auto& e : entries) {
        // The subtraction below is unsigned: a three-byte name would wrap to a huge start and make
        // substr throw. A bare ".csv" passes.
        if (e.size() < 4) continue;
        std::string tail = e.substr(e.size() - 4);
        // Only the copied tail is lowered, so "A.XLS" is listed with its own spelling.
        for (char& c : tail) c = lowerAscii(c);
        if (tail != ".xls" && tail != ".csv") continue;
        std::vector<std::string> parts = chosen.pp_folder;
        parts.push_back(e);
        out.push_back(implode(sep, parts));
    }
    return out;
}

std::string listDisplayForm(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        appendItem(out, items[i]);
    }
    return out + "]";
}

// "sum.CSV" becomes "sum.CSV.csv", and an empty path becomes ".csv".
std::string addCsvExtension(const std::string& path) {
    return endsWith(path, std::string(".csv")) ? path : path + ".csv";
}

}  // namespace svx
