// The two row readers of the baseline records against the join that loads
// the records of a table pair: on random rows, a base row's reading is the
// record's baseline (a refused row ends its section), and a values row's
// reading is the record's values.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Tables/Baseline.h"
#include "testsupport/CellBuilders.h"

using namespace svx;
using namespace svx::test;

namespace {

TableValue randomCell(std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 7), n(-50, 50);
    switch (kind(rng)) {
        case 0: return B();
        case 1: return S("word");
        case 2: return S("[-Formula-]");
        case 3: return S(std::to_string(n(rng)) + ",25");
        case 4: return I(n(rng));
        default: return R(n(rng) / 4.0);
    }
}

// One section of code 1 with the heading row and the rows, onsets 1, 2, ...
Table sheetOf(const std::vector<TableRow>& cells, std::size_t headings) {
    Table t{row({S("Stimulus 1")})};
    TableRow h{S("Onset")};
    for (std::size_t i = 0; i < headings; ++i) h.push_back(S("H" + std::to_string(i)));
    t.push_back(h);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        TableRow r{R(static_cast<double>(i + 1))};
        r.insert(r.end(), cells[i].begin(), cells[i].end());
        t.push_back(r);
    }
    return t;
}

TEST(RecordReaders, AgreeWithTheJoinOnRandomRows) {
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> rowsOf(0, 8), cellsOf(0, 6);
    for (int round = 0; round < 300; ++round) {
        std::vector<TableRow> base, values;
        for (int r = rowsOf(rng); r > 0; --r) {
            TableRow b, v;
            for (int c = cellsOf(rng); c > 0; --c) b.push_back(randomCell(rng));
            for (int c = cellsOf(rng); c > 0; --c) v.push_back(randomCell(rng));
            base.push_back(b);
            values.push_back(v);
        }
        const auto joined = joinBaseline("Zyg", sheetOf(base, 1), sheetOf(values, 3));

        std::size_t read = 0;
        for (const TableRow& b : base) {
            const std::optional<Baseline> record = fromTableRow<Baseline>(b);
            if (!record) break;  // the section ends at a row without a baseline
            ASSERT_LT(read, joined.size()) << round;
            EXPECT_EQ(joined[read].second.bl_baseline, record->bl_baseline) << round << " " << read;
            const std::optional<BaselineHelper> helper = fromTableRow<BaselineHelper>(values[read]);
            ASSERT_TRUE(helper.has_value());
            EXPECT_EQ(joined[read].second.bl_values, helper->values) << round << " " << read;
            ++read;
        }
        EXPECT_EQ(joined.size(), read) << round;
    }
}

}  // namespace
