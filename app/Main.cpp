/*
 * Answers --version or runs the interface with the start page as its first screen.
 */
#include <iostream>
#include <string_view>

#include "Actions/LangSet.h"
#include "Interface/GUI.h"
#include "Interface/SelectPatient.h"
#include "Interface/Wiring.h"

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so it needs no display.
    for (int i = 1; i < argc; ++i) {
        // The option counts at any position, and the remaining arguments are then ignored.
        if (std::string_view(argv[i]) == "--version") {
            std::cout << svx::versionString() << std::endl;
            return 0;
        }
    }
    return svx::runGUI(argc, argv, [](const svx::SwitchScreen& switchScreen) {
        return svx::loadPatients(svx::mainUiActions(), switchScreen);
    });
}
