// The NonEDA table of whole fixture subjects (tests/data/subject), read from
// their .xls files, against the tables that nonedatable_model.py (beside this
// file) works out independently; and the loading failures of a subject's
// configuration.

#include <gtest/gtest.h>

#include "testsupport/TempDir.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Tables/Config.h"
#include "Tables/NonEdaTable/Build.h"
#include "Tables/NonEdaTable/Output.h"
#include "Tables/Script.h"
#include "table/Data/Table/CSV.h"
#include "table/FileSystem.h"

using namespace svx;

namespace {

// Ends with a slash because the paths below are joined by plain concatenation.
const std::string kSubjects = std::string(SVX_TEST_DATA) + "/subject/";

// The configuration of a fixture subject with the files of the named pairs
// set (as "<subject>/<subject>_<mask>.xls").
TableConfig subjectConfig(const std::string& subject, const std::vector<std::string>& pairs,
                          std::vector<std::string> scripts, bool options) {
    TableConfig c = defaultTableConfig();
    c.tc_pbd = subject;
    for (TablePair& p : c.tc_table_pairs) {
        // Pairs that are not named stay as the default has them, without files. The loader skips
        // such a pair if it is optional and reports an error if it is required.
        if (std::find(pairs.begin(), pairs.end(), p.tp_name) == pairs.end()) continue;
        p.tp_file1 = kSubjects + subject + "/" + subject + "_" + p.tp_fileMask1 + ".xls";
        p.tp_file2 = kSubjects + subject + "/" + subject + "_" + p.tp_fileMask2 + ".xls";
    }
    c.tc_script = std::move(scripts);
    // One flag sets all three options, so a fixture covers them either all off or all on.
    c.tc_addPhase3OnPase4AndStimulus8 = options;
    c.tc_setStartleToZero = options;
    c.tc_renameStaToCorr = options;
    return c;
}

std::vector<std::string> scriptsOf(const std::string& subject) {
    const Failable<SubjectList> list = loadScripts(kSubjects + "Probanden_Reihenfolge.xls");
    EXPECT_TRUE(list.isOK());
    for (const auto& [id, scripts] : list.value())
        if (id == subject) return scripts;
    // The failure is recorded before the empty list goes back. The loader would take that list as
    // "no scripts" and carry on without complaint.
    ADD_FAILURE() << "no scripts for " << subject;
    return {};
}

// Empty pieces are kept and there is at least one piece: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty piece. Dropping them would shift later cells into wrong columns.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string::size_type from = 0;
    for (;;) {
        const auto at = s.find(sep, from);
        // For the last piece at is npos; the count is then larger than what is left, and substr
        // stops at the end of the text.
        out.push_back(s.substr(from, at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

// A cell of the model's .cells files: "B", "S:<text>", "I:<n>", "R:<hex>".
TableValue expectedCell(const std::string& text) {
    if (text == "B") return TableValue::TBlank();
    // Drops the two-character tag. Shorter text other than "B" makes substr throw, so an empty
    // line or an empty cell is not allowed in a .cells file.
    const std::string body = text.substr(2);
    if (text.starts_with("S:")) return TableValue::TString(body);
    if (text.starts_with("I:")) {
        std::int64_t n = 0;
        std::from_chars(body.data(), body.data() + body.size(), n);
        return TableValue::TInt(n);
    }
    // Python's float.hex(): [-]0x<h>.<hhh>p<exp>
    const bool negative = body.starts_with("-");
    // from_chars takes no "0x" in hex format, so the prefix is skipped along with any minus sign:
    // "-0x1.4p+3" leaves "1.4p+3", which is 1.25 * 8 = 10.
    const std::string digits = body.substr(negative ? 3 : 2);
    double x = 0.0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), x, std::chars_format::hex);
    EXPECT_EQ(r.ec, std::errc()) << text;
    // The sign is put back last, which also keeps a negative zero negative. Hex digits carry the
    // exact bits, so no decimal rounding disturbs the later comparison.
    return TableValue::TReal(negative ? -x : x);
}

// Each line of the file is one row and tabs part its cells, so a text cell cannot itself contain a
// tab or a line break.
Table expectedTable(const std::string& name) {
    Table out;
    std::istringstream in(readFileBytes(kSubjects + "expected/" + name + ".cells"));
    std::string line;
    while (std::getline(in, line)) {
        TableRow row;
        for (const std::string& cell : split(line, '\t')) row.push_back(expectedCell(cell));
        out.push_back(std::move(row));
    }
    return out;
}

// Names the kind beside the value because an integer and a real of the same value count as
// different cells.
std::string describe(const TableValue& v) {
    switch (v.kind()) {
        case TableValue::Kind::TBlank: return "blank";
        case TableValue::Kind::TString: return "text '" + std::string(v.text()) + "'";
        case TableValue::Kind::TInt: return "integer " + csvCellText(v);
        case TableValue::Kind::TReal: return "real " + csvCellText(v);
    }
    return "?";
}

// Cell by cell: the same alternative and the same value (reals bit for bit).
void expectSameTable(const Table& expected, const Table& actual) {
    // The row count here and the cell count of each row below are asserted first, since the
    // indexing relies on equal shapes. A failed assertion leaves this helper but not the calling
    // test.
    ASSERT_EQ(expected.size(), actual.size()) << "rows";
    for (size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(expected[r].size(), actual[r].size()) << "cells of row " << r;
        for (size_t c = 0; c < expected[r].size(); ++c) {
            const TableValue& e = expected[r][c];
            const TableValue& a = actual[r][c];
            // The heading row supplies the column name for the message, so no expected row may be
            // wider than row 0.
            const std::string column = csvCellText(expected[0][c]);
            bool same = e.kind() == a.kind();
            // Comparing bits tells 0.0 from -0.0 and lets a NaN match an identical NaN; operator==
            // would do the opposite in both cases.
            if (same && e.kind() == TableValue::Kind::TReal)
                same = std::bit_cast<std::uint64_t>(e.realValue()) == std::bit_cast<std::uint64_t>(a.realValue());
            else if (same)
                same = csvCellText(e) == csvCellText(a);
            // An expectation and not an assertion, so one run lists each differing cell.
            EXPECT_TRUE(same) << "row " << r << ", column " << c << " (" << column << "): expected "
                              << describe(e) << ", got " << describe(a);
        }
    }
}

struct FixtureCase {
    std::string subject;
    std::vector<std::string> pairs;
    std::vector<std::string> scripts;  // empty: from the subject list
    bool options;
    // Base name of the .cells and the .csv file, and also the name of the generated test. It must
    // therefore be unique and hold only letters, digits and underscores.
    std::string expected;
};

// Carries no state. The generated tests run under "Subjects/NonEdaFixture", apart from the plain
// tests further down that use the suite name NonEdaFixture.
class NonEdaFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(NonEdaFixture, TableMatchesTheIndependentModelCellByCellAndByteForByte) {
    const FixtureCase& fc = GetParam();
    const auto scripts = fc.scripts.empty() ? scriptsOf(fc.subject) : fc.scripts;
    // The subject's files, scripts and options all enter through the configuration; loading gives
    // the rows from which the output table is then made.
    const TableResult<NonEdaTable> table = loadNonEdaTables(subjectConfig(fc.subject, fc.pairs, scripts, fc.options));
    ASSERT_TRUE(table.isOk()) << table.error().message();
    const Table out = createOutputTable(table.value());
    // The cells come first because they show where a value differs. The file comparison below adds
    // what cells cannot show: number format, separators and line ends.
    expectSameTable(expectedTable(fc.expected), out);

    test::TempDir tmp;
    const std::string path = tmp.path(fc.subject + "_NonEDA_FINAL.csv");
    writeTable(CSV{}, path, out);
    EXPECT_EQ(readFileBytes(kSubjects + "expected/" + fc.expected + ".csv"), readFileBytes(path));
}

// The order of these names has no effect, as subjectConfig walks the default pairs and looks each
// name up here.
const std::vector<std::string> kVP07Pairs = {"Sta", "EKG", "Zyg", "Scl"};
const std::vector<std::string> kVP13Pairs = {"Sta",     "EKG",     "Zyg",           "Scl",
                                             "LongEKG", "LongScl", "BlinkActivity", "BlinkFrequency"};
// The order matters here: scripts are handed out to the code-1 rows in turn, and their number has
// to equal the number of those rows.
const std::vector<std::string> kVP13Scripts = {"Neutral", "Angst", "Freude", "Ekel"};

// Each subject runs with the options off and on, against its own expected files. VP07 leaves its
// scripts empty and so also exercises the subject list.
INSTANTIATE_TEST_SUITE_P(
    Subjects, NonEdaFixture,
    ::testing::Values(FixtureCase{"VP07", kVP07Pairs, {}, false, "VP07_NonEDA_off"},
                      FixtureCase{"VP07", kVP07Pairs, {}, true, "VP07_NonEDA_on"},
                      FixtureCase{"VP13", kVP13Pairs, kVP13Scripts, false, "VP13_NonEDA_off"},
                      FixtureCase{"VP13", kVP13Pairs, kVP13Scripts, true, "VP13_NonEDA_on"}),
    [](const auto& info) { return info.param.expected; });

TEST(NonEdaFixture, ScriptInformationOfVP07FollowsTheRows) {
    const auto table = loadNonEdaTables(subjectConfig("VP07", kVP07Pairs, scriptsOf("VP07"), false));
    ASSERT_TRUE(table.isOk());
    const std::vector<ScriptInfo> infos = getScriptInfos(table.value());
    // Every VP07 row comes after the first code-1 event, so each has all four.
    ASSERT_EQ(infos.size(), 20u);
    EXPECT_EQ(infos[0].si_time, 10.0);
    EXPECT_EQ(infos[0].si_script, "Neutral");
    EXPECT_EQ(infos[2].si_phase, 4);  // the probe at 31.2 follows the block mark at 25.5
    EXPECT_EQ(infos[2].si_startle, 8);
    EXPECT_EQ(infos[7].si_script, "Angst");  // trimmed by the subject list
    EXPECT_EQ(infos[19].si_time, 290.0);
    EXPECT_EQ(infos[19].si_block, 3);
}

TEST(NonEdaFixture, VP13FirstEventHasNoPhaseAndGivesNoScriptInformation) {
    const auto table = loadNonEdaTables(subjectConfig("VP13", kVP13Pairs, kVP13Scripts, false));
    ASSERT_TRUE(table.isOk());
    const std::vector<ScriptInfo> infos = getScriptInfos(table.value());
    ASSERT_EQ(table.value().ft_rows.size(), 26u);
    // One row has no phase and gives no entry, so there is one entry fewer than rows, and an index
    // into infos does not fit ft_rows.
    ASSERT_EQ(infos.size(), 25u);
    EXPECT_EQ(infos.front().si_time, 10.0);
    // two events at one onset keep the base table's order (code 2 first)
    EXPECT_EQ(infos[23].si_time, 300.0);
    EXPECT_EQ(infos[23].si_phase, 2);
    EXPECT_EQ(infos[24].si_phase, 4);
}

TEST(NonEdaFixture, ScriptCountMismatchOfVP09GivesTheGermanMessage) {
    const auto table = loadNonEdaTables(subjectConfig("VP09", {"Sta", "EKG", "Zyg"}, scriptsOf("VP09"), false));
    ASSERT_TRUE(table.isError());
    // The subject list names two scripts while the tables have three code-1 rows. The message
    // gives the scripts first, then the rows, and the failure is returned, not raised.
    EXPECT_EQ(table.error().message(),
              "Die Anzahl der Skripte (2) passt nicht zur Anzahl der Zeilen f\u00fcr Stimulus 1 (3)");
}

TEST(NonEdaFixture, WithoutScriptsTheRowsAreOnlyLoadedAndSorted) {
    // every option set: none of them runs without scripts
    const auto table = loadNonEdaTables(subjectConfig("VP13", kVP13Pairs, {}, true));
    ASSERT_TRUE(table.isOk());
    const auto& rows = table.value().ft_rows;
    ASSERT_EQ(rows.size(), 26u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const NonEdaRow& r = rows[i];
        if (i > 0) {
            // Not strictly less, because two events of this subject share the onset 300.0.
            EXPECT_LE(f_time(rows[i - 1]), f_time(r));
        }
        EXPECT_FALSE(r.f_phase || r.f_startle || r.f_block || r.f_script || r.f_isLong);
        for (const Baseline& b : r.f_value) {
            EXPECT_FALSE(b.bl_baseline_corrected.has_value());
            // The renaming option is set, yet no record carries the new name.
            EXPECT_NE(b.bl_name, "Corr");
        }
    }
    // the table keeps its leading columns, with nothing in the five of the
    // processing
    const Table out = createOutputTable(table.value());
    // Row 0 holds the headings, so row 1 is the first event. Its eight cells are the subject, five
    // blanks, 5.0 written with a decimal comma, and one more blank.
    EXPECT_EQ(csvLine(TableRow(out[1].begin(), out[1].begin() + 8)), "VP13;;;;;;5,0;");
    EXPECT_TRUE(getScriptInfos(table.value()).empty());
}

TEST(NonEdaFixture, NaNOnsetsSortLastAreNeverMatchedAndKeepTheirRows) {
    // keys-nan-onset.xls: sections of codes 8, 4 and 1 with the text "NaN"
    // as three onsets; used as base and values table of the base pair and
    // as the values table of a later pair
    TableConfig c = defaultTableConfig();
    c.tc_pbd = "VP07";
    const std::string nan = kSubjects + "variants/keys-nan-onset.xls";
    for (TablePair& p : c.tc_table_pairs) {
        // Optional pairs keep no files and are skipped, so at most three records can gather on a
        // row.
        if (p.tp_type != PairType::Required) continue;
        p.tp_file1 = nan;
        p.tp_file2 = nan;
    }
    // One script is enough because the table has a single code-1 row; any other count would be an
    // error.
    c.tc_script = {"Neutral"};
    const auto table = loadNonEdaTables(c);
    ASSERT_TRUE(table.isOk()) << table.error().message();
    const auto& rows = table.value().ft_rows;
    ASSERT_EQ(rows.size(), 8u);
    // These rows are in onset order across all codes, unlike the order of Key, which puts the code
    // first.
    const std::vector<double> numeric = {10.0, 25.5, 31.2, 52.7, 141.0};
    for (size_t i = 0; i < numeric.size(); ++i) {
        EXPECT_EQ(f_time(rows[i]), numeric[i]);
        EXPECT_EQ(rows[i].f_value.size(), 3u) << i;  // Sta, EKG, Zyg
    }
    // A NaN key is unequal even to the same key read from the same file. Looking up values
    // therefore finds nothing, and only the base pair's own record remains, without values.
    for (size_t i = numeric.size(); i < rows.size(); ++i) {
        EXPECT_TRUE(std::isnan(f_time(rows[i])));
        ASSERT_EQ(rows[i].f_value.size(), 1u) << "a NaN key matched";
        EXPECT_EQ(rows[i].f_value[0].bl_name, "Sta");
        EXPECT_TRUE(rows[i].f_value[0].bl_values.empty());
    }
    // in base-table order: the two NaN probes of section 8, then the one of section 4
    EXPECT_EQ(f_stimulus(rows[5]), 8);
    EXPECT_EQ(f_stimulus(rows[6]), 8);
    EXPECT_EQ(f_stimulus(rows[7]), 4);
    // Eight rows and the heading row.
    EXPECT_EQ(createOutputTable(table.value()).size(), 9u);
}

// ---- loading failures ----------------------------------------------------------------

const std::string kOpenFile = "Die Datei konnte nicht geladen werden.\nfile not found: ";

// Takes the configuration by value and returns the changed copy, so calls can be nested. A false
// flag clears a file that was set before.
TableConfig withFiles(TableConfig c, const std::string& name, bool file1, bool file2) {
    for (TablePair& p : c.tc_table_pairs) {
        if (p.tp_name != name) continue;
        // The optional is spelled out because a string and nullopt have no common type for the
        // conditional operator.
        p.tp_file1 = file1 ? std::optional<std::string>(kSubjects + "VP07/VP07_" + p.tp_fileMask1 + ".xls")
                           : std::nullopt;
        p.tp_file2 = file2 ? std::optional<std::string>(kSubjects + "VP07/VP07_" + p.tp_fileMask2 + ".xls")
                           : std::nullopt;
    }
    return c;
}

// The smallest configuration that loads: the three required pairs with the files of VP07, no
// optional pair and no scripts. The tests below change it in one or two places, which ties the
// outcome to that change.
TableConfig requiredGiven() {
    TableConfig c = defaultTableConfig();
    for (const char* n : {"Sta", "EKG", "Zyg"}) c = withFiles(c, n, true, true);
    return c;
}

struct FailureCase {
    const char* what;
    TableConfig config;
    std::string message;
};

TEST(NonEdaLoading, MissingFilesAndMissingPairsGiveTheirMessages) {
    TableConfig noRequired = defaultTableConfig();
    // With each pair optional there is no base table left to start from, and that is reported
    // before any missing optional file.
    for (TablePair& p : noRequired.tc_table_pairs) p.tp_type = PairType::Optional;

    // an optional pair put before the required ones is still loaded after them
    TableConfig optionalFirst = withFiles(withFiles(requiredGiven(), "Zyg", false, false), "Scl", true, false);
    // Moves the fourth pair to the front, so Sta, EKG, Zyg, Scl becomes Scl, Sta, EKG, Zyg. Both
    // Scl and Zyg lack a file here, so the message tells which was handled first.
    std::rotate(optionalFirst.tc_table_pairs.begin(), optionalFirst.tc_table_pairs.begin() + 3,
                optionalFirst.tc_table_pairs.begin() + 4);
    // Guards the rotation, which depends on the order of the default pairs.
    ASSERT_EQ(optionalFirst.tc_table_pairs[0].tp_name, "Scl");

    // The message names the mask of the first absent file, with the base table looked at before
    // the values table: a base pair without either reports Startle1. An optional pair must have
    // both files or neither, so one alone is an error too.
    const std::vector<FailureCase> cases = {
        {"no required pair", noRequired, kOpenFile + "Es wurde keine Tabelle f\u00fcr die Eingabe angegeben."},
        {"base pair without files", defaultTableConfig(), kOpenFile + "Startle1"},
        {"base pair without values table", withFiles(defaultTableConfig(), "Sta", true, false),
         kOpenFile + "Startle2"},
        {"base pair without base table", withFiles(defaultTableConfig(), "Sta", false, true),
         kOpenFile + "Startle1"},
        {"later required pair without files", withFiles(requiredGiven(), "EKG", false, false), kOpenFile + "EKG1"},
        {"optional pair with its base table only", withFiles(requiredGiven(), "LongEKG", true, false),
         kOpenFile + "EKG4"},
        {"optional pair with its values table only", withFiles(requiredGiven(), "BlinkFrequency", false, true),
         kOpenFile + "BlinkFrequency1"},
        {"required pair before an optional one", optionalFirst, kOpenFile + "Zygo1"},
    };
    for (const FailureCase& fc : cases) {
        const auto r = loadNonEdaTables(fc.config);
        ASSERT_TRUE(r.isError()) << fc.what;
        EXPECT_EQ(r.error().message(), fc.message) << fc.what;
    }
}

TEST(NonEdaLoading, OptionalPairsWithoutFilesAreSkipped) {
    // Optional pairs are passed over only because both of their files are unset.
    const auto r = loadNonEdaTables(requiredGiven());
    ASSERT_TRUE(r.isOk());
    ASSERT_EQ(r.value().ft_rows.size(), 20u);
    // newest first: Zyg, EKG, then the base pair's record
    const auto& v = r.value().ft_rows[0].f_value;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].bl_name, "Zyg");
    EXPECT_EQ(v[1].bl_name, "EKG");
    EXPECT_EQ(v[2].bl_name, "Sta");
}

