#include "Tables/NonEdaTable/Output.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Tables/NonEdaTable/Columns.h"
#include "Tables/NonEdaTable/Prefetch.h"

namespace svx {

namespace {

constexpr std::size_t kNone = std::string::npos;

// The first record of each of a list of measures in one row at a time. A
// table reads many columns of one record: the record is found once per row.
// Rows mostly carry their records under the same names in the same order:
// then the positions found for the row before still hold, and checking the
// names costs one comparison per record instead of a search per measure.
class RowRecords {
public:
    explicit RowRecords(std::vector<std::string> measures)
        : measures_(std::move(measures)), positions_(measures_.size(), kNone), records_(measures_.size()) {}

    // Finds the records of the row; they stay valid while the row lives.
    void find(const NonEdaRow& row) {
        const std::vector<Baseline>& values = row.f_value;
        if (!sameNames(values)) {
            for (std::size_t m = 0; m < measures_.size(); ++m) {
                const Baseline* b = findColumn(measures_[m], values);
                positions_[m] = b ? static_cast<std::size_t>(b - values.data()) : kNone;
            }
            names_.clear();
            for (const Baseline& b : values) names_.push_back(&b.bl_name);
        }
        for (std::size_t m = 0; m < measures_.size(); ++m)
            records_[m] = positions_[m] == kNone ? nullptr : &values[positions_[m]];
    }

    // The record of the m-th measure in the row last found, or null.
    const Baseline* operator[](std::size_t m) const { return records_[m]; }

private:
    bool sameNames(const std::vector<Baseline>& values) const {
        if (values.size() != names_.size()) return false;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i].bl_name != *names_[i]) return false;
        return true;
    }

    std::vector<std::string> measures_;
    // The positions hold for rows whose record names are `names_` (at first
    // no names: a row without records finds no measure).
    std::vector<std::size_t> positions_;
    std::vector<const std::string*> names_;
    std::vector<const Baseline*> records_;
};

// The columns a row lays out, each with its reader and the measure whose
// record it reads; the cells of a row are read after `find`.
class ColumnCells {
public:
    explicit ColumnCells(const NonEdaRow& first)
        : specs_(headerAndSelectorByRow(first)), readers_(readersOf(specs_)), records_(measuresRead()) {}

    const std::vector<ColumnSpec>& specs() const { return specs_; }

    void find(const NonEdaRow& row) { records_.find(row); }
    // The cell of column c in the row last found.
    TableValue cell(std::size_t c, const NonEdaRow& row) const {
        const std::size_t m = measureOf_[c];
        return m == kNone ? readers_[c](row) : readers_[c](row, records_[m]);
    }

private:
    static std::vector<CellReader> readersOf(const std::vector<ColumnSpec>& specs) {
        std::vector<CellReader> readers;
        readers.reserve(specs.size());
        for (const ColumnSpec& c : specs) readers.push_back(cellValue(c.path));
        return readers;
    }
    // The measures the readers read, each once, in the order of their first
    // column; each column's measure noted in measureOf_.
    std::vector<std::string> measuresRead() {
        std::vector<std::string> measures;
        for (const CellReader& reader : readers_) {
            std::size_t m = kNone;
            if (const std::string* name = reader.measure()) {
                m = static_cast<std::size_t>(std::find(measures.begin(), measures.end(), *name) - measures.begin());
                if (m == measures.size()) measures.push_back(*name);
            }
            measureOf_.push_back(m);
        }
        return measures;
    }

    std::vector<ColumnSpec> specs_;
    std::vector<CellReader> readers_;
    std::vector<std::size_t> measureOf_;  // kNone for the row's own fields; before records_
    RowRecords records_;
};

// The columns that stay (isColumnNotEmpty), in order: the rows are walked
// once, and a column leaves the walk at its first shown cell.
std::vector<std::size_t> keptColumns(ColumnCells& columns, const std::vector<NonEdaRow>& rows) {
    const std::vector<ColumnSpec>& specs = columns.specs();
    std::vector<bool> keep(specs.size(), false);
    std::vector<std::size_t> pending;
    for (std::size_t c = 0; c < specs.size(); ++c) {
        if (isColumnAlwaysKept(specs[c]))
            keep[c] = true;
        else
            pending.push_back(c);
    }
    for (std::size_t i = 0; i < rows.size() && !pending.empty(); ++i) {
        const NonEdaRow& row = rows[i];
        fetchRecordsAhead(rows, i);
        columns.find(row);
        std::erase_if(pending, [&](std::size_t c) {
            if (!isCellShown(columns.cell(c, row))) return false;
            keep[c] = true;
            return true;
        });
    }
    std::vector<std::size_t> kept;
    for (std::size_t c = 0; c < specs.size(); ++c)
        if (keep[c]) kept.push_back(c);
    return kept;
}

}  // namespace

Table createOutputTable(const NonEdaTable& table) {
    const std::vector<NonEdaRow>& rows = table.ft_rows;
    if (rows.empty()) return Table{TableRow{TableValue::TString("Pbd")}};

    ColumnCells columns(rows.front());
    const std::vector<std::size_t> kept = keptColumns(columns, rows);

    Table out;
    out.reserve(rows.size() + 1);
    TableRow heading;
    heading.reserve(kept.size());
    for (std::size_t c : kept) heading.push_back(TableValue::TString(columns.specs()[c].heading));
    out.push_back(std::move(heading));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NonEdaRow& row = rows[i];
        fetchRecordsAhead(rows, i);
        columns.find(row);
        TableRow line;
        line.reserve(kept.size());
        for (std::size_t c : kept) line.push_back(columns.cell(c, row));
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<ScriptInfo> getScriptInfos(const NonEdaTable& table) {
    std::vector<ScriptInfo> out;
    for (const NonEdaRow& r : table.ft_rows) {
        if (!r.f_phase || !r.f_startle || !r.f_script || !r.f_block) continue;
        out.push_back(ScriptInfo{f_time(r), *r.f_phase, *r.f_startle, *r.f_script, *r.f_block});
    }
    return out;
}

}  // namespace svx
