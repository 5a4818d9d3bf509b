/*
 * Tests how the first sheet of a workbook becomes a list of subjects with their script names.
 * scriptsFromTables takes the reader's result, looks for the head row and groups the rows below
 * it; fromSheet feeds it a single sheet as a successful read, and listOf and expectFailure unwrap
 * the two outcomes. The text helpers and the fields of ScriptInfo are checked on their own at the
 * end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tables/Script.h"
#include "testsupport/CellBuilders.h"

using namespace svx;
using namespace svx::test;

namespace {

const std::string kNotXls = "Datei ist keine .XLS Datei.";
// The umlaut is spelled as its UTF-8 bytes. A hex escape runs on over every hex digit that
// follows, which works here because the next letter is an l.
const std::string kNoTable = "Datei enth\xC3\xA4llt keine Tabelle.";
const std::string kNoHead = "Startzeile 'Proband | Reihenfolge ...' nicht gefunden";

Failable<SubjectList> fromSheet(const Table& sheet) { return scriptsFromTables(OK(std::vector<Table>{sheet})); }

// A failure is recorded here and then turned into an empty list, so the caller can go on
// comparing; a test that expects an empty list still fails if the read did.
SubjectList listOf(const Table& sheet) {
    const auto r = fromSheet(sheet);
    EXPECT_TRUE(r.isOK()) << (r.isFail() ? r.error().message() : "");
    return r.isOK() ? r.value() : SubjectList{};
}

// ASSERT_TRUE leaves only this helper, and it must come first because error() is meant for a
// failed result.
void expectFailure(const Failable<SubjectList>& r, const std::string& message) {
    ASSERT_TRUE(r.isFail());
    EXPECT_EQ(r.error().kind(), ErrorCause::Kind::Unknown);
    EXPECT_EQ(r.error().message(), message);
}

const TableRow kHead = row({S("Proband"), S("Reihenfolge")});

}  // namespace

TEST(ScriptTest, Failures) {
    // every failure of the reader becomes the one German message
    expectFailure(scriptsFromTables(Fail(ErrorCause::OpenFile("Failed to load 'x.xls'", ErrorCause::Unknown("bad")))),
                  kNotXls);
    expectFailure(scriptsFromTables(OK(std::vector<Table>{})), kNoTable);
    expectFailure(fromSheet({}), kNoHead);
    // The head cell must be exactly "Proband" and stand first in its row: other case, surrounding
    // blanks or a blank cell before it do not count.
    expectFailure(fromSheet({TableRow{}, row({S("proband"), S("A")}), row({S(" Proband")}), row({S("Proband ")}),
                             row({B(), S("Proband")})}),
                  kNoHead);
    // only the first sheet counts
    expectFailure(scriptsFromTables(OK(std::vector<Table>{{row({S("Titel")})}, {kHead, row({S("VP1"), S("A")})}})),
                  kNoHead);
}

TEST(ScriptTest, HeadRowAndRowsAboveIt) {
    EXPECT_TRUE(listOf({row({S("Titel")}), kHead}).empty());
    // Scripts that come before any subject are passed over without an error.
    EXPECT_TRUE(listOf({kHead, row({B(), S("A")}), row({B(), S("B")})}).empty());
    // rows above the head row are ignored even when they look like subjects
    const SubjectList l = listOf({row({S("VP0"), S("X")}), TableRow{}, kHead, row({S("VP1"), S("A")})});
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], (SubjectScripts{"VP1", {"A"}}));
    // the first head row counts; a later one is a subject row
    const SubjectList twice = listOf({kHead, row({S("VP1"), S("A")}), kHead});
    // Below the first head row "Proband" is an id like any other. It differs from VP1, so it opens
    // a subject whose script is "Reihenfolge".
    EXPECT_EQ(twice, (SubjectList{{"VP1", {"A"}}, {"Proband", {"Reihenfolge"}}}));
}

TEST(ScriptTest, Grouping) {
    struct Case {
        const char* what;
        Table rows;  // below the head row
        SubjectList expected;
    };
    // A blank id or the id of the current subject continues the group, so VP1 with A, then VP1
    // with D, gives one entry with both. Only neighbouring rows are joined. A row whose cells are
    // all blank closes the group, whereas a row with no cells at all leaves it open. Scripts are
    // trimmed, ids are not.
    const std::vector<Case> cases = {
        {"subject without scripts", {row({S("VP1"), B()})}, {{"VP1", {}}}},
        {"continuation rows", {row({S("VP1"), S("A")}), row({B(), S("B")}), row({B(), S("C")})}, {{"VP1", {"A", "B", "C"}}}},
        {"repeated id", {row({S("VP1"), S("A")}), row({S("VP1"), S("D")}), row({S("VP1"), B()})}, {{"VP1", {"A", "D"}}}},
        {"id with a trailing blank opens a new subject",
         {row({S("VP1"), S("A")}), row({S("VP1 "), S("B")})},
         {{"VP1", {"A"}}, {"VP1 ", {"B"}}}},
        {"an empty row ends the subject; later scripts without an id are passed over",
         {row({S("VP1"), S("A")}), row({B(), B()}), row({B(), S("X")}), row({S("VP2"), S("B")})},
         {{"VP1", {"A"}}, {"VP2", {"B"}}}},
        {"the same id in two groups",
         {row({S("VP1"), S("A")}), row({S("VP2"), S("B")}), row({S("VP1"), S("C")})},
         {{"VP1", {"A"}}, {"VP2", {"B"}}, {"VP1", {"C"}}}},
        {"rows without cells change nothing",
         {TableRow{}, row({S("VP1"), S("A")}), TableRow{}, row({B(), S("B")})},
         {{"VP1", {"A", "B"}}}},
        {"blank-only script is present and trims to empty",
         {row({S("VP1"), S("  ")}), row({B(), S(" \tNeutral Bild\t")})},
         {{"VP1", {"", "Neutral Bild"}}}},
        {"first non-empty later cell only",
         {row({S("VP1"), B(), B(), S("Angst"), S("Freude")})},
         {{"VP1", {"Angst"}}}},
        {"numeric id and script", {row({R(13.0), R(2.0)}), row({I(14), S("A")})}, {{"13.0", {"2.0"}}, {"14", {"A"}}}},
        {"a one-cell row with an empty first cell ends the subject",
         {row({S("VP1"), S("A")}), row({B()}), row({B(), S("B")})},
         {{"VP1", {"A"}}}},
    };
    for (const Case& c : cases) {
        Table sheet = {kHead};
        sheet.insert(sheet.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(listOf(sheet), c.expected) << c.what;
    }
}

TEST(ScriptTest, TextHelpers) {
    EXPECT_EQ(cleanName(" \t\r\nAngst \r\n"), "Angst");
    EXPECT_EQ(cleanName("Neutral Bild"), "Neutral Bild");
    EXPECT_EQ(cleanName(" \t "), "");
    EXPECT_EQ(cleanName("\xC2\xA0x"), "\xC2\xA0x");  // a no-break space is no blank here
    EXPECT_EQ(dropBlanksFromStart(" \t a b "), "a b ");
    EXPECT_EQ(dropBlanksFromStart("   "), "");
    // Only empty texts are skipped; a single blank counts as content. This fits the grouping case
    // where a blank-only script is kept and trimmed to the empty text.
    EXPECT_EQ(firstNonBlank({"", "", " ", "x"}), " ");
    EXPECT_EQ(firstNonBlank({"", ""}), std::nullopt);
    EXPECT_EQ(firstNonBlank({}), std::nullopt);
}

TEST(ScriptTest, ScriptInfoFields) {
    // The fields are set by position, so their order matters; the numbers all differ, so two
    // swapped fields would show.
    const ScriptInfo si{120.0, 4, 8, "Angst", 2};
    EXPECT_EQ(si.si_time, 120.0);
    EXPECT_EQ(si.si_phase, 4);
    EXPECT_EQ(si.si_startle, 8);
    EXPECT_EQ(si.si_script, "Angst");
    EXPECT_EQ(si.si_block, 2);
}
