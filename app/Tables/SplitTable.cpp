#include "Tables/SplitTable.h"

#include <span>

#include "Tables/NonEdaTable/Row.h"
#include "table/Data/FilePath.h"
#include "table/Data/Table/CSV.h"
#include "table/FileSystem.h"
#include "table/Tools.h"

namespace svx {

namespace {

constexpr std::array<SemanticTableNonEda::Kind, 3> kParts = {
    SemanticTableNonEda::Kind::WithStartle,
    SemanticTableNonEda::Kind::NonStartle,
    SemanticTableNonEda::Kind::LongMeasure,
};

// The integer of the cell at the position as `view` gives the cell.
template <class View>
std::optional<std::int64_t> cellAt(const TableRow& row, std::optional<size_t> pos, View view) {
    if (!pos || *pos >= row.size()) return std::nullopt;
    return fromTableValue<std::int64_t>(view(row[*pos]));
}

bool takes(SemanticTableNonEda::Kind kind, const SemanticRow& r) {
    switch (kind) {
        case SemanticTableNonEda::Kind::WithStartle: return r.sem_startle == kStartleProbe;
        case SemanticTableNonEda::Kind::NonStartle: return r.sem_startle != kStartleProbe;
        case SemanticTableNonEda::Kind::LongMeasure: return r.sem_long == 1;
    }
    return false;
}

// A part as the rows of the input it takes, by their index, the heading row
// first (kNoRow for the empty heading of an empty table): the parts are
// written straight from the input, without copies of its rows.
constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
struct PartRows {
    SemanticTableNonEda::Kind kind;
    std::vector<std::size_t> rows;
};

const TableRow kNoHeading;

const TableRow& rowCells(const Table& table, std::size_t k) { return k == kNoRow ? kNoHeading : table[k]; }

// Which cells the split reads its marks from: the table's own (a table read
// from a file), or those the CSV reader gives back from the file the table
// has just been written to.
enum class MarksFrom { TableCells, CsvReadBack };

std::vector<PartRows> partRows(const Table& table, MarksFrom from) {
    // A heading position is that of a non-empty text, which reads back as the
    // same text in the same place: the heading needs no read-back view.
    const TableRow& heading = table.empty() ? kNoHeading : table.front();
    const auto startlePos = findHeading(heading, splitWord(SemanticTableNonEda::Kind::WithStartle));
    const auto longPos = findHeading(heading, "IsLong");
    // A cell that is not read back (an empty last one) would be blank: no
    // integer either way.
    auto mark = [from](const TableRow& row, std::optional<size_t> pos) {
        return from == MarksFrom::CsvReadBack
                   ? cellAt(row, pos, csvCellAsReadBack)
                   : cellAt(row, pos, [](const TableValue& v) -> const TableValue& { return v; });
    };

    std::vector<SemanticRow> marks;
    if (table.size() > 1) marks.reserve(table.size() - 1);
    for (size_t i = 1; i < table.size(); ++i)
        marks.push_back(SemanticRow{&table[i], mark(table[i], startlePos), mark(table[i], longPos)});

    std::vector<PartRows> parts;
    for (auto kind : kParts) {
        PartRows part{kind, {table.empty() ? kNoRow : 0}};
        for (size_t i = 0; i < marks.size(); ++i)
            if (takes(kind, marks[i])) part.rows.push_back(static_cast<std::size_t>(marks[i].sem_row - table.data()));
        parts.push_back(std::move(part));
    }
    return parts;
}

// Writes every part, its row k's line appended by appendLine(text, k).
template <class AppendLine>
void writeParts(const std::string& path, const std::vector<PartRows>& parts, AppendLine appendLine) {
    for (const PartRows& part : parts) {
        const std::string out = getTableName(path, part.kind);
        mkdir(takeDirectory(out));
        writeCsvLines(out, part.rows.size(),
                      [&](std::string& text, std::size_t i) { appendLine(text, part.rows[i]); });
    }
}

}  // namespace

std::string splitWord(SemanticTableNonEda::Kind kind) {
    switch (kind) {
        case SemanticTableNonEda::Kind::WithStartle: return "Startle";
        case SemanticTableNonEda::Kind::NonStartle: return "NonStartle";
        case SemanticTableNonEda::Kind::LongMeasure: return "Long";
    }
    return std::string();
}

std::vector<SemanticTableNonEda> splitTable(const Table& table) {
    std::vector<SemanticTableNonEda> parts;
    for (const PartRows& part : partRows(table, MarksFrom::TableCells)) {
        SemanticTableNonEda out{part.kind, {}};
        out.table.reserve(part.rows.size());
        for (std::size_t k : part.rows) {
            out.table.push_back(rowCells(table, k));
        }
        parts.push_back(std::move(out));
    }
    return parts;
}

std::string getTableName(const std::string& path, SemanticTableNonEda::Kind kind) {
    const PathParts parts = splitPath(path);
    const std::string word = splitWord(kind);
    std::vector<std::string> items = parts.pp_folder;
    items.push_back(word);
    items.push_back(parts.pp_name + "_" + word + csvExtension);
    return implode<std::string>(pathSeparator(parts.pp_type), items);
}

std::vector<std::string> splittedTableNames(const std::string& path) {
    std::vector<std::string> names;
    for (auto kind : kParts) names.push_back(getTableName(path, kind));
    return names;
}

void writeSplittedTables(const std::string& path, const Table& table) {
    writeParts(path, partRows(table, MarksFrom::TableCells),
               [&table](std::string& text, std::size_t k) { appendCsvLine(text, rowCells(table, k)); });
}

void writeSplittedTablesOfWrittenFile(const std::string& path, const Table& written, const CsvText& lines) {
    if (!csvReadsBackAsWritten(lines) || !opensForReading(path)) {
        writeSplittedTables(path, readTable(CSV{}, path).value());
        return;
    }
    writeParts(path, partRows(written, MarksFrom::CsvReadBack), [&lines](std::string& text, std::size_t k) {
        if (k != kNoRow) text += csvLineAsReadBack(lines.line(k));
    });
}

}  // namespace svx
