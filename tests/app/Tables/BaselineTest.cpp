// Baseline records: lookup by item path, the two row readers, item paths
// written as text, and the loading of a measure's two workbooks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Tables/Baseline.h"
#include "testsupport/TempDir.h"
#include "testsupport/CellBuilders.h"
#include "testsupport/WorkbookFile.h"
#include "table/FileSystem.h"

using namespace svx;
using namespace svx::test;

namespace {

using Opt = std::optional<double>;
const Opt kAbsent = std::nullopt;
const std::string kDir = std::string(SVX_TEST_DATA) + "/subject/";

ItemPath N(const std::string& s) { return ItemPath::IP_Name(s); }
ItemPath K(std::int64_t n) { return ItemPath::IP_Num(n); }

Baseline bl(const std::string& name, double base, Opt corrected, std::vector<Opt> values,
            std::vector<std::string> headings) {
    return Baseline{name, base, corrected, std::move(values), std::move(headings)};
}

// A key-table section: the opening row, a channel row, the heading row and
// the data rows.
void section(Table& t, std::int64_t code, const std::vector<std::string>& headings, const Table& rows) {
    t.push_back(row({S("Stimulus " + std::to_string(code)), S("n = 1")}));
    t.push_back(row({S("Kanal 1")}));
    TableRow h{S("Onset (s)")};
    for (const std::string& s : headings) h.push_back(S(s));
    t.push_back(h);
    for (const TableRow& r : rows) t.push_back(r);
    t.push_back({});
}

}  // namespace

// ---- lookup ---------------------------------------------------------------------

