// The EDA table: reading the export, script information, SCL base and mean,
// and the final table of fifteen columns.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Tables/EDA.h"
#include "testsupport/TempDir.h"
#include "testsupport/CellBuilders.h"
#include "testsupport/WorkbookFile.h"
#include "table/Data/Table/CSV.h"
#include "table/FileSystem.h"

using namespace svx;
using namespace svx::test;

namespace svx {
// Readable failure messages.
void PrintTo(const EDA& e, std::ostream* os) { *os << csvLine(edaToTableRow(e)); }
}  // namespace svx

namespace {

// NaN is unequal even to itself, so a record with this time can't be compared with EXPECT_EQ as a
// whole. The tests check its time with std::isnan and recognise it by its label.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Built from the headings the reader itself expects, so the tests below spoil a valid row in one
// respect at a time.
TableRow headingRow() {
    TableRow r;
    for (const std::string& h : edaInputHeadings()) r.push_back(S(h));
    return r;
}

// A data row: time, then 2.0 .. 7.0, then the label.
TableRow dataRow(double time, TableValue label = I(1)) {
    // The values 2.0 to 7.0 match those in record(), so an unchanged row read for "VP01" should
    // equal record(time, label).
    return row({R(time), R(2.0), R(3.0), R(4.0), R(5.0), R(6.0), R(7.0), label});
}

// The six absent fields are those that come from the script information and the SCL tables, not
// from the export.
EDA record(double time, std::int64_t label = 1) {
    return EDA{"VP01", time, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, label, std::nullopt, std::nullopt, std::nullopt,
               std::nullopt, std::nullopt, std::nullopt};
}

// Reduces records to their times, enough to show which rows were read and in what order. Not
// suited to NaN times, which never compare equal.
std::vector<double> timesOf(const std::vector<EDA>& es) {
    std::vector<double> out;
    for (const EDA& e : es) out.push_back(e.eda_StimTime);
    return out;
}

std::vector<std::optional<std::string>> scriptsOf(const std::vector<EDA>& es) {
    std::vector<std::optional<std::string>> out;
    for (const EDA& e : es) out.push_back(e.eda_Script);
    return out;
}

// Derives the other fields from the phase so that each can be recognised: phase 1 gives startle 0
// and block 11, phase 8 gives startle 8 and block 18.
ScriptInfo info(double t, const std::string& script, std::int64_t phase = 1) {
    return ScriptInfo{t, phase, phase == 8 ? 8 : 0, script, phase + 10};
}

// Gives the expected lists real optionals, so that an absent script and a present one can stand
// side by side in one list.
std::optional<std::string> O(const char* s) { return std::string(s); }
const std::optional<std::string> kNone;

// One event as the baseline tables would deliver it: the key holds code and onset, v is the value
// row, and the headings stay empty because these tests don't check them.
std::pair<Key, Baseline> scl(std::int64_t code, double onset, double base, std::vector<std::optional<double>> v) {
    return {Key{code, onset}, Baseline{"Scl", base, std::nullopt, std::move(v), {}}};
}

}  // namespace

// ---- reading the export -----------------------------------------------------------

TEST(EDATest, ReadsTheRowsBelowTheHeadingRow) {
    // An extra cell after the known headings doesn't stop the row from being recognised, and the
    // data row below may carry one too.
    TableRow wide = headingRow();
    wide.push_back(S("Stim Name"));
    TableRow data = dataRow(12.5, R(3.7));  // a real label is rounded down
    data[1] = S("2,5");                      // a text with a decimal comma
    data.push_back(S("Startle"));
    // Two rows stand above the heading and must be passed over. The row at 40.0 is valid but lies
    // below the empty row, so only 12.5, 20.0 and 30.0 are read.
    const Table sheet = {row({S("EDA-Auswertung")}), row({S("Quelle"), R(1.0)}), wide, data,
                         dataRow(20.0, S("4")), dataRow(30.0), TableRow{}, dataRow(40.0)};
    const auto r = edaFromSheets("VP01", {sheet});
    ASSERT_TRUE(r.isOk());
    ASSERT_EQ(r.value().size(), 3u);  // the empty row ends the data
    // The real label 3.7 has become 3 and the text "2,5" has become 2.5; the trailing "Startle"
    // cell leaves no trace.
    EDA first = record(12.5, 3);
    first.eda_SCL = 2.5;
    EXPECT_EQ(r.value()[0], first);
    EXPECT_EQ(r.value()[1], record(20.0, 4));
    EXPECT_EQ(r.value()[2], record(30.0, 1));
}

