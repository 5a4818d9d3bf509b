#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Actions/Convert.h"
#include "Actions/FileActions.h"
#include "testsupport/TempDir.h"
#include "testsupport/Unprivileged.h"
#include "Tables/Script.h"
#include "table/FileSystem.h"

using namespace svx;

namespace {

const std::string kSubjects = std::string(SVX_TEST_DATA) + "/subject/";
const std::string kExpected = std::string(SVX_TEST_DATA) + "/conversion/";
const std::vector<std::string> kSplitWords = {"Startle", "NonStartle", "Long"};

std::vector<std::string> scriptsOfVP07() {
    const auto list = loadScripts(kSubjects + "Probanden_Reihenfolge.xls");
    for (const auto& [id, scripts] : list.value())
        if (id == "VP07") return scripts;
    return {};
}

// VP07 with its four pairs and its EDA export (from the folder `in`),
// writing into `out`.
TableConfig vp07(const std::string& out, bool options = false, const std::string& in = kSubjects + "VP07") {
    TableConfig c = defaultTableConfig();
    c.tc_pbd = "VP07";
    for (TablePair& p : c.tc_table_pairs) {
        if (p.tp_name != "Sta" && p.tp_name != "EKG" && p.tp_name != "Zyg" && p.tp_name != "Scl") continue;
        p.tp_file1 = in + "/VP07_" + p.tp_fileMask1 + ".xls";
        p.tp_file2 = in + "/VP07_" + p.tp_fileMask2 + ".xls";
    }
    c.tc_eda = in + "/VP07_EDA.xls";
    c.tc_out = out;
    c.tc_script = scriptsOfVP07();
    c.tc_addPhase3OnPase4AndStimulus8 = c.tc_setStartleToZero = c.tc_renameStaToCorr = options;
    return c;
}

// Answers the overwrite questions from a script and records them.
struct Questions {
    std::deque<bool> answers;
    std::vector<std::string> asked;
    OverwriteGuard guard() {
        return [this](const std::vector<std::string>& paths, const GuardedOperation& op) {
            return guardExistingFilesWith(
                [this](const std::string& p) {
                    asked.push_back(p);
                    EXPECT_FALSE(answers.empty()) << "unexpected question about " << p;
                    if (answers.empty()) return false;
                    const bool a = answers.front();
                    answers.pop_front();
                    return a;
                },
                paths, op);
        };
    }
};

// Every file below the folder, relative, sorted.
std::vector<std::string> filesBelow(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string splitFile(const std::string& word) { return word + "/VP07_NonEDA_FINAL_" + word + ".csv"; }

std::vector<std::string> allFive() {
    std::vector<std::string> all = {"VP07_EDA_FINAL.csv", "VP07_NonEDA_FINAL.csv"};
    for (const auto& w : kSplitWords) all.push_back(splitFile(w));
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace

TEST(ConvertTest, FinalNamesUseTheWholeIdDirectlyInTheFolder) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"VP07", "/out", "/out/VP07_NonEDA_FINAL.csv"},
        {"VP07", "/out/", "/out/VP07_NonEDA_FINAL.csv"},
        {"VP.12", "/out", "/out/VP.12_NonEDA_FINAL.csv"},
        {"12.0", "/a.b/c.d", "/a.b/c.d/12.0_NonEDA_FINAL.csv"},
        {"VP07", "C:\\daten", "C:\\daten\\VP07_NonEDA_FINAL.csv"},
        {"VP07", "C:\\daten\\", "C:\\daten\\VP07_NonEDA_FINAL.csv"},
        {"VP07", "C:\\", "C:\\VP07_NonEDA_FINAL.csv"},
        {"VP07", "/", "/VP07_NonEDA_FINAL.csv"},
    };
    for (const auto& [id, folder, nonEda] : cases) EXPECT_EQ(finalTableNames(id, folder).nonEda, nonEda) << id << folder;
    EXPECT_EQ(finalTableNames("VP.12", "C:\\x").eda, "C:\\x\\VP.12_EDA_FINAL.csv");
}