TEST(BaselineTest, BlGetValue) {
    const Baseline zyg = bl("Zyg", 1.5, kAbsent, {2.0, kAbsent, 4.0}, {"Mean", "Max", "Base", "Extra"});
    const Baseline neu = bl("Zyg", 1.5, kAbsent, {2.0, 3.0}, {"Base_Neu", "Mean"});
    const Baseline twice = bl("Zyg", 0.0, kAbsent, {kAbsent, 5.0}, {"Mean", "Mean"});
    const Baseline shortValues = bl("Zyg", 0.0, kAbsent, {1.0, 2.0}, {"A", "B", "C"});
    const Baseline empty = bl("Zyg", 0.0, kAbsent, {}, {});
    const Baseline corrected = bl("Zyg", 0.0, 7.5, {}, {});
    struct Case {
        const Baseline* b;
        ItemPath step;
        Opt want;
    };
    const std::vector<Case> cases = {
        {&zyg, N("Base"), 1.5},       // the baseline, not the value headed "Base"
        {&zyg, N("Mean"), 2.0},
        {&zyg, N("Max"), kAbsent},    // the value there is absent
        {&zyg, N("mean"), kAbsent},   // letter case counts
        {&zyg, N("Mean "), kAbsent},  // nothing trimmed
        {&zyg, N("Extra"), kAbsent},  // heading beyond the values
        {&zyg, K(0), kAbsent},
        {&zyg, K(-1), kAbsent},
        {&zyg, K(1), 2.0},
        {&zyg, K(2), kAbsent},
        {&zyg, K(3), 4.0},
        {&zyg, K(4), kAbsent},
        {&neu, N("Base_Neu"), kAbsent},  // the corrected baseline, never the heading
        {&neu, N("Mean"), 3.0},
        {&twice, N("Mean"), kAbsent},    // only the first equal heading counts
        {&shortValues, N("C"), kAbsent},
        {&shortValues, K(3), kAbsent},
        {&empty, K(1), kAbsent},
        {&corrected, N("Base_Neu"), 7.5},
        {&corrected, N("Base"), 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(blGetValue(c.step, *c.b), c.want) << show(c.step);
}

TEST(BaselineTest, GetValueReadsTheFirstRecordOfTheName) {
    const std::vector<Baseline> row = {bl("EKG", 70.0, kAbsent, {72.0}, {"Mean"}),
                                       bl("Zyg", 1.0, kAbsent, {kAbsent}, {"Mean"}),
                                       bl("Zyg", 2.0, kAbsent, {9.0}, {"Mean"})};
    EXPECT_EQ(getValue(row, {N("EKG"), N("Mean")}), 72.0);
    EXPECT_EQ(getValue(row, {N("EKG"), K(1)}), 72.0);
    EXPECT_EQ(getValue(row, {N("Zyg"), N("Base")}), 1.0);
    EXPECT_EQ(getValue(row, {N("Zyg"), N("Mean")}), kAbsent);  // the second Zyg is never read
    EXPECT_EQ(getValue(row, {N("Sta"), N("Base")}), kAbsent);
    EXPECT_EQ(getValue(row, {N("zyg"), N("Base")}), kAbsent);
    EXPECT_EQ(getValue(row, {}), kAbsent);
    EXPECT_EQ(getValue(row, {N("EKG")}), kAbsent);
    EXPECT_EQ(getValue(row, {N("EKG"), N("Base"), N("Base")}), kAbsent);
    EXPECT_EQ(getValue(row, {K(1), N("Base")}), kAbsent);
    EXPECT_EQ(getValue({}, {N("EKG"), N("Base")}), kAbsent);

    ASSERT_NE(findColumn("Zyg", row), nullptr);
    EXPECT_EQ(findColumn("Zyg", row)->bl_baseline, 1.0);
    EXPECT_EQ(findColumn("Scl", row), nullptr);
}

TEST(BaselineTest, GetItemPath) {
    struct Case {
        std::string text;
        std::vector<ItemPath> want;
    };
    const std::vector<Case> cases = {
        {"Zyg$2", {N("Zyg"), K(2)}},
        {"Zyg$", {N("Zyg")}},
        {"$2", {N(""), K(2)}},
        {"", {}},
        {"Zyg$$Mean", {N("Zyg"), N(""), N("Mean")}},
        {"Zyg$12abc", {N("Zyg"), K(12)}},  // digits followed by letters: the digits
        {"Zyg$2.5", {N("Zyg"), N("2.5")}},  // a fraction is no integer
        {" -3$(4)$0x10$0o10", {K(-3), K(4), K(16), K(8)}},
        {"Base_Neu", {N("Base_Neu")}},
    };
    for (const Case& c : cases) EXPECT_EQ(getItemPath(c.text), c.want) << c.text;
}

// ---- row readers ------------------------------------------------------------------

TEST(BaselineTest, RowReaders) {
    const auto base = fromTableRow<Baseline>(row({S("1,5"), S("word")}));
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(*base, bl("", 1.5, kAbsent, {}, {}));
    EXPECT_EQ(fromTableRowWithHeading<Baseline>({"h"}, row({R(2.0)})), bl("", 2.0, kAbsent, {}, {}));
    EXPECT_FALSE(fromTableRow<Baseline>(row({B(), R(1.0)})).has_value());
    EXPECT_FALSE(fromTableRow<Baseline>(row({S("[-Formula-]")})).has_value());
    EXPECT_FALSE(fromTableRow<Baseline>(TableRow{}).has_value());
    const Failable<Baseline> refused = fromTableRowPrime<Baseline>(row({B()}));
    ASSERT_TRUE(refused.isFail());
    EXPECT_EQ(refused.error(), ErrorCause::InvalidData(""));

    const auto helper = fromTableRowWithHeading<BaselineHelper>({"Mean", "Max"}, row({I(2), B(), S("word")}));
    ASSERT_TRUE(helper.has_value());
    EXPECT_EQ(helper->headings, (std::vector<std::string>{"Mean", "Max"}));
    EXPECT_EQ(helper->values, (std::vector<Opt>{2.0, kAbsent, kAbsent}));
    // The failure-form readers ignore the headings; no row is ever refused.
    const Failable<BaselineHelper> plain = fromTableRowWithHeadingPrime<BaselineHelper>({"Mean"}, row({S("3,25")}));
    ASSERT_TRUE(plain.isOK());
    EXPECT_EQ(plain.value(), (BaselineHelper{{}, {3.25}}));
    EXPECT_EQ(fromTableRow<BaselineHelper>(TableRow{}), (BaselineHelper{{}, {}}));
}

// ---- joining base and values ----------------------------------------------------------

TEST(BaselineTest, JoinFollowsTheBaseTableAndMatchesKeysExactly) {
    Table base;
    section(base, 2, {"Baseline"}, {row({R(15.0), R(1.0)})});
    section(base, 1, {"Baseline"}, {row({R(10.0), R(2.0)}), row({R(20.0), R(3.0), S("ignored")})});
    section(base, 3, {"Baseline"}, {row({R(12.5), R(4.0)}), row({R(30.0), R(5.0)}), row({R(30.0), R(6.0)})});
    Table values;
    section(values, 1, {"Mean (uV)", "Max"}, {row({R(20.0), R(9.0), S("x")})});
    section(values, 2, {"Mean"}, {row({R(10.0), R(8.0)})});  // onset of stimulus 1, other code
    section(values, 3, {"Mean"}, {row({R(12.5000001), R(7.0)}), row({R(30.0), R(1.0)})});
    section(values, 3, {"Last"}, {row({R(30.0), R(2.0)})});  // the later row of an equal key wins
    section(values, 5, {"Mean"}, {row({R(99.0), R(1.0)})});  // no base row: contributes nothing

    const auto got = joinBaseline("Zyg", base, values);
    struct Want {
        Key key;
        Baseline b;
    };
    const std::vector<Want> want = {
        {{2, 15.0}, bl("Zyg", 1.0, kAbsent, {}, {})},
        {{1, 10.0}, bl("Zyg", 2.0, kAbsent, {}, {})},
        {{1, 20.0}, bl("Zyg", 3.0, kAbsent, {9.0, kAbsent}, {"Mean", "Max"})},
        {{3, 12.5}, bl("Zyg", 4.0, kAbsent, {}, {})},
        {{3, 30.0}, bl("Zyg", 5.0, kAbsent, {2.0}, {"Last"})},
        {{3, 30.0}, bl("Zyg", 6.0, kAbsent, {2.0}, {"Last"})},
    };
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].key) << i;
        EXPECT_EQ(got[i].second, want[i].b) << i;
    }
}

