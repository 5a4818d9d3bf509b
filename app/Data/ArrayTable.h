#pragma once
// The random-access form of a table with headings: the headings as texts and
// the data cells in a two-dimensional array addressed by (row, column), both
// from 0; row 0 is the first data row under the headings.
//
// C++ spellings: `<>` -> combine.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "table/Data/TableValue.h"

namespace svx {

// A (row, column) position.
using CellIndex = std::pair<std::int64_t, std::int64_t>;

// A two-dimensional array of cells with inclusive bounds, stored row-major:
// cell (r, c) sits at (r - lower.row) * width + (c - lower.col). It holds
// cells only when both extents are at least 1.
class CellArray {
public:
    CellArray() : CellArray({0, 0}, {-1, -1}) {}
    // Every cell inside the bounds is TBlank.
    CellArray(CellIndex lower, CellIndex upper);
    // The cells in index order; their number must be the bounds' cell count.
    CellArray(CellIndex lower, CellIndex upper, std::vector<TableValue> cells);

    CellIndex lower() const { return lower_; }
    CellIndex upper() const { return upper_; }
    std::int64_t colCount() const { return extent(lower_.second, upper_.second); }

    bool inBounds(std::int64_t r, std::int64_t c) const {
        return r >= lower_.first && r <= upper_.first && c >= lower_.second && c <= upper_.second;
    }
    // The cell at (r, c); a position outside the bounds reads as TBlank.
    const TableValue& at(std::int64_t r, std::int64_t c) const;
    // The cell at (r, c), or null outside the bounds.
    TableValue* find(std::int64_t r, std::int64_t c);
    // Sets the cell at (r, c); a position outside the bounds is ignored.
    void set(std::int64_t r, std::int64_t c, TableValue v);

    // The cells in index order.
    const std::vector<TableValue>& cells() const { return cells_; }

    friend bool operator==(const CellArray&, const CellArray&) = default;

private:
    static std::int64_t extent(std::int64_t lo, std::int64_t hi) { return hi >= lo ? hi - lo + 1 : 0; }
    size_t offset(std::int64_t r, std::int64_t c) const {
        return static_cast<size_t>((r - lower_.first) * colCount() + (c - lower_.second));
    }

    CellIndex lower_;
    CellIndex upper_;
    std::vector<TableValue> cells_;
};

struct ArrayTable {
    std::vector<std::string> at_header;
    CellArray at_data;
    std::int64_t at_nRows = 0;
    std::int64_t at_nCols = 0;

    friend bool operator==(const ArrayTable&, const ArrayTable&) = default;
};

// ---- row form ---------------------------------------------------------------------

// The first row gives the headings (the text form of each cell), the others
// the data rows: short rows are filled with TBlank, cells beyond the headings
// are dropped. Absent for an empty sequence of rows.
std::optional<ArrayTable> atFromTable(const Table& rows);
// The same, taking the cells over from rows the caller gives up.
std::optional<ArrayTable> atFromTable(Table&& rows);
// The heading row (every heading a TString cell) and then the data rows.
Table atToTable(const ArrayTable& t);
// The data rows, cut from the cells in index order in runs of at_nCols.
Table atGetRows(const ArrayTable& t);
// A table of n rows of TBlank cells under the headings (n stored as given).
ArrayTable atNewTable(const std::vector<std::string>& headings, std::int64_t n);

// "Table (<rows>x<cols>)", the headings joined by " | ", 22 hyphens, then one
// line per row with the cells' text forms joined by " | "; every line ends
// with "\n".
std::string show(const ArrayTable& t);
std::string showsPrec(int precedence, const ArrayTable& t, const std::string& rest);
std::string showList(const std::vector<ArrayTable>& ts, const std::string& rest);

// ---- columns and updates ----------------------------------------------------------

// The index of the leftmost heading equal to the text (exact comparison).
std::optional<std::int64_t> atColIndex(const ArrayTable& t, const std::string& heading);
// The index of each text, in order; absent as soon as one is not found.
std::optional<std::vector<std::int64_t>> atColIndices(const ArrayTable& t, const std::vector<std::string>& headings);
// The cells of one column, row 0 first; absent for an index outside 0..at_nCols-1.
std::optional<std::vector<TableValue>> atGetCol(const ArrayTable& t, std::int64_t c);
// For every data row the cells at the given indices, in their order; absent
// when any index lies outside 0..at_nCols-1.
std::optional<Table> atGetCols(const ArrayTable& t, const std::vector<std::int64_t>& cs);

// A copy of the table with the cells replaced in the order of the updates
// (the last of several to one position wins). An update outside the table
// is skipped.
using CellUpdate = std::pair<CellIndex, TableValue>;
ArrayTable atUpdateTable(const std::vector<CellUpdate>& updates, const ArrayTable& t);

// ---- vertical merge ---------------------------------------------------------------

// The merge of tables in their order, before its cells are laid out: the rows
// of each table in turn, under the union of their headings (each distinct
// heading once, at its first occurrence; headings compare exactly). In a row,
// the cell under a heading is the one in the leftmost column of that heading
// in the row's own table, blank where that table has none. One table alone is
// taken as it is, repeated headings included. The row counts are the stored
// ones: the rows of a table start where the counts before it end.
// The tables are read, not copied: they must outlive the merge.
class TableMerge {
public:
    explicit TableMerge(std::vector<const ArrayTable*> tables);
    explicit TableMerge(const std::vector<ArrayTable>& tables);

