#include "Tables/SplitTable.h"

#include "Tables/NonEdaTable/Row.h"
#include "table/Data/FilePath.h"
#include "table/Data/Table/CSV.h"
#include "table/Tools.h"

namespace svx {

namespace {

constexpr std::array<SemanticTableNonEda::Kind, 3> kParts = {
    SemanticTableNonEda::Kind::WithStartle,
    SemanticTableNonEda::Kind::NonStartle,
    SemanticTableNonEda::Kind::LongMeasure,
};

std::optional<std::int64_t> cellAt(const TableRow& row, std::optional<size_t> pos) {
    if (!pos || *pos >= row.size()) return std::nullopt;
    return fromTableValue<std::int64_t>(row[*pos]);
}

bool takes(SemanticTableNonEda::Kind kind, const SemanticRow& r) {
    switch (kind) {
        case SemanticTableNonEda::Kind::WithStartle: return r.sem_startle == kStartleProbe;
        case SemanticTableNonEda::Kind::NonStartle: return r.sem_startle != kStartleProbe;
        case SemanticTableNonEda::Kind::LongMeasure: return r.sem_long == 1;
    }
    return false;
}

const TableRow kNoHeading;

// A part as the rows of the input it takes, the heading row first: the parts
// are written straight from the input, without copies of its rows.
struct PartRows {
    SemanticTableNonEda::Kind kind;
    std::vector<const TableRow*> rows;
};

std::vector<PartRows> partRows(const Table& table) {
    const TableRow& heading = table.empty() ? kNoHeading : table.front();
    const auto startlePos = findHeading(heading, splitWord(SemanticTableNonEda::Kind::WithStartle));
    const auto longPos = findHeading(heading, "IsLong");

    std::vector<SemanticRow> marks;
    if (table.size() > 1) marks.reserve(table.size() - 1);
    for (size_t i = 1; i < table.size(); ++i)
        marks.push_back(SemanticRow{&table[i], cellAt(table[i], startlePos), cellAt(table[i], longPos)});

    std::vector<PartRows> parts;
    for (auto kind : kParts) {
        PartRows part{kind, {&heading}};
        for (size_t i = 0; i < marks.size(); ++i)
            if (takes(kind, marks[i])) part.rows.push_back(marks[i].sem_row);
        parts.push_back(std::move(part));
    }
    return parts;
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
    for (const PartRows& part : partRows(table)) {
        SemanticTableNonEda out{part.kind, {}};
        out.table.reserve(part.rows.size());
        for (const TableRow* row : part.rows) out.table.push_back(*row);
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
    for (const PartRows& part : partRows(table)) {
        const std::string out = getTableName(path, part.kind);
        mkdir(takeDirectory(out));
        writeTableRows(CSV{}, out, part.rows);
    }
}

}  // namespace svx
