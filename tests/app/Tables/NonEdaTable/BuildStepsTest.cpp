// The processing steps of the NonEDA table building, each on rows made by
// hand: scripts, long-measure flags, phase and startle, block numbers, the
// two kinds of baseline correction and the options.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Tables/BlockDetector.h"
#include "Tables/NonEdaTable/Build.h"

using namespace svx;

namespace {

using OptInt = std::optional<std::int64_t>;
using OptText = std::optional<std::string>;
// Shorthand for an absent value; it converts to whichever std::optional type the expected vector
// holds, so absent flags, phases and scripts can share one spelling.
constexpr auto kNone = std::nullopt;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Makes a record without values and headings, since the corrections tested here turn on name,
// baseline and corrected baseline alone. An omitted third argument means that no correction has
// been made yet, which differs from a correction that is present.
Baseline record(const std::string& name, double base, std::optional<double> corrected = std::nullopt) {
    return Baseline{name, base, corrected, {}, {}};
}

NonEdaRow row(std::int64_t code, double onset = 0.0) { return newRowFromKey("VP01", Key{code, onset}); }

// The onset is the index, so the codes {1, 4, 8} give rows at 0.0, 1.0 and 2.0 in ascending time.
std::vector<NonEdaRow> rowsOfCodes(const std::vector<std::int64_t>& codes) {
    std::vector<NonEdaRow> rows;
    for (size_t i = 0; i < codes.size(); ++i) rows.push_back(row(codes[i], static_cast<double>(i)));
    return rows;
}

// Reads one field from each row into a vector so that a whole column can be compared at once. The
// call on rows.front() stands inside decltype and is not evaluated, so an empty list is allowed
// and yields an empty column.
template <class T, class F>
auto column(const std::vector<T>& rows, F field) {
    std::vector<std::decay_t<decltype(field(rows.front()))>> out;
    for (const T& r : rows) out.push_back(field(r));
    return out;
}

// The nested calls run from the inside out: scripts are first put on the code-1 rows, then carried
// down to the rows below them, then the long flags are set, and phase and startle come last.
// fillScripts has to follow assignScripts because it copies down what that step placed.
std::vector<NonEdaRow> labelled(const std::vector<std::int64_t>& codes, const std::vector<std::string>& scripts) {
    return setPhaseAndStartle(markLongRows(fillScripts(assignScripts(rowsOfCodes(codes), scripts))));
}

// ---- scripts, long-measure flags, phase and startle -----------------------------

TEST(NonEdaLabels, WorkedExampleOfScriptsFlagsPhasesAndStartle) {
    // Two code-1 rows, at index 0 and 4, so both scripts are used, and one code-8 row in between
    // shows how a probe differs from its neighbours.
    const auto rows = labelled({1, 2, 4, 8, 1, 4, 2}, {"S1", "S2"});
    using B = std::optional<bool>;
    // Each flag comes from a row and its successor: (1,2) and (2,4) give true, (4,8) and (8,1)
    // false, (1,4) true, (4,2) nothing. The last row has no successor and stays absent.
    EXPECT_EQ(column(rows, [](auto& r) { return r.f_isLong; }),
              (std::vector<B>{true, true, false, false, true, kNone, kNone}));
    // The code-8 row at index 3 has no phase of its own and takes 4 from the row above; the other
    // rows use their code as phase.
    EXPECT_EQ(column(rows, [](auto& r) { return r.f_phase; }), (std::vector<OptInt>{1, 2, 4, 4, 1, 4, 2}));
    EXPECT_EQ(column(rows, [](auto& r) { return r.f_startle; }), (std::vector<OptInt>{0, 0, 0, 8, 0, 0, 0}));
    EXPECT_EQ(column(rows, [](auto& r) { return r.f_script; }),
              (std::vector<OptText>{"S1", "S1", "S1", "S1", "S2", "S2", "S2"}));
}

// A pair of neighbours is judged by order as well as content. The rising pairs (1,2), (1,4) and
// (2,4) give true, the listed pairs holding an 8 give false, and the remaining ones leave the flag
// absent, so absent must not be read as false.
TEST(NonEdaLabels, LongFlagComesOnlyFromAdjacentPairs) {
    struct Case {
        std::int64_t c, d;
        std::optional<bool> flag;
    };
    const std::vector<Case> cases = {
        {1, 2, true},   {1, 4, true},   {2, 4, true},   {8, 1, false},  {1, 8, false}, {8, 8, false},
        {2, 1, kNone},  {4, 1, kNone},  {4, 2, kNone},  {1, 1, kNone},  {4, 4, kNone}, {1, 3, kNone},
        {3, 2, kNone},  {0, 4, kNone},  {-1, 2, kNone},
    };
    for (const Case& k : cases) {
        // Two rows make exactly one pair. The result belongs to the first row, while the second
        // has nothing after it to be compared with.
        const auto rows = markLongRows(rowsOfCodes({k.c, k.d}));
        EXPECT_EQ(rows[0].f_isLong, k.flag) << k.c << "," << k.d;
        EXPECT_EQ(rows[1].f_isLong, kNone) << "the last row keeps its flag";
    }
    // only adjacent rows form a pair
    EXPECT_EQ(column(markLongRows(rowsOfCodes({1, 3, 2})), [](auto& r) { return r.f_isLong; }),
              (std::vector<std::optional<bool>>{kNone, kNone, kNone}));
    EXPECT_TRUE(markLongRows({}).empty());
}

TEST(NonEdaLabels, ProbesTakeThePhaseOfTheLastOtherCode) {
    // The leading 8s have no earlier code to borrow a phase from, so theirs stays absent. Code 0
    // counts as a real phase: the 8 after it gets 0, not the older 3 and not an absent value.
    const auto rows = labelled({8, 8, 3, 8, 8, 0, 8, 1, 8}, {"S1"});
    EXPECT_EQ(column(rows, [](auto& r) { return r.f_phase; }),
              (std::vector<OptInt>{kNone, kNone, 3, 3, 3, 0, 0, 1, 1}));
    EXPECT_EQ(column(rows, [](auto& r) { return r.f_startle; }),
              (std::vector<OptInt>{8, 8, 0, 8, 8, 0, 8, 0, 8}));
    // rows above the first code-1 row carry no script
    EXPECT_EQ(column(rows, [](auto& r) { return r.f_script; }),
              (std::vector<OptText>{kNone, kNone, kNone, kNone, kNone, kNone, kNone, "S1", "S1"}));
    // a lone probe: no phase, startle 8, no flag
    const auto lone = labelled({8}, {"S1"});
    EXPECT_EQ(lone[0].f_phase, kNone);
    EXPECT_EQ(lone[0].f_startle, 8);
    EXPECT_EQ(lone[0].f_isLong, kNone);
}

TEST(NonEdaLabels, ScriptsAreHandedOutAgainAndExistingOnesCarriedOn) {
    // Three code-1 rows share two scripts, so the list starts over at the third one: A, B, A.
    EXPECT_EQ(column(assignScripts(rowsOfCodes({1, 1, 1}), {"A", "B"}), [](auto& r) { return r.f_script; }),
              (std::vector<OptText>{"A", "B", "A"}));
    auto rows = rowsOfCodes({2, 1, 4});
    // Row 0 has code 2 and lies above the first code-1 row, so neither step touches its script.
    // Row 1 has code 1, and its preset script gives way to A, which is then what row 2 inherits.
    rows[0].f_script = "held";
    rows[1].f_script = "replaced";
    rows = fillScripts(assignScripts(std::move(rows), {"A"}));
    EXPECT_EQ(column(rows, [](auto& r) { return r.f_script; }), (std::vector<OptText>{"held", "A", "A"}));
}

// ---- block numbers --------------------------------------------------------------

std::vector<OptInt> blocksOf(const std::vector<std::int64_t>& codes) {
    // Starts from rows without a block and returns the numbers in row order, so each case can be
    // written as two parallel lists.
    return column(numberBlocks(rowsOfCodes(codes)), [](auto& r) { return r.f_block; });
}

// A block opens when two 4s follow one another with no 1 or 2 between them, and its number already
// applies at the first of the two. In {4, 2, 4} the 2 cancels the waiting 4 and the number stays
// 0, whereas in {4, 8, 8, 4} the 8s do not disturb the pair and the rows are 1 from the start.
TEST(NonEdaBlocks, PairsOfFoursNumberTheBlocks) {
    struct Case {
        std::vector<std::int64_t> codes;
        std::vector<OptInt> blocks;
    };
    // Further 4s stay in the open block, as {4, 4, 4, 4} shows; {4, 4, 1, 4, 4} reaches 2 because
    // a 1 separates the pairs. In the fourteen-row case the 4 at index 7 is cancelled by the 1
    // after it, so block 2 begins at index 9, whose partner stands at index 11.
    const std::vector<Case> cases = {
        {{}, {}},
        {{1, 8, 2}, {0, 0, 0}},
        {{4}, {0}},
        {{4, 2, 4}, {0, 0, 0}},
        {{4, 4}, {1, 1}},
        {{4, 8, 8, 4}, {1, 1, 1, 1}},
        {{4, 4, 4, 4}, {1, 1, 1, 1}},
        {{4, 4, 1, 4, 4}, {1, 1, 1, 2, 2}},
        {{4, 4, 2, 4}, {1, 1, 1, 1}},
        {{4, 8, 1, 4, 4}, {0, 0, 0, 1, 1}},
        {{2, 4, 8, 8}, {0, 0, 0, 0}},
        {{4, 0, 3, -1, 5, 4}, {1, 1, 1, 1, 1, 1}},
        // the worked example of fourteen rows
        {{1, 8, 4, 8, 4, 8, 2, 4, 1, 4, 8, 4, 4, 1}, {0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(blocksOf(c.codes), c.blocks) << ::testing::PrintToString(c.codes);

    auto carried = rowsOfCodes({1});
    // A number already in the row must not influence the count: the preset 7 is overwritten with
    // 0, because a lone 1 opens no block.
    carried[0].f_block = 7;
    EXPECT_EQ(numberBlocks(std::move(carried))[0].f_block, 0);
}

TEST(NonEdaBlocks, SameNumbersAsALookAheadFromEveryRow) {
    // The numbering looks ahead once per pending pair; the rule it must give
    // is a look-ahead from every row with the walking detector.
    std::mt19937 rng(12345);
    // 4 and 8 appear three times each among the ten entries, which makes pairs with 8s between
    // them frequent. 1 and 2 supply the cancelling codes, 0 and 3 codes that leave a waiting pair
    // alone.
    const std::int64_t pool[] = {1, 2, 4, 4, 4, 8, 8, 8, 0, 3};
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 39, so empty and one-row lists can occur as well.
        std::vector<std::int64_t> codes(rng() % 40);
        for (auto& c : codes) c = pool[rng() % std::size(pool)];
        std::vector<OptInt> expected;
        // The detector state before row i covers the codes 0 to i-1. The preview looks from row i
        // to the end on the basis of that state, and only afterwards does the state step over code
        // i; stepping first would count that code twice.
        BlockDetector d = blockDetectNew(0);
        for (size_t i = 0; i < codes.size(); ++i) {
            expected.push_back(
                detectorPreview([](std::int64_t c) { return c; }, codes.begin() + i, codes.end(), d).bt_blockNr);
            d = blockDetectStep(codes[i], d);
        }
        // Stops at the first list that differs and prints its codes, which can then be copied into
        // the table of cases above.
        ASSERT_EQ(blocksOf(codes), expected) << ::testing::PrintToString(codes);
    }
}

// ---- the windowed correction -------------------------------------------------------

struct EventFields {
    double onset;
    OptInt phase, startle;
    OptText script;
};

// Rows with one "Sta" record each; row i's baseline is 100 + i.
std::vector<NonEdaRow> rowsOf(const std::vector<EventFields>& events) {
    std::vector<NonEdaRow> rows;
    for (size_t i = 0; i < events.size(); ++i) {
        // The baseline carries the row index, so a corrected value of 103 says by itself that it
        // was taken from row 3.
        NonEdaRow r = addValue(record("Sta", 100.0 + static_cast<double>(i)), row(0, events[i].onset));
        r.f_phase = events[i].phase;
        r.f_startle = events[i].startle;
        r.f_script = events[i].script;
        rows.push_back(r);
    }
    return rows;
}

// The corrected baseline of each row, given as the row whose baseline it
// took (100 + i), or absent.
std::vector<std::optional<double>> corrected(const std::vector<NonEdaRow>& rows) {
    // Reads the first record of each row and therefore needs rows with at least one record, which
    // rowsOf guarantees.
    return column(rows, [](auto& r) { return r.f_value.front().bl_baseline_corrected; });
}

std::optional<double> from(int i) { return 100.0 + i; }

// Rows made by rowsOf and the corrected baseline each must end with.
struct CorrectionCase {
    const char* what;
    std::vector<EventFields> rows;
    std::vector<std::optional<double>> expected;
};

// The first argument of correctBaselines is the startle value of the run. A phase-1 row with that
// startle becomes the reference and corrects itself with its own baseline; a later phase-2 row
// with the same startle takes the reference's baseline if the script matches and the onset is at
// most 45.0 later.
TEST(NonEdaWindow, WorkedExampleOfBothRuns) {
    const OptText a = "first", b = "second";
    const auto rows = rowsOf({
        {5.0, kNone, 8, kNone},  // 0
        {12.0, 1, 0, a},         // 1
        {20.0, 1, 8, a},         // 2
        {40.0, 2, 0, a},         // 3
        {50.0, 2, 8, a},         // 4
        {62.0, 2, 8, a},         // 5
        {80.0, 4, 0, a},         // 6
        {100.0, 1, 0, b},        // 7
        {110.0, 1, 8, b},        // 8
        {145.0, 2, 0, b},        // 9: exactly 45.0 after row 7
        {160.0, 2, 8, b},        // 10: 50.0 after row 8
    });
    // Row 1 is the first reference. Row 3 lies 28.0 after it and takes its baseline. Row 7 starts
    // anew, and row 9 at a distance of exactly 45.0 still counts.
    const auto run0 = correctBaselines(0, rows);
    EXPECT_EQ(corrected(run0), (std::vector<std::optional<double>>{kNone, from(1), kNone, from(1), kNone, kNone,
                                                                   kNone, from(7), kNone, from(7), kNone}));
    // The second run works on the output of the first, so the values of both end up in one list.
    // Row 4 lies 30.0 after row 2 and is corrected, which uses the reference up; row 5 therefore
    // stays absent although it is 42.0 away. Row 10 is too late.
    const auto run8 = correctBaselines(8, run0);
    EXPECT_EQ(corrected(run8), (std::vector<std::optional<double>>{kNone, from(1), from(2), from(1), from(2), kNone,
                                                                   kNone, from(7), from(8), from(7), kNone}));
    // nothing but the corrected baselines changes
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(run8[i].f_phase, rows[i].f_phase);
        EXPECT_EQ(run8[i].f_startle, rows[i].f_startle);
        EXPECT_EQ(run8[i].f_value.front().bl_baseline, rows[i].f_value.front().bl_baseline);
    }
}

TEST(NonEdaWindow, EdgesOfTheWindowAndOfTheReference) {
    // The two scripts differ in case alone, to show that they are compared exactly.
    const OptText s = "S", t = "s";
    // The test is onset minus reference onset at most 45.0, with no lower bound: 0.0 after 50.0
    // gives -50.0 and passes. With NaN the comparison is false, so such a row counts as outside.
    // The distance is measured from the reference itself: with a phase-1 probe at 50.0 in between,
    // a row at 56.0 is still 46.0 away from 10.0 and gets nothing.
    const std::vector<CorrectionCase> cases = {
        {"same onset", {{10.0, 1, 0, s}, {10.0, 2, 0, s}}, {from(0), from(0)}},
        {"exactly 45.0", {{10.0, 1, 0, s}, {55.0, 2, 0, s}}, {from(0), from(0)}},
        {"just over 45.0", {{10.0, 1, 0, s}, {55.000001, 2, 0, s}}, {from(0), kNone}},
        {"before the reference: negative difference", {{50.0, 1, 0, s}, {0.0, 2, 0, s}}, {from(0), from(0)}},
        {"onset not a number", {{10.0, 1, 0, s}, {kNaN, 2, 0, s}}, {from(0), kNone}},
        {"reference onset not a number", {{kNaN, 1, 0, s}, {20.0, 2, 0, s}}, {from(0), kNone}},
        {"NaN row ends the reference", {{10.0, 1, 0, s}, {kNaN, 2, 8, s}, {20.0, 2, 0, s}},
         {from(0), kNone, kNone}},
        {"both scripts absent", {{10.0, 1, 0, kNone}, {20.0, 2, 0, kNone}}, {from(0), from(0)}},
        {"one script absent", {{10.0, 1, 0, s}, {20.0, 2, 0, kNone}}, {from(0), kNone}},
        {"scripts differing in case", {{10.0, 1, 0, s}, {20.0, 2, 0, t}}, {from(0), kNone}},
        {"one correction per reference", {{10.0, 1, 0, s}, {20.0, 2, 0, s}, {30.0, 2, 0, s}},
         {from(0), from(0), kNone}},
        {"second reference takes over", {{10.0, 1, 0, s}, {40.0, 1, 0, s}, {80.0, 2, 0, s}},
         {from(0), from(1), from(1)}},
        {"other phase-1 row keeps it", {{10.0, 1, 0, s}, {20.0, 1, 8, s}, {30.0, 2, 0, s}},
         {from(0), kNone, from(0)}},
        {"outside row ends it", {{10.0, 1, 0, s}, {15.0, 4, 0, s}, {20.0, 2, 0, s}}, {from(0), kNone, kNone}},
        {"row without phase ends it", {{10.0, 1, 0, s}, {15.0, kNone, 8, s}, {20.0, 2, 0, s}},
         {from(0), kNone, kNone}},
        {"phase-2 probe inside keeps it", {{10.0, 1, 0, s}, {15.0, 2, 8, s}, {20.0, 2, 0, s}},
         {from(0), kNone, from(0)}},
        {"phase-2 row without startle inside keeps it", {{10.0, 1, 0, s}, {15.0, 2, kNone, s}, {20.0, 2, 0, s}},
         {from(0), kNone, from(0)}},
        {"other phase-2 row of another script ends it", {{10.0, 1, 0, s}, {15.0, 2, 8, t}, {20.0, 2, 0, s}},
         {from(0), kNone, kNone}},
        {"other phase-2 row outside the window ends it",
         {{10.0, 1, 0, s}, {56.0, 2, 8, s}, {20.0, 2, 0, s}}, {from(0), kNone, kNone}},
        {"phase-1 rows restart no window", {{10.0, 1, 0, s}, {50.0, 1, 8, s}, {56.0, 2, 0, s}},
         {from(0), kNone, kNone}},
        {"no reference yet", {{10.0, 2, 0, s}, {20.0, 1, 0, s}}, {kNone, from(1)}},
    };
    for (const CorrectionCase& c : cases) EXPECT_EQ(corrected(correctBaselines(0, rowsOf(c.rows))), c.expected) << c.what;
    EXPECT_TRUE(correctBaselines(0, {}).empty());
}

TEST(NonEdaWindow, RecordsArePairedByName) {
    NonEdaRow ref = row(1, 10.0);
    ref.f_phase = 1;
    ref.f_startle = 0;
    // Two Zyg records and one preset correction make three possible sources distinguishable: 1.0,
    // 3.0 and 9.0.
    ref.f_value = {record("Zyg", 1.0, 9.0), record("Sta", 2.0), record("Zyg", 3.0)};
    NonEdaRow cand = row(2, 20.0);
    cand.f_phase = 2;
    cand.f_startle = 0;
    cand.f_value = {record("EKG", 4.0), record("Sta", 5.0, 50.0), record("Zyg", 6.0)};
    const auto out = correctBaselines(0, {ref, cand});
    // the reference keeps its present value and fills the others
    EXPECT_EQ(out[0].f_value[0].bl_baseline_corrected, 9.0);
    EXPECT_EQ(out[0].f_value[1].bl_baseline_corrected, 2.0);
    // The second Zyg of the reference is filled from its own baseline; a lookup by name would have
    // given 1.0.
    EXPECT_EQ(out[0].f_value[2].bl_baseline_corrected, 3.0);
    // the candidate: no EKG in the reference, its own Sta value kept, the
    // first Zyg's baseline (never its corrected one)
    EXPECT_EQ(out[1].f_value[0].bl_baseline_corrected, kNone);
    EXPECT_EQ(out[1].f_value[1].bl_baseline_corrected, 50.0);
    // The lookup stops at the first Zyg of the reference, so neither 3.0 nor the corrected 9.0
    // arrives here.
    EXPECT_EQ(out[1].f_value[2].bl_baseline_corrected, 1.0);
}

// ---- the correction from the stimulus-one reference ---------------------------------

TEST(NonEdaStimulusOne, WorkedExample) {
    const OptText s = "S";
    // Rows with a phase other than 1 or 2, or with none, take their own baseline and end the
    // reference. A phase-2 probe takes the baseline of the phase-1 row with startle 0. Unlike the
    // windowed correction there is no time limit, and one reference serves several probes: rows 5
    // and 6 both get row 2's baseline.
    const auto rows = rowsOf({
        {1.0, kNone, 8, kNone},  // 0 outside
        {2.0, 4, 0, kNone},      // 1 outside
        {3.0, 1, 0, s},          // 2 reference
        {4.0, 1, 8, s},          // 3 other phase-1
        {5.0, 2, 0, s},          // 4 other phase-2
        {6.0, 2, 8, s},          // 5 probe
        {206.0, 2, 8, s},        // 6 probe, 200 s later
        {207.0, 4, 0, s},        // 7 outside
        {208.0, 2, 0, s},        // 8 other phase-2
        {209.0, 2, 8, s},        // 9 probe without reference
    });
    EXPECT_EQ(corrected(correctFromStimulusOne(rows)),
              (std::vector<std::optional<double>>{from(0), from(1), kNone, kNone, kNone, from(2), from(2), from(7),
                                                  kNone, kNone}));
}

TEST(NonEdaStimulusOne, ScriptsAndReferences) {
    const OptText s = "S", t = "T";
    // A reference that has ended does not come back: after a row of script T, a probe of script S
    // finds nothing even though the earlier reference had S. The reference row itself is left
    // absent by this step.
    const std::vector<CorrectionCase> cases = {
        {"nearest reference", {{1.0, 1, 0, s}, {2.0, 1, 0, s}, {3.0, 2, 8, s}}, {kNone, kNone, from(1)}},
        {"both scripts absent", {{1.0, 1, 0, kNone}, {2.0, 2, 8, kNone}}, {kNone, from(0)}},
        {"another script ends it", {{1.0, 1, 0, s}, {2.0, 2, 8, t}, {3.0, 2, 8, s}}, {kNone, kNone, kNone}},
        {"outside row ends it", {{1.0, 1, 0, s}, {2.0, 3, 0, s}, {3.0, 2, 8, s}}, {kNone, from(1), kNone}},
        {"phase-1 row without startle keeps it", {{1.0, 1, 0, s}, {2.0, 1, kNone, s}, {3.0, 2, 8, s}},
         {kNone, kNone, from(0)}},
        {"phase-2 row without startle keeps it", {{1.0, 1, 0, s}, {2.0, 2, kNone, s}, {3.0, 2, 8, s}},
         {kNone, kNone, from(0)}},
        {"one outside row", {{1.0, kNone, kNone, kNone}}, {from(0)}},
        {"reference last", {{1.0, 1, 0, s}}, {kNone}},
    };
    for (const CorrectionCase& c : cases) EXPECT_EQ(corrected(correctFromStimulusOne(rowsOf(c.rows))), c.expected) << c.what;

    // a value the windowed passes set stays
    auto kept = rowsOf({{1.0, 1, 0, s}, {2.0, 2, 8, s}, {3.0, 5, 0, s}});
    // Without the preset values the probe would take 100 from row 0 and the phase-5 row its own
    // 102; both keep what they had.
    kept[1].f_value[0].bl_baseline_corrected = 7.0;
    kept[2].f_value[0].bl_baseline_corrected = 8.0;
    EXPECT_EQ(corrected(correctFromStimulusOne(kept)), (std::vector<std::optional<double>>{kNone, 7.0, 8.0}));
}

// ---- the options ---------------------------------------------------------------------

TEST(NonEdaOptions, PhaseAndStartleTransforms) {
    struct Case {
        OptInt phase, startle;
        OptInt phase3, startle3;  // after addPhase3OnPase4AndStimulus8
    };
    // Phase 4 and startle 8 must both be present for the change to phase 3 and startle 0. An
    // absent field matches neither, so {4, absent} and {absent, 8} pass unchanged.
    const std::vector<Case> cases = {
        {4, 8, 3, 0}, {4, 0, 4, 0}, {1, 8, 1, 8}, {2, 8, 2, 8}, {kNone, 8, kNone, 8}, {4, kNone, 4, kNone},
    };
    for (const Case& c : cases) {
        NonEdaRow r = row(8);
        r.f_phase = c.phase;
        r.f_startle = c.startle;
        const NonEdaRow t = addPhase3OnPase4AndStimulus8(r);
        EXPECT_EQ(t.f_phase, c.phase3);
        EXPECT_EQ(t.f_startle, c.startle3);
        EXPECT_EQ(f_stimulus(t), 8);
        // Applied to the untouched row r, not to t. The startle becomes 0 even where it was
        // absent, and the phase stays.
        const NonEdaRow z = setStartleToZero(r);
        EXPECT_EQ(z.f_phase, c.phase);
        EXPECT_EQ(z.f_startle, 0);
    }
}

TEST(NonEdaOptions, OnlyRecordsNamedStaAreRenamed) {
    NonEdaRow r = row(1);
    // The name must match exactly: another case, a trailing space or a longer word prevents the
    // renaming. Both Sta records are changed, not just the first.
    r.f_value = {record("Sta", 1.0), record("sta", 2.0), record("Sta ", 3.0), record("Stam", 4.0),
                 record("Corr", 5.0), record("Sta", 6.0, 60.0)};
    const NonEdaRow out = renameStaToCorr(r);
    EXPECT_EQ(column(out.f_value, [](auto& b) { return b.bl_name; }),
              (std::vector<std::string>{"Corr", "sta", "Sta ", "Stam", "Corr", "Corr"}));
    EXPECT_EQ(out.f_value[5].bl_baseline_corrected, 60.0);
}

TEST(NonEdaOptions, ApplyAfterTheCorrectionsInTheirOrder) {
    // codes 1, 4, 8: the probe has phase 4 and startle 8
    auto rows = rowsOfCodes({1, 4, 8});
    // Baselines of 10.0, 11.0 and 12.0, following the onsets 0, 1 and 2.
    for (auto& r : rows) r = addValue(record("Sta", 10.0 + f_time(r)), std::move(r));
    const auto both = processRows(rows, {"S"}, true, true, true);
    // Phase 3 on the probe proves the order of the options: had the startle been zeroed first, the
    // row would be {4, 0}, the change to phase 3 would not apply and the phase would still be 4.
    EXPECT_EQ(column(both, [](auto& r) { return r.f_phase; }), (std::vector<OptInt>{1, 4, 3}));
    EXPECT_EQ(column(both, [](auto& r) { return r.f_startle; }), (std::vector<OptInt>{0, 0, 0}));
    // the probe was an outside row (phase 4) when the corrections ran
    EXPECT_EQ(corrected(both), (std::vector<std::optional<double>>{10.0, 11.0, 12.0}));
    EXPECT_EQ(both[2].f_value.front().bl_name, "Corr");
    // With the middle flag alone the phase stays 4 and the record keeps its name, so neither
    // change is a side effect of zeroing the startle.
    const auto zeroOnly = processRows(rows, {"S"}, false, true, false);
    EXPECT_EQ(column(zeroOnly, [](auto& r) { return r.f_phase; }), (std::vector<OptInt>{1, 4, 4}));
    EXPECT_EQ(zeroOnly[2].f_value.front().bl_name, "Sta");
}

}  // namespace
