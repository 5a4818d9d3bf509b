// The EDA table of the realistic subject VP07 (tests/data/subject), from its
// export, its script information and its "Scl" tables, checked cell by cell
// against VP07-EDA-expected.tsv, which expected-eda.py derives from the
// workbooks with an independent reader.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Tables/Baseline.h"
#include "Tables/EDA.h"
#include "table/Tools.h"

using namespace svx;

namespace {

const std::string kDir = std::string(SVX_TEST_DATA) + "/subject/";

// The script information of VP07's twenty events (README.md), given latest
// first: the EDA step sorts it itself.
std::vector<ScriptInfo> scriptInfosVP07() {
    struct Event {
        double t;
        std::int64_t code;
        const char* script;
        std::int64_t block;
    };
    const Event events[] = {
        {10.0, 1, "Neutral", 0}, {25.5, 4, "Neutral", 1},  {31.2, 8, "Neutral", 1},  {40.0, 4, "Neutral", 1},
        {52.7, 8, "Neutral", 1}, {60.0, 2, "Neutral", 1},  {75.0, 4, "Neutral", 1},  {120.0, 1, "Angst", 1},
        {135.25, 4, "Angst", 2}, {141.0, 8, "Angst", 2},   {150.0, 4, "Angst", 2},   {165.0, 2, "Angst", 2},
        {172.4, 8, "Angst", 2},  {230.0, 1, "Freude", 2},  {245.0, 4, "Freude", 3},  {251.6, 8, "Freude", 3},
        {260.0, 4, "Freude", 3}, {270.0, 4, "Freude", 3},  {281.3, 8, "Freude", 3},  {290.0, 2, "Freude", 3},
    };
    std::vector<ScriptInfo> out;
    std::int64_t phase = 0;
    for (const Event& e : events) {
        if (e.code != 8) phase = e.code;
        out.insert(out.begin(), ScriptInfo{e.t, phase, e.code == 8 ? 8 : 0, e.script, e.block});
    }
    return out;
}

// One cell of the expected table: "S:text", "I:n", "R:x", "B:".
TableValue expectedCell(const std::string& s) {
    const std::string v = s.substr(2);
    switch (s[0]) {
        case 'S': return TableValue::TString(v);
        case 'I': return TableValue::TInt(*toInt(v));
        case 'R': {
            double x = 0;
            std::from_chars(v.data(), v.data() + v.size(), x);
            return TableValue::TReal(x);
        }
        default: return TableValue::TBlank();
    }
}

Table expectedTable() {
    std::ifstream in(kDir + "VP07-EDA-expected.tsv");
    Table t;
    std::string line;
    while (std::getline(in, line)) {
        TableRow r;
        std::istringstream cells(line);
        std::string c;
        while (std::getline(cells, c, '\t')) r.push_back(expectedCell(c));
        t.push_back(r);
    }
    return t;
}

}  // namespace

TEST(EDASubjectTest, FinalEdaTableOfVP07) {
    const auto loaded = loadEdaTable("VP07", kDir + "VP07/VP07_EDA.xls");
    ASSERT_TRUE(loaded.isOk()) << loaded.error().message();
    ASSERT_EQ(loaded.value().size(), 20u);  // the summary row below the blank row is not read
    const std::vector<EDA> withScripts = edaAddScriptInfos(scriptInfosVP07(), loaded.value());
    const std::vector<EDA> complete =
        edaAddSclBaseMean(kDir + "VP07/VP07_EDA_SCL_base.xls", kDir + "VP07/VP07_EDA_SCL_mean.xls", withScripts);
    const Table got = edaTable(complete);

    const Table want = expectedTable();
    ASSERT_EQ(want.size(), 21u);
    ASSERT_EQ(got.size(), want.size());
    for (size_t r = 0; r < want.size(); ++r) {
        ASSERT_EQ(got[r].size(), want[r].size()) << "row " << r;
        for (size_t c = 0; c < want[r].size(); ++c)
            EXPECT_EQ(got[r][c], want[r][c]) << "row " << r << ", column " << show(want[0][c]);
    }
}

TEST(EDASubjectTest, BaselinesOfVP07) {
    const auto zyg = loadBaseline("Zyg", kDir + "VP07/VP07_Zygo1.xls", kDir + "VP07/VP07_Zygo2.xls");
    ASSERT_EQ(zyg.size(), 20u);
    // Sections in table order (codes 1, 2, 4, 8), every event joined.
    EXPECT_EQ(zyg.front().first, (Key{1, 10.0}));
    EXPECT_EQ(zyg.back().first, (Key{8, 281.3}));
    // Every row of a sheet has the sheet's width (four columns: a title row
    // reaches the fourth), so two empty headings and two absent values follow.
    for (const auto& [k, b] : zyg) {
        EXPECT_EQ(b.bl_name, "Zyg");
        EXPECT_EQ(b.bl_heading, (std::vector<std::string>{"Mean", "Max", "", ""})) << show(k);
        ASSERT_EQ(b.bl_values.size(), 4u);
        EXPECT_TRUE(b.bl_values[0] && b.bl_values[1] && !b.bl_values[2] && !b.bl_values[3]);
    }
}

TEST(EDASubjectTest, BaselinesWithOnsetsThatAreNotANumber) {
    // The variant's sections: code 8 with onsets 31.2, NaN, 52.7, NaN, 141.0;
    // code 4 with NaN, 25.5; code 1 with 10.0; one value column "Peak". Used
    // as both tables, every numeric onset finds its own row, a NaN onset none.
    const std::string f = kDir + "variants/keys-nan-onset.xls";
    const auto got = loadBaseline("Sta", f, f);
    struct Want {
        std::int64_t code;
        double onset;  // NaN written as -1
        double base;
    };
    const std::vector<Want> want = {{8, 31.2, 41.5}, {8, -1, 12.0}, {8, 52.7, 38.25}, {8, -1, 13.0},
                                    {8, 141.0, 44.0}, {4, -1, 3.5}, {4, 25.5, 2.75}, {1, 10.0, 1.5}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& [k, b] = got[i];
        EXPECT_EQ(k.k_stimulus, want[i].code) << i;
        EXPECT_EQ(b.bl_baseline, want[i].base) << i;
        if (want[i].onset < 0) {
            EXPECT_TRUE(std::isnan(k.k_time)) << i;
            EXPECT_TRUE(b.bl_values.empty()) << i;
        } else {
            EXPECT_EQ(k.k_time, want[i].onset) << i;
            ASSERT_FALSE(b.bl_values.empty()) << i;
            EXPECT_EQ(b.bl_values[0], want[i].base) << i;
            EXPECT_EQ(b.bl_heading[0], "Peak") << i;
        }
    }
}
