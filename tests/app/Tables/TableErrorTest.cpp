// Table errors: every German message, the conversion of each reader failure,
// and the operations on table results.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tables/TableError.h"

using namespace svx;

namespace {

using TE = TableError;
using EC = ErrorCause;

}  // namespace

// Texts are compared byte for byte, so the umlauts stand as UTF-8 escapes. A hex escape takes in
// each hex digit that follows it: a new text with a letter from a to f right after the umlaut
// needs its literal split there.
TEST(TableErrorTest, Messages) {
    struct Case {
        TableError error;
        std::string text;
    };
    // An empty detail still leaves the line break or the colon in place, and counts are shown as
    // given, even a negative one. TeFileName puts its text and ": " before the inner message, so
    // "a" around "b" around TeUnknown("d") reads "a: b: Unerwarteter Fehler.\nd".
    const std::vector<Case> cases = {
        {TE::TeNoFileLoaded(), "Es konnte keine Datei geladen werden."},
        {TE::TeOpenFile("x.xls"), "Die Datei konnte nicht geladen werden.\nx.xls"},
        {TE::TeOpenFile(""), "Die Datei konnte nicht geladen werden.\n"},
        {TE::TeMismatchNumberOfScripts(2, 0),
         "Die Anzahl der Skripte (2) passt nicht zur Anzahl der Zeilen f\xC3\xBCr Stimulus 1 (0)"},
        {TE::TeMismatchNumberOfScripts(-3, 12),
         "Die Anzahl der Skripte (-3) passt nicht zur Anzahl der Zeilen f\xC3\xBCr Stimulus 1 (12)"},
        {TE::TeInvalidData("d"), "Ung\xC3\xBCltige Daten.\nd"},
        {TE::TeInvalidData(""), "Ung\xC3\xBCltige Daten.\n"},
        {TE::TeUnknown("d"), "Unerwarteter Fehler.\nd"},
        {TE::TeUnknown(""), "Unerwarteter Fehler.\n"},
        {TE::TeStartNotFound(), "Anfang der Tabelle nicht gefunden."},
        {TE::TeFileName("", TE::TeStartNotFound()), ": Anfang der Tabelle nicht gefunden."},
        {TE::TeFileName("a", TE::TeFileName("b", TE::TeUnknown("d"))), "a: b: Unerwarteter Fehler.\nd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.message(), c.text);
        // show must give the same text as message(), not a constructor-like form.
        EXPECT_EQ(show(c.error), c.text);
    }
}

TEST(TableErrorTest, ConversionFromReaderFailures) {
    // A marker for nested causes: "hidden" occurs in no expected text, so a conversion that let
    // the inner cause through would fail the comparison.
    const EC inner = EC::Unknown("hidden");
    struct Case {
        ErrorCause cause;
        std::string text;
    };
    // Unknown and InvalidData hand on their bare text, while the other reader causes keep an
    // English prefix after the German line. UnexpectedData keeps just its first argument; "exp"
    // and "act" are dropped. A StackInfo below a ParseError is lost with the rest of the nested
    // cause, so "deep" does not show up.
    const std::vector<Case> cases = {
        {EC::Unknown("u"), "Unerwarteter Fehler.\nu"},
        {EC::InvalidData("bad"), "Ung\xC3\xBCltige Daten.\nbad"},
        {EC::UnexpectedData("ctx", "exp", "act"), "Ung\xC3\xBCltige Daten.\nunexpected data: ctx"},
        {EC::UnexpectedData("", "exp", "act"), "Ung\xC3\xBCltige Daten.\nunexpected data: "},
        {EC::OpenFile("F", inner), "Die Datei konnte nicht geladen werden.\nopen file: F"},
        {EC::ReadError("F", inner), "Die Datei konnte nicht geladen werden.\nread error: F"},
        {EC::ParseError("P", EC::StackInfo("deep", inner)), "Die Datei konnte nicht geladen werden.\nparse error: P"},
        {EC::OutOfBounds("7"), "Ung\xC3\xBCltige Daten.\nindex out of bounds: 7"},
        {EC::FileNotFound("Es wurde keine Tabelle f\xC3\xBCr die Eingabe angegeben."),
         "Die Datei konnte nicht geladen werden.\nfile not found: "
         "Es wurde keine Tabelle f\xC3\xBCr die Eingabe angegeben."},
        // StackInfo is the one level that survives, outermost first.
        {EC::StackInfo("A", EC::OpenFile("F", inner)), "A: Die Datei konnte nicht geladen werden.\nopen file: F"},
        {EC::StackInfo("A", EC::StackInfo("B", EC::InvalidData("x"))), "A: B: Ung\xC3\xBCltige Daten.\nx"},
        {EC::StackInfo("", EC::Unknown("u")), ": Unerwarteter Fehler.\nu"},
    };
    for (const Case& c : cases) EXPECT_EQ(teFromErrorCause(c.cause).message(), c.text) << c.cause.message();

    // The joined text "A: B: " could also come from a single level, so the structure is checked
    // level by level here.
    const TableError nested = teFromErrorCause(EC::StackInfo("A", EC::StackInfo("B", EC::FileNotFound("f"))));
    // ASSERT rather than EXPECT, so that inner() is not followed on an error of another kind.
    ASSERT_EQ(nested.kind(), TE::Kind::TeFileName);
    EXPECT_EQ(nested.text(), "A");
    ASSERT_EQ(nested.inner()->kind(), TE::Kind::TeFileName);
    EXPECT_EQ(nested.inner()->text(), "B");
    EXPECT_EQ(nested.inner()->inner()->kind(), TE::Kind::TeOpenFile);
}

// Building, converting, printing and destroying the chain must all cope with 20000 levels without
// using up the stack.
TEST(TableErrorTest, LongChainsNeedNoDeepRecursion) {
    ErrorCause c = EC::Unknown("u");
    for (int i = 0; i < 20000; ++i) c = EC::StackInfo("s", c);
    const std::string m = teFromErrorCause(c).message();
    // Each level adds the three bytes "s: " and the innermost message has 22, which makes 60022 in
    // all.
    EXPECT_EQ(m.size(), 20000 * 3 + std::string("Unerwarteter Fehler.\nu").size());
}

TEST(TableErrorTest, TableResults) {
    const TableResult<int> ok = teOk(5);
    ASSERT_TRUE(ok.isOk());
    EXPECT_EQ(ok.value(), 5);

    // teFail names no value type; the declared result type supplies it.
    const TableResult<int> failed = teFail(TE::TeStartNotFound());
    ASSERT_TRUE(failed.isError());

    // A path puts one level in front of a failure, the later path outermost;
    // a success passes unchanged.
    const TableResult<int> twice = teAddPathInfo("outer", teAddPathInfo("inner", failed));
    EXPECT_EQ(twice.error().message(), "outer: inner: Anfang der Tabelle nicht gefunden.");
    EXPECT_EQ(teAddPathInfo("p", ok).value(), 5);

    // Fail alone carries no value type either, so the Failable<int> is spelled out for the call.
    const TableResult<int> fromFail = teFromFailable(Failable<int>(Fail(EC::FileNotFound("m"))));
    EXPECT_EQ(fromFail.error().message(), "Die Datei konnte nicht geladen werden.\nfile not found: m");
    EXPECT_EQ(teFromFailable(OK(3)).value(), 3);

    // Lifting: the reader's failure is converted; an inner result comes back
    // unchanged, neither converted nor wrapped.
    const Failable<TableResult<int>> readerFailed = Fail(EC::Unknown("u"));
    EXPECT_EQ(teLiftFailable(readerFailed).error().message(), "Unerwarteter Fehler.\nu");
    const TableResult<int> innerFailure = teFail(TE::TeNoFileLoaded());
    // The outer OK holds a failed result: success of the reader must not hide the failure inside.
    EXPECT_EQ(teLiftFailable(OK(innerFailure)).error().message(), "Es konnte keine Datei geladen werden.");
    EXPECT_EQ(teLiftFailable(OK(ok)).value(), 5);
}
