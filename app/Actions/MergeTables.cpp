/*
 * Loads the listed tables in order and joins them below one another, either as one table in memory
 * or streamed into a CSV file. Both ways go through loadArrayTables, so a bad path gives the same
 * message in each. Index 0 of an Either holds that message and index 1 the tables. Exhausted
 * memory during the conversion travels as an exception, not as a message.
 */
#include "Actions/MergeTables.h"

#include <cstdint>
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
        // The conversion allocates a second store for the cells, so running out of memory here is
        // reported with the path of the table concerned.
        table = atFromTable(std::move(rows).value());
    } catch (const std::bad_alloc&) {
        throw outOfMemory(path);
    }
    // Empty only when the file gave no row at all; a lone heading row passes as a table with zero
    // data rows.
    if (!table) return Left<LangSet, ArrayTable>(LangSet::TError(TableError::TeStartNotFound().message()));
    return Right<LangSet, ArrayTable>(std::move(*table));
}

// The table of every path, in list order, or the message of the first path
// that fails (the paths after it are not read).
Either<LangSet, std::vector<ArrayTable>> loadArrayTables(const std::vector<std::string>& paths) {
    std::vector<ArrayTable> tables;
    tables.reserve(paths.size());
    for (const auto& path : paths) {
        auto loaded = loadArrayTable(path);
        if (loaded.index() == 0) return Left<LangSet, std::vector<ArrayTable>>(std::get<0>(std::move(loaded)));
        tables.push_back(std::get<1>(std::move(loaded)));
    }
    return Right<LangSet, std::vector<ArrayTable>>(std::move(tables));
}

TableRow headingRow(const std::vector<std::string>& headings) {
    TableRow row;
    row.reserve(headings.size());
    for (const auto& h : headings) row.push_back(TableValue::TString(h));
    return row;
}

}  // namespace

Either<LangSet, ArrayTable> mergeTableFiles(const std::vector<std::string>& paths) {
    auto loaded = loadArrayTables(paths);
    if (loaded.index() == 0) return Left<LangSet, ArrayTable>(std::get<0>(std::move(loaded)));
    return Right<LangSet, ArrayTable>(mergeTables(std::get<1>(std::move(loaded))));
}

LangSet saveMergedTables(const std::vector<std::string>& paths, const std::string& chosen,
                         const OverwriteGuard& guard) {
    const std::string out = addCsvExtension(chosen);
    // Refused before any table is loaded, also when the chooser asked.
    refuseSpecialFile(out);
    std::vector<std::string> asked;
    // With "sum" chosen, "sum.csv" is asked about here; with "sum.csv" chosen the list stays
    // empty.
    if (out != chosen) asked.push_back(out);
    const std::optional<LangSet> answer = guard(asked, [&]() -> std::optional<LangSet> {
        auto loaded = loadArrayTables(paths);
        // Returning before writeCsvLines leaves the target file untouched.
        if (loaded.index() == 0) return std::get<0>(std::move(loaded));
        // The merged file is written row by row from the tables, without the
        // merged cells laid out in memory first.
        TableMerge merge(std::get<1>(loaded));
        const TableRow headings = headingRow(merge.headings());
        writeCsvLines(out, 1 + static_cast<std::size_t>(merge.rows()), [&](std::string& text, std::size_t k) {
            if (k == 0) {
                appendCsvLine(text, headings);
            } else {
                // The row points into `merge` and the tables in `loaded`, so both must live until
                // the writing ends.
                const TableMerge::Row row = merge.row(static_cast<std::int64_t>(k - 1));
                appendCsvLineOf(text, row.size(), [&row](std::size_t c) { return row.cell(c); });
            }
        });
        return std::nullopt;
    });
    return answer ? *answer : LangSet::TOk;
}

}  // namespace svx
