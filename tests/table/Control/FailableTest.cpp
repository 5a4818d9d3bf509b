/*
 * Pins down how failures are built, rendered, compared and passed along, with error causes checked
 * first and then the result type that carries them. A cause is a chain of wrappers around an inner
 * cause, and its message is read from the outside in. The later tests run failing and succeeding
 * values through the combinators and compare either the whole cause or its text. Comparing causes
 * is the stricter check, since different chains can render to the same text. Local counters
 * captured by the lambdas show whether a step ran at all.
 */
#include <gtest/gtest.h>

#include "table/Control/Failable.h"

using namespace svx;
using EC = ErrorCause;

// An empty context on the left vanishes together with its ": ", while an empty inner message keeps
// the separator. So two empty StackInfo layers around "x" give "x", but context "c" around an
// empty text gives "c: ". Kinds with a fixed phrase, such as InvalidData, show the phrase alone
// when their detail is empty.
TEST(ErrorCauseTest, MessagesOfEveryAlternative) {
    struct Case {
        EC cause;
        std::string message;
    };
    const std::vector<Case> cases = {
        {EC::Unknown(""), ""},
        {EC::Unknown("boom"), "boom"},
        {EC::StackInfo("", EC::StackInfo("", EC::Unknown("x"))), "x"},
        {EC::StackInfo("c", EC::Unknown("")), "c: "},
        {EC::InvalidData(""), "Invalid data"},
        {EC::InvalidData("d"), "Invalid data: d"},
        {EC::UnexpectedData("", "", ""), "expected '' but got ''"},
        {EC::UnexpectedData("ctx", "", ""), "ctx: expected '' but got ''"},
        {EC::UnexpectedData("ctx", "0x1", "0x2"), "ctx: expected '0x1' but got '0x2'"},
        {EC::OpenFile("", EC::InvalidData("d")), "failed to open file: Invalid data: d"},
        {EC::OpenFile("f.xls", EC::Unknown("")), "failed to open file: f.xls: "},
        {EC::ReadError("s", EC::Unknown("u")), "failed to read file: s: u"},
        {EC::ParseError("", EC::Unknown("")), "Parse error: "},
        {EC::OutOfBounds(""), "Out of bounds"},
        {EC::OutOfBounds("7"), "Out of bounds: 7"},
        {EC::FileNotFound(""), "File not found"},
        {EC::FileNotFound("it's"), "File not found: 'it's'"},
        {EC::StackInfo("c", EC::OpenFile("", EC::Unknown("t"))), "c: failed to open file: t"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.cause.message(), c.message);
}

TEST(ErrorCauseTest, DeepChainsRenderOutermostFirst) {
    EC e = EC::OutOfBounds("7");
    // Counts down so that "c1" is wrapped last and ends up outermost, which puts it first in the
    // message.
    for (int i = 10; i >= 1; --i) e = EC::StackInfo("c" + std::to_string(i), e);
    EXPECT_EQ(e.message(), "c1: c2: c3: c4: c5: c6: c7: c8: c9: c10: Out of bounds: 7");
    // Long chains render and compare without recursion.
    EC deep = EC::Unknown("x");
    for (int i = 0; i < 1000; ++i) deep = EC::StackInfo("", deep);
    EXPECT_EQ(deep.message(), "x");
    EC deep2 = EC::Unknown("x");
    for (int i = 0; i < 1000; ++i) deep2 = EC::StackInfo("", deep2);
    EXPECT_TRUE(deep == deep2);
}

TEST(ErrorCauseTest, EqualityJoinersAndLists) {
    // Equal payload texts are not enough: the kind must match too, and the next check shows that
    // the inner cause counts even under the same context.
    EXPECT_FALSE(EC::InvalidData("a") == EC::OutOfBounds("a"));
    EXPECT_FALSE(EC::StackInfo("c", EC::Unknown("a")) == EC::StackInfo("c", EC::Unknown("b")));
    EXPECT_FALSE(EC::Unknown("a") == EC::Unknown("A"));
    EXPECT_TRUE(EC::ParseError("p", EC::OutOfBounds("1")) == EC::ParseError("p", EC::OutOfBounds("1")));
    EXPECT_TRUE(EC::UnexpectedData("c", "1", "2") == EC::UnexpectedData("c", "1", "2"));
    EXPECT_FALSE(EC::UnexpectedData("c", "1", "2") == EC::UnexpectedData("c", "1", "3"));

    EXPECT_EQ(joinOptLeft("", ""), "");
    EXPECT_EQ(joinOptLeft("", "r"), "r");
    // The two joiners mirror each other: the left one drops ": " only when its left part is empty,
    // the right one only when its right part is empty.
    EXPECT_EQ(joinOptLeft("l", ""), "l: ");
    EXPECT_EQ(joinOptRight("", ""), "");
    EXPECT_EQ(joinOptRight("l", ""), "l");
    EXPECT_EQ(joinOptRight("", "r"), ": r");

    EXPECT_EQ(showList({}, "!"), "[]!");
    EXPECT_EQ(showList({EC::Unknown("a"), EC::InvalidData("")}, ""), "[a,Invalid data]");
    // Precedence 11 adds no brackets to a bare cause, unlike a Failable at the same precedence.
    EXPECT_EQ(showsPrec(0, EC::Unknown("m"), "r"), showsPrec(11, EC::Unknown("m"), "r"));
}

TEST(FailableTest, FirstFailureWinsExceptInChoice) {
    Failable<int> e1 = Fail(EC::Unknown("one"));
    Failable<int> e2 = Fail(EC::Unknown("two"));
    auto add = [](int a, int b) { return a + b; };
    EXPECT_EQ(liftA2(add, e1, e2).error(), EC::Unknown("one"));
    EXPECT_EQ(liftA2(add, OK(1), OK(2)).value(), 3);
    EXPECT_EQ(then(e1, e2).error(), EC::Unknown("one"));
    EXPECT_EQ(keepFirst(OK(1), OK(2)).value(), 1);
    // A success in first place does not hide a later failure, although only the first value would
    // be kept.
    EXPECT_EQ(keepFirst(OK(1), e2).error(), EC::Unknown("two"));
    // When both choices fail, the second cause is reported, the reverse of the other combinators
    // here.
    EXPECT_EQ(orElse(e1, e2).error(), EC::Unknown("two"));
    EXPECT_EQ(orElse(OK(1), e2).value(), 1);
    Failable<std::function<int(int)>> ff = Fail(EC::Unknown("f"));
    EXPECT_EQ(ap(ff, e2).error(), EC::Unknown("f"));
    EXPECT_EQ(replaceValue(std::string("y"), OK(1)).value(), "y");
    EXPECT_EQ(fmap([](int x) { return x * 2; }, OK(4)).value(), 8);
}

TEST(FailableTest, StepsAfterAFailureNeverRun) {
    int calls = 0;
    Failable<int> e = fail("stop");
    auto r = bind(e, [&](int x) { ++calls; return OK(x); });
    // Here the second step is passed as a callable, not a ready value, so the counter can prove it
    // was skipped.
    auto r2 = then(e, [&] { ++calls; return OK(2); });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r.error(), EC::Unknown("stop"));
    EXPECT_EQ(r2.error(), EC::Unknown("stop"));
    EXPECT_EQ(bind(OK(3), [](int x) -> Failable<int> { return fail(std::to_string(x)); }).error(),
              EC::Unknown("3"));
}

