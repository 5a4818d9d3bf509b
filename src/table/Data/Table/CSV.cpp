/*
 * Turns semicolon-separated text into tables and tables back into such text. readTable hands a
 * file's text to CsvAssembler, which scans it once and builds the rows directly; csvTokenize,
 * parseLine and mergeCell take the same dialect apart by way of tokens, and both ways read quoted
 * runs with appendQuotedRun. On the way out, cells get their text from appendCellText, whether one
 * cell or a whole file is written. kSpecial ties the two directions together: the bytes at which
 * the assembler stops are those for which the writer quotes a text, so the two must change
 * together.
 */
#include "table/Data/Table/CSV.h"

#include <array>
#include <charconv>
#include <cstring>
#include <new>

#include "table/Data/NumberText.h"
#include "table/FileSystem.h"
#include "table/TextLiteral.h"
#include "table/Tools.h"
#include "table/Utf8.h"

namespace svx {

const std::string csvExtension = ".csv";

namespace {

// The literal of a token's text between the quote characters q: one code
// per character, a byte of no character standing for itself.
std::string literal(char q, std::string_view s) {
    LiteralWriter w(q);
    w.putText(s);
    return w.finish();
}

}  // namespace

std::string showsPrec(int d, const CsvToken& t, const std::string& rest) {
    std::string body;
    bool wrap = false;
    switch (t.kind()) {
        case CsvToken::Kind::CsvSeparator: body = "CsvSeparator"; break;
        case CsvToken::Kind::CsvNewLine: body = "CsvNewLine"; break;
        case CsvToken::Kind::CsvChar:
            body = "CsvChar " + literal('\'', t.text());
            wrap = d >= 11;
            break;
        case CsvToken::Kind::CsvQuoted:
            body = "CsvQuoted " + literal('"', t.text());
            wrap = d >= 11;
            break;
    }
    std::string out;
    if (wrap) out += '(';
    out += body;
    if (wrap) out += ')';
    out += rest;
    return out;
}

std::string show(const CsvToken& t) { return showsPrec(0, t, std::string()); }

std::string showList(const std::vector<CsvToken>& ts, const std::string& rest) {
    std::vector<std::string> parts;
    parts.reserve(ts.size());
    // show passes precedence 0, so tokens in a list stand without parentheses: [CsvChar
    // 'a',CsvSeparator].
    for (const auto& t : ts) parts.push_back(show(t));
    std::string out = "[";
    out += implode<std::string>(",", parts);
    out += ']';
    out += rest;
    return out;
}

// ---- tokens -------------------------------------------------------------------------------

std::pair<std::string, std::string> scanQuoted(char q, std::string_view s) {
    // With q a double quote, a\"b";c gives the run a"b and the rest ;c. Without a closing quote
    // the whole text is the run and the rest is empty.
    std::string run;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\\') {
            if (i + 1 < s.size() && s[i + 1] == q) {
                run += q;
                i += 2;
            } else {
                // Only this one backslash is consumed, so the next byte is judged afresh: of two
                // backslashes before a quote, the first is text and the second escapes the quote.
                run += '\\';
                i += 1;
            }
            continue;
        }
        if (c == q) return {run, std::string(s.substr(i + 1))};
        run += c;
        ++i;
    }
    return {run, std::string()};
}

namespace {

// The run text of the quoted run whose opening quote q is at s[open - 1],
// appended to `out`; gives the position after the closing quote (or the end).
size_t appendQuotedRun(char q, std::string_view s, size_t open, std::string& out) {
    size_t i = open;
    const size_t n = s.size();
    while (i < n) {
        // The plain stretch up to the next backslash or quote.
        size_t j = i;
        while (j < n && s[j] != q && s[j] != '\\') ++j;
        // Appended before the end is tested, so a run that is never closed still keeps its text.
        out.append(s.data() + i, j - i);
        if (j >= n) return n;
        if (s[j] == q) return j + 1;
        // A backslash: it escapes the quote character only.
        if (j + 1 < n && s[j + 1] == q) {
            out += q;
            i = j + 2;
        } else {
            out += '\\';
            i = j + 1;
        }
    }
    // Reached when the text ends right after the opening quote, after an escaped quote or after a
    // lone backslash.
    return n;
}

}  // namespace

