/*
 * Checks semicolon-separated tables in both directions: text to cells through parseCsvText and
 * readTable, cells to text through csvLine, showTable and writeTable. Pure text cases need no
 * disk; the CsvFiles tests write into a temporary folder and look at raw bytes or at the table
 * read back. Parsing is measured against hand-written results and against viaTokens, a second
 * route built from the tokenizer, the line split and parseLine. Round trips have limits that the
 * later tests spell out: numbers come back as texts, and an empty last cell does not come back.
 * The random tests use fixed seeds, so a failure repeats with the same input.
 */
#include <gtest/gtest.h>

#include "testsupport/RandomCells.h"
#include "testsupport/TempDir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "table/Data/Table/CSV.h"
#include "table/Tools.h"

using namespace svx;
using TV = TableValue;
namespace fs = std::filesystem;

namespace {

TV S(const std::string& s) { return TV::TString(s); }
// The cell expected where nothing stands between separators. It is not equal to S(""), so an
// expectation has to pick the right one of the two.
const TV B = TV::TBlank();

// The reading rules as written: tokens, lines cut at line ends, rows cut at separators.
Table viaTokens(const std::string& text) {
    Table t;
    // The split has to yield no piece after a final line end: the cases below expect one row for
    // "a\n" and no row for an empty text.
    for (const auto& line : splitWith(isNewLine, csvTokenize(text))) t.push_back(parseLine(line));
    return t;
}

// Gives a table a form in which empty rows and blank cells stay visible: a row of S("a") and B
// shows as "(<a>, TBlank)". The kind of a cell is lost, as TInt(1) and S("1") both show as <1>, so
// tests that care about kinds compare the tables too.
std::string showRows(const Table& t) {
    std::string out;
    for (const auto& row : t) {
        out += "(";
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) out += ", ";
            // Blanks are handled first because show gives an empty text for them, which would look
            // the same as S("").
            if (row[i].isBlank()) {
                out += "TBlank";
            } else {
                out += '<';
                out += show(row[i]);
                out += '>';
            }
        }
        out += ")";
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so each one has its own TempDir and may
// reuse file names.
class CsvFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return tmp_.path(name); }
    void putBytes(const std::string& name, const std::string& bytes) const { tmp_.put(name, bytes); }
    std::string bytesOf(const std::string& name) const { return tmp_.bytesOf(name); }
    test::TempDir tmp_;
};

}  // namespace

