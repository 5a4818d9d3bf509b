#include <cstring>
#include <iostream>

namespace {
constexpr const char* kVersion = SVX_VERSION;
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << kVersion << "\n";
            return 0;
        }
    }
    // The main window does not exist yet; say so instead of doing nothing.
    std::cerr << "Sorvalix " << kVersion << ": the main window is not available yet; use --version.\n";
    return 0;
}
