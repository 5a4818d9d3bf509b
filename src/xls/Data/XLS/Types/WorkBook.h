#pragma once
// What the reader knows of one workbook once its global records are read,
// and the one walk over the records of the workbook stream.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "table/Control/Failable.h"
#include "xls/Data/XLS/ByteString.h"
#include "xls/Data/XLS/Types/BofRecord.h"
#include "xls/Data/XLS/Types/Font.h"
#include "xls/Data/XLS/Types/SST.h"
#include "xls/Data/XLS/Types/Sheet.h"
#include "xls/Data/XLS/Types/XF.h"

namespace svx {

struct WorkBook {
    std::int64_t wb_filepos = 0;           // kept, never read
    ByteString wb_data;                    // the whole workbook stream
    bool wb_is5ver = false;                // BIFF5 layouts (BOF version other than 0x0600)
    bool wb_is1904 = false;
    std::int64_t wb_bookType = 0;          // substream type of the BOF record
    std::int64_t wb_activeSheetIdx = 0;
    std::int64_t wb_codepage = 0;          // CODEPAGE record; 0 when there is none
    std::string wb_charset;                // the caller's character-set name, never used
    std::vector<Sheet> wb_sheets;          // sheet entries in stream order
    SST wb_sst;                            // shared strings
    std::vector<Xf> wb_xfs;
    std::vector<Font> wb_fonts;
    std::map<std::int64_t, ByteString> wb_formats;  // format strings by index
    ByteString wb_summary;                 // summary streams, not interpreted
    ByteString wb_docSummary;
};

// The workbook before its global records are read.
WorkBook emptyWorkbook(std::string charset, ByteString summary, ByteString docSummary, ByteString data);

// The stream bytes from `position` on: all of them for a position of 0 or
// less, none for a position at or beyond the end. A view, not a copy.
ByteString workBookDataFrom(const WorkBook& workbook, std::int64_t position);

namespace detail {
// The level that every failure of a record walk is wrapped in.
inline const std::string walkContext = "workBookWithBofStream";

// Whether the records from `after` on close `depth` open substreams (BOF
// and EOF records counted) before the stream ends. Only the record headers
// are read.
bool substreamsEnd(const std::uint8_t* after, std::size_t size, std::size_t depth);

// A substream (a worksheet, say) may embed another whole substream, BOF to
// EOF, such as a chart placed on the sheet. Its NUMBER and LABEL records are
// the chart's cached series at the chart's own positions, not cells of the
// sheet, and its EOF does not end the sheet. Fed every record of a walk in
// order, skips() tells which records belong to such a nested substream. Only
// a walk that begins at a BOF record has a substream to nest in; any other
// walk ends at the first EOF record, whatever BOF records it meets.
//
// A nested substream that has no EOF of its own (a damaged chart) takes the
// sheet's EOF for its own and the walk runs on through the next sheets into
// the end of the stream. So at the first nested BOF the walk looks ahead
// whether the nested and the outer substream both end; when they do not,
// nothing is stepped over from that BOF on, and the walk ends at the first
// EOF as a walk that knows nothing of nesting does. One look suffices: the
// depths it counts are the ones the walk then meets.
struct NestedSubstreams {
    bool first = true;
    bool opened = false;
    bool looked = false;
    std::size_t depth = 0;
    // `after` and `size`: the stream bytes after the record.
    bool skips(bool isBof, bool isEof, const std::uint8_t* after, std::size_t size) {
        if (first) {
            first = false;
            opened = isBof;
            return false;
        }
        if (!opened) return false;
        if (isBof) {
            if (!looked) {
                looked = true;
                if (!substreamsEnd(after, size, 2)) {
                    opened = false;
                    return false;
                }
            }
            ++depth;
            return true;
        }
        if (depth == 0) return false;
        if (isEof) --depth;
        return true;
    }
};
}  // namespace detail

// Walks the records from `position` to the EOF record that ends the
// substream begun there, calling visit(record) for each (the EOF record
// included; records of nested substreams are decoded but not visited), and stops at the first
// failure of the decoder or of visit, wrapped as "workBookWithBofStream".
// visit returns Failable<Unit>. Every record takes at least its 4 header
// bytes, so the walk ends within the stream's length.
template <class Visit>
Failable<Unit> workBookVisitBofStream(const WorkBook& workbook, std::int64_t position, Visit&& visit) {
    ByteString rest = workBookDataFrom(workbook, position);
    BofRecord record;
    detail::NestedSubstreams nesting;
    for (;;) {
        SVX_CHECK_IN(detail::walkContext, nextBofRecord(rest, record));
        if (nesting.skips(std::holds_alternative<BofRecord_BOF>(record), bofIsEof(record), rest.data(), rest.size()))
            continue;
        SVX_CHECK_IN(detail::walkContext, visit(static_cast<const BofRecord&>(record)));
        if (bofIsEof(record)) return OK();
    }
}

// The record fold: step(record, state) -> Failable<S>, from `position` to the
// first EOF record (which the step sees too).
template <class S, class Step>
Failable<S> workBookWithBofStream(const WorkBook& workbook, std::int64_t position, S initial, Step step) {
    S state = std::move(initial);
    SVX_CHECK(workBookVisitBofStream(workbook, position, [&](const BofRecord& record) -> Failable<Unit> {
        SVX_TRY(state, step(record, std::move(state)));
        return OK();
    }));
    return Failable<S>::ok(std::move(state));
}

// Folds the global records (from the first byte of the stream to its first
// EOF record) into the workbook, then reads the shared strings.
Failable<WorkBook> xls_parseWorkBook(const WorkBook& workbook);

// The records from `position` to the first EOF record, in stream order.
Failable<std::vector<BofRecord>> workBookGetBofStream(const WorkBook& workbook, std::int64_t position);

// The records of every sheet's substream, in the order of the sheet entries.
Failable<std::vector<std::vector<BofRecord>>> xls_get_sheet_bof_records(const WorkBook& workbook);

// f applied to the stream bytes from `position` on.
template <class F>
auto withWorkBookData(const WorkBook& workbook, std::int64_t position, F&& f) {
    return std::forward<F>(f)(workBookDataFrom(workbook, position));
}

// `withWorkBookData'`: the parser's value on the stream bytes from
// `position` on, the rest dropped.
template <class T>
Failable<T> withWorkBookDataPrime(const WorkBook& workbook, std::int64_t position, const FBS<T>& parser) {
    SVX_TRY(auto r, parser.run(workBookDataFrom(workbook, position)));
    return Failable<T>::ok(std::move(r.second));
}

}  // namespace svx
