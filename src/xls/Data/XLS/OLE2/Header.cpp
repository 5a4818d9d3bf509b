/*
 * Turns the front of a byte string into a CLID or a compound-file header, and CLIDs into text.
 * Each read consumes the string and hands back the unread rest, which becomes the input of the
 * next, so the order of the reads is the file layout. A failed read ends the decode at once, and
 * no partly filled header comes out.
 */
#include "xls/Data/XLS/OLE2/Header.h"

#include "xls/Data/XLS/Tools.h"

namespace svx {

std::string showsPrec(int d, const CLID& c, const std::string& rest) {
    std::string s = "CLID " + std::to_string(c.d1) + " " + std::to_string(c.d2) + " " + std::to_string(c.d3) + " " +
                    std::to_string(c.d4);
    // Precedence 10 stays bare and 11 gives "(CLID 1 2 3 4)"; rest lands outside the parentheses.
    if (d > 10) s = "(" + s + ")";
    return s + rest;
}
std::string show(const CLID& c) { return showsPrec(0, c, std::string()); }
std::string showList(const std::vector<CLID>& cs, const std::string& rest) {
    std::string out = "[";
    for (std::size_t i = 0; i < cs.size(); ++i) {
        if (i) out += ',';
        out += showsPrec(0, cs[i], std::string());
    }
    return out + "]" + rest;
}

Parsed<CLID> decodeCLID(ByteString b) {
    CLID c;
    for (DWORD* f : {&c.d1, &c.d2, &c.d3, &c.d4}) {
        SVX_TRY(auto r, readDWord(std::move(b)));
        *f = r.second;
        b = std::move(r.first);
    }
    return parsedOK(std::move(b), c);
}

Parsed<OLE2Header> decodeOLE2Header(ByteString b) {
    OLE2Header h;
    // The read takes b by move, and the rest is put back only on success. After a failure b must
    // not be used, so the callers return at once.
    auto dword = [&b](DWORD& out) -> Failable<Unit> {
        SVX_TRY(auto r, readDWord(std::move(b)));
        out = r.second;
        b = std::move(r.first);
        return OK();
    };
    auto word = [&b](WORD& out) -> Failable<Unit> {
        SVX_TRY(auto r, readWord(std::move(b)));
        out = r.second;
        b = std::move(r.first);
        return OK();
    };
    auto wide = [&dword](std::int64_t& out) -> Failable<Unit> {
        DWORD v = 0;
        SVX_CHECK(dword(v));
        out = dToInt(v);
        return OK();
    };
    SVX_CHECK(dword(h.ole2h_id.first));
    SVX_CHECK(dword(h.ole2h_id.second));
    SVX_TRY(auto clid, decodeCLID(std::move(b)));
    h.ole2h_clid = clid.second;
    b = std::move(clid.first);
    for (WORD* w : {&h.ole2h_verminor, &h.ole2h_verdll, &h.ole2h_byteorder, &h.ole2h_lsectorB, &h.ole2h_lssectorB,
                    &h.ole2h_reserved1})
        SVX_CHECK(word(*w));
    SVX_CHECK(dword(h.ole2h_reserved2));
    SVX_CHECK(dword(h.ole2h_reserved3));
    SVX_CHECK(wide(h.ole2h_cfat));
    SVX_CHECK(wide(h.ole2h_dirstart));
    SVX_CHECK(dword(h.ole2h_reserved4));
    for (std::int64_t* v : {&h.ole2h_sectorcutoff, &h.ole2h_sfatstart, &h.ole2h_csfat, &h.ole2h_difstart, &h.ole2h_cdif})
        SVX_CHECK(wide(*v));
    // The fields above take 76 bytes (8 + 16 + 12 + 8 + 8 + 4 + 20); 109 entries of 4 bytes add
    // 436 and end exactly at 512.
    SVX_TRY(auto msat, arrayFromByteString<DWORD>(109).run(std::move(b)));
    h.ole2h_msat.reserve(109);
    for (DWORD d : msat.second) h.ole2h_msat.push_back(dToInt(d));
    return parsedOK(std::move(msat.first), std::move(h));
}

}  // namespace svx
