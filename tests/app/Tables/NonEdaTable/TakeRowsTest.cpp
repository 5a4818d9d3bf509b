// Moving the rows out of the row map gives what copying them gives.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Tables/NonEdaTable/Mapping.h"

using namespace svx;

namespace {

// Builds a map from five pairs, one key repeated and two onsets NaN, then reads the rows by copy
// and by move and compares them position by position.
TEST(RowMapTakeRows, SameRowsAsACopyRepeatedKeysIncluded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto rec = [](const std::string& n, double b) { return Baseline{n, b, std::nullopt, {1.0}, {"Mean"}}; };
    const std::vector<std::pair<Key, Baseline>> pairs = {
        {Key{1, 2.5}, rec("a", 1.0)}, {Key{2, nan}, rec("n", 2.0)}, {Key{1, 2.5}, rec("b", 3.0)},
        {Key{2, 1.0}, rec("c", 4.0)}, {Key{2, nan}, rec("m", 5.0)},
    };
    RowMap map = makeMapping("VP01", addValue, pairs);
    // Copied first, since takeRows leaves the map empty.
    const std::vector<NonEdaRow> copied = map.rows();
    const std::vector<NonEdaRow> taken = map.takeRows();
    ASSERT_EQ(taken.size(), 5u);
    std::vector<std::string> names;
    for (size_t i = 0; i < taken.size(); ++i) {
        // One record per row: b replaced a instead of joining it, and the [0] reads below stay in
        // range.
        ASSERT_EQ(taken[i].f_value.size(), 1u);
        EXPECT_EQ(taken[i].f_value[0].bl_name, copied[i].f_value[0].bl_name);
        EXPECT_EQ(taken[i].f_value[0].bl_heading, copied[i].f_value[0].bl_heading);
        names.push_back(taken[i].f_value[0].bl_name);
    }
    // Arrival order, unsorted: b fills both positions of key 1/2.5, while n and m stay apart
    // because NaN equals nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "n", "b", "c", "m"}));
    EXPECT_TRUE(map.empty());
}

}  // namespace