TEST(EDATest, TheFirstRowThatIsNoRecordEndsTheData) {
    // Places the row under test between valid rows at 1.0 and 3.0. A result of {1.0} means that
    // reading stopped there: had the row merely been skipped, 3.0 would still appear.
    auto withRow = [](TableRow bad) {
        const Table sheet = {headingRow(), dataRow(1.0), bad, dataRow(3.0)};
        return timesOf(edaFromSheets("p", {sheet}).value());
    };
    const std::vector<double> one = {1.0};
    TableRow blankScr = dataRow(2.0);
    blankScr[4] = B();
    TableRow wordScl = dataRow(2.0);
    wordScl[1] = S("n/a");
    TableRow formula = dataRow(2.0);
    formula[5] = S("[-Formula-]");
    // A label given as text must be a whole number: "4" is accepted in the test above, "4.0" ends
    // the data, although a label stored as a real number is rounded down.
    TableRow labelText = dataRow(2.0, S("4.0"));
    TableRow labelBlank = dataRow(2.0, B());
    // Dropping the last cell removes the label, so the row is one cell too short to be a record.
    TableRow shortRow = dataRow(2.0);
    shortRow.pop_back();
    EXPECT_EQ(withRow(blankScr), one);
    EXPECT_EQ(withRow(wordScl), one);
    EXPECT_EQ(withRow(formula), one);
    EXPECT_EQ(withRow(labelText), one);
    EXPECT_EQ(withRow(labelBlank), one);
    EXPECT_EQ(withRow(shortRow), one);
    EXPECT_EQ(withRow(headingRow()), one);  // a second heading row
    // The counter-check: with a valid row in the middle, reading goes on to 3.0.
    EXPECT_EQ(withRow(dataRow(2.0)), (std::vector<double>{1.0, 2.0, 3.0}));

    // A heading row at the end, or followed by a blank row: no records.
    EXPECT_TRUE(edaFromSheets("p", {{headingRow()}}).value().empty());
    // A row of nine blank cells ends the data just as a row without cells does, so the valid row
    // after it isn't reached.
    EXPECT_TRUE(edaFromSheets("p", {{headingRow(), TableRow(9), dataRow(1.0)}}).value().empty());
}

TEST(EDATest, StartNotFound) {
    // Checks the kind as well, so that another sort of failure can't pass for a heading that
    // wasn't found.
    auto fails = [](const std::vector<Table>& sheets) {
        const auto r = edaFromSheets("p", sheets);
        return r.isError() && r.error().kind() == TableError::Kind::TeStartNotFound;
    };
    // The headings must match exactly, in order and from the first cell. The variants differ in
    // letter case, in a trailing space, by two swapped columns, by a leading blank cell and by a
    // missing last cell.
    TableRow caseDiffers = headingRow();
    caseDiffers[0] = S("Stim time");
    TableRow blankAfter = headingRow();
    blankAfter[0] = S("Stim Time ");
    TableRow swapped = headingRow();
    std::swap(swapped[1], swapped[2]);
    TableRow shifted = headingRow();
    shifted.insert(shifted.begin(), B());
    TableRow truncated = headingRow();
    truncated.pop_back();
    // No sheets at all, and then one sheet without rows, both end in the ordinary error result.
    EXPECT_TRUE(fails({}));
    EXPECT_TRUE(fails({Table{}}));
    for (const TableRow& h : {caseDiffers, blankAfter, swapped, shifted, truncated})
        EXPECT_TRUE(fails({{h, dataRow(1.0)}}));
    // Only the first sheet is searched.
    EXPECT_TRUE(fails({{row({S("Notizen")})}, {headingRow(), dataRow(1.0)}}));
    // The counter-check: a title row above the heading is no obstacle as long as both are in the
    // first sheet.
    EXPECT_FALSE(fails({{row({S("Titel")}), headingRow(), dataRow(1.0)}}));
}