TEST(CsvReader, RowsOfTexts) {
    const std::string DQ = "\"";
    // A separator closes a cell and does not open one: "a;" has one cell, "a;;" has two. An empty
    // quoted run does open one, so a;"" gives a second, blank cell. CR LF and LF CR each count as
    // one line end; "a\n\r\nb" is LF CR, then LF, hence an empty row between a and b. In a quoted
    // run a backslash acts only before that run's own quote character: in "a\\"b" the first
    // backslash stays as text and the second keeps the quote from closing the run.
    const std::vector<std::pair<std::string, Table>> cases = {
        {"", {}},
        {"a", {{S("a")}}},
        {"a\n", {{S("a")}}},
        {"a\n\n", {{S("a")}, {}}},
        {"a\n\n\n", {{S("a")}, {}, {}}},
        {"\n", {{}}},
        {"\na", {{}, {S("a")}}},
        {"a\rb", {{S("a")}, {S("b")}}},
        {"a\n\rb", {{S("a")}, {S("b")}}},
        {"a\r\nb", {{S("a")}, {S("b")}}},
        {"a\r\rb", {{S("a")}, {}, {S("b")}}},
        {"a\n\r\nb", {{S("a")}, {}, {S("b")}}},
        {"a;b", {{S("a"), S("b")}}},
        {"a;", {{S("a")}}},
        {"a;;", {{S("a"), B}}},
        {";a", {{B, S("a")}}},
        {";", {{B}}},
        {";;", {{B, B}}},
        {"a;;b", {{S("a"), B, S("b")}}},
        {"  x ;", {{S("  x ")}}},
        {"1,5;-2", {{S("1,5"), S("-2")}}},
        {DQ + "a;b" + DQ + ";c", {{S("a;b"), S("c")}}},
        {DQ + "x\ny" + DQ + ";z", {{S("x\ny"), S("z")}}},
        {DQ + "it's" + DQ, {{S("it's")}}},
        {"'it''s'", {{S("its")}}},
        {DQ + "a" + DQ + DQ + "b" + DQ, {{S("ab")}}},
        {DQ + "a\\" + DQ + "b" + DQ, {{S("a" + DQ + "b")}}},
        {DQ + "a\\\\" + DQ + "b" + DQ, {{S("a\\" + DQ + "b")}}},
        {DQ + "a\\'b" + DQ, {{S("a\\'b")}}},
        {DQ + "a\\nb" + DQ, {{S("a\\nb")}}},
        {DQ + "x\\" + DQ, {{S("x" + DQ)}}},
        {DQ + "abc", {{S("abc")}}},
        {DQ + "abc\\", {{S("abc\\")}}},
        {"ab" + DQ + "c;d" + DQ + "e", {{S("abc;de")}}},
        {"a\\;b", {{S("a\\"), S("b")}}},
        {DQ + DQ + ";x", {{B, S("x")}}},
        {"'';x", {{B, S("x")}}},
        {DQ + DQ + ";" + DQ + DQ, {{B, B}}},
        {"x'y;z\nw", {{S("xy;z\nw")}}},
        {"a;" + DQ + DQ, {{S("a"), B}}},
        {"\xC3\xA4;\xE2\x82\xAC", {{S("\xC3\xA4"), S("\xE2\x82\xAC")}}},
    };
    // Both routes are compared as shown text first, for a readable failure; the last check
    // compares the cells themselves and so notices a wrong kind.
    for (const auto& [text, rows] : cases) {
        EXPECT_EQ(showRows(parseCsvText(text)), showRows(rows)) << text;
        EXPECT_EQ(showRows(viaTokens(text)), showRows(rows)) << text;
        EXPECT_EQ(parseCsvText(text), rows) << text;
    }
}

