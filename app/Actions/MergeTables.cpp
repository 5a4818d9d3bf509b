#include "Actions/MergeTables.h"

#include <sys/mman.h>

#include <cstdint>
#include <filesystem>
#include <new>
#include <stdexcept>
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

// The merge built while the tables are read: each table's rows go into one
// cell array as soon as it is loaded and the table is given up, so a merge
// holds its cells once and not a second time in the tables it came from.
// Rows are laid out at the width of the headings known so far; when a table
// brings new headings, the rows before it are widened at once while that is
// cheap next to the table's own cells, else once at the end, which keeps the
// whole merge linear in the cells however many tables bring new headings.
class MergedCells {
public:
    // `guessCells` only spares growing the array; 0 for no guess.
    void add(Table&& rows, size_t guessCells) {
        std::vector<std::int64_t> target(rows[0].size());
        {
            const size_t known = headings_.size();
            for (size_t c = 0; c < rows[0].size(); ++c) {
                std::string h = show(rows[0][c]);
                const auto [at, added] = index_.emplace(h, headings_.size());
                if (added) headings_.push_back(std::move(h));
                target[c] = static_cast<std::int64_t>(at->second);
            }
            // Of repeated headings in one table the leftmost column serves.
            for (size_t c = 0; c < target.size(); ++c)
                for (size_t d = 0; d < c; ++d)
                    if (target[d] == target[c]) {
                        target[c] = -1;
                        break;
                    }
            const size_t width = headings_.size();
            const size_t newCells = (rows.size() - 1) * width;
            if (width > known && !segments_.empty() && cells_.size() <= kEagerFactor * newCells) widen(width);
            if (guessCells > cells_.capacity()) reserveGuess(guessCells);
        }
        const size_t width = headings_.size();
        const size_t nRows = rows.size() - 1;
        if (segments_.empty() || segments_.back().width != width)
            segments_.push_back({cells_.size(), nRows_, 0, width});
        const size_t base = cells_.size();
        cells_.resize(base + nRows * width);
        TableValue* out = cells_.data() + base;
        for (size_t r = 1; r < rows.size(); ++r, out += width) {
            TableRow& row = rows[r];
            const size_t have = std::min(row.size(), target.size());
            for (size_t c = 0; c < have; ++c)
                if (target[c] >= 0) out[target[c]] = std::move(row[c]);
        }
        segments_.back().rows += nRows;
        nRows_ += nRows;
    }

    ArrayTable finish() && {
        widen(headings_.size());
        ArrayTable merged;
        merged.at_nRows = static_cast<std::int64_t>(nRows_);
        merged.at_nCols = static_cast<std::int64_t>(headings_.size());
        merged.at_header = std::move(headings_);
        merged.at_data = CellArray({0, 0}, {merged.at_nRows - 1, merged.at_nCols - 1}, std::move(cells_));
        return merged;
    }

private:
    struct Segment {
        size_t start;     // its first cell
        size_t firstRow;  // its first row in the merge
        size_t rows;
        size_t width;
    };
    static constexpr size_t kEagerFactor = 4;

    // Lays every row out at the given width, in place: working from the last
    // row back, a row only ever moves towards the end, onto cells already
    // moved away (which are left blank).
    void widen(size_t width) {
        if (segments_.size() == 1 && segments_.front().width == width) return;
        cells_.resize(nRows_ * width);
        for (size_t k = segments_.size(); k-- > 0;) {
            const Segment& s = segments_[k];
            for (size_t r = s.rows; r-- > 0;) {
                const size_t from = s.start + r * s.width, to = (s.firstRow + r) * width;
                if (from == to) continue;
                for (size_t c = s.width; c-- > 0;) cells_[to + c] = std::move(cells_[from + c]);
            }
        }
        segments_.assign(1, Segment{0, 0, nRows_, width});
    }

    // A large merged table is written once, cell by cell: large pages spare
    // the system a fault for every few hundred cells. Only advice; nothing
    // depends on it, nor on the guess being reserved at all.
    void reserveGuess(size_t cells) {
        try {
            cells_.reserve(cells);
        } catch (const std::bad_alloc&) {
            return;
        } catch (const std::length_error&) {
            return;
        }
        constexpr std::uintptr_t page = 4096;
        const auto start = reinterpret_cast<std::uintptr_t>(cells_.data());
        const auto from = (start + page - 1) & ~(page - 1);
        const auto to = (start + cells_.capacity() * sizeof(TableValue)) & ~(page - 1);
        if (to > from + (std::uintptr_t{2} << 20))
            (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }

    std::vector<std::string> headings_;
    std::unordered_map<std::string, size_t> index_;
    std::vector<TableValue> cells_;
    std::vector<Segment> segments_;  // consecutive runs of rows laid out at one width
    size_t nRows_ = 0;
};

// A guess of the merge's cells from the first table and the sizes of the
// files: tables of one batch are alike, and headings the first table lacks
// get room too. 0 when there is nothing to go by.
size_t guessMergedCells(const std::vector<std::string>& paths, size_t firstCells) {
    std::error_code ec;
    const auto firstSize = std::filesystem::file_size(paths.front(), ec);
    if (ec || firstSize == 0 || firstCells == 0) return 0;
    double bytes = 0;
    for (const auto& p : paths) {
        const auto size = std::filesystem::file_size(p, ec);
        if (!ec) bytes += static_cast<double>(size);
    }
    const double guess = 2.0 * static_cast<double>(firstCells) * bytes / static_cast<double>(firstSize);
    return guess < 1e12 ? static_cast<size_t>(guess) : 0;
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

TableRow headingRow(const std::vector<std::string>& headings) {
    TableRow row;
    row.reserve(headings.size());
    for (const auto& h : headings) row.push_back(TableValue::TString(h));
    return row;
}

}  // namespace

Either<LangSet, ArrayTable> mergeTableFiles(const std::vector<std::string>& paths) {
    if (paths.size() == 1) return loadArrayTable(paths.front());
    MergedCells merged;
    for (size_t i = 0; i < paths.size(); ++i) {
        Failable<Table> rows = loadByExt(paths[i]);
        if (rows.isFail()) return Left<LangSet, ArrayTable>(LangSet::TError(rows.error().message()));
        if (rows.value().empty())
            return Left<LangSet, ArrayTable>(LangSet::TError(TableError::TeStartNotFound().message()));
        const size_t cells = (rows.value().size() - 1) * rows.value().front().size();
        merged.add(std::move(rows).value(), i == 0 ? guessMergedCells(paths, cells) : 0);
    }
    return Right<LangSet, ArrayTable>(std::move(merged).finish());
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
        for (size_t k = 0; k < g.tables.size(); ++k) {
            ArrayTable& t = g.tables[k];
            const auto& source = g.sources[k];
            for (std::int64_t r = 0; r < t.at_nRows; ++r) {
                // The row's cells lie side by side from its first one.
                const TableValue* in = t.at_nCols > 0 ? t.at_data.find(r, 0) : nullptr;
                for (size_t c = 0; c < source.size(); ++c) {
                    if (c) chunk += ';';
                    if (in && source[c] >= 0) appendCsvCell(chunk, in[source[c]]);
                }
                chunk += '\n';
                if (chunk.size() >= (size_t{1} << 16)) {
                    file.write(chunk);
                    chunk.clear();
                }
            }
            t = ArrayTable{};
        }
        file.write(chunk);
        file.commit();
        return std::nullopt;
    });
    return answer ? *answer : LangSet::TOk;
}

}  // namespace svx