TEST(EDATest, LoadLocatesEveryFailureByThePath) {
    TempDir dir;
    const std::string good = writeWorkbook(dir, "eda.xls", {{row({S("EDA")}), headingRow(), dataRow(12.5)}});
    const auto ok = loadEdaTable("VP01", good);
    ASSERT_TRUE(ok.isOk());
    EXPECT_EQ(ok.value(), std::vector<EDA>{record(12.5)});

    // A workbook without sheets can be read, so the failure is the missing table start and not a
    // loading error.
    const std::string none = writeWorkbook(dir, "none.xls", {});
    EXPECT_EQ(loadEdaTable("p", none).error().message(), none + ": Anfang der Tabelle nicht gefunden.");
    const std::string second =
        writeWorkbook(dir, "second.xls", {{row({S("Notizen")})}, {headingRow(), dataRow(1.0)}});
    EXPECT_EQ(loadEdaTable("p", second).error().message(), second + ": Anfang der Tabelle nicht gefunden.");

    // A file that is no workbook: the reader's failure, converted and located.
    const std::string text = dir.put("eda-text.xls", "Stim Time;SCL\r\n1;2\r\n");
    // The failure arrives as an error value, not as an exception, and carries the path both as its
    // text and at the head of its message.
    const auto refused = loadEdaTable("p", text);
    ASSERT_TRUE(refused.isError());
    EXPECT_EQ(refused.error().kind(), TableError::Kind::TeFileName);
    EXPECT_EQ(refused.error().text(), text);
    // The path, the sentence, then only the reader's outer level: its inner cause is not shown.
    EXPECT_EQ(refused.error().message(),
              text + ": Die Datei konnte nicht geladen werden.\nopen file: Failed to load '" + text + "'");
    // The first sheet alone would give a valid record, so this shows that damage in a later sheet
    // still makes the whole load fail.
    const std::string broken =
        writeWorkbookWithBrokenSecondSheet(dir, "broken.xls", {headingRow(), dataRow(1.0)});
    const auto brokenResult = loadEdaTable("p", broken);
    ASSERT_TRUE(brokenResult.isError());
    // rfind with position 0 looks only at the start of the text, so this tests that the message
    // begins with the path.
    EXPECT_EQ(brokenResult.error().message().rfind(broken + ": ", 0), 0u);

    const std::string empty = writeWorkbook(dir, "empty.xls", {Table{}});
    EXPECT_EQ(loadEdaTable("p", empty).error().message(), empty + ": Anfang der Tabelle nicht gefunden.");
    const std::string truncated = std::string(SVX_TEST_DATA) + "/subject/variants/keys-truncated.xls";
    const auto cut = loadEdaTable("p", truncated);
    ASSERT_TRUE(cut.isError());
    EXPECT_EQ(cut.error().message().rfind(truncated + ": ", 0), 0u);

    // A file that doesn't exist is reported differently from an unreadable one: the exception
    // passes through instead of becoming an error result.
    EXPECT_THROW(loadEdaTable("p", dir.path("missing.xls")), FileSystemError);
}

// ---- script information -------------------------------------------------------------