TEST(ConvertTest, VP07GivesItsFiveTablesWithOptionsOffAndOn) {
    for (const std::string mode : {"off", "on"}) {
        test::TempDir tmp;
        Questions q;
        EXPECT_EQ(convertWithTableConfig(q.guard(), vp07(tmp.dir().string(), mode == "on")), std::nullopt) << mode;
        EXPECT_TRUE(q.asked.empty());
        EXPECT_EQ(filesBelow(tmp.dir()), allFive());
        EXPECT_EQ(tmp.bytesOf("VP07_NonEDA_FINAL.csv"), readFileBytes(kSubjects + "expected/VP07_NonEDA_" + mode + ".csv"))
            << mode;
        EXPECT_EQ(tmp.bytesOf("VP07_EDA_FINAL.csv"), readFileBytes(kExpected + mode + "/VP07_EDA_FINAL.csv")) << mode;
        for (const auto& w : kSplitWords)
            EXPECT_EQ(tmp.bytesOf(splitFile(w)), readFileBytes(kExpected + mode + "/" + splitFile(w))) << mode << w;
    }
}

TEST(ConvertTest, MissingFolderOrExportStopsBeforeAnyQuestion) {
    test::TempDir tmp;
    tmp.put("VP07_NonEDA_FINAL.csv", "old");
    TableConfig c = vp07(tmp.dir().string());
    c.tc_eda.reset();
    Questions q;
    EXPECT_EQ(say(*convertWithTableConfig(q.guard(), c)), "Eingamedatei wurde nicht angegeben.");
    c.tc_out.reset();
    EXPECT_EQ(say(*convertWithTableConfig(q.guard(), c)), "Ausgabedatei wurde nicht angegeben.");
    // "*" and "?" would make the split refuse the NonEDA table after both tables are written.
    for (const std::string& id : {std::string("../VP07"), std::string("a\\b"), std::string(".."), std::string("a\0b", 3),
                                  std::string("VP*07"), std::string("VP?07")}) {
        TableConfig bad = vp07(tmp.path("sub"));
        bad.tc_pbd = id;
        EXPECT_EQ(say(*convertWithTableConfig(q.guard(), bad)), "Fehler: PBD enthält ungültige Zeichen.");
    }
    EXPECT_TRUE(q.asked.empty());
    EXPECT_EQ(filesBelow(tmp.dir()), std::vector<std::string>{"VP07_NonEDA_FINAL.csv"});
    EXPECT_EQ(tmp.bytesOf("VP07_NonEDA_FINAL.csv"), "old");
}

TEST(ConvertTest, OverwriteQuestionsComeInOrderAndARefusalKeepsEverything) {
    test::TempDir tmp;
    const std::string nonEda = tmp.put("VP07_NonEDA_FINAL.csv", "old nonEDA");
    const std::string eda = tmp.put("VP07_EDA_FINAL.csv", "old EDA");
    Questions q;
    q.answers = {true, false};
    EXPECT_EQ(say(*convertWithTableConfig(q.guard(), vp07(tmp.dir().string()))), "Durch Nutzer abgebrochen.");
    EXPECT_EQ(q.asked, (std::vector<std::string>{nonEda, eda}));
    EXPECT_EQ(tmp.bytesOf("VP07_NonEDA_FINAL.csv"), "old nonEDA");
    EXPECT_EQ(tmp.bytesOf("VP07_EDA_FINAL.csv"), "old EDA");

    // Only the EDA table exists: one question, about it.
    std::filesystem::remove(nonEda);
    Questions one;
    one.answers = {true};
    EXPECT_EQ(convertWithTableConfig(one.guard(), vp07(tmp.dir().string())), std::nullopt);
    EXPECT_EQ(one.asked, std::vector<std::string>{eda});

    // A second run asks about the two final tables, then about the three split tables.
    Questions again;
    again.answers = {true, true, true, true, false};
    EXPECT_EQ(say(*convertWithTableConfig(again.guard(), vp07(tmp.dir().string()))), "Durch Nutzer abgebrochen.");
    std::vector<std::string> expected = {nonEda, eda};
    for (const auto& w : kSplitWords) expected.push_back(tmp.path(splitFile(w)));
    EXPECT_EQ(again.asked, expected);
    // Both final tables are written again although the split was refused.
    EXPECT_EQ(tmp.bytesOf("VP07_EDA_FINAL.csv"), readFileBytes(kExpected + "off/VP07_EDA_FINAL.csv"));
}