TEST(FailableTest, TextForms) {
    EXPECT_EQ(show(Failable<int>(fail(""))), "Fail ");
    EXPECT_EQ(show(Failable<int>(empty())), "Fail empty");
    EXPECT_EQ(showsPrec(11, Failable<int>(empty()), ""), "(Fail empty)");
    EXPECT_EQ(show(Failable<int>(fail("a b"))), "Fail a b");
    EXPECT_EQ(show(OK(5)), "OK 5");
    // A negative number is bracketed because it is shown as an argument of OK.
    EXPECT_EQ(show(OK(-5)), "OK (-5)");
    EXPECT_EQ(showList(std::vector<Failable<int>>{OK(1), fail("e")}, ""), "[OK 1,Fail e]");
    EXPECT_EQ(showList(std::vector<Failable<int>>{}, ""), "[]");
    // A text value in double quotes, only '"' and '\' escaped: control
    // characters and UTF-8 stay as they are.
    EXPECT_EQ(show(OK(std::string("a\"b\\c\n\t\x01\xC3\xA4" "1\x7F"))),
              "OK \"a\\\"b\\\\c\n\t\x01\xC3\xA4" "1\x7F\"");
    EXPECT_EQ(showsPrec(11, OK(std::string()), "!"), "(OK \"\")!");
}

