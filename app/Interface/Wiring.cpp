/*
 * Joins the screens to the work behind them. The start page calls the operations from
 * mainUiActions, and startSubjectScreen gives each opened subject a fresh configuration whose run
 * action is the conversion.
 */
#include "Interface/Wiring.h"

#include "Actions/Convert.h"
#include "Actions/FileActions.h"
#include "Actions/UiConfig.h"
#include "Interface/MainScreen.h"
#include "Interface/MergeTables.h"
#include "Interface/MessageBox.h"
#include "Tables/Script.h"

namespace svx {

void startSubjectScreen(const std::string& pbd, const std::vector<std::string>& scripts,
                        const SwitchScreen& switchScreen) {
    TableConfig initial = defaultTableConfig();
    initial.tc_pbd = pbd;
    initial.tc_script = scripts;
    const UiConfig ui = uicNew(std::move(initial), [](const TableConfig& c) {
        return convertWithTableConfig(guardExistingFiles, c);
    });
    mainScreen(switchScreen, ui);
}

const UiActions& mainUiActions() {
    // Filled by position: the means and split entries have the same type, so swapping them would
    // still compile.
    static const UiActions actions{
        loadScripts,
        startSubjectScreen,
        [](const std::string& path) { return doPostProcess(path, guardExistingFiles); },
        uiMergeTables,
        [](const std::string& path) { return uiSplitNonEdaTable(path, guardExistingFiles); },
    };
    return actions;
}

}  // namespace svx