    const std::vector<std::string>& headings() const { return headings_; }
    // The sum of the tables' row counts.
    std::int64_t rows() const { return rows_; }

    // One row of the merge.
    class Row {
    public:
        std::size_t size() const { return source_->size(); }
        // The cell under merged heading c; null for a blank one.
        const TableValue* cell(std::size_t c) const {
            const std::int64_t i = (*source_)[c];
            if (i < 0) return nullptr;
            if (cells_) return cells_ + i;
            if (!table_->at_data.inBounds(r_, i)) return nullptr;
            return &table_->at_data.at(r_, i);
        }

    private:
        friend class TableMerge;
        const ArrayTable* table_ = nullptr;
        std::int64_t r_ = 0;
        const std::vector<std::int64_t>* source_ = nullptr;
        // The row's cells side by side, when its table is laid out as its counts say.
        const TableValue* cells_ = nullptr;
    };
    // Row k of the merge, 0 <= k < rows(); cheapest when asked for in rising order.
    Row row(std::int64_t k);

private:
    std::vector<const ArrayTable*> tables_;
    std::vector<std::string> headings_;
    std::vector<std::vector<std::int64_t>> sources_;  // per table, its column under each heading (-1: none)
    std::vector<std::int64_t> offsets_;               // per table, the merged row of its row 0
    std::vector<std::int64_t> lowest_;                // per table, the lowest offset from it on
    std::vector<char> laidOut_;                       // per table, whether it is laid out as its counts say
    std::int64_t rows_ = 0;
    std::size_t at_ = 0;  // the table of the row asked for last
};

// The merge laid out as one table; the sequence must not be empty
// (std::invalid_argument otherwise).
ArrayTable mergeTables(const std::vector<const ArrayTable*>& tables);
// The same, taking the cells over from tables the caller gives up.
ArrayTable mergeTables(std::vector<ArrayTable>&& tables);

// The rows of a, then the rows of b, under the union of their headings; of
// repeated headings within one table only the leftmost column is kept.
ArrayTable atMerge(const ArrayTable& a, const ArrayTable& b);

inline ArrayTable combine(const ArrayTable& a, const ArrayTable& b) { return atMerge(a, b); }
// t1 <> (t2 <> (... <> tn)), which the merge's associativity makes one merge
// of all; the sequence must not be empty (std::invalid_argument otherwise).
ArrayTable sconcat(const std::vector<ArrayTable>& ts);
// n copies merged by repeated doubling; n must be at least 1
// (std::invalid_argument otherwise).
ArrayTable stimes(std::int64_t n, const ArrayTable& t);

}  // namespace svx
