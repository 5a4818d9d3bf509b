/*
 * Pins down the string rules for handling a batch of table files: which entries of the chosen
 * file's folder count as tables, how a list of names is displayed, and when a name gains ".csv".
 * Folder entries are passed in as a list, so no test here needs files on disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actions/BatchFiles.h"

using namespace svx;

TEST(BatchFilesTest, TableFilesOfAFolderAreJudgedByTheirLastFourCharacters) {
    const PathParts chosen = splitPath("C:\\daten\\p1.xls");
    // The folder part keeps its separator and gains "."; with no folder part, "." alone remains.
    EXPECT_EQ(folderOfChosenFile(chosen), "C:\\daten\\.");
    EXPECT_EQ(folderOfChosenFile(splitPath("p1.xls")), ".");
    // Letter case is ignored and the order kept. "d.xlsx" ends in "xlsx" and "xls" is too short,
    // while ".xls" is exactly four characters and passes.
    const std::vector<std::string> entries = {"a.xls", "B.XLS", "c.Csv", "d.xlsx", "e.txt", "f.csv",
                                              "xls", ".xls", "g.xls~", "h.cSv"};
    EXPECT_EQ(tableFilesInFolder(chosen, entries),
              (std::vector<std::string>{"C:\\daten\\a.xls", "C:\\daten\\B.XLS", "C:\\daten\\c.Csv",
                                        "C:\\daten\\f.csv", "C:\\daten\\.xls", "C:\\daten\\h.cSv"}));
    // The chosen file's own ending plays no part.
    EXPECT_EQ(tableFilesInFolder(splitPath("/home/u/x.txt"), {"p2.CSV"}),
              std::vector<std::string>{"/home/u/p2.CSV"});
    EXPECT_TRUE(tableFilesInFolder(chosen, {}).empty());
}

TEST(BatchFilesTest, ListDisplayFormEscapesLikeTheNoticeLinesNeed) {
    EXPECT_EQ(listDisplayForm({}), "[]");
    // The literal is split because \x9c would otherwise take the "b" as another hex digit. C3 9C
    // decodes to 3 * 64 + 28 = 220.
    EXPECT_EQ(listDisplayForm({"p1.xls", "\xC3\x9c" "bersicht.csv"}), "[\"p1.xls\",\"\\220bersicht.csv\"]");
    EXPECT_EQ(listDisplayForm({"C:\\daten\\p1.xls"}), "[\"C:\\\\daten\\\\p1.xls\"]");
    const std::vector<std::pair<std::string, std::string>> items = {
        {"a\"b", "\"a\\\"b\""},
        {"\xC3\x9c" "1", "\"\\220\\&1\""},        // a digit after a numeric escape
        {"\x0E" "H", "\"\\SO\\&H\""},             // \SO before H
        {"\x0E" "x", "\"\\SOx\""},
        {std::string("\0\x01\x07\x0D\x0F\x1F\x7F", 7), "\"\\NUL\\SOH\\a\\r\\SI\\US\\DEL\""},
        {"\x09\x0A\x0B\x0C\x08", "\"\\t\\n\\v\\f\\b\""},
        {"\xE2\x82\xAC", "\"\\8364\""},           // euro sign, three bytes
        {"\xF0\x9F\x98\x80", "\"\\128512\""},     // four bytes
        {"\xFF" "a", "\"\\255a\""},               // no UTF-8: the byte counts as its code
        {"\xC0\x80", "\"\\192\\128\""},            // an overlong form is no character
        {"\xED\xA0\x80", "\"\\237\\160\\128\""},    // nor is a surrogate
        {"\xE2\x82" "1", "\"\\226\\130\\&1\""},      // a sequence cut short: byte by byte
        {" ~", "\" ~\""},
    };
    for (const auto& [item, shown] : items) EXPECT_EQ(listDisplayForm({item}), "[" + shown + "]") << shown;
}

TEST(BatchFilesTest, CsvExtensionIsAppendedUnlessItEndsTheName) {
    EXPECT_EQ(addCsvExtension("Ergebnis"), "Ergebnis.csv");
    EXPECT_EQ(addCsvExtension("Ergebnis.csv"), "Ergebnis.csv");
    // Unlike the folder filter, this comparison is case-sensitive.
    EXPECT_EQ(addCsvExtension("Ergebnis.CSV"), "Ergebnis.CSV.csv");
    EXPECT_EQ(addCsvExtension("Ergebnis.txt"), "Ergebnis.txt.csv");
    EXPECT_EQ(addCsvExtension("/a/.csv"), "/a/.csv");
}
