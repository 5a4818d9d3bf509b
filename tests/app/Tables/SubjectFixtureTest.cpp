// Subsystem tests on the realistic subject of tests/data/subject (see its
// README): the subject list, the key tables of subject VP07, its blocks and
// scripts, the variants of single rules, and files that are no workbook.

#include <gtest/gtest.h>

#include "testsupport/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Tables/BlockDetector.h"
#include "Tables/Config.h"
#include "Tables/Key.h"
#include "Tables/NonEdaTable/Mapping.h"
#include "Tables/Script.h"
#include "table/FileSystem.h"
#include "testsupport/KeyRows.h"

using namespace svx;
using namespace svx::test;

namespace {

const std::string kDir = std::string(SVX_TEST_DATA) + "/subject/";

struct Event {
    std::int64_t code;
    double onset;
};

// The session of VP07 in onset order (as make-subject.py writes it).
const std::vector<Event> kVP07 = {
    {1, 10.0},  {4, 25.5},   {8, 31.2},  {4, 40.0},  {8, 52.7},  {2, 60.0},  {4, 75.0},
    {1, 120.0}, {4, 135.25}, {8, 141.0}, {4, 150.0}, {2, 165.0}, {8, 172.4},
    {1, 230.0}, {4, 245.0},  {8, 251.6}, {4, 260.0}, {4, 270.0}, {8, 281.3}, {2, 290.0},
};


std::string fileOf(const std::string& subject, const std::string& mask) {
    return kDir + subject + "/" + subject + "_" + mask + ".xls";
}

// A file of the given bytes in a fresh temporary folder, removed with the object.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& bytes) : path_(dir_.put(name, bytes)) {}
    std::string path() const { return path_; }

private:
    test::TempDir dir_;
    std::string path_;
};

// Keys in the order the NonEDA table uses them: by onset, stable.
std::vector<Key> byOnset(std::vector<Key> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.k_time < b.k_time; });
    return keys;
}

std::vector<std::int64_t> blockNumbers(const std::vector<Key>& rows) {
    auto code = [](const Key& k) { return k.k_stimulus; };
    BlockDetector d = blockDetectNew(0);
    std::vector<std::int64_t> out;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        out.push_back(getBlock(detectorPreview(code, it, rows.end(), d)));
        d = blockDetectStep(it->k_stimulus, d);
    }
    return out;
}

std::vector<std::string> scriptsOf(const SubjectList& list, const std::string& id) {
    for (const auto& [subject, scripts] : list)
        if (subject == id) return scripts;
    ADD_FAILURE() << "no subject " << id;
    return {};
}

}  // namespace

// ---- subject list ---------------------------------------------------------------

TEST(SubjectFixtureTest, SubjectList) {
    const auto list = loadScripts(kDir + "Probanden_Reihenfolge.xls");
    ASSERT_TRUE(list.isOK()) << list.error().message();
    const SubjectList expected = {
        {"VP05", {"Angst", "Neutral", "Freude"}},
        {"VP07", {"Neutral", "Angst", "Freude"}},
        {"VP09", {"Freude", "Neutral"}},
        {"VP11", {"Angst", "Neutral", "Freude"}},
    };
    EXPECT_EQ(list.value(), expected);
}

TEST(SubjectFixtureTest, SubjectListsThatCannotBeRead) {
    struct Case {
        std::string path;
        std::string message;
    };
    const std::string notXls = "Datei ist keine .XLS Datei.";
    const std::string noHead = "Startzeile 'Proband | Reihenfolge ...' nicht gefunden";
    const TempFile empty("empty.xls", ""), garbage("garbage.xls", std::string(4096, '\xff'));
    const std::vector<Case> cases = {
        {kDir + "variants/list-not-xls.xls", notXls},
        {kDir + "variants/list-truncated.xls", notXls},
        {empty.path(), notXls},
        {garbage.path(), notXls},
        {kDir + "variants/list-no-proband.xls", noHead},
        {fileOf("VP07", "Startle1"), noHead},  // a key table chosen by mistake
    };
    for (const Case& c : cases) {
        const auto r = loadScripts(c.path);
        ASSERT_TRUE(r.isFail()) << c.path;
        EXPECT_EQ(r.error().kind(), ErrorCause::Kind::Unknown) << c.path;
        EXPECT_EQ(r.error().message(), c.message) << c.path;
    }
    EXPECT_THROW(loadScripts(kDir + "no-such-list.xls"), FileSystemError);
}

