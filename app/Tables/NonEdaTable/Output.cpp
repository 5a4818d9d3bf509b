#include "Tables/NonEdaTable/Output.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "Tables/NonEdaTable/Columns.h"

namespace svx {

Table createOutputTable(const NonEdaTable& table) {
    const std::vector<NonEdaRow>& rows = table.ft_rows;
    if (rows.empty()) return Table{TableRow{TableValue::TString("Pbd")}};

    // The columns the first row lays out, each with its reader and the
    // measure it reads (npos for the row's own fields).
    const std::vector<ColumnSpec> candidates = headerAndSelectorByRow(rows.front());
    std::vector<std::string> measures;
    std::vector<std::size_t> measureOf;
    std::vector<CellReader> readers;
    readers.reserve(candidates.size());
    for (const ColumnSpec& c : candidates) {
        readers.push_back(cellValue(c.path));
        std::size_t m = std::string::npos;
        if (const std::string* name = readers.back().measure()) {
            m = static_cast<std::size_t>(std::find(measures.begin(), measures.end(), *name) - measures.begin());
            if (m == measures.size()) measures.push_back(*name);
        }
        measureOf.push_back(m);
    }

    // A row's first record of every measure, found once for all its columns.
    // Rows mostly carry their records under the same names in the same
    // order: then the positions found for the row before still hold, and
    // checking the names costs one comparison per record instead of a search
    // per measure.
    std::vector<const Baseline*> records(measures.size());
    // The positions hold for rows whose record names are `names` (at first
    // no names: a row without records finds no measure).
    std::vector<std::size_t> positions(measures.size(), std::string::npos);
    std::vector<const std::string*> names;
    auto sameNames = [&names](const std::vector<Baseline>& values) {
        if (values.size() != names.size()) return false;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i].bl_name != *names[i]) return false;
        return true;
    };
    auto findRecords = [&](const NonEdaRow& row) {
        const std::vector<Baseline>& values = row.f_value;
        if (!sameNames(values)) {
            for (std::size_t m = 0; m < measures.size(); ++m) {
                const Baseline* b = findColumn(measures[m], values);
                positions[m] = b ? static_cast<std::size_t>(b - values.data()) : std::string::npos;
            }
            names.clear();
            for (const Baseline& b : values) names.push_back(&b.bl_name);
        }
        for (std::size_t m = 0; m < measures.size(); ++m)
            records[m] = positions[m] == std::string::npos ? nullptr : &values[positions[m]];
    };
    auto cell = [&](std::size_t c, const NonEdaRow& row) {
        const std::size_t m = measureOf[c];
        return m == std::string::npos ? readers[c](row) : readers[c](row, records[m]);
    };

    // The columns that stay (isColumnNotEmpty): the rows are walked once,
    // and a column leaves the walk at its first shown cell.
    std::vector<bool> keep(candidates.size(), false);
    std::vector<std::size_t> pending;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        if (isColumnAlwaysKept(candidates[c]))
            keep[c] = true;
        else
            pending.push_back(c);
    }
    for (auto row = rows.begin(); row != rows.end() && !pending.empty(); ++row) {
        findRecords(*row);
        std::erase_if(pending, [&](std::size_t c) {
            if (!isCellShown(cell(c, *row))) return false;
            keep[c] = true;
            return true;
        });
    }
    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < candidates.size(); ++c)
        if (keep[c]) columns.push_back(c);

    Table out;
    out.reserve(rows.size() + 1);
    TableRow heading;
    heading.reserve(columns.size());
    for (std::size_t c : columns) heading.push_back(TableValue::TString(candidates[c].heading));
    out.push_back(std::move(heading));
    for (const NonEdaRow& row : rows) {
        findRecords(row);
        TableRow line;
        line.reserve(columns.size());
        for (std::size_t c : columns) line.push_back(cell(c, row));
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