TEST(EDATest, ScriptInfoOfTheLatestStimulusAtOrBefore) {
    // With scripts at 10.0 and 20.0, the record at 5.0 precedes both and gets none, 15.0 still
    // belongs to "A", and 20.0 already belongs to "B" because an equal time counts.
    const std::vector<EDA> records = {record(5.0), record(10.0), record(15.0), record(20.0), record(25.0)};
    const std::vector<std::optional<std::string>> want = {kNone, O("A"), O("A"), O("B"), O("B")};
    EXPECT_EQ(scriptsOf(edaAddScriptInfos({info(10.0, "A"), info(20.0, "B")}, records)), want);
    // The same information latest first gives the same result, so callers needn't sort it.
    EXPECT_EQ(scriptsOf(edaAddScriptInfos({info(20.0, "B"), info(10.0, "A")}, records)), want);
    // Of equal times the last given wins.
    EXPECT_EQ(scriptsOf(edaAddScriptInfos({info(10.0, "A"), info(10.0, "B")}, records)),
              (std::vector<std::optional<std::string>>{kNone, O("B"), O("B"), O("B"), O("B")}));

    // All four fields travel together; the others are left alone.
    EDA before = record(1.0);
    // The record at 1.0 lies before the only script at 10.0. It must keep its old text, which
    // shows that a record without a match isn't cleared.
    before.eda_Script = "old";
    EDA after = record(12.0);
    after.eda_Script = "old";
    after.eda_SclBase = 4.5;
    after.eda_SclMean = 5.5;
    // The records go in latest first and come back sorted by time, which is why the untouched one
    // is at position 0.
    const auto got = edaAddScriptInfos({info(10.0, "A", 8)}, {after, before});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], before);
    EDA want12 = after;
    want12.eda_Script = "A";
    want12.eda_Phase = 8;
    want12.eda_Startle = 8;
    // Block 18 is phase 8 plus 10, as info() builds it. The SCL values set above must survive the
    // assignment.
    want12.eda_Block = 18;
    EXPECT_EQ(got[1], want12);
}

TEST(EDATest, ScriptInfoSortsTheRecordsStably) {
    // Both records share the time 12.0 and differ only in their label, so their order after
    // sorting can be told apart.
    EDA a = record(12.0, 1);
    EDA b = record(12.0, 2);
    const std::vector<EDA> records = {record(15.0), a, record(5.0), b, record(10.0)};
    // Sorting takes place even when there is no script information to assign.
    const auto sorted = edaAddScriptInfos({}, records);
    EXPECT_EQ(timesOf(sorted), (std::vector<double>{5.0, 10.0, 12.0, 12.0, 15.0}));
    EXPECT_EQ(sorted[2], a);
    EXPECT_EQ(sorted[3], b);
    EXPECT_TRUE(edaAddScriptInfos({info(1.0, "A")}, {}).empty());
}

TEST(EDATest, ScriptInfoWithTimesThatAreNotANumber) {
    // Records without a time come last, unchanged; script information without
    // a time is never used; every other record gets exactly what it would
    // get without them.
    EDA lost = record(kNaN, 9);
    // Sorted, these become 5.0, 10.0, 20.0 and then the record without a time. Only 10.0 and 20.0
    // are at or after script "A".
    const std::vector<EDA> records = {record(20.0), lost, record(5.0), record(10.0)};
    const auto got = edaAddScriptInfos({info(kNaN, "X"), info(10.0, "A"), info(kNaN, "Y")}, records);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(scriptsOf(got), (std::vector<std::optional<std::string>>{kNone, O("A"), O("A"), kNone}));
    EXPECT_EQ(got[0].eda_StimTime, 5.0);
    // Label 9 proves that the last record is the one without a time, since its time can't be
    // compared.
    EXPECT_EQ(got[3].eda_StimLabel, 9);
    EXPECT_TRUE(std::isnan(got[3].eda_StimTime));
    EXPECT_FALSE(got[3].eda_Phase || got[3].eda_Startle || got[3].eda_Block);
    // Only script information without a time: nothing is assigned.
    EXPECT_EQ(scriptsOf(edaAddScriptInfos({info(kNaN, "X")}, {record(1.0), lost})),
              (std::vector<std::optional<std::string>>{kNone, kNone}));
}

// ---- SCL base and mean ---------------------------------------------------------------

