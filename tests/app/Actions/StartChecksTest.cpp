/*
 * Tests the checks made before processing starts: subject id, output folder, then the table pairs.
 * startChecks returns the message of the first check that fails, or nothing if all pass. The tests
 * therefore repair one problem after another and watch the next message appear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actions/StartChecks.h"

using namespace svx;

namespace {

// The default configuration has a required pair without files, so a result from here still fails
// the pair check even with a good id and folder.
TableConfig configured(const std::string& id, std::optional<std::string> out) {
    TableConfig c = defaultTableConfig();
    c.tc_pbd = id;
    c.tc_out = std::move(out);
    return c;
}

}  // namespace

TEST(StartChecksTest, SubjectIdComesFirstThenTheOutputFolder) {
    EXPECT_EQ(startChecks(configured("", std::nullopt)), std::string(kMissingPbdText));
    EXPECT_EQ(startChecks(configured("VP07", std::nullopt)), std::string(kMissingOutputFolderText));
    // An empty folder text counts as missing, like an absent one.
    EXPECT_EQ(startChecks(configured("VP07", "")), std::string(kMissingOutputFolderText));
    EXPECT_EQ(checkSubjectId(configured(" ", std::nullopt)), std::nullopt);  // one blank is an id
    // Whether the folder exists is not examined.
    EXPECT_EQ(checkOutputFolder(configured("VP07", "/does/not/exist")), std::nullopt);
}

// The explicit length 4 keeps the zero byte inside the text; without it the string would end after
// "VP".
TEST(StartChecksTest, SubjectIdThatCouldLeaveTheOutputFolderIsRefused) {
    // "*" and "?" make the NonEDA table's name one that is not read back as a table.
    for (const std::string& id :
         std::vector<std::string>{"a/b", "a\\b", "/", "\\", ".", "..", std::string("VP\0x", 4), "VP*07", "VP?07", "*", "?"}) {
        EXPECT_EQ(checkSubjectId(configured(id, "/out")), std::string(kInvalidPbdText)) << id;
        // The folder is missing here as well, yet the id is what gets reported.
        EXPECT_EQ(startChecks(configured(id, std::nullopt)), std::string(kInvalidPbdText)) << id;
    }
    // A dot is refused just as the whole id "." or "..". Three dots, a leading dot, blanks, a
    // colon and a non-ASCII letter pass.
    for (const std::string& id : std::vector<std::string>{"VP.12", "...", ".x", " VP07 ", "VP07:1", "Ü"}) EXPECT_TRUE(subjectIdIsSafe(id)) << id;
    // The escapes are the UTF-8 bytes of ä and ü, which pins the encoding of the message.
    EXPECT_EQ(std::string(kInvalidPbdText), "PBD enth\xC3\xA4lt ung\xC3\xBCltige Zeichen.");
}

TEST(StartChecksTest, FirstIncompletePairIsNamedAfterIdAndFolderPass) {
    TableConfig c = configured("VP07", "/out");
    EXPECT_EQ(startChecks(c), "Startle: Es müssen beide Dateien angegeben werden. ('Startle1' und 'Startle2')");
    for (const std::string& name : std::vector<std::string>{"Sta", "EKG", "Zyg"}) {
        c = updateFileName(name, PairItem::TableBase, "/in/" + name + "1.xls", c);
        c = updateFileName(name, PairItem::TableValues, "/in/" + name + "2.xls", c);
    }
    EXPECT_EQ(startChecks(c), std::nullopt);  // optional pairs without files pass
    // Two optional pairs are now half filled, but a single message comes back, the one for Scl.
    c = updateFileName("Scl", PairItem::TableBase, "/in/b.xls", c);
    c = updateFileName("LongEKG", PairItem::TableBase, "/in/c.xls", c);
    EXPECT_EQ(startChecks(c),
              "EDA_SCL: entweder beide oder keine Dateien angeben. Es wurde jedoch nur eine Datei angegeben. "
              "('EDA_SCL_base' und 'EDA_SCL_mean')");
    c.tc_table_pairs.clear();
    // Without pairs there is nothing left to complain about, while the folder check below still
    // applies.
    EXPECT_EQ(startChecks(c), std::nullopt);
    c.tc_out.reset();
    EXPECT_EQ(startChecks(c), std::string(kMissingOutputFolderText));
}
