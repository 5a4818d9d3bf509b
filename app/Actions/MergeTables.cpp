#include "Actions/MergeTables.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "Actions/BatchFiles.h"
#include "Tables/LoadByExt.h"
#include "Tables/TableError.h"
#include "table/Data/Table/CSV.h"
#include "table/FileSystem.h"

namespace svx {

namespace {

Either<LangSet, ArrayTable> loadArrayTable(const std::string& path) {
    Failable<Table> rows = loadByExt(path);
    if (rows.isFail()) return Left<LangSet, ArrayTable>(LangSet::TError(rows.error().message()));
    std::optional<ArrayTable> table;
    try {
        table = atFromTable(std::move(rows).value());
    } catch (const std::bad_alloc&) {
        throw outOfMemory(path);
    }
    if (!table) return Left<LangSet, ArrayTable>(LangSet::TError(TableError::TeStartNotFound().message()));
    return Right<LangSet, ArrayTable>(std::move(*table));
}

// The listed tables with the merged headings and, for each table, the column
// that serves each merged heading (-1 where the table has none): the merge
// without its cells laid out, from which the merged file is written row by
// row. The tables hold no blanks for the headings they lack, so this takes
// less memory than the merged cells.
struct Gathered {
    std::vector<std::string> headings;
    std::vector<ArrayTable> tables;
    std::vector<std::vector<std::int64_t>> sources;
    std::int64_t rows = 0;
};

Either<LangSet, Gathered> gatherTables(const std::vector<std::string>& paths) {
    Gathered g;
    g.tables.reserve(paths.size());
    for (const auto& path : paths) {
        auto loaded = loadArrayTable(path);
        if (loaded.index() == 0) return Left<LangSet, Gathered>(std::get<0>(std::move(loaded)));
        g.tables.push_back(std::get<1>(std::move(loaded)));
    }
    if (g.tables.size() == 1) {
        // A single table is taken as it is, a repeated heading included.
        const ArrayTable& t = g.tables.front();
        g.headings = t.at_header;
        std::vector<std::int64_t> all(static_cast<size_t>(t.at_nCols));
        for (std::int64_t c = 0; c < t.at_nCols; ++c) all[static_cast<size_t>(c)] = c;
        g.sources.push_back(std::move(all));
        g.rows = t.at_nRows;
        return Right<LangSet, Gathered>(std::move(g));
    }
    std::unordered_map<std::string, size_t> index;
    for (const auto& t : g.tables)
        for (const auto& h : t.at_header)
            if (index.emplace(h, g.headings.size()).second) g.headings.push_back(h);
    for (const auto& t : g.tables) {
        // Of repeated headings in one table the leftmost column serves.
        std::vector<std::int64_t> source(g.headings.size(), -1);
        for (std::int64_t c = t.at_nCols - 1; c >= 0; --c) source[index.at(t.at_header[static_cast<size_t>(c)])] = c;
        g.sources.push_back(std::move(source));
        g.rows += t.at_nRows;
    }
    return Right<LangSet, Gathered>(std::move(g));
}

// Hands every row of the merge, table by table in list order, to
// `row(in, source)`: `in` points at the row's first cell (null in a table
// without columns), whose cells lie side by side, and `source` gives the
// table's column that serves each merged heading (-1 for none). Each table
// is given up once its rows have been handed on, and so may its cells be.
template <class Row>
void forEachMergedRow(Gathered& g, Row&& row) {
    for (size_t k = 0; k < g.tables.size(); ++k) {
        ArrayTable& t = g.tables[k];
        for (std::int64_t r = 0; r < t.at_nRows; ++r) row(t.at_nCols > 0 ? t.at_data.find(r, 0) : nullptr, g.sources[k]);
        t = ArrayTable{};
    }
}

TableRow headingRow(const std::vector<std::string>& headings) {
    TableRow row;
    row.reserve(headings.size());
    for (const auto& h : headings) row.push_back(TableValue::TString(h));
    return row;
}

}  // namespace

Either<LangSet, ArrayTable> mergeTableFiles(const std::vector<std::string>& paths) {
    auto gathered = gatherTables(paths);
    if (gathered.index() == 0) return Left<LangSet, ArrayTable>(std::get<0>(std::move(gathered)));
    Gathered& g = std::get<1>(gathered);
    ArrayTable merged;
    merged.at_nRows = g.rows;
    merged.at_nCols = static_cast<std::int64_t>(g.headings.size());
    std::vector<TableValue> cells;
    cells.reserve(static_cast<size_t>(merged.at_nRows * merged.at_nCols));
    forEachMergedRow(g, [&cells](TableValue* in, const std::vector<std::int64_t>& source) {
        for (const std::int64_t c : source) cells.push_back(in && c >= 0 ? std::move(in[c]) : TableValue());
    });
    merged.at_header = std::move(g.headings);
    merged.at_data = CellArray({0, 0}, {merged.at_nRows - 1, merged.at_nCols - 1}, std::move(cells));
    return Right<LangSet, ArrayTable>(std::move(merged));
}

LangSet saveMergedTables(const std::vector<std::string>& paths, const std::string& chosen,
                         const OverwriteGuard& guard) {
    const std::string out = addCsvExtension(chosen);
    // Refused before any table is loaded, also when the chooser asked.
    refuseSpecialFile(out);
    std::vector<std::string> asked;
    if (out != chosen) asked.push_back(out);
    const std::optional<LangSet> answer = guard(asked, [&]() -> std::optional<LangSet> {
        auto gathered = gatherTables(paths);
        if (gathered.index() == 0) return std::get<0>(std::move(gathered));
        Gathered& g = std::get<1>(gathered);
        // The file replaces the target only once it is complete.
        TextFileWriter file(out);
        std::string chunk = csvLine(headingRow(g.headings)) + "\n";
        forEachMergedRow(g, [&](const TableValue* in, const std::vector<std::int64_t>& source) {
            for (size_t c = 0; c < source.size(); ++c) {
                if (c) chunk += ';';
                if (in && source[c] >= 0) appendCsvCell(chunk, in[source[c]]);
            }
            chunk += '\n';
            if (chunk.size() >= (size_t{1} << 16)) {
                file.write(chunk);
                chunk.clear();
            }
        });
        file.write(chunk);
        file.commit();
        return std::nullopt;
    });
    return answer ? *answer : LangSet::TOk;
}

}  // namespace svx
