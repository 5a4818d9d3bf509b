#pragma once
// Small .xls files written from tables of cells, for the loaders' tests: a
// BIFF8 workbook stream in a compound file, one sheet per table. Texts must
// be ASCII (they are written as 8-bit labels); integers are written as
// number cells, as spreadsheet programs store them.

#include <string>
#include <vector>

#include "testsupport/TempDir.h"
#include "table/Data/TableValue.h"
#include "testsupport/BiffBuilder.h"
#include "testsupport/CfbWriter.h"

namespace svx::test {

inline Bytes sheetRecords(const Table& t) {
    Bytes out = bof(0x0600, 0x10);
    for (size_t r = 0; r < t.size(); ++r) {
        for (size_t c = 0; c < t[r].size(); ++c) {
            const TableValue& v = t[r][c];
            const auto row = static_cast<unsigned>(r);
            const auto col = static_cast<unsigned>(c);
            Bytes rec;
            if (v.isString()) rec = label8(row, col, std::string(v.text()));
            else if (v.isReal()) rec = number(row, col, v.realValue());
            else if (v.isInt()) rec = number(row, col, static_cast<double>(v.intValue()));
            out.insert(out.end(), rec.begin(), rec.end());
        }
    }
    const Bytes end = eof();
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// The bytes of a workbook whose sheets hold the tables (none: no sheet).
inline Bytes workbookBytes(const std::vector<Table>& sheets) {
    std::vector<SheetSpec> specs;
    for (size_t i = 0; i < sheets.size(); ++i) specs.push_back({"S" + std::to_string(i + 1), sheetRecords(sheets[i])});
    return cfb::buildCompoundFile({{"Workbook", workbookStream(bof(0x0600, 5), specs)}});
}

// Writes the workbook as the file `name` in the folder and gives its path.
inline std::string writeWorkbook(const TempDir& dir, const std::string& name, const std::vector<Table>& sheets) {
    const Bytes b = workbookBytes(sheets);
    return dir.put(name, std::string(b.begin(), b.end()));
}

// A workbook of two sheets whose second sheet's entry points past the end of
// the workbook stream, so that sheet cannot be decoded.
inline std::string writeWorkbookWithBrokenSecondSheet(const TempDir& dir, const std::string& name,
                                                      const Table& first) {
    std::vector<SheetSpec> specs{{"S1", sheetRecords(first)}, {"S2", sheetRecords({})}};
    Bytes stream = workbookStream(bof(0x0600, 5), specs);
    // The second sheet entry (BOUNDSHEET 0x0085) gets an offset far away.
    size_t seen = 0;
    for (size_t i = 0; i + 8 <= stream.size();) {
        const unsigned id = stream[i] | (stream[i + 1] << 8);
        const unsigned len = stream[i + 2] | (stream[i + 3] << 8);
        if (id == 0x0085 && ++seen == 2) {
            stream[i + 4] = 0xF0;
            stream[i + 5] = 0xFF;
            stream[i + 6] = 0xFF;
            stream[i + 7] = 0x00;
            break;
        }
        i += 4 + len;
    }
    const Bytes b = cfb::buildCompoundFile({{"Workbook", stream}});
    return dir.put(name, std::string(b.begin(), b.end()));
}

}  // namespace svx::test