// ---- key tables of VP07 -------------------------------------------------------------

TEST(SubjectFixtureTest, EveryKeyTableHoldsTheTwentyEvents) {
    std::vector<Key> expected;
    for (std::int64_t code : {1, 2, 4, 8})
        for (const Event& e : kVP07)
            if (e.code == code) expected.push_back(Key{e.code, e.onset});
    for (const char* mask : {"Startle1", "Startle2", "EKG1", "EKG2", "Zygo1", "Zygo2", "EDA_SCL_base", "EDA_SCL_mean"}) {
        SCOPED_TRACE(mask);
        const auto keys = makeKeys(loadKeyTable(valuesRow, fileOf("VP07", mask)));
        ASSERT_EQ(keys.size(), expected.size());
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], expected[i]) << show(keys[i]);
        // base tables accept every row with the base-table parser too
        if (std::string(mask).ends_with("1") || std::string(mask).ends_with("base")) {
            EXPECT_EQ(loadKeyTable(baseRow, fileOf("VP07", mask)).size(), expected.size());
        }
    }
}

TEST(SubjectFixtureTest, HeadingsAndValuesOfAValuesTable) {
    const auto pairs = loadKeyTable(valuesRow, fileOf("VP07", "Startle2"));
    ASSERT_EQ(pairs.size(), 20u);
    // the units in parentheses are cut off; the sheet's last column is blank
    // (the extent of the row records), so it gives an empty heading
    const std::vector<std::string> headings = {"Onset Latency", "Peak", "Peak Latency", "Area", ""};
    for (const auto& [key, v] : pairs) {
        EXPECT_EQ(v.headings, headings) << show(key);
        ASSERT_EQ(v.values.size(), 5u);
        EXPECT_TRUE(v.values[0] && v.values[1] && v.values[2] && v.values[3]) << show(key);
        EXPECT_FALSE(v.values[4]);
    }
    const auto zyg = loadKeyTable(valuesRow, fileOf("VP07", "Zygo2"));
    // the title rows reach the fourth column ("Abtastrate"), so Zyg's grid is wider than its headings
    EXPECT_EQ(zyg.front().second.headings, (std::vector<std::string>{"Mean", "Max", "", ""}));
    const auto ekg = loadKeyTable(valuesRow, fileOf("VP07", "EKG2"));
    EXPECT_EQ(ekg.front().second.headings, (std::vector<std::string>{"HR 1s", "HR 2s", "HR 3s", "HR Max", ""}));
}

TEST(SubjectFixtureTest, BlocksOfTheSession) {
    const std::vector<Key> rows = byOnset(makeKeys(loadKeyTable(baseRow, fileOf("VP07", "Startle1"))));
    ASSERT_EQ(rows.size(), kVP07.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].k_stimulus, kVP07[i].code) << i;
    EXPECT_EQ(blockNumbers(rows),
              (std::vector<std::int64_t>{0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}));
}

TEST(SubjectFixtureTest, ScriptsOfTheSubject) {
    const auto list = loadScripts(kDir + "Probanden_Reihenfolge.xls");
    ASSERT_TRUE(list.isOK());
    auto startsOf = [](const std::string& subject) {
        const auto keys = makeKeys(loadKeyTable(baseRow, fileOf(subject, "Startle1")));
        return std::count_if(keys.begin(), keys.end(), [](const Key& k) { return k.k_stimulus == 1; });
    };
    // VP07: one script per stimulus-1 event, in the order of the list
    TableConfig c = defaultTableConfig();
    c.tc_pbd = "VP07";
    c.tc_script = scriptsOf(list.value(), "VP07");
    EXPECT_EQ(c.tc_script, (std::vector<std::string>{"Neutral", "Angst", "Freude"}));
    EXPECT_EQ(startsOf("VP07"), static_cast<std::ptrdiff_t>(c.tc_script.size()));
    // VP09 ran three scripts, but the list names two: the counts differ
    EXPECT_EQ(scriptsOf(list.value(), "VP09").size(), 2u);
    EXPECT_EQ(startsOf("VP09"), 3);
}