std::vector<CsvToken> csvTokenize(std::string_view s) {
    std::vector<CsvToken> out;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        if (c == ';') {
            out.push_back(CsvToken::CsvSeparator());
            ++i;
        } else if (c == '"' || c == '\'') {
            std::string run;
            i = appendQuotedRun(c, s, i + 1, run);
            // An empty run still gives a token; mergeCell later turns it into a blank cell if
            // nothing else stands in the cell.
            out.push_back(CsvToken::CsvQuoted(std::move(run)));
        } else if (c == '\n') {
            out.push_back(CsvToken::CsvNewLine());
            // A pair of different line end bytes is one line end, a pair of equal ones is two: LF
            // CR LF is read as LF CR and then LF, so it ends two lines.
            i += (i + 1 < n && s[i + 1] == '\r') ? 2 : 1;
        } else if (c == '\r') {
            out.push_back(CsvToken::CsvNewLine());
            i += (i + 1 < n && s[i + 1] == '\n') ? 2 : 1;
        } else {
            const size_t len = decodeUtf8OrByte(s, i).len;
            out.push_back(CsvToken::CsvChar(std::string(s.substr(i, len))));
            i += len;
        }
    }
    return out;
}

bool isNewLine(const CsvToken& t) { return t.kind() == CsvToken::Kind::CsvNewLine; }

TableValue mergeCell(const std::vector<CsvToken>& tokens) {
    // Quoted and unquoted parts of a cell simply join: a"b;c"d gives the text ab;cd.
    std::string text;
    for (const auto& t : tokens) {
        if (t.kind() == CsvToken::Kind::CsvChar || t.kind() == CsvToken::Kind::CsvQuoted) text += t.text();
    }
    if (text.empty()) return TableValue::TBlank();
    return TableValue::TString(text);
}

TableRow parseLine(const std::vector<CsvToken>& tokens) {
    TableRow row;
    for (const auto& part :
         splitWith([](const CsvToken& t) { return t.kind() == CsvToken::Kind::CsvSeparator; }, tokens))
        row.push_back(mergeCell(part));
    return row;
}

// ---- the one-pass reader ---------------------------------------------------------------------

namespace {

// Bytes that end a plain stretch of a cell.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> t{};
    // All five are ASCII, so none of them occurs inside a longer UTF-8 character and the scan can
    // go byte by byte. Look-ups cast to unsigned char, as a byte from 128 up is negative where
    // char is signed and would index outside the array.
    t[static_cast<unsigned char>(';')] = true;
    t[static_cast<unsigned char>('"')] = true;
    t[static_cast<unsigned char>('\'')] = true;
    t[static_cast<unsigned char>('\n')] = true;
    t[static_cast<unsigned char>('\r')] = true;
    return t;
}();

// Collects the cells and rows of the text. A cell's text is a view into the
// text while it is one plain stretch; quoted runs move it to a buffer.
class CsvAssembler {
public:
    // With a buffer, the text before each finished line is given back to it
    // now and then.
    explicit CsvAssembler(std::string_view s, TextBuffer* buffer = nullptr) : s_(s), source_(buffer) {}