TEST(CsvReader, OnePassReaderAgreesWithTheTokenRules) {
    std::mt19937 rng(7);
    // Nearly every character here has a meaning to the reader, so even texts of 0 to 13 characters
    // often hit open quotes, escapes and mixed line ends.
    const std::string alphabet = "ab;\"'\\\n\r ";
    for (int i = 0; i < 20000; ++i) {
        std::string text(rng() % 14, ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        ASSERT_EQ(showRows(parseCsvText(text)), showRows(viaTokens(text))) << text;
    }
}

TEST(CsvTokens, TokenizerAndQuotedRuns) {
    // The four bytes CR LF LF CR make two line ends, not four or three, since each unlike pair
    // counts once.
    EXPECT_EQ(csvTokenize("a;\"b\"\r\n\n\r"),
              (std::vector<CsvToken>{CsvToken::CsvChar("a"), CsvToken::CsvSeparator(), CsvToken::CsvQuoted("b"),
                                     CsvToken::CsvNewLine(), CsvToken::CsvNewLine()}));
    EXPECT_EQ(csvTokenize("\xC3\xA4"), std::vector<CsvToken>{CsvToken::CsvChar("\xC3\xA4")});
    // scanQuoted starts behind the opening quote and returns the run's content and the text behind
    // the closing quote. With ' as the quote, \' loses its backslash but \" keeps it; a backslash
    // at the very end stays as text.
    EXPECT_EQ(scanQuoted('"', "ab\"cd"), (std::pair<std::string, std::string>{"ab", "cd"}));
    EXPECT_EQ(scanQuoted('\'', "a\\'b\\\"c'"), (std::pair<std::string, std::string>{"a'b\\\"c", ""}));
    EXPECT_EQ(scanQuoted('"', "x\\"), (std::pair<std::string, std::string>{"x\\", ""}));
    EXPECT_EQ(mergeCell({}), B);
    // A cell made only of an empty quoted run is blank, not an empty text.
    EXPECT_EQ(mergeCell({CsvToken::CsvQuoted("")}), B);
    EXPECT_EQ(mergeCell({CsvToken::CsvChar(" ")}), S(" "));
    EXPECT_TRUE(isNewLine(CsvToken::CsvNewLine()));
    EXPECT_FALSE(isNewLine(CsvToken::CsvSeparator()));
    EXPECT_EQ(parseLine({}), TableRow{});
}

TEST(CsvTokens, TextForms) {
    EXPECT_EQ(show(CsvToken::CsvSeparator()), "CsvSeparator");
    EXPECT_EQ(show(CsvToken::CsvNewLine()), "CsvNewLine");
    EXPECT_EQ(show(CsvToken::CsvChar("a")), "CsvChar 'a'");
    EXPECT_EQ(show(CsvToken::CsvChar("'")), "CsvChar '\\''");
    EXPECT_EQ(show(CsvToken::CsvChar("\"")), "CsvChar '\"'");
    EXPECT_EQ(show(CsvToken::CsvChar("\\")), "CsvChar '\\\\'");
    EXPECT_EQ(show(CsvToken::CsvChar("\t")), "CsvChar '\\t'");
    // The two bytes are one character, shown by its decimal code point 228.
    EXPECT_EQ(show(CsvToken::CsvChar("\xC3\xA4")), "CsvChar '\\228'");
    EXPECT_EQ(show(CsvToken::CsvChar(std::string(1, '\0'))), "CsvChar '\\NUL'");
    EXPECT_EQ(show(CsvToken::CsvChar("\x7f")), "CsvChar '\\DEL'");
    EXPECT_EQ(show(CsvToken::CsvQuoted("a\"b'\n")), "CsvQuoted \"a\\\"b'\\n\"");
    // The \& keeps an escape from swallowing what follows: \228 before the digit 1 would read as
    // \2281, and \SO before H as \SOH. Before x there is no such danger, so none is written.
    EXPECT_EQ(show(CsvToken::CsvQuoted("\xC3\xA4" "1\x0EH\x0E" "x")), "CsvQuoted \"\\228\\&1\\SO\\&H\\SOx\"");
    // A byte of no character shows as its own code; an apostrophe in a text
    // and a double quote in a character stay as they are; no separator
    // follows a character's escape, whose next character is the closing quote.
    EXPECT_EQ(show(CsvToken::CsvQuoted("\xFF" "7\xE2\x82\xAC" "x\\\x01\x7F" "5")),
              "CsvQuoted \"\\255\\&7\\8364x\\\\\\SOH\\DEL5\"");
    EXPECT_EQ(show(CsvToken::CsvQuoted("\x0E" "A\x0E")), "CsvQuoted \"\\SOA\\SO\"");
    EXPECT_EQ(show(CsvToken::CsvChar("\xFF")), "CsvChar '\\255'");
    EXPECT_EQ(show(CsvToken::CsvChar("\x0E")), "CsvChar '\\SO'");
    EXPECT_EQ(show(CsvToken::CsvChar("\x1F")), "CsvChar '\\US'");
    EXPECT_EQ(show(CsvToken::CsvChar("\xE2\x82\xAC")), "CsvChar '\\8364'");
    // At precedence 11 a token with an argument gets brackets, one without does not. The last
    // parameter is text appended behind the result.
    EXPECT_EQ(showsPrec(11, CsvToken::CsvChar("a"), ""), "(CsvChar 'a')");
    EXPECT_EQ(showsPrec(11, CsvToken::CsvQuoted(""), "!"), "(CsvQuoted \"\")!");
    EXPECT_EQ(showsPrec(11, CsvToken::CsvSeparator(), ""), "CsvSeparator");
    EXPECT_EQ(showList(std::vector<CsvToken>{CsvToken::CsvChar("a"), CsvToken::CsvNewLine()}, ""), "[CsvChar 'a',CsvNewLine]");
    EXPECT_EQ(showList(std::vector<CsvToken>{}, "x"), "[]x");
}

TEST(CsvNames, ExtensionAndTableNames) {
    EXPECT_EQ(tableExtension(CSV{}), ".csv");
    EXPECT_EQ(csvExtension, ".csv");
    for (const std::string p : {"/data/x.csv", "/data/a.b.csv", "C:\\data\\x.csv"})
        EXPECT_TRUE(isTableNameValid(CSV{}, p)) << p;
    // The extension must match in case and have a name in front of it, and a path with a ".." step
    // is refused.
    for (const std::string p : {"/data/X.CSV", "/data/x", "/data/.csv", "/data/x.csv.bak", "/data/../x.csv", ""})
        EXPECT_FALSE(isTableNameValid(CSV{}, p)) << p;
    // The folder does not exist, yet the path passes: the check judges the name and does not need
    // the file.
    EXPECT_TRUE(isTableValid(CSV{}, "/no/such/folder/x.csv"));
    EXPECT_FALSE(isTableValid(CSV{}, "/no/such/folder/x.CSV"));
}

TEST(CsvWriter, Lines) {
    const std::string DQ = "\"";
    const std::vector<std::pair<TableRow, std::string>> cases = {
        {{S("Pbd"), TV::TInt(-3), TV::TReal(1.5), B}, "Pbd;-3;1,5;"},
        {{TV::TReal(-0.25), TV::TReal(2), TV::TReal(0.01), TV::TReal(12345678)}, "-0,25;2,0;1,0e-2;1,2345678e7"},
        {{TV::TReal(-0.0), TV::TReal(1234567), TV::TReal(0.1)}, "-0,0;1234567,0;0,1"},
        {{TV::TReal(std::nan("")), TV::TReal(HUGE_VAL), TV::TReal(-HUGE_VAL)}, "NaN;Infinity;-Infinity"},
        {{}, ""},
        {{B}, ""},
        {{B, B}, ";"},
        {{S("")}, ""},
        {{S("a \\ b"), S("\\")}, "a \\ b;\\"},
        // Texts the reader would not give back as they are go in a quoted run.
        {{S("a;b"), S("x\ny")}, DQ + "a;b" + DQ + ";" + DQ + "x\ny" + DQ},
        {{S("O'Brien"), S(DQ + "x" + DQ)}, DQ + "O'Brien" + DQ + ";" + DQ + "\\" + DQ + "x\\" + DQ + DQ},
        {{S("a\rb")}, DQ + "a\rb" + DQ},
        {{S("x;\\")}, DQ + "x;" + DQ + "\\"},
    };
    for (const auto& [row, line] : cases) EXPECT_EQ(csvLine(row), line);
    EXPECT_EQ(csvImplode("a", {}), "a");
    EXPECT_EQ(csvImplode("a", {"", "b"}), "a;;b");
    EXPECT_EQ(showTable(CSV{}, {{S("a"), S("b")}, {TV::TInt(1)}}), "a;b\n1\n");
    EXPECT_EQ(showTable(CSV{}, {}), "");
    // An empty row still takes a line of its own, so the row count survives.
    EXPECT_EQ(showTable(CSV{}, {{S("a")}, {}, {S("b")}}), "a\n\nb\n");
}

TEST_F(CsvFiles, WriteGivesCrLfLinesAndReplacesTheFile) {
    putBytes("t.csv", "old content that is longer");
    writeTable(CSV{}, path("t.csv"), {{S("a"), S("b")}, {TV::TInt(1)}});
    EXPECT_EQ(bytesOf("t.csv"), "a;b\r\n1\r\n");
    writeTable(CSV{}, path("t.csv"), {});
    EXPECT_EQ(bytesOf("t.csv"), "");
    writeTable(CSV{}, path("t.csv"), {{S("x\r\ny")}});
    // Each LF gets a CR in front, inside quoted runs too. The text x CR LF y therefore has two CRs
    // in the file, and reading turns the last CR LF back into LF, which restores the cell.
    EXPECT_EQ(bytesOf("t.csv"), "\"x\r\r\ny\"\r\n");
}

TEST_F(CsvFiles, WrittenTablesReadBackAsTheSameCells) {
    const std::string DQ = "\"";
    const std::vector<std::string> nasty = {
        "plain", " blanks ", "a;b", "x\ny", "x\r\ny", "\r", "\n\r", "O'Brien", DQ, "'", DQ + DQ, "\\", "\\\\",
        "a\\", "a;\\", "a;\\\\", "\\" + DQ, "\\" + DQ + ";", ";" + DQ + "\\", "x\\'y;", "'" + DQ + "'", "a\\nb;",
        "\xEF\xBB\xBF" "bom;", "\xC3\xA4\xE2\x82\xAC;x", "tab\tx;", "\\\\" + DQ + "\\\\;\\\\",
    };
    // Each text stands once before a separator and once before a line end, as a badly quoted one
    // may spoil only one of these. The empty rows in the middle and at the end must come back as
    // rows.
    Table table;
    for (const auto& s : nasty) table.push_back({S(s), S("next")});
    table.push_back({});
    for (const auto& s : nasty) table.push_back({S("first"), S(s)});
    table.push_back({});
    writeTable(CSV{}, path("r.csv"), table);
    const auto back = readTable(CSV{}, path("r.csv"));
    ASSERT_TRUE(back.isOK());
    EXPECT_EQ(showRows(back.value()), showRows(table));
    EXPECT_EQ(back.value(), table);
}

TEST_F(CsvFiles, RandomTablesRoundTrip) {
    std::mt19937 rng(11);
    const std::string alphabet = "ab;\"'\\\n\r \xC3\xA4";
    for (int round = 0; round < 200; ++round) {
        Table table;
        const size_t rows = rng() % 6;
        for (size_t r = 0; r < rows; ++r) {
            TableRow row;
            const size_t cells = rng() % 5;
            for (size_t c = 0; c < cells; ++c) {
                // At least one character, because an empty last cell would not be read back and
                // the tables would differ.
                std::string s(1 + rng() % 6, ' ');
                for (char& ch : s) ch = alphabet[rng() % alphabet.size()];
                // A lone half of the two-byte letter would not be UTF-8.
                std::string fixed;
                for (char ch : s) {
                    // A lead byte brings its second byte along and a lone second byte is dropped:
                    // A4 C3 becomes one whole letter, and A4 alone leaves nothing, which is
                    // replaced by "z" below. One bad byte would make the whole file read as
                    // Windows-1252.
                    if (ch == '\xC3') fixed += "\xC3\xA4";
                    else if (ch != '\xA4') fixed += ch;
                }
                row.push_back(fixed.empty() ? S("z") : S(fixed));
            }
            table.push_back(row);
        }
        writeTable(CSV{}, path("rt.csv"), table);
        const auto back = readTable(CSV{}, path("rt.csv"));
        ASSERT_TRUE(back.isOK());
        ASSERT_EQ(showRows(back.value()), showRows(table)) << showTable(CSV{}, table);
    }
}

TEST_F(CsvFiles, RandomTablesReadBackAsTheReadBackViewsSay) {
    test::RandomCells random(29);
    for (int round = 0; round < 300; ++round) {
        Table table;
        for (std::size_t r = random.below(8); r > 0; --r) table.push_back(random.row(6));
        const CsvText lines = showTableLines(CSV{}, table);
        // The read-back views are compared with the file only for tables that pass this check; the
        // end of the test shows one that fails it.
        ASSERT_TRUE(csvReadsBackAsWritten(lines));
        ASSERT_EQ(lines.text, showTable(CSV{}, table));
        ASSERT_EQ(lines.lines(), table.size());
        writeTable(CSV{}, path("rb.csv"), table);
        const Table back = readTable(CSV{}, path("rb.csv")).value();
        ASSERT_EQ(back.size(), table.size()) << lines.text;
        for (std::size_t k = 0; k < table.size(); ++k) {
            ASSERT_EQ(lines.line(k), csvLine(table[k]));
            // The written form of the row read from disk must equal the form predicted from the
            // line alone.
            EXPECT_EQ(csvLine(back[k]), csvLineAsReadBack(lines.line(k))) << lines.text;
            // Reading may lose cells at the end of a row but adds none, which also keeps the index
            // into table[k] below in range.
            ASSERT_LE(back[k].size(), table[k].size());
            for (std::size_t c = 0; c < back[k].size(); ++c)
                EXPECT_EQ(back[k][c], csvCellAsReadBack(table[k][c])) << lines.text;
            // A cell the reader gives no more is one written empty.
            for (std::size_t c = back[k].size(); c < table[k].size(); ++c)
                EXPECT_TRUE(csvCellAsReadBack(table[k][c]).isBlank()) << lines.text;
        }
    }
    // Numbers come back as their texts, and an empty last cell not at all.
    const Table row = {{TV::TInt(7), TV::TReal(1.5), S("")}};
    // The last separator only closes the second cell, so the empty third cell leaves no trace and
    // two cells come back.
    EXPECT_EQ(showTable(CSV{}, row), "7;1,5;\n");
    writeTable(CSV{}, path("row.csv"), row);
    EXPECT_EQ(readTable(CSV{}, path("row.csv")).value(), (Table{{S("7"), S("1,5")}}));
    // A text that is no UTF-8 makes the whole file read as Windows-1252.
    EXPECT_FALSE(csvReadsBackAsWritten(showTableLines(CSV{}, {{S("a")}, {TV::TInt(1), S("M\xFCller")}})));
    // The same name in UTF-8 passes; the single byte FC above is not UTF-8.
    EXPECT_TRUE(csvReadsBackAsWritten(showTableLines(CSV{}, {{S("a")}, {TV::TInt(1), S("M\xC3\xBCller")}})));
}

TEST_F(CsvFiles, ReadingFollowsTheTextFileRules) {
    putBytes("crlf.csv", "a;b\r\nc\r\n");
    putBytes("lf.csv", "a;b\nc\n");
    EXPECT_EQ(readTable(CSV{}, path("crlf.csv")).value(), readTable(CSV{}, path("lf.csv")).value());
    putBytes("cp.csv", "M\xFC" "ller;5\x80\r\n");
    EXPECT_EQ(readTable(CSV{}, path("cp.csv")).value(), (Table{{S("M\xC3\xBCller"), S("5\xE2\x82\xAC")}}));
    putBytes("bom.csv", "\xEF\xBB\xBF" "a;b");
    // A byte order mark is not stripped: its three bytes stay at the front of the first cell.
    EXPECT_EQ(readTable(CSV{}, path("bom.csv")).value(), (Table{{S("\xEF\xBB\xBF" "a"), S("b")}}));
}

TEST_F(CsvFiles, AnyBytesReadAsATable) {
    std::mt19937 rng(3);
    for (int i = 0; i < 300; ++i) {
        std::string bytes(rng() % 200, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        putBytes("any.csv", bytes);
        const auto t = readTable(CSV{}, path("any.csv"));
        // Bytes that are not UTF-8 fall back to Windows-1252, so no content makes reading fail.
        ASSERT_TRUE(t.isOK());
    }
}

TEST_F(CsvFiles, FileSystemFailuresCarryThePath) {
    fs::create_directories(tmp_.dir() / "folder");
    // Trouble with the file itself arrives as an exception, not as a failed result, and the
    // exception must name the path as it was passed in.
    for (const auto& p : {path("missing.csv"), path("folder")}) {
        try {
            (void)readTable(CSV{}, p);
            ADD_FAILURE() << p;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.path(), p);
        }
    }
    // writeTable does not create a missing parent folder; it throws as it does for a path that is
    // a folder.
    for (const auto& p : {path("folder"), path("no/such.csv")}) {
        try {
            writeTable(CSV{}, p, {{S("x")}});
            ADD_FAILURE() << p;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.path(), p);
        }
    }
}

TEST_F(CsvFiles, LargeFilesReadLikeTheirText) {
    // Well beyond the steps in which the reader gives memory back, with quoted
    // runs spanning lines and CR LF line ends.
    std::string bytes;
    int i = 0;
    while (bytes.size() < (11u << 20)) {
        bytes += std::to_string(i) + ";\"quoted\r\nrun " + std::to_string(i) + "\";'x;y'\r\n";
        // Already true for i = 0, which fixes the first rows checked below: row 0 is the first
        // record, row 1 is empty, row 2 is ";;" with two blanks, and row 3 is record 1.
        if (i % 1000 == 0) bytes += "\r\n;;\r\n";
        ++i;
    }
    putBytes("large.csv", bytes);
    const auto t = readTable(CSV{}, path("large.csv"));
    ASSERT_TRUE(t.isOK());
    EXPECT_EQ(t.value(), parseCsvText(readTextFile(path("large.csv"))));
    EXPECT_EQ(t.value()[1], TableRow{});
    EXPECT_EQ(t.value()[2], (TableRow{B, B}));
    // The CR LF inside the quoted run has become a plain LF.
    EXPECT_EQ(t.value()[3], (TableRow{S("1"), S("quoted\nrun 1"), S("x;y")}));
}
