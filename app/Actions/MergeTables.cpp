#include "Actions/MergeTables.h"

#include "Actions/BatchFiles.h"

#include <unordered_set>
#include <utility>

#include "Tables/LoadByExt.h"
#include "Tables/TableError.h"
#include "table/Data/Table/CSV.h"
#include "table/FileSystem.h"

namespace svx {

namespace {

Either<LangSet, ArrayTable> loadArrayTable(const std::string& path) {
    Failable<Table> rows = loadByExt(path);
    if (rows.isFail()) return Left<LangSet, ArrayTable>(LangSet::TError(rows.error().message()));
    std::optional<ArrayTable> table = atFromTable(std::move(rows).value());
    if (!table) return Left<LangSet, ArrayTable>(LangSet::TError(TableError::TeStartNotFound().message()));
    return Right<LangSet, ArrayTable>(std::move(*table));
}

// The headings, then every data row, one line each. Written row by row from
// the array, so that a table without headings keeps its (empty) rows.
void writeMergedTable(const std::string& path, const ArrayTable& t) {
    TextFileWriter file(path);
    TableRow headings;
    headings.reserve(t.at_header.size());
    for (const auto& h : t.at_header) headings.push_back(TableValue::TString(h));
    file.write(csvLine(headings) + "\n");
    TableRow row;
    for (std::int64_t r = 0; r < t.at_nRows; ++r) {
        row.clear();
        for (std::int64_t c = 0; c < t.at_nCols; ++c) row.push_back(t.at_data.at(r, c));
        file.write(csvLine(row) + "\n");
    }
    file.commit();
}

}  // namespace

Either<LangSet, ArrayTable> mergeTableFiles(const std::vector<std::string>& paths) {
    // Every table is loaded before any is merged: merging the next table into
    // the gathered one re-lays out all rows gathered so far whenever it brings
    // a new heading, which would make many tables cost quadratic time. Known
    // up front, the union of all headings is the layout from the start, and
    // each merge only appends the new table's rows.
    std::vector<ArrayTable> tables;
    tables.reserve(paths.size());
    for (const auto& path : paths) {
        auto loaded = loadArrayTable(path);
        if (loaded.index() == 0) return loaded;
        tables.push_back(std::get<1>(std::move(loaded)));
    }
    if (tables.empty()) return Right<LangSet, ArrayTable>(ArrayTable{});
    if (tables.size() == 1) return Right<LangSet, ArrayTable>(std::move(tables.front()));

    std::vector<std::string> headings;
    std::unordered_set<std::string> seen;
    for (const auto& t : tables)
        for (const auto& h : t.at_header)
            if (seen.insert(h).second) headings.push_back(h);

    ArrayTable merged = atNewTable(headings, 0);
    for (auto& t : tables) {
        merged = atMerge(std::move(merged), t);
        t = ArrayTable{};
    }
    return Right<LangSet, ArrayTable>(std::move(merged));
}

LangSet saveMergedTables(const std::vector<std::string>& paths, const std::string& chosen,
                         const OverwriteGuard& guard) {
    const std::string out = addCsvExtension(chosen);
    std::vector<std::string> asked;
    if (out != chosen) asked.push_back(out);
    const std::optional<LangSet> answer = guard(asked, [&]() -> std::optional<LangSet> {
        auto merged = mergeTableFiles(paths);
        if (merged.index() == 0) return std::get<0>(std::move(merged));
        writeMergedTable(out, std::get<1>(merged));
        return std::nullopt;
    });
    return answer ? *answer : LangSet::TOk;
}

}  // namespace svx
