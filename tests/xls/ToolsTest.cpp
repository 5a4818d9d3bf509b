/*
 * Checks the small lookup, byte-range and loop helpers, which return a bad index, range or step as
 * a failure value with an exact text. Each test builds its own input and shares no state with the
 * others, so they can run in any order. Most cases sit on a boundary: the first and last valid
 * index, the one just past it, empty input and the extreme 64-bit values.
 */
#include "xls/Data/XLS/Tools.h"

#include <gtest/gtest.h>

namespace svx {
namespace {

TEST(XlsTools, SequenceLookups) {
    std::vector<int> xs{10, 20, 30};
    EXPECT_EQ(seqAt(xs, 0).value(), 10);
    EXPECT_EQ(seqAt(xs, 2).value(), 30);
    EXPECT_EQ(seqAt(xs, 3).error().message(), "!?: Out of bounds: 3");
    EXPECT_EQ(seqAt(xs, -1).error().message(), "!?: Out of bounds: -1");
    EXPECT_EQ(seqAt(std::vector<int>{}, 0).error().message(), "!?: Out of bounds: 0");
    // The message is put together from two nested parts, the operator's name and the index; this
    // pins the structure as well as the text.
    EXPECT_EQ(seqAt(xs, 3).error(), ErrorCause::StackInfo("!?", ErrorCause::OutOfBounds("3")));

    EXPECT_EQ(lastPrime(std::vector<int>{4}).value(), 4);
    EXPECT_EQ(lastPrime(std::vector<int>{}).error().message(), "last' on an empty list.");
    // Both 20 and 30 match, and the first one is returned.
    EXPECT_EQ(find([](int x) { return x > 15; }, xs).value(), 20);
    EXPECT_EQ(find([](int x) { return x > 99; }, xs).error().message(), "find: Item not fond");
    EXPECT_EQ(find([](int) { return true; }, std::vector<int>{}).error(), ErrorCause::Unknown("find: Item not fond"));
}

TEST(XlsTools, ArrayLookups) {
    BoundedArray<char> abc(5, {'a', 'b', 'c'});
    // Three items from index 5 give 5 + 3 - 1 = 7. Lookups use these bounds, so 5 is the first
    // item and 0 would be outside.
    EXPECT_EQ(abc.upper(), 7);
    EXPECT_EQ(arrayAt(abc, 5).value(), 'a');
    EXPECT_EQ(arrayAt(abc, 7).value(), 'c');
    EXPECT_EQ(arrayAt(abc, 4).error().message(), "!!?: Out of bounds: 4 in (5,7)");
    EXPECT_EQ(arrayAt(abc, 8).error().message(), "!!?: Out of bounds: 8 in (5,7)");
    EXPECT_EQ(arrayAt(BoundedArray<int>(), 0).error().message(), "!!?: Out of bounds: 0 in (0,-1)");
    BoundedArray<int> seven(0, std::vector<int>(7, 1));
    EXPECT_EQ(arrayAt(seven, -2).error().message(), "!!?: Out of bounds: -2 in (0,6)");
    EXPECT_EQ(arrayAt(seven, 7).error(), ErrorCause::StackInfo("!!?", ErrorCause::OutOfBounds("7 in (0,6)")));
}

TEST(XlsTools, ByteRanges) {
    std::vector<std::uint8_t> ten(10);
    for (int i = 0; i < 10; ++i) ten[i] = static_cast<std::uint8_t>(i);
    ByteString b(ten);
    struct Case {
        std::int64_t pos, size;
        const char* failure;  // null: OK
        std::size_t first, count;
    };
    // The position is tested before the size, so 11 with size 0 fails, while 10, just at the end,
    // passes. A negative size counts as empty. Position 1 with INT64_MAX would overflow if the two
    // were added, so the size has to be compared with what is left.
    const Case cases[] = {
        {0, 10, nullptr, 0, 10},      {3, 7, nullptr, 3, 7},        {10, 0, nullptr, 0, 0},
        {4, -3, nullptr, 0, 0},       {3, 8, "size", 0, 0},         {10, 1, "size", 0, 0},
        {11, 0, "position", 0, 0},    {-1, 2, "position", 0, 0},    {1, INT64_MAX, "size", 0, 0},
        {INT64_MAX, 1, "position", 0, 0}, {INT64_MIN, -1, "position", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pos) + "/" + std::to_string(c.size));
        auto r = bsRead(c.pos, c.size, b);
        if (c.failure) {
            ASSERT_TRUE(r.isFail());
            EXPECT_EQ(r.error(), ErrorCause::OutOfBounds(c.failure));
        } else {
            ASSERT_TRUE(r.isOK());
            EXPECT_EQ(r.value(), b.slice(c.first, c.count));
            if (c.count) {
                // The result points into the original bytes and is not a copy. Empty results are
                // left out, as their pointer carries no meaning.
                EXPECT_EQ(r.value().data(), b.data() + c.first);
            }
        }
    }
}

TEST(XlsTools, WideningAndConstants) {
    EXPECT_EQ(dToInt(0xFFFFFFFFu), 4294967295);
    EXPECT_EQ(dToInt(0xFFFFFFFEu), 4294967294);
    EXPECT_EQ(dToInt(0), 0);
    EXPECT_EQ(wToInt(0xFFFF), 65535);
    EXPECT_EQ(byteSize + wordSize + dwordSize, 7);
}

TEST(XlsTools, CountedLoop) {
    auto stop3 = [](int i) { return i >= 3; };
    auto next = [](int i) { return i + 1; };
    // The body runs for 0, 1 and 2 and adds each to the start value: 10 + 0 + 1 + 2 = 13.
    EXPECT_EQ(forLoop(0, stop3, next, [](int i, int a) { return Failable<int>::ok(a + i); }, 10).value(), 13);
    int runs = 0;
    auto never = [&](int, int a) { ++runs; return Failable<int>::ok(a); };
    // The stop test comes before the first run, so a start past the limit returns the initial
    // value untouched.
    EXPECT_EQ(forLoop(5, stop3, next, never, 42).value(), 42);
    EXPECT_EQ(runs, 0);
    auto failSecond = [&](int i, int a) -> Failable<int> {
        ++runs;
        if (i == 1) return fail("second");
        return OK(a);
    };
    EXPECT_EQ(forLoop(0, stop3, next, failSecond, 0).error().message(), "second");
    // The failure at i = 1 ends the loop, so the body runs twice and not a third time for i = 2.
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace svx
