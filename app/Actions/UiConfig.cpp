/*
 * Creates the cell that copies of a UiConfig share, and passes updates on to the cell's modify.
 */
#include "Actions/UiConfig.h"

namespace svx {

UiConfig uicNew(TableConfig initial, RunAction run) {
    return UiConfig(std::make_shared<TableConfigCell>(std::move(initial)), std::move(run));
}

void uicUpdateTableConfig(const UiConfig& ui, const std::function<TableConfig(const TableConfig&)>& update) {
    ui.uc_tableConfig()->modify(update);
}

}  // namespace svx