    // Jumps from special byte to special byte: the stretch between goes to addPlain, then the byte
    // itself ends a cell, ends a line or opens a quoted run. The line a;"b;c" gives the cells a
    // and b;c. The state is not reset at the end, so an object serves for one run.
    Table run() {
        const size_t n = s_.size();
        const char* d = s_.data();
        size_t i = 0;
        while (i < n) {
            size_t j = i;
            while (j < n && !kSpecial[static_cast<unsigned char>(d[j])]) ++j;
            if (j > i) {
                addPlain(s_.substr(i, j - i));
                // The text ended within a plain stretch, so there is no special byte at j to read.
                if (j >= n) break;
            }
            const char c = d[j];
            if (c == ';') {
                // Set even though no cell text was seen: a line of a lone ";" gives a row of one
                // blank cell, an empty line gives an empty row.
                lineHasTokens_ = true;
                finishCell();
                i = j + 1;
            } else if (c == '"' || c == '\'') {
                lineHasTokens_ = true;
                // Set for an empty run too, so a;"" gives two cells, the second blank, while a;
                // gives one.
                cellHasTokens_ = true;
                // Must come before the run is read: in a"b" the a is still only a view, and the
                // run is appended to the buffer that has to hold it first.
                toBuffer();
                i = appendQuotedRun(c, s_, j + 1, buffer_);
            } else {
                finishLine();
                if (c == '\n')
                    i = (j + 1 < n && d[j + 1] == '\r') ? j + 2 : j + 1;
                else
                    i = (j + 1 < n && d[j + 1] == '\n') ? j + 2 : j + 1;
                // Done only after a finished line, when its cells hold copies of their texts and
                // the scan never looks before i again. The step of 4 MiB (4194304 bytes) keeps the
                // calls rare.
                if (source_ && i - released_ >= kReleaseStep) {
                    source_->releaseBefore(i);
                    released_ = i;
                }
            }
        }
        // A last line without line end; a line end at the very end adds no line.
        if (lineHasTokens_) finishLine();
        // The table is a member, so a plain return would copy all of it.
        return std::move(table_);
    }

private:
    void addPlain(std::string_view v) {
        lineHasTokens_ = true;
        cellHasTokens_ = true;
        // After a quoted run the rest of the cell must follow it in the buffer: "a"b gives ab.
        if (inBuffer_) {
            buffer_.append(v);
        } else if (view_.empty()) {
            view_ = v;
        } else {
            toBuffer();
            buffer_.append(v);
        }
    }
    void toBuffer() {
        // A second quoted run in the same cell must not overwrite the first: "a""b" gives ab.
        if (inBuffer_) return;
        buffer_.assign(view_);
        view_ = {};
        inBuffer_ = true;
    }
    void finishCell() {
        const std::string_view text = inBuffer_ ? std::string_view(buffer_) : view_;
        // TString copies the bytes, so the view and the buffer can be reset right after.
        row_.push_back(text.empty() ? TableValue::TBlank() : TableValue::TString(text));
        view_ = {};
        buffer_.clear();
        inBuffer_ = false;
        cellHasTokens_ = false;
    }
    void finishLine() {
        // A cell ends the line unless the line ended right after a separator.
        if (lineHasTokens_ && cellHasTokens_) finishCell();
        // The cells are moved into a vector made for just their number, while row_ keeps its
        // capacity for the next line.
        table_.emplace_back(std::make_move_iterator(row_.begin()), std::make_move_iterator(row_.end()));
        row_.clear();
        lineHasTokens_ = false;
        cellHasTokens_ = false;
    }

    static constexpr size_t kReleaseStep = 4u << 20;

    // Not owned: the text must outlive run.
    std::string_view s_;
    TextBuffer* source_;
    size_t released_ = 0;
    Table table_;
    TableRow row_;
    // Holds the cell's text only while inBuffer_ is false; after that buffer_ does.
    std::string_view view_;
    std::string buffer_;
    bool inBuffer_ = false;
    bool lineHasTokens_ = false;
    bool cellHasTokens_ = false;
};

}  // namespace

Table parseCsvText(std::string_view text, TextBuffer* source) { return CsvAssembler(text, source).run(); }

std::string tableExtension(CSV) { return csvExtension; }

Failable<Table> readTable(CSV, const std::string& path) {
    // Outside the try, so errors of the reading itself pass on unchanged; only memory running out
    // while the table is built is reported as outOfMemory.
    TextBuffer text = TextBuffer::read(path);
    try {
        return OK(parseCsvText(text.text(), &text));
    } catch (const std::bad_alloc&) {
        throw outOfMemory(path);
    }
}

// ---- writing -----------------------------------------------------------------------------

