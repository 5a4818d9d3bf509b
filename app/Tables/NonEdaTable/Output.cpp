#include "Tables/NonEdaTable/Output.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "Tables/NonEdaTable/Columns.h"

namespace svx {

Table createOutputTable(const NonEdaTable& table) {
    const std::vector<NonEdaRow>& rows = table.ft_rows;
    if (rows.empty()) return Table{TableRow{TableValue::TString("Pbd")}};

    std::vector<ColumnSpec> columns;
    for (ColumnSpec& spec : headerAndSelectorByRow(rows.front()))
        if (isColumnNotEmpty(table, spec)) columns.push_back(std::move(spec));

    Table out;
    out.reserve(rows.size() + 1);
    TableRow heading;
    heading.reserve(columns.size());
    for (const ColumnSpec& c : columns) heading.push_back(TableValue::TString(c.heading));
    out.push_back(std::move(heading));

    // The measures the columns read, each found once per row.
    std::vector<std::string> measures;
    std::vector<std::size_t> measureOf;  // per column: its measure, or npos
    std::vector<CellReader> readers;
    readers.reserve(columns.size());
    for (const ColumnSpec& c : columns) {
        readers.push_back(cellValue(c.path));
        std::size_t m = std::string::npos;
        if (const std::string* name = readers.back().measure()) {
            m = static_cast<std::size_t>(std::find(measures.begin(), measures.end(), *name) - measures.begin());
            if (m == measures.size()) measures.push_back(*name);
        }
        measureOf.push_back(m);
    }
    std::vector<const Baseline*> records(measures.size());
    for (const NonEdaRow& r : rows) {
        for (std::size_t m = 0; m < measures.size(); ++m) records[m] = findColumn(measures[m], r.f_value);
        TableRow line;
        line.reserve(readers.size());
        for (std::size_t c = 0; c < readers.size(); ++c)
            line.push_back(measureOf[c] == std::string::npos ? readers[c](r) : readers[c](r, records[measureOf[c]]));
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
