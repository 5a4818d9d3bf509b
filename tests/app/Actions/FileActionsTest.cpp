#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Actions/FileActions.h"
#include "table/FileSystem.h"
#include "testsupport/TempDir.h"
#include "testsupport/Unprivileged.h"

using namespace svx;
using namespace svx::test;
namespace fs = std::filesystem;

namespace {

const std::string kData = SVX_TEST_DATA;

// The overwrite guard with a scripted question in place of the dialog: it
// records every question and answers from the script (yes when the script
// has run out).
struct ScriptedGuard {
    std::deque<bool> answers;
    std::vector<std::string> asked;
    int actionRuns = 0;

    OverwriteGuard guard() {
        return [this](const std::vector<std::string>& paths, const GuardedOperation& action) {
            const AskOverwrite ask = [this](const std::string& p) {
                asked.push_back(p);
                const bool yes = answers.empty() || answers.front();
                if (!answers.empty()) answers.pop_front();
                return yes;
            };
            return guardExistingFilesWith(ask, paths, [&] {
                ++actionRuns;
                return action();
            });
        };
    }
};

// The five outputs of the means and the split of the hand-made NonEDA table
// "VP07_NonEDA_FINAL", each with the ending of its expected file.
const std::pair<std::string, std::string> kHandMadeOutputs[] = {
    {"Mittelwerte_Tabelle/VP07_NonEDA_FINAL_Mittelwerte.csv", ".means-table.csv"},
    {"Mittelwerte_EineZeile/VP07_NonEDA_FINAL_Mittelwerte.csv", ".means-line.csv"},
    {"Startle/VP07_NonEDA_FINAL_Startle.csv", ".Startle.csv"},
    {"NonStartle/VP07_NonEDA_FINAL_NonStartle.csv", ".NonStartle.csv"},
    {"Long/VP07_NonEDA_FINAL_Long.csv", ".Long.csv"},
};

// Runs in a folder of its own, so that relative outputs land there.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& p) : old_(fs::current_path()) { fs::current_path(p); }
    ~CurrentFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

}  // namespace

TEST(FileActionsTest, MeansOutputsLieInTwoSubFolders) {
    struct Case {
        const char* in;
        const char* all;
        const char* line;
    };
    const Case cases[] = {
        {"C:\\d\\x.csv", "C:\\d\\Mittelwerte_Tabelle\\x_Mittelwerte.csv",
         "C:\\d\\Mittelwerte_EineZeile\\x_Mittelwerte.csv"},
        {"/home/u/x.xls", "/home/u/Mittelwerte_Tabelle/x_Mittelwerte.csv",
         "/home/u/Mittelwerte_EineZeile/x_Mittelwerte.csv"},
        {"x.csv", "Mittelwerte_Tabelle/x_Mittelwerte.csv", "Mittelwerte_EineZeile/x_Mittelwerte.csv"},
        {"C:\\d\\a.b.xls", "C:\\d\\Mittelwerte_Tabelle\\a.b_Mittelwerte.csv",
         "C:\\d\\Mittelwerte_EineZeile\\a.b_Mittelwerte.csv"},
        {"C:/d/x.csv", "C:/d/Mittelwerte_Tabelle/x_Mittelwerte.csv", "C:/d/Mittelwerte_EineZeile/x_Mittelwerte.csv"},
        {"C:\\d\\x", "C:\\d\\Mittelwerte_Tabelle\\x_Mittelwerte.csv",
         "C:\\d\\Mittelwerte_EineZeile\\x_Mittelwerte.csv"},
        {"C:\\d\\", "C:\\Mittelwerte_Tabelle\\d_Mittelwerte.csv", "C:\\Mittelwerte_EineZeile\\d_Mittelwerte.csv"},
    };
    for (const Case& c : cases) {
        const PostProcessConfig p = postProcessPaths(c.in);
        EXPECT_EQ(p.ppc_fileOutAll, c.all) << c.in;
        EXPECT_EQ(p.ppc_fileOutLongLine, c.line) << c.in;
    }
}