namespace {

void appendCellText(std::string& out, const TableValue& v) {
    switch (v.kind()) {
        case TableValue::Kind::TBlank: return;
        case TableValue::Kind::TInt: {
            // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room
            // enough.
            char buf[24];
            out.append(buf, std::to_chars(buf, buf + sizeof buf, v.intValue()).ptr);
            return;
        }
        case TableValue::Kind::TReal: {
            // Only the number just added gets its comma; earlier cells in out keep their points:
            // after a.b; the decimal 1.5 gives a.b;1,5.
            const size_t start = out.size();
            appendDecimalText(out, v.realValue());
            for (size_t k = start; k < out.size(); ++k)
                if (out[k] == '.') out[k] = ',';
            return;
        }
        case TableValue::Kind::TString: break;
    }
    const std::string_view s = v.text();
    bool special = false;
    for (char c : s) {
        if (kSpecial[static_cast<unsigned char>(c)]) {
            special = true;
            break;
        }
    }
    // Backslashes need no care here, as the reader gives them a meaning only inside a quoted run.
    if (!special) {
        out.append(s);
        return;
    }
    // Backslashes that end the text stay outside the run: before the closing
    // quote they would escape it.
    size_t body = s.size();
    while (body > 0 && s[body - 1] == '\\') --body;
    out += '"';
    for (size_t k = 0; k < body; ++k) {
        if (s[k] == '"') out += '\\';
        out += s[k];
    }
    out += '"';
    out.append(s.substr(body));
}

}  // namespace

void appendCsvLine(std::string& out, std::span<const TableValue> cells) {
    appendCsvLineOf(out, cells.size(), [cells](std::size_t k) { return &cells[k]; });
}

void appendCsvCell(std::string& out, const TableValue& v) { appendCellText(out, v); }

std::string csvCellText(const TableValue& v) {
    std::string out;
    appendCellText(out, v);
    return out;
}

std::string csvImplode(const std::string& first, const std::vector<std::string>& rest) {
    // The texts are joined as they are, so one that holds ";" must have been through csvCellText
    // before.
    std::vector<std::string> all;
    all.reserve(rest.size() + 1);
    all.push_back(first);
    all.insert(all.end(), rest.begin(), rest.end());
    return implode<std::string>(";", all);
}

std::string csvLine(const TableRow& row) {
    std::string out;
    appendCsvLine(out, row);
    return out;
}

std::string showTable(CSV, const Table& table) { return showTableLines(CSV{}, table).text; }

std::string_view CsvText::line(std::size_t k) const {
    const std::size_t begin = k == 0 ? 0 : lineEnds[k - 1] + 1;
    return std::string_view(text).substr(begin, lineEnds[k] - begin);
}

CsvText showTableLines(CSV, const Table& table) {
    CsvText out;
    out.lineEnds.reserve(table.size());
    for (const auto& row : table) {
        appendCsvLine(out.text, row);
        // Taken before the LF is added, so it is the LF's position. Counting LFs in the text would
        // not find the rows, as a quoted cell may hold some.
        out.lineEnds.push_back(out.text.size());
        out.text += '\n';
    }
    return out;
}

void writeCsvLines(const std::string& path, std::size_t count,
                   const std::function<void(std::string&, std::size_t)>& appendLine) {
    TextFileWriter w(path);
    std::string chunk;
    chunk.reserve(1 << 16);
    for (std::size_t k = 0; k < count; ++k) {
        // The chunk may already hold earlier lines, so appendLine must only append to it.
        appendLine(chunk, k);
        chunk += '\n';
        if (chunk.size() >= (1 << 16)) {
            w.write(chunk);
            chunk.clear();
        }
    }
    w.write(chunk);
    // Comes after the last chunk; an exception from appendLine leaves the function without
    // reaching it.
    w.commit();
}

void writeTable(CSV, const std::string& path, const Table& table) {
    writeCsvLines(path, table.size(), [&table](std::string& out, std::size_t k) { appendCsvLine(out, table[k]); });
}

// ---- reading back -----------------------------------------------------------------------

bool csvReadsBackAsWritten(const CsvText& written) { return isValidUtf8(written.text); }

std::string_view csvLineAsReadBack(std::string_view line) {
    // One ";" only, as the reader leaves out just one cell: a;; reads back as a and a blank, which
    // write a;. A ";" at the end of a written line is a separator, since a quoted text never ends
    // in one.
    if (!line.empty() && line.back() == ';') line.remove_suffix(1);
    return line;
}

TableValue csvCellAsReadBack(const TableValue& v) {
    // An empty text writes nothing, just like a blank, so it comes back as one; other texts are
    // quoted where needed and come back unchanged.
    if (v.isString()) return v.text().empty() ? TableValue::TBlank() : v;
    if (v.isBlank()) return v;
    return TableValue::TString(csvCellText(v));
}

}  // namespace svx
