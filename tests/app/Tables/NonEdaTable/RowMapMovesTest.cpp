// Moving the rows out of the row map gives what copying them gives; a
// further table finds its rows whatever order it lists them in.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Tables/NonEdaTable/Mapping.h"

using namespace svx;

namespace {

TEST(RowMapTakeRows, SameRowsAsACopyRepeatedKeysIncluded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto rec = [](const std::string& n, double b) { return Baseline{n, b, std::nullopt, {1.0}, {"Mean"}}; };
    const std::vector<std::pair<Key, Baseline>> pairs = {
        {Key{1, 2.5}, rec("a", 1.0)}, {Key{2, nan}, rec("n", 2.0)}, {Key{1, 2.5}, rec("b", 3.0)},
        {Key{2, 1.0}, rec("c", 4.0)}, {Key{2, nan}, rec("m", 5.0)},
    };
    RowMap map = makeMapping("VP01", addValue, pairs);
    const std::vector<NonEdaRow> copied = map.rows();
    const std::vector<NonEdaRow> taken = map.takeRows();
    ASSERT_EQ(taken.size(), 5u);
    std::vector<std::string> names;
    for (size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(taken[i].f_value.size(), 1u);
        EXPECT_EQ(taken[i].f_value[0].bl_name, copied[i].f_value[0].bl_name);
        EXPECT_EQ(taken[i].f_value[0].bl_heading, copied[i].f_value[0].bl_heading);
        names.push_back(taken[i].f_value[0].bl_name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b", "n", "b", "c", "m"}));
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
