// A dropped URI can carry "%00": the path then holds a NUL character, which
// the system would read only up to the NUL, so naming another file. Every
// file operation refuses such a path like a file that cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Actions/FileActions.h"
#include "Tables/LoadByExt.h"
#include "table/Data/FilePath.h"
#include "table/FileSystem.h"
#include "testsupport/TempDir.h"

using namespace svx;

TEST(NulPathTest, PathsWithANulCharacterNameNoFile) {
    test::TempDir dir;
    const std::string file = dir.put("a.csv", "Startle;Phase;Block;Skripttyp\n1;1;1;A\n");
    dir.put("b.xls", "not read");
    // Each of these would reach an existing file if cut at the NUL.
    const std::string csv = file + std::string(1, '\0') + "/x.csv";
    const std::string xls = dir.path("b.xls") + std::string(1, '\0') + ".xls";
    EXPECT_FALSE(isExistingFile(csv));
    EXPECT_FALSE(isExistingFile(xls));
    EXPECT_THROW(listFolderEntries(dir.path("") + std::string(1, '\0') + "/x"), FileSystemError);
    EXPECT_THROW(readFileBytes(csv), FileSystemError);
    EXPECT_THROW(readTextFile(csv), FileSystemError);
    EXPECT_THROW(loadByExt(csv), FileSystemError);
    EXPECT_THROW(loadByExt(xls), FileSystemError);
    EXPECT_THROW(writeTextFile(csv, "x"), FileSystemError);
    EXPECT_THROW(mkdir(dir.path("sub") + std::string(1, '\0') + "x"), FileSystemError);
    EXPECT_FALSE(std::filesystem::exists(dir.path("sub")));
    try {
        readFileBytes(csv);
    } catch (const FileSystemError& e) {
        EXPECT_EQ(e.reason(), "Invalid argument");
        EXPECT_EQ(e.path(), csv);
    }
    EXPECT_EQ(readFileBytes(file).size(), 38u);  // the file itself is untouched
}
