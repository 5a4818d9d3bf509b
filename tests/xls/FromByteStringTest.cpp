/*
 * Checks the byte-string parser on small literal inputs, from the storage of a ByteString through
 * the combinators up to the readers for numbers, arrays and texts. A parser is a value; run hands
 * it bytes and yields either a failure or a pair of the bytes left over and the parsed value. Most
 * tests therefore check both halves, since a reader that returns the right value but leaves the
 * wrong rest would misplace the reader after it. The tests share no state.
 */
#include "xls/Data/XLS/FromByteString.h"

#include <gtest/gtest.h>

#include <cmath>

namespace svx {
namespace {

ByteString bytes(std::initializer_list<std::uint8_t> b) { return ByteString(b); }

// Lets one comparison check both that a parse failed and why: a success becomes "<OK>", which
// equals none of the expected messages.
template <class T>
std::string failText(const Parsed<T>& r) {
    return r.isFail() ? r.error().message() : std::string("<OK>");
}

TEST(ByteString, CutsShareStorageAndOutliveTheirSource) {
    ByteString piece;
    {
        ByteString whole = bytes({1, 2, 3, 4, 5});
        // The arguments are offset and length: three bytes from index 1, so 2, 3, 4. The equal
        // addresses below show that nothing was copied.
        piece = whole.slice(1, 3);
        EXPECT_EQ(piece.data(), whole.data() + 1);
        // Dropping more than there is gives an empty string, whereas a slice past the end throws.
        EXPECT_EQ(whole.drop(9).size(), 0u);
    }
    // The source is destroyed by now, so the piece itself has to keep the shared bytes alive.
    EXPECT_EQ(piece, bytes({2, 3, 4}));
    EXPECT_THROW((void)piece.slice(2, 2), std::out_of_range);
}

TEST(ByteParser, PureEmptyFailAndAlternatives) {
    auto r = pureFBS(7).run(ByteString());
    ASSERT_TRUE(r.isOK());
    EXPECT_TRUE(r.value().first.empty());
    EXPECT_EQ(r.value().second, 7);

    EXPECT_EQ(failText(emptyFBS<int>().run(bytes({1}))), "empty");
    EXPECT_EQ(failText(FBS<int>(fail("boom")).run(ByteString())), "boom");

    // q starts at the first byte again, not after p's WORD.
    auto p = then(takeWord(), fmap([](DWORD d) { return std::int64_t{d}; }, takeDWord()));
    // The WORD takes 9 and 8, then the DWORD fails on the single byte left. The alternative still
    // yields 9 and leaves two bytes.
    auto r2 = orElse(p, takeBytePrime()).run(bytes({9, 8, 7}));
    ASSERT_TRUE(r2.isOK());
    EXPECT_EQ(r2.value().second, 9);
    EXPECT_EQ(r2.value().first.size(), 2u);

    EXPECT_EQ(orElse(emptyFBS<BYTE>(), takeByte()).run(bytes({5})).value().second, 5);
    // When both sides fail, the second failure is reported; the end-of-buffer message of the first
    // is lost.
    EXPECT_EQ(failText(orElse(takeByte(), emptyFBS<BYTE>()).run(ByteString())), "empty");
    EXPECT_EQ(failText(orElse(FBS<int>(fail("first")), FBS<int>(fail("second"))).run(ByteString())), "second");
}

TEST(ByteParser, SequencingKeepsOrderAndDropsValuesOnFailure) {
    auto b = bytes({1, 0, 2, 0, 0, 0, 0xAA});
    // Weighting the first value by 1000 makes the order visible: 1 and 2 give 1002, while swapped
    // arguments would give 2001.
    auto both = liftA2([](WORD w, DWORD d) { return std::int64_t{w} * 1000 + d; }, takeWord(), takeDWord());
    auto r = both.run(b);
    ASSERT_TRUE(r.isOK());
    EXPECT_EQ(r.value().second, 1002);
    EXPECT_EQ(r.value().first, bytes({0xAA}));

    // The DWORD's value is dropped but its bytes are still consumed: 2 + 4 of 7 are gone, one
    // remains.
    auto kept = keepFirst(takeWord(), takeDWord()).run(b);
    EXPECT_EQ(kept.value().second, 1);
    EXPECT_EQ(kept.value().first.size(), 1u);

    // The second parser depends on the first value: the leading 2 is a length, so 7 and 8 are
    // taken and 9 is left.
    auto bound = bind(takeByte(), [](BYTE n) { return takeBytes(n); }).run(bytes({2, 7, 8, 9}));
    EXPECT_EQ(bound.value().second, bytes({7, 8}));
    EXPECT_EQ(bound.value().first, bytes({9}));

    auto applied = ap(pureFBS(std::function<int(BYTE)>([](BYTE x) { return x + 1; })), takeByte()).run(bytes({4}));
    EXPECT_EQ(applied.value().second, 5);

    EXPECT_EQ(failText(both.run(bytes({1, 0, 2}))), "Unexpected end of buffer");
}

TEST(ByteParser, PairsAndByteCounts) {
    using P = std::pair<WORD, DWORD>;
    auto six = fromByteString<P>().run(bytes({1, 0, 2, 0, 0, 0}));
    ASSERT_TRUE(six.isOK());
    EXPECT_TRUE(six.value().first.empty());
    EXPECT_EQ(six.value().second, P(1, 2));
    EXPECT_EQ(fromByteString<P>().run(bytes({1, 0, 2, 0, 0, 0, 3, 4})).value().first.size(), 2u);
    EXPECT_EQ(failText(fromByteString<P>().run(bytes({1, 0, 2, 0, 0}))), "Unexpected end of buffer");

    EXPECT_EQ(byteCount(std::pair<WORD, ByteString>(1, bytes({1, 2, 3}))), 5);
    EXPECT_EQ(byteCount(bytes({1, 2, 3, 4})), 4);
    EXPECT_EQ(byteCount(1.5), 8);
    // This reader takes whatever remains, so empty input is a success and not an end of buffer.
    auto all = fromByteString<ByteString>().run(ByteString());
    EXPECT_TRUE(all.isOK() && all.value().first.empty() && all.value().second.empty());
}

TEST(ByteParser, RepetitionStopsAtTheFirstFailure) {
    auto three = many(takeByte()).run(bytes({1, 2, 3}));
    EXPECT_EQ(three.value().second, (std::vector<BYTE>{1, 2, 3}));
    EXPECT_TRUE(three.value().first.empty());
    EXPECT_TRUE(many(takeByte()).run(ByteString()).value().second.empty());

    // The third WORD finds one byte only. That failure ends the repetition without failing it, and
    // the 9 stays in the rest.
    auto words = many(takeWord()).run(bytes({1, 0, 2, 0, 9}));
    EXPECT_EQ(words.value().second, (std::vector<WORD>{1, 2}));
    EXPECT_EQ(words.value().first, bytes({9}));

    EXPECT_EQ(failText(some(takeByte()).run(ByteString())), "Unexpected end of buffer");
    EXPECT_EQ(some(takeByte()).run(bytes({4})).value().second, std::vector<BYTE>{4});

    // A parser that succeeds without consuming would repeat for ever.
    EXPECT_TRUE(many(pureFBS(1)).run(bytes({1})).isFail());
    // On empty input this parser succeeds with nothing consumed, the same endless case as above.
    EXPECT_TRUE(some(takeAllBytes()).run(ByteString()).isFail());
}

TEST(ByteParser, LiftsRunOnOtherBytes) {
    auto b = bytes({9, 9});
    auto lf = liftFailable(Failable<int>::ok(3)).run(b);
    EXPECT_EQ(lf.value().first, b);
    EXPECT_EQ(failText(liftFailable(Failable<int>(fail("x"))).run(b)), "x");

    // The lifted parser reads its own buffer. Its leftover 5, 5 is discarded and the outer input
    // comes back whole.
    auto lb = liftFBS(bytes({1, 0, 5, 5}), takeWord()).run(b);
    EXPECT_EQ(lb.value().second, 1);
    EXPECT_EQ(lb.value().first, b);
}

TEST(ByteParser, FoldRunsUntilTheStopTestHolds) {
    auto sum = [](BYTE x, int s) -> Failable<int> { return OK(s + x); };
    auto stopAtZero = [](BYTE x, int) { return x == 0; };
    // The element that stops the fold is consumed too: 3 + 4 + 0 = 7, and only the last byte is
    // left.
    auto r = foldFBS(0, takeByte(), stopAtZero, sum).run(bytes({3, 4, 0, 7}));
    EXPECT_EQ(r.value().second, 7);
    EXPECT_EQ(r.value().first, bytes({7}));

    // Stopping at the very first element still gives 3 and not the initial 0, so the stopping
    // element is folded in as well.
    auto once = foldFBS(0, takeByte(), [](BYTE, int) { return true; }, sum).run(bytes({3, 4}));
    EXPECT_EQ(once.value().second, 3);
    EXPECT_EQ(once.value().first, bytes({4}));

    // Input that ends before the stop test holds is a failure; the partial sum 3 is not returned.
    EXPECT_EQ(failText(foldFBS(0, takeByte(), stopAtZero, sum).run(bytes({1, 2}))), "Unexpected end of buffer");
    auto refuse = [](BYTE, int) -> Failable<int> { return fail("refused"); };
    EXPECT_EQ(failText(foldFBS(0, takeByte(), stopAtZero, refuse).run(bytes({1}))), "refused");
    // The parser yields 1 for ever without consuming, so the stop test could never hold.
    EXPECT_TRUE(foldFBS(0, pureFBS(BYTE{1}), stopAtZero, sum).run(bytes({1})).isFail());
}

TEST(FieldReaders, NumbersAreLittleEndianAndUnsigned) {
    EXPECT_EQ(takeByte().run(bytes({0xFF})).value().second, 255);
    EXPECT_EQ(failText(takeByte().run(ByteString())), "Unexpected end of buffer");
    auto w = takeWord().run(bytes({0x34, 0x12, 0xFF}));
    EXPECT_EQ(w.value().second, 0x1234);
    EXPECT_EQ(w.value().first, bytes({0xFF}));
    auto d = takeDWord().run(bytes({3, 2, 1, 0}));
    EXPECT_EQ(d.value().second, 0x10203u);
    EXPECT_TRUE(d.value().first.empty());
    EXPECT_EQ(failText(takeDWord().run(bytes({3, 2, 1}))), "Unexpected end of buffer");
    // The top bit must not turn into a sign when the value is widened: four 0xFF bytes are
    // 4294967295, not -1.
    EXPECT_EQ(takeDWordPrime().run(bytes({0xFF, 0xFF, 0xFF, 0xFF})).value().second, 4294967295);
    EXPECT_EQ(takeWordPrime().run(bytes({0xFF, 0xFF})).value().second, 65535);
    EXPECT_EQ(takeBytePrime().run(bytes({0x80})).value().second, 128);

    EXPECT_EQ(takeDouble().run(bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})).value().second, 1.0);
    EXPECT_EQ(takeDouble().run(bytes({0, 0, 0, 0, 0, 0, 0x04, 0xC0})).value().second, -2.5);
    EXPECT_TRUE(std::isnan(takeDouble().run(bytes({1, 0, 0, 0, 0, 0, 0xF8, 0x7F})).value().second));
    for (int n = 4; n < 8; ++n)
        EXPECT_EQ(failText(takeDouble().run(ByteString(std::vector<std::uint8_t>(n, 0)))), "Unexpected end of buffer");