TEST(NonEdaLoading, ScriptCountIsCheckedAgainstTheCodeOneRows) {
    TableConfig oneMore = requiredGiven();
    // The base table has three code-1 rows, so four scripts are one too many.
    oneMore.tc_script = {"Neutral", "Angst", "Freude", "Ekel"};
    auto r = loadNonEdaTables(oneMore);
    ASSERT_TRUE(r.isError());
    EXPECT_EQ(r.error().message(),
              "Die Anzahl der Skripte (4) passt nicht zur Anzahl der Zeilen f\u00fcr Stimulus 1 (3)");

    // keys-double-opening.xls keys its first section with code 2: a base
    // table without any code-1 row
    TableConfig noCodeOne = requiredGiven();
    // Index 0 is the Sta pair, whose base table alone determines the rows. EKG and Zyg keep the
    // files of VP07 and do not affect the count.
    noCodeOne.tc_table_pairs[0].tp_file1 = kSubjects + "variants/keys-double-opening.xls";
    noCodeOne.tc_table_pairs[0].tp_file2 = kSubjects + "variants/keys-double-opening.xls";
    noCodeOne.tc_script = {"Neutral", "Angst"};
    r = loadNonEdaTables(noCodeOne);
    ASSERT_TRUE(r.isError());
    EXPECT_EQ(r.error().message(),
              "Die Anzahl der Skripte (2) passt nicht zur Anzahl der Zeilen f\u00fcr Stimulus 1 (0)");
}

