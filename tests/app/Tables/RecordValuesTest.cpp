// A record's value list against a plain list of optional numbers: random
// lists built value by value (absent runs inside and past the inline room,
// numbers after them), then copied, moved and assigned, read back the same
// way through every reader.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Tables/RecordValues.h"

using namespace svx;

namespace {

using Opt = std::optional<double>;

// Every reader of the list gives the model's values.
void expectSame(const RecordValues& got, const std::vector<Opt>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    EXPECT_EQ(got.empty(), want.empty()) << what;
    EXPECT_TRUE(got == want) << what;
    EXPECT_EQ(std::vector<Opt>(got.begin(), got.end()), want) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i], want[i]) << what << " at " << i;
        double x = -1.0;
        EXPECT_EQ(got.read(i, x), want[i].has_value()) << what << " at " << i;
        if (want[i]) {
            EXPECT_EQ(x, *want[i]) << what << " at " << i;
        }
    }
    if (!want.empty()) {
        EXPECT_EQ(got.front(), want.front()) << what;
    }
}

TEST(RecordValuesModel, AgreesWithAVectorOfOptionalsOnRandomLists) {
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> length(0, 3 * static_cast<int>(RecordValues::kInline));
    std::uniform_int_distribution<int> how(0, 9);
    std::uniform_int_distribution<int> number(-50, 50);
    for (int round = 0; round < 3000; ++round) {
        const std::string what = "round " + std::to_string(round);
        // Some lists are absent past the inline room and then take one
        // number: the room ends in a gap before the list leaves the record.
        const bool gapThenNumber = round % 4 == 0;
        const auto n = static_cast<std::size_t>(length(rng));
        std::vector<Opt> want;
        RecordValues got;
        for (std::size_t i = 0; i < n; ++i) {
            const int h = how(rng);
            const bool absent = gapThenNumber ? (i >= RecordValues::kInline && i + 1 < n) || h < 3 : h < 4;
            if (absent) {
                want.push_back(std::nullopt);
                if (h % 2 == 0)
                    got.pushAbsent();
                else
                    got.push_back(Opt());
            } else {
                const double x = number(rng) / 4.0;
                want.push_back(x);
                if (h % 2 == 0)
                    got.push_back(x);
                else
                    got.push_back(Opt(x));
            }
            if (i % 5 == 4) expectSame(got, want, what + " while built");
        }
        expectSame(got, want, what);
        expectSame(RecordValues(want), want, what + " from the list");

        RecordValues copy = got;
        expectSame(copy, want, what + " copy");
        RecordValues moved = std::move(got);
        expectSame(moved, want, what + " moved");
        EXPECT_TRUE(got.empty()) << what;  // NOLINT: a moved-from list is empty

        // Assigned over a list of another length and kind, then changed:
        // the other copy is not touched.
        RecordValues other{1.0, std::nullopt, 2.0, 3.0, 4.0, std::nullopt, 5.0};
        other = copy;
        expectSame(other, want, what + " assigned");
        other.push_back(7.5);
        expectSame(copy, want, what + " copy after its source changed");
        other = std::move(moved);
        expectSame(other, want, what + " move-assigned");
        EXPECT_TRUE(moved.empty()) << what;  // NOLINT
    }
}

}  // namespace