TEST(ConvertTest, SubjectIdWithDotsNamesTheFilesWholeAndStaysInTheTables) {
    test::TempDir tmp;
    TableConfig c = vp07(tmp.dir().string());
    c.tc_pbd = "VP.12";
    Questions q;
    EXPECT_EQ(convertWithTableConfig(q.guard(), c), std::nullopt);
    const std::string nonEda = tmp.bytesOf("VP.12_NonEDA_FINAL.csv");
    const std::string eda = tmp.bytesOf("VP.12_EDA_FINAL.csv");
    EXPECT_NE(nonEda.find("\r\nVP.12;"), std::string::npos);
    EXPECT_NE(eda.find("\r\nVP.12;"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(tmp.path("Long/VP.12_NonEDA_FINAL_Long.csv")));
}

TEST(ConvertTest, SclColumnsOfTheEdaTableNeedTheSclPair) {
    test::TempDir tmp;
    TableConfig c = vp07(tmp.dir().string());
    c = updateFileName("Scl", PairItem::TableBase, std::nullopt, c);
    c = updateFileName("Scl", PairItem::TableValues, std::nullopt, c);
    Questions q;
    EXPECT_EQ(convertWithTableConfig(q.guard(), c), std::nullopt);
    // The first EDA row of the full table, without SCL base and mean.
    const std::string eda = tmp.bytesOf("VP07_EDA_FINAL.csv");
    EXPECT_NE(eda.find("\r\nVP07;10,0;1;1;0;Neutral;0;3,9973;2,4;0,1888;3,004;0,3048;11,648;;\r\n"), std::string::npos)
        << eda;
}

// The split of the conversion is the split of the NonEDA file as it is after
// the EDA table is written: where the EDA table's name is a link to the
// NonEDA table, that file holds the EDA table then.
TEST(ConvertTest, TheSplitTakesWhatTheNonEdaFileHoldsWhenTheEdaTableIsALinkToIt) {
    test::TempDir tmp, expected;
    tmp.put("VP07_NonEDA_FINAL.csv", "old");
    std::filesystem::create_symlink("VP07_NonEDA_FINAL.csv", tmp.dir() / "VP07_EDA_FINAL.csv");
    Questions q;
    q.answers = {true, true};
    ASSERT_EQ(convertWithTableConfig(q.guard(), vp07(tmp.dir().string())), std::nullopt);
    const std::string written = tmp.bytesOf("VP07_NonEDA_FINAL.csv");
    ASSERT_EQ(written.rfind("Pbd;Stim Time;", 0), 0u) << written;
    expected.put("VP07_NonEDA_FINAL.csv", written);
    Questions none;
    ASSERT_EQ(uiSplitNonEdaTable(expected.path("VP07_NonEDA_FINAL.csv"), none.guard()), std::nullopt);
    for (const auto& w : kSplitWords) EXPECT_EQ(tmp.bytesOf(splitFile(w)), expected.bytesOf(splitFile(w))) << w;
}

// Nor does the split take the table from memory where the file would not be
// read back: a NonEDA table that goes into a device gives no split tables
// (the split of the file fails to read it) but a failure.
TEST(ConvertTest, ANonEdaTableGoingIntoADeviceEndsInAFailureWithoutSplitTables) {
    test::TempDir tmp;
    std::filesystem::create_symlink("/dev/null", tmp.dir() / "VP07_NonEDA_FINAL.csv");
    Questions q;
    q.answers = {true, true};
    EXPECT_THROW(convertWithTableConfig(q.guard(), vp07(tmp.dir().string())), FileSystemError);
    for (const auto& w : kSplitWords) EXPECT_FALSE(std::filesystem::exists(tmp.path(splitFile(w)))) << w;
}

TEST(ConvertTest, FailuresLeaveExactlyTheTablesWrittenBeforeThem) {
    {
        test::TempDir tmp;
        TableConfig c = vp07(tmp.dir().string());
        c.tc_script = {"Neutral", "Angst"};
        Questions q;
        EXPECT_EQ(say(*convertWithTableConfig(q.guard(), c)),
                  "Fehler: NonEda: Die Anzahl der Skripte (2) passt nicht zur Anzahl der Zeilen für Stimulus 1 (3)");
        EXPECT_TRUE(filesBelow(tmp.dir()).empty());
    }
    {
        test::TempDir tmp;
        TableConfig c = vp07(tmp.dir().string());
        c.tc_eda = kSubjects + "variants/list-not-xls.xls";
        Questions q;
        const std::string text = say(*convertWithTableConfig(q.guard(), c));
        EXPECT_EQ(text.rfind("Fehler: ", 0), 0u) << text;
        EXPECT_NE(text.find("list-not-xls.xls"), std::string::npos) << text;
        EXPECT_EQ(filesBelow(tmp.dir()), std::vector<std::string>{"VP07_NonEDA_FINAL.csv"});
    }
    {
        // Output folders whose table paths the split would not take as table
        // files (given relative to the working folder, holding "*" or "?"):
        // the split's failure comes before any question or file.
        test::TempDir tmp;
        const std::string relative = std::filesystem::relative(tmp.dir()).string();
        ASSERT_NE(relative.front(), '/');
        for (const std::string& folder : {relative, tmp.path("a*b"), tmp.path("a?b")}) {
            std::filesystem::create_directories(folder);
            Questions q;
            EXPECT_EQ(say(*convertWithTableConfig(q.guard(), vp07(folder))),
                      "Fehler: Invalid data: Dateityp nicht erkannt.")
                << folder;
            EXPECT_TRUE(q.asked.empty()) << folder;
        }
        EXPECT_EQ(filesBelow(tmp.dir()), std::vector<std::string>{});
    }
    {
        // A baseline workbook the reader refuses raises before anything is written.
        test::TempDir tmp;
        TableConfig c = vp07(tmp.dir().string());
        c = updateFileName("Zyg", PairItem::TableBase, kSubjects + "variants/keys-truncated.xls", c);
        Questions q;
        EXPECT_THROW(convertWithTableConfig(q.guard(), c), UserError);
        EXPECT_TRUE(filesBelow(tmp.dir()).empty());
    }
    {
        // An output folder that is gone: the write raises, nothing is left behind.
        test::TempDir tmp;
        Questions q;
        EXPECT_THROW(convertWithTableConfig(q.guard(), vp07(tmp.path("gone"))), FileSystemError);
        EXPECT_TRUE(filesBelow(tmp.dir()).empty());
    }
}

TEST(ConvertTest, AnOutputThatIsNoRegularFileIsRefusedAndNeverWaitedOn) {
    // A pipe opened for writing waits for a reader: the alarm ends the test
    // should that ever happen.
    ::alarm(120);
    for (const bool pipe : {true, false}) {
        for (const std::string& taken : {std::string("VP07_NonEDA_FINAL.csv"), std::string("VP07_EDA_FINAL.csv"), splitFile("NonStartle")}) {
            test::TempDir tmp;
            std::filesystem::create_directories(std::filesystem::path(tmp.path(taken)).parent_path());
            if (pipe)
                ASSERT_EQ(::mkfifo(tmp.path(taken).c_str(), 0600), 0);
            else
                std::filesystem::create_directory(tmp.path(taken));
            Questions q;
            try {
                convertWithTableConfig(q.guard(), vp07(tmp.dir().string()));
                ADD_FAILURE() << taken;
            } catch (const FileSystemError& e) {
                EXPECT_EQ(std::string(e.what()), tmp.path(taken) + (pipe ? ": not a regular file" : ": Is a directory"));
            }
            EXPECT_TRUE(q.asked.empty()) << taken;
            // Whichever output is in the way, the conversion stops before it
            // writes anything.
            EXPECT_EQ(filesBelow(tmp.dir()), std::vector<std::string>{}) << taken;
            EXPECT_EQ(std::filesystem::status(tmp.path(taken)).type(),
                      pipe ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
        }
    }
    ::alarm(0);
}

TEST(ConvertTest, ASplitFolderThatIsNoFolderIsRefusedBeforeAnything) {
    // A file, or a link to nowhere, where a part of the split goes: the split
    // could not make its folder, so the conversion stops before any question
    // and any table. A link to a folder is a folder.
    struct Case {
        std::string word;
        std::string link;  // where the entry links to; none: a file
    };
    const std::vector<Case> cases = {{"NonStartle", ""}, {"Startle", "gone"}, {"Long", "Long.txt"}};
    for (const Case& c : cases) {
        test::TempDir tmp;
        tmp.put("Long.txt", "a file\n");
        if (c.link.empty())
            tmp.put(c.word, "a file\n");
        else
            std::filesystem::create_symlink(tmp.path(c.link), tmp.dir() / c.word);
        tmp.put("VP07_EDA_FINAL.csv", "old\n");  // would be asked about
        Questions q;
        try {
            convertWithTableConfig(q.guard(), vp07(tmp.dir().string()));
            ADD_FAILURE() << c.word;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(std::string(e.what()), tmp.path(c.word) + ": not a folder");
        }
        EXPECT_TRUE(q.asked.empty()) << c.word;
        EXPECT_EQ(tmp.bytesOf("VP07_EDA_FINAL.csv"), "old\n") << c.word;
        EXPECT_FALSE(std::filesystem::exists(tmp.path("VP07_NonEDA_FINAL.csv"))) << c.word;
        for (const auto& w : kSplitWords) EXPECT_FALSE(std::filesystem::exists(tmp.path(splitFile(w)))) << c.word;
    }
    test::TempDir tmp;
    std::filesystem::create_directories(tmp.path("elsewhere"));
    std::filesystem::create_symlink(tmp.path("elsewhere"), tmp.dir() / "NonStartle");
    Questions q;
    EXPECT_EQ(convertWithTableConfig(q.guard(), vp07(tmp.dir().string())), std::nullopt);
    EXPECT_EQ(tmp.bytesOf("elsewhere/VP07_NonEDA_FINAL_NonStartle.csv"),
              readFileBytes(kExpected + "off/" + splitFile("NonStartle")));
}

TEST(ConvertTest, AnIdWhoseNamesFitIsWrittenWholeAndALongerOneIsRefusedFirst) {
    test::TempDir tmp;
    const auto limit = static_cast<size_t>(::pathconf(tmp.dir().c_str(), _PC_NAME_MAX));
    // The longest name is "<id>_NonEDA_FINAL_NonStartle.csv", 28 bytes besides the id.
    std::string id;
    while (id.size() + 2 + 28 <= limit) id += "\xC3\xA4";
    id.append(limit - 28 - id.size(), 'x');
    TableConfig c = vp07(tmp.path("out"));
    std::filesystem::create_directories(tmp.path("out"));
    c.tc_pbd = id;
    Questions q;
    EXPECT_EQ(convertWithTableConfig(q.guard(), c), std::nullopt);
    std::vector<std::string> five = {id + "_EDA_FINAL.csv", id + "_NonEDA_FINAL.csv"};
    for (const auto& w : kSplitWords) five.push_back(w + "/" + id + "_NonEDA_FINAL_" + w + ".csv");
    std::sort(five.begin(), five.end());
    EXPECT_EQ(filesBelow(tmp.path("out")), five);
    // The tables are VP07's, the id in place of "VP07".
    std::string expected = readFileBytes(kSubjects + "expected/VP07_NonEDA_off.csv");
    for (size_t at = 0; (at = expected.find("\nVP07;", at)) != std::string::npos; at += id.size())
        expected.replace(at + 1, 4, id);
    EXPECT_EQ(tmp.bytesOf("out/" + id + "_NonEDA_FINAL.csv"), expected);

    // One byte more and the NonStartle table's name cannot exist: refused
    // before any question or table.
    test::TempDir other;
    c.tc_out = other.dir().string();
    c.tc_pbd = id + "x";
    const std::string name = other.path("NonStartle/" + id + "x_NonEDA_FINAL_NonStartle.csv");
    try {
        convertWithTableConfig(q.guard(), c);
        ADD_FAILURE();
    } catch (const FileSystemError& e) {
        EXPECT_EQ(std::string(e.what()), name + ": File name too long");
    }
    EXPECT_TRUE(q.asked.empty());
    EXPECT_TRUE(filesBelow(other.dir()).empty());
}

TEST(ConvertTest, OutputsInFoldersThatTakeNoNewEntryAreWrittenInPlace) {
    // Run as a user who may write the five existing tables but may create
    // nothing in their folders: each is written in place.
    test::TempDir tmp;
    std::filesystem::copy(kSubjects + "VP07", tmp.path("in"));
    const TableConfig c = vp07(tmp.path("out"), false, tmp.path("in"));
    std::vector<std::filesystem::path> folders = {tmp.path("out")};
    for (const auto& w : kSplitWords) folders.push_back(tmp.path("out/" + w));
    for (const auto& f : folders) std::filesystem::create_directories(f);
    for (const auto& name : allFive()) {
        tmp.put("out/" + name, "old");
        test::writableByAll(tmp.path("out/" + name));
    }
    test::NoNewEntries locked(folders);
    const std::string answer = test::runUnprivileged([&] {
        Questions q;
        q.answers = {true, true, true, true, true};
        const auto r = convertWithTableConfig(q.guard(), c);
        return (r ? say(*r) : std::string("done")) + " after " + std::to_string(q.asked.size()) + " questions";
    });
    EXPECT_EQ(answer, "done after 5 questions");
    EXPECT_EQ(filesBelow(tmp.path("out")), allFive());
    EXPECT_EQ(tmp.bytesOf("out/VP07_NonEDA_FINAL.csv"), readFileBytes(kSubjects + "expected/VP07_NonEDA_off.csv"));
    EXPECT_EQ(tmp.bytesOf("out/VP07_EDA_FINAL.csv"), readFileBytes(kExpected + "off/VP07_EDA_FINAL.csv"));
    for (const auto& w : kSplitWords)
        EXPECT_EQ(tmp.bytesOf("out/" + splitFile(w)), readFileBytes(kExpected + "off/" + splitFile(w))) << w;
}
