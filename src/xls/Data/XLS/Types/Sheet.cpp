#include "xls/Data/XLS/Types/Sheet.h"

#include "xls/Data/XLS/Types/PayloadReader.h"

namespace svx {

SheetType sheetTypeFromByte(BYTE b) {
    switch (b) {
    case 0: return DialogSheet;
    case 1: return MacroSheet;
    case 2: return ChartSheet;
    case 6: return VisualBasicSheet;
    default: return UnknownSheet(b);
    }
}

Parsed<SheetType> readSheetType(ByteString b) {
    PayloadReader r(std::move(b));
    BYTE v = r.byte();
    return std::move(r).result(sheetTypeFromByte(v));
}

std::string showsPrec(int, const SheetType& t, const std::string& rest) {
    switch (t.kind) {
    case SheetKind::DialogSheet: return "Worksheet or dialog sheet" + rest;
    case SheetKind::MacroSheet: return "Microsoft Excel 4.0 macro sheet" + rest;
    case SheetKind::ChartSheet: return "Chart sheet" + rest;
    case SheetKind::VisualBasicSheet: return "Visual Basic sheet" + rest;
    case SheetKind::UnknownSheet: break;
    }
    return "UnknownSheet '" + std::to_string(t.unknownValue) + "'" + rest;
}

std::string showList(const std::vector<SheetType>& xs, const std::string& rest) {
    std::vector<std::string> elements;
    for (const auto& t : xs) elements.push_back(show(t));
    return showListOf(elements) + rest;
}

Parsed<Sheet> readSheet(ByteString payload) {
    PayloadReader r(std::move(payload));
    Sheet s;
    s.sheet_filepos = r.dword();
    s.sheet_visibility = r.byte() != 0;
    s.sheet_type = sheetTypeFromByte(r.byte());
    s.sheet_name = r.all();
    return std::move(r).result(std::move(s));
}

std::string showsPrec(int d, const Sheet& s, const std::string& rest) {
    std::string t = "Sheet {sheet_filepos = " + showInteger(0, s.sheet_filepos) + ", sheet_type = " +
                    show(s.sheet_type) + ", sheet_visibility = " + showBool(s.sheet_visibility) +
                    ", sheet_name = " + showBytes(s.sheet_name) + "}";
    return parenAt(d, std::move(t)) + rest;
}

}  // namespace svx