// The hand-made NonEDA table in both forms: both actions write the files
// worked out by tests/data/means/make-expected.py, byte for byte.
TEST(FileActionsTest, HandMadeNonEdaTableGivesItsMeansAndSplitFiles) {
    for (const std::string form : {"csv", "xls"}) {
        TempDir dir;
        const std::string in = dir.path("VP07_NonEDA_FINAL." + form);
        fs::copy_file(kData + "/means/nonEDA." + form, in);
        ScriptedGuard g;
        EXPECT_EQ(doPostProcess(in, g.guard()), std::nullopt);
        EXPECT_EQ(uiSplitNonEdaTable(in, g.guard()), std::nullopt);
        EXPECT_TRUE(g.asked.empty());
        const std::string exp = kData + "/means/expected/" + form;
        for (const auto& [out, expected] : kHandMadeOutputs)
            EXPECT_EQ(dir.bytesOf(out), readFileBytes(exp + expected)) << form << " " << out;
    }
}

TEST(FileActionsTest, ExistingOutputsAreAskedAboutInOrderAndARefusalTouchesNothing) {
    TempDir dir;
    const std::string in = dir.put("t.csv", "Startle;Phase;Block;Skripttyp;SCL\n8;1;1;A;2\n");
    ScriptedGuard first;
    ASSERT_EQ(doPostProcess(in, first.guard()), std::nullopt);
    ASSERT_EQ(uiSplitNonEdaTable(in, first.guard()), std::nullopt);
    const std::string all = dir.path("Mittelwerte_Tabelle/t_Mittelwerte.csv");
    const std::string line = dir.path("Mittelwerte_EineZeile/t_Mittelwerte.csv");
    const std::vector<std::string> split = {dir.path("Startle/t_Startle.csv"), dir.path("NonStartle/t_NonStartle.csv"),
                                            dir.path("Long/t_Long.csv")};
    dir.put("t.csv", "Startle;Phase;Block;Skripttyp;SCL\n8;1;1;A;4\n");
    const std::string before = dir.bytesOf("Mittelwerte_Tabelle/t_Mittelwerte.csv");

    // Refusing the first question asks nothing more.
    ScriptedGuard no;
    no.answers = {false};
    EXPECT_EQ(say(*doPostProcess(in, no.guard())), "Durch Nutzer abgebrochen.");
    EXPECT_EQ(no.asked, (std::vector<std::string>{all}));
    EXPECT_EQ(no.actionRuns, 0);
    // Refusing the second leaves the first file unchanged too.
    ScriptedGuard yesNo;
    yesNo.answers = {true, false};
    EXPECT_EQ(doPostProcess(in, yesNo.guard())->kind, LangSet::Kind::TCanceledByUSer);
    EXPECT_EQ(yesNo.asked, (std::vector<std::string>{all, line}));
    EXPECT_EQ(dir.bytesOf("Mittelwerte_Tabelle/t_Mittelwerte.csv"), before);

    ScriptedGuard splitNo;
    splitNo.answers = {true, true, false};
    EXPECT_EQ(uiSplitNonEdaTable(in, splitNo.guard())->kind, LangSet::Kind::TCanceledByUSer);
    EXPECT_EQ(splitNo.asked, split);
    EXPECT_EQ(dir.bytesOf("Startle/t_Startle.csv"), "Startle;Phase;Block;Skripttyp;SCL\r\n8;1;1;A;2\r\n");

    // Only the one-line file exists: one question, then both are replaced.
    fs::remove(all);
    ScriptedGuard yes;
    EXPECT_EQ(doPostProcess(in, yes.guard()), std::nullopt);
    EXPECT_EQ(yes.asked, (std::vector<std::string>{line}));
    EXPECT_NE(dir.bytesOf("Mittelwerte_Tabelle/t_Mittelwerte.csv").find("Ja;4,0"), std::string::npos);
}

TEST(FileActionsTest, RefusalCreatesNoFolder) {
    TempDir dir;
    const std::string in = dir.put("t.csv", "x\n");
    fs::create_directories(dir.dir() / "Mittelwerte_Tabelle");
    dir.put("Mittelwerte_Tabelle/t_Mittelwerte.csv", "old\n");
    ScriptedGuard no;
    no.answers = {false};
    EXPECT_EQ(doPostProcess(in, no.guard())->kind, LangSet::Kind::TCanceledByUSer);
    EXPECT_FALSE(fs::exists(dir.dir() / "Mittelwerte_EineZeile"));
}

