#pragma once
// The cell that holds one subject's configuration while the per-subject screen
// edits it, together with the conversion to run on it. The screen's widgets
// and the auto-fill of related files reach both through one value; copies of
// the record share the cell. Toolkit-free, so that the screens can use it
// without the rest depending on the toolkit.

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "Tables/Config.h"
#include "Actions/LangSet.h"

namespace svx {

// The cell of a configuration. All use happens on the one GUI thread, each
// handler running to its end, so a plain shared value suffices. The cell
// always holds a configuration: an update computes the new configuration
// from the current one, which stays in place meanwhile, and only then stores
// it (an update that raises leaves the old value in place).
class TableConfigCell {
public:
    explicit TableConfigCell(TableConfig initial) : value_(std::move(initial)) {}

    // A copy of the current configuration.
    TableConfig read() const { return value_; }
    // Replaces the configuration by update(configuration).
    template <class Update>
    void modify(Update&& update) {
        TableConfig next = std::forward<Update>(update)(static_cast<const TableConfig&>(value_));
        value_ = std::move(next);
    }

private:
    TableConfig value_;
};

// The conversion run on a configuration: no message means success.
using RunAction = std::function<std::optional<LangSet>(const TableConfig&)>;

class UiConfig {
public:
    UiConfig(std::shared_ptr<TableConfigCell> cell, RunAction run) : cell_(std::move(cell)), run_(std::move(run)) {}

    const std::shared_ptr<TableConfigCell>& uc_tableConfig() const { return cell_; }
    const RunAction& uc_runAction() const { return run_; }

private:
    std::shared_ptr<TableConfigCell> cell_;
    RunAction run_;
};

// A record with a new cell of its own, filled with the initial configuration.
UiConfig uicNew(TableConfig initial, RunAction run);

// Runs f on a copy of the configuration read at the start; f may itself read
// or update the cell (f does not see those updates in its copy).
template <class F>
auto withTableConfig(const UiConfig& ui, F&& f) {
    const TableConfig current = ui.uc_tableConfig()->read();
    return std::forward<F>(f)(current);
}

// Replaces the configuration in the cell by update(configuration). The update
// is a pure function of the configuration.
void uicUpdateTableConfig(const UiConfig& ui, const std::function<TableConfig(const TableConfig&)>& update);

// The configuration with one field replaced by the value; every edit of one
// of the per-subject screen's own fields (not a pair's file) is such a
// replacement.
template <class T>
TableConfig withFieldReplaced(TableConfig config, T TableConfig::*field, std::type_identity_t<T> value) {
    config.*field = std::move(value);
    return config;
}

// Replaces one field of the configuration in the cell by the value.
template <class T>
void uicSetField(const UiConfig& ui, T TableConfig::*field, std::type_identity_t<T> value) {
    uicUpdateTableConfig(ui, [field, &value](const TableConfig& c) { return withFieldReplaced(c, field, value); });
}

}  // namespace svx
