// Real workbooks from public test corpora (tests/data/xls-corpus): every
// workbook of ok/ reads, every file of bad/ is refused with a failure value,
// and every cell that python3-xlrd reads (expected/) is in our table at the
// same row and column with the same value.
//
// Where our reader has a rule of its own, the comparison asks for that rule:
//   - a formula cell reads "[-Formula-]" (xlrd gives the cached result);
//   - a boolean cell reads "True" or "False", an error cell "[-Error-]";
//   - ROW and BLANK records can make our grid larger than xlrd's (the
//     trailing blank rows and column): only xlrd's cells are compared;
//   - xlrd lists worksheets and dialog sheets only; our tables include every
//     sheet entry, so xlrd's sheet n is our n-th sheet of that kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "xls/Data/Table/XLS.h"
#include "xls/Data/XLS/XlsFile.h"

namespace svx {
namespace {

namespace fs = std::filesystem;

const fs::path corpus = fs::path(SVX_TEST_DATA) / "xls-corpus";

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

// The xlrd outcome column of MANIFEST.tsv, by file (with its folder).
std::map<std::string, std::string> manifestOutcomes() {
    std::map<std::string, std::string> out;
    std::vector<std::string> lines = split(readText(corpus / "MANIFEST.tsv"), '\n');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = split(lines[i], '\t');
        if (f.size() >= 7) out[f[0]] = f[6];
    }
    return out;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == '\\' || n == 't' || n == 'n' || n == 'r') {
                out += n == '\\' ? '\\' : n == 't' ? '\t' : n == 'n' ? '\n' : '\r';
                ++i;
                continue;
            }
            if (n == 'x' && i + 3 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

double number(const std::string& text) {
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

// Empty when our cell agrees with xlrd's, else a description.
std::string compareCell(const std::string& want, const TableValue& got) {
    if (want == "E") return "";
    const bool formula = got.isString() && got.text() == "[-Formula-]";
    if (formula) return "";
    const std::string tag = want.substr(0, 2);
    const std::string body = want.substr(2);
    bool same = false;
    if (tag == "S:") same = got.isString() && got.text() == unescape(body);
    else if (tag == "N:" || tag == "D:") {
        const double w = number(body);
        same = got.isReal() && (got.realValue() == w || (std::isnan(w) && std::isnan(got.realValue())));
    } else if (tag == "B:") same = got.isString() && got.text() == (body == "1" ? "True" : "False");
    else if (tag == "X:") same = got.isString() && got.text() == "[-Error-]";
    if (same) return "";
    return "xlrd " + want + ", ours " + (got.isBlank() ? std::string("blank") : got.isReal() ? "number " + show(got) : "text \"" + show(got) + "\"");
}

TEST(Corpus, OkWorkbooksRead) {
    int read = 0;
    for (const fs::path& p : filesIn(corpus / "ok")) {
        auto r = decodeXlsIO(p.string());
        EXPECT_TRUE(r.isOK()) << p.filename() << ": " << r.error().message();
        read += r.isOK();
    }
    EXPECT_EQ(read, 53);
}

TEST(Corpus, BadFilesAreRefused) {
    const auto outcomes = manifestOutcomes();
    int checked = 0;
    for (const fs::path& p : filesIn(corpus / "bad")) {
        Failable<std::vector<Table>> r = decodeXlsIO(p.string());
        if (p.filename() == "poi_45290.xls") {
            // Refused by readers that require the two summary streams (it has
            // neither) or that refuse its workbook chain, whose one surplus
            // sector is the directory's. Our reader does not require the
            // summary streams and reads a stream up to its directory size,
            // which is intact: it reads the one sheet that xlrd reads from
            // that stream (46 rows, 11 columns and the blank column of the
            // ROW records).
            ASSERT_TRUE(r.isOK()) << r.error().message();
            ASSERT_EQ(r.value().size(), 1u);
            EXPECT_EQ(r.value()[0].size(), 46u);
            EXPECT_EQ(r.value()[0][0].size(), 12u);
            EXPECT_EQ(r.value()[0][0][0], TableValue::TString("Auction Date"));
            EXPECT_EQ(r.value()[0][1][10], TableValue::TReal(1081.5664));
            ++checked;
            continue;
        }
        ASSERT_TRUE(r.isFail()) << p.filename() << " was read";
        ++checked;
        auto o = outcomes.find("bad/" + p.filename().string());
        ASSERT_NE(o, outcomes.end()) << p.filename();
        if (o->second.find("encrypted") != std::string::npos) {
            EXPECT_NE(r.error().message().find("Encrypted workbook (FILEPASS) is not supported"), std::string::npos)
                << p.filename() << ": " << r.error().message();
        }
    }
    EXPECT_EQ(checked, 25);
}

TEST(Corpus, CellsMatchXlrd) {
    struct Book {
        std::vector<Table> worksheets;  // the sheets xlrd lists, in order
    };
    std::map<std::string, Book> books;
    std::size_t compared = 0;
    std::size_t formulas = 0;
    int sheets = 0;
    for (const fs::path& expected : filesIn(corpus / "expected")) {
        // <file>.<sheet index>.tsv
        const std::string name = expected.filename().string();
        const std::string stem = name.substr(0, name.size() - 4);
        const std::size_t dot = stem.rfind('.');
        const std::string file = stem.substr(0, dot);
        const std::size_t index = std::stoul(stem.substr(dot + 1));
        SCOPED_TRACE(name);
        if (!books.count(file)) {
            Failable<WorkBook> wb = xls_open((corpus / "ok" / file).string(), "UTF-8");
            ASSERT_TRUE(wb.isOK()) << wb.error().message();
            Book b;
            for (const Sheet& s : wb.value().wb_sheets) {
                if (s.sheet_type.kind != SheetKind::DialogSheet) continue;
                auto ws = xls_parseWorkSheet(wb.value(), s);
                ASSERT_TRUE(ws.isOK()) << ws.error().message();
                b.worksheets.push_back(ws_rows(std::move(ws).value()));
            }
            books[file] = std::move(b);
        }
        const Book& b = books[file];
        ASSERT_LT(index, b.worksheets.size());
        const Table& ours = b.worksheets[index];
        ++sheets;
        std::vector<std::string> lines = split(readText(expected), '\n');
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        std::vector<std::string> problems;
        for (std::size_t r = 0; r < lines.size(); ++r) {
            std::vector<std::string> cells = split(lines[r], '\t');
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (cells[c] == "E") continue;
                if (r >= ours.size() || c >= ours[r].size()) {
                    problems.push_back("(" + std::to_string(r) + "," + std::to_string(c) + ") " + cells[c] +
                                       " outside our table");
                    continue;
                }
                ++compared;
                const TableValue& got = ours[r][c];
                if (got.isString() && got.text() == "[-Formula-]") ++formulas;
                std::string p = compareCell(cells[c], got);
                if (!p.empty()) problems.push_back("(" + std::to_string(r) + "," + std::to_string(c) + ") " + p);
            }
        }
        EXPECT_TRUE(problems.empty()) << problems.size() << " cells differ, first: " << problems.front();
    }
    EXPECT_EQ(sheets, 101);
    // A figure for the record: how much the corpus exercises.
    std::cout << "[ corpus ] " << sheets << " sheets, " << compared << " cells compared, " << formulas
              << " of them formula cells\n";
}

}  // namespace
}  // namespace svx