TEST(FileActionsTest, AnUnknownInputIsRefusedOnlyAfterTheQuestions) {
    TempDir dir;
    const std::string in = dir.put("x.txt", "a\n");
    fs::create_directories(dir.dir() / "Mittelwerte_EineZeile");
    dir.put("Mittelwerte_EineZeile/x_Mittelwerte.csv", "old\n");
    fs::create_directories(dir.dir() / "Long");
    dir.put("Long/x_Long.csv", "old\n");
    ScriptedGuard g;
    EXPECT_EQ(say(*doPostProcess(in, g.guard())), "Fehler: Invalid data: Dateityp nicht erkannt.");
    EXPECT_EQ(say(*uiSplitNonEdaTable(in, g.guard())), "Fehler: Invalid data: Dateityp nicht erkannt.");
    EXPECT_EQ(g.asked, (std::vector<std::string>{dir.path("Mittelwerte_EineZeile/x_Mittelwerte.csv"),
                                                 dir.path("Long/x_Long.csv")}));
    EXPECT_TRUE(fs::is_directory(dir.dir() / "Mittelwerte_Tabelle"));
    EXPECT_EQ(dir.bytesOf("Mittelwerte_EineZeile/x_Mittelwerte.csv"), "old\n");
    EXPECT_EQ(dir.bytesOf("Long/x_Long.csv"), "old\n");
}

TEST(FileActionsTest, FailuresAnswerTheirMessageAfterTheQuestionsAndWriteNothing) {
    TempDir dir;
    struct Case {
        std::string in;
        std::string means;  // the message of doPostProcess
        std::string split;  // the message of uiSplitNonEdaTable, empty for success
    };
    const Case cases[] = {
        {dir.put("t.txt", "a\n"), "Invalid data: Dateityp nicht erkannt.", "Invalid data: Dateityp nicht erkannt."},
        {dir.put("u.XLS", "a\n"), "Invalid data: Dateityp nicht erkannt.", "Invalid data: Dateityp nicht erkannt."},
        {dir.put("v.csv", "Startle;Phase\n1;2\n"),
         "Invalid data: Spalten [\"Startle\",\"Phase\",\"Block\",\"Skripttyp\"] nicht gefunden", ""},
    };
    for (const Case& c : cases) {
        ScriptedGuard g;
        const auto m = doPostProcess(c.in, g.guard());
        ASSERT_TRUE(m.has_value()) << c.in;
        EXPECT_EQ(m->kind, LangSet::Kind::TError);
        EXPECT_EQ(say(*m), "Fehler: " + c.means);
        const auto s = uiSplitNonEdaTable(c.in, g.guard());
        if (c.split.empty()) {
            EXPECT_EQ(s, std::nullopt);
        } else {
            ASSERT_TRUE(s.has_value());
            EXPECT_EQ(s->kind, LangSet::Kind::TError);
            EXPECT_EQ(say(*s), "Fehler: " + c.split);
        }
    }
    // The means folders are made before the load and stay; no means file is written.
    EXPECT_TRUE(fs::is_directory(dir.dir() / "Mittelwerte_Tabelle"));
    EXPECT_TRUE(fs::is_directory(dir.dir() / "Mittelwerte_EineZeile"));
    EXPECT_TRUE(fs::is_empty(dir.dir() / "Mittelwerte_Tabelle"));
    EXPECT_TRUE(fs::is_empty(dir.dir() / "Mittelwerte_EineZeile"));
    // The split writes only after a load succeeded.
    EXPECT_FALSE(fs::exists(dir.path("Startle/t_Startle.csv")));
    EXPECT_TRUE(fs::exists(dir.path("Startle/v_Startle.csv")));
}