TEST(NonEdaLoading, ARepeatedBaseEventGivesTwoEqualRowsAndCountsTwice) {
    // keys-repeated-event.xls lists (1, 10.0) twice, with the baselines 4.5
    // and 5.5, and (2, 60.0); the EKG and Zyg tables of VP07 hold both events
    TableConfig c = requiredGiven();
    c.tc_table_pairs[0].tp_file1 = kSubjects + "variants/keys-repeated-event.xls";
    c.tc_table_pairs[0].tp_file2 = kSubjects + "variants/keys-repeated-event.xls";
    const auto noScripts = loadNonEdaTables(c);
    ASSERT_TRUE(noScripts.isOk());
    const auto& rows = noScripts.value().ft_rows;
    // Three listings give three rows: equal keys are not merged.
    ASSERT_EQ(rows.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(f_time(rows[i]), 10.0);
        ASSERT_EQ(rows[i].f_value.size(), 3u);
        EXPECT_EQ(rows[i].f_value[2].bl_name, "Sta");
        // Both rows carry 5.5 although the first was listed with 4.5, because the values are found
        // by key and the later listing wins for both.
        EXPECT_EQ(rows[i].f_value[2].bl_baseline, 5.5);  // the later listing
        EXPECT_EQ(rows[i].f_value[2].bl_values, (std::vector<std::optional<double>>{5.5, std::nullopt}));
        EXPECT_EQ(rows[i].f_value[1].bl_name, "EKG");
    }
    EXPECT_EQ(f_stimulus(rows[2]), 2);

    // two code-1 rows: two scripts, one each
    c.tc_script = {"A", "B"};
    const auto withScripts = loadNonEdaTables(c);
    ASSERT_TRUE(withScripts.isOk()) << withScripts.error().message();
    // Scripts go out in row order, so two rows with the same key can get different scripts.
    EXPECT_EQ(withScripts.value().ft_rows[0].f_script, "A");
    EXPECT_EQ(withScripts.value().ft_rows[1].f_script, "B");
    // One script would do if distinct keys were counted, but the check counts rows and finds two.
    c.tc_script = {"A"};
    const auto one = loadNonEdaTables(c);
    ASSERT_TRUE(one.isError());
    EXPECT_EQ(one.error().message(),
              "Die Anzahl der Skripte (1) passt nicht zur Anzahl der Zeilen f\u00fcr Stimulus 1 (2)");
}

