#include "Tables/NonEdaTable/Output.h"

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

    std::vector<CellReader> readers;
    readers.reserve(columns.size());
    for (const ColumnSpec& c : columns) readers.push_back(cellValue(c.path));
    for (const NonEdaRow& r : rows) {
        TableRow line;
        line.reserve(readers.size());
        for (const CellReader& read : readers) line.push_back(read(r));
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
