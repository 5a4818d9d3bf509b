/*
 * Decodes workbook records one at a time and renders decoded records as text. nextBofRecord does
 * the work: it checks the announced length against the bytes present, fills single-cell records
 * straight into the caller's object, sends the other kinds through decodePayload, and moves the
 * stream on only once the record is complete. readBofRecord wraps it for callers that want the
 * rest and the record as one result. A MULRK payload is kept as raw bytes here and split into
 * entries on demand, while the text forms come from a visitor over the variant.
 */
#include "xls/Data/XLS/Types/BofRecord.h"

#include "xls/Data/XLS/Types/PayloadReader.h"

namespace svx {

namespace {

// Lifts one alternative into the variant and marks it as a success, so that each case of
// decodePayload can return it in a single expression.
template <class R>
Failable<BofRecord> record(R r) {
    return Failable<BofRecord>::ok(BofRecord(std::move(r)));
}

// A record built from a payload decoder's value; its rest is dropped.
template <class T, class Make>
Failable<BofRecord> viaDecoder(Parsed<T> decoded, Make make) {
    // A decoder failure returns from here unchanged, so make runs only on a complete value. In the
    // decoded pair, second is the value and first the undecoded rest.
    SVX_TRY(auto d, std::move(decoded));
    return record(make(std::move(d.second)));
}

// MULRK and MULBLANK both start with the row and the first column, and everything after those 4
// bytes is kept raw. A MULRK payload of 18 bytes leaves a rest of 14: two 6-byte entries and the
// last-column word. The reader remembers a short read, so the one check after the reads covers
// both words and must come before the record is built.
Failable<BofRecord> mulRecordFields(BofKind kind, std::int64_t size, ByteString payload) {
    PayloadReader r(std::move(payload));
    const std::int64_t row = r.word();
    const std::int64_t col = r.word();
    ByteString rest = r.all();
    if (r.failed()) return Fail(r.error());
    if (kind == BofKind::XLS_RECORD_MULRK) return record(BofRecord_MULRK{size, row, col, std::move(rest)});
    return record(BofRecord_MULBLANK{size, row, col, std::move(rest)});
}

Failable<BofRecord> cell(ColType t, std::int64_t size, ByteString payload) {
    return viaDecoder(readCol(t, std::move(payload)), [size](COL c) { return BofRecord_COL{size, std::move(c)}; });
}

// Picks the payload's decoder by kind. Kinds that keep nothing but their size ignore the payload,
// so they succeed whatever its length; the others fail when their decoder runs short. In each
// braced initialiser the size comes first, because it is the first member of every alternative.
// Each case returns, so the payload is moved from at most once.
Failable<BofRecord> decodePayload(const Bof& header, ByteString payload) {
    const std::int64_t n = header.bof_size;
    switch (header.bof_type.kind) {
    case BofKind::XLS_RECORD_EOF: return record(BofRecord_EOF{n});
    case BofKind::XLS_RECORD_DEFINEDNAME: return record(BofRecord_DEFINEDNAME{n});
    case BofKind::XLS_RECORD_NOTE: return record(BofRecord_NOTE{n});
    case BofKind::XLS_RECORD_1904:
        return viaDecoder(readBool(std::move(payload)), [n](bool b) { return BofRecord_1904{n, b}; });
    case BofKind::XLS_RECORD_CONTINUE: return record(BofRecord_CONTINUE{n, std::move(payload)});
    case BofKind::XLS_RECORD_WINDOW1:
        return viaDecoder(readWind1(std::move(payload)), [n](Wind1 w) { return BofRecord_WINDOW1{n, w}; });
    case BofKind::XLS_RECORD_CODEPAGE:
        return viaDecoder(readWord(std::move(payload)),
                          [n](WORD cp) { return BofRecord_CODEPAGE{n, static_cast<std::int64_t>(cp)}; });
    case BofKind::XLS_RECORD_OBJ: return record(BofRecord_OBJ{n});
    case BofKind::XLS_RECORD_MERGEDCELLS: return record(BofRecord_MERGEDCELLS{n});
    case BofKind::XLS_RECORD_DEFCOLWIDTH: return record(BofRecord_DEFCOLWIDTH{n});
    case BofKind::XLS_RECORD_COLINFO: return record(BofRecord_COLINFO{n});
    case BofKind::XLS_RECORD_BOUNDSHEET:
        return viaDecoder(readSheet(std::move(payload)),
                          [n](Sheet s) { return BofRecord_BOUNDSHEET{n, std::move(s)}; });
    case BofKind::XLS_RECORD_PALETTE: return record(BofRecord_PALETTE{n});
    case BofKind::XLS_RECORD_MULRK:
    // The kind travels along because the shared function chooses the alternative by it.
    case BofKind::XLS_RECORD_MULBLANK: return mulRecordFields(header.bof_type.kind, n, std::move(payload));
    case BofKind::XLS_RECORD_DBCELL: return record(BofRecord_DBCELL{n});
    case BofKind::XLS_RECORD_XF: return record(BofRecord_XF{n, std::move(payload)});
    case BofKind::XLS_RECORD_MSODRAWINGGROUP: return record(BofRecord_MSODRAWINGGROUP{n});
    case BofKind::XLS_RECORD_MSODRAWING: return record(BofRecord_MSODRAWING{n});
    case BofKind::XLS_RECORD_SST:
        return viaDecoder(readSST(std::move(payload)), [n](SST s) { return BofRecord_SST{n, std::move(s)}; });
    case BofKind::XLS_RECORD_LABELSST: return cell(ColType::CtLabelSST, n, std::move(payload));
    case BofKind::XLS_RECORD_EXTSST: return record(BofRecord_EXTSST{n});
    case BofKind::XLS_RECORD_TXO: return record(BofRecord_TXO{n});
    case BofKind::XLS_RECORD_HYPERREF: return record(BofRecord_HYPERREF{n});
    case BofKind::XLS_RECORD_BLANK: return cell(ColType::CtBlank, n, std::move(payload));
    case BofKind::XLS_RECORD_NUMBER: return cell(ColType::CtNumber, n, std::move(payload));
    case BofKind::XLS_RECORD_LABEL: return cell(ColType::CtLabel, n, std::move(payload));
    case BofKind::XLS_RECORD_BOOLERR: return cell(ColType::CtBoolErr, n, std::move(payload));
    case BofKind::XLS_RECORD_STRING: return record(BofRecord_STRING{n});
    case BofKind::XLS_RECORD_ROW:
        return viaDecoder(readRow(std::move(payload)), [n](ROW r) { return BofRecord_ROW{n, r}; });
    case BofKind::XLS_RECORD_INDEX: return record(BofRecord_INDEX{n});
    case BofKind::XLS_RECORD_ARRAY: return record(BofRecord_ARRAY{n});
    case BofKind::XLS_RECORD_DEFAULTROWHEIGHT: return record(BofRecord_DEFAULTROWHEIGHT{n});
    case BofKind::XLS_RECORD_FONT:
        return viaDecoder(readFont(std::move(payload)), [n](Font f) { return BofRecord_FONT{n, std::move(f)}; });
    // Same layout and decoder as FONT, but a separate alternative: code that collects fonts from
    // the variant has to look for both.
    case BofKind::XLS_RECORD_FONT_ALT:
        return viaDecoder(readFont(std::move(payload)), [n](Font f) { return BofRecord_FONT_ALT{n, std::move(f)}; });
    case BofKind::XLS_RECORD_WINDOW2: return record(BofRecord_WINDOW2{n});
    case BofKind::XLS_RECORD_RK: return cell(ColType::CtRK, n, std::move(payload));
    case BofKind::XLS_RECORD_STYLE: return record(BofRecord_STYLE{n});
    case BofKind::XLS_RECORD_FORMULA: return cell(ColType::CtFormula, n, std::move(payload));
    case BofKind::XLS_RECORD_FORMULA_ALT: return cell(ColType::CtFormulaAlt, n, std::move(payload));
    case BofKind::XLS_RECORD_FORMAT:
        return viaDecoder(readFormat(std::move(payload)),
                          [n](Format f) { return BofRecord_FORMAT{n, std::move(f)}; });
    // Only the first two words are decoded; with a 16-byte payload the other 12 bytes are dropped.
    // The braces end the reader's scope inside this case, since a later case label may not jump
    // past its initialisation.
    case BofKind::XLS_RECORD_BOF: {
        PayloadReader r(std::move(payload));
        const WORD version = r.word();
        const std::int64_t type = r.word();
        if (r.failed()) return Fail(r.error());
        return record(BofRecord_BOF{n, version, type});
    }
    case BofKind::XLS_RECORD_FILEPASS: return record(BofRecord_FILEPASS{n});
    case BofKind::XLS_RECORD_RSTRING: return cell(ColType::CtLabel, n, std::move(payload));
    // Listed by name instead of a default label, so a compiler that warns about unhandled
    // enumerators can point out a kind added to BofKind but not here.
    case BofKind::XLS_RECORD_UNKNOWN: break;
    }
    // An unknown id is not an error: the id and the raw payload are kept, and a walk over the
    // stream can carry on with the next record.
    return record(BofRecord_Unknown{n, header.bof_type.unknownId, std::move(payload)});
}

}  // namespace

namespace {

// The single-cell kinds, decoded in place: every record of a sheet's grid
// passes here.
bool cellKind(BofKind k, ColType& t) {
    // Writes t only when it returns true, so the caller must not read it after false. The pairs
    // are the same as in the cell cases of decodePayload; a change to one belongs in the other as
    // well.
    switch (k) {
    case BofKind::XLS_RECORD_RK: t = ColType::CtRK; return true;
    case BofKind::XLS_RECORD_NUMBER: t = ColType::CtNumber; return true;
    case BofKind::XLS_RECORD_LABELSST: t = ColType::CtLabelSST; return true;
    case BofKind::XLS_RECORD_BLANK: t = ColType::CtBlank; return true;
    case BofKind::XLS_RECORD_LABEL:
    case BofKind::XLS_RECORD_RSTRING: t = ColType::CtLabel; return true;
    case BofKind::XLS_RECORD_FORMULA: t = ColType::CtFormula; return true;
    case BofKind::XLS_RECORD_FORMULA_ALT: t = ColType::CtFormulaAlt; return true;
    case BofKind::XLS_RECORD_BOOLERR: t = ColType::CtBoolErr; return true;
    default: return false;
    }
}

}  // namespace

Failable<Unit> nextBofRecord(ByteString& stream, BofRecord& out) {
    // The header as readBof reads it, without copying the stream's view; the
    // payload is a view handed to the payload decoder alone.
    if (stream.size() < 4) return Fail(PayloadReader::endOfBuffer());
    const std::uint8_t* s = stream.data();
    // Both header words are stored low byte first: the bytes 7E 02 0A 00 give id 0x027E, an RK
    // record, and a payload of 10 bytes.
    const WORD id = le16(s);
    const WORD size = le16(s + 2);
    // The subtraction cannot go below zero, because at least 4 bytes were checked for above. A
    // payload that ends exactly at the end of the stream is accepted.
    if (stream.size() - 4 < size) return Fail(PayloadReader::endOfBuffer());
    const Bof header{bofTypeFromId(id), size};

    ColType t;
    if (cellKind(header.bof_type.kind, t)) {
        // The same reads as readCol, without the intermediate results.
        if (size < 6) return Fail(PayloadReader::endOfBuffer());
        // The last check of this branch has passed, so out may be changed from here on; writing to
        // it any earlier would break the promise that a failure leaves it as it was.
        const std::uint8_t* p = stream.data() + 4;
        // Reuses the cell already held by out, and builds a new one only when out holds another
        // kind. Since the old object is kept, each field set below has to be assigned on every
        // call, or the previous cell's value would show through.
        auto* cell = std::get_if<BofRecord_COL>(&out);
        if (!cell) cell = &out.emplace<BofRecord_COL>();
        cell->size = size;
        cell->col.col_type = t;
        cell->col.col_row = le16(p);
        cell->col.col_col = le16(p + 2);
        cell->col.col_xf = le16(p + 4);
        // The value starts after the 4 header bytes and the 6 bytes of row, column and format
        // index, hence offset 10. An RK record of size 10 leaves 4 value bytes; a BLANK of size 6
        // leaves an empty view. The size check above keeps the length from wrapping.
        cell->col.col_value = stream.slice(10, size - 6u);
    } else {
        // A failing decoder returns here, before the stream is moved.
        SVX_TRY(out, decodePayload(header, stream.slice(4, size)));
    }
    // Has to stay last: the offsets used above count from the record's header, and a caller whose
    // record failed still needs the stream at that header. A record of size 10 moves it by 14
    // bytes, an empty one by 4.
    stream = std::move(stream).drop(4 + static_cast<std::size_t>(size));
    return OK();
}

Parsed<BofRecord> readBofRecord(ByteString input) {
    // The EOF record is only a placeholder for the decoder to overwrite. On a failure the whole
    // pair is discarded, so it never reaches the caller.
    std::pair<ByteString, BofRecord> out(std::move(input), BofRecord_EOF{});
    SVX_CHECK(nextBofRecord(out.first, out.second));
    return Parsed<BofRecord>::ok(std::move(out));
}

// Relies on each alternative having a member named size; a new one without it does not compile.
std::int64_t bofRecordSize(const BofRecord& r) {
    return std::visit([](const auto& x) { return x.size; }, r);
}

std::int64_t FromByteString<BofRecord>::byteCount(const BofRecord& r) { return bofRecordSize(r) + 4; }

bool bofIsEof(const BofRecord& r) { return std::holds_alternative<BofRecord_EOF>(r); }

std::vector<MulRkEntry> mulRkEntries(const BofRecord_MULRK& r) {
    // Integer division drops an incomplete last group: 14 bytes give 2 groups, and the 2 bytes
    // left over are ignored. With firstCol 3 the entries get columns 3 and 4.
    const std::size_t groups = r.rest.size() / 6;
    std::vector<MulRkEntry> entries;
    entries.reserve(groups);  // bounded by the bytes present
    const std::uint8_t* d = r.rest.data();
    for (std::size_t k = 0; k < groups; ++k, d += 6) {
        MulRkEntry e;
        e.col = r.firstCol + static_cast<std::int64_t>(k);
        // Within a group, bytes 0 and 1 are the format index and bytes 2 to 5 the RK value.
        e.xf = le16(d);
        e.rk = le32(d + 2);
        entries.push_back(e);
    }
    return entries;
}

// Counts groups as mulRkEntries does, so the two agree: firstCol 3 and 14 bytes give 3 + 2 - 1 =
// 4. The count is made signed before the subtraction, so firstCol 0 with no group gives -1 and not
// a huge number.
std::int64_t mulRkLastColumn(const BofRecord_MULRK& r) {
    return r.firstCol + static_cast<std::int64_t>(r.rest.size() / 6) - 1;
}

namespace {

std::string i11(std::int64_t v) { return showInteger(11, v); }

// Visitor with one overload for each alternative of BofRecord; std::visit does not compile if one
// is missing. The fields follow the order of the struct.
struct RecordText {
    std::string operator()(const BofRecord_EOF& x) const { return "BofRecord_EOF " + i11(x.size); }
    std::string operator()(const BofRecord_DEFINEDNAME& x) const { return "BofRecord_DEFINEDNAME " + i11(x.size); }
    std::string operator()(const BofRecord_NOTE& x) const { return "BofRecord_NOTE " + i11(x.size); }
    std::string operator()(const BofRecord_1904& x) const {
        return "BofRecord_1904 " + i11(x.size) + " " + showBool(x.is1904);
    }
    std::string operator()(const BofRecord_CONTINUE& x) const {
        return "BofRecord_CONTINUE " + i11(x.size) + " " + showBytes(x.payload);
    }
    std::string operator()(const BofRecord_WINDOW1& x) const {
        return "BofRecord_WINDOW1 " + i11(x.size) + " " + showsPrec(11, x.window, std::string());
    }
    std::string operator()(const BofRecord_CODEPAGE& x) const {
        return "BofRecord_CODEPAGE " + i11(x.size) + " " + i11(x.codePage);
    }
    std::string operator()(const BofRecord_OBJ& x) const { return "BofRecord_OBJ " + i11(x.size); }
    std::string operator()(const BofRecord_MERGEDCELLS& x) const { return "BofRecord_MERGEDCELLS " + i11(x.size); }
    std::string operator()(const BofRecord_DEFCOLWIDTH& x) const { return "BofRecord_DEFCOLWIDTH " + i11(x.size); }
    std::string operator()(const BofRecord_COLINFO& x) const { return "BofRecord_COLINFO " + i11(x.size); }
    std::string operator()(const BofRecord_BOUNDSHEET& x) const {
        return "BofRecord_BOUNDSHEET " + i11(x.size) + " " + showsPrec(11, x.sheet, std::string());
    }
    std::string operator()(const BofRecord_PALETTE& x) const { return "BofRecord_PALETTE " + i11(x.size); }
    std::string operator()(const BofRecord_MULRK& x) const {
        return "BofRecord_MULRK " + i11(x.size) + " " + i11(x.row) + " " + i11(x.firstCol) + " " + showBytes(x.rest);
    }
    std::string operator()(const BofRecord_MULBLANK& x) const {
        return "BofRecord_MULBLANK " + i11(x.size) + " " + i11(x.row) + " " + i11(x.firstCol) + " " +
               showBytes(x.rest);
    }
    std::string operator()(const BofRecord_DBCELL& x) const { return "BofRecord_DBCELL " + i11(x.size); }
    std::string operator()(const BofRecord_XF& x) const {
        return "BofRecord_XF " + i11(x.size) + " " + showBytes(x.payload);
    }
    std::string operator()(const BofRecord_MSODRAWINGGROUP& x) const {
        return "BofRecord_MSODRAWINGGROUP " + i11(x.size);
    }
    std::string operator()(const BofRecord_MSODRAWING& x) const { return "BofRecord_MSODRAWING " + i11(x.size); }
    std::string operator()(const BofRecord_SST& x) const {
        return "BofRecord_SST " + i11(x.size) + " " + showsPrec(11, x.sst, std::string());
    }
    std::string operator()(const BofRecord_EXTSST& x) const { return "BofRecord_EXTSST " + i11(x.size); }
    std::string operator()(const BofRecord_TXO& x) const { return "BofRecord_TXO " + i11(x.size); }
    std::string operator()(const BofRecord_HYPERREF& x) const { return "BofRecord_HYPERREF " + i11(x.size); }
    std::string operator()(const BofRecord_STRING& x) const { return "BofRecord_STRING " + i11(x.size); }
    std::string operator()(const BofRecord_ROW& x) const {
        return "BofRecord_ROW " + i11(x.size) + " " + showsPrec(11, x.row, std::string());
    }
    std::string operator()(const BofRecord_INDEX& x) const { return "BofRecord_INDEX " + i11(x.size); }
    std::string operator()(const BofRecord_ARRAY& x) const { return "BofRecord_ARRAY " + i11(x.size); }
    std::string operator()(const BofRecord_DEFAULTROWHEIGHT& x) const {
        return "BofRecord_DEFAULTROWHEIGHT " + i11(x.size);
    }
    std::string operator()(const BofRecord_FONT& x) const {
        return "BofRecord_FONT " + i11(x.size) + " " + showsPrec(11, x.font, std::string());
    }
    std::string operator()(const BofRecord_FONT_ALT& x) const {
        return "BofRecord_FONT_ALT " + i11(x.size) + " " + showsPrec(11, x.font, std::string());
    }
    std::string operator()(const BofRecord_WINDOW2& x) const { return "BofRecord_WINDOW2 " + i11(x.size); }
    std::string operator()(const BofRecord_COL& x) const {
        return "BofRecord_COL " + i11(x.size) + " " + showsPrec(11, x.col, std::string());
    }
    std::string operator()(const BofRecord_STYLE& x) const { return "BofRecord_STYLE " + i11(x.size); }
    std::string operator()(const BofRecord_FORMAT& x) const {
        // Precedence 11 puts the nested format in parentheses, which keeps its index and string
        // apart from the record's own fields.
        return "BofRecord_FORMAT " + i11(x.size) + " " + showsPrec(11, x.format, std::string());
    }
    std::string operator()(const BofRecord_BOF& x) const {
        // The version is an unsigned word, so plain decimal does without a precedence; 0x0600
        // appears as 1536.
        return "BofRecord_BOF " + i11(x.size) + " " + std::to_string(x.version) + " " + i11(x.substreamType);
    }
    std::string operator()(const BofRecord_Unknown& x) const {
        return "BofRecord_Unknown " + i11(x.size) + " " + std::to_string(x.id) + " " + showBytes(x.payload);
    }
    std::string operator()(const BofRecord_FILEPASS& x) const { return "BofRecord_FILEPASS " + i11(x.size); }
};

}  // namespace

// The rest goes after the closing parenthesis, so it is never enclosed with the record.
std::string showsPrec(int d, const BofRecord& r, const std::string& rest) {
    return parenAt(d, std::visit(RecordText{}, r)) + rest;
}

}  // namespace svx
