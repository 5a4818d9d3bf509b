/*
 * Runs small generic helpers for lists, texts, optionals and control flow on fixed inputs and
 * compares the full result, so order, duplicates and empty parts count as well as the values. The
 * tests share no fixture or state and can run in any order. Where a result cannot show how much
 * work a helper did, the lambda passed in counts its calls or writes to a log, and the test checks
 * that afterwards. Such counters live through several checks of one test, so inserting a call
 * between them changes the expected numbers unless the counter is reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ranges>
#include <stdexcept>

#include "table/Tools.h"

using namespace svx;
using VI = std::vector<int>;
using VS = std::vector<std::string>;

TEST(ToolsTest, ReplaceAndImplode) {
    EXPECT_EQ(replace(1, 9, VI{1, 2, 1}), (VI{9, 2, 9}));
    EXPECT_EQ(replace(1, 9, VI{}), VI{});
    EXPECT_EQ(replace(1, 1, VI{1, 2}), (VI{1, 2}));
    EXPECT_EQ(replace('\\', '/', std::string("a\\b")), "a/b");

    EXPECT_EQ(implode<VI>({0}, {}), VI{});
    EXPECT_EQ(implode<VI>({0}, {{5}}), VI{5});
    // The separator goes between neighbouring parts even when a part is empty: {1}, {} and {2}
    // need two separators, and the empty part adds nothing between them, which gives 1, 0, 0, 2.
    EXPECT_EQ(implode<VI>({0}, {{1}, {}, {2}}), (VI{1, 0, 0, 2}));
    EXPECT_EQ(implode<VI>({}, {{1}, {2, 3}}), (VI{1, 2, 3}));
    EXPECT_EQ(implode(";", VS{"a", "", "b"}), "a;;b");
    EXPECT_EQ(implode(" | ", VS{"x"}), "x");
    EXPECT_EQ(implode(", ", VS{}), "");
}

TEST(ToolsTest, PrefixesAndSuffixes) {
    EXPECT_TRUE(startsWith(VI{}, VI{}));
    EXPECT_TRUE(startsWith(VI{1}, VI{}));
    EXPECT_FALSE(startsWith(VI{}, VI{1}));
    EXPECT_FALSE(startsWith(VI{1, 2}, VI{1, 2, 3}));
    EXPECT_TRUE(startsWith(VI{1, 2}, VI{1, 2}));
    EXPECT_TRUE(startsWith(std::string("Onset (s)"), "Onset"));
    EXPECT_FALSE(startsWith(std::string("onset"), "Onset"));
    EXPECT_FALSE(startsWith(std::string(" Onset"), "Onset"));

    EXPECT_TRUE(endsWith(VI{}, VI{}));
    EXPECT_TRUE(endsWith(VI{1, 2}, VI{1, 2}));
    EXPECT_FALSE(endsWith(VI{2}, VI{1, 2}));
    EXPECT_TRUE(endsWith(VI{1, 2, 3}, VI{2, 3}));
    EXPECT_FALSE(endsWith(VI{1, 2, 3}, VI{1, 3}));
    EXPECT_TRUE(endsWith(std::string("merged.csv"), ".csv"));

    // An empty optional means the prefix did not match, while an empty list means it matched and
    // nothing followed. Callers can rely on that difference, so the two must not be merged.
    EXPECT_EQ(tailOf(VI{1, 2, 3}, VI{1, 2}), VI{3});
    EXPECT_EQ(tailOf(VI{1, 2}, VI{1, 2}), VI{});
    EXPECT_EQ(tailOf(VI{1, 2}, VI{}), (VI{1, 2}));
    EXPECT_EQ(tailOf(VI{1}, VI{1, 2}), std::nullopt);
    // The 1 is in the list but not at its front: the prefix is compared at the start and not
    // searched for.
    EXPECT_EQ(tailOf(VI{2, 1}, VI{1}), std::nullopt);
    EXPECT_EQ(tailOf(std::string("Stimulus 4"), "Stimulus "), "4");

    // An empty suffix matches any text and removes nothing, and a suffix equal to the text leaves
    // an empty text. A suffix longer than the text gives no value, even if its end matches, as
    // "zabc" does for "abc".
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases = {
        {"abc", "bc", "a"},   {"abc", "c", "ab"},         {"abc", "abc", ""},
        {"abc", "", "abc"},   {"abc", "xc", std::nullopt}, {"abc", "C", std::nullopt},
        {"abc", "zabc", std::nullopt}, {"", "", ""},       {"", "a", std::nullopt},
    };
    for (const auto& [text, suffix, out] : cases) EXPECT_EQ(removeFromEnd(text, suffix), out) << text << "/" << suffix;
}

TEST(ToolsTest, RepeatInftyEndsOnlyWhenThereIsNothingToRepeat) {
    auto r = repeatInfty(VI{1, 2});
    EXPECT_EQ(r.take(5), (VI{1, 2, 1, 2, 1}));
    VI viaView;
    // The view has to bound the loop, because a non-empty source is repeated without end. Seven
    // elements from a source of two also stop in the middle of a round.
    for (int x : r | std::views::take(7)) viaView.push_back(x);
    EXPECT_EQ(viaView, (VI{1, 2, 1, 2, 1, 2, 1}));
    EXPECT_EQ(repeatInfty(VI{4}).take(3), (VI{4, 4, 4}));

    auto none = repeatInfty(VI{});
    EXPECT_TRUE(none.take(3).empty());
    int steps = 0;
    // This loop has no bound of its own, so it finishes only if an empty source gives an empty
    // range. Adding x + 1 instead of x makes a stray element of value 0 show up in the sum.
    for (int x : none) steps += x + 1;
    EXPECT_EQ(steps, 0);
}

TEST(ToolsTest, OptionalListsAndMaps) {
    std::vector<std::optional<int>> xs = {std::nullopt, 1, std::nullopt, 2};
    EXPECT_EQ(justToList(xs), (VI{1, 2}));
    EXPECT_EQ(justToList(std::vector<std::optional<int>>{std::nullopt}), VI{});
    EXPECT_EQ(justToList(std::optional<int>{3}), VI{3});
    EXPECT_EQ(justToList(std::optional<int>{}), VI{});

    int calls = 0;
    auto half = [&](int x) -> std::optional<int> {
        ++calls;
        if (x % 2) return std::nullopt;
        return x / 2;
    };
    // 4, 2 and 8 are halved to 2, 1 and 4, and the odd 3 is dropped. The count of 4 shows that the
    // function runs once per element, including the dropped one.
    EXPECT_EQ(filterList(half, VI{4, 3, 2, 8}), (VI{2, 1, 4}));
    EXPECT_EQ(calls, 4);

    std::map<int, int> m = {{1, 10}, {2, 20}};
    // The list of keys decides order and repetition, not the map: 2 is looked up twice and gives
    // 20 twice, and the key 3, which the map lacks, is left out without an error.
    EXPECT_EQ(fromMapping(m, VI{2, 3, 1, 2}), (VI{20, 10, 20}));
    EXPECT_EQ(fromMapping(m, VI{}), VI{});

    EXPECT_EQ(defaultOr(5, std::optional<int>{}), 5);
    EXPECT_EQ(defaultOr(5, std::optional<int>{7}), 7);
}

TEST(ToolsTest, SetifyKeepsFirstOccurrences) {
    EXPECT_EQ(setify(VI{3, 1, 3, 2, 1}), (VI{3, 1, 2}));
    EXPECT_EQ(setify(VI{7}), VI{7});
    EXPECT_EQ(setify(VI{}), VI{});
    // Texts are equal only if they match exactly, so a different case or a trailing space makes a
    // separate entry.
    EXPECT_EQ(setify(VS{"A", "a", "A ", "A", ""}), (VS{"A", "a", "A ", ""}));
}

TEST(ToolsTest, QSortByIsStableAndAscending) {
    EXPECT_EQ(qSortBy([](int x) { return x; }, VI{3, 1, 2}), (VI{1, 2, 3}));
    using P = std::pair<int, char>;
    std::vector<P> ps = {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}};
    // The letters record the input order within equal keys: b stays before d under key 1, and a
    // before c under key 2. An unstable sort could swap them.
    EXPECT_EQ(qSortBy([](const P& p) { return p.first; }, ps), (std::vector<P>{{1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}}));
    // Texts are ordered character by character, not by the numbers in them: "P10" precedes "P2"
    // because '1' is less than '2', and capitals come before small letters.
    EXPECT_EQ(qSortBy([](const std::string& s) { return s; }, VS{"P2", "p1", "P10", "P1", "P"}),
              (VS{"P", "P1", "P10", "P2", "p1"}));

    int calls = 0;
    auto counted = [&](int x) { ++calls; return x; };
    EXPECT_EQ(qSortBy(counted, VI{}), VI{});
    EXPECT_EQ(qSortBy(counted, VI{5}), VI{5});
    // With fewer than two elements there is nothing to compare, so the key function is not called.
    EXPECT_EQ(calls, 0);
}

// NaN compares false with any number, itself included, so sorting with a plain less-than on such
// keys has no consistent order and may lose or misplace elements. The rule checked here is that
// NaN keys go behind the numbers, infinity included, and keep their input order.
TEST(ToolsTest, QSortByKeepsEveryElementWithNaNKeysLast) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using P = std::pair<double, int>;
    // NaN as the first element (the pivot of the partition sort) and in the middle.
    std::vector<P> ps = {{nan, 0}, {2.0, 1}, {-0.0, 2}, {nan, 3}, {0.0, 4}, {-1.5, 5}, {2.0, 6}};
    auto sorted = qSortBy([](const P& p) { return p.first; }, ps);
    std::vector<int> order;
    for (const auto& p : sorted) order.push_back(p.second);
    // The second member of each pair is its input position. Keys -1.5, -0.0, 0.0, 2.0, 2.0 come
    // from positions 5, 2, 4, 1, 6. The two zeros compare equal, so 2 stays before 4, and the NaN
    // entries 0 and 3 follow.
    EXPECT_EQ(order, (VI{5, 2, 4, 1, 6, 0, 3}));

    std::vector<double> ds = {nan, 1.0, std::numeric_limits<double>::infinity(), nan, -1.0};
    auto sd = qSortBy([](double d) { return d; }, ds);
    // The elements are checked one by one because NaN is not equal to itself, so comparing with an
    // expected list would fail even for a correct result. The size is asserted first, since the
    // indexing below needs five elements.
    ASSERT_EQ(sd.size(), 5u);
    EXPECT_EQ(sd[0], -1.0);
    EXPECT_EQ(sd[1], 1.0);
    EXPECT_TRUE(std::isinf(sd[2]));
    EXPECT_TRUE(std::isnan(sd[3]) && std::isnan(sd[4]));
}

TEST(ToolsTest, QSortByHandlesLongSortedAndEqualInput) {
    // Input in order, reversed and all equal is where a front-pivot partition
    // nests as deep as the input is long.
    const int n = 200000;
    VI up(n), down(n);
    for (int i = 0; i < n; ++i) up[i] = i, down[i] = n - 1 - i;
    EXPECT_EQ(qSortBy([](int x) { return x; }, down), up);
    EXPECT_EQ(qSortBy([](int x) { return x; }, up), up);
    // A constant key makes the elements all equal, so a stable sort has to return the input
    // unchanged.
    auto same = qSortBy([](int) { return 0.5; }, up);
    EXPECT_EQ(same, up);
}

TEST(ToolsTest, ValuesAndSequences) {
    EXPECT_EQ(showMaybe(std::optional<int>{}), "");
    EXPECT_EQ(showMaybe(std::optional<int>{-3}), "-3");
    EXPECT_EQ(headPrime(VI{}), std::nullopt);
    EXPECT_EQ(headPrime(VI{4, 5}), 4);

    EXPECT_EQ(firstJust(std::vector<std::optional<int>>{}), std::nullopt);
    EXPECT_EQ(firstJust(std::vector<std::optional<int>>{std::nullopt, std::nullopt}), std::nullopt);
    EXPECT_EQ(firstJust(std::vector<std::optional<int>>{std::nullopt, 1, 2}), 1);
    int ran = 0;
    std::vector<std::function<std::optional<int>()>> checks = {
        [&] { ++ran; return std::optional<int>{}; },
        [&] { ++ran; return std::optional<int>{7}; },
        [&] { ++ran; return std::optional<int>{8}; },
    };
    EXPECT_EQ(firstJust(checks), 7);
    // The second function gives 7, so the third must not run. With functions instead of values,
    // the search is lazy and later checks cost nothing once one has answered.
    EXPECT_EQ(ran, 2);

    auto none = [](int) { return std::optional<int>{}; };
    auto twice = [](int x) { return std::optional<int>{2 * x}; };
    EXPECT_EQ(applyOrKeep(3, none), 3);
    EXPECT_EQ(applyOrKeep(3, twice), 6);
    EXPECT_EQ(pipe(4, twice), 8);
    // The arguments reach the function in reverse: 10 - 1 is 9, where the direct call would give
    // -9.
    EXPECT_EQ(swap([](int a, int b) { return a - b; }, 1, 10), 9);

    int tested = 0, mapped = 0;
    auto small = [&](int x) { ++tested; return x < 3; };
    auto neg = [&](int x) { ++mapped; return -x; };
    EXPECT_EQ(mapTakeWhile(small, neg, VI{1, 2, 3, 1}), (VI{-1, -2}));
    // Testing stops at the 3, the first element that fails, so the last 1 is not looked at
    // although it would pass. The 3 itself is tested but not mapped, hence three tests and two
    // mappings.
    EXPECT_EQ(tested, 3);
    EXPECT_EQ(mapped, 2);
    tested = mapped = 0;
    EXPECT_EQ(mapTakeWhile(small, neg, VI{5, 1}), VI{});
    EXPECT_EQ(tested, 1);
    EXPECT_EQ(mapped, 0);

    auto running = [](int s, int x) { return std::pair<int, int>{s + x, s + x}; };
    // The state passes from step to step, starting at 10: 10 + 1 is 11, 11 + 2 is 13, 13 + 3 is
    // 16. The starting value itself does not appear in the result.
    EXPECT_EQ(mapPrime(running, 10, VI{1, 2, 3}), (VI{11, 13, 16}));
    int stepCalls = 0;
    EXPECT_EQ(mapPrime([&](int s, int x) { ++stepCalls; return std::pair<int, int>{s, x}; }, 0, VI{}), VI{});
    EXPECT_EQ(stepCalls, 0);

    EXPECT_EQ(atIndexMaybe(VI{7}, 0), 7);
    EXPECT_EQ(atIndexMaybe(VI{7}, 1), std::nullopt);
    EXPECT_EQ(atIndexMaybe(VI{7}, -1), std::nullopt);
    EXPECT_EQ(atIndexMaybe(VI{}, 0), std::nullopt);
    EXPECT_EQ(atIndexMaybe(VI{1, 2, 3}, int64_t{2}), 3);
    // The index must be checked at its full width: cut to 32 bits, INT64_MIN becomes 0 and would
    // wrongly find the 1.
    EXPECT_EQ(atIndexMaybe(VI{1, 2, 3}, INT64_MIN), std::nullopt);
}

// A separator closes the part before it, so one at the very end opens no further empty part: {1,
// 0} gives one part, and {1, 0, 0} gives {1} and one empty part. Leading and doubled separators do
// give empty parts, and empty input gives no part.
TEST(ToolsTest, SplitWithTable) {
    // 0 is the separator.
    const std::vector<std::pair<VI, std::vector<VI>>> cases = {
        {{}, {}},
        {{1, 2}, {{1, 2}}},
        {{0, 1}, {{}, {1}}},
        {{1, 0, 0, 2}, {{1}, {}, {2}}},
        {{1, 0, 2}, {{1}, {2}}},
        {{1, 0}, {{1}}},
        {{1, 0, 2, 0}, {{1}, {2}}},
        {{1, 0, 0}, {{1}, {}}},
        {{0}, {{}}},
        {{0, 0}, {{}, {}}},
    };
    auto isSep = [](int x) { return x == 0; };
    for (const auto& [in, out] : cases) EXPECT_EQ(splitWith(isSep, in), out);
    EXPECT_EQ(splitWith([](char c) { return c == ';'; }, std::string(";a;;b;")), (VS{"", "a", "", "b"}));
}

TEST(ToolsTest, SplitAfter) {
    int tested = 0;
    auto isZero = [&](int x) { ++tested; return x == 0; };
    EXPECT_EQ(splitAfter(isZero, VI{1, 0, 2, 0, 3}), (std::pair<VI, VI>{{1, 0}, {2, 0, 3}}));
    // The 0 at the second place ends the search, so the later elements are passed on untested,
    // including the second 0. The element that matched stays at the end of the first half.
    EXPECT_EQ(tested, 2);
    EXPECT_EQ(splitAfter(isZero, VI{1, 2, 0}), (std::pair<VI, VI>{{1, 2, 0}, {}}));
    EXPECT_EQ(splitAfter(isZero, VI{1, 2}), (std::pair<VI, VI>{{1, 2}, {}}));
    EXPECT_EQ(splitAfter(isZero, VI{0, 1}), (std::pair<VI, VI>{{0}, {1}}));
    EXPECT_EQ(splitAfter(isZero, VI{}), (std::pair<VI, VI>{{}, {}}));
}

TEST(ToolsTest, SequencingRunsOnlyWhatItShould) {
    std::vector<std::string> log;
    auto note = [&](int v) { log.push_back("f" + std::to_string(v)); };
    withMaybe(note, std::optional<int>{});
    withMaybe(note, std::optional<int>{1});
    withMaybePrime(std::optional<int>{2}, note);
    whenNothing([&] { log.push_back("n1"); }, std::optional<int>{5});
    whenNothing([&] { log.push_back("n2"); }, std::optional<int>{});
    whenTrue([&] { log.push_back("t1"); }, false);
    whenTrue([&] { log.push_back("t2"); }, true);
    EXPECT_EQ(log, (VS{"f1", "f2", "n2", "t2"}));

    // Actions that give a Failable: the empty action succeeds.
    auto check = [](int v) { return failWhen("odd", v % 2 != 0); };
    EXPECT_TRUE(withMaybe(check, std::optional<int>{}).isOK());
    EXPECT_EQ(withMaybe(check, std::optional<int>{3}).error().message(), "odd");
    // The action would fail if it ran, so the success shows that a false condition skips it.
    EXPECT_TRUE(whenTrue([] { return failWhen("x", true); }, false).isOK());

    log.clear();
    auto outer = [&] {
        log.push_back("outer");
        return [&] { log.push_back("inner"); return 42; };
    };
    // The outer function returns another function, and both have to run, outer first. For nested
    // results below, the same call removes one layer, and a failure of the outer layer comes
    // through with its message.
    EXPECT_EQ(unlift(outer), 42);
    EXPECT_EQ(log, (VS{"outer", "inner"}));
    EXPECT_EQ(unlift(OK(OK(3))).value(), 3);
    EXPECT_EQ(unlift(Failable<Failable<int>>(fail("o"))).error().message(), "o");
}

TEST(ToolsTest, FoldsRunInOrderAndStopAtAFailure) {
    std::vector<std::string> log;
    auto step = [&](int x, int acc) { log.push_back(std::to_string(x)); return acc * 10 + x; };
    // The step gets the element first and the accumulated value second. From 0 it goes to 1, then
    // 1 * 10 + 2 = 12, then 123, so a different visiting order would give other digits.
    EXPECT_EQ(foldIOPrime(VI{1, 2, 3}, 0, step), 123);
    EXPECT_EQ(foldIOPrime(VI{}, 7, step), 7);
    EXPECT_EQ(log, (VS{"1", "2", "3"}));

    auto step2 = [](int x, int s) { return std::pair<int, std::string>{s + x, std::to_string(s)}; };
    // Each step returns the new state and one output, here the state before the addition. The
    // state runs 0, 1, 3, 6, so the outputs are "0", "1", "3" and the final state is 6.
    EXPECT_EQ(foldIOPrime2(VI{1, 2, 3}, 0, step2), (std::pair<int, VS>{6, {"0", "1", "3"}}));
    EXPECT_EQ(foldIOPrime2(VI{}, 5, step2), (std::pair<int, VS>{5, {}}));

    int ran = 0;
    auto boom = [&](int x, int acc) {
        ++ran;
        if (x == 2) throw std::runtime_error("stop");
        return acc + x;
    };
    EXPECT_THROW(foldIOPrime(VI{1, 2, 3}, 0, boom), std::runtime_error);
    // The exception thrown at the 2 leaves the fold unchanged, and the 3 is not visited.
    EXPECT_EQ(ran, 2);
}

// Leading spaces are accepted, but anything after the digits is not, a space included. A plus sign
// is refused too, and a number one above the 64-bit maximum gives no value instead of wrapping
// round.
TEST(ToolsTest, ToIntNeedsTheWholeText) {
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"42", 42},
        {" 42", 42},
        {"-7", -7},
        {"42 ", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"42x", std::nullopt},
        {"4.5", std::nullopt},
        {"+1", std::nullopt},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(toInt(text), value) << "'" << text << "'";
    // The text after "Stimulus " of a key table's opening row.
    EXPECT_EQ(toInt(*tailOf(std::string("Stimulus 8"), "Stimulus ")), 8);
}

TEST(ToolsTest, TrimmingTakesSpaceCrLfAndTabOnly) {
    struct Case {
        std::string text, start, end, both;
    };
    // Only the ends are trimmed, so the space inside "a b" stays. VT and FF count as white space
    // for std::isspace, so a trim built on that function would fail the last row.
    const std::vector<Case> cases = {
        {"", "", "", ""},
        {" \t\r\n", "", "", ""},
        {" \t a b \r\n", "a b \r\n", " \t a b", "a b"},
        {"x", "x", "x", "x"},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},  // no-break spaces stay
        {"\vx\f", "\vx\f", "\vx\f", "\vx\f"},                                                  // so do VT and FF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimStart(c.text), c.start) << c.text;
        EXPECT_EQ(trimEnd(c.text), c.end) << c.text;
        EXPECT_EQ(trimBoth(c.text), c.both) << c.text;
    }
}
