#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Actions/AutoFill.h"
#include "testsupport/TempDir.h"

using namespace svx;
using svx::test::TempDir;

namespace {

using File = std::optional<std::string>;

TEST(AutoFillPatternTest, WhereTheMaskIsFound) {
    struct Case {
        const char* path;
        const char* mask;
        const char* base;
        const char* suffix;
    };
    const Case cases[] = {
        {"C:\\Messung\\VP07-EKG1-Teil2.xls", "EKG1", "C:\\Messung\\VP07-", "-Teil2"},
        // Twice in the stem: the last occurrence counts.
        {"C:\\Messung\\EKG1-VP07-EKG1.xls", "EKG1", "C:\\Messung\\EKG1-VP07-", ""},
        // Overlapping occurrences: the one that ends last.
        {"/d/xaaay.xls", "aa", "/d/xa", "y"},
        // Both separators; the folder part stays as written.
        {"C:/Messung\\VP07-EKG1.xls", "EKG1", "C:/Messung\\VP07-", ""},
        {"/a\\b/VP07-EKG1.xls", "EKG1", "/a\\b/VP07-", ""},
        // No separator at all: a relative name.
        {"C:VP07-EKG1.xls", "EKG1", "C:VP07-", ""},
        // The stem is the mask.
        {"/d/EKG1.xls", "EKG1", "/d/", ""},
        // An empty mask is found at the stem's end.
        {"/d/VP07.xls", "", "/d/VP07", ""},
        // Only the last ".xls" is the ending.
        {"/d/EKG1.xls.xls", "EKG1", "/d/", ".xls"},
        {"/d/Prüfung-EKG1-ä.xls", "EKG1", "/d/Prüfung-", "-ä"},
    };
    for (const Case& c : cases) {
        const auto p = autoFillPattern(c.path, c.mask);
        ASSERT_TRUE(p) << c.path;
        EXPECT_EQ(p->base, c.base) << c.path;
        EXPECT_EQ(p->suffix, c.suffix) << c.path;
    }
}

TEST(AutoFillPatternTest, NamesWithoutAPattern) {
    const std::pair<const char*, const char*> cases[] = {
        {"/d/VP07-EKG1.XLS", "EKG1"},   // the ending's letter case counts
        {"/d/VP07-EKG1.Xls", "EKG1"},
        {"/d/VP07-EKG1.csv", "EKG1"},
        {"/d/VP07-EKG1.xlsx", "EKG1"},
        {"/d/.xls", "EKG1"},            // empty stem
        {".xls", ""},
        {"/d/EKG1/", "EKG1"},           // empty name
        {"C:\\d\\", ""},
        {"xls", ""},                    // shorter than the ending
        {"", ""},
        {"/EKG1/VP07.xls", "EKG1"},     // the mask only in the folder part
        {"/d/VP07-ekg1.xls", "EKG1"},   // the mask in another letter case
    };
    for (const auto& [path, mask] : cases) EXPECT_EQ(autoFillPattern(path, mask).has_value(), false) << path;
}

// One row of a fake screen: its file lives in the configuration's first pair
// of its name, every show call is recorded.
struct Screen {
    UiConfig ui;
    AutoFillCell cell;
    std::vector<std::pair<std::string, File>> shown;
    int reads = 0;

    explicit Screen(TableConfig config) : ui(uicNew(std::move(config), [](const TableConfig&) { return std::optional<LangSet>(); })) {}

