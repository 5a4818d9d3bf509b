// The final NonEDA table of cells and the script information, on tables made
// by hand.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Tables/NonEdaTable/Output.h"
#include "table/Data/Table/CSV.h"

using namespace svx;

namespace {

NonEdaRow described(double onset, std::optional<std::int64_t> startle, std::optional<bool> isLong) {
    NonEdaRow r = newRowFromKey("VP01", Key{1, onset});
    r.f_phase = 1;
    r.f_startle = startle;
    r.f_block = 0;
    r.f_script = "S1";
    r.f_isLong = isLong;
    return r;
}

std::vector<std::string> lines(const Table& t) {
    std::vector<std::string> out;
    for (const TableRow& r : t) out.push_back(csvLine(r));
    return out;
}

TEST(NonEdaOutput, TwoRowExampleTakesTheFirstRowsColumns) {
    NonEdaRow first = described(12.5, 0, false);
    first.f_value = {Baseline{"Zyg", 1.5, 1.5, {2.0}, {"Mean"}}};
    NonEdaRow second = described(30.0, 8, std::nullopt);
    second.f_value = {Baseline{"EKG", 70.0, 70.0, {72.0}, {"Mean"}},
                      Baseline{"Zyg", 1.25, 1.25, {std::nullopt}, {"Mean"}}};
    const NonEdaTable table{{first, second}};

    const Table out = createOutputTable(table);
    EXPECT_EQ(lines(out), (std::vector<std::string>{
                              "Pbd;Phase;Startle;IsLong;Block;Skripttyp;StaOnset;StaPeakbc;ZygBase;ZygBase_Neu;"
                              "ZygMean;BlinkFrequencyBase;BlinkFrequencyBase_Neu;BlinkFrequencyResponse",
                              "VP01;1;0;0;0;S1;12,5;;1,5;1,5;2,0;;;",
                              "VP01;1;8;;0;S1;30,0;;1,25;1,25;;;;",
                          }));
    // integers where the rows hold integers, decimals for onsets and measures
    EXPECT_TRUE(out[1][1].isInt());
    EXPECT_TRUE(out[1][3].isInt());
    EXPECT_TRUE(out[1][6].isReal());
    EXPECT_TRUE(out[1][0].isString());

    const std::vector<ScriptInfo> infos = getScriptInfos(table);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].si_time, 12.5);
    EXPECT_EQ(infos[0].si_startle, 0);
    EXPECT_EQ(infos[1].si_time, 30.0);
    EXPECT_EQ(infos[1].si_startle, 8);
    EXPECT_EQ(infos[1].si_script, "S1");
    EXPECT_EQ(infos[1].si_block, 0);
}

TEST(NonEdaOutput, AColumnStaysWhenAnyRowShowsACell) {
    // One section's heading list; "Mean" and the unheaded third value are
    // blank in every row, "Max" and the corrected base only in some.
    const Headings h{"Mean", "Max", ""};
    const std::optional<double> none;
    NonEdaRow first = described(10.0, 0, true);
    first.f_value = {Baseline{"Zyg", 1.0, 1.5, {none, none, none}, h}};
    NonEdaRow second = described(20.0, 0, false);
    second.f_value = {Baseline{"Zyg", 2.0, none, {none, 3.5}, h}};
    NonEdaRow third = described(30.0, 0, false);
    third.f_value = {Baseline{"Zyg", 4.0, 4.5, {none, none, none}, h}};

    EXPECT_EQ(lines(createOutputTable(NonEdaTable{{first, second, third}})),
              (std::vector<std::string>{
                  "Pbd;Phase;Startle;IsLong;Block;Skripttyp;StaOnset;StaPeakbc;ZygBase;ZygBase_Neu;ZygMax;"
                  "BlinkFrequencyBase;BlinkFrequencyBase_Neu;BlinkFrequencyResponse",
                  "VP01;1;0;1;0;S1;10,0;;1,0;1,5;;;;",
                  "VP01;1;0;0;0;S1;20,0;;2,0;;3,5;;;",
                  "VP01;1;0;0;0;S1;30,0;;4,0;4,5;;;;",
              }));
}

TEST(NonEdaOutput, EmptyTableAndRowsWithoutScriptInformation) {
    const Table empty = createOutputTable(NonEdaTable{});
    EXPECT_EQ(lines(empty), std::vector<std::string>{"Pbd"});
    EXPECT_TRUE(getScriptInfos(NonEdaTable{}).empty());

    // each row lacks one of the four fields but one, which has them all
    std::vector<NonEdaRow> rows;
    for (int missing = 0; missing < 5; ++missing) {
        NonEdaRow r = described(missing, 0, std::nullopt);
        if (missing == 0) r.f_phase.reset();
        if (missing == 1) r.f_startle.reset();
        if (missing == 2) r.f_script.reset();
        if (missing == 3) r.f_block.reset();
        rows.push_back(r);
    }
    const std::vector<ScriptInfo> infos = getScriptInfos(NonEdaTable{rows});
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].si_time, 4.0);
    // no measures at all: the leading and the three BlinkFrequency columns
    EXPECT_EQ(createOutputTable(NonEdaTable{rows})[0].size(), 11u);
}

TEST(NonEdaOutput, LaterRowsAreReadThroughTheFirstRowsPaths) {
    // The first row lays out Zyg_1 (by number) and ZygMean (by heading).
    NonEdaRow first = described(10.0, 0, std::nullopt);
    first.f_value = {Baseline{"Zyg", 0.5, 1.5, {1.0, 2.0}, {"", "Mean"}}};
    // "Mean" at another position; a third value and measures the first row
    // lacks, of which only the fixed BlinkFrequency columns show
    NonEdaRow more = described(20.0, 0, std::nullopt);
    more.f_value = {Baseline{"BlinkFrequency", 6.0, std::nullopt, {7.0}, {}},
                    Baseline{"EKG", 70.0, 70.0, {72.0}, {"Mean"}},
                    Baseline{"Zyg", 2.5, std::nullopt, {3.0, 4.0, 5.0}, {"Max", "Mean", "Extra"}}};
    // one value, no heading "Mean"
    NonEdaRow fewer = described(30.0, 0, std::nullopt);
    fewer.f_value = {Baseline{"Zyg", 7.5, std::nullopt, {8.0}, {"Max"}}};
    // headings without values
    NonEdaRow none = described(40.0, 0, std::nullopt);
    none.f_value = {Baseline{"Zyg", 9.5, std::nullopt, {}, {"", "Mean"}}};
    // without the measure
    const NonEdaRow bare = described(50.0, 0, std::nullopt);

    EXPECT_EQ(lines(createOutputTable(NonEdaTable{{first, more, fewer, none, bare}})),
              (std::vector<std::string>{
                  "Pbd;Phase;Startle;IsLong;Block;Skripttyp;StaOnset;StaPeakbc;ZygBase;ZygBase_Neu;Zyg_1;ZygMean;"
                  "BlinkFrequencyBase;BlinkFrequencyBase_Neu;BlinkFrequencyResponse",
                  "VP01;1;0;;0;S1;10,0;;0,5;1,5;1,0;2,0;;;",
                  "VP01;1;0;;0;S1;20,0;;2,5;;3,0;4,0;6,0;;7,0",
                  "VP01;1;0;;0;S1;30,0;;7,5;;8,0;;;;",
                  "VP01;1;0;;0;S1;40,0;;9,5;;;;;;",
                  "VP01;1;0;;0;S1;50,0;;;;;;;;",
              }));
}

}  // namespace
