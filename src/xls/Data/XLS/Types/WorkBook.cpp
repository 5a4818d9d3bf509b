#include "xls/Data/XLS/Types/WorkBook.h"

namespace svx {

namespace {

// The globals walk: the workbook being built and whether the previous record
// was the SST record (or a CONTINUE that belongs to it).
struct GlobalsState {
    WorkBook book;
    bool afterSst = false;
};

Failable<Unit> globalsStep(const BofRecord& r, GlobalsState& st) {
    WorkBook& wb = st.book;
    const bool afterSst = st.afterSst;
    st.afterSst = false;
    if (const auto* bof = std::get_if<BofRecord_BOF>(&r)) {
        wb.wb_is5ver = bof->version != 0x0600;
        wb.wb_bookType = bof->substreamType;
    } else if (const auto* flag = std::get_if<BofRecord_1904>(&r)) {
        wb.wb_is1904 = flag->is1904;
    } else if (const auto* cp = std::get_if<BofRecord_CODEPAGE>(&r)) {
        wb.wb_codepage = cp->codePage;
    } else if (const auto* w = std::get_if<BofRecord_WINDOW1>(&r)) {
        wb.wb_activeSheetIdx = static_cast<std::int64_t>(w->window.wind1_itabCur);
    } else if (const auto* s = std::get_if<BofRecord_BOUNDSHEET>(&r)) {
        wb.wb_sheets.push_back(s->sheet);
    } else if (const auto* f = std::get_if<BofRecord_FONT>(&r)) {
        wb.wb_fonts.push_back(f->font);
    } else if (const auto* fa = std::get_if<BofRecord_FONT_ALT>(&r)) {
        wb.wb_fonts.push_back(fa->font);
    } else if (const auto* fm = std::get_if<BofRecord_FORMAT>(&r)) {
        wb.wb_formats[fm->format.format_index] = fm->format.format_string;
    } else if (const auto* xf = std::get_if<BofRecord_XF>(&r)) {
        // The layout depends on the BIFF version known at this point.
        SVX_TRY(auto x, wb.wb_is5ver ? readXf5(xf->payload) : readXf8(xf->payload));
        wb.wb_xfs.push_back(std::move(x.second));
    } else if (const auto* sst = std::get_if<BofRecord_SST>(&r)) {
        wb.wb_sst = sst->sst;
        st.afterSst = true;
    } else if (const auto* cont = std::get_if<BofRecord_CONTINUE>(&r)) {
        // A run of CONTINUE records right after the SST record carries the
        // rest of the shared strings; any other CONTINUE is not ours.
        if (afterSst) {
            wb.wb_sst = addSstContinue(std::move(wb.wb_sst), cont->payload);
            st.afterSst = true;
        }
    } else if (std::holds_alternative<BofRecord_FILEPASS>(r)) {
        // The records after FILEPASS are scrambled; decoding them would give
        // wrong cells rather than a failure.
        return fail("Encrypted workbook (FILEPASS) is not supported");
    }
    return OK();
}

}  // namespace

namespace detail {

bool substreamsEnd(const std::uint8_t* after, std::size_t size, std::size_t depth) {
    for (std::size_t at = 0; size - at >= 4;) {
        const std::uint16_t id = le16(after + at);
        const std::size_t len = le16(after + at + 2);
        if (size - at - 4 < len) return false;
        if (id == 0x0809) ++depth;
        if (id == 0x000A && --depth == 0) return true;
        at += 4 + len;
    }
    return false;
}

}  // namespace detail

WorkBook emptyWorkbook(std::string charset, ByteString summary, ByteString docSummary, ByteString data) {
    WorkBook wb;
    wb.wb_data = std::move(data);
    wb.wb_charset = std::move(charset);
    wb.wb_sst = emptySST;
    wb.wb_summary = std::move(summary);
    wb.wb_docSummary = std::move(docSummary);
    return wb;
}

ByteString workBookDataFrom(const WorkBook& workbook, std::int64_t position) {
    const ByteString& d = workbook.wb_data;
    if (position <= 0) return d;
    if (static_cast<std::uint64_t>(position) >= d.size()) return ByteString();
    return d.drop(static_cast<std::size_t>(position));
}

Failable<WorkBook> xls_parseWorkBook(const WorkBook& workbook) {
    GlobalsState st;
    st.book = workbook;
    st.book.wb_data = ByteString();  // the walk reads the caller's stream
    SVX_CHECK(workBookVisitBofStream(workbook, 0, [&](const BofRecord& r) { return globalsStep(r, st); }));
    WorkBook& wb = st.book;
    SVX_TRY(wb.wb_sst, parseSST(std::move(wb.wb_sst)));
    wb.wb_data = workbook.wb_data;
    return OK(std::move(wb));
}

Failable<std::vector<BofRecord>> workBookGetBofStream(const WorkBook& workbook, std::int64_t position) {
    std::vector<BofRecord> records;
    SVX_CHECK(addStackInfo("workBookGetBofStream",
                           workBookVisitBofStream(workbook, position, [&](const BofRecord& r) -> Failable<Unit> {
                               records.push_back(r);
                               return OK();
                           })));
    return OK(std::move(records));
}

Failable<std::vector<std::vector<BofRecord>>> xls_get_sheet_bof_records(const WorkBook& workbook) {
    std::vector<std::vector<BofRecord>> sheets;
    for (const Sheet& s : workbook.wb_sheets) {
        SVX_TRY(std::vector<BofRecord> records,
                addStackInfo("xls_get_sheet_bof_records", workBookGetBofStream(workbook, s.sheet_filepos)));
        sheets.push_back(std::move(records));
    }
    return OK(std::move(sheets));
}

}  // namespace svx
