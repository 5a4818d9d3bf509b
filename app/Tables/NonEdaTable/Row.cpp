/*
 * Makes, extends and tests single rows, handing a changed row back by value.
 */
#include "Tables/NonEdaTable/Row.h"

#include <utility>

namespace svx {

NonEdaRow newRowFromKey(const std::string& pbd, const Key& key) {
    return NonEdaRow{key, pbd, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}};
}

NonEdaRow addValue(Baseline baseline, NonEdaRow row) {
    // Shifts every older record one place, so cost grows with their number.
    row.f_value.insert(row.f_value.begin(), std::move(baseline));
    return row;
}

// An absent code matches nothing, not even 0.
bool isStartle(std::int64_t code, const NonEdaRow& row) { return row.f_startle.has_value() && *row.f_startle == code; }

}  // namespace svx
