// Moving the rows out of the row map gives what copying them gives; a
// further table finds its rows whatever order it lists them in; the loading
// steps give the rows that addValue gives.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Tables/NonEdaTable/Build.h"
#include "Tables/NonEdaTable/Mapping.h"
#include "table/Tools.h"

using namespace svx;

namespace {

TEST(RowMapTakeRows, SameRowsAsASortedCopyRepeatedKeysIncluded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto rec = [](const std::string& n, double b) { return Baseline{n, b, std::nullopt, {1.0}, {"Mean"}}; };
    const std::vector<std::pair<Key, Baseline>> pairs = {
        {Key{1, 2.5}, rec("a", 1.0)}, {Key{2, nan}, rec("n", 2.0)}, {Key{1, 2.5}, rec("b", 3.0)},
        {Key{2, 1.0}, rec("c", 4.0)}, {Key{2, nan}, rec("m", 5.0)},
    };
    RowMap map = makeMapping("VP01", addValue, pairs);
    auto onset = [](const NonEdaRow& r) { return f_time(r); };
    const std::vector<NonEdaRow> copied = qSortBy(onset, map.rows());
    const std::vector<NonEdaRow> taken = map.takeRowsSortedBy(onset);
    ASSERT_EQ(taken.size(), 5u);
    std::vector<std::string> names;
    for (size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(taken[i].f_value.size(), 1u);
        EXPECT_EQ(taken[i].f_value[0].bl_name, copied[i].f_value[0].bl_name);
        EXPECT_EQ(taken[i].f_value[0].bl_heading, copied[i].f_value[0].bl_heading);
        names.push_back(taken[i].f_value[0].bl_name);
    }
    // Onsets 2.5, NaN, 2.5, 1.0, NaN: 1.0 first, the two 2.5 in their order
    // (both the later record of that key), the NaN onsets last in theirs.
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "b", "n", "m"}));
    EXPECT_TRUE(map.empty());
}

TEST(RowMapModify, FindsEveryRowInAnyOrderAndAcrossCopies) {
    auto rec = [](double b) { return Baseline{"x", b, std::nullopt, {}, {}}; };
    const std::vector<std::pair<Key, Baseline>> first = {
        {Key{1, 1.0}, rec(0)}, {Key{1, 2.0}, rec(0)}, {Key{1, 3.0}, rec(0)}, {Key{2, 1.0}, rec(0)}};
    RowMap map = makeMapping("VP01", addValue, first);
    // in order, backwards, a key no row has, a jump, again from the start
    const std::vector<std::pair<Key, Baseline>> later = {
        {Key{1, 1.0}, rec(1)}, {Key{1, 2.0}, rec(1)}, {Key{1, 3.0}, rec(1)}, {Key{1, 2.0}, rec(2)},
        {Key{2, 5.0}, rec(1)}, {Key{2, 1.0}, rec(1)}, {Key{1, 1.0}, rec(2)}, {Key{1, 3.0}, rec(2)}};
    map = updateMapping(addValue, std::move(map), later);
    RowMap copy = map;
    copy = updateMapping(addValue, std::move(copy), std::vector<std::pair<Key, Baseline>>{{Key{1, 2.0}, rec(3)}});

    auto counts = [](const RowMap& m) {
        std::vector<size_t> out;
        for (const NonEdaRow& r : m.rows()) out.push_back(r.f_value.size());
        return out;
    };
    EXPECT_EQ(counts(map), (std::vector<size_t>{3, 3, 3, 2}));
    EXPECT_EQ(counts(copy), (std::vector<size_t>{3, 4, 3, 2}));
    EXPECT_EQ(map.find(Key{1, 2.0})->f_value.front().bl_baseline, 2.0);
}

}  // namespace

// ---- the loading steps against the row map of addValue -----------------------------

namespace {

// A pair's two sheets with random rows over a few codes and onsets, repeated
// keys and NaN onsets among them: each row its own section, so the rows may
// come in any order; some base rows have no values row.
struct PairSheets {
    Table base, values;
};

PairSheets randomSheets(std::mt19937& rng, std::size_t n) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::uniform_int_distribution<int> code(1, 3), onset(0, 9), kind(0, 9);
    PairSheets out;
    auto section = [](Table& t, int c, const std::string& heading, double t0, double x) {
        t.push_back(TableRow{TableValue::TString("Stimulus " + std::to_string(c))});
        t.push_back(TableRow{TableValue::TString("Onset"), TableValue::TString(heading)});
        t.push_back(TableRow{TableValue::TReal(t0), TableValue::TReal(x)});
        t.push_back(TableRow{});
    };
    for (std::size_t i = 0; i < n; ++i) {
        const int c = code(rng);
        const double t = kind(rng) == 0 ? nan : static_cast<double>(onset(rng)) / 2.0;
        section(out.base, c, "Baseline", t, static_cast<double>(i));
        if (kind(rng) != 1) section(out.values, c, "Mean", t, 1.0 * i);
    }
    return out;
}

TEST(NonEdaLoadingSteps, GiveTheRowsOfAddValueInOnsetOrderOnRandomPairs) {
    std::mt19937 rng(20261218);
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<int> size(0, 12), pairs(0, 4);
        const PairSheets base = randomSheets(rng, static_cast<std::size_t>(size(rng)));
        std::vector<std::pair<std::string, PairSheets>> later;
        for (int p = pairs(rng); p > 0; --p)
            later.emplace_back("P" + std::to_string(p), randomSheets(rng, static_cast<std::size_t>(size(rng))));

        // The rule: the pairs' records, addValue in front, the rows read back
        // by the key list and put in onset order.
        RowMap byLists = makeMapping("VP01", addValue, joinBaseline("Sta", base.base, base.values));
        for (const auto& [name, l] : later)
            byLists = updateMapping(addValue, std::move(byLists), joinBaseline(name, l.base, l.values));
        const std::vector<NonEdaRow> want = qSortBy([](const NonEdaRow& r) { return f_time(r); }, byLists.rows());

        RowMap loaded;
        auto first = [&](const Key& k) { return firstRowSlot(loaded, "VP01", later.size() + 1, k); };
        joinBaselineInto("Sta", base.base, base.values, first);
        auto attach = [&](const Key& k) { return loaded.attach(k); };
        for (const auto& [name, l] : later) joinBaselineInto(name, l.base, l.values, attach);
        const std::vector<NonEdaRow> got = rowsByOnset(std::move(loaded));

        ASSERT_EQ(got.size(), want.size()) << round;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Compared by bits of the onset: a NaN onset equals nothing.
            EXPECT_EQ(got[i].f_key.k_stimulus, want[i].f_key.k_stimulus) << round << " " << i;
            EXPECT_EQ(std::isnan(f_time(got[i])), std::isnan(f_time(want[i]))) << round << " " << i;
            if (!std::isnan(f_time(got[i]))) {
                EXPECT_EQ(f_time(got[i]), f_time(want[i])) << round << " " << i;
            }
            EXPECT_EQ(got[i].f_value, want[i].f_value) << round << " " << i;
            EXPECT_EQ(got[i].f_pbd, "VP01");
        }
    }
}

}  // namespace