TEST(NonEdaLoading, ARepeatedEventOfALaterPairGivesItsRowBothRecordsNewestFirst) {
    // The Zyg pair reads keys-repeated-event.xls: (1, 10.0) twice, baselines
    // 4.5 then 5.5. Each listing is put in front of the row's records, so
    // the row reads Zyg 5.5, Zyg 4.5, then EKG and Sta; other rows lack Zyg.
    TableConfig c = requiredGiven();
    // In a later pair a repeated event adds records to one row, whereas in the base pair it adds
    // rows.
    c.tc_table_pairs[2].tp_file1 = kSubjects + "variants/keys-repeated-event.xls";
    c.tc_table_pairs[2].tp_file2 = kSubjects + "variants/keys-repeated-event.xls";
    // Confirms that index 2 is the pair this test means to replace.
    ASSERT_EQ(c.tc_table_pairs[2].tp_name, "Zyg");
    const auto t = loadNonEdaTables(c);
    ASSERT_TRUE(t.isOk());
    int seen = 0;
    for (const NonEdaRow& r : t.value().ft_rows) {
        std::vector<std::string> names;
        for (const Baseline& b : r.f_value) names.push_back(b.bl_name);
        if (r.f_key == Key{1, 10.0}) {
            ++seen;
            // Asserted so that the two indexed reads below stay within the records.
            ASSERT_EQ(names, (std::vector<std::string>{"Zyg", "Zyg", "EKG", "Sta"}));
            EXPECT_EQ(r.f_value[0].bl_baseline, 5.5);
            EXPECT_EQ(r.f_value[1].bl_baseline, 4.5);
        } else if (r.f_key == Key{2, 60.0}) {
            ++seen;
            EXPECT_EQ(names, (std::vector<std::string>{"Zyg", "EKG", "Sta"}));
        } else {
            // Keys that the replaced table does not list keep their rows and simply have no Zyg
            // record.
            EXPECT_EQ(names, (std::vector<std::string>{"EKG", "Sta"})) << show(r.f_key);
        }
    }
    // Without this count the test would also pass if neither key occurred. Each of the two is
    // expected on exactly one row.
    EXPECT_EQ(seen, 2);
}

