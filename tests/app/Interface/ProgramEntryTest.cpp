// The real program as a process: "--version" is answered without a display
// (the toolkit is never started), wherever it stands among the arguments;
// anything else starts the window, which without a display ends with the
// toolkit's complaint instead of a version line.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The program built beside this test.
std::string programPath() { return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "sorvalix").string(); }

struct ProcessRun {
    std::string out;
    int status;
};

// Runs the program without a display; standard error joins standard output.
ProcessRun runWithoutDisplay(const std::vector<std::string>& args) {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + programPath() + "'";
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>&1";
    ProcessRun r{{}, -1};
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 256> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

TEST(ProgramEntryTest, VersionIsAnsweredWithoutADisplayWhereverItStands) {
    ASSERT_TRUE(std::filesystem::exists(programPath())) << programPath();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--version"}, {"datei.xls", "--version"}, {"--version", "--version"}, {"-x", "--version", "y"}}) {
        const ProcessRun r = runWithoutDisplay(args);
        EXPECT_EQ(r.out, "0.5.0.1\n") << args.size();
        EXPECT_EQ(r.status, 0);
    }
}

TEST(ProgramEntryTest, OtherArgumentsStartTheWindow) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"-version"}, {"--Version"}, {"--version "}, {"--version=1"}, {"version"}}) {
        const ProcessRun r = runWithoutDisplay(args);
        EXPECT_EQ(r.out, "Cannot initialize GUI.\n") << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.status, 0);
    }
}
