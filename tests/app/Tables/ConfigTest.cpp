/*
 * Checks the table configuration as a plain value: its defaults, the lookup of a pair and its
 * files by name, and the replacement of one file name. updateFileName hands back a new
 * configuration, so the tests feed one result into the next call and compare against the input
 * they kept. Whole configurations are compared through their show text, so the field-preservation
 * test relies on the text form that the last test pins down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tables/Config.h"

using namespace svx;

// The order of the pairs is part of the contract here: later tests reach into the list by
// position, with "Sta" at 0, "Zyg" at 2 and "Scl" at 3.
TEST(ConfigTest, DefaultConfigurationHoldsTheNineBuiltInPairs) {
    const TableConfig& c = defaultTableConfig();
    EXPECT_EQ(c.tc_pbd, "");
    EXPECT_FALSE(c.tc_eda);
    EXPECT_FALSE(c.tc_out);
    EXPECT_TRUE(c.tc_script.empty());
    EXPECT_FALSE(c.tc_addPhase3OnPase4AndStimulus8);
    EXPECT_FALSE(c.tc_setStartleToZero);
    EXPECT_FALSE(c.tc_renameStaToCorr);
    struct Row {
        const char* name;
        PairType type;
        const char* title;
        const char* mask1;
        const char* mask2;
    };
    const std::vector<Row> expected = {
        {"Sta", PairType::Required, "Startle", "Startle1", "Startle2"},
        {"EKG", PairType::Required, "EKG", "EKG1", "EKG2"},
        {"Zyg", PairType::Required, "Zygo", "Zygo1", "Zygo2"},
        {"Scl", PairType::Optional, "EDA_SCL", "EDA_SCL_base", "EDA_SCL_mean"},
        {"LongEKG", PairType::Optional, "Long EKG", "EKG3", "EKG4"},
        {"LongZyg", PairType::Optional, "Long Zygo", "Zygo3", "Zygo4"},
        {"LongScl", PairType::Optional, "Long EDA_SCL", "EDA_SCL_Long_base", "EDA_SCL_Long_mean"},
        {"BlinkActivity", PairType::Optional, "BlinkActivity", "Startle3", "Startle4"},
        {"BlinkFrequency", PairType::Optional, "BlinkFrequency", "BlinkFrequency1", "BlinkFrequency2"},
    };
    // Must stop the test on a mismatch, because the loop runs over the expected rows and indexes
    // the configured pairs with the same number.
    ASSERT_EQ(c.tc_table_pairs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TablePair& p = c.tc_table_pairs[i];
        EXPECT_EQ(p.tp_name, expected[i].name);
        EXPECT_EQ(p.tp_type, expected[i].type) << p.tp_name;
        EXPECT_EQ(p.tp_title, expected[i].title);
        EXPECT_EQ(p.tp_fileMask1, expected[i].mask1);
        EXPECT_EQ(p.tp_fileMask2, expected[i].mask2);
        EXPECT_FALSE(p.tp_file1);
        EXPECT_FALSE(p.tp_file2);
    }
}

TEST(ConfigTest, LookupsOnTheDefaultConfiguration) {
    const TableConfig& c = defaultTableConfig();
    // "Scl" exists in the defaults but has no file yet, so the absent result comes from the
    // missing files and not from an unknown name.
    EXPECT_FALSE(getFilesOfPair("Scl", c));
    for (const TablePair& p : c.tc_table_pairs) {
        EXPECT_FALSE(getFileOfPair(p.tp_name, PairItem::TableBase, c));
        EXPECT_FALSE(getFileOfPair(p.tp_name, PairItem::TableValues, c));
    }
    // Asserted first because the next line dereferences the result.
    ASSERT_TRUE(getPair("LongScl", c));
    EXPECT_EQ(getPair("LongScl", c)->tp_title, "Long EDA_SCL");
    EXPECT_FALSE(getPair("scl", c));  // letter case counts
    EXPECT_FALSE(getPair("", c));
}

TEST(ConfigTest, FilesOfAPairArePresentOnlyWhenBothAre) {
    TableConfig c = updateFileName("Scl", PairItem::TableBase, std::string("VP07_EDA_SCL_base.xls"), defaultTableConfig());
    EXPECT_FALSE(getFilesOfPair("Scl", c));
    // Comparing the optional with a text checks presence and content at once, since an empty
    // optional equals no text.
    EXPECT_EQ(getFileOfPair("Scl", PairItem::TableBase, c), "VP07_EDA_SCL_base.xls");
    EXPECT_FALSE(getFileOfPair("Scl", PairItem::TableValues, c));
    c = updateFileName("Scl", PairItem::TableValues, std::string("VP07_EDA_SCL_mean.xls"), c);
    const auto both = getFilesOfPair("Scl", c);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->first, "VP07_EDA_SCL_base.xls");
    EXPECT_EQ(both->second, "VP07_EDA_SCL_mean.xls");
    EXPECT_FALSE(getFilesOfPair("SCL", c));
    // the empty text counts as present
    c = updateFileName("EKG", PairItem::TableBase, std::string(), c);
    // std::string() is a present but empty text, unlike std::nullopt, which clears the entry. With
    // both set to "", the pair counts as complete.
    c = updateFileName("EKG", PairItem::TableValues, std::string(), c);
    EXPECT_EQ(getFileOfPair("EKG", PairItem::TableBase, c), "");
    ASSERT_TRUE(getFilesOfPair("EKG", c));
    // clearing one file leaves the other
    c = updateFileName("Scl", PairItem::TableBase, std::nullopt, c);
    EXPECT_FALSE(getFileOfPair("Scl", PairItem::TableBase, c));
    EXPECT_EQ(getFileOfPair("Scl", PairItem::TableValues, c), "VP07_EDA_SCL_mean.xls");
}

TEST(ConfigTest, UpdateKeepsEveryOtherField) {
    TableConfig c = defaultTableConfig();
    c.tc_pbd = "VP07";
    c.tc_eda = "VP07/VP07_EDA.xls";
    c.tc_out = "/tmp/out";
    c.tc_script = {"Neutral", "Angst", "Freude"};
    c.tc_setStartleToZero = true;
    // Changes the second file of "Zyg", which is position 2 in the list; the expected copy below
    // sets the same field by hand.
    const TableConfig u = updateFileName("Zyg", PairItem::TableValues, std::string("VP07_Zygo2.xls"), c);
    TableConfig expected = c;
    expected.tc_table_pairs[2].tp_file2 = "VP07_Zygo2.xls";
    // Any field lost or altered by the update would show up as a difference in the text.
    EXPECT_EQ(show(u), show(expected));
    // the argument is unchanged, and an unknown name changes nothing
    EXPECT_FALSE(c.tc_table_pairs[2].tp_file2);
    // "Zygo" is the title of the pair named "Zyg". Lookup goes by tp_name, so the title finds
    // nothing and the configuration comes back the same.
    EXPECT_EQ(show(updateFileName("Zygo", PairItem::TableBase, std::string("x.xls"), c)), show(c));
}

TEST(ConfigTest, OnlyTheFirstPairOfANameCounts) {
    TableConfig c = defaultTableConfig();
    TablePair second = c.tc_table_pairs[0];
    second.tp_title = "second";
    second.tp_file1 = "old1.xls";
    second.tp_file2 = "old2.xls";
    c.tc_table_pairs.push_back(second);
    // The first "Sta" has no files while the appended one has both. An absent result shows that
    // the search stops at the first match instead of moving on to a complete pair.
    EXPECT_FALSE(getFilesOfPair("Sta", c));
    EXPECT_EQ(getPair("Sta", c)->tp_title, "Startle");
    const TableConfig u = updateFileName("Sta", PairItem::TableBase, std::string("new1.xls"), c);
    // Nine default pairs plus the appended one; the update neither adds nor removes a pair.
    ASSERT_EQ(u.tc_table_pairs.size(), 10u);
    EXPECT_EQ(u.tc_table_pairs[0].tp_file1, "new1.xls");
    EXPECT_EQ(u.tc_table_pairs[9].tp_file1, "old1.xls");
    EXPECT_EQ(u.tc_table_pairs[9].tp_file2, "old2.xls");
}

TEST(ConfigTest, TextForms) {
    EXPECT_EQ(show(PairType::Required), "Required");
    EXPECT_EQ(show(PairItem::TableValues), "TableValues");
    EXPECT_NE(PairType::Required, PairType::Optional);
    EXPECT_EQ(PairItem::TableBase, PairItem::TableBase);
    TablePair p = defaultTableConfig().tc_table_pairs[3];
    // The quote inside the name must come out escaped. Only the second file is set, so the text
    // shows both an absent and a present file.
    p.tp_file2 = "a\"b.xls";
    EXPECT_EQ(show(p),
              "TablePair {tp_name = \"Scl\", tp_type = Optional, tp_title = \"EDA_SCL\", "
              "tp_fileMask1 = \"EDA_SCL_base\", tp_fileMask2 = \"EDA_SCL_mean\", tp_file1 = Nothing, "
              "tp_file2 = Just \"a\\\"b.xls\"}");
    // At precedence 11 the record text is wrapped in parentheses; only its first character is
    // checked.
    EXPECT_EQ(showsPrec(11, p, "!").front(), '(');
    // A default-constructed configuration has no pairs at all, unlike defaultTableConfig(), which
    // keeps the expected text short.
    TableConfig c;
    c.tc_pbd = "VP07";
    c.tc_script = {"A", "B"};
    c.tc_renameStaToCorr = true;
    EXPECT_EQ(show(c),
              "TableConfig {tc_pbd = \"VP07\", tc_eda = Nothing, tc_table_pairs = [], tc_out = Nothing, "
              "tc_script = [\"A\",\"B\"], tc_addPhase3OnPase4AndStimulus8 = False, tc_setStartleToZero = False, "
              "tc_renameStaToCorr = True}");
}
