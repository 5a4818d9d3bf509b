#include "Data/ArrayTable.h"

#include <stdexcept>

#include "table/Data/NumberText.h"
#include "table/Tools.h"

namespace svx {

namespace {

const TableValue& blankCell() {
    static const TableValue blank;
    return blank;
}

size_t cellCount(CellIndex lower, CellIndex upper) {
    const std::int64_t rows = upper.first >= lower.first ? upper.first - lower.first + 1 : 0;
    const std::int64_t cols = upper.second >= lower.second ? upper.second - lower.second + 1 : 0;
    return static_cast<size_t>(rows) * static_cast<size_t>(cols);
}

// The data bounds of a table of n rows and k columns.
CellIndex upperCorner(std::int64_t n, std::int64_t k) { return {n - 1, k - 1}; }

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

// The cell of `x` at (r, i) for a source column i (TBlank without one);
// taken over instead of copied when the caller gave `x` up. Each source
// column serves exactly one merged column, so a cell is taken at most once.
template <class X>
TableValue pick(X&& x, std::int64_t r, std::int64_t i) {
    if (i < 0) return TableValue();
    if constexpr (std::is_lvalue_reference_v<X>) {
        return x.at_data.at(r, i);
    } else {
        if (TableValue* p = x.at_data.find(r, i)) return std::move(*p);
        return TableValue();
    }
}

template <class X>
void fillRow(X&& x, std::int64_t r, const std::vector<std::int64_t>& source, TableValue* out) {
    for (size_t c = 0; c < source.size(); ++c) {
        const std::int64_t i = source[c];
        if (i < 0) continue;
        if constexpr (std::is_lvalue_reference_v<X>) {
            out[c] = x.at_data.at(r, i);
        } else {
            if (TableValue* p = x.at_data.find(r, i)) out[c] = std::move(*p);
        }
    }
}

template <class X>
void appendRow(X&& x, std::int64_t r, const std::vector<std::int64_t>& source, std::vector<TableValue>& cells) {
    for (std::int64_t i : source) cells.push_back(pick(std::forward<X>(x), r, i));
}

// A table whose store is laid out as its counts say, from (0, 0).
bool wellFormed(const ArrayTable& t) {
    return t.at_nRows >= 0 && t.at_nCols >= 0 && static_cast<std::int64_t>(t.at_header.size()) == t.at_nCols &&
           t.at_data.lower() == CellIndex{0, 0} && t.at_data.upper() == upperCorner(t.at_nRows, t.at_nCols);
}

template <class A>
ArrayTable merge(A&& a, const ArrayTable& b) {
    std::vector<std::string> all = a.at_header;
    all.insert(all.end(), b.at_header.begin(), b.at_header.end());
    ArrayTable m;
    m.at_header = setify(all);
    m.at_nCols = static_cast<std::int64_t>(m.at_header.size());
    m.at_nRows = a.at_nRows + b.at_nRows;

    std::vector<std::int64_t> fromA, fromB;
    fromA.reserve(m.at_header.size());
    fromB.reserve(m.at_header.size());
    for (const auto& h : m.at_header) {
        fromA.push_back(sourceColumn(a.at_header, h));
        fromB.push_back(sourceColumn(b.at_header, h));
    }

    const CellIndex upper = upperCorner(m.at_nRows, m.at_nCols);
    const size_t total = cellCount({0, 0}, upper);
    std::vector<TableValue> cells;

    if constexpr (!std::is_lvalue_reference_v<A>) {
        // A table given up whose columns are already the merged columns keeps
        // its store and gets the rows of b appended, so that merging many
        // tables one after another into the table so far stays linear.
        if (m.at_header == a.at_header && wellFormed(a) && total > 0) {
            cells = std::move(a.at_data).releaseCells();
            if (cells.capacity() < total) cells.reserve(std::max(total, 2 * cells.capacity()));
            for (std::int64_t r = 0; r < b.at_nRows; ++r) appendRow(b, r, fromB, cells);
            m.at_data = CellArray({0, 0}, upper, std::move(cells));
            return m;
        }
    }

    // One store of the final size, blank at first; each cell that has a
    // source is then written once, in index order.
    if (total > 0) {
        cells.resize(total);
        const size_t width = m.at_header.size();
        for (std::int64_t row = 0; row < m.at_nRows; ++row) {
            TableValue* out = cells.data() + static_cast<size_t>(row) * width;
            if (row < a.at_nRows)
                fillRow(std::forward<A>(a), row, fromA, out);
            else
                fillRow(b, row - a.at_nRows, fromB, out);
        }
    }
    m.at_data = CellArray({0, 0}, upper, std::move(cells));
    return m;
}

}  // namespace

// ---- the array ----------------------------------------------------------------------

CellArray::CellArray(CellIndex lower, CellIndex upper)
    : lower_(lower), upper_(upper), cells_(cellCount(lower, upper)) {}

CellArray::CellArray(CellIndex lower, CellIndex upper, std::vector<TableValue> cells)
    : lower_(lower), upper_(upper), cells_(std::move(cells)) {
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
    if (t.at_nCols <= 0) return rows;
    const auto& cells = t.at_data.cells();
    const size_t width = static_cast<size_t>(t.at_nCols);
    rows.reserve(cells.size() / width + 1);
    for (size_t pos = 0; pos < cells.size(); pos += width) {
        const size_t end = std::min(cells.size(), pos + width);
        rows.emplace_back(cells.begin() + static_cast<std::ptrdiff_t>(pos),
                          cells.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return rows;
}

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

std::optional<std::vector<TableValue>> atGetCol(const ArrayTable& t, std::int64_t c) {
    if (c < 0 || c >= t.at_nCols) return std::nullopt;
    std::vector<TableValue> out;
    for (std::int64_t r = 0; r < t.at_nRows; ++r) out.push_back(t.at_data.at(r, c));
    return out;
}

std::optional<Table> atGetCols(const ArrayTable& t, const std::vector<std::int64_t>& cs) {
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

ArrayTable atUpdateTable(const std::vector<CellUpdate>& updates, const ArrayTable& t) {
    ArrayTable out = t;
    for (const auto& [pos, value] : updates) out.at_data.set(pos.first, pos.second, value);
    return out;
}

// ---- vertical merge ---------------------------------------------------------------------

ArrayTable atMerge(const ArrayTable& a, const ArrayTable& b) { return merge(a, b); }
ArrayTable atMerge(ArrayTable&& a, const ArrayTable& b) { return merge(std::move(a), b); }

ArrayTable sconcat(const std::vector<ArrayTable>& ts) {
    if (ts.empty()) throw std::invalid_argument("sconcat: empty sequence");
    // The merge is associative, so merging from the left gives the table of
    // merging from the right, without copying the rows merged so far.
    ArrayTable acc = ts[0];
    for (size_t i = 1; i < ts.size(); ++i) acc = atMerge(std::move(acc), ts[i]);
    return acc;
}

ArrayTable stimes(std::int64_t n, const ArrayTable& t) {
    if (n < 1) throw std::invalid_argument("stimes: positive count expected");
    ArrayTable x = t;
    while (n % 2 == 0) {
        x = atMerge(x, x);
        n /= 2;
    }
    if (n == 1) return x;
    ArrayTable z = x;
    x = atMerge(x, x);
    n /= 2;
    for (;;) {
        if (n % 2 == 0) {
            x = atMerge(x, x);
            n /= 2;
        } else if (n == 1) {
            return atMerge(x, z);
        } else {
            z = atMerge(x, z);
            x = atMerge(x, x);
            n /= 2;
        }
    }
}

}  // namespace svx
