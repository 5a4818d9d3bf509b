#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Tables/BlockDetector.h"

using namespace svx;
using S = BlockDetectorState;

namespace {

// Block numbers of a run of codes in onset order, as the NonEDA building
// numbers its rows: the preview from each row, then one step.
std::vector<std::int64_t> blocksOf(const std::vector<std::int64_t>& codes) {
    auto id = [](std::int64_t c) { return c; };
    BlockDetector d = blockDetectNew(0);
    std::vector<std::int64_t> out;
    for (size_t i = 0; i < codes.size(); ++i) {
        out.push_back(getBlock(detectorPreview(id, codes.begin() + static_cast<std::ptrdiff_t>(i), codes.end(), d)));
        d = blockDetectStep(codes[i], d);
    }
    return out;
}

}  // namespace

TEST(BlockDetectorTest, StepTable) {
    struct Case {
        std::int64_t code;
        S from;
        S to;
        std::int64_t number;
    };
    const std::vector<Case> cases = {
        {1, S::BtWaitForFirst4, S::BtWaitForFirst4, 3},    {1, S::BtWaitForSecond4, S::BtWaitForFirst4, 3},
        {2, S::BtWaitForRecover, S::BtWaitForFirst4, 3},   {4, S::BtWaitForFirst4, S::BtWaitForSecond4, 3},
        {4, S::BtWaitForSecond4, S::BtWaitForRecover, 4},  {4, S::BtWaitForRecover, S::BtWaitForRecover, 3},
        {8, S::BtWaitForSecond4, S::BtWaitForSecond4, 3},  {0, S::BtWaitForSecond4, S::BtWaitForSecond4, 3},
        {3, S::BtWaitForSecond4, S::BtWaitForSecond4, 3},  {-4, S::BtWaitForFirst4, S::BtWaitForFirst4, 3},
        {-1, S::BtWaitForRecover, S::BtWaitForRecover, 3}, {5, S::BtWaitForRecover, S::BtWaitForRecover, 3},
    };
    for (const Case& c : cases) {
        const BlockDetector in{c.from, 3};
        const BlockDetector out = blockDetectStep(c.code, in);
        EXPECT_EQ(out.bt_state, c.to) << "code " << c.code;
        EXPECT_EQ(out.bt_blockNr, c.number) << "code " << c.code;
        EXPECT_EQ(in.bt_blockNr, 3);  // the argument is left as it was
    }
}

TEST(BlockDetectorTest, NewDetectorAndFirstPair) {
    BlockDetector d = blockDetectNew(5);
    EXPECT_EQ(d.bt_state, S::BtWaitForFirst4);
    EXPECT_EQ(getBlock(d), 5);
    d = blockDetectStep(4, blockDetectStep(4, d));
    EXPECT_EQ(getBlock(d), 6);
}

TEST(BlockDetectorTest, PreviewOfEmptySequenceIsIdentity) {
    const std::vector<std::int64_t> none;
    auto id = [](std::int64_t c) { return c; };
    const BlockDetector half{S::BtWaitForSecond4, 2};
    const BlockDetector r = detectorPreview(id, none, half);
    EXPECT_EQ(r.bt_state, S::BtWaitForSecond4);
    EXPECT_EQ(r.bt_blockNr, 2);
}

TEST(BlockDetectorTest, PreviewReadsOnWhileAPairIsHalfComplete) {
    auto id = [](std::int64_t c) { return c; };
    const BlockDetector start = blockDetectNew(0);
    // completed by the later 4: the new number
    EXPECT_EQ(getBlock(detectorPreview(id, std::vector<std::int64_t>{4, 8, 3, 4, 1}, start)), 1);
    // broken by a 2: the old number, state back to the first 4
    const BlockDetector broken = detectorPreview(id, std::vector<std::int64_t>{4, 8, 2, 4, 4}, start);
    EXPECT_EQ(broken.bt_blockNr, 0);
    EXPECT_EQ(broken.bt_state, S::BtWaitForFirst4);
    // runs out: still waiting, old number
    const BlockDetector open = detectorPreview(id, std::vector<std::int64_t>{4, 8}, start);
    EXPECT_EQ(open.bt_state, S::BtWaitForSecond4);
    EXPECT_EQ(open.bt_blockNr, 0);
    // a non-empty sequence takes one step whatever the state
    const BlockDetector rec = detectorPreview(id, std::vector<std::int64_t>{1, 4, 4}, BlockDetector{S::BtWaitForRecover, 7});
    EXPECT_EQ(rec.bt_state, S::BtWaitForFirst4);
    EXPECT_EQ(rec.bt_blockNr, 7);
}

TEST(BlockDetectorTest, NumberingOfRuns) {
    struct Case {
        std::vector<std::int64_t> codes;
        std::vector<std::int64_t> blocks;
    };
    const std::vector<Case> cases = {
        // the worked example: a broken pair keeps its number, a fourth 4 after a pair changes nothing
        {{1, 4, 8, 4, 1, 4, 2, 4, 4, 4, 1, 4, 4}, {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3}},
        // only single 4s, each broken by a 1 or 2
        {{1, 4, 2, 4, 1, 4, 8, 2}, {0, 0, 0, 0, 0, 0, 0, 0}},
        // a 4 waiting for its partner at the end keeps the current number
        {{4, 4, 1, 4, 8}, {1, 1, 1, 1, 1}},
        {{4}, {0}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(blocksOf(c.codes), c.blocks);
}

TEST(BlockDetectorTest, NumberDoesNotOverflow) {
    const BlockDetector top{S::BtWaitForSecond4, INT64_MAX};
    EXPECT_EQ(blockDetectStep(4, top).bt_blockNr, INT64_MAX);
}