TEST(FileActionsTest, BareNamesWriteIntoTheCurrentFolder) {
    TempDir dir;
    dir.put("x.csv", "Startle;Phase;Block;Skripttyp;IsLong\n8;1;1;A;1\n");
    CurrentFolder here(dir.dir());
    ScriptedGuard g;
    EXPECT_EQ(doPostProcess("x.csv", g.guard()), std::nullopt);
    EXPECT_EQ(uiSplitNonEdaTable("x.csv", g.guard()), std::nullopt);
    for (const char* f : {"Mittelwerte_Tabelle/x_Mittelwerte.csv", "Mittelwerte_EineZeile/x_Mittelwerte.csv",
                          "Startle/x_Startle.csv", "NonStartle/x_NonStartle.csv", "Long/x_Long.csv"})
        EXPECT_TRUE(fs::is_regular_file(dir.dir() / f)) << f;
}

TEST(FileActionsTest, FileSystemFailuresRaise) {
    TempDir dir;
    ScriptedGuard g;
    EXPECT_THROW(doPostProcess(dir.path("missing.csv"), g.guard()), FileSystemError);
    EXPECT_THROW(uiSplitNonEdaTable(dir.path("missing.csv"), g.guard()), FileSystemError);
    fs::create_directories(dir.dir() / "sub");
    const std::string in = dir.put("sub/t.csv", "Startle;Phase;Block;Skripttyp\n");
    dir.put("sub/Mittelwerte_EineZeile", "a file in the way");
    EXPECT_THROW(doPostProcess(in, g.guard()), FileSystemError);
}

TEST(FileActionsTest, AnOutputThatIsNoRegularFileIsRefusedBeforeAnyQuestionOrFile) {
    ::alarm(60);  // a pipe opened for writing would wait for ever
    for (const bool pipe : {true, false})
    for (const std::string& taken : {std::string("Mittelwerte_EineZeile/t_Mittelwerte.csv"), std::string("Long/t_Long.csv")}) {
        TempDir dir;
        const std::string in = dir.put("t.csv", "Startle;Phase;Block;Skripttyp;IsLong\n8;1;1;A;1\n");
        // The other output exists, so a question would be asked about it.
        fs::create_directories(dir.dir() / "Mittelwerte_Tabelle");
        dir.put("Mittelwerte_Tabelle/t_Mittelwerte.csv", "old\n");
        // A pipe, or a folder made where the later output goes: either is
        // found before the first output is written.
        fs::create_directories((dir.dir() / taken).parent_path());
        if (pipe)
            ASSERT_EQ(::mkfifo(dir.path(taken).c_str(), 0600), 0);
        else
            fs::create_directories(dir.dir() / taken);
        ScriptedGuard g;
        const bool means = taken.rfind("Mittelwerte", 0) == 0;
        try {
            means ? doPostProcess(in, g.guard()) : uiSplitNonEdaTable(in, g.guard());
            ADD_FAILURE() << taken;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(std::string(e.what()), dir.path(taken) + (pipe ? ": not a regular file" : ": Is a directory"));
        }
        EXPECT_TRUE(g.asked.empty()) << taken;
        EXPECT_EQ(g.actionRuns, 0) << taken;
        EXPECT_EQ(dir.bytesOf("Mittelwerte_Tabelle/t_Mittelwerte.csv"), "old\n");
        EXPECT_FALSE(fs::exists(dir.dir() / "Startle"));
        EXPECT_TRUE(pipe ? fs::is_fifo(dir.path(taken)) : fs::is_directory(dir.path(taken)));
    }
    ::alarm(0);
}

TEST(FileActionsTest, ASplitFolderThatIsNoFolderIsRefusedBeforeAnyQuestionOrPart) {
    // The split makes its folders one at a time: a file or a link to nowhere
    // in the place of a later one would leave the parts before it written.
    for (const std::string& blocked : {std::string("NonStartle"), std::string("Long")}) {
        TempDir dir;
        const std::string in = dir.put("t.csv", "Startle;Phase;Block;Skripttyp;IsLong\n8;1;1;A;1\n");
        fs::create_directories(dir.dir() / "Startle");
        dir.put("Startle/t_Startle.csv", "old\n");  // would be asked about
        if (blocked == "Long")
            fs::create_symlink(dir.path("gone"), dir.dir() / blocked);
        else
            dir.put(blocked, "a file\n");
        ScriptedGuard g;
        try {
            uiSplitNonEdaTable(in, g.guard());
            ADD_FAILURE() << blocked;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(std::string(e.what()), dir.path(blocked) + ": not a folder");
        }
        EXPECT_TRUE(g.asked.empty()) << blocked;
        EXPECT_EQ(g.actionRuns, 0) << blocked;
        EXPECT_EQ(dir.bytesOf("Startle/t_Startle.csv"), "old\n") << blocked;
        EXPECT_FALSE(fs::exists(dir.dir() / "NonStartle" / "t_NonStartle.csv")) << blocked;
    }
}

