/*
 * Tests how an input file chosen for one row is stored and how it fills other rows. Page holds a
 * table configuration and an auto-fill cell with five rows. An accepted path is written to the
 * configuration through the row's setter, then empty rows take the matching files of the same
 * folder and report them to their recorders. A refused path comes back as nullopt and empties its
 * own row only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actions/InputFiles.h"
#include "testsupport/TempDir.h"

using namespace svx;

namespace {

// The rows of the EKG and Sta pairs and the EDA row, each recording what it
// is shown.
struct Page {
    UiConfig ui = uicNew(defaultTableConfig(), [](const TableConfig&) { return std::optional<LangSet>(); });
    AutoFillCell cell;
    std::vector<std::string> shown;

    // The order of the entries counts: Sta, EKG, then EDA is also the order in which the first
    // test expects the filled rows in shown.
    Page() {
        std::vector<AutoFillEntry> entries;
        for (const std::string& name : {std::string("Sta"), std::string("EKG")}) {
            const PairRowBindings b = pairRowBindings(*getPair(name, defaultTableConfig()));
            entries.push_back({b.mask1, b.getter1, b.setter1, recorder(b.mask1)});
            entries.push_back({b.mask2, b.getter2, b.setter2, recorder(b.mask2)});
        }
        entries.push_back({kEdaMask, getEdaFile, setEdaFile, recorder(kEdaMask)});
        cell.fill(entries);
    }
    ShowFile recorder(const std::string& mask) {
        // The recorder keeps a pointer to this Page, so a Page must not be copied or moved once
        // built. An unset file is logged as a dash, for example "EKG1=-".
        return [this, mask](const std::optional<std::string>& f) { shown.push_back(mask + "=" + f.value_or("-")); };
    }
    TableConfig config() const { return ui.uc_tableConfig()->read(); }
    std::optional<std::string> accept(const std::string& mask, const FileSetter& setter, const std::string& path) {
        return acceptInputFile(ui, cell, mask, setter, path);
    }
};

FileSetter baseOf(const std::string& pair) {
    // setter1 belongs to mask1, the base table of the pair, so callers pass it together with
    // "EKG1".
    return pairRowBindings(*getPair(pair, defaultTableConfig())).setter1;
}

}  // namespace

TEST(InputFilesTest, AcceptedFileIsStoredAndFillsEmptyRowsFromItsSiblings) {
    test::TempDir tmp;
    const std::string ekg1 = tmp.put("P07_EKG1.xls", "x");
    const std::string ekg2 = tmp.put("P07_EKG2.xls", "x");
    const std::string sta2 = tmp.put("P07_Startle2.xls", "x");
    const std::string eda = tmp.put("P07_EDA.xls", "x");
    tmp.put("P07_Startle1.XLS", "x");  // wrong letter case: not a sibling

    Page page;
    EXPECT_EQ(page.accept("EKG1", baseOf("EKG"), ekg1), ekg1);
    const TableConfig c = page.config();
    EXPECT_EQ(getFileOfPair("EKG", PairItem::TableBase, c), ekg1);
    EXPECT_EQ(getFileOfPair("EKG", PairItem::TableValues, c), ekg2);
    EXPECT_EQ(getFileOfPair("Sta", PairItem::TableValues, c), sta2);
    EXPECT_EQ(getFileOfPair("Sta", PairItem::TableBase, c), std::nullopt);
    EXPECT_EQ(c.tc_eda, eda);
    // The accepting row is shown by the row itself, not by the auto-fill.
    EXPECT_EQ(page.shown, (std::vector<std::string>{"Startle2=" + sta2, "EKG2=" + ekg2, "EDA=" + eda}));
}

TEST(InputFilesTest, RefusedOrClearedFileUnsetsOnlyItsOwnRow) {
    test::TempDir tmp;
    const std::string ekg1 = tmp.put("P07_EKG1.xls", "x");
    const std::string ekg2 = tmp.put("P07_EKG2.xls", "x");
    // The list is built once before the first pass, so P07_EKG1.XLS exists on disk during all of
    // them.
    for (const std::string& refused : {tmp.put("P07_EKG1.XLS", "x"), tmp.path("P07_EKG1.xlsx"), std::string(""),
                                       tmp.path("P07_EKG1"), std::string("/a/*/P07_EKG1.xls")}) {
        Page page;
        page.accept("EKG1", baseOf("EKG"), ekg1);
        // The first accept has already logged the filled EKG2 row; clearing leaves only what the
        // refusal itself would show.
        page.shown.clear();
        EXPECT_EQ(page.accept("EKG1", baseOf("EKG"), refused), std::nullopt) << refused;
        const TableConfig c = page.config();
        EXPECT_EQ(getFileOfPair("EKG", PairItem::TableBase, c), std::nullopt) << refused;
        EXPECT_EQ(getFileOfPair("EKG", PairItem::TableValues, c), ekg2) << refused;  // the partner keeps its file
        EXPECT_TRUE(page.shown.empty()) << refused;
    }
}