TEST(EDATest, SclBaseAndMeanByStimulusTime) {
    EDA first = record(10.0, 1);
    first.eda_Script = "A";
    // Deliberately not in time order: unlike the script step, this one must return the records in
    // the order given. Two records share the time 10.0, and both must be served.
    const std::vector<EDA> records = {first, record(10.0, 2), record(20.0), record(1.5), record(0.0), record(kNaN),
                                      record(30.0), record(40.0)};
    // Matching goes by onset alone and ignores the stimulus code. For 10.0 the later entry
    // replaces the earlier one, so both records there get base 2.0 and mean 12.0, although their
    // labels are 1 and 2.
    const std::vector<std::pair<Key, Baseline>> baselines = {
        scl(1, 10.0, 1.0, {11.0}),
        scl(2, 10.0, 2.0, {12.0, 13.0}),     // later in the list: decides for 10.0
        scl(1, 1.5000000001, 3.0, {14.0}),   // no tolerance
        scl(4, -0.0, 4.0, {}),               // -0.0 equals 0.0; no value row
        scl(8, kNaN, 5.0, {15.0}),           // matches nothing
        scl(1, 30.0, 6.0, {std::nullopt, 16.0}),
        scl(1, 99.0, 7.0, {17.0}),           // no record at that time
    };
    const auto got = edaApplySclBaselines(baselines, records);
    ASSERT_EQ(got.size(), records.size());
    struct Want {
        std::optional<double> base, mean;
    };
    // The mean is the first value of the row and nothing else: at 30.0 the first value is absent,
    // so the mean stays absent although 16.0 follows, while the base 6.0 is still set. At 0.0
    // there are no values, with the same effect.
    const std::vector<Want> want = {{2.0, 12.0}, {2.0, 12.0}, {}, {}, {4.0, std::nullopt}, {},
                                    {6.0, std::nullopt}, {}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].eda_SclBase, want[i].base) << i;
        EXPECT_EQ(got[i].eda_SclMean, want[i].mean) << i;
        EXPECT_EQ(got[i].eda_StimLabel, records[i].eda_StimLabel) << i;  // order and fields kept
    }
    EXPECT_EQ(got[0].eda_Script, O("A"));
    EXPECT_TRUE(edaApplySclBaselines(baselines, {}).empty());
    // Without baselines the records pass through with both fields absent.
    for (const EDA& e : edaApplySclBaselines({}, records)) EXPECT_FALSE(e.eda_SclBase || e.eda_SclMean);
}

TEST(EDATest, SclFilesAreReadEvenWithoutRecords) {
    TempDir dir;
    const std::string text = dir.put("scl-text.xls", "no workbook");
    const std::string none = writeWorkbook(dir, "none.xls", {});
    // The unreadable file is given once as base table and once as values table, so neither may be
    // skipped just because there are no records to fill.
    EXPECT_THROW(edaAddSclBaseMean(text, none, {}), BaselineReadError);
    EXPECT_THROW(edaAddSclBaseMean(none, text, {}), BaselineReadError);
    // The base table holds no events, yet the values file is still opened, and its absence
    // surfaces as the file system's own exception.
    EXPECT_THROW(edaAddSclBaseMean(none, dir.path("missing.xls"), {}), FileSystemError);
    // A base table without sections leaves every record as it was.
    EXPECT_EQ(edaAddSclBaseMean(none, none, {record(10.0)}), std::vector<EDA>{record(10.0)});
}

