/*
 * Tests Mean, a running sum with two counts, one of all values and one of the non-zero values.
 * Values are added singly or as a list, partial results are combined by adding their fields, and
 * getMean divides the sum by each count at the end. Zeros raise the first count and leave the sum
 * and the second count alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "Data/Mean.h"

using namespace svx;

namespace {
// The sign is checked separately because -0.0 == 0.0 holds and the plain comparison would let a
// negative zero through.
void expectMean(const Mean& m, double sum, std::int64_t count, std::int64_t nonZero) {
    EXPECT_EQ(m.mean_sum, sum);
    EXPECT_FALSE(std::signbit(m.mean_sum) && sum == 0.0) << "sum must be +0.0";
    EXPECT_EQ(m.mean_count, count);
    EXPECT_EQ(m.mean_count_non_zero, nonZero);
}
}  // namespace

TEST(MeanTest, SetAndAddCountZerosButNeverSumThem) {
    expectMean(def<Mean>(), 0.0, 0, 0);
    expectMean(meanSet(0.0), 0.0, 1, 0);
    expectMean(meanSet(-0.0), 0.0, 1, 0);
    expectMean(meanSet(2.5), 2.5, 1, 1);
    // NaN is unequal to itself, so expectMean cannot be used here. It counts as a non-zero value.
    const Mean n = meanSet(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(n.mean_sum));
    EXPECT_EQ(n.mean_count, 1);
    EXPECT_EQ(n.mean_count_non_zero, 1);

    expectMean(meanAdd(0.0, Mean{3.0, 2, 2}), 3.0, 3, 2);
    expectMean(meanAdd(-0.0, Mean{3.0, 2, 2}), 3.0, 3, 2);
    expectMean(meanAdd(1.0, Mean{3.0, 2, 2}), 4.0, 3, 3);
    // A negative zero added to the default keeps the sum +0.0.
    expectMean(meanAdd(-0.0, def<Mean>()), 0.0, 1, 0);
}

TEST(MeanTest, MeanOverAddsFromTheLastValue) {
    expectMean(meanOver({}), 0.0, 0, 0);
    expectMean(meanOver({0.0, 0.0}), 0.0, 2, 0);
    // Three values, two of them non-zero, with the sum 3.
    expectMean(meanOver({1.0, 0.0, 2.0}), 3.0, 3, 2);
    // The two small values are added first and survive; added one by one to
    // the large value they are lost.
    EXPECT_EQ(meanOver({1e16, 1.0, 1.0}).mean_sum, 1e16 + 2.0);
    // Near 1e16 neighbouring doubles are 2 apart, so 1e16 + 1 rounds back to 1e16 each time.
    // Starting from the end, 1 + 1 = 2 is formed first and then fits.
    EXPECT_EQ(meanAdd(1.0, meanAdd(1.0, meanSet(1e16))).mean_sum, 1e16);
}

TEST(MeanTest, GetMeanDividesTheSameSum) {
    // The sum 3 is divided by 3 and by 2.
    auto [all, nonZero] = getMean(Mean{3.0, 3, 2});
    EXPECT_EQ(all, 1.0);
    EXPECT_EQ(nonZero, 1.5);
    // All values were zero: the first mean is 0 / 2 = 0, the second is absent instead of 0 / 0.
    auto [all2, nonZero2] = getMean(Mean{0.0, 2, 0});
    EXPECT_EQ(all2, 0.0);
    EXPECT_FALSE(nonZero2.has_value());
    auto [all3, nonZero3] = getMean(def<Mean>());
    EXPECT_FALSE(all3.has_value());
    EXPECT_FALSE(nonZero3.has_value());
    // Only a count of exactly 0 makes a mean absent.
    EXPECT_EQ(getMean(Mean{3.0, -3, 1}).first, -1.0);
}

TEST(MeanTest, CombiningMeans) {
    expectMean(combine(Mean{1.0, 1, 1}, Mean{0.0, 2, 0}), 1.0, 3, 1);
    expectMean(mconcat({}), 0.0, 0, 0);
    expectMean(mconcat({Mean{1.0, 1, 1}, Mean{2.0, 3, 2}}), 3.0, 4, 3);
    expectMean(sconcat({Mean{1.5, 2, 1}}), 1.5, 2, 1);
    expectMean(sconcat({Mean{1.0, 1, 1}, Mean{2.0, 1, 1}, Mean{0.0, 1, 0}}), 3.0, 3, 2);
    // Mean has a neutral element, so the empty mconcat above gives the empty mean and zero
    // repetitions below do too. sconcat still refuses an empty list.
    EXPECT_EQ(mappend(Mean{1.0, 1, 1}, mempty()), (Mean{1.0, 1, 1}));

    expectMean(stimes(3, Mean{1.5, 2, 1}), 4.5, 6, 3);
    expectMean(stimes(1, Mean{1.5, 2, 1}), 1.5, 2, 1);
    // The results are whole numbers, which doubles hold exactly, so the comparison stays exact
    // however the repeated sums are grouped.
    for (std::int64_t n = 1; n <= 20; ++n) expectMean(stimes(n, Mean{1.0, 2, 1}), double(n), 2 * n, n);
    expectMean(stimes(0, Mean{1.0, 2, 1}), 0.0, 0, 0);
    EXPECT_THROW(stimes(-1, Mean{}), std::invalid_argument);
    EXPECT_THROW(sconcat({}), std::invalid_argument);
}
