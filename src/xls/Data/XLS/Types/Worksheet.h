#pragma once
// One decoded sheet of a workbook and the decoding of its single cells.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "table/Control/Failable.h"
#include "table/Data/TableValue.h"
#include "xls/Data/XLS/Types/XlsStruct.h"

namespace svx {

struct WorkBook;

// A sheet as a grid of cells. The two counts are the highest row and column
// index of the grid, not numbers of rows and columns: the grid holds
// (ws_rowcount + 1) x (ws_colcount + 1) cells, TBlank where no cell was
// stored. ws_data holds the grid row by row, each row ws_colcount + 1 long.
struct WorkSheet {
    std::int64_t ws_rowcount = 0;
    std::int64_t ws_colcount = 0;
    std::vector<std::vector<TableValue>> ws_data;
};

// A cell value with its (row, column) position.
struct PositionedCell {
    std::int64_t row = 0;
    std::int64_t col = 0;
    TableValue value;
};

// The value of every formula cell, whatever its result.
TableValue formulaCell();

// No cells: one blank cell at (0, 0).
WorkSheet emptyWorkSheet();

// The sheet as rows of cells, row 0 first; every row has ws_colcount + 1
// cells. A negative count gives no rows (or rows without cells).
std::vector<std::vector<TableValue>> ws_rows(const WorkSheet& sheet);
// The same, taking the grid over instead of copying it.
std::vector<std::vector<TableValue>> ws_rows(WorkSheet&& sheet);

// The number a 4-byte RK value stands for: bit 1 set, the upper 30 bits are
// a signed integer; clear, they are the upper bits of a double whose low 32
// bits are zero. Bit 0 set divides the number by 100.
double numFromRk(std::uint32_t rk);

// The position and value of one single-cell record. Reads the BIFF version
// and the shared strings of the workbook (and, for the 8-bit texts of a
// BIFF5 workbook, its code page). Fails when the value bytes are shorter
// than the kind needs ("Unexpected end of buffer") and for a shared-string
// index beyond the table ("!?": "Out of bounds: <index>").
Failable<PositionedCell> addCell(const WorkBook& book, const COL& cell);

// The shared string a LABELSST cell names, from its value bytes: a WORD
// index in a BIFF5 workbook, a DWORD in BIFF8. Fails as addCell does for
// short bytes and for an index beyond the table.
Failable<std::size_t> sharedStringIndex(const WorkBook& book, const std::uint8_t* bytes, std::size_t size);

// The stream bytes after a cell record. A LABEL whose text is longer than
// its record goes on in the CONTINUE records that follow it: in a BIFF5
// workbook the next bytes of the text, in BIFF8 an option byte giving the
// width of the characters, then characters (as shared strings go on).
struct FollowingRecords {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The value part of addCell, on the value bytes of a cell record (those
// after its row, column and format index). A text that runs past its record
// and past the CONTINUE records after it fails ("Unexpected end of buffer").
Failable<TableValue> cellValue(const WorkBook& book, ColType type, const std::uint8_t* bytes, std::size_t size,
                               FollowingRecords after = {});

}  // namespace svx
