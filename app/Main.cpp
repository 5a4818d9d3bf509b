#include <cstring>
#include <iostream>

#include "Actions/FileActions.h"
#include "Actions/LangSet.h"
#include "Interface/GUI.h"
#include "Interface/MessageBox.h"
#include "Interface/SelectPatient.h"
#include "Tables/Script.h"

namespace {

// The start screen's operations that exist so far; the others are wired as
// their screens and actions arrive.
svx::UiActions startActions() {
    svx::UiActions actions;
    actions.uia_loadPatientList = [](const std::string& path) { return svx::loadScripts(path); };
    actions.uia_startProcess = [](const std::string&, const std::vector<std::string>&, const svx::SwitchScreen&) {};
    actions.uia_postProcessAction = [](const std::string& path) {
        return svx::doPostProcess(path, svx::guardExistingFiles);
    };
    actions.uia_mergeTables = [](const svx::SwitchScreen&) {};
    actions.uia_splitTable = [](const std::string& path) { return svx::uiSplitNonEdaTable(path, svx::guardExistingFiles); };
    return actions;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << svx::versionString() << "\n";
            return 0;
        }
    }
    const svx::UiActions actions = startActions();
    return svx::runGUI(argc, argv,
                       [&actions](const svx::SwitchScreen& switchScreen) { return svx::loadPatients(actions, switchScreen); });
}
