/*
 * Turns the payloads of window, row and single-cell records into structs, and prints these and the
 * summary and column structures as text. The readers take fields strictly in payload order through
 * a PayloadReader, whose result hands back the unread bytes with the record or the failure of a
 * short payload. Cell values stay raw bytes here; decoding them needs the workbook and happens
 * elsewhere. The printers build a record text, let parenAt decide on parentheses and then append
 * the caller's rest.
 */
#include "xls/Data/XLS/Types/XlsStruct.h"

#include "xls/Data/XLS/Types/PayloadReader.h"

namespace svx {

namespace {
// Precedence 0 keeps a negative field bare, as in "cid_width = -5", since a field value needs no
// parentheses of its own.
std::string num(std::int64_t v) { return showInteger(0, v); }
}  // namespace

// ---- WINDOW1 ------------------------------------------------------------------

Parsed<Wind1> readWind1(ByteString payload) {
    PayloadReader r(std::move(payload));
    Wind1 w;
    // The order of these nine reads is the record layout; moving one shifts every field after it.
    w.wind1_xWn = r.word();
    w.wind1_yWn = r.word();
    w.wind1_dxWn = r.word();
    w.wind1_dyWn = r.word();
    w.wind1_grbit = r.word();
    w.wind1_itabCur = r.word();
    w.wind1_itabFirst = r.word();
    w.wind1_ctabSel = r.word();
    w.wind1_wTabRatio = r.word();
    return std::move(r).result(w);
}

std::string showsPrec(int d, const Wind1& w, const std::string& rest) {
    std::string s = "Wind1 {wind1_xWn = " + num(w.wind1_xWn) + ", wind1_yWn = " + num(w.wind1_yWn) +
                    ", wind1_dxWn = " + num(w.wind1_dxWn) + ", wind1_dyWn = " + num(w.wind1_dyWn) +
                    ", wind1_grbit = " + num(w.wind1_grbit) + ", wind1_itabCur = " + num(w.wind1_itabCur) +
                    ", wind1_itabFirst = " + num(w.wind1_itabFirst) + ", wind1_ctabSel = " + num(w.wind1_ctabSel) +
                    ", wind1_wTabRatio = " + num(w.wind1_wTabRatio) + "}";
    // The parentheses enclose the record only; rest follows the closing one.
    return parenAt(d, std::move(s)) + rest;
}

// ---- ROW --------------------------------------------------------------------------

Parsed<ROW> readRow(ByteString payload) {
    PayloadReader r(std::move(payload));
    ROW row;
    row.row_index = r.word();
    row.row_fcell = r.word();
    row.row_lcell = r.word();
    row.row_height = r.word();
    // The unused words are read and kept too, because the flags and the format index lie behind
    // them.
    row.row_notused1 = r.word();
    row.row_notused2 = r.word();
    row.row_flags = r.word();
    row.row_xf = r.word();
    return std::move(r).result(row);
}

std::string showsPrec(int d, const ROW& x, const std::string& rest) {
    std::string s = "ROW {row_index = " + num(x.row_index) + ", row_fcell = " + num(x.row_fcell) +
                    ", row_lcell = " + num(x.row_lcell) + ", row_height = " + num(x.row_height) +
                    ", row_notused1 = " + num(x.row_notused1) + ", row_notused2 = " + num(x.row_notused2) +
                    ", row_flags = " + num(x.row_flags) + ", row_xf = " + num(x.row_xf) + "}";
    return parenAt(d, std::move(s)) + rest;
}

// ---- single-cell records ----------------------------------------------------------

Parsed<COL> readCol(ColType kind, ByteString payload) {
    PayloadReader r(std::move(payload));
    COL c;
    c.col_type = kind;
    c.col_row = r.word();
    c.col_col = r.word();
    c.col_xf = r.word();
    // Must come after the three words, as it takes all that is left. An RK payload of 10 bytes
    // gives 6 bytes of position and format and 4 value bytes. The length is not checked against
    // the kind here; cellValue does that.
    c.col_value = r.all();
    return std::move(r).result(std::move(c));
}

FBS<COL> takeCol(ColType kind) {
    // The payload does not say which kind of cell it holds, so the parser carries the kind along
    // in its capture.
    return FBS<COL>([kind](ByteString b) { return readCol(kind, std::move(b)); });
}

std::string showsPrec(int, ColType t, const std::string& rest) {
    // Indexed by the enumerator's value, so the names must stand in the order of ColType:
    // CtFormula is 5 and finds the sixth name. A new kind needs its name at the same place.
    static const char* const names[] = {"CtRK",    "CtNumber",  "CtLabelSST",   "CtBlank",
                                        "CtLabel", "CtFormula", "CtFormulaAlt", "CtBoolErr"};
    return names[static_cast<int>(t)] + rest;
}

std::string showList(const std::vector<ColType>& xs, const std::string& rest) {
    std::vector<std::string> elements;
    for (ColType t : xs) elements.push_back(show(t));
    // The elements are joined by bare commas, for example [CtRK,CtBlank], and an empty vector
    // gives [].
    return showListOf(elements) + rest;
}

std::string showsPrec(int d, const COL& c, const std::string& rest) {
    std::string s = "COL {col_type = " + show(c.col_type) + ", col_row = " + num(c.col_row) +
                    ", col_col = " + num(c.col_col) + ", col_xf = " + num(c.col_xf) +
                    ", col_value = " + showBytes(c.col_value) + "}";
    return parenAt(d, std::move(s)) + rest;
}

// ---- summary and column information ---------------------------------------------------

std::string showsPrec(int d, const XlsSummaryInfo& x, const std::string& rest) {
    std::string s = "XlsSummaryInfo {title = " + showBytes(x.title) + ", subject = " + showBytes(x.subject) +
                    ", author = " + showBytes(x.author) + ", keywords = " + showBytes(x.keywords) +
                    ", comment = " + showBytes(x.comment) + ", lastAuthor = " + showBytes(x.lastAuthor) +
                    ", appName = " + showBytes(x.appName) + ", category = " + showBytes(x.category) +
                    ", manager = " + showBytes(x.manager) + ", company = " + showBytes(x.company) + "}";
    return parenAt(d, std::move(s)) + rest;
}

std::string showsPrec(int d, const Colinfo_data& x, const std::string& rest) {
    std::string s = "Colinfo_data {cid_first = " + num(x.cid_first) + ", cid_last = " + num(x.cid_last) +
                    ", cid_width = " + num(x.cid_width) + ", cid_xf = " + num(x.cid_xf) +
                    ", cid_flags = " + num(x.cid_flags) + "}";
    return parenAt(d, std::move(s)) + rest;
}

std::string showsPrec(int d, const ColInfo& x, const std::string& rest) {
    // ci_count is printed as stored, not recomputed, so it may differ from the number of ranges
    // listed after it.
    std::string s = "ColInfo {ci_count = " + num(x.ci_count) + ", ci_col = " + showList(x.ci_col, std::string()) + "}";
    return parenAt(d, std::move(s)) + rest;
}

}  // namespace svx
