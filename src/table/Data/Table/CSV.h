#pragma once
// The CSV dialect in which the program reads and writes its tables: one line
// per row, cells separated by ";". On input a double quote or an apostrophe
// opens a quoted run up to the same quote character, in which ";" and line
// ends are text and a backslash before that quote character escapes it; LF,
// CR, CR LF and LF CR each end a line; every cell is read as text. On output
// decimals are written with a decimal comma, and a cell text that the reader
// would not give back as it is (one holding ";", CR, LF, a double quote or an
// apostrophe) is written as a quoted run, so that the reader gives that text
// back whole. A table written does not always read back as the same cells:
// the reader gives texts only, and no cell after a ";" that ends a line (a
// row of 7, 1.5 and an empty text is written "7;1,5;" and reads back as the
// texts "7" and "1,5"). "Reading back what was written" below says what
// comes back.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/Control/Failable.h"
#include "table/Data/Table.h"
#include "table/Data/TableValue.h"

namespace svx {

// The format tag.
struct CSV {
    friend bool operator==(CSV, CSV) { return true; }
};

// ".csv"
extern const std::string csvExtension;

// ---- tokens ---------------------------------------------------------------------

class CsvToken {
public:
    enum class Kind { CsvSeparator, CsvChar, CsvQuoted, CsvNewLine };

    static CsvToken CsvSeparator() { return CsvToken(Kind::CsvSeparator, {}); }
    // One character, given as its UTF-8 bytes (one byte where the text is no UTF-8).
    static CsvToken CsvChar(std::string ch) { return CsvToken(Kind::CsvChar, std::move(ch)); }
    static CsvToken CsvQuoted(std::string text) { return CsvToken(Kind::CsvQuoted, std::move(text)); }
    static CsvToken CsvNewLine() { return CsvToken(Kind::CsvNewLine, {}); }

    Kind kind() const { return kind_; }
    // The character of CsvChar, the run text of CsvQuoted, empty otherwise.
    const std::string& text() const { return text_; }

    friend bool operator==(const CsvToken&, const CsvToken&) = default;

private:
    CsvToken(Kind k, std::string t) : kind_(k), text_(std::move(t)) {}
    Kind kind_;
    std::string text_;
};

// "CsvSeparator", "CsvNewLine", "CsvChar 'c'", "CsvQuoted \"text\"" with the
// usual literal escapes; the last two in parentheses at precedence 11 or more.
std::string showsPrec(int precedence, const CsvToken& t, const std::string& rest);
std::string show(const CsvToken& t);
// "[" the tokens "," separated "]" then the rest.
std::string showList(const std::vector<CsvToken>& ts, const std::string& rest);

std::vector<CsvToken> csvTokenize(std::string_view text);
bool isNewLine(const CsvToken& t);
// The quoted run after an opening quote q: (run text, text after the closing quote).
std::pair<std::string, std::string> scanQuoted(char q, std::string_view s);
// The tokens of one line, cut at the separators, one cell per part.
TableRow parseLine(const std::vector<CsvToken>& tokens);
// The texts of a cell's tokens joined; blank when that text is empty.
TableValue mergeCell(const std::vector<CsvToken>& tokens);

class TextBuffer;

// The table of a text: the same rows as tokenizing, cutting the tokens into
// lines and every line into its row, computed in one pass. When the text is
// that of a buffer, the text before each finished line is given back to the
// buffer now and then (reading a file, whose text is not needed again).
Table parseCsvText(std::string_view text, TextBuffer* source = nullptr);

// ---- the format's operations ------------------------------------------------------

std::string tableExtension(CSV);
// Reads the file as text (UTF-8, else Windows-1252; CR LF as LF) and yields
// every line as a row; never a failure value. FileSystemError when the file
// cannot be read (missing, a folder, no access) or its table does not fit in
// memory ("not enough memory to read the file").
Failable<Table> readTable(CSV, const std::string& path);

// ---- writing ---------------------------------------------------------------------

// The text of one cell: blank "", numbers as their number texts with "," for
// ".", texts as they are unless they hold ";", CR, LF, a double quote or an
// apostrophe: then as a double-quoted run with a backslash before each double
// quote inside it (backslashes that end the text follow the closing quote,
// where they cannot escape it).
std::string csvCellText(const TableValue& v);
// The same text appended to `out`.
void appendCsvCell(std::string& out, const TableValue& v);
// The texts joined with ";".
std::string csvImplode(const std::string& first, const std::vector<std::string>& rest);
// A row as one line, without line end.
std::string csvLine(const TableRow& row);
// The same line appended to `out`.
void appendCsvLine(std::string& out, std::span<const TableValue> cells);
// The line of `count` cells appended to `out`, cell k given by cellAt(k) as
// a pointer, null for a blank cell.
template <class CellAt>
void appendCsvLineOf(std::string& out, std::size_t count, CellAt&& cellAt) {
    for (std::size_t k = 0; k < count; ++k) {
        if (k) out += ';';
        if (const TableValue* v = cellAt(k)) appendCsvCell(out, *v);
    }
}
// Every row's line followed by LF.
std::string showTable(CSV, const Table& table);
// Writes showTable's text as a text file (CR LF line ends), produced while it
// is written. FileSystemError when the file cannot be written.
void writeTable(CSV, const std::string& path, const Table& table);

// showTable's text, with the end of every row's line in it.
struct CsvText {
    std::string text;
    std::vector<std::size_t> lineEnds;  // where each row's line ends (at its LF)

    std::size_t lines() const { return lineEnds.size(); }
    // The line of row k, without its LF.
    std::string_view line(std::size_t k) const;
};
CsvText showTableLines(CSV, const Table& table);
// Writes a text file of `count` lines as writeTable does, the text of line
// k (without its line end) appended to the text by appendLine(text, k).
void writeCsvLines(const std::string& path, std::size_t count,
                   const std::function<void(std::string&, std::size_t)>& appendLine);

// ---- reading back what was written ---------------------------------------------------
// A table the writer wrote reads back as rows of cells that write the same
// lines again, with one exception: the reader gives no cell after a ";"
// that ends a line, so such a line is written again without it. The cells
// do not all come back as they were: the reader gives texts only. While the
// written text is valid UTF-8, the reader gives back each cell as
// csvCellAsReadBack gives it, and the rows write the lines of
// csvLineAsReadBack; otherwise it decodes the whole file as Windows-1252,
// and other texts come back.

// Whether the written text is valid UTF-8.
bool csvReadsBackAsWritten(const CsvText& written);
// A written line as the row read back from it writes it: without a last ";".
std::string_view csvLineAsReadBack(std::string_view line);
// Blank for a cell written as no text, else the text written for it (a
// number with "," for ".", a text as it is).
TableValue csvCellAsReadBack(const TableValue& v);

}  // namespace svx