TEST(FileActionsTest, OutputsInFoldersThatTakeNoNewEntryAreWrittenInPlace) {
    // Run as a user who may write the existing outputs but may create nothing
    // in their folders: the means and the split write each in place.
    TempDir dir;
    const std::string in = dir.path("VP07_NonEDA_FINAL.csv");
    fs::copy_file(kData + "/means/nonEDA.csv", in);
    std::vector<fs::path> folders;
    for (const auto& [out, expected] : kHandMadeOutputs) {
        folders.push_back((dir.dir() / out).parent_path());
        fs::create_directories(folders.back());
        writableByAll(dir.put(out, "old"));
    }
    NoNewEntries locked(folders);
    const std::string answer = runUnprivileged([&] {
        ScriptedGuard g;
        const auto means = doPostProcess(in, g.guard());
        const auto split = uiSplitNonEdaTable(in, g.guard());
        return (means ? say(*means) : "means") + ", " + (split ? say(*split) : "split") + " after " +
               std::to_string(g.asked.size()) + " questions";
    });
    EXPECT_EQ(answer, "means, split after 5 questions");
    for (const auto& [out, expected] : kHandMadeOutputs) {
        EXPECT_EQ(dir.bytesOf(out), readFileBytes(kData + "/means/expected/csv" + expected)) << out;
        EXPECT_EQ(std::distance(fs::directory_iterator((dir.dir() / out).parent_path()), {}), 1) << out;
    }
}

TEST(FileActionsTest, AMeansFileThatFindsNoRoomKeepsItsOldContent) {
    // The files may grow only to a limit, as on a disk that is full: the
    // means table takes 956 bytes, the one-line file 1,928. A file that does
    // not fit keeps what it held, written through a temporary file or in
    // place (its folder takes no new entry); the one after it is not touched.
    struct Case {
        rlim_t limit;
        bool inPlace;
        size_t failing;  // the output that does not fit: 0 the table, 1 the line
    };
    const Case cases[] = {{500, true, 0}, {1200, true, 1}, {500, false, 0}};
    const std::string outs[] = {kHandMadeOutputs[0].first, kHandMadeOutputs[1].first};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.limit) + (c.inPlace ? " in place" : "");
        TempDir dir;
        const std::string in = dir.path("VP07_NonEDA_FINAL.csv");
        fs::copy_file(kData + "/means/nonEDA.csv", in);
        std::vector<fs::path> folders;
        for (const std::string& out : outs) {
            folders.push_back((dir.dir() / out).parent_path());
            fs::create_directories(folders.back());
            writableByAll(dir.put(out, "Pbd;Mean\r\nVP01;1\r\n"));
        }
        NoNewEntries locked(c.inPlace ? folders : std::vector<fs::path>{});
        const std::string answer = runUnprivileged([&] {
            if (!limitFileSize(c.limit)) return std::string("no limit");
            ScriptedGuard g;
            const auto means = doPostProcess(in, g.guard());
            return means ? say(*means) : "written";
        });
        EXPECT_EQ(answer, "raised: " + dir.path(outs[c.failing]) + ": File too large") << name;
        if (c.failing == 1) {
            EXPECT_EQ(dir.bytesOf(outs[0]), readFileBytes(kData + "/means/expected/csv.means-table.csv")) << name;
        }
        for (size_t k = c.failing; k < 2; ++k) EXPECT_EQ(dir.bytesOf(outs[k]), "Pbd;Mean\r\nVP01;1\r\n") << name << outs[k];
        for (const fs::path& f : folders) EXPECT_EQ(std::distance(fs::directory_iterator(f), {}), 1) << name << f;
    }
}
