/*
 * Turns tables in row form into a heading list plus one block of cells stored row after row, and
 * back, and merges such tables vertically. CellArray's at and set check bounds: a read outside
 * gives a blank, a write outside is dropped. TableMerge first works out how the columns and rows
 * of its tables map into the result, then serves one merged row at a time, which layOut collects
 * into a new table. It holds pointers to the tables, so they must outlive it.
 */
#include "Data/ArrayTable.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "Data/Semigroup.h"

#include "table/Data/NumberText.h"
#include "table/Tools.h"

namespace svx {

namespace {

// One static cell, so that at() can return a reference for a position outside the bounds.
const TableValue& blankCell() {
    static const TableValue blank;
    return blank;
}

// Both bounds are inclusive: (0, 0) to (2, 1) makes 3 x 2 = 6 cells. An upper bound below the
// lower one counts as zero, which is how a table without rows, upper row -1, gets an empty store.
size_t cellCount(CellIndex lower, CellIndex upper) {
    const std::int64_t rows = upper.first >= lower.first ? upper.first - lower.first + 1 : 0;
    const std::int64_t cols = upper.second >= lower.second ? upper.second - lower.second + 1 : 0;
    return static_cast<size_t>(rows) * static_cast<size_t>(cols);
}

// The data bounds of a table of n rows and k columns.
CellIndex upperCorner(std::int64_t n, std::int64_t k) { return {n - 1, k - 1}; }

// The first row fixes the column count. Under two headings, a row of three cells loses its third
// and a row of one cell gets a blank added, so the store stays rectangular.
template <class Rows>
std::optional<ArrayTable> fromRows(Rows&& rows) {
    if (rows.empty()) return std::nullopt;
    ArrayTable t;
    t.at_header.reserve(rows[0].size());
    for (const auto& cell : rows[0]) t.at_header.push_back(show(cell));
    const size_t nCols = t.at_header.size();
    const size_t nRows = rows.size() - 1;
    std::vector<TableValue> cells;
    cells.reserve(nCols * nRows);
    for (size_t r = 1; r < rows.size(); ++r) {
        auto& row = rows[r];
        const size_t have = std::min(row.size(), nCols);
        for (size_t c = 0; c < have; ++c) {
            // Rows is a reference type only when the caller passed an lvalue; those cells must be
            // copied, while a temporary table gives its cells up.
            if constexpr (std::is_lvalue_reference_v<Rows>)
                cells.push_back(row[c]);
            else
                cells.push_back(std::move(row[c]));
        }
        for (size_t c = have; c < nCols; ++c) cells.emplace_back();
    }
    t.at_nRows = static_cast<std::int64_t>(nRows);
    t.at_nCols = static_cast<std::int64_t>(nCols);
    t.at_data = CellArray({0, 0}, upperCorner(t.at_nRows, t.at_nCols), std::move(cells));
    return t;
}

// The lowest column of `header` whose heading is `h`, or -1.
std::int64_t sourceColumn(const std::vector<std::string>& header, const std::string& h) {
    const auto at = findHeading(header, h);
    return at ? static_cast<std::int64_t>(*at) : -1;
}

// A table whose store is laid out as its counts say, from (0, 0).
bool wellFormed(const ArrayTable& t) {
    return t.at_nRows >= 0 && t.at_nCols >= 0 && static_cast<std::int64_t>(t.at_header.size()) == t.at_nCols &&
           t.at_data.lower() == CellIndex{0, 0} && t.at_data.upper() == upperCorner(t.at_nRows, t.at_nCols);
}

// The pointers go into the given vector, which must neither grow nor be destroyed while they are
// in use.
std::vector<const ArrayTable*> addressesOf(const std::vector<ArrayTable>& tables) {
    std::vector<const ArrayTable*> out;
    out.reserve(tables.size());
    for (const ArrayTable& t : tables) out.push_back(&t);
    return out;
}

// The merge laid out, each cell copied, or taken over from tables given up.
template <bool Take>
ArrayTable layOut(const std::vector<const ArrayTable*>& tables) {
    TableMerge merge(tables);
    ArrayTable m;
    m.at_nRows = merge.rows();
    m.at_nCols = static_cast<std::int64_t>(merge.headings().size());
    const CellIndex upper = upperCorner(m.at_nRows, m.at_nCols);
    std::vector<TableValue> cells;
    cells.reserve(cellCount({0, 0}, upper));
    // Without columns there are no cells to collect, but the row count set above is kept.
    if (m.at_nCols > 0) {
        for (std::int64_t k = 0; k < m.at_nRows; ++k) {
            const TableMerge::Row row = merge.row(k);
            for (size_t c = 0; c < row.size(); ++c) {
                // Null stands for a merged column without a cell in this row's table and becomes a
                // blank.
                const TableValue* v = row.cell(c);
                if (!v)
                    cells.emplace_back();
                else if constexpr (Take)
                    // The tables are the caller's, given up, and each of
                    // their cells serves one merged cell at most.
                    cells.push_back(std::move(*const_cast<TableValue*>(v)));
                else
                    cells.push_back(*v);
            }
        }
    }
    m.at_header = merge.headings();
    m.at_data = CellArray({0, 0}, upper, std::move(cells));
    return m;
}

}  // namespace

// ---- the array ----------------------------------------------------------------------

CellArray::CellArray(CellIndex lower, CellIndex upper)
    : lower_(lower), upper_(upper), cells_(cellCount(lower, upper)) {}

CellArray::CellArray(CellIndex lower, CellIndex upper, std::vector<TableValue> cells)
    : lower_(lower), upper_(upper), cells_(std::move(cells)) {
    // Keeps the store and its bounds in step; TableMerge::row computes addresses from the counts
    // and depends on this.
    if (cells_.size() != cellCount(lower, upper)) throw std::logic_error("CellArray: cell count does not match bounds");
}

const TableValue& CellArray::at(std::int64_t r, std::int64_t c) const {
    if (!inBounds(r, c)) return blankCell();
    return cells_[offset(r, c)];
}

TableValue* CellArray::find(std::int64_t r, std::int64_t c) {
    if (!inBounds(r, c)) return nullptr;
    return &cells_[offset(r, c)];
}

void CellArray::set(std::int64_t r, std::int64_t c, TableValue v) {
    if (TableValue* p = find(r, c)) *p = std::move(v);
}

// ---- row form -------------------------------------------------------------------------

std::optional<ArrayTable> atFromTable(const Table& rows) { return fromRows(rows); }
std::optional<ArrayTable> atFromTable(Table&& rows) { return fromRows(std::move(rows)); }

Table atGetRows(const ArrayTable& t) {
    Table rows;
    // A width of zero would divide by zero below and never advance the loop, so a table without
    // columns gives no rows, whatever its row count.
    if (t.at_nCols <= 0) return rows;
    const auto& cells = t.at_data.cells();
    const size_t width = static_cast<size_t>(t.at_nCols);
    rows.reserve(cells.size() / width + 1);
    // Six cells of width 2 are cut at positions 0, 2 and 4.
    for (size_t pos = 0; pos < cells.size(); pos += width) {
        const size_t end = std::min(cells.size(), pos + width);
        rows.emplace_back(cells.begin() + static_cast<std::ptrdiff_t>(pos),
                          cells.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return rows;
}

// The headings come back as text cells, also where the source row held another kind of value.
// Without data the result is the heading row alone.
Table atToTable(const ArrayTable& t) {
    Table rows;
    TableRow heading;
    heading.reserve(t.at_header.size());
    for (const auto& h : t.at_header) heading.push_back(TableValue::TString(h));
    Table data = atGetRows(t);
    rows.reserve(data.size() + 1);
    rows.push_back(std::move(heading));
    for (auto& r : data) rows.push_back(std::move(r));
    return rows;
}

// All n rows start with default cells. A negative n gives an empty store, yet at_nRows keeps the
// negative number.
ArrayTable atNewTable(const std::vector<std::string>& headings, std::int64_t n) {
    ArrayTable t;
    t.at_header = headings;
    t.at_nCols = static_cast<std::int64_t>(headings.size());
    t.at_nRows = n;
    t.at_data = CellArray({0, 0}, upperCorner(n, t.at_nCols));
    return t;
}

std::string show(const ArrayTable& t) {
    std::string out = "Table (" + integerText(t.at_nRows) + "x" + integerText(t.at_nCols) + ")\n";
    out += implode(" | ", t.at_header);
    out += "\n----------------------\n";
    for (const auto& row : atGetRows(t)) {
        std::vector<std::string> texts;
        texts.reserve(row.size());
        for (const auto& cell : row) texts.push_back(show(cell));
        out += implode(" | ", texts);
        out += '\n';
    }
    return out;
}

// The precedence is ignored, as the text is never put in parentheses.
std::string showsPrec(int, const ArrayTable& t, const std::string& rest) { return show(t) + rest; }

std::string showList(const std::vector<ArrayTable>& ts, const std::string& rest) {
    std::string out = "[";
    for (size_t i = 0; i < ts.size(); ++i) {
        if (i) out += ',';
        out += show(ts[i]);
    }
    return out + "]" + rest;
}

// ---- columns and updates --------------------------------------------------------------

std::optional<std::int64_t> atColIndex(const ArrayTable& t, const std::string& heading) {
    const std::int64_t i = sourceColumn(t.at_header, heading);
    if (i < 0) return std::nullopt;
    return i;
}

// All or nothing: one unknown heading makes the whole answer empty. Indices follow the order asked
// for, and a heading asked for twice appears twice.
std::optional<std::vector<std::int64_t>> atColIndices(const ArrayTable& t, const std::vector<std::string>& headings) {
    std::vector<std::int64_t> out;
    out.reserve(headings.size());
    for (const auto& h : headings) {
        auto i = atColIndex(t, h);
        if (!i) return std::nullopt;
        out.push_back(*i);
    }
    return out;
}

// An index outside the columns gives no value, whereas a valid column of a table without rows
// gives an empty vector.
std::optional<std::vector<TableValue>> atGetCol(const ArrayTable& t, std::int64_t c) {
    if (c < 0 || c >= t.at_nCols) return std::nullopt;
    std::vector<TableValue> out;
    for (std::int64_t r = 0; r < t.at_nRows; ++r) out.push_back(t.at_data.at(r, c));
    return out;
}

std::optional<Table> atGetCols(const ArrayTable& t, const std::vector<std::int64_t>& cs) {
    // Checked before any row is built, because at() would quietly return blanks for a wrong
    // column.
    for (std::int64_t c : cs)
        if (c < 0 || c >= t.at_nCols) return std::nullopt;
    Table out;
    for (std::int64_t r = 0; r < t.at_nRows; ++r) {
        TableRow row;
        row.reserve(cs.size());
        for (std::int64_t c : cs) row.push_back(t.at_data.at(r, c));
        out.push_back(std::move(row));
    }
    return out;
}

// Works on a copy. Updates apply in order, so the last one for a position wins, and those outside
// the table are dropped by set.
ArrayTable atUpdateTable(const std::vector<CellUpdate>& updates, const ArrayTable& t) {
    ArrayTable out = t;
    for (const auto& [pos, value] : updates) out.at_data.set(pos.first, pos.second, value);
    return out;
}

// ---- vertical merge ---------------------------------------------------------------------

TableMerge::TableMerge(std::vector<const ArrayTable*> tables) : tables_(std::move(tables)) {
    if (tables_.size() == 1) {
        // One table is taken as it is, a repeated heading included.
        headings_ = tables_[0]->at_header;
        std::vector<std::int64_t> all(headings_.size());
        for (size_t c = 0; c < all.size(); ++c) all[c] = static_cast<std::int64_t>(c);
        sources_.push_back(std::move(all));
    } else {
        // The keys view the heading texts inside the source tables, not those in headings_, whose
        // strings may move when that vector grows. Headings are numbered in order of first
        // appearance.
        std::unordered_map<std::string_view, size_t> index;
        for (const ArrayTable* t : tables_)
            for (const auto& h : t->at_header)
                if (index.emplace(h, headings_.size()).second) headings_.push_back(h);
        // Each source list maps a merged column to the table's own column, or to -1 if the table
        // lacks it. Headings A, B and then B, C merge to A, B, C with the lists 0, 1, -1 and -1,
        // 0, 1.
        for (const ArrayTable* t : tables_) {
            // Of repeated headings in one table the leftmost column serves.
            std::vector<std::int64_t> source(headings_.size(), -1);
            // Runs from right to left so that the leftmost column is written last: for A, B, A the
            // entry for A is first 2, then 0.
            for (size_t c = t->at_header.size(); c-- > 0;)
                source[index.at(t->at_header[c])] = static_cast<std::int64_t>(c);
            sources_.push_back(std::move(source));
        }
    }
    for (const ArrayTable* t : tables_) {
        // The offset is taken before the table's own rows are added: counts 2 and 3 give offsets 0
        // and 2.
        offsets_.push_back(rows_);
        rows_ += t->at_nRows;
        laidOut_.push_back(wellFormed(*t));
    }
    // Becomes the smallest offset from each table to the end, which never falls even if the
    // offsets do. Row counts 2, -1, 3 give offsets 0, 2, 1 and lowest values 0, 1, 1, so merged
    // row 1 is row 0 of the third table.
    lowest_ = offsets_;
    for (size_t j = lowest_.size(); j-- > 1;) lowest_[j - 1] = std::min(lowest_[j - 1], lowest_[j]);
}

TableMerge::TableMerge(const std::vector<ArrayTable>& tables) : TableMerge(addressesOf(tables)) {}

// Needs at least one table. The call moves at_, so one TableMerge must not serve two threads at
// once; rising k passes over each table only once. The returned row points into this object and
// its tables.
TableMerge::Row TableMerge::row(std::int64_t k) {
    // Row k belongs to the last table whose rows start at k or before: what
    // merging the tables one after another gives, also where a stored count
    // is negative. The lowest offsets from each table on rise with the table,
    // so that table is found by moving from the one asked for last.
    while (at_ + 1 < lowest_.size() && lowest_[at_ + 1] <= k) ++at_;
    while (at_ > 0 && lowest_[at_] > k) --at_;
    Row out;
    out.table_ = tables_[at_];
    out.r_ = k - offsets_[at_];
    out.source_ = &sources_[at_];
    // The address is right only for a store laid out row by row from (0, 0) with the recorded
    // counts, hence the test of laidOut_. With 4 columns, r_ = 2 starts at cell 8. Otherwise
    // cells_ keeps its initial value.
    if (laidOut_[at_] && out.r_ >= 0 && out.r_ < out.table_->at_nRows && out.table_->at_nCols > 0)
        out.cells_ = out.table_->at_data.cells().data() + out.r_ * out.table_->at_nCols;
    return out;
}

ArrayTable mergeTables(const std::vector<const ArrayTable*>& tables) {
    if (tables.empty()) throw std::invalid_argument("merge: no table");
    // A single table skips the layout and keeps repeated headings, which a merge of several tables
    // folds into one column.
    if (tables.size() == 1) return *tables[0];
    return layOut<false>(tables);
}

ArrayTable mergeTables(std::vector<ArrayTable>&& tables) {
    if (tables.empty()) throw std::invalid_argument("merge: no table");
    if (tables.size() == 1) return std::move(tables[0]);
    // `tables` still owns the cells while layOut moves them out, so the addresses hold for the
    // whole call; afterwards the caller's tables hold moved-from cells.
    return layOut<true>(addressesOf(tables));
}

ArrayTable atMerge(const ArrayTable& a, const ArrayTable& b) {
    return mergeTables(std::vector<const ArrayTable*>{&a, &b});
}

// Merges all tables in one pass, so no cell is copied again for each further table.
ArrayTable sconcat(const std::vector<ArrayTable>& ts) {
    if (ts.empty()) throw std::invalid_argument("sconcat: empty sequence");
    return mergeTables(addressesOf(ts));
}

ArrayTable stimes(std::int64_t n, const ArrayTable& t) {
    // A count below 1 is refused, as sconcat refuses an empty sequence, so the doubling starts
    // from at least one table.
    if (n < 1) throw std::invalid_argument("stimes: positive count expected");
    return stimesByDoubling(n, t);
}

}  // namespace svx
