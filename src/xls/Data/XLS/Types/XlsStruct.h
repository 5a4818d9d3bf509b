#pragma once
// Records of a workbook's window, rows and cells, and the summary and
// column-information structures of the reader's vocabulary.

#include <cstdint>
#include <string>
#include <vector>

#include "xls/Data/XLS/FromByteString.h"
#include "xls/Data/XLS/Types/XlsText.h"

namespace svx {

// ---- WINDOW1 ------------------------------------------------------------------

// The workbook window (WINDOW1, 18 bytes): nine 16-bit words as stored.
// Only wind1_itabCur, the active sheet tab, is of use to the reader.
struct Wind1 {
    WORD wind1_xWn = 0;
    WORD wind1_yWn = 0;
    WORD wind1_dxWn = 0;
    WORD wind1_dyWn = 0;
    WORD wind1_grbit = 0;
    WORD wind1_itabCur = 0;
    WORD wind1_itabFirst = 0;
    WORD wind1_ctabSel = 0;
    WORD wind1_wTabRatio = 0;
};

// OK (the payload after its first 18 bytes, the window), or the failure of
// the word that ran out.
Parsed<Wind1> readWind1(ByteString payload);

template <>
struct FromByteString<Wind1> {
    static constexpr std::int64_t fixedSize = 18;
    static FBS<Wind1> fromByteString() { return FBS<Wind1>(&readWind1); }
    static std::int64_t byteCount(const Wind1&) { return 18; }
};

SVX_DECLARE_SHOW_FORMS(Wind1)

// ---- ROW --------------------------------------------------------------------------

// One ROW record (16 bytes). row_lcell is one past the last column of the row
// that holds a cell. No field is checked against another.
struct ROW {
    std::int64_t row_index = 0;
    std::int64_t row_fcell = 0;
    std::int64_t row_lcell = 0;
    WORD row_height = 0;
    WORD row_notused1 = 0;
    WORD row_notused2 = 0;
    WORD row_flags = 0;
    WORD row_xf = 0;
};

Parsed<ROW> readRow(ByteString payload);

template <>
struct FromByteString<ROW> {
    static constexpr std::int64_t fixedSize = 16;
    static FBS<ROW> fromByteString() { return FBS<ROW>(&readRow); }
    static std::int64_t byteCount(const ROW&) { return 16; }
};

SVX_DECLARE_SHOW_FORMS(ROW)

// ---- single-cell records ----------------------------------------------------------

// The kind of a single-cell record, named after its record id:
// RK 0x027E, NUMBER 0x0203, LABELSST 0x00FD, BLANK 0x0201, LABEL 0x0204
// (and the rich-text label RSTRING 0x00D6, whose value bytes begin like a
// LABEL's), FORMULA 0x0006 and 0x0406, BOOLERR 0x0205.
enum class ColType : std::uint8_t {
    CtRK,
    CtNumber,
    CtLabelSST,
    CtBlank,
    CtLabel,
    CtFormula,
    CtFormulaAlt,
    CtBoolErr,
};

// One single-cell record: row, column and format index from the payload's
// first three words, and the value bytes after them, not yet interpreted.
//
// What the value bytes hold, by kind (little-endian; later bytes unread):
//   CtRK        DWORD RK number
//   CtNumber    8-byte IEEE double
//   CtLabelSST  shared-string index: DWORD in BIFF8, WORD in BIFF5
//   CtBlank     nothing
//   CtLabel     BIFF8: WORD character count n, option byte (bit 0: two
//               bytes per character), the characters; BIFF5: WORD byte
//               count n and n bytes in the workbook's code page
//   CtFormula, CtFormulaAlt  not read
//   CtBoolErr   value byte, then 0 for a truth value or non-zero for an
//               error code
struct COL {
    ColType col_type = ColType::CtBlank;
    std::int64_t col_row = 0;
    std::int64_t col_col = 0;
    WORD col_xf = 0;
    ByteString col_value;
};

// Reads row, column and format index and takes every further byte as the
// value bytes; OK (empty rest, cell) or the failure of a short payload.
Parsed<COL> readCol(ColType kind, ByteString payload);
FBS<COL> takeCol(ColType kind);

// The bare alternative name, never in parentheses.
std::string showsPrec(int precedence, ColType t, const std::string& rest);
inline std::string show(ColType t) { return showsPrec(0, t, std::string()); }
std::string showList(const std::vector<ColType>& xs, const std::string& rest);

SVX_DECLARE_SHOW_FORMS(COL)

// ---- summary and column information ---------------------------------------------------

// Document summary properties as raw bytes. Nothing builds one from a file.
struct XlsSummaryInfo {
    ByteString title;
    ByteString subject;
    ByteString author;
    ByteString keywords;
    ByteString comment;
    ByteString lastAuthor;
    ByteString appName;
    ByteString category;
    ByteString manager;
    ByteString company;
};

SVX_DECLARE_SHOW_FORMS(XlsSummaryInfo)

// One column-information range. Nothing builds one from a file.
struct Colinfo_data {
    std::int64_t cid_first = 0;
    std::int64_t cid_last = 0;
    std::int64_t cid_width = 0;
    std::int64_t cid_xf = 0;
    std::int64_t cid_flags = 0;
};

SVX_DECLARE_SHOW_FORMS(Colinfo_data)

// The column-information ranges of a sheet; ci_count is not tied to the
// length of ci_col.
struct ColInfo {
    std::int64_t ci_count = 0;
    std::vector<Colinfo_data> ci_col;
};

SVX_DECLARE_SHOW_FORMS(ColInfo)

}  // namespace svx
