/*
 * Turns the first sheet of a workbook into a list of subjects with their scripts. loadScripts
 * decodes the file and hands the result to scriptsFromTables, which finds the head row and passes
 * the rows below it to groupSubjects. That keeps one subject open at a time and closes it at
 * another id, a row of empty cells or the end of the sheet.
 */
#include "Tables/Script.h"

#include "table/Tools.h"
#include "xls/Data/Table/XLS.h"

namespace svx {

namespace {

constexpr const char* kNotXls = "Datei ist keine .XLS Datei.";
constexpr const char* kNoTable = "Datei enthällt keine Tabelle.";
constexpr const char* kNoHead = "Startzeile 'Proband | Reihenfolge ...' nicht gefunden";

// The grouping of the rows after the head row into subjects.
SubjectList groupSubjects(const Table& table, size_t firstRow) {
    SubjectList out;
    std::optional<std::string> id;  // the open subject, if any
    std::vector<std::string> scripts;
    auto emit = [&] {
        std::vector<std::string> cleaned;
        cleaned.reserve(scripts.size());
        for (const std::string& s : scripts) cleaned.push_back(cleanName(s));
        // A moved-from optional still counts as set, so the reset below is what marks that no
        // subject is open.
        out.emplace_back(std::move(*id), std::move(cleaned));
        id.reset();
        scripts.clear();
    };
    auto open = [&](std::string c, std::optional<std::string> s) {
        id = std::move(c);
        scripts.clear();
        if (s) scripts.push_back(std::move(*s));
    };
    // For example, the rows P1|a, (empty)|b, P1|c, P2|d give P1 with a, b, c and P2 with d.
    for (size_t r = firstRow; r < table.size(); ++r) {
        const TableRow& row = table[r];
        // A row without cells leaves the subject open; skipping it also keeps row.size() - 1 below
        // from wrapping around.
        if (row.empty()) continue;
        std::string c = show(row.front());
        std::vector<std::string> rest;
        rest.reserve(row.size() - 1);
        for (size_t i = 1; i < row.size(); ++i) rest.push_back(show(row[i]));
        std::optional<std::string> s = firstNonBlank(rest);
        // Between subjects, rows without an id are dropped along with their scripts. An id that
        // returns after a closing row starts a second entry.
        if (!id) {
            if (!c.empty()) open(std::move(c), std::move(s));
            continue;
        }
        if (c.empty()) {
            if (s)
                scripts.push_back(std::move(*s));
            else
                emit();  // a row with nothing in it ends the subject
        } else if (c == *id) {
            if (s) scripts.push_back(std::move(*s));
        } else {
            emit();
            open(std::move(c), std::move(s));
        }
    }
    if (id) emit();
    return out;
}

}  // namespace

Failable<SubjectList> scriptsFromTables(const Failable<std::vector<Table>>& tables) {
    // The reader's own cause is replaced: the user only needs to know that the
    // file is no workbook this program can read.
    if (tables.isFail()) return fail(kNotXls);
    if (tables.value().empty()) return fail(kNoTable);
    const Table& sheet = tables.value().front();
    for (size_t r = 0; r < sheet.size(); ++r) {
        const TableRow& row = sheet[r];
        if (row.empty()) continue;
        // The match is exact, without trimming, and the first hit wins. A head row with nothing
        // below it gives an empty list, which is a success.
        if (show(row.front()) == "Proband") return OK(groupSubjects(sheet, r + 1));
    }
    return fail(kNoHead);
}

Failable<SubjectList> loadScripts(const std::string& path) { return scriptsFromTables(decodeXlsIO(path)); }

std::optional<std::string> firstNonBlank(const std::vector<std::string>& cells) {
    for (const std::string& c : cells)
        if (!c.empty()) return c;
    return std::nullopt;
}

std::string dropBlanksFromStart(std::string_view text) { return std::string(trimStart(text)); }

std::string cleanName(std::string_view text) { return std::string(trimBoth(text)); }

}  // namespace svx
