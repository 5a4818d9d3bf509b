// Reads a workbook with the .xls reader and prints every sheet, one line per
// row, cells separated by TAB:
//   E          blank
//   S:<text>   text; \\ \t \n \r as two characters, other control
//              characters as \xHH
//   N:<number> number, the shortest text that reads back as the same double
// Each sheet starts with a line
//   #sheet<TAB>index=<i><TAB>type=<type byte><TAB>name=<name><TAB>rows=<n><TAB>cols=<m>
// On a failure the message goes to standard error and the exit code is 1.
//
//   xlsdump FILE.xls          every sheet
//   xlsdump --quiet FILE.xls  only reads the file into tables (as every
//                             loader of the program does), prints the
//                             number of sheets and cells and ends without
//                             freeing the tables; for timing

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "xls/Data/Table/XLS.h"
#include "xls/Data/XLS/XlsFile.h"
#include "xls/Data/XLS/Types/XlsText.h"

namespace {

using namespace svx;

void put(std::string& out, const TableValue& v) {
    switch (v.kind()) {
        case TableValue::Kind::TBlank:
            out += 'E';
            return;
        case TableValue::Kind::TString:
            out += "S:";
            for (char ch : v.text()) {
                const auto c = static_cast<unsigned char>(ch);
                if (ch == '\\') out += "\\\\";
                else if (ch == '\t') out += "\\t";
                else if (ch == '\n') out += "\\n";
                else if (ch == '\r') out += "\\r";
                else if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else out += ch;
            }
            return;
        case TableValue::Kind::TInt:
            out += "N:" + std::to_string(v.intValue());
            return;
        case TableValue::Kind::TReal: {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, v.realValue());
            out += "N:";
            out.append(buf, r.ptr);
            return;
        }
    }
}

int sheetTypeByte(const SheetType& t) {
    switch (t.kind) {
        case SheetKind::DialogSheet: return 0;
        case SheetKind::MacroSheet: return 1;
        case SheetKind::ChartSheet: return 2;
        case SheetKind::VisualBasicSheet: return 6;
        case SheetKind::UnknownSheet: return t.unknownValue;
    }
    return -1;
}

// The name as stored: a count byte, in BIFF8 an option byte (bit 0: two
// bytes per character), then the characters; in BIFF5 code-page bytes.
std::string sheetName(const WorkBook& book, const ByteString& raw) {
    if (raw.empty()) return std::string();
    const std::size_t n = raw[0];
    std::string_view rest = raw.view().substr(1);
    if (book.wb_is5ver) return decodeCodePageText(rest.substr(0, n), book.wb_codepage);
    if (rest.empty()) return std::string();
    const bool wide = (rest[0] & 1) != 0;
    rest = rest.substr(1);
    return wide ? utf16leToUtf8(rest.substr(0, 2 * n)) : latin1ToUtf8(rest.substr(0, n));
}

int quiet(const std::string& path) {
    Failable<std::vector<Table>> tables = decodeXlsIO(path);
    if (tables.isFail()) {
        std::fprintf(stderr, "%s\n", tables.error().message().c_str());
        return 1;
    }
    std::size_t cells = 0;
    for (const Table& t : tables.value())
        for (const TableRow& row : t) cells += row.size();
    std::printf("sheets=%zu cells=%zu\n", tables.value().size(), cells);
    // The timing is of reading the workbook into tables; the tables are left
    // to the end of the process instead of being taken apart cell by cell.
    std::fflush(stdout);
    std::_Exit(0);
}

int dump(const std::string& path) {
    // The steps of decodeXlsIO, keeping the sheet entries for the headers.
    Failable<WorkBook> opened = xls_open(path, "UTF-8");
    if (opened.isFail()) {
        std::fprintf(stderr, "%s\n", opened.error().message().c_str());
        return 1;
    }
    const WorkBook& book = opened.value();
    Failable<std::vector<Table>> decoded = decodeXlsWorkBook(book);
    if (decoded.isFail()) {
        std::fprintf(stderr, "%s\n", decoded.error().message().c_str());
        return 1;
    }
    const std::vector<Table>& tables = decoded.value();
    std::string out;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const Sheet& sheet = book.wb_sheets[i];
        const Table& t = tables[i];
        out += "#sheet\tindex=" + std::to_string(i) + "\ttype=" + std::to_string(sheetTypeByte(sheet.sheet_type)) +
               "\tname=" + sheetName(book, sheet.sheet_name) + "\trows=" + std::to_string(t.size()) +
               "\tcols=" + std::to_string(t.empty() ? 0 : t[0].size()) + "\n";
        for (const TableRow& row : t) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (c) out += '\t';
                put(out, row[c]);
            }
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool beQuiet = false;
    std::string path;
    for (const std::string& a : args) {
        if (a == "--quiet") beQuiet = true;
        else path = a;
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: xlsdump [--quiet] FILE.xls\n");
        return 2;
    }
    try {
        return beQuiet ? quiet(path) : dump(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
