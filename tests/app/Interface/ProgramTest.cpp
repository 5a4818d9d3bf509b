// The real program, started as a user starts it: without a display, and in
// an X server of its own driven from outside (drive-program.sh), once in the
// C locale and once in German.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testsupport/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kTests = std::string(SVX_TEST_DATA) + "/..";

std::string program() { return (fs::read_symlink("/proc/self/exe").parent_path() / "sorvalix").string(); }

std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The toolkit's libraries keep caches until the process ends: the program's
// leak check ignores those, and says nothing about what it ignored.
std::string leakOptions() { return "LSAN_OPTIONS=suppressions=" + kTests + "/lsan-toolkit.supp:print_suppressions=0 "; }

TEST(ProgramTest, WithoutADisplayItSaysSoAndEndsWithStatus1) {
    svx::test::TempDir t;
    ASSERT_TRUE(fs::exists(program())) << program();
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + leakOptions() + "'" + program() + "' >'" +
                                t.path("stdout") + "' 2>'" + t.path("stderr") + "'";
    const int rc = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    EXPECT_EQ(t.bytesOf("stderr"), "Cannot initialize GUI.\n");
    EXPECT_EQ(t.bytesOf("stdout"), "");
}

void driveInLocale(const std::string& locale) {
    svx::test::TempDir t;
    ASSERT_TRUE(fs::exists(program())) << program();
    const std::string command = "LC_ALL=" + locale + " " + leakOptions() + "xvfb-run -a -s '-screen 0 1280x1024x24' bash '" +
                                kTests + "/app/Interface/drive-program.sh' '" + program() + "' '" + kTests +
                                "/data/subject/Probanden_Reihenfolge.xls' '" + t.dir().string() + "' >'" +
                                t.path("driver.log") + "' 2>&1";
    const int rc = std::system(command.c_str());
    const std::string log = contentOf(t.path("driver.log"));
    ASSERT_TRUE(WIFEXITED(rc)) << log;
    ASSERT_EQ(WEXITSTATUS(rc), 0) << log << "\nstandard error:\n" << t.bytesOf("stderr");
    // Loaded, listed, back, "Beenden": a clean end with nothing said.
    EXPECT_NE(log.find("Proband auswählen"), std::string::npos) << log;
    EXPECT_EQ(t.bytesOf("status"), "0\n");
    EXPECT_EQ(t.bytesOf("stdout"), "");
    EXPECT_EQ(t.bytesOf("stderr"), "");
}

TEST(ProgramTest, LoadsTheSubjectListGoesBackAndQuits) { driveInLocale("C.UTF-8"); }

TEST(ProgramTest, SameUnderTheGermanLocale) { driveInLocale("de_DE.UTF-8"); }

}  // namespace