TEST(BaselineTest, JoinEdgeRows) {
    Table base;
    // A blank baseline ends its section; the next section opens as usual.
    section(base, 1, {"Baseline"}, {row({R(10.0), R(1.0)}), row({R(20.0), B()}), row({R(30.0), R(3.0)})});
    section(base, 2, {"Baseline"}, {row({R(40.0), R(4.0)}), row({S("NaN"), R(5.0)})});
    Table values;
    section(values, 1, {"Mean", "Max"}, {row({R(10.0)})});  // the onset alone
    section(values, 2, {"Mean"}, {row({R(40.0), S("[-Formula-]")}), row({S("NaN"), R(6.0)})});

    const auto got = joinBaseline("Sta", base, values);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].first, (Key{1, 10.0}));
    EXPECT_EQ(got[0].second, bl("Sta", 1.0, kAbsent, {}, {"Mean", "Max"}));
    EXPECT_EQ(got[1].first, (Key{2, 40.0}));
    EXPECT_EQ(got[1].second, bl("Sta", 4.0, kAbsent, {kAbsent}, {"Mean"}));
    // A NaN onset keeps its row but is joined with nothing, not even a NaN
    // onset of the values table.
    EXPECT_EQ(got[2].first.k_stimulus, 2);
    EXPECT_TRUE(std::isnan(got[2].first.k_time));
    EXPECT_EQ(got[2].second, bl("Sta", 5.0, kAbsent, {}, {}));

    // No sheet on either side.
    EXPECT_TRUE(joinBaseline("Sta", std::nullopt, values).empty());
    const auto noValues = joinBaseline("Sta", base, std::nullopt);
    ASSERT_EQ(noValues.size(), 3u);
    for (const auto& [k, b] : noValues) {
        EXPECT_EQ(b.bl_name, "Sta");
        EXPECT_TRUE(b.bl_values.empty());
        EXPECT_TRUE(b.bl_heading.empty());
        EXPECT_FALSE(b.bl_baseline_corrected.has_value());
    }
}

// A record keeps a few values inside itself and moves longer lists to the
// heap: every length, built at once or one by one, reads back the same,
// survives copies and moves, and a moved-from list is empty.
TEST(BaselineTest, RecordValuesOfEveryLength) {
    for (std::size_t n : {0u, 3u, 4u, 5u, 9u}) {
        std::vector<Opt> want;
        for (std::size_t i = 0; i < n; ++i) want.push_back(i % 3 == 1 ? kAbsent : Opt(0.5 + double(i)));
        RecordValues oneByOne;
        for (const Opt& v : want) oneByOne.push_back(v);
        for (const RecordValues& got : {RecordValues(want), oneByOne}) {
            EXPECT_EQ(got, want) << n;
            ASSERT_EQ(got.size(), n);
            EXPECT_EQ(std::vector<Opt>(got.begin(), got.end()), want) << n;
        }
        RecordValues copy = oneByOne;
        RecordValues moved = std::move(oneByOne);
        EXPECT_EQ(copy, want) << n;
        EXPECT_EQ(moved, want) << n;
        EXPECT_TRUE(oneByOne.empty()) << n;  // NOLINT: a moved-from list is specified as empty
        EXPECT_EQ(oneByOne.begin(), oneByOne.end()) << n;
        oneByOne = std::move(moved);
        EXPECT_EQ(oneByOne, want) << n;
        EXPECT_TRUE(moved.empty()) << n;  // NOLINT
    }
}

