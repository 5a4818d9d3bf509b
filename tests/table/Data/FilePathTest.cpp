/*
 * Checks path handling that works on text alone: a path is split into style, folders, name and
 * extension, changed in its parts and joined again with the separator of its style. The style is
 * taken from the start of the text, so it decides how everything after it is cut. The tests for
 * directories, row texts, validity and appended file names rest on the same rules. Only the mkdir
 * tests touch the disk, inside a temporary directory owned by their fixture.
 */
#include <gtest/gtest.h>

#include "testsupport/TempDir.h"

#include <filesystem>
#include <fstream>

#include "table/Data/FilePath.h"
#include "table/FileSystem.h"

using namespace svx;
using PT = PathType;

namespace {
// The extension is passed with its dot, as splitting stores it.
PathParts parts(PT t, std::vector<std::string> folders, std::string name, std::string ext) {
    return PathParts{t, std::move(folders), std::move(name), std::move(ext)};
}
}  // namespace

TEST(FilePathTest, StyleComesFromTheText) {
    for (const char* s : {"", "C:", "C:/data", "\\", "\\data", "data\\x.csv", "/a/b", "C:x\\"})
        EXPECT_EQ(getPathType(s), PT::PTLinux) << s;
    // Windows style needs one character followed by a colon and a backslash, or two leading
    // backslashes. That character need not be a letter, and the two-byte ä counts as one, so a
    // fixed byte offset for the colon would fail here.
    for (const char* s : {"C:\\", "1:\\x", "/:\\x", "\\\\", "\\\\server\\share", "\xC3\xA4:\\x"})
        EXPECT_EQ(getPathType(s), PT::PTWindows) << s;
    EXPECT_EQ(pathSeparator(PT::PTLinux), "/");
    EXPECT_EQ(pathSeparator(PT::PTWindows), "\\");
    EXPECT_EQ(show(PT::PTWindows), "PTWindows");
    EXPECT_EQ(showsPrec(11, PT::PTLinux, "!"), "PTLinux!");
    EXPECT_EQ(showList(std::vector<PT>{}, ""), "[]");
    EXPECT_EQ(showList(std::vector<PT>{PT::PTLinux, PT::PTWindows}, "x"), "[PTLinux,PTWindows]x");
}

TEST(FilePathTest, SplitPath) {
    struct Case {
        std::string path;
        PathParts parts;
    };
    // One trailing separator is dropped before the cut, and the last piece becomes the name: "a//"
    // turns into "a/", so the folder is "a" and the name is empty. The style still comes from the
    // whole text, which is why "C:\" stays Windows although only "C:" is left. In Windows style a
    // slash is an ordinary character.
    const std::vector<Case> cases = {
        {"", defaultItem<PathParts>()},
        {"C:\\data\\vp01.xls", parts(PT::PTWindows, {"C:", "data"}, "vp01", ".xls")},
        {"C:\\data\\", parts(PT::PTWindows, {"C:"}, "data", "")},
        {"C:\\", parts(PT::PTWindows, {}, "C:", "")},
        {"/home/x.csv", parts(PT::PTLinux, {"", "home"}, "x", ".csv")},
        {"/", parts(PT::PTLinux, {}, "", "")},
        {"a//b", parts(PT::PTLinux, {"a", ""}, "b", "")},
        {"a//", parts(PT::PTLinux, {"a"}, "", "")},
        {"\\\\server\\share\\f.txt", parts(PT::PTWindows, {"", "", "server", "share"}, "f", ".txt")},
        {"C:\\data/x.csv", parts(PT::PTWindows, {"C:"}, "data/x", ".csv")},
        {"C:/data/x.csv", parts(PT::PTLinux, {"C:", "data"}, "x", ".csv")},
        {"a.b/c", parts(PT::PTLinux, {"a.b"}, "c", "")},
        {"VP.12", parts(PT::PTLinux, {}, "VP", ".12")},
        {"a.tar.gz", parts(PT::PTLinux, {}, "a.tar", ".gz")},
        {"\xC3\xA4rger.\xC3\xB6", parts(PT::PTLinux, {}, "\xC3\xA4rger", ".\xC3\xB6")},
    };
    for (const auto& c : cases) EXPECT_EQ(splitPath(c.path), c.parts) << c.path;
    EXPECT_EQ(defaultItem<PathParts>(), parts(PT::PTLinux, {}, "", ""));
}

