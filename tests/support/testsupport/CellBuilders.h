#pragma once
// Short builders of cells and rows for the tests of the experiment inputs.

#include <initializer_list>
#include <string>

#include "table/Data/TableValue.h"

namespace svx::test {

inline TableValue S(const std::string& s) { return TableValue::TString(s); }
inline TableValue R(double x) { return TableValue::TReal(x); }
inline TableValue I(std::int64_t n) { return TableValue::TInt(n); }
inline TableValue B() { return TableValue::TBlank(); }

inline TableRow row(std::initializer_list<TableValue> cells) { return TableRow(cells); }

}  // namespace svx::test
