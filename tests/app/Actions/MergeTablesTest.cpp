#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

#include "Actions/MergeTables.h"
#include "testsupport/TempDir.h"
#include "testsupport/Unprivileged.h"
#include "table/Data/Table/CSV.h"
#include "table/FileSystem.h"
#include "table/Tools.h"

using namespace svx;

namespace {

const std::string kBatch = std::string(SVX_TEST_DATA) + "/batch/";

// The lines of the merged table of the files, as written to disk (CR LF),
// or the text of the box shown instead.
std::string mergedText(const test::TempDir& tmp, const std::vector<std::string>& paths) {
    const LangSet answer = saveMergedTables(paths, tmp.path("out"), [](const auto&, const auto& op) { return op(); });
    if (answer.kind != LangSet::Kind::TOk) return say(answer);
    return tmp.bytesOf("out.csv");
}

// The merge as the batch screen describes it, in row form: one table is
// taken as it is; of several, the headings are the distinct heading texts
// in the order of their first appearance (setify, which the merge's own
// lookup must agree with), and each row, table by table, has
// under every heading its own cell in the first column of its table with that
// heading, or a blank one.
Table modelMerge(const std::vector<ArrayTable>& tables) {
    if (tables.size() == 1) return atToTable(tables[0]);
    std::vector<std::string> all;
    for (const ArrayTable& t : tables) all.insert(all.end(), t.at_header.begin(), t.at_header.end());
    const std::vector<std::string> headings = setify(all);
    Table out(1);
    for (const std::string& h : headings) out[0].push_back(TableValue::TString(h));
    for (const ArrayTable& t : tables) {
        for (const TableRow& row : atGetRows(t)) {
            TableRow merged;
            for (const std::string& h : headings) {
                const auto at = std::find(t.at_header.begin(), t.at_header.end(), h);
                const bool has = at != t.at_header.end();
                merged.push_back(has ? row[size_t(at - t.at_header.begin())] : TableValue::TBlank());
            }
            out.push_back(std::move(merged));
        }
        // A table without headings still brings its rows, every cell blank.
        if (t.at_nCols == 0) out.insert(out.end(), size_t(t.at_nRows), TableRow(headings.size()));
    }
    return out;
}

}  // namespace

TEST(MergeTablesTest, ColumnsAreMatchedByExactHeadingText) {
    test::TempDir tmp;
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"one file: rows cut or padded to its headings", {"A;B\n1;2;3\n1\n"}, "A;B\r\n1;2\r\n1;\r\n"},
        {"two files", {"A;B\n1;2\n", "B;C\n3;4\n"}, "A;B;C\r\n1;2;\r\n;3;4\r\n"},
        {"same headings in another order", {"A;B\n1;2\n", "B;A\n3;4\n"}, "A;B\r\n1;2\r\n4;3\r\n"},
        {"letter case and blanks count", {"Pbd;SCL\n1;2\n", "pbd;SCL \n3;4\n"},
         "Pbd;SCL;pbd;SCL \r\n1;2;;\r\n;;3;4\r\n"},
        {"repeated heading alone stays", {"A;A\n1;2\n"}, "A;A\r\n1;2\r\n"},
        {"repeated heading merged keeps its first column", {"A;A\n1;2\n", "A\n3\n"}, "A\r\n1\r\n3\r\n"},
        {"headings without rows", {"A\n1\n", "B;A\n"}, "A;B\r\n1;\r\n"},
        {"empty first line alone", {"\n1;2\n3\n"}, "\r\n\r\n\r\n"},
        {"empty first line merged", {"A\n1\n", "\n1;2\n"}, "A\r\n1\r\n\r\n"},
        {"numbers read from CSV stay as written", {"x\n1.5\n"}, "x\r\n1.5\r\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        for (size_t i = 0; i < c.files.size(); ++i) paths.push_back(tmp.put("t" + std::to_string(i) + ".csv", c.files[i]));
        EXPECT_EQ(mergedText(tmp, paths), c.expected) << c.name;
    }
    // The same file listed twice gives its rows twice.
    const std::string one = tmp.put("one.csv", "A\n1\n");
    EXPECT_EQ(mergedText(tmp, {one, one}), "A\r\n1\r\n1\r\n");
}

TEST(MergeTablesTest, WorkbookNumbersGetADecimalCommaAndHeadingsAPoint) {
    // The workbook's sheet is four columns wide (its last one empty), so it
    // brings an empty heading.
    test::TempDir tmp;
    const std::string csv = tmp.put("a.csv", "Pbd;1.5\nVP09;x\n");
    EXPECT_EQ(mergedText(tmp, {kBatch + "numbers.xls", csv}), "Pbd;1.5;SCL;\r\nVP07;1,5;2,0;\r\nVP09;x;;\r\n");
}