TEST(FilePathTest, FindExtension) {
    // The cut is at the last dot, unless that dot is the first character. So ".hidden" has no
    // extension, while ".." becomes the name "." with the extension ".".
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> cases = {
        {"VP.12", {"VP", ".12"}}, {"name.", {"name", "."}}, {".hidden", {".hidden", ""}},
        {".", {".", ""}},         {"..", {".", "."}},        {"...", {"..", "."}},
        {"a..b", {"a.", ".b"}},   {".a.b", {".a", ".b"}},    {"plain", {"plain", ""}},
    };
    for (const auto& [name, expected] : cases) {
        PathParts p = findExtension(parts(PT::PTLinux, {"f"}, name, ""));
        EXPECT_EQ(p.pp_name, expected.first) << name;
        EXPECT_EQ(p.pp_extension, expected.second) << name;
        EXPECT_EQ(p.pp_folder, std::vector<std::string>{"f"});
    }
    EXPECT_EQ(findExtension(parts(PT::PTWindows, {"a"}, "", ".x")), parts(PT::PTWindows, {"a"}, "", ".x"));
    // An extension already stored is replaced by what the name yields, here nothing. Only an empty
    // name, as in the line above, leaves the parts untouched.
    EXPECT_EQ(findExtension(parts(PT::PTLinux, {}, "abc", ".x")), parts(PT::PTLinux, {}, "abc", ""));
}

TEST(FilePathTest, JoiningAndRoundTrips) {
    // A leading separator is stored as an empty first folder, so an absolute path depends on that
    // empty entry being kept.
    EXPECT_EQ(toFilePath(parts(PT::PTLinux, {""}, "x", "")), "/x");
    EXPECT_EQ(toFilePath(parts(PT::PTLinux, {"a"}, "", "")), "a/");
    EXPECT_EQ(toFilePath(parts(PT::PTLinux, {}, "", "")), "");
    EXPECT_EQ(toFilePath(parts(PT::PTWindows, {"data"}, "x", ".csv")), "data\\x.csv");
    // The style is not kept in a relative text. Joined in Windows style and split again, this path
    // reads as Linux and its folder becomes part of the name.
    EXPECT_EQ(splitPath("data\\x.csv"), parts(PT::PTLinux, {}, "data\\x", ".csv"));

    for (const char* s : {"C:\\data\\vp01.xls", "\\\\server\\share\\f.txt", "/home/x.csv", "a//b", "rel/a.b/c"})
        EXPECT_EQ(toFilePath(splitPath(s)), s);
    // One trailing separator is lost.
    const std::vector<std::pair<std::string, std::string>> lossy = {
        {"a/b/", "a/b"}, {"/", ""}, {"a//", "a/"}, {"C:\\", "C:"}};
    for (const auto& [in, out] : lossy) EXPECT_EQ(toFilePath(splitPath(in)), out) << in;
}

TEST(FilePathTest, ChangingParts) {
    EXPECT_EQ(toFilePath(addFolder("out", splitPath("C:\\x.csv"))), "C:\\out\\x.csv");
    // The extension is taken literally: without its own dot, "csv" runs into the name.
    EXPECT_EQ(toFilePath(setExtension("csv", splitPath("C:\\x.xls"))), "C:\\xcsv");
    EXPECT_EQ(toFilePath(setExtension("", splitPath("C:\\x.xls"))), "C:\\x");
    EXPECT_EQ(toFilePath(modifyName([](const std::string& n) { return n + "_Startle"; }, splitPath("/d/t.csv"))),
              "/d/t_Startle.csv");
    auto same = [](const PathParts& p) { return p; };
    // Even a change that does nothing loses the trailing separator.
    EXPECT_EQ(modifyPath(same, "a/b/"), "a/b");
    EXPECT_EQ(modifyPath(same, "a/b"), "a/b");
}

TEST(FilePathTest, TakeDirectoryFileNameExtension) {
    // The directory keeps its closing separator, so directory plus file name gives the path again.
    // "C:\data\" yields "C:\" because "data" counts as the name, and "C:\" yields nothing because
    // "C:" does.
    const std::vector<std::pair<std::string, std::string>> dirs = {
        {"C:\\data\\vp01.xls", "C:\\data\\"}, {"vp01.xls", ""}, {"", ""},
        {"/x.csv", "/"}, {"C:\\data\\", "C:\\"}, {"C:\\", ""}, {"a/b/c.d", "a/b/"}};
    for (const auto& [in, out] : dirs) EXPECT_EQ(takeDirectory(in), out) << in;
    EXPECT_EQ(takeFileName("C:\\data\\vp01.xls"), "vp01.xls");
    EXPECT_EQ(takeFileName("C:\\data\\"), "data");
    EXPECT_EQ(takeExtension("vp01.xls"), ".xls");
    EXPECT_EQ(takeExtension(".hidden"), "");
    EXPECT_EQ(takeExtension("C:\\dir.d\\x"), "");
    EXPECT_EQ(takeExtension("a."), ".");
}