TEST(SubjectFixtureTest, OneFileLetsTheOthersBeFound) {
    // every file of a pair of VP07 is the subject prefix, the pair's mask and ".xls"
    for (const TablePair& p : defaultTableConfig().tc_table_pairs) {
        const bool present = p.tp_name == "Sta" || p.tp_name == "EKG" || p.tp_name == "Zyg" || p.tp_name == "Scl";
        EXPECT_EQ(std::filesystem::exists(fileOf("VP07", p.tp_fileMask1)), present) << p.tp_name;
        EXPECT_EQ(std::filesystem::exists(fileOf("VP07", p.tp_fileMask2)), present) << p.tp_name;
    }
    EXPECT_TRUE(std::filesystem::exists(fileOf("VP07", "EDA")));
}

// ---- variants -------------------------------------------------------------------------

TEST(SubjectFixtureTest, AdjacentSectionsAreBothRead) {
    const auto keys = makeKeys(loadKeyTable(valuesRow, kDir + "variants/keys-adjacent-sections.xls"));
    const std::vector<Key> expected = {{1, 10.0}, {1, 120.0}, {2, 60.0}, {2, 165.0}, {4, 25.5}};
    ASSERT_EQ(keys.size(), expected.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], expected[i]) << show(keys[i]);
}

TEST(SubjectFixtureTest, LaterOpeningRowWins) {
    const auto keys = makeKeys(loadKeyTable(valuesRow, kDir + "variants/keys-double-opening.xls"));
    const std::vector<Key> expected = {{2, 60.0}, {2, 165.0}, {4, 25.5}};
    ASSERT_EQ(keys.size(), expected.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], expected[i]) << show(keys[i]);
}

TEST(SubjectFixtureTest, NaNOnsetsAreKeptSortedLastAndNeverFound) {
    auto pairs = loadKeyTable(baseRow, kDir + "variants/keys-nan-onset.xls");
    ASSERT_EQ(pairs.size(), 8u);
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> shown;
    std::vector<double> values;
    for (const auto& [k, v] : pairs) {
        shown.push_back(show(k));
        values.push_back(v);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Key {k_stimulus = 1, k_time = 10.0}", "Key {k_stimulus = 4, k_time = 25.5}",
                         "Key {k_stimulus = 4, k_time = NaN}", "Key {k_stimulus = 8, k_time = 31.2}",
                         "Key {k_stimulus = 8, k_time = 52.7}", "Key {k_stimulus = 8, k_time = 141.0}",
                         "Key {k_stimulus = 8, k_time = NaN}", "Key {k_stimulus = 8, k_time = NaN}"}));
    EXPECT_EQ(values, (std::vector<double>{1.5, 2.75, 3.5, 41.5, 38.25, 44.0, 12.0, 13.0}));
    // The rows built from these pairs: a numeric onset finds its row, a NaN
    // onset none, though each keeps a row of its own.
    std::vector<std::pair<Key, Baseline>> records;
    for (const auto& [k, v] : pairs) records.emplace_back(k, Baseline{"Base", v, std::nullopt, {}, {}});
    const RowMap rows = makeMapping("VP07", addValue, std::move(records));
    EXPECT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.find(Key{8, std::nan("")}), nullptr);
    ASSERT_NE(rows.find(Key{8, 52.7}), nullptr);
    EXPECT_EQ(rows.find(Key{8, 52.7})->f_value.front().bl_baseline, 38.25);
}

TEST(SubjectFixtureTest, KeyTablesThatCannotBeRead) {
    const TempFile empty("empty-keys.xls", "");
    for (const std::string& path : {kDir + "variants/keys-truncated.xls", kDir + "variants/list-not-xls.xls",
                                    empty.path()}) {
        try {
            loadKeyTable(baseRow, path);
            ADD_FAILURE() << "no failure for " << path;
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(loadKeyTable(baseRow, kDir + "VP07/VP07_Startle9.xls"), FileSystemError);
    // a workbook without any section gives no pairs
    EXPECT_TRUE(loadKeyTable(baseRow, kDir + "Probanden_Reihenfolge.xls").empty());
    EXPECT_TRUE(loadKeyTable(baseRow, fileOf("VP07", "EDA")).empty());
}
