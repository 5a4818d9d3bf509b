/*
 * Runs guardExistingFilesWith against a scripted question and a counting operation. The guard
 * first rejects paths that are neither regular files nor folders, then asks about the existing
 * files in list order, and runs the operation once if no answer was a refusal. Asker and Op hand
 * out functions that point back into themselves, so each test keeps both objects alive during the
 * call and reads their records afterwards.
 */
#include "Actions/OverwriteGuard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"
#include "table/FileSystem.h"

namespace svx {
namespace {

// A scripted question: answers in order, records every path asked about.
struct Asker {
    std::vector<bool> answers;
    std::vector<std::string> asked;
    // The returned function captures this, so the Asker must outlive it and must not be moved
    // while it is in use.
    AskOverwrite fn() {
        return [this](const std::string& p) {
            asked.push_back(p);
            // The path is recorded first, so the size is the number of the current question: the
            // second one has size 2 and reads answers[1]. A question beyond the script counts as a
            // refusal.
            return asked.size() <= answers.size() && answers[asked.size() - 1];
        };
    }
};

// The operation: counts its runs and answers `result`.
struct Op {
    int runs = 0;
    // Left empty, the operation reports success.
    std::optional<LangSet> result;
    GuardedOperation fn() {
        return [this] {
            ++runs;
            return result;
        };
    }
};

TEST(OverwriteGuard, AsksOnlyForExistingFilesAndStopsAtTheFirstRefusal) {
    test::TempDir tmp;
    const std::string a = tmp.put("a.csv", "x"), b = tmp.put("b.csv", "y");
    // The folder exists, yet it leads to no question and no refusal, just like the absent path.
    const std::string absent = tmp.path("none.csv"), folder = tmp.dir().string();
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::vector<bool> answers;
        std::vector<std::string> asked;
        int runs;
    };
    const std::vector<Case> cases = {
        {"empty list", {}, {}, {}, 1},
        {"nothing exists", {absent, folder}, {}, {}, 1},
        {"both accepted", {a, b}, {true, true}, {a, b}, 1},
        {"first refused", {a, b}, {false}, {a}, 0},
        {"second refused", {a, b}, {true, false}, {a, b}, 0},
        {"listed twice", {a, absent, a}, {true, true}, {a, a}, 1},
        {"refused after an absent one", {absent, b}, {false}, {b}, 0},
    };
    for (const Case& c : cases) {
        Asker ask{c.answers, {}};
        Op op{0, LangSet::TError("eigenes")};
        const auto r = guardExistingFilesWith(ask.fn(), c.paths, op.fn());
        EXPECT_EQ(ask.asked, c.asked) << c.name;
        EXPECT_EQ(op.runs, c.runs) << c.name;
        ASSERT_TRUE(r.has_value()) << c.name;
        // The operation's own result comes back unchanged; a refusal gives the cancel message.
        EXPECT_EQ(say(*r), c.runs ? "Fehler: eigenes" : "Durch Nutzer abgebrochen.") << c.name;
    }
}

TEST(OverwriteGuard, APipeOrDeviceAmongThePathsIsRefusedBeforeAnyQuestion) {
    test::TempDir tmp;
    const std::string a = tmp.put("a.csv", "x"), pipe = tmp.path("pipe.csv");
    // Opening a pipe for reading waits for a writer, so the guard has to judge it by its file
    // type.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& special : {pipe, std::string("/dev/null")}) {
        Asker ask{{true, true}, {}};
        Op op;
        try {
            // The ordinary file stands first. If paths were checked and asked about one at a time,
            // it would already have been recorded in ask.asked.
            guardExistingFilesWith(ask.fn(), {a, special}, op.fn());
            ADD_FAILURE() << special;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(std::string(e.what()), special + ": not a regular file");
        }
        EXPECT_TRUE(ask.asked.empty()) << special;
        EXPECT_EQ(op.runs, 0) << special;
    }
}

TEST(OverwriteGuard, SuccessOfTheOperationIsPassedOnAsNone) {
    Op op;
    // With no paths the question is not put, so a callback that refuses everything does no harm.
    EXPECT_FALSE(guardExistingFilesWith([](const std::string&) { return false; }, {}, op.fn()).has_value());
    EXPECT_EQ(op.runs, 1);
}

TEST(OverwriteGuard, FailuresOfTheOperationPassThrough) {
    EXPECT_THROW(guardExistingFilesWith([](const std::string&) { return true; }, {},
                                        []() -> std::optional<LangSet> { throw std::runtime_error("disk"); }),
                 std::runtime_error);
}

}  // namespace
}  // namespace svx
