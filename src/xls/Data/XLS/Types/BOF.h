#pragma once
// The record level of a workbook stream: the kind of a BIFF record, named by
// its 16-bit id, and the 4-byte record header (id, payload length).

#include <cstdint>
#include <string>
#include <vector>

#include "xls/Data/XLS/FromByteString.h"
#include "xls/Data/XLS/Types/XlsText.h"

namespace svx {

// The record kinds the reader knows, one record id each, and
// XLS_RECORD_UNKNOWN for every other id. Besides the kinds it decodes, the
// reader names FILEPASS (0x002F), so that an encrypted workbook can be
// refused, and RSTRING (0x00D6), the rich-text label cell of BIFF5 writers,
// which is read as a label.
enum class BofKind : std::uint8_t {
    XLS_RECORD_EOF,                // 0x000A
    XLS_RECORD_DEFINEDNAME,        // 0x0018
    XLS_RECORD_NOTE,               // 0x001C
    XLS_RECORD_1904,               // 0x0022
    XLS_RECORD_CONTINUE,           // 0x003C
    XLS_RECORD_WINDOW1,            // 0x003D
    XLS_RECORD_CODEPAGE,           // 0x0042
    XLS_RECORD_OBJ,                // 0x005D
    XLS_RECORD_MERGEDCELLS,        // 0x00E5
    XLS_RECORD_DEFCOLWIDTH,        // 0x0055
    XLS_RECORD_COLINFO,            // 0x007D
    XLS_RECORD_BOUNDSHEET,         // 0x0085
    XLS_RECORD_PALETTE,            // 0x0092
    XLS_RECORD_MULRK,              // 0x00BD
    XLS_RECORD_MULBLANK,           // 0x00BE
    XLS_RECORD_DBCELL,             // 0x00D7
    XLS_RECORD_XF,                 // 0x00E0
    XLS_RECORD_MSODRAWINGGROUP,    // 0x00EB
    XLS_RECORD_MSODRAWING,         // 0x00EC
    XLS_RECORD_SST,                // 0x00FC
    XLS_RECORD_LABELSST,           // 0x00FD
    XLS_RECORD_EXTSST,             // 0x00FF
    XLS_RECORD_TXO,                // 0x01B6
    XLS_RECORD_HYPERREF,           // 0x01B8
    XLS_RECORD_BLANK,              // 0x0201
    XLS_RECORD_NUMBER,             // 0x0203
    XLS_RECORD_LABEL,              // 0x0204
    XLS_RECORD_BOOLERR,            // 0x0205
    XLS_RECORD_STRING,             // 0x0207
    XLS_RECORD_ROW,                // 0x0208
    XLS_RECORD_INDEX,              // 0x020B
    XLS_RECORD_ARRAY,              // 0x0221
    XLS_RECORD_DEFAULTROWHEIGHT,   // 0x0225
    XLS_RECORD_FONT,               // 0x0031
    XLS_RECORD_FONT_ALT,           // 0x0231
    XLS_RECORD_WINDOW2,            // 0x023E
    XLS_RECORD_RK,                 // 0x027E
    XLS_RECORD_STYLE,              // 0x0293
    XLS_RECORD_FORMULA,            // 0x0006
    XLS_RECORD_FORMULA_ALT,        // 0x0406
    XLS_RECORD_FORMAT,             // 0x041E
    XLS_RECORD_BOF,                // 0x0809
    XLS_RECORD_FILEPASS,           // 0x002F
    XLS_RECORD_RSTRING,            // 0x00D6
    XLS_RECORD_UNKNOWN,            // any other id, kept in BofType::unknownId
};

// A record kind; unknownId holds the record id of XLS_RECORD_UNKNOWN and is 0
// for every named kind. Equal when the kinds are equal and, for two unknown
// kinds, their ids; an unknown kind never equals a named one, whatever its id.
struct BofType {
    BofKind kind = BofKind::XLS_RECORD_UNKNOWN;
    WORD unknownId = 0;

    constexpr BofType() = default;
    constexpr BofType(BofKind k) : kind(k) {}  // a named kind

    friend bool operator==(const BofType& a, const BofType& b) {
        return a.kind == b.kind && (a.kind != BofKind::XLS_RECORD_UNKNOWN || a.unknownId == b.unknownId);
    }
};

// The unknown kind of a record id.
constexpr BofType XLS_RECORD_UNKNOWN(WORD id) {
    BofType t(BofKind::XLS_RECORD_UNKNOWN);
    t.unknownId = id;
    return t;
}

// The kind a record id names; the whole 16-bit id decides.
BofType bofTypeFromId(WORD id);
// The record id of a kind (the kept id for XLS_RECORD_UNKNOWN).
WORD bofTypeId(const BofType& t);

// The record header: kind and payload length (0 to 65535 when decoded).
struct Bof {
    BofType bof_type;
    std::int64_t bof_size = 0;

    friend bool operator==(const Bof& a, const Bof& b) { return a.bof_type == b.bof_type && a.bof_size == b.bof_size; }
};

// Reads the 2-byte record id; OK (bytes after it, kind).
Parsed<BofType> readBofType(ByteString b);
// Reads the 4-byte header; OK (bytes after it, payload first; header).
Parsed<Bof> readBof(ByteString b);

template <>
struct FromByteString<BofType> {
    static constexpr std::int64_t fixedSize = 2;
    static FBS<BofType> fromByteString() { return FBS<BofType>(&readBofType); }
    static std::int64_t byteCount(const BofType&) { return 2; }
};

template <>
struct FromByteString<Bof> {
    static constexpr std::int64_t fixedSize = 4;
    static FBS<Bof> fromByteString() { return FBS<Bof>(&readBof); }
    static std::int64_t byteCount(const Bof&) { return 4; }
};

// Diagnostic texts: a named kind is its name ("XLS_RECORD_EOF"), never in
// parentheses; an unknown one is "XLS_RECORD_UNKNOWN <decimal id>", in
// parentheses at precedence 11 or more. A header is
// "Bof {bof_type = <kind>, bof_size = <size>}".
SVX_DECLARE_SHOW_FORMS(BofType)
SVX_DECLARE_SHOW_FORMS(Bof)

}  // namespace svx
