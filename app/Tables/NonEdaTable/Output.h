#pragma once
// The two forms in which a finished NonEDA table leaves the table building:
// the final table of cells (heading row first) that is written as
// "<pbd>_NonEDA_FINAL.csv", and the script information of its rows that the
// EDA table takes over.

#include <vector>

#include "Tables/NonEdaTable/Row.h"
#include "Tables/Script.h"
#include "table/Data/TableValue.h"

namespace svx {

// The heading row and one row of cells per table row, in table order. The
// columns are those the first row lays out, less the ones that are empty in
// every row (the leading and the BlinkFrequency columns always stay); later
// rows are read through the first row's columns. A table without rows gives
// the single cell "Pbd".
Table createOutputTable(const NonEdaTable& table);

// One entry per row whose phase, startle code, script and block are all
// present, in table order.
std::vector<ScriptInfo> getScriptInfos(const NonEdaTable& table);

}  // namespace svx
