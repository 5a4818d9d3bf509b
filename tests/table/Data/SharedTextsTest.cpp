#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "table/Data/SharedTexts.h"
#include "testsupport/TextLists.h"

using namespace svx;
using svx::test::toStrings;
using TV = TableValue;

namespace {

std::vector<std::string> sampleTexts() {
    return {"", "a", std::string(15, 'q'), std::string(16, 'r'), "Größe € \xF0\x9F\x98\x80 Stimulus 12345",
            std::string("a;b\nc\0d with more than fifteen bytes", 36), std::string(70000, 'z')};
}

}  // namespace

TEST(SharedTexts, HoldsItsTextsInOrder) {
    const auto texts = sampleTexts();
    const SharedTexts list(texts);
    ASSERT_EQ(list.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(list[i], texts[i]) << i;
    EXPECT_EQ(toStrings(list), texts);
    EXPECT_TRUE(list == texts);
    EXPECT_FALSE(list == std::vector<std::string>(texts.begin(), texts.end() - 1));
    EXPECT_TRUE(SharedTexts().empty());
    EXPECT_TRUE(SharedTexts() == std::vector<std::string>{});

    // Built piece by piece, with a guess far too small: the block grows.
    SharedTexts::Builder b(1, 1);
    for (const auto& t : texts) {
        char* at = b.prepare(t.size() + 10);
        std::copy(t.begin(), t.end(), at);
        b.commit(t.size());
    }
    b.add("last");
    const SharedTexts built = std::move(b).finish();
    ASSERT_EQ(built.size(), texts.size() + 1);
    EXPECT_EQ(built[texts.size()], "last");
    std::vector<std::string> back = toStrings(built);
    back.pop_back();
    EXPECT_TRUE(SharedTexts(texts) == SharedTexts(back));
}

TEST(SharedTexts, CellsAreValuesThatOutliveTheList) {
    const auto texts = sampleTexts();
    std::vector<TV> cells;
    std::optional<TV> assigned;
    {
        SharedTexts list(texts);
        SharedTexts copy = list;  // a copy of the list shares the block
        for (std::size_t i = 0; i < texts.size(); ++i) cells.push_back(copy.cell(i));
        assigned = TV::TInt(1);
        *assigned = list.cell(4);
    }
    // The lists are gone; every cell still reads its text (the sanitizer
    // build would report a freed block).
    ASSERT_EQ(cells.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(cells[i].isString());
        EXPECT_EQ(cells[i].text(), texts[i]) << i;
        EXPECT_EQ(cells[i], TV::TString(texts[i])) << i;
    }
    EXPECT_EQ(assigned->text(), texts[4]);

    // Copies, moves and assignments keep each cell's own value.
    TV copy = cells[4];
    TV moved = std::move(cells[4]);
    EXPECT_TRUE(cells[4].isBlank());  // NOLINT: a moved-from cell is blank
    cells[5] = copy;
    copy = TV::TReal(2.5);
    EXPECT_EQ(moved.text(), texts[4]);
    EXPECT_EQ(cells[5].text(), texts[4]);
    cells[5] = cells[5];
    EXPECT_EQ(cells[5].text(), texts[4]);
    cells.clear();
    EXPECT_EQ(moved.text(), texts[4]);
    EXPECT_EQ(assigned->text(), texts[4]);
}

TEST(SharedTexts, CellsSharingABlockMayLiveInDifferentThreads) {
    const SharedTexts list(std::vector<std::string>(50, "a text longer than fifteen bytes"));
    std::vector<TV> cells;
    for (std::size_t i = 0; i < list.size(); ++i) cells.push_back(list.cell(i));
    auto churn = [&] {
        for (int round = 0; round < 200; ++round) {
            std::vector<TV> mine(cells.begin(), cells.end());
            for (const TV& c : mine) ASSERT_EQ(c.text(), "a text longer than fifteen bytes");
        }
    };
    std::thread a(churn), b(churn);
    a.join();
    b.join();
    EXPECT_EQ(cells.back().text(), "a text longer than fifteen bytes");
}

TEST(SharedTexts, BatchCellsEqualSingleCellsWhateverTheCountGiven) {
    const auto texts = sampleTexts();
    // Counts below, at and above the number of cells that share the block
    // (texts 3 to 6); with the list gone, every cell must still read its
    // text, and once they are gone too nothing may be left owned (the
    // sanitizer build reports a block freed early or never).
    for (std::size_t counted : {0u, 2u, 4u, 40u}) {
        SCOPED_TRACE(counted);
        std::vector<TV> cells;
        {
            const SharedTexts list(texts);
            SharedTexts::CellBatch batch(list, counted);
            for (int round = 0; round < 2; ++round)
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    cells.push_back(batch.cell(i));
                    EXPECT_EQ(cells.back(), list.cell(i)) << i;
                }
            cells.erase(cells.begin() + 3);  // one given back while the batch lasts
        }
        ASSERT_EQ(cells.size(), 2 * texts.size() - 1);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const std::size_t i = (k < 3 ? k : k + 1) % texts.size();
            EXPECT_EQ(cells[k].text(), texts[i]) << k;
        }
    }
    // A batch over an empty list makes no cells and counts nothing.
    const SharedTexts none;
    SharedTexts::CellBatch empty(none, 5);
}