// A values row longer than a record keeps inside itself, taken by two base
// rows of one key (one copy, one move): both read every value.
TEST(BaselineTest, JoinLongValuesRowTwice) {
    Table base;
    section(base, 1, {"Baseline"}, {row({R(10.0), R(1.0)}), row({R(10.0), R(2.0)})});
    Table values;
    section(values, 1, {"A", "B", "C", "D", "E", "F"},
            {row({R(10.0), R(1.0), B(), R(3.0), R(4.0), S("5,5"), R(6.0)})});
    const auto got = joinBaseline("Zyg", base, values);
    ASSERT_EQ(got.size(), 2u);
    const std::vector<std::string> h{"A", "B", "C", "D", "E", "F"};
    EXPECT_EQ(got[0].second, bl("Zyg", 1.0, kAbsent, {1.0, kAbsent, 3.0, 4.0, 5.5, 6.0}, h));
    EXPECT_EQ(got[1].second, bl("Zyg", 2.0, kAbsent, {1.0, kAbsent, 3.0, 4.0, 5.5, 6.0}, h));
    EXPECT_EQ(blGetValue(N("F"), got[1].second), Opt(6.0));
    EXPECT_EQ(blGetValue(K(5), got[0].second), Opt(5.5));
}

// ---- loading files ------------------------------------------------------------------

TEST(BaselineTest, LoadReadsBothWorkbooks) {
    TempDir dir;
    Table base;
    section(base, 1, {"Baseline"}, {row({R(10.0), R(1.25)})});
    Table values;
    section(values, 1, {"Mean", "Max"}, {row({R(10.0), R(2.5), I(3)})});
    const std::string b = writeWorkbook(dir, "b.xls", {base, values});  // the second sheet is not used
    const std::string v = writeWorkbook(dir, "v.xls", {values});
    const auto got = loadBaseline("EKG", b, v);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, (Key{1, 10.0}));
    EXPECT_EQ(got[0].second, bl("EKG", 1.25, kAbsent, {2.5, 3.0}, {"Mean", "Max"}));

    // Workbooks without sheets give no records or no values.
    const std::string none = writeWorkbook(dir, "none.xls", {});
    EXPECT_TRUE(loadBaseline("EKG", none, v).empty());
    const auto bare = loadBaseline("EKG", b, none);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].second, bl("EKG", 1.25, kAbsent, {}, {}));
}

TEST(BaselineTest, LoadRaisesTheReadersFailure) {
    TempDir dir;
    Table base;
    section(base, 1, {"Baseline"}, {row({R(10.0), R(1.25)})});
    const std::string good = writeWorkbook(dir, "good.xls", {base});
    const std::string none = writeWorkbook(dir, "none.xls", {});
    const std::string notXls = dir.put("text.xls", "Onset;Mean\r\n10;2,5\r\n");
    const std::string notXls2 = dir.put("text2.xls", "Onset;Max\r\n");
    const std::string brokenSecond = writeWorkbookWithBrokenSecondSheet(dir, "broken.xls", base);
    const std::string truncated = kDir + "variants/keys-truncated.xls";
    const std::string missing = dir.path("missing.xls");

    auto messageOf = [](const std::string& b, const std::string& v) -> std::string {
        try {
            loadBaseline("Sta", b, v);
        } catch (const BaselineReadError& e) {
            return e.what();
        }
        return "no failure";
    };
    // Either file: the rendered failure of the reader, naming the file.
    EXPECT_NE(messageOf(notXls, good).find(notXls), std::string::npos);
    EXPECT_NE(messageOf(good, notXls).find(notXls), std::string::npos);
    EXPECT_NE(messageOf(truncated, good), "no failure");
    EXPECT_NE(messageOf(good, truncated), "no failure");
    // A damaged second sheet fails the load, though only the first is used.
    EXPECT_NE(messageOf(brokenSecond, good), "no failure");
    EXPECT_NE(messageOf(good, brokenSecond), "no failure");
    // A base without sheets still has its values file read.
    EXPECT_NE(messageOf(none, notXls).find(notXls), std::string::npos);
    // Both failing: the base file's failure, the values file untouched.
    const std::string both = messageOf(notXls, notXls2);
    EXPECT_NE(both.find(notXls), std::string::npos);
    EXPECT_EQ(both.find(notXls2), std::string::npos);
    // The raised failure is a UserError like every failed result made an effect.
    EXPECT_THROW(loadBaseline("Sta", notXls, good), UserError);

    // A file that cannot be read is the file system's failure.
    EXPECT_THROW(loadBaseline("Sta", missing, good), FileSystemError);
    EXPECT_THROW(loadBaseline("Sta", good, missing), FileSystemError);
    EXPECT_THROW(loadBaseline("Sta", notXls, missing), BaselineReadError);
}
