/*
 * Decides whether a table pair can go into a conversion and builds the German message when it
 * cannot. The test for two given files comes first, so the pair's type matters only for an
 * incomplete pair.
 */
#include "Actions/PairCheck.h"

namespace svx {

namespace {

bool isGiven(const std::optional<std::string>& file) { return file && !file->empty(); }

std::string masksText(const TablePair& pair) {
    return " ('" + pair.tp_fileMask1 + "' und '" + pair.tp_fileMask2 + "')";
}

}  // namespace

std::optional<std::string> checkTablePair(const TablePair& pair) {
    if (isGiven(pair.tp_file1) && isGiven(pair.tp_file2)) return std::nullopt;
    if (pair.tp_type == PairType::Required)
        return pair.tp_title + ": Es müssen beide Dateien angegeben werden." + masksText(pair);
    // Tests presence, not content.
    if (!pair.tp_file1 && !pair.tp_file2) return std::nullopt;
    return pair.tp_title + ": entweder beide oder keine Dateien angeben. Es wurde jedoch nur eine Datei angegeben." +
           masksText(pair);
}

}  // namespace svx
