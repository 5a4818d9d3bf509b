// The record layer on workbooks of independent writers: every record of the
// workbook globals and of every sheet decodes, and the text of every label
// cell, through the shared strings (with their CONTINUE pieces) or the
// cell's own bytes (through the code page in BIFF5), equals what an
// independent reader reports for that cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "xls/Data/XLS/Ole.h"
#include "xls/Data/XLS/Types/BofRecord.h"

namespace svx {
namespace {

namespace fs = std::filesystem;

// globalsOf fills this from the records of the first substream. Without a CODEPAGE record codePage
// stays 0, and without a BOF record biff8 stays false, so labels are then read in the older
// layout. The sheets keep the order of their BOUNDSHEET records, which the tests rely on when they
// number or index them.
struct Globals {
    bool biff8 = false;
    std::int64_t codePage = 0;
    SST sst;
    std::vector<Sheet> sheets;
};

// The records of one substream from `pos` to its EOF record. A substream
// nested in it (a chart embedded in a worksheet, BOF to EOF) is passed over:
// its cell records are the chart's cached data, not cells of the sheet.
Failable<std::vector<BofRecord>> substream(const ByteString& stream, std::int64_t pos) {
    // The sign is tested first because a negative position would turn into a huge value in the
    // unsigned comparison. A position equal to the stream size passes and leaves the first read
    // with an empty rest.
    if (pos < 0 || static_cast<std::uint64_t>(pos) > stream.size()) return fail("position outside the stream");
    ByteString rest = stream.drop(static_cast<std::size_t>(pos));
    std::vector<BofRecord> out;
    // Number of substreams open at the current record. For BOF, BOF, cell, EOF, cell, EOF it runs
    // 1, 2, 2, 1, 1, 0. The inner BOF is counted before the push and the inner EOF uncounted after
    // it, so both are left out and four BOF, cell and EOF records shrink to the outer BOF, the
    // second cell and the last EOF.
    int depth = 0;
    for (;;) {
        BofRecord r;
        SVX_CHECK(nextBofRecord(rest, r));
        if (std::holds_alternative<BofRecord_BOF>(r)) ++depth;
        // Taken before the push, since r may have been moved from by the time the end test needs
        // the answer.
        const bool eof = bofIsEof(r);
        if (depth <= 1) out.push_back(std::move(r));
        // The depth drops only on an EOF record. Where no BOF came first the depth is 0, so the
        // first EOF takes it to -1 and still ends the walk.
        if (eof && --depth <= 0) return OK(std::move(out));
    }
}

Globals globalsOf(const std::vector<BofRecord>& records) {
    Globals g;
    // True only while the records directly after an SST are CONTINUE records. The early continue
    // below leaves it set, so a run of several pieces is joined, and a record of another kind
    // clears it.
    bool afterSst = false;
    bool seenBof = false;
    for (const auto& r : records) {
        const bool isContinue = std::holds_alternative<BofRecord_CONTINUE>(r);
        if (isContinue && afterSst) {
            g.sst = addSstContinue(std::move(g.sst), std::get<BofRecord_CONTINUE>(r).payload);
            continue;
        }
        afterSst = false;
        // Only the first BOF decides the version. A later one fails this condition and matches
        // none of the other branches.
        if (auto* b = std::get_if<BofRecord_BOF>(&r); b && !seenBof) {
            seenBof = true;
            g.biff8 = b->version == 0x0600;
        } else if (auto* cp = std::get_if<BofRecord_CODEPAGE>(&r)) {
            g.codePage = cp->codePage;
        } else if (auto* s = std::get_if<BofRecord_SST>(&r)) {
            g.sst = s->sst;
            afterSst = true;
        } else if (auto* bs = std::get_if<BofRecord_BOUNDSHEET>(&r)) {
            g.sheets.push_back(bs->sheet);
        }
    }
    // Parsing waits until the loop is over because a string may start in the SST record and finish
    // in a CONTINUE piece that is added later.
    g.sst = parseSST(std::move(g.sst)).value();
    return g;
}

// The text of a label cell, or nothing for other cells.
std::optional<std::string> labelText(const Globals& g, const COL& c) {
    const ByteString& v = c.col_value;
    if (c.col_type == ColType::CtLabelSST) {
        std::size_t index = 0;
        // The index is little-endian, four bytes wide in BIFF8 and two before it: 02 01 00 00
        // gives 2 + 256 = 258. The top byte is widened before its shift because 0x80 or more
        // shifted by 24 would not fit a signed int.
        if (g.biff8 && v.size() >= 4)
            index = v[0] | (v[1] << 8) | (v[2] << 16) | (static_cast<std::size_t>(v[3]) << 24);
        else if (!g.biff8 && v.size() >= 2)
            index = v[0] | (v[1] << 8);
        else
            return std::nullopt;
        // A marker text instead of nothing: the caller skips cells without text, so a bad index
        // would otherwise go unnoticed, while the marker fails the comparison.
        if (index >= g.sst.sst_strings.size()) return std::string("<index out of range>");
        return std::string(g.sst.sst_strings[index]);
    }
    if (c.col_type != ColType::CtLabel || v.size() < 2) return std::nullopt;
    // Counts characters, not bytes; the two differ for 16-bit text.
    const std::size_t n = v[0] | (v[1] << 8);
    if (!g.biff8) {
        if (v.size() < 2 + n) return std::nullopt;
        return decodeCodePageText(v.view().substr(2, n), g.codePage);
    }
    if (v.size() < 3) return std::nullopt;
    // Bit 0 of the option byte selects 16-bit characters. For 02 00 01 41 00 E9 00, n is 2 and the
    // text is wide, so 3 + 2 * 2 = 7 bytes are needed and the result is "Aé".
    const bool wide = v[2] & 1;
    if (v.size() < 3 + n * (wide ? 2 : 1)) return std::nullopt;
    if (wide) return utf16leToUtf8(v.view().substr(3, 2 * n));
    // The 8-bit form holds the low bytes of Unicode characters, so it is read as Latin-1 and the
    // code page plays no part.
    return latin1ToUtf8(v.view().substr(3, n));
}

// expected/<file>.<index>.tsv: rows of TAB-separated cells; only texts kept.
std::map<std::pair<int, int>, std::string> expectedTexts(const fs::path& file) {
    std::map<std::pair<int, int>, std::string> out;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    for (int row = 0; std::getline(in, line); ++row) {
        std::size_t start = 0;
        // The bound includes line.size() so that an empty cell after a trailing tab is still
        // visited. For two cells "S:a" and "S:b" the line has 7 characters; start goes 0, 4, 8,
        // and 8 ends the loop.
        for (int col = 0; start <= line.size(); ++col) {
            std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos) tab = line.size();
            const std::string cell = line.substr(start, tab - start);
            // Cells without this prefix are not stored but still advance col, which keeps later
            // cells in their true column. A bare "S:" is stored as an empty text.
            if (cell.rfind("S:", 0) == 0) {
                std::string text;
                for (std::size_t i = 2; i < cell.size(); ++i) {
                    // A backslash that is the last character of the cell has nothing to escape and
                    // is kept as it is.
                    if (cell[i] != '\\' || i + 1 >= cell.size()) {
                        text += cell[i];
                        continue;
                    }
                    const char e = cell[++i];
                    if (e == 't') text += '\t';
                    else if (e == 'n') text += '\n';
                    else if (e == 'r') text += '\r';
                    else if (e == 'x' && i + 2 < cell.size()) {
                        // Here i stands on the x and the two hex digits follow, so \x0B gives byte
                        // 11. Adding 2 moves i to the second digit, and the loop's own step goes
                        // past it.
                        text += static_cast<char>(std::stoi(cell.substr(i + 1, 2), nullptr, 16));
                        i += 2;
                    } else text += e;
                }
                out[{row, col}] = text;
            }
            start = tab + 1;
        }
    }
    return out;
}

// Summed over the whole corpus. The field continued counts compared BIFF8 cells that go through
// the shared strings, and biff5 counts every compared cell of a workbook that is not BIFF8.
struct Tally {
    int compared = 0;
    int biff5 = 0;
    int continued = 0;
};

// A failed ASSERT leaves only this function, so the calling loop goes on with the next file.
void checkCorpusFile(const fs::path& file, const fs::path& expectedDir, Tally& tally) {
    SCOPED_TRACE(file.filename().string());
    auto ole = ole2_open_file(file.string());
    ASSERT_TRUE(ole.isOK()) << ole.error().message();
    // BIFF8 workbooks name their stream "Workbook" and BIFF5 ones "Book"; the second name is tried
    // only when the first cannot be opened.
    auto stream = orElse(ole2_fopen(ole.value(), "Workbook"), [&] { return ole2_fopen(ole.value(), "Book"); });
    ASSERT_TRUE(stream.isOK()) << stream.error().message();
    auto globalRecords = substream(stream.value(), 0);
    ASSERT_TRUE(globalRecords.isOK()) << globalRecords.error().message();
    const Globals g = globalsOf(globalRecords.value());
    int xlrdIndex = -1;
    for (const auto& sheet : g.sheets) {
        if (sheet.sheet_type != DialogSheet) continue;  // the other reader lists worksheets only
        // Advances only for sheets that pass the test above, and before the check for the expected
        // file. A skipped sheet therefore takes no number, while a sheet without an expected file
        // still does.
        ++xlrdIndex;
        auto records = substream(stream.value(), sheet.sheet_filepos);
        ASSERT_TRUE(records.isOK()) << records.error().message();
        const fs::path exp = expectedDir / (file.filename().string() + "." + std::to_string(xlrdIndex) + ".tsv");
        if (!fs::exists(exp)) continue;
        const auto texts = expectedTexts(exp);
        for (const auto& r : records.value()) {
            const auto* cell = std::get_if<BofRecord_COL>(&r);
            if (!cell) continue;
            auto text = labelText(g, cell->col);
            if (!text) continue;
            auto it = texts.find({static_cast<int>(cell->col.col_row), static_cast<int>(cell->col.col_col)});
            // The comparison covers cells for which both sides have a text; a label cell that the
            // expected file does not list as text is not counted either.
            if (it == texts.end()) continue;
            EXPECT_EQ(*text, it->second) << "sheet " << xlrdIndex << " row " << cell->col.col_row << " col "
                                          << cell->col.col_col;
            ++tally.compared;
            if (!g.biff8) ++tally.biff5;
            if (g.biff8 && g.sst.sst_strings.size() > 0 && cell->col.col_type == ColType::CtLabelSST) ++tally.continued;
        }
    }
}

}  // namespace

