/*
 * Tests the functions that connect rows for input files with a TableConfig. pairRowBindings turns
 * a pair into captions, a flag and accessors; the accessors look the pair up by name in whatever
 * configuration they are given. Setters return a changed copy, so the tests compare the text form
 * of whole configurations to notice any field changed by accident.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Actions/SubjectRows.h"

using namespace svx;

namespace {

// All captions come from the name, so "Sta" gives "Sta title", "Sta1" and "Sta2" and a mix-up
// between them shows.
TablePair pair(std::string name, PairType type, std::optional<std::string> f1 = {},
               std::optional<std::string> f2 = {}) {
    return TablePair{name, type, name + " title", name + "1", name + "2", std::move(f1), std::move(f2)};
}

// Contains "Sta" twice with different files, so a test can tell which one was found. The other
// fields are filled in so that losing one changes the text form.
TableConfig config() {
    TableConfig c;
    c.tc_pbd = "VP07";
    c.tc_eda = "/d/VP07_EDA.xls";
    c.tc_table_pairs = {pair("Sta", PairType::Required, "/d/s1.xls", "/d/s2.xls"), pair("EKG", PairType::Optional),
                        pair("Sta", PairType::Required, "/other/s1.xls")};
    c.tc_out = "/out";
    c.tc_script = {"Neutral", "Angst"};
    c.tc_addPhase3OnPase4AndStimulus8 = true;
    c.tc_renameStaToCorr = true;
    return c;
}

}  // namespace

TEST(SubjectRowsTest, BindingsCarryThePairsCaptionsAndFlag) {
    const PairRowBindings required = pairRowBindings(pair("Sta", PairType::Required));
    EXPECT_FALSE(required.optional);
    EXPECT_EQ(required.title, "Sta title");
    EXPECT_EQ(required.mask1, "Sta1");
    EXPECT_EQ(required.mask2, "Sta2");
    EXPECT_TRUE(pairRowBindings(pair("EKG", PairType::Optional)).optional);
}

TEST(SubjectRowsTest, AccessorsFindTheFirstPairOfTheNameInTheGivenConfiguration) {
    // Built from a pair value whose files differ from the configuration's:
    // the accessors must not look at that value.
    const PairRowBindings b = pairRowBindings(pair("Sta", PairType::Required, "/stale1", "/stale2"));
    const TableConfig c = config();
    EXPECT_EQ(b.getter1(c), "/d/s1.xls");
    EXPECT_EQ(b.getter2(c), "/d/s2.xls");

    // The new value comes first, the configuration second. c keeps its old content and serves as
    // the starting point again below.
    const TableConfig set = b.setter1(std::string("/new/s1.xls"), c);
    TableConfig expected = c;
    expected.tc_table_pairs[0].tp_file1 = "/new/s1.xls";
    EXPECT_EQ(show(set), show(expected));  // file 2, the second "Sta" pair and every other field unchanged
    EXPECT_EQ(b.getter1(set), "/new/s1.xls");

    const TableConfig cleared = b.setter2(std::nullopt, c);
    // Starts over from c, because the previous expectation had file 1 replaced.
    expected = c;
    expected.tc_table_pairs[0].tp_file2.reset();
    EXPECT_EQ(show(cleared), show(expected));
}

TEST(SubjectRowsTest, AccessorsOfAMissingPairFindNothingAndChangeNothing) {
    // No pair of this name is in config(), so the getters find nothing and the setters must not
    // add one.
    const PairRowBindings b = pairRowBindings(pair("Zyg", PairType::Required));
    const TableConfig c = config();
    EXPECT_EQ(b.getter1(c), std::nullopt);
    EXPECT_EQ(b.getter2(c), std::nullopt);
    EXPECT_EQ(show(b.setter1(std::string("/x.xls"), c)), show(c));
    EXPECT_EQ(show(b.setter2(std::string("/x.xls"), c)), show(c));
}

TEST(SubjectRowsTest, EdaFileIsSetAndClearedAlone) {
    const TableConfig c = config();
    TableConfig expected = c;
    expected.tc_eda.reset();
    const TableConfig cleared = setEdaFile(std::nullopt, c);
    EXPECT_EQ(show(cleared), show(expected));
    EXPECT_EQ(getEdaFile(cleared), std::nullopt);
    expected.tc_eda = "/e/other.xls";
    // Built from c rather than from the cleared copy, so this replaces an existing file name.
    EXPECT_EQ(show(setEdaFile(std::string("/e/other.xls"), c)), show(expected));
}