TEST(MergeTablesTest, FirstFailingFileStopsEverythingAndNothingIsWritten) {
    test::TempDir tmp;
    const std::string good = tmp.put("good.csv", "A\n1\n");
    const std::string empty = tmp.put("empty.csv", "");
    const std::string unread = tmp.path("never-read.csv");  // would raise if it were read
    const std::string notStart = "Fehler: Anfang der Tabelle nicht gefunden.";
    const std::string unknownType = "Fehler: Invalid data: Dateityp nicht erkannt.";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{good, empty, unread}, notStart},
        {{empty}, notStart},
        {{good, tmp.put("notes.txt", "A\n"), unread}, unknownType},
        {{tmp.put("daten.XLS", "A\n")}, unknownType},
        {{tmp.put("daten.CSV", "A\n")}, unknownType},
        {{good, tmp.put("fake.xls", "A;B\n1;2\n"), unread}, "Fehler: "},  // the reader's own message follows
    };
    tmp.put("out.csv", "old");
    for (const auto& [paths, text] : cases) {
        const LangSet answer = saveMergedTables(paths, tmp.path("out"), [](const auto&, const auto& op) { return op(); });
        EXPECT_EQ(say(answer).substr(0, text.size()), text);
        EXPECT_EQ(tmp.bytesOf("out.csv"), "old");
    }
}

TEST(MergeTablesTest, AppendedExtensionIsGuardedAndTheChosenNameIsNot) {
    test::TempDir tmp;
    const std::string in = tmp.put("in.csv", "A\n1\n");
    std::vector<std::vector<std::string>> asked;
    bool consent = false;
    const OverwriteGuard guard = [&](const std::vector<std::string>& paths, const GuardedOperation& op) {
        asked.push_back(paths);
        for (const auto& p : paths)
            if (isExistingFile(p) && !consent) return std::optional<LangSet>(LangSet::TCanceledByUSer);
        return op();
    };
    tmp.put("Ergebnis.csv", "old");
    EXPECT_EQ(say(saveMergedTables({in}, tmp.path("Ergebnis"), guard)), "Durch Nutzer abgebrochen.");
    EXPECT_EQ(tmp.bytesOf("Ergebnis.csv"), "old");
    consent = true;
    EXPECT_EQ(say(saveMergedTables({in}, tmp.path("Ergebnis"), guard)), "OK");
    EXPECT_EQ(tmp.bytesOf("Ergebnis.csv"), "A\r\n1\r\n");
    // A name that ends in ".csv" was asked about by the chooser already.
    consent = false;
    EXPECT_EQ(say(saveMergedTables({in}, tmp.path("Ergebnis.csv"), guard)), "OK");
    EXPECT_EQ(say(saveMergedTables({in}, tmp.path("Ergebnis.CSV"), guard)), "OK");
    EXPECT_EQ(tmp.bytesOf("Ergebnis.CSV.csv"), "A\r\n1\r\n");
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{tmp.path("Ergebnis.csv")},
                                                            {tmp.path("Ergebnis.csv")},
                                                            {},
                                                            {tmp.path("Ergebnis.CSV.csv")}}));
}

TEST(MergeTablesTest, ManyTablesGiveWhatMergingThemOneAfterAnotherGives) {
    // The saved file and the merged table against a plain model of the merge
    // and against merging the tables one after another: short and long
    // tables, headings repeated within a table and tables without rows, mixed.
    struct Case {
        unsigned seed;
        unsigned maxRows;
        unsigned longEvery;  // every this many tables one of up to 50 rows
    };
    for (const Case& k : std::vector<Case>{{7, 4, 0}, {8, 4, 5}, {9, 1, 2}, {10, 0, 7}}) {
        test::TempDir tmp;
        std::vector<std::string> paths;
        std::vector<ArrayTable> tables;
        unsigned seed = k.seed;
        auto next = [&seed](unsigned n) { return seed = seed * 1103515245u + 12345u, (seed >> 8) % n; };
        for (int i = 0; i < 40; ++i) {
            std::string text;
            const unsigned cols = 1 + next(6);
            for (unsigned c = 0; c < cols; ++c) text += (c ? ";" : "") + std::string(1, static_cast<char>('A' + next(9)));
            text += '\n';
            const bool isLong = k.longEvery && i % k.longEvery == 0;
            for (unsigned r = next(isLong ? 51 : k.maxRows + 1); r > 0; --r) {
                for (unsigned c = next(8); c > 0; --c) text += std::to_string(next(100)) + (c > 1 ? ";" : "");
                text += '\n';
            }
            paths.push_back(tmp.put("t" + std::to_string(i) + ".csv", text));
            tables.push_back(*atFromTable(parseCsvText(text)));
        }
        const Table expected = modelMerge(tables);
        std::string written;
        for (const TableRow& row : expected) written += csvLine(row) + "\r\n";
        EXPECT_EQ(mergedText(tmp, paths), written) << k.seed;

        const auto merged = mergeTableFiles(paths);
        ASSERT_EQ(merged.index(), 1u) << k.seed;
        EXPECT_EQ(std::get<1>(merged), *atFromTable(expected)) << k.seed;
        // Merged one after another, the tables give the same.
        ArrayTable sequential = tables[0];
        for (size_t i = 1; i < tables.size(); ++i) sequential = atMerge(sequential, tables[i]);
        EXPECT_EQ(sequential, std::get<1>(merged)) << k.seed;
    }
}

