// NonEDA rows and the row map that gathers them from the measure tables.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Tables/NonEdaTable/Mapping.h"
#include "Tables/NonEdaTable/Row.h"

using namespace svx;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

Baseline named(const std::string& name, double base) { return Baseline{name, base, std::nullopt, {}, {}}; }

using Pairs = std::vector<std::pair<Key, Baseline>>;

std::vector<double> basesOf(const NonEdaRow& r) {
    std::vector<double> out;
    for (const Baseline& b : r.f_value) out.push_back(b.bl_baseline);
    return out;
}

}  // namespace

TEST(NonEdaRowTest, RowsAndTheirOperations) {
    const NonEdaRow fresh = newRowFromKey("", Key{8, 31.2});
    EXPECT_EQ(fresh.f_pbd, "");
    EXPECT_EQ(fresh.f_key, (Key{8, 31.2}));
    EXPECT_FALSE(fresh.f_phase || fresh.f_startle || fresh.f_block || fresh.f_script || fresh.f_isLong);
    EXPECT_TRUE(fresh.f_value.empty());
    EXPECT_EQ(f_time(fresh), 31.2);
    EXPECT_EQ(f_stimulus(fresh), 8);

    // The newest record stands first and hides an older one of its name.
    const NonEdaRow two = addValue(named("Zyg", 2.0), addValue(named("Zyg", 1.0), fresh));
    EXPECT_EQ(basesOf(two), (std::vector<double>{2.0, 1.0}));
    EXPECT_EQ(getValue(two.f_value, {ItemPath::IP_Name("Zyg"), ItemPath::IP_Name("Base")}), 2.0);
    EXPECT_TRUE(fresh.f_value.empty());  // the argument is left as it was

    EXPECT_FALSE(isStartle(0, fresh));
    EXPECT_FALSE(isStartle(8, fresh));
    NonEdaRow zero = fresh;
    zero.f_startle = 0;
    EXPECT_TRUE(isStartle(0, zero));
    EXPECT_FALSE(isStartle(8, zero));
}

TEST(RowMapTest, MakeMapping) {
    const RowMap empty = makeMapping("VP07", addValue, Pairs{});
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(empty.rows().empty());

    // A later pair of an equal key replaces the earlier one; both positions
    // read back the later row.
    const RowMap m = makeMapping("VP07", addValue,
                                 Pairs{{{1, 2.5}, named("Sta", 1.0)},
                                       {{2, 2.5}, named("Sta", 2.0)},
                                       {{1, 2.5000001}, named("Sta", 3.0)},
                                       {{1, 2.5}, named("Sta", 4.0)}});
    EXPECT_EQ(m.size(), 3u);
    ASSERT_NE(m.find({1, 2.5}), nullptr);
    EXPECT_EQ(basesOf(*m.find({1, 2.5})), (std::vector<double>{4.0}));
    EXPECT_EQ(m.find({1, 2.5})->f_pbd, "VP07");
    EXPECT_EQ(m.find({3, 2.5}), nullptr);
    const std::vector<NonEdaRow> rows = m.rows();
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<double> want = {4.0, 2.0, 3.0, 4.0};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(basesOf(rows[i]), (std::vector<double>{want[i]})) << i;
    EXPECT_EQ(rows[1].f_key, (Key{2, 2.5}));
}

TEST(RowMapTest, UpdateMapping) {
    RowMap m = makeMapping("VP07", addValue, Pairs{{{1, 2.5}, named("Sta", 0.0)}, {{8, 3.0}, named("Sta", 9.0)}});
    // Every pair of a key is combined into its row, in list order; a pair
    // whose key has no row adds nothing.
    m = updateMapping(addValue, std::move(m),
                      Pairs{{{1, 2.5}, named("EKG", 1.0)},
                            {{5, 5.0}, named("EKG", 7.0)},
                            {{1, 2.5}, named("Zyg", 2.0)},
                            {{1, 2.5000001}, named("Zyg", 8.0)}});
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.find({5, 5.0}), nullptr);
    EXPECT_EQ(basesOf(*m.find({1, 2.5})), (std::vector<double>{2.0, 1.0, 0.0}));
    EXPECT_EQ(basesOf(*m.find({8, 3.0})), (std::vector<double>{9.0}));
    // An empty list leaves the map as it was.
    m = updateMapping(addValue, std::move(m), Pairs{});
    EXPECT_EQ(m.rows().size(), 2u);
    EXPECT_TRUE(updateMapping(addValue, RowMap(), Pairs{{{1, 2.5}, named("EKG", 1.0)}}).empty());
}