TEST(EDATest, SclTablesWithRowsButNoStimulusSection) {
    TempDir dir;
    // Rows at 10.0 under an "Onset" heading, but no "Stimulus <code>" row opens a section.
    const std::string noSectionBase =
        writeWorkbook(dir, "base-nosection.xls", {{row({S("Onset (s)"), S("Base")}), row({R(10.0), R(1.5)})}});
    // The values 1.5 and 4.5 differ between base and values tables, so a mix-up of the two files
    // would show.
    const std::string noSectionValues =
        writeWorkbook(dir, "values-nosection.xls", {{row({S("Onset (s)"), S("SCL")}), row({R(10.0), R(4.5)})}});
    const std::string base = writeWorkbook(
        dir, "base.xls", {{row({S("Stimulus 1")}), row({S("Onset (s)"), S("Base")}), row({R(10.0), R(1.5)})}});
    const std::string values = writeWorkbook(
        dir, "values.xls", {{row({S("Stimulus 1")}), row({S("Onset (s)"), S("SCL")}), row({R(10.0), R(4.5)})}});
    // Only 10.0 occurs in the tables; the record at 20.0 must come out unchanged in the cases
    // below.
    const std::vector<EDA> records = {record(10.0), record(20.0)};

    // No base event: nothing is matched, whatever the values table holds.
    EXPECT_EQ(edaAddSclBaseMean(noSectionBase, values, records), records);
    // Base events without a values row: the base is set, the mean stays absent.
    std::vector<EDA> baseOnly = records;
    // Builds the expectation step by step: first only the base from the base table, then below
    // also the mean from the values table.
    baseOnly[0].eda_SclBase = 1.5;
    EXPECT_EQ(edaAddSclBaseMean(base, noSectionValues, records), baseOnly);
    std::vector<EDA> both = baseOnly;
    both[0].eda_SclMean = 4.5;
    EXPECT_EQ(edaAddSclBaseMean(base, values, records), both);
}

// ---- the final table -----------------------------------------------------------------

TEST(EDATest, FinalTable) {
    const std::string headings =
        "Pbd;Stim Time;Stim Typ;Phase;Startle;Skripttyp;Block;SCL;Latency;SCR Amplitude;SCR Rise Time;"
        "SCR Size;SCR Onset;SCL Base;SCL Mean";
    // Without records the table still has its heading row, so it is never empty.
    EXPECT_EQ(edaTable({}), Table{edaTableHeadings()});
    EXPECT_EQ(csvLine(edaTableHeadings()), headings);

    // Straight from the export: the script and SCL columns blank.
    EDA plain = record(12.5, 3);
    // Absent fields become empty cells and keep their place, so the row stays aligned with the
    // fifteen headings. The label moves to the third column, ahead of the measured values.
    EXPECT_EQ(csvLine(edaToTableRow(plain)), "VP01;12,5;3;;;;;2,0;3,0;4,0;5,0;6,0;7,0;;");
    EDA full = plain;
    full.eda_Phase = 2;
    full.eda_Startle = 8;
    full.eda_Script = "Angst";
    full.eda_Block = 1;
    full.eda_SclBase = 4.25;
    full.eda_SclMean = 0.05;
    const TableRow cells = edaToTableRow(full);
    // Must stop the test on a mismatch, because the lines below index up to cell 13.
    ASSERT_EQ(cells.size(), 15u);
    EXPECT_EQ(cells[2], I(3));
    EXPECT_EQ(cells[3], I(2));
    EXPECT_EQ(cells[5], S("Angst"));
    EXPECT_EQ(cells[13], R(4.25));
    // Real numbers are written with a decimal comma and at least one decimal, 2.0 as 2,0. The
    // small value 0.05 takes the exponent form 5,0e-2, while 4.25 stays plain.
    EXPECT_EQ(csvLine(cells), "VP01;12,5;3;2;8;Angst;1;2,0;3,0;4,0;5,0;6,0;7,0;4,25;5,0e-2");

    // The table keeps the order given, and writes one line per row.
    TempDir dir;
    const std::string out = dir.path("VP01_EDA_FINAL.csv");
    // Reading the bytes back pins the exact file: heading line first, then the records, with a
    // carriage return and line feed after each line, the last one included.
    writeEdaTable(CSV{}, out, {full, plain});
    EXPECT_EQ(readFileBytes(out), headings + "\r\n" + "VP01;12,5;3;2;8;Angst;1;2,0;3,0;4,0;5,0;6,0;7,0;4,25;5,0e-2\r\n" +
                                      "VP01;12,5;3;;;;;2,0;3,0;4,0;5,0;6,0;7,0;;\r\n");
}
