#pragma once
// Sheet entries (BOUNDSHEET records): where a sheet's records begin in the
// workbook stream, its kind, whether it is hidden, and its raw name.

#include <cstdint>
#include <string>
#include <vector>

#include "xls/Data/XLS/FromByteString.h"
#include "xls/Data/XLS/Types/XlsText.h"

namespace svx {

enum class SheetKind : std::uint8_t { DialogSheet, MacroSheet, ChartSheet, VisualBasicSheet, UnknownSheet };

// The kind of a sheet, from its type byte: 0 worksheet or dialog sheet,
// 1 macro sheet, 2 chart, 6 Visual Basic module; any other byte is kept by
// UnknownSheet.
struct SheetType {
    SheetKind kind = SheetKind::DialogSheet;
    BYTE unknownValue = 0;  // the type byte of UnknownSheet; 0 for the others

    friend bool operator==(const SheetType& a, const SheetType& b) {
        return a.kind == b.kind && (a.kind != SheetKind::UnknownSheet || a.unknownValue == b.unknownValue);
    }
};

inline constexpr SheetType DialogSheet{SheetKind::DialogSheet, 0};
inline constexpr SheetType MacroSheet{SheetKind::MacroSheet, 0};
inline constexpr SheetType ChartSheet{SheetKind::ChartSheet, 0};
inline constexpr SheetType VisualBasicSheet{SheetKind::VisualBasicSheet, 0};
inline constexpr SheetType UnknownSheet(BYTE v) { return SheetType{SheetKind::UnknownSheet, v}; }

SheetType sheetTypeFromByte(BYTE b);

Parsed<SheetType> readSheetType(ByteString b);

template <>
struct FromByteString<SheetType> {
    static constexpr std::int64_t fixedSize = 1;
    static FBS<SheetType> fromByteString() { return FBS<SheetType>(&readSheetType); }
    static std::int64_t byteCount(const SheetType&) { return 1; }
};

// The kind's own text ("Worksheet or dialog sheet", ..., "UnknownSheet '3'"),
// never in parentheses.
std::string showsPrec(int precedence, const SheetType& t, const std::string& rest);
inline std::string show(const SheetType& t) { return showsPrec(0, t, std::string()); }
std::string showList(const std::vector<SheetType>& xs, const std::string& rest);

// One sheet entry. Payload: DWORD stream position of the sheet's BOF record,
// visibility byte (offset 4; 0 visible, 1 hidden, 2 very hidden), type byte
// (offset 5), then the name as stored, its own count and option bytes
// included. sheet_visibility is true for a hidden sheet.
struct Sheet {
    std::int64_t sheet_filepos = 0;
    SheetType sheet_type;
    bool sheet_visibility = false;
    ByteString sheet_name;
};

// OK (empty rest, entry), or the failure of a payload under 6 bytes.
Parsed<Sheet> readSheet(ByteString payload);

template <>
struct FromByteString<Sheet> {
    static FBS<Sheet> fromByteString() { return FBS<Sheet>(&readSheet); }
    static std::int64_t byteCount(const Sheet& s) { return 6 + s.sheet_name.length(); }
};

SVX_DECLARE_SHOW_FORMS(Sheet)

}  // namespace svx