TEST(RowMapTest, NaNOnsetsKeepTheirRowsAndAreNeverMatched) {
    // Two NaN onsets of one code would collapse in a plain map keyed by Key.
    RowMap m = makeMapping("VP07", addValue,
                           Pairs{{{8, 31.2}, named("Sta", 1.0)},
                                 {{8, kNaN}, named("Sta", 2.0)},
                                 {{8, 52.7}, named("Sta", 3.0)},
                                 {{8, kNaN}, named("Sta", 4.0)}});
    m = updateMapping(addValue, std::move(m),
                      Pairs{{{8, kNaN}, named("EKG", 5.0)}, {{8, 52.7}, named("EKG", 6.0)}});
    EXPECT_EQ(m.size(), 4u);
    EXPECT_EQ(m.find({8, kNaN}), nullptr);
    const std::vector<NonEdaRow> rows = m.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(basesOf(rows[0]), (std::vector<double>{1.0}));
    EXPECT_EQ(basesOf(rows[1]), (std::vector<double>{2.0}));
    EXPECT_TRUE(std::isnan(f_time(rows[1])));
    EXPECT_EQ(basesOf(rows[2]), (std::vector<double>{6.0, 3.0}));
    EXPECT_EQ(basesOf(rows[3]), (std::vector<double>{4.0}));
}

TEST(RowMapTest, LookupsAreExactAndNeverFindANaNOnset) {
    // 3.0 arrives after 10.0, so the map holds it apart from the keys that
    // arrived in order; a NaN onset is refused wherever it would be sought.
    const RowMap m = makeMapping("p", addValue,
                                 Pairs{{{1, 10.0}, named("Sta", 1.0)},
                                       {{1, kNaN}, named("Sta", 2.0)},
                                       {{2, 0.0}, named("Sta", 3.0)},
                                       {{1, 3.0}, named("Sta", 4.0)},
                                       {{1, kNaN}, named("Sta", 5.0)}});
    struct Case {
        Key key;
        std::optional<double> base;  // the row found, by its base; none when no row is
    };
    const Case cases[] = {
        {{1, 10.0}, 1.0},
        {{1, 3.0}, 4.0},
        {{2, -0.0}, 3.0},          // -0.0 equals 0.0
        {{1, kNaN}, std::nullopt},  // not even the rows of NaN onsets
        {{1, kInf}, std::nullopt},  // sorts beside the NaN onsets, equals none of them
        {{1, 10.0000001}, std::nullopt},
        {{2, 10.0}, std::nullopt},
        {{3, 10.0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const NonEdaRow* r = m.find(c.key);
        ASSERT_EQ(r != nullptr, c.base.has_value()) << show(c.key);
        if (r) {
            EXPECT_EQ(basesOf(*r), (std::vector<double>{*c.base})) << show(c.key);
        }
    }
}

TEST(RowMapTest, KeyOrderDecidesEqualityNotArrival) {
    // Keys in any order find their rows; -0.0 and 0.0 are one key.
    const Pairs pairs = {{{8, 3.0}, named("Sta", 1.0)},  {{-1, 99.0}, named("Sta", 2.0)},
                         {{1, 12.5}, named("Sta", 3.0)}, {{0, 0.0}, named("Sta", 4.0)},
                         {{2, 0.5}, named("Sta", 5.0)},  {{1, 10.0}, named("Sta", 6.0)},
                         {{0, -0.0}, named("Sta", 7.0)}};
    const RowMap m = makeMapping("p", addValue, pairs);
    EXPECT_EQ(m.size(), 6u);
    for (const auto& [k, b] : pairs) ASSERT_NE(m.find(k), nullptr) << show(k);
    EXPECT_EQ(basesOf(*m.find({0, 0.0})), (std::vector<double>{7.0}));
    EXPECT_EQ(basesOf(*m.find({1, 10.0})), (std::vector<double>{6.0}));
}