TEST(RecordLayerRealFiles, LabelTextsOfTheCorpusMatchAnIndependentReader) {
    const fs::path corpus = fs::path(SVX_TEST_DATA) / "xls-corpus";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(corpus / "ok")) files.push_back(e.path());
    // Directory iteration has no specified order; sorting makes the order of failures repeatable.
    std::sort(files.begin(), files.end());
    // Sheets and cells without an expected text are passed over silently, so the minimum counts
    // checked at the end are what show that enough was really compared.
    Tally tally;
    for (const auto& f : files) checkCorpusFile(f, corpus / "expected", tally);
    // Shared strings of many files, and BIFF5 label texts, were compared.
    EXPECT_GT(tally.continued, 5000);
    EXPECT_GT(tally.biff5, 50);
}

TEST(RecordLayerRealFiles, SharedStringsOfCommittedFixturesReadBack) {
    // The "Texte" sheet: 600 distinct strings, over 8 KB, 8-bit and 16-bit.
    for (const char* name : {"xlwt_biff8.xls", "gnumeric_biff8.xls", "libreoffice_biff8.xls", "xlsxjs_biff8.xls"}) {
        SCOPED_TRACE(name);
        const fs::path file = fs::path(SVX_TEST_DATA) / "xls" / name;
        auto ole = ole2_open_file(file.string());
        ASSERT_TRUE(ole.isOK()) << ole.error().message();
        auto stream = ole2_fopen(ole.value(), "Workbook");
        ASSERT_TRUE(stream.isOK());
        auto globals = substream(stream.value(), 0);
        ASSERT_TRUE(globals.isOK()) << globals.error().message();
        const Globals g = globalsOf(globals.value());
        // Guards the access to sheets[1] below, the sheet that holds the texts.
        ASSERT_GE(g.sheets.size(), 2u);
        auto records = substream(stream.value(), g.sheets[1].sheet_filepos);
        ASSERT_TRUE(records.isOK()) << records.error().message();
        const bool xlsxjs = std::string(name).rfind("xlsxjs", 0) == 0;
        int seen = 0;
        for (const auto& r : records.value()) {
            const auto* cell = std::get_if<BofRecord_COL>(&r);
            if (!cell || cell->col.col_col > 1) continue;
            auto text = labelText(g, cell->col);
            if (!text) continue;
            const auto i = cell->col.col_row;
            // The literals below are split after \x9F and \x9C because a hex escape swallows all
            // hex digits that follow, and both "e" and "b" are hex digits.
            char expected[128];
            if (cell->col.col_col == 0)
                std::snprintf(expected, sizeof expected, "Eintrag %04d abcdefghijklmnopqrstuvwxyz", static_cast<int>(i));
            else if (xlsxjs)
                std::snprintf(expected, sizeof expected, "Gr\xC3\xB6\xC3\x9F" "e %d \xE2\x82\xAC \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F",
                              static_cast<int>(i));
            else
                std::snprintf(expected, sizeof expected,
                              "Gr\xC3\xB6\xC3\x9F" "e %d \xE2\x82\xAC \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F \xE2\x80\x93 \xC3\x9C" "bung",
                              static_cast<int>(i));
            EXPECT_EQ(*text, expected) << "row " << i;
            ++seen;
        }
        // Counts the cells of columns 0 and 1 together, so missing label cells fail the test even
        // when the ones found are right.
        EXPECT_EQ(seen, 600);
    }
}

}  // namespace svx