TEST(NonEdaLoading, AValuesTableMatchingNoBaseKeyAddsNothing) {
    // VP09's events lie at other onsets than VP07's: as VP07's Scl pair they
    // match no row, and no row is added
    TableConfig c = requiredGiven();
    for (TablePair& p : c.tc_table_pairs) {
        if (p.tp_name != "Scl") continue;
        // The files are sound and load normally; only their keys fit no row, and that is not an
        // error.
        p.tp_file1 = kSubjects + "VP09/VP09_Zygo1.xls";
        p.tp_file2 = kSubjects + "VP09/VP09_Zygo2.xls";
    }
    const auto r = loadNonEdaTables(c);
    ASSERT_TRUE(r.isOk());
    // Still the 20 rows of the base pair, since later pairs can add records but no rows.
    ASSERT_EQ(r.value().ft_rows.size(), 20u);
    for (const NonEdaRow& row : r.value().ft_rows)
        for (const Baseline& b : row.f_value) EXPECT_NE(b.bl_name, "Scl");
}

TEST(NonEdaLoading, AMissingOrBrokenWorkbookIsRaisedNotReturned) {
    TableConfig missing = requiredGiven();
    // A path is given here, so this is not the returned "no file chosen" error of the cases above.
    // The failure arises on reading the file, and callers have to be ready for both an error
    // result and an exception.
    missing.tc_table_pairs[1].tp_file2 = kSubjects + "VP07/no-such-file.xls";
    EXPECT_ANY_THROW(loadNonEdaTables(missing));

    TableConfig truncated = requiredGiven();
    // A damaged base table is raised in the same way as an absent values table.
    truncated.tc_table_pairs[0].tp_file1 = kSubjects + "variants/keys-truncated.xls";
    EXPECT_ANY_THROW(loadNonEdaTables(truncated));
}

}  // namespace