    EXPECT_FALSE(takeBool().run(bytes({0})).value().second);
    EXPECT_TRUE(takeBool().run(bytes({1})).value().second);
    EXPECT_TRUE(takeBool().run(bytes({0xFF})).value().second);
}

TEST(FieldReaders, TakeBytes) {
    auto b = bytes({1, 2, 3});
    // Both functions must agree: a zero or negative count succeeds, takes nothing and leaves the
    // input as it was.
    for (auto take : {takeBytes, takeNBytes}) {
        for (std::int64_t n : {0, -5}) {
            auto r = take(n).run(b);
            EXPECT_TRUE(r.value().second.empty());
            EXPECT_EQ(r.value().first, b);
        }
        auto all = take(3).run(b);
        EXPECT_EQ(all.value().second, b);
        EXPECT_TRUE(all.value().first.empty());
        EXPECT_EQ(failText(take(4).run(b)), "Unexpected end of buffer");
        // The largest count must fail like any other that is too long, without overflowing in the
        // bounds check.
        EXPECT_EQ(failText(take(INT64_MAX).run(b)), "Unexpected end of buffer");
    }
}

TEST(FieldReaders, ArraysOfElements) {
    auto r = arrayFromByteString<DWORD>(3).run(bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(r.value().second, (std::vector<DWORD>{1, 2, 3}));
    EXPECT_TRUE(r.value().first.empty());
    // Ten bytes hold two whole DWORDs and half a third; the result is a failure, not a shorter
    // array.
    EXPECT_EQ(failText(arrayFromByteString<DWORD>(3).run(ByteString(std::vector<std::uint8_t>(10, 0)))),
              "Unexpected end of buffer");
    EXPECT_TRUE(arrayFromByteString<DWORD>(0).run(ByteString()).value().second.empty());
    // Unlike takeBytes, an array refuses a negative count.
    EXPECT_EQ(failText(arrayFromByteString<DWORD>(-1).run(ByteString())),
              "arrayFromByteString: requested negative size");
    // A count from a hostile file is bounded by the bytes before anything is reserved.
    EXPECT_EQ(failText(arrayFromByteString<DWORD>(INT64_MAX).run(bytes({1, 2, 3, 4}))), "Unexpected end of buffer");
    using P = std::pair<BYTE, WORD>;
    // Elements lie packed, three bytes per pair, whatever padding the pair has in memory.
    EXPECT_EQ(arrayFromByteString<P>(2).run(bytes({1, 2, 0, 3, 4, 0})).value().second,
              (std::vector<P>{{1, 2}, {3, 4}}));
    // A ByteString element can be empty, so here a billion elements would need no input at all.
    EXPECT_TRUE(arrayFromByteString<ByteString>(1000000000).run(ByteString()).isFail());
}

TEST(FieldReaders, Texts) {
    // Each byte becomes the character of its own code: two bytes give two characters and are not
    // joined into one.
    EXPECT_EQ(utf8Decode(bytes({0xC3, 0xA4})).value(), "\u00C3\u00A4");
    EXPECT_EQ(utf8Decode(ByteString()).value(), "");

    EXPECT_EQ(utf16Decode(bytes({0x41, 0, 0x42, 0})).value(), "AB");
    // A zero unit ends the text. What follows is not looked at, so the odd byte count in the next
    // case does no harm, while without a terminator it is a failure.
    EXPECT_EQ(utf16Decode(bytes({0x41, 0, 0, 0, 0x42, 0})).value(), "A");
    EXPECT_EQ(utf16Decode(bytes({0x41, 0, 0, 0, 0x42})).value(), "A");
    EXPECT_EQ(utf16Decode(bytes({0x41, 0, 0x42})).error().message(), "utf16Decode: unexpected end");
    EXPECT_EQ(utf16Decode(ByteString()).value(), "");
    EXPECT_EQ(utf16Decode(bytes({0xE4, 0, 0xAC, 0x20})).value(), "\u00E4\u20AC");
    // Surrogates stay single characters of their own codes.
    EXPECT_EQ(utf16Decode(bytes({0x3D, 0xD8, 0x00, 0xDE})).value(), "\xED\xA0\xBD\xED\xB8\x80");
}

}  // namespace
}  // namespace svx