TEST(MergeTablesTest, ATargetThatIsNoRegularFileIsRefusedBeforeAnyTableIsRead) {
    ::alarm(60);  // a pipe opened for writing would wait for ever
    test::TempDir tmp;
    const std::string unread = tmp.path("never-read.csv");  // would raise if it were read
    ASSERT_EQ(::mkfifo(tmp.path("out.csv").c_str(), 0600), 0);
    int questions = 0;
    const OverwriteGuard guard = [&](const std::vector<std::string>& paths, const GuardedOperation& op) {
        return guardExistingFilesWith([&](const std::string&) { return ++questions > 0; }, paths, op);
    };
    // The chosen name as it is (the chooser asked) and with ".csv" appended.
    for (const std::string& chosen : {tmp.path("out.csv"), tmp.path("out")}) {
        try {
            saveMergedTables({unread}, chosen, guard);
            ADD_FAILURE() << chosen;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(std::string(e.what()), tmp.path("out.csv") + ": not a regular file");
        }
    }
    ::alarm(0);
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(std::filesystem::is_fifo(tmp.path("out.csv")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.dir()), {}), 1);
}

TEST(MergeTablesTest, ATargetInAFolderThatTakesNoNewEntryIsWrittenInPlace) {
    // Run as a user who may write the existing target but may create nothing
    // in its folder.
    test::TempDir tmp;
    const std::string a = tmp.put("a.csv", "A;B\n1;2\n"), b = tmp.put("b.csv", "B;C\n3;4\n");
    std::filesystem::create_directories(tmp.path("locked"));
    test::writableByAll(tmp.put("locked/out.csv", std::string(100, 'o')));
    test::NoNewEntries locked({tmp.path("locked")});
    const std::string answer = test::runUnprivileged([&] {
        return say(saveMergedTables({a, b}, tmp.path("locked/out"), [](const auto& paths, const auto& op) {
            return guardExistingFilesWith([](const std::string&) { return true; }, paths, op);
        }));
    });
    EXPECT_EQ(answer, "OK");
    EXPECT_EQ(tmp.bytesOf("locked/out.csv"), "A;B;C\r\n1;2;\r\n;3;4\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path("locked")), {}), 1);
}

TEST(MergeTablesTest, AMergedTableThatFindsNoRoomLeavesTheOldTargetAsItWas) {
    // Two tables of 2,000 rows merge into some 30 KB; the files may grow to
    // 4 KiB only, as on a disk that is full. The target is written through a
    // temporary file, or in place where its folder takes no new entry.
    test::TempDir tmp;
    std::string a = "Pbd;A\n", b = "Pbd;B\n";
    for (int i = 0; i < 2000; ++i) {
        a += "VP" + std::to_string(i) + ";" + std::to_string(i) + "\n";
        b += "VP" + std::to_string(i) + ";" + std::to_string(2 * i) + "\n";
    }
    const std::string pa = tmp.put("a.csv", a), pb = tmp.put("b.csv", b);
    const std::string old = "Pbd;X\r\nVP1;1\r\n";  // an earlier merged table
    for (const bool inPlace : {true, false}) {
        const std::string folder = inPlace ? "locked" : "open";
        std::filesystem::create_directories(tmp.path(folder));
        test::writableByAll(tmp.put(folder + "/m.csv", old));
        test::NoNewEntries locked(inPlace ? std::vector<std::filesystem::path>{tmp.path(folder)}
                                          : std::vector<std::filesystem::path>{});
        const std::string out = tmp.path(folder + "/m.csv");
        const std::string answer = test::runUnprivileged([&] {
            if (!test::limitFileSize(4096)) return std::string("no limit");
            return say(saveMergedTables({pa, pb}, out, [](const auto& paths, const auto& op) {
                return guardExistingFilesWith([](const std::string&) { return true; }, paths, op);
            }));
        });
        EXPECT_EQ(answer, "raised: " + out + ": File too large") << folder;
        EXPECT_EQ(tmp.bytesOf(folder + "/m.csv"), old) << folder;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path(folder)), {}), 1) << folder;
    }
}

TEST(MergeTablesTest, MergedTableOfOneFileIsItsTableAndFailuresAreTheSavedOnes) {
    test::TempDir tmp;
    const std::string text = "A;A;B\n1;2;3;4\n5\n";
    const auto one = mergeTableFiles({tmp.put("one.csv", text)});
    ASSERT_EQ(one.index(), 1u);
    EXPECT_EQ(std::get<1>(one), *atFromTable(parseCsvText(text)));
    const auto failed = mergeTableFiles({tmp.put("good.csv", "A\n1\n"), tmp.put("empty.csv", ""),
                                         tmp.path("never-read.csv")});
    ASSERT_EQ(failed.index(), 0u);
    EXPECT_EQ(say(std::get<0>(failed)), "Fehler: Anfang der Tabelle nicht gefunden.");
}
