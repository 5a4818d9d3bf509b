/*
 * Tests UiConfig, a shared cell holding the current TableConfig together with the action to run on
 * it. withTableConfig reads the cell through a function, uicUpdateTableConfig replaces the content
 * with what a function makes of the old one, and uicSetField does so for a single field. Copies of
 * a UiConfig refer to the same cell, while separate uicNew calls create separate cells.
 */
#include <gtest/gtest.h>

#include <string>

#include "Actions/UiConfig.h"

using namespace svx;

namespace {

TableConfig subject(const std::string& id) {
    TableConfig c = defaultTableConfig();
    c.tc_pbd = id;
    c.tc_script = {"Neutral", "Angst", "Freude"};
    return c;
}

std::string pbdOf(const UiConfig& ui) {
    return withTableConfig(ui, [](const TableConfig& c) { return c.tc_pbd; });
}

}  // namespace

TEST(UiConfigTest, NewCellHoldsTheInitialConfigurationAndTheRun) {
    int runs = 0;
    // The action holds a reference to runs, so the counter must live as long as the action may be
    // called.
    const UiConfig ui = uicNew(subject("VP07"), [&runs](const TableConfig& c) -> std::optional<LangSet> {
        ++runs;
        if (c.tc_out) return std::nullopt;
        return LangSet{LangSet::Kind::TMissingOutputFile, {}, nullptr};
    });
    EXPECT_EQ(withTableConfig(ui, [](const TableConfig& c) { return show(c); }), show(subject("VP07")));
    // uc_runAction() yields a function that still needs a configuration, and withTableConfig
    // supplies the current one. The count of 1 below also shows that creating the cell does not
    // run the action.
    const auto message = withTableConfig(ui, ui.uc_runAction());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, LangSet::Kind::TMissingOutputFile);
    EXPECT_EQ(runs, 1);
}

TEST(UiConfigTest, UpdatesApplyInOrder) {
    const UiConfig ui = uicNew(subject("VP07"), [](const TableConfig&) { return std::optional<LangSet>(); });
    // An update function returns the complete new configuration, so it copies the old one and
    // changes the copy. Starting from "VP07", the two updates give "VP07a" and then "VP07ab"; the
    // other order would give "VP07ba".
    uicUpdateTableConfig(ui, [](const TableConfig& c) {
        TableConfig n = c;
        n.tc_pbd += "a";
        return n;
    });
    uicUpdateTableConfig(ui, [](const TableConfig& c) {
        TableConfig n = c;
        n.tc_pbd += "b";
        return n;
    });
    // Changes a file of a pair and leaves the id built up so far as it is.
    uicUpdateTableConfig(ui, [](const TableConfig& c) {
        return updateFileName("Sta", PairItem::TableBase, std::string("VP07_Startle1.xls"), c);
    });
    EXPECT_EQ(pbdOf(ui), "VP07ab");
    const UiConfig copy = ui;  // copies share the cell
    EXPECT_EQ(withTableConfig(copy, [](const TableConfig& c) { return getFileOfPair("Sta", PairItem::TableBase, c); }),
              "VP07_Startle1.xls");
    const std::string before = withTableConfig(ui, [](const TableConfig& c) { return show(c); });
    uicUpdateTableConfig(ui, [](const TableConfig& c) { return c; });
    EXPECT_EQ(withTableConfig(ui, [](const TableConfig& c) { return show(c); }), before);
}

TEST(UiConfigTest, FunctionGivenToWithTableConfigMayUpdateTheCell) {
    const UiConfig ui = uicNew(subject("VP07"), [](const TableConfig&) { return std::optional<LangSet>(); });
    // The cell must not be locked while the function runs, or the nested update could not finish.
    // The value in c must also survive that update: a reference to the cell's live content would
    // read "VP08" on both sides of the slash.
    const std::string seen = withTableConfig(ui, [&ui](const TableConfig& c) {
        uicUpdateTableConfig(ui, [](const TableConfig& old) {
            TableConfig n = old;
            n.tc_pbd = "VP08";
            return n;
        });
        return c.tc_pbd + "/" + pbdOf(ui);  // works on the value read before its own update
    });
    EXPECT_EQ(seen, "VP07/VP08");
    EXPECT_EQ(pbdOf(ui), "VP08");
}

TEST(UiConfigTest, TwoCellsAreIndependent) {
    // Both cells start with equal content, so a difference after the update can come from that
    // update alone.
    const UiConfig a = uicNew(subject("VP07"), [](const TableConfig&) { return std::optional<LangSet>(); });
    const UiConfig b = uicNew(subject("VP07"), [](const TableConfig&) { return std::optional<LangSet>(); });
    uicUpdateTableConfig(a, [](const TableConfig& c) {
        TableConfig n = c;
        n.tc_out = "/tmp";
        return n;
    });
    EXPECT_TRUE(withTableConfig(a, [](const TableConfig& c) { return c.tc_out.has_value(); }));
    EXPECT_FALSE(withTableConfig(b, [](const TableConfig& c) { return c.tc_out.has_value(); }));
}

TEST(UiConfigTest, UpdateThatRaisesLeavesTheCellFull) {
    const UiConfig ui = uicNew(subject("VP07"), [](const TableConfig&) { return std::optional<LangSet>(); });
    // The exception reaches the caller and the old content stays. The read that follows depends on
    // that, as it needs a value in the cell.
    EXPECT_THROW(uicUpdateTableConfig(ui, [](const TableConfig&) -> TableConfig { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(pbdOf(ui), "VP07");
}

TEST(UiConfigTest, SettingAFieldReplacesThatFieldOnly) {
    const UiConfig ui = uicNew(subject("VP07"), [](const TableConfig&) { return std::optional<LangSet>(); });
    // The member pointer picks the field to replace.
    uicSetField(ui, &TableConfig::tc_out, std::string("/out"));
    uicSetField(ui, &TableConfig::tc_setStartleToZero, true);
    uicSetField(ui, &TableConfig::tc_pbd, std::string("VP08"));
    // The expectation is built by plain assignment, without the functions under test, and compared
    // as a whole.
    TableConfig expected = subject("VP08");
    expected.tc_out = "/out";
    expected.tc_setStartleToZero = true;
    EXPECT_EQ(withTableConfig(ui, [](const TableConfig& c) { return show(c); }), show(expected));
    // An optional field is cleared the same way it is set.
    uicSetField(ui, &TableConfig::tc_out, std::nullopt);
    expected.tc_out = std::nullopt;
    EXPECT_EQ(withTableConfig(ui, [](const TableConfig& c) { return show(c); }), show(expected));
    // The replacement itself leaves the configuration it is given as it was.
    const TableConfig before = subject("VP07");
    EXPECT_EQ(withFieldReplaced(before, &TableConfig::tc_eda, std::string("e.xls")).tc_eda, "e.xls");
    EXPECT_FALSE(before.tc_eda);
}
