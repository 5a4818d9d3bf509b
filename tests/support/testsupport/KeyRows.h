#pragma once
// Row parsers of key tables for the tests: one for base tables, one for
// value tables.

#include <optional>
#include <string>
#include <vector>

#include "table/Data/TableValue.h"

namespace svx::test {

// A values-table parser: keeps the headings and every cell read as a number.
struct Values {
    std::vector<std::string> headings;
    std::vector<std::optional<double>> values;
};
inline std::optional<Values> valuesRow(const std::vector<std::string>& h, const TableRow& cells) {
    Values v{h, {}};
    for (const TableValue& c : cells) v.values.push_back(fromTableValue<double>(c));
    return v;
}

// A base-table parser: the first cell after the onset must be a number.
inline std::optional<double> baseRow(const std::vector<std::string>&, const TableRow& cells) {
    if (cells.empty()) return std::nullopt;
    return fromTableValue<double>(cells.front());
}

}  // namespace svx::test
