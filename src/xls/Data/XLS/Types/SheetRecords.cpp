#include "xls/Data/XLS/Types/SheetRecords.h"

#include <variant>

namespace svx::detail {

SheetRecord sheetRecordOf(const BofRecord& r) {
    SheetRecord rec;
    if (std::holds_alternative<BofRecord_EOF>(r)) {
        rec.kind = SheetRecord::Kind::Eof;
    } else if (const auto* c = std::get_if<BofRecord_COL>(&r)) {
        rec.kind = SheetRecord::Kind::Cell;
        rec.cellType = c->col.col_type;
        rec.row = c->col.col_row;
        rec.col = c->col.col_col;
        rec.bytes = c->col.col_value.data();
        rec.size = c->col.col_value.size();
    } else if (const auto* m = std::get_if<BofRecord_MULRK>(&r)) {
        rec.kind = SheetRecord::Kind::MulRk;
        rec.row = m->row;
        rec.col = m->firstCol;
        rec.bytes = m->rest.data();
        rec.size = m->rest.size();
    } else if (const auto* b = std::get_if<BofRecord_MULBLANK>(&r)) {
        rec.kind = SheetRecord::Kind::MulBlank;
        rec.row = b->row;
        rec.col = b->firstCol;
        rec.bytes = b->rest.data();
        rec.size = b->rest.size();
    } else if (const auto* row = std::get_if<BofRecord_ROW>(&r)) {
        rec.kind = SheetRecord::Kind::Row;
        rec.row = row->row.row_index;
        rec.col = row->row.row_lcell;
    }
    return rec;
}

}  // namespace svx::detail
