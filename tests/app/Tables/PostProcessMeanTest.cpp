/*
 * Tests the means taken over a table of measurements, from the reading of single cells up to the
 * bytes of the two files written. The first tests pin the key order, the cell readers, the column
 * catalogue, the folding and the output texts. The later ones call computeMeans on tables held in
 * memory, or run ppHandCoded on a file in a temporary folder and look at the result and at both
 * output files. The random tables compare computeMeans with meansStepByStep, which builds the same
 * result from the row functions that the earlier tests pin with fixed values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Data/ArrayTable.h"
#include "Tables/PostProcessMean.h"
#include "testsupport/TempDir.h"
#include "testsupport/CellBuilders.h"
#include "table/FileSystem.h"
#include "table/Tools.h"

using namespace svx;
using namespace svx::test;

namespace {

// Paths are appended with a leading slash, so the folder is given without a trailing one.
const std::string kData = SVX_TEST_DATA;

// The arguments follow the comparison order, with the script before the block. A table row has
// them the other way round, so key(8, 1, "A", 3) belongs to the cells 8, 1, 3, A.
MeanKey key(std::int64_t s, std::int64_t p, const std::string& k, std::int64_t b) { return MeanKey{s, p, k, b}; }

std::string fileBytes(const std::string& path) { return readFileBytes(path); }

// Runs the means of a CSV text and gives (means table, one-line file).
struct MeansRun {
    Failable<Unit> result;
    std::string table, line;
};
// A file that was not written leaves its text empty, so a failed run can be examined without
// opening a missing file. An empty text does not tell a missing file from an empty one, which is
// why the failure tests ask for the paths themselves. In a folder used twice the files of the
// earlier run are still there, so check result before table and line.
MeansRun meansOfCsv(const TempDir& dir, const std::string& text) {
    const std::string in = dir.put("in.csv", text);
    const PostProcessConfig cfg{dir.path("all.csv"), dir.path("line.csv")};
    MeansRun r{ppHandCoded(in, cfg), "", ""};
    if (std::filesystem::exists(cfg.ppc_fileOutAll)) r.table = fileBytes(cfg.ppc_fileOutAll);
    if (std::filesystem::exists(cfg.ppc_fileOutLongLine)) r.line = fileBytes(cfg.ppc_fileOutLongLine);
    return r;
}

// One text names all four key columns, whichever of them is missing.
const char* const kKeyFailure = "Invalid data: Spalten [\"Startle\",\"Phase\",\"Block\",\"Skripttyp\"] nicht gefunden";

}  // namespace

// ---- keys and row operations ----------------------------------------------------------

TEST(MeanKeyTest, OrderGoesByStartlePhaseScriptBlock) {
    // Each pair holds the smaller key first. Blocks compare as numbers, so 9 comes before 10, and
    // a script that is a prefix of another comes first, so "A" with block 5 precedes "AB" with
    // block 1. The phase outranks the script, and a negative startle sorts below zero.
    const std::pair<MeanKey, MeanKey> lessThan[] = {
        {key(1, 1, "B", 2), key(1, 1, "a", 1)},  // the script decides before the block, by character code
        {key(1, 1, "A", 9), key(1, 1, "A", 10)},
        {key(1, 1, "A", 5), key(1, 1, "AB", 1)},
        {key(1, 1, "Z", 9), key(1, 2, "A", 1)},
        {key(-1, 5, "A", 1), key(0, 0, "A", 0)},
        {key(1, 1, "Z", 1), key(1, 1, "\xC3\xA4", 1)},  // a non-ASCII script sorts after ASCII
    };
    for (const auto& [a, b] : lessThan) {
        EXPECT_LT(a, b) << a.mk_skript << " " << b.mk_skript;
        // A strict order must be false the other way round; checking only a < b would let through
        // a comparison that is true in both directions.
        EXPECT_FALSE(b < a);
    }
    EXPECT_EQ(key(1, 2, "A", 3), key(1, 2, "A", 3));
    EXPECT_NE(key(1, 2, "A", 3), key(1, 2, "a", 3));
}

TEST(MeanKeyTest, RowHasTheBlockBeforeTheScript) {
    EXPECT_EQ(toTableRow(key(8, 1, "A", 3)), row({I(8), I(1), I(3), S("A")}));
}

TEST(MeanKeyTest, KeyCellsReadAsWholeIntegers) {
    struct Case {
        TableValue cell;
        std::optional<std::int64_t> startle;
    };
    // Text must be a whole integer: leading blanks, enclosing parentheses, a minus sign and
    // hexadecimal are read, while a trailing blank, a plus sign, a decimal part or an exponent
    // leaves the row without a key. Number cells are rounded down rather than cut, so 2.7 gives 2
    // but -0.5 gives -1.
    const Case cases[] = {
        {S("7"), 7},     {S("  7"), 7},    {S("(7)"), 7},    {S("0x10"), 16},  {S("-3"), -3},
        {S("7 "), {}},   {S("+7"), {}},    {S("7.0"), {}},   {S("7,0"), {}},   {S("1e3"), {}},
        {B(), {}},       {R(2.0), 2},      {R(2.7), 2},      {R(-0.5), -1},    {I(4), 4},
    };
    for (const Case& c : cases) {
        // Only the startle cell varies; the other key cells stay readable, so a missing key can
        // come only from the cell under test.
        const auto k = rowToMeanKey({c.cell, S("1"), S("2"), S("A"), S("rest")});
        ASSERT_EQ(k.has_value(), c.startle.has_value()) << show(c.cell);
        if (k) {
            EXPECT_EQ(k->first, key(*c.startle, 1, "A", 2));
            // The second part of the result is what follows the four key cells.
            EXPECT_EQ(k->second, row({S("rest")}));
        }
    }
    // Phase and block are read the same way; the script cell never fails.
    EXPECT_FALSE(rowToMeanKey({S("1"), S("x"), S("2"), S("A")}));
    EXPECT_FALSE(rowToMeanKey({S("1"), S("1"), S("1,0"), S("A")}));
    // A blank script becomes the empty text and still makes a key. The number 1 becomes "1.0", so
    // it falls under another key than the text "1".
    EXPECT_EQ(rowToMeanKey({S("1"), S("1"), S("1"), B()})->first, key(1, 1, "", 1));
    EXPECT_EQ(rowToMeanKey({S("1"), S("1"), S("1"), R(1)})->first, key(1, 1, "1.0", 1));
    EXPECT_FALSE(rowToMeanKey({S("1"), S("1"), S("1")}));
}

TEST(MeanKeyTest, DirectAndDifferenceValuesReadNumberCells) {
    const TableRow k = {S("8"), S("1"), S("3"), S("A")};
    // Works on a copy of k, so each case starts from the same four readable key cells and its
    // measurement cells begin at index 4.
    auto with = [&k](std::initializer_list<TableValue> rest) {
        TableRow r = k;
        r.insert(r.end(), rest);
        return r;
    };
    struct Case {
        TableValue cell;
        std::optional<double> value;
    };
    // Comma and point both serve as the decimal sign, and -1,5e2 gives -150. A comma needs a digit
    // before it but none after it: "5," is 5.0 while ",5" has no value. A lone point reads as 0.0,
    // and a trailing blank makes the cell unreadable.
    const Case cases[] = {{S("1,5"), 1.5}, {S("1.5"), 1.5}, {S("5,"), 5.0}, {S("-1,5e2"), -150.0}, {S("."), 0.0},
                          {S(","), {}},    {S(",5"), {}},   {S("2 "), {}},  {B(), {}},              {R(2.5), 2.5}};
    for (const Case& c : cases) {
        // The 99 behind the tested cell shows that a direct value looks at the first measurement
        // cell alone: when that one is unreadable, the result is no value, not 99.
        const auto ta = directValue(with({c.cell, S("99")}));
        ASSERT_EQ(ta.has_value(), c.value.has_value()) << show(c.cell);
        if (ta) {
            EXPECT_EQ(ta->ta_key, key(8, 1, "A", 3));
            EXPECT_EQ(ta->ta_v, *c.value);
        }
    }
    EXPECT_FALSE(directValue(k));
    // The first cell minus the second: 5 - 2 = 3 and 2 - 5 = -3. If either cell or the key cannot
    // be read, the row gives no value at all instead of a difference against zero.
    EXPECT_EQ(diffValue(with({S("5"), S("2")}))->ta_v, 3.0);
    EXPECT_EQ(diffValue(with({S("2"), S("5")}))->ta_v, -3.0);
    EXPECT_FALSE(diffValue(with({S("5"), B()})));
    EXPECT_FALSE(diffValue(with({S("5")})));
    EXPECT_FALSE(diffValue({S("x"), S("1"), S("3"), S("A"), S("5"), S("2")}));
}

// ---- catalogue and folding ----------------------------------------------------------------

TEST(MeanCatalogueTest, NinetyOneColumnsInOutputOrder) {
    // The names of the catalogue table, in its order.
    const std::vector<std::string> names = {
        "StaPeakbc", "StaPeakbc1", "StaPeakbc2", "StaOnset", "StaBase", "StaBase_Neu", "StaMax", "StaMax_BLkorr",
        "StaMax_Neu_BLkorr", "StaMean", "StaMean_BLkorr", "StaMean_Neu_BLkorr", "StaArea", "StaMax T", "CorrBase",
        "CorrBase_Neu", "CorrMax", "CorrMax_BLkorr", "CorrMax_Neu_BLkorr", "CorrMean", "CorrMean_BLkorr",
        "CorrMean_Neu_BLkorr", "CorrArea", "CorrMax T", "ZygBase", "ZygBase_Neu", "ZygMax", "ZygMax_BLkorr",
        "ZygMax_Neu_BLkorr", "ZygMean", "ZygMean_BLkorr", "ZygMean_Neu_BLkorr", "EKGBase", "EKGBase_Neu", "EKGMax",
        "EKGMax_BLkorr", "EKGMax_Neu_BLkorr", "EKGMin", "EKGMin_BLkorr", "EKGMin_Neu_BLkorr", "EKGMean",
        "EKGMean_BLkorr", "EKGMean_Neu_BLkorr", "EKGAkzeleration", "EKGDezeleration", "SCL", "SCR Amplitude",
        "SCR Rise Time", "SCR Size", "SclBase", "SclBase_Neu", "SclMean", "SclMean_BLkorr", "SclMean_Neu_BLkorr",
        "BlinkActivityBase", "BlinkActivityBase_Neu", "BlinkActivityResponse", "BlinkActivityResponse_BLkorr",
        "BlinkActivityResponse_Neu_BLkorr", "BlinkFrequencyBase", "BlinkFrequencyBase_Neu", "BlinkFrequencyResponse",
        "BlinkFrequencyResponse_BLkorr", "BlinkFrequencyResponse_Neu_BLkorr", "LongZygBase", "LongZygBase_Neu",
        "LongZygMax", "LongZygMax_BLkorr", "LongZygMax_Neu_BLkorr", "LongZygMean", "LongZygMean_BLkorr",
        "LongZygMean_Neu_BLkorr", "LongEKGBase", "LongEKGBase_Neu", "LongEKGMax", "LongEKGMax_BLkorr",
        "LongEKGMax_Neu_BLkorr", "LongEKGMin", "LongEKGMin_BLkorr", "LongEKGMin_Neu_BLkorr", "LongEKGMean",
        "LongEKGMean_BLkorr", "LongEKGMean_Neu_BLkorr", "LongEKGAkzeleration", "LongEKGDezeleration", "LongSCL",
        "LongSclBase", "LongSclBase_Neu", "LongSclMean", "LongSclMean_BLkorr", "LongSclMean_Neu_BLkorr"};
    // The loop below indexes names by the position in the catalogue, so both lengths must be
    // settled first; ASSERT stops the test before an index could run past the end.
    ASSERT_EQ(names.size(), 91u);
    const auto& cs = meanColumns();
    ASSERT_EQ(cs.size(), 91u);
    ASSERT_EQ(updaterTable().size(), 91u);
    size_t plainCount = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        EXPECT_EQ(cs[i].mc_name, names[i]) << i + 1;
        // Entries with one input are plain means and must read the column they are named after.
        // There are 51 of them; the other 40 are the differences of the next test, two for each of
        // its 18 baseline groups and four accelerations and decelerations.
        if (cs[i].mc_inputs.size() == 1) {
            EXPECT_EQ(cs[i].mc_inputs[0], names[i]) << "a plain mean reads its own column";
            ++plainCount;
        }
    }
    EXPECT_EQ(plainCount, 51u);
}

TEST(MeanCatalogueTest, DifferencesReadTheirTwoColumnsInOrder) {
    using Inputs = std::vector<std::string>;
    const auto& cs = meanColumns();
    // A name that the catalogue lacks gives an empty list, so a missing entry shows up as a failed
    // comparison.
    auto inputs = [&cs](const std::string& name) {
        for (const auto& c : cs)
            if (c.mc_name == name) return c.mc_inputs;
        return Inputs{};
    };
    // Every measure of a baseline group against its base and its base "_Neu".
    const std::pair<const char*, const char*> groups[] = {
        {"StaMax", "StaBase"}, {"StaMean", "StaBase"}, {"CorrMax", "CorrBase"}, {"CorrMean", "CorrBase"},
        {"ZygMax", "ZygBase"}, {"ZygMean", "ZygBase"}, {"EKGMax", "EKGBase"}, {"EKGMin", "EKGBase"},
        {"EKGMean", "EKGBase"}, {"SclMean", "SclBase"}, {"BlinkActivityResponse", "BlinkActivityBase"},
        {"BlinkFrequencyResponse", "BlinkFrequencyBase"}, {"LongZygMax", "LongZygBase"},
        {"LongZygMean", "LongZygBase"}, {"LongEKGMax", "LongEKGBase"}, {"LongEKGMin", "LongEKGBase"},
        {"LongEKGMean", "LongEKGBase"}, {"LongSclMean", "LongSclBase"}};
    for (const auto& [m, b] : groups) {
        const std::string ms = m, bs = b;
        EXPECT_EQ(inputs(ms), Inputs{ms});
        EXPECT_EQ(inputs(ms + "_BLkorr"), (Inputs{ms, bs}));
        EXPECT_EQ(inputs(ms + "_Neu_BLkorr"), (Inputs{ms, bs + "_Neu"}));
    }
    // The order of the inputs sets the sign, because the second is subtracted from the first:
    // maximum minus mean for Akzeleration, mean minus minimum for Dezeleration.
    EXPECT_EQ(inputs("EKGAkzeleration"), (Inputs{"EKGMax", "EKGMean"}));
    EXPECT_EQ(inputs("EKGDezeleration"), (Inputs{"EKGMean", "EKGMin"}));
    EXPECT_EQ(inputs("LongEKGAkzeleration"), (Inputs{"LongEKGMax", "LongEKGMean"}));
    EXPECT_EQ(inputs("LongEKGDezeleration"), (Inputs{"LongEKGMean", "LongEKGMin"}));

    // mc_value goes by position and not by column name: the inputs are expected right behind the
    // four key cells, in the order of mc_inputs. With 5 and 2 there, both kinds of difference give
    // 3 and the direct mean takes the 5.
    const TableRow r = {S("1"), S("1"), S("1"), S("A"), S("5"), S("2")};
    EXPECT_EQ(updaterColumns(MeanOfDiff{"d", "a", "b"}).mc_value(r)->ta_v, 3.0);
    EXPECT_EQ(updaterColumns(BLCorrection{"d", "m", "b"}).mc_value(r)->ta_v, 3.0);
    EXPECT_EQ(updaterColumns(DirectMean{"d", "d"}).mc_value(r)->ta_v, 5.0);
}

TEST(MeanCatalogueTest, FoldingCountsZerosOnlyAmongAllValues) {
    const MeanKey a = key(1, 1, "A", 1), b = key(2, 1, "A", 1);
    // A Mean holds the sum, the count of all values and the count of those that are not zero. Key
    // a receives 2, 0 and 4, hence 6, 3 and 2. Key b receives 0 and -0.0, and the negative zero
    // counts as a zero too, hence 0, 2 and 0.
    const MeansMap m = collectMeans({}, {{a, 2}, {b, 0}, {a, 0}, {b, -0.0}, {a, 4}});
    EXPECT_EQ(m.at(a), (Mean{6.0, 3, 2}));
    EXPECT_EQ(m.at(b), (Mean{0.0, 2, 0}));
    // The comparison above cannot tell -0.0 from 0.0, so the sign is asked for separately; a
    // negative zero in the sum could otherwise reach the output text.
    EXPECT_FALSE(std::signbit(m.at(b).mean_sum));
    const MeansMap nan = collectMeans({}, {{a, 1}, {a, std::nan("")}});
    // NaN is unequal to itself, so the sum is tested with isnan and not against a whole Mean. It
    // counts as a non-zero value, which gives 2 here.
    EXPECT_TRUE(std::isnan(nan.at(a).mean_sum));
    EXPECT_EQ(nan.at(a).mean_count_non_zero, 2);
    EXPECT_TRUE(collectMeans({}, {}).empty());
}

TEST(MeanCatalogueTest, FirstCellTextSkipsEmptyCells) {
    // Blank cells and empty texts are both passed over. A number counts as filled and is given as
    // text with its decimal part, so 12 becomes "12.0".
    EXPECT_EQ(firstCellText({B(), S(""), S("P07"), S("x")}), "P07");
    EXPECT_EQ(firstCellText({B(), R(12)}), "12.0");
    EXPECT_EQ(firstCellText({B(), S("")}), std::nullopt);
    EXPECT_EQ(firstCellText({}), std::nullopt);
}

// ---- output texts ----------------------------------------------------------------------------

TEST(MeansOutputTest, CellsAndColumnNames) {
    // The first key has two values, both zero: its mean over all values is 0 / 2 = 0, while its
    // non-zero mean has nothing to divide by and stays blank. The second gives 1 / 4 = 0.25 and 1
    // / 2 = 0.5. A key that is not in the map, such as startle 3, gives a blank cell too.
    const MeansMap m = {{key(1, 1, "A", 1), Mean{0.0, 2, 0}}, {key(2, 1, "A", 1), Mean{1.0, 4, 2}}};
    EXPECT_EQ(meanCell(WhichMean::AllValues, key(1, 1, "A", 1), m), R(0.0));
    EXPECT_EQ(meanCell(WhichMean::NonZero, key(1, 1, "A", 1), m), B());
    EXPECT_EQ(meanCell(WhichMean::AllValues, key(2, 1, "A", 1), m), R(0.25));
    EXPECT_EQ(meanCell(WhichMean::NonZero, key(2, 1, "A", 1), m), R(0.5));
    EXPECT_EQ(meanCell(WhichMean::AllValues, key(3, 1, "A", 1), m), B());
    // The name puts phase before startle and block before script, so it follows neither the
    // argument order of key nor that of a table row. Negative numbers keep their sign, and an
    // empty script leaves the last underscore in place.
    EXPECT_EQ(longLineColumnName("StaMax", key(8, 1, "A", 3)), "StaMax_Phase1_Startle8_Block3_A");
    EXPECT_EQ(longLineColumnName("SCR Size", key(-1, -2, "", -3)), "SCR Size_Phase-2_Startle-1_Block-3_");
}

TEST(MeansOutputTest, PbdIsTheFirstNonEmptyCellOfTheLeftmostPbdColumn) {
    struct Case {
        Table table;
        std::string pbd;
    };
    // The heading must be exactly "Pbd": other case or a trailing blank does not count. Of two
    // such columns only the left one is read, and a table without a filled cell there gives the
    // empty text.
    const Case cases[] = {
        {{row({S("Pbd")}), row({B()}), row({S("")}), row({S("P07")})}, "P07"},
        {{row({S("X"), S("Pbd")}), row({S("a")}), row({S("a"), R(17)})}, "17.0"},  // a short row reads as blank
        {{row({S("Pbd"), S("Pbd")}), row({S("1"), S("2")})}, "1"},
        {{row({S("pbd"), S("Pbd "), S("x")}), row({S("1"), S("2"), S("3")})}, ""},
        {{row({S("Pbd")}), row({B()})}, ""},
        {{row({S("Pbd")})}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pbdText(c.table), c.pbd);
}

// ---- the whole computation ---------------------------------------------------------------------

TEST(PostProcessMeanTest, WorkedExampleOfTheTwoFiles) {
    TempDir dir;
    // Startle 8 has StaOnset 10 and 20, so both of its means are 15. Its SCL values 0 and 4 give 4
    // / 2 = 2 with zeros and 4 / 1 = 4 without. Startle 9 has no StaOnset value, and its only SCL
    // value is 0, so the mean without zeros is blank.
    const MeansRun r = meansOfCsv(dir,
                             "Pbd;Startle;Phase;Block;Skripttyp;StaOnset;SCL\n"
                             "17;8;1;1;A;10;0\n"
                             "17;8;1;1;A;20;4\n"
                             "17;9;2;1;B;;0\n");
    ASSERT_TRUE(r.result.isOK());
    // The input comes first with its cells unchanged but with CRLF line ends, then an empty line,
    // the title and the means. Each key has a Ja line, where zeros count, directly followed by its
    // Nein line, where they do not.
    EXPECT_EQ(r.table,
              "Pbd;Startle;Phase;Block;Skripttyp;StaOnset;SCL\r\n"
              "17;8;1;1;A;10;0\r\n"
              "17;8;1;1;A;20;4\r\n"
              "17;9;2;1;B;;0\r\n"
              "\r\n"
              "Mittelwerte\r\n"
              "Startle;Phase;Block;Skript;Mit Null;StaOnset;SCL\r\n"
              "8;1;1;A;Ja;15,0;2,0\r\n"
              "8;1;1;A;Nein;15,0;4,0\r\n"
              "9;2;1;B;Ja;;0,0\r\n"
              "9;2;1;B;Nein;;\r\n");
    // The fields run through all keys of one column before the next column starts. The values are
    // the means with zeros, so SCL shows 2,0 and not 4,0, and a mean without values keeps its
    // place as an empty field.
    EXPECT_EQ(r.line,
              "Pbd;StaOnset_Phase1_Startle8_Block1_A;StaOnset_Phase2_Startle9_Block1_B;"
              "SCL_Phase1_Startle8_Block1_A;SCL_Phase2_Startle9_Block1_B\r\n"
              "17;15,0;;2,0;0,0\r\n");
}

TEST(PostProcessMeanTest, KeysAndColumnsOfTheEkgExample) {
    // EKGMean stands left of EKGMax here, yet the result must follow the catalogue, where EKGMax
    // comes first. EKGMin is absent, so EKGDezeleration must not appear.
    const Table t = {row({S("Startle"), S("Phase"), S("Block"), S("Skripttyp"), S("EKGMean"), S("EKGMax")}),
                     row({S("8"), S("1"), S("1"), S("A"), S("70"), S("80")}),
                     row({S("8"), S("1"), S("1"), S("A"), B(), S("90")}),
                     row({S("x"), S("1"), S("1"), S("A"), S("50"), S("100")}),
                     row({S("9"), S("1"), S("2"), B(), S("0"), S("0")}),
                     row({S("8"), S("1"), S("1"), S("a"), S("60"), S("60")})};
    const auto r = computeMeans(t);
    ASSERT_TRUE(r.isOK());
    // The row with startle "x" gives no key. "A" and "a" are separate scripts, and the blank
    // script takes part as the empty text.
    EXPECT_EQ(r.value().keys, (std::vector<MeanKey>{key(8, 1, "A", 1), key(8, 1, "a", 1), key(9, 1, "", 2)}));
    const auto& cols = r.value().columns;
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].first, "EKGMax");
    EXPECT_EQ(cols[1].first, "EKGMean");
    EXPECT_EQ(cols[2].first, "EKGAkzeleration");
    // The maxima 80 and 90 give 170 over two values. The second row has no mean, so EKGMean has
    // the single value 70 and the difference the single value 80 - 70 = 10. The values 50 and 100
    // of the row without a key must not show up in any sum.
    EXPECT_EQ(cols[0].second.at(key(8, 1, "A", 1)), (Mean{170, 2, 2}));
    EXPECT_EQ(cols[1].second.at(key(8, 1, "A", 1)), (Mean{70, 1, 1}));
    EXPECT_EQ(cols[2].second.at(key(8, 1, "A", 1)), (Mean{10, 1, 1}));
    // 60 - 60 is a zero difference: it counts among all values but not among the non-zero ones.
    EXPECT_EQ(cols[2].second.at(key(8, 1, "a", 1)), (Mean{0, 1, 0}));
    for (const auto& c : cols) EXPECT_EQ(c.second.at(key(9, 1, "", 2)), (Mean{0, 1, 0}));
}

// The means taken step by step, one catalogue entry at a time: the key
// columns of the array table read row by row (atGetCols), its measurement
// columns one at a time (atGetCol), each row given to the row functions and
// the values folded by collectMeans; the keys those of rowToMeanKey, each
// once, sorted.
MeansResult meansStepByStep(const Table& table) {
    // The results are dereferenced unchecked here and below, so the caller must pass a table whose
    // heading row holds all four key columns.
    const ArrayTable at = *atFromTable(table);
    MeansResult r;
    const auto keyRows = atGetCols(at, *atColIndices(at, meanKeyColumns));
    std::vector<std::optional<MeanKey>> rowKeys;
    for (const TableRow& row : *keyRows) {
        const auto k = rowToMeanKey(row);
        rowKeys.push_back(k ? std::optional<MeanKey>(k->first) : std::nullopt);
    }
    // Rows without a key drop out first, then duplicates, and the rest is sorted by the order of
    // MeanKey itself, because the result compares the keys as a list.
    r.keys = qSortBy([](const MeanKey& k) { return k; }, setify(justToList(rowKeys)));
    for (const MeanColumn& mc : meanColumns()) {
        // Key columns first, inputs behind them in catalogue order: the positions after the key
        // columns are then the inputs, and a difference subtracts the right way round.
        std::vector<std::string> names = meanKeyColumns;
        names.insert(names.end(), mc.mc_inputs.begin(), mc.mc_inputs.end());
        const auto cols = atColIndices(at, names);
        // An entry with any input column missing is left out altogether. One whose columns are
        // there but hold no readable value is still added, with empty means.
        if (!cols) continue;
        // The key cells of each row, then its measurement cells read column
        // by column.
        std::vector<std::vector<TableValue>> inputCols;
        for (size_t i = meanKeyColumns.size(); i < cols->size(); ++i) inputCols.push_back(*atGetCol(at, (*cols)[i]));
        std::vector<TA> values;
        for (size_t k = 0; k < keyRows->size(); ++k) {
            // Rebuilds the layout that mc_value expects, key cells followed by inputs. Every
            // column must have one cell per key row, and at() throws if one is shorter.
            TableRow row = (*keyRows)[k];
            for (const auto& col : inputCols) row.push_back(col.at(k));
            if (auto ta = mc.mc_value(row)) values.push_back(*ta);
        }
        r.columns.emplace_back(mc.mc_name, collectMeans({}, values));
    }
    return r;
}

TEST(PostProcessMeanTest, RandomTablesGiveTheMeansTakenStepByStep) {
    // Each input name is kept once, so a column shared by several entries, such as a base, is not
    // drawn more often than the others.
    std::vector<std::string> inputs;
    for (const MeanColumn& mc : meanColumns())
        for (const std::string& n : mc.mc_inputs)
            if (std::find(inputs.begin(), inputs.end(), n) == inputs.end()) inputs.push_back(n);
    std::uint64_t state = 99;
    // A linear congruential generator with a fixed start, so a failing round can be repeated. The
    // arithmetic relies on unsigned wrap-around, and the upper bits are used because the low ones
    // of such a generator repeat quickly. n is the divisor, so it must be at least 1; the results
    // run from 0 to n - 1.
    auto next = [&state](std::uint64_t n) {
        return static_cast<size_t>(((state = state * 6364136223846793005u + 1442695040888963407u) >> 33) % n);
    };
    // Different spellings of the same few numbers, so that rows fall together under one key: "2",
    // " 2" and 2.7 all read as 2, "(1)" as 1, -0.5 as -1. The texts "x" and "1,0" and the blank
    // leave a row without a key.
    const std::vector<TableValue> keyCells = {S("1"), S("2"), S("2"),  S(" 2"), S("(1)"), S("x"), S("1,0"),
                                              B(),    I(1),   R(2.7), R(-0.5), S("-1")};
    const std::vector<TableValue> scripts = {S("A"), S("a"), S("A"), B(), R(1), S("1"), I(1)};
    // Holds zeros in several spellings, to separate the two counts, and cells that cannot be read.
    // NaN must stay out of this list, since a NaN sum would never compare equal to itself.
    const std::vector<TableValue> numbers = {S("12,5"), S("-3"),   S("0"),     S("-0,0"), S("7.25"), S("1,5e2"),
                                             S("."),    S("5,"),   S("abc"),   S("2 "),   B(),       R(4.5),
                                             I(-2),     R(0.0),    S("0,1"),   S("1234567,891")};
    for (int round = 0; round < 60; ++round) {
        // The key columns, catalogue input columns (some twice, so the
        // leftmost must serve) and a column of another name, in random order.
        std::vector<TableValue> heading;
        for (const std::string& k : meanKeyColumns) heading.push_back(S(k));
        for (size_t n = next(12); n > 0; --n) heading.push_back(S(inputs[next(inputs.size())]));
        heading.push_back(S("Other"));
        // A heading cell may also be a number, which must match no column name.
        heading.push_back(R(2.5));
        // Shuffles from the back: each place takes one of the cells not yet placed, itself
        // included.
        for (size_t i = heading.size(); i > 1; --i) std::swap(heading[i - 1], heading[next(i)]);
        Table t{heading};
        for (size_t r = next(40); r > 0; --r) {
            TableRow row;
            for (const TableValue& h : heading) {
                const std::string name = show(h);
                if (name == "Skripttyp")
                    row.push_back(scripts[next(scripts.size())]);
                else if (name == "Startle" || name == "Phase" || name == "Block")
                    row.push_back(keyCells[next(keyCells.size())]);
                else
                    row.push_back(numbers[next(numbers.size())]);
            }
            // Rows cut short or running past the headings.
            if (next(5) == 0) row.resize(next(row.size() + 1));
            // In a row that was cut short just before, this cell lands in the first missing
            // column; in a row of full length it lies past the last heading.
            if (next(5) == 0) row.push_back(S("9"));
            t.push_back(std::move(row));
        }
        const auto computed = computeMeans(t);
        ASSERT_TRUE(computed.isOK()) << round;
        EXPECT_EQ(computed.value(), meansStepByStep(t)) << round;
    }
}

TEST(PostProcessMeanTest, LeftmostOfRepeatedColumnsAndUnreadableCells) {
    // The second StaPeakbc would give 100, so the sum 1 shows that the left one was read. The
    // blank StaBase takes the value from StaMax_BLkorr, while StaMax_Neu_BLkorr uses the other
    // base and gives 5 - 1 = 4.
    const Table t = {row({S("Startle"), S("Phase"), S("Block"), S("Skripttyp"), S("StaPeakbc"), S("StaPeakbc"),
                          S("SCR Size"), S("StaMax"), S("StaBase"), S("StaBase_Neu")}),
                     row({S("1"), S("1"), S("1"), S("A"), S("1"), S("100"), S("abc"), S("5"), B(), S("1")})};
    const auto r = computeMeans(t);
    ASSERT_TRUE(r.isOK());
    for (const auto& [name, means] : r.value().columns) {
        if (name == "StaPeakbc") {
            EXPECT_EQ(means.at(key(1, 1, "A", 1)).mean_sum, 1.0);
        } else if (name == "SCR Size" || name == "StaMax_BLkorr" || name == "StaBase") {
            EXPECT_TRUE(means.empty()) << name;
        } else if (name == "StaMax_Neu_BLkorr") {
            EXPECT_EQ(means.at(key(1, 1, "A", 1)).mean_sum, 4.0);
        }
    }
}

TEST(PostProcessMeanTest, MissingKeyColumnsFailWithOneMessageAndWriteNothing) {
    const char* inputs[] = {
        "",                                                           // no row at all
        "Phase;Block;Skripttyp;StaMax\n1;1;A;5\n",                    // each key column missing in turn
        "Startle;Block;Skripttyp;StaMax\n1;1;A;5\n",
        "Startle;Phase;Skripttyp;StaMax\n1;1;A;5\n",
        "Startle;Phase;Block;StaMax\n1;1;1;5\n",
        "startle;Phase;Block;Skripttyp\n",                            // case counts
        "Startle ;Phase;Block;Skripttyp\n",                           // nothing is trimmed
        "\nStartle;Phase;Block;Skripttyp\n1;1;1;A\n",                 // the first line is the heading
        "\x89PNG\r\n\x1a\n\x01\x02\rIHDR\xff\xfe;;\"\n",              // bytes that are no table at all
    };
    // The cases are C strings, so none may contain a zero byte: the text would end there.
    for (const std::string text : inputs) {
        // A fresh folder for each case, so that the checks for absent files cannot meet output of
        // an earlier one.
        TempDir dir;
        const MeansRun r = meansOfCsv(dir, text);
        ASSERT_TRUE(r.result.isFail()) << text;
        EXPECT_EQ(r.result.error().message(), kKeyFailure) << text;
        EXPECT_FALSE(std::filesystem::exists(dir.path("all.csv")));
        EXPECT_FALSE(std::filesystem::exists(dir.path("line.csv")));
    }
}

TEST(PostProcessMeanTest, LoadFailuresComeBackUnchangedAndWriteNothing) {
    TempDir dir;
    const PostProcessConfig cfg{dir.path("all.csv"), dir.path("line.csv")};
    // The content has a valid heading; the refusal comes from the file name's extension alone.
    const auto r = ppHandCoded(dir.put("in.txt", "Startle;Phase;Block;Skripttyp\n"), cfg);
    ASSERT_TRUE(r.isFail());
    EXPECT_EQ(r.error().message(), "Invalid data: Dateityp nicht erkannt.");
    const auto bad = ppHandCoded(dir.put("in.xls", std::string(600, '\x01')), cfg);
    ASSERT_TRUE(bad.isFail());
    // Only the start of the message is compared, since the path and the rest of it depend on the
    // run.
    EXPECT_EQ(bad.error().message().rfind("failed to open file: Failed to load '", 0), 0u);
    // A workbook cut short.
    const std::string whole = readFileBytes(kData + "/means/nonEDA.xls");
    // The last length assumes a file of more than 700 bytes; with a shorter one the unsigned
    // subtraction would wrap and substr would return the whole workbook.
    for (size_t keep : {size_t{512}, size_t{1536}, whole.size() - 700}) {
        const auto cut = ppHandCoded(dir.put("cut.xls", whole.substr(0, keep)), cfg);
        EXPECT_TRUE(cut.isFail()) << keep;
    }
    // All calls above share one cfg, so these two checks cover every one of them.
    EXPECT_FALSE(std::filesystem::exists(cfg.ppc_fileOutAll));
    EXPECT_FALSE(std::filesystem::exists(cfg.ppc_fileOutLongLine));
}

TEST(PostProcessMeanTest, TablesWithoutKeysOrWithoutMeanColumns) {
    TempDir dir;
    // The heading alone.
    MeansRun r = meansOfCsv(dir, "Pbd;Startle;Phase;Block;Skripttyp;SCL\n");
    ASSERT_TRUE(r.result.isOK());
    EXPECT_EQ(r.table,
              "Pbd;Startle;Phase;Block;Skripttyp;SCL\r\n\r\nMittelwerte\r\n"
              "Startle;Phase;Block;Skript;Mit Null;SCL\r\n");
    EXPECT_EQ(r.line, "Pbd\r\n\r\n");
    // No row with a readable key: the mean columns are still named.
    r = meansOfCsv(dir, "Pbd;Startle;Phase;Block;Skripttyp;SCL\nP1;1;1;1,0;A;5\n");
    ASSERT_TRUE(r.result.isOK());
    EXPECT_EQ(r.table,
              "Pbd;Startle;Phase;Block;Skripttyp;SCL\r\nP1;1;1;1,0;A;5\r\n\r\nMittelwerte\r\n"
              "Startle;Phase;Block;Skript;Mit Null;SCL\r\n");
    EXPECT_EQ(r.line, "Pbd\r\nP1\r\n");
    // No catalogue column: the key lines end with their Ja or Nein cell.
    r = meansOfCsv(dir, "Startle;Phase;Block;Skripttyp;Other\n1;2;3;;4\n");
    ASSERT_TRUE(r.result.isOK());
    EXPECT_EQ(r.table,
              "Startle;Phase;Block;Skripttyp;Other\r\n1;2;3;;4\r\n\r\nMittelwerte\r\n"
              "Startle;Phase;Block;Skript;Mit Null\r\n1;2;3;;Ja\r\n1;2;3;;Nein\r\n");
    EXPECT_EQ(r.line, "Pbd\r\n\r\n");
}

TEST(PostProcessMeanTest, NanTextPoisonsItsMeanAndSmallMeansUseTheExponentForm) {
    TempDir dir;
    // NaN and 2 make NaN in both lines, as NaN counts as non-zero and so is not left out of the
    // Nein mean. LongSCL has 0,05 and 0: with the zero 0.05 / 2 = 0.025, written 2,5e-2, and
    // without it 0.05, written 5,0e-2.
    const MeansRun r = meansOfCsv(dir,
                             "Startle;Phase;Block;Skripttyp;SCL;LongSCL\n"
                             "1;1;1;A;NaN;0,05\n"
                             "1;1;1;A;2;0\n");
    ASSERT_TRUE(r.result.isOK());
    EXPECT_NE(r.table.find("1;1;1;A;Ja;NaN;2,5e-2\r\n1;1;1;A;Nein;NaN;5,0e-2\r\n"), std::string::npos) << r.table;
    EXPECT_EQ(r.line, "Pbd;SCL_Phase1_Startle1_Block1_A;LongSCL_Phase1_Startle1_Block1_A\r\n;NaN;2,5e-2\r\n");
}

// The hand-made NonEDA table of tests/data/means, in both forms, against the
// files worked out by make-expected.py.
TEST(PostProcessMeanTest, HandMadeNonEdaTableGivesTheExpectedFiles) {
    for (const char* form : {"csv", "xls"}) {
        TempDir dir;
        // The extension must survive the copy, since the file type is recognised by it.
        const std::string in = dir.path(std::string("nonEDA.") + form);
        std::filesystem::copy_file(kData + "/means/nonEDA." + form, in);
        const PostProcessConfig cfg{dir.path("all.csv"), dir.path("line.csv")};
        const auto r = ppHandCoded(in, cfg);
        ASSERT_TRUE(r.isOK()) << r.error().message();
        const std::string exp = kData + "/means/expected/" + form;
        // Compared byte for byte, so line ends, decimal signs and number forms count as well. Each
        // input form has its own pair of expected files.
        EXPECT_EQ(fileBytes(cfg.ppc_fileOutAll), fileBytes(exp + ".means-table.csv")) << form;
        EXPECT_EQ(fileBytes(cfg.ppc_fileOutLongLine), fileBytes(exp + ".means-line.csv")) << form;
    }
}

TEST(PostProcessMeanTest, WriteFailureRaisesAndKeepsTheEarlierFile) {
    TempDir dir;
    const std::string in = dir.put("in.csv", "Startle;Phase;Block;Skripttyp\n1;1;1;A\n");
    // The one-line file's folder is missing.
    const PostProcessConfig cfg{dir.path("all.csv"), dir.path("missing/line.csv")};
    // A failed write is thrown, unlike a failed load or a missing column, which come back in the
    // result. The means table is written first, so it is already there and is not removed.
    EXPECT_THROW(ppHandCoded(in, cfg), FileSystemError);
    EXPECT_TRUE(std::filesystem::exists(cfg.ppc_fileOutAll));
    // The means table cannot be written: the one-line file is not attempted.
    const PostProcessConfig cfg2{dir.path("missing/all.csv"), dir.path("line2.csv")};
    EXPECT_THROW(ppHandCoded(in, cfg2), FileSystemError);
    EXPECT_FALSE(std::filesystem::exists(cfg2.ppc_fileOutLongLine));
}