// How every file and folder row shows a path; the folder keeps the path's
// own separator.
TEST(FilePathTest, RowTextShowsTheLastComponentThenItsFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:\\Daten\\Ausgabe", "Ausgabe (in 'C:\\Daten\\')"},
        {"C:\\Daten\\P01_Sta.xls", "P01_Sta.xls (in 'C:\\Daten\\')"},
        {"C:\\Daten\\Test.alt", "Test.alt (in 'C:\\Daten\\')"},  // a folder name with a dot
        {"D:\\", "D: (in '')"},
        {"\\\\srv\\share\\out", "out (in '\\\\srv\\share\\')"},
        {"C:/Daten/out", "out (in 'C:/Daten/')"},  // a dropped file
        {"/home/u/t.csv", "t.csv (in '/home/u/')"},
        {"/home/u/.hidden", ".hidden (in '/home/u/')"},
        {"/t.csv", "t.csv (in '/')"},
        {"t.csv", "t.csv (in '')"},
        {"", " (in '')"},
    };
    for (const auto& [path, text] : cases) EXPECT_EQ(fileListRowText(path), text) << path;
}

TEST(FilePathTest, IsValid) {
    // Rejected are empty names, empty folders other than leading ones, ".." as a folder, drives
    // that are not ASCII letters, and * or ? in Windows paths. "a//" fails because its name is
    // empty once one separator is dropped.
    for (const char* s : {"", "/", "\\\\", "a//", "a//b.csv", "//a/b.csv", "../b.csv", "C:\\data\\..\\x.xls",
                          "1:\\data\\x.xls", "C:\\da*ta\\x.xls", "C:\\data\\x?.xls", "C:\\data\\x.xl*",
                          "\xC3\xA4:\\data\\x.xls", "/a/../b"})
        EXPECT_FALSE(isValid(s)) << s;
    // "C:\data\.." passes because a final ".." is split into name and extension and so never
    // becomes a folder.
    for (const char* s : {"C:\\data\\vp01.xls", "c:\\data\\vp01.xls", "C:\\data\\file", "vp01.xls", "C:\\",
                          "C:\\data\\", "C:\\data\\..", "./b.csv", "/a/b.csv", "\\\\server\\share\\x.xls",
                          "\\\\server", "C:/data/x.xls", "data\\x.csv", "C:\\a:b\\x.csv", "/d/\xC3\xA4.csv"})
        EXPECT_TRUE(isValid(s)) << s;
}

TEST(FilePathTest, AddFileToPath) {
    // Exactly one separator ends up between folder and name, in the folder's style, and an empty
    // folder adds none. A root needs care: splitting "/" and joining it again gives "", which
    // would turn "/VP01" into the relative "VP01".
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"VP01", "C:\\out", "C:\\out\\VP01"},
        {"VP01", "C:\\out\\", "C:\\out\\VP01"},
        {"VP01", "/home/u/out.v2", "/home/u/out.v2/VP01"},
        {"VP01", "out/", "out/VP01"},
        {"VP01", "", "VP01"},
        // The root stays the root.
        {"VP01", "/", "/VP01"},
        {"VP.12", "/", "/VP.12"},
        {"VP01", "C:\\", "C:\\VP01"},
    };
    for (const auto& [name, folder, out] : cases) EXPECT_EQ(addFileToPath(name, folder), out) << folder;
    // The final names are made from the joined path; the root case is absolute.
    PathParts base = splitPath(addFileToPath("VP.12", "/"));
    // The base splits into "VP" and ".12". The new ending goes into the name, so clearing the
    // extension removes ".12" and leaves ".csv" alone.
    EXPECT_EQ(toFilePath(setExtension("", modifyName([](const std::string& n) { return n + "_EDA_FINAL.csv"; }, base))),
              "/VP_EDA_FINAL.csv");
}

class MkdirTest : public ::testing::Test {
protected:
    // Must stay declared before root_, whose initializer calls it; members are built in
    // declaration order.
    test::TempDir tmp_;
    const std::filesystem::path& root_ = tmp_.dir();
};

TEST_F(MkdirTest, CreatesMissingLevelsAndKeepsExistingOnes) {
    const std::string deep = (root_ / "a" / "b" / "c").string();
    mkdir(deep);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    std::ofstream((root_ / "a" / "keep.txt").string()) << "x";
    // A second call on an existing directory must neither throw nor disturb what is inside.
    mkdir(deep);
    mkdir((root_ / "a").string() + "/");
    EXPECT_TRUE(std::filesystem::exists(root_ / "a" / "keep.txt"));
    // An empty path must pass without an exception, which would fail the test.
    mkdir("");
}

TEST_F(MkdirTest, AFileInTheWayRaisesWithThePath) {
    const std::string file = (root_ / "f").string();
    std::ofstream(file) << "x";
    // The file blocks once as the target itself and once as a parent level. In both cases the
    // error names the path that was asked for, not the level that stopped it.
    for (const std::string& target : {file, file + "/sub"}) {
        try {
            mkdir(target);
            FAIL() << "no exception for " << target;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.path(), target);
            EXPECT_FALSE(e.reason().empty());
            EXPECT_EQ(std::string(e.what()), target + ": " + e.reason());
        }
    }
}