    AutoFillEntry entry(const std::string& mask, const std::string& pairName, PairItem item) {
        return AutoFillEntry{
            mask,
            [this, pairName, item](const TableConfig& c) {
                ++reads;
                return getFileOfPair(pairName, item, c);
            },
            [pairName, item](const File& f, const TableConfig& c) { return updateFileName(pairName, item, f, c); },
            [this, mask](const File& f) { shown.emplace_back(mask, f); },
        };
    }
    File file(const std::string& pairName, PairItem item) const {
        return getFileOfPair(pairName, item, ui.uc_tableConfig()->read());
    }
};

TablePair pair(const std::string& name, File f1 = {}, File f2 = {}) {
    return TablePair{name, PairType::Required, name, name + "1", name + "2", std::move(f1), std::move(f2)};
}

void touch(const TempDir& t, const std::string& name) { t.put(name, "x"); }

TEST(AutoFillTest, FillsOnlyEmptyRowsWhoseFileExists) {
    TempDir t;
    for (const char* name : {"VP07-EKG1-Teil2.xls", "VP07-EKG2-Teil2.xls", "VP07-Startle2-Teil2.xls", "VP07-EKG2.xls"})
        touch(t, name);
    const std::string chosen = t.path("VP07-EKG1-Teil2.xls");
    const std::string earlier = t.path("earlier.xls");
    TableConfig c;
    c.tc_table_pairs = {pair("EKG", chosen), pair("Startle", {}, earlier)};  // the screen stored the choice already
    Screen s(c);
    s.cell.fill({s.entry("EKG1", "EKG", PairItem::TableBase), s.entry("EKG2", "EKG", PairItem::TableValues),
                 s.entry("Startle1", "Startle", PairItem::TableBase),
                 s.entry("Startle2", "Startle", PairItem::TableValues)});

    autoFill(s.ui, s.cell, "EKG1", chosen);

    const std::string filled = t.path("VP07-EKG2-Teil2.xls");
    EXPECT_EQ(s.file("EKG", PairItem::TableBase), chosen);
    EXPECT_EQ(s.file("EKG", PairItem::TableValues), filled);
    EXPECT_EQ(s.file("Startle", PairItem::TableBase), std::nullopt);   // VP07-Startle1-Teil2.xls is missing
    EXPECT_EQ(s.file("Startle", PairItem::TableValues), earlier);      // set earlier, left alone although its file exists
    ASSERT_EQ(s.shown.size(), 1u);
    EXPECT_EQ(s.shown[0], (std::pair<std::string, File>("EKG2", filled)));
    // One pass over the list: the filled row started no auto-fill of its own.
    EXPECT_EQ(s.reads, 4);
}

TEST(AutoFillTest, BackslashInTheFolderPartIsASeparatorToo) {
    // On this system a backslash is an ordinary character of a file name, so
    // "sub\VP07-EKG2.xls" is a file in the folder; the candidate keeps the
    // folder part exactly as written and so finds it.
    TempDir t;
    touch(t, "sub\\VP07-EKG2.xls");
    Screen s(TableConfig{});
    s.ui.uc_tableConfig()->modify([](const TableConfig&) {
        TableConfig c;
        c.tc_table_pairs = {pair("EKG", "chosen")};
        return c;
    });
    s.cell.fill({s.entry("EKG2", "EKG", PairItem::TableValues)});
    autoFill(s.ui, s.cell, "EKG1", t.path("sub\\VP07-EKG1.xls"));
    EXPECT_EQ(s.file("EKG", PairItem::TableValues), t.path("sub\\VP07-EKG2.xls"));
}

TEST(AutoFillTest, RowsThatCountAsSetOrHaveNoFileAreLeftAlone) {
    TempDir t;
    touch(t, "EKG1.xls");
    touch(t, "Zyg1.xls");
    std::filesystem::create_directory(t.dir() / "Startle1.xls");  // a folder is no candidate
    TableConfig c;
    c.tc_table_pairs = {pair("EKG", t.path("EKG1.xls")), pair("Zyg", {}, ""), pair("Startle")};
    Screen s(c);
    s.cell.fill({
        s.entry("Zyg2", "Zyg", PairItem::TableValues),     // an empty path counts as set
        s.entry("Startle1", "Startle", PairItem::TableBase),
        s.entry("Zyg1", "Zyg", PairItem::TableBase),       // fills from Zyg1.xls ...
        s.entry("Zyg1", "Zyg", PairItem::TableBase),       // ... so the same file now reads as set
    });
    autoFill(s.ui, s.cell, "EKG1", t.path("EKG1.xls"));
    EXPECT_EQ(s.file("Zyg", PairItem::TableValues), "");
    EXPECT_EQ(s.file("Startle", PairItem::TableBase), std::nullopt);
    EXPECT_EQ(s.file("Zyg", PairItem::TableBase), t.path("Zyg1.xls"));
    ASSERT_EQ(s.shown.size(), 1u);
    EXPECT_EQ(s.reads, 4);
}

TEST(AutoFillTest, NothingIsReadWithoutAPathOrAPattern) {
    TempDir t;
    touch(t, "VP07-EKG2.XLS");
    Screen s(TableConfig{});
    s.cell.fill({s.entry("EKG2", "EKG", PairItem::TableValues)});
    autoFill(s.ui, s.cell, "EKG1", std::nullopt);
    autoFill(s.ui, s.cell, "EKG1", t.path("VP07-EKG1.XLS"));
    autoFill(s.ui, s.cell, "EKG1", t.path("VP07-ekg1.xls"));
    EXPECT_EQ(s.reads, 0);
    EXPECT_TRUE(s.shown.empty());
}

TEST(AutoFillTest, EmptyMaskAndEmptyListAndMissingPair) {
    TempDir t;
    touch(t, "VP07EKG2.xls");
    TableConfig c;
    c.tc_table_pairs = {pair("EKG")};
    Screen s(c);
    autoFill(s.ui, s.cell, "", t.path("VP07.xls"));  // empty list: nothing to do
    EXPECT_TRUE(s.shown.empty());
    s.cell.fill({s.entry("EKG2", "EKG", PairItem::TableValues), s.entry("EKG2", "Nope", PairItem::TableValues)});
    autoFill(s.ui, s.cell, "", t.path("VP07.xls"));
    EXPECT_EQ(s.file("EKG", PairItem::TableValues), t.path("VP07EKG2.xls"));
    // The entry of a pair that is not in the configuration reads as unset, so
    // its row is shown the file, but its setter changes nothing.
    ASSERT_EQ(s.shown.size(), 2u);
}

}  // namespace