TEST(FailableTest, ConversionsAndEquality) {
    EXPECT_EQ(toFailable(std::optional<int>{}).error(), EC::InvalidData(""));
    EXPECT_EQ(toFailable(std::optional<int>{4}).value(), 4);
    EXPECT_EQ(toFailable(Left<std::string, int>("x")).error().message(), "Invalid data: x");
    EXPECT_EQ(toFailable(Left<EC, int>(EC::OutOfBounds("1"))).error(), EC::OutOfBounds("1"));

    Failable<int> f = Fail(EC::StackInfo("c", EC::Unknown("e")));
    auto text = fromFailableEitherText(f);
    // Must hold before std::get<0> below, which throws if the variant holds the other alternative.
    ASSERT_EQ(text.index(), 0u);
    EXPECT_EQ(std::get<0>(text), "c: e");
    // Going through text loses the structure: the text "c: e" comes back as InvalidData, not as
    // StackInfo around Unknown.
    EXPECT_FALSE(toFailable(text) == f);
    EXPECT_FALSE(fromFailableMaybe(f).has_value());
    EXPECT_EQ(std::get<0>(fromFailableEither(f)), f.error());

    try {
        fromFailableIO(Failable<int>(fail("e")));
        FAIL() << "no exception";
    } catch (const UserError& u) {
        EXPECT_STREQ(u.what(), "e");
        EXPECT_EQ(show(u), "user error (e)");
    }
    EXPECT_EQ(show(UserError("")), "user error");

    EXPECT_FALSE(Failable<int>(fail("a")) == Failable<int>(Fail(EC::InvalidData("a"))));
    EXPECT_FALSE(OK(1) == Failable<int>(fail("1")));
    EXPECT_TRUE(OK(1) == OK(1));
}

TEST(FailableTest, RepetitionEndsForEveryInput) {
    Failable<int> e = fail("e");
    EXPECT_TRUE(many(e).isOK());
    EXPECT_TRUE(many(e).value().empty());
    EXPECT_EQ(some(e).error(), EC::Unknown("e"));
    // A value that always succeeds would repeat forever, so both forms must end in a failure
    // instead. With a failing value, many gives an empty list and some passes the failure on.
    EXPECT_TRUE(some(OK(1)).isFail());
    EXPECT_TRUE(many(OK(1)).isFail());
}

TEST(FailableTest, ContextAndChecks) {
    Failable<int> e = fail("e");
    EXPECT_EQ(addStackInfo("a", addStackInfo("b", e)).error(),
              EC::StackInfo("a", EC::StackInfo("b", EC::Unknown("e"))));
    // An empty context still adds a layer, which equality sees although the message does not show
    // it.
    EXPECT_EQ(addStackInfo("", e).error(), EC::StackInfo("", EC::Unknown("e")));
    EXPECT_EQ(addStackInfo("a", OK(1)).value(), 1);

    int calls = 0;
    auto wrap = [&](const EC& c) { ++calls; return EC::OpenFile("f", c); };
    EXPECT_EQ(addStackInfoPrime(wrap, OK(1)).value(), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(addStackInfoPrime(wrap, e).error(), EC::OpenFile("f", EC::Unknown("e")));
    EXPECT_EQ(calls, 1);

    int ran = 0;
    EXPECT_EQ(addStackInfoIO("ctx", [&] { ++ran; return OK(2); }).value(), 2);
    EXPECT_EQ(ran, 1);
    // An exception thrown by the action passes through; it is not turned into a Fail.
    EXPECT_THROW(addStackInfoIO("ctx", []() -> Failable<int> { throw std::runtime_error("io"); }),
                 std::runtime_error);
    // The primed form runs its action once and wraps as addStackInfoPrime does.
    calls = ran = 0;
    EXPECT_EQ(addStackInfoIOPrime(wrap, [&] { ++ran; return e; }), addStackInfoPrime(wrap, e));
    EXPECT_EQ(addStackInfoIOPrime(wrap, [&] { ++ran; return OK(3); }).value(), 3);
    EXPECT_EQ(ran, 2);
    // One call comes from each side of the equality check above; the OK(3) run adds none.
    EXPECT_EQ(calls, 2);
    EXPECT_THROW(addStackInfoIOPrime(wrap, []() -> Failable<int> { throw std::runtime_error("io"); }),
                 std::runtime_error);

    int handled = 0;
    auto h = [&](const EC&) { ++handled; return OK(9); };
    EXPECT_EQ(onFail(OK(1), h).value(), 1);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(onFailR(h, e).value(), 9);
    // A failure returned by the handler replaces the original cause.
    EXPECT_EQ(onFail(e, [](const EC&) -> Failable<int> { return fail("new"); }).error(), EC::Unknown("new"));

    EXPECT_TRUE(failWhen("", false).isOK());
    // The condition alone decides: an empty text still gives a failure.
    EXPECT_EQ(failWhen("", true).error(), EC::Unknown(""));
    EXPECT_EQ(failWhen("t", true).error(), EC::Unknown("t"));
}

namespace {
Failable<int> twice(Failable<int> x) {
    // Declares v from the success value; on a failure, twice returns at this point with the same
    // cause.
    SVX_TRY(int v, x);
    return OK(v * 2);
}
}  // namespace

TEST(FailableTest, TryMacroReturnsTheFailure) {
    EXPECT_EQ(twice(OK(3)).value(), 6);
    EXPECT_EQ(twice(fail("x")).error(), EC::Unknown("x"));
}
