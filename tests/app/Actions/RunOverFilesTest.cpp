/*
 * Drives runOverFiles with a scripted set of dialogs and an operation that fails on chosen files.
 * For each failure the run asks whether to repeat the file, go on to the next or stop, and it
 * closes with a done dialog unless the list was empty. The tests compare two records: the files
 * the operation was called with and the dialogs shown, in order.
 */
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "Actions/RunOverFiles.h"
#include "table/FileSystem.h"

using namespace svx;

namespace {

// Records every dialog of a run and answers the retry questions from a script.
struct Script {
    std::deque<RetryAnswer> answers;
    std::vector<std::string> events;

    // Both callbacks write into this Script, so it has to outlive the run that uses them.
    BatchDialogs dialogs() {
        return BatchDialogs{
            [this](const LangSet& title, const std::string& text) {
                events.push_back("retry[" + say(title) + "] " + text);
                EXPECT_FALSE(answers.empty()) << "unexpected question: " << text;
                // EXPECT_FALSE does not leave the function, and front() on an empty deque is
                // undefined. Answering Cancel also ends the run, so a file that keeps failing
                // cannot loop forever.
                if (answers.empty()) return RetryAnswer::Cancel;
                const RetryAnswer a = answers.front();
                answers.pop_front();
                return a;
            },
            [this](const LangSet& title) { events.push_back("done[" + say(title) + "]"); },
        };
    }
};

}  // namespace

TEST(RunOverFilesTest, EmptyListOnlyWritesTheNotice) {
    Script s;
    std::ostringstream out;
    int calls = 0;
    // The comma expression counts the call and then yields an empty optional, which means success.
    runOverFiles(LangSet::TPostProcessTitle, [&](const std::string&) { return ++calls, std::optional<LangSet>(); }, {},
                 s.dialogs(), out);
    EXPECT_EQ(out.str(), "===> Empty List\n");
    // An empty list skips even the done dialog.
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(calls, 0);
}

TEST(RunOverFilesTest, AnswersDecideBetweenRepeatingSkippingAndStopping) {
    struct Case {
        const char* name;
        std::vector<RetryAnswer> answers;
        std::vector<std::string> expectedCalls;
        size_t questions;
    };
    // The second file fails twice, then succeeds.
    const std::vector<Case> cases = {
        {"next", {RetryAnswer::Next}, {"a", "b", "c"}, 1},
        {"retry", {RetryAnswer::Retry, RetryAnswer::Retry}, {"a", "b", "b", "b", "c"}, 2},
        {"retry then next", {RetryAnswer::Retry, RetryAnswer::Next}, {"a", "b", "b", "c"}, 2},
        {"cancel", {RetryAnswer::Cancel}, {"a", "b"}, 1},
    };
    for (const auto& c : cases) {
        Script s;
        s.answers.assign(c.answers.begin(), c.answers.end());
        std::vector<std::string> calls;
        // Set anew for each case, since the operation uses it up.
        int failuresLeft = 2;
        std::ostringstream out;
        runOverFiles(
            LangSet::TSplitTableTitle,
            [&](const std::string& f) -> std::optional<LangSet> {
                calls.push_back(f);
                // The name is tested first, so other files leave the counter alone. For "b" it is
                // compared as 2, 1 and 0: two calls fail and the third succeeds, which gives the
                // three "b" entries of the retry case.
                if (f == "b" && failuresLeft-- > 0) return LangSet::TCanceledByUSer;
                return std::nullopt;
            },
            {"a", "b", "c"}, s.dialogs(), out);
        EXPECT_EQ(calls, c.expectedCalls) << c.name;
        // One event for each question plus the closing one. The cancel case has it too, so
        // stopping early still shows the done dialog.
        ASSERT_EQ(s.events.size(), c.questions + 1) << c.name;
        EXPECT_EQ(s.events.front(), "retry[NonEDA Tabelle aufteilen] b:\nDurch Nutzer abgebrochen.") << c.name;
        EXPECT_EQ(s.events.back(), "done[NonEDA Tabelle aufteilen]") << c.name;
        EXPECT_TRUE(out.str().empty());
    }
}

TEST(RunOverFilesTest, RaisedFailureIsOfferedLikeAReturnedOne) {
    Script s;
    s.answers = {RetryAnswer::Next, RetryAnswer::Next};
    std::vector<std::string> calls;
    std::ostringstream out;
    runOverFiles(
        LangSet::TPostProcessTitle,
        [&](const std::string& f) -> std::optional<LangSet> {
            calls.push_back(f);
            // The thrown error must reach the dialog in the same form as a returned one: the
            // prefix "Fehler: " followed by what(), which already contains the path. The path
            // therefore appears twice in the expected text.
            if (f == "C:\\daten\\p1.xls") throw FileSystemError(f, "No such file or directory");
            if (f == "x.txt") return LangSet::TError("Invalid data: Dateityp nicht erkannt.");
            return std::nullopt;
        },
        {"C:\\daten\\p1.xls", "x.txt", "ok.csv"}, s.dialogs(), out);
    // Neither kind of failure ends the run, so the third file is still processed.
    EXPECT_EQ(calls, (std::vector<std::string>{"C:\\daten\\p1.xls", "x.txt", "ok.csv"}));
    EXPECT_EQ(s.events, (std::vector<std::string>{
                            "retry[Mittelwerte berechnen] C:\\daten\\p1.xls:\nFehler: C:\\daten\\p1.xls: No such file or directory",
                            "retry[Mittelwerte berechnen] x.txt:\nFehler: Invalid data: Dateityp nicht erkannt.",
                            "done[Mittelwerte berechnen]",
                        }));
}
