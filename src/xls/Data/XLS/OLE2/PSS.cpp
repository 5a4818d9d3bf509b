/*
 * Decodes one directory entry of a compound file, field by field in file order, and gives some of
 * its parts a text form. The decoders pass the unread bytes along: each takes the string, removes
 * its own field and returns the rest, so moving one read shifts the fields after it. An unlisted
 * entry type is refused, while any colour byte is accepted.
 */
#include "xls/Data/XLS/OLE2/PSS.h"

#include "xls/Data/XLS/Tools.h"

namespace svx {

// Any other code, such as 3 or 4, gives no value; decodePssType turns that into a failure, which
// ends the whole entry.
std::optional<PssType> pssTypeFromInt(std::int64_t code) {
    switch (code) {
        case 0: return PssType::PS_EMPTY;
        case 1: return PssType::PS_USER_STORAGE;
        case 2: return PssType::PS_USER_STREAM;
        case 5: return PssType::PS_USER_ROOT;
        default: return std::nullopt;
    }
}

// Every byte maps to a colour: 1 is black, 0 and 2 to 255 are white, so no colour code can make an
// entry fail.
PssColor pssColorFromInt(BYTE code) { return code == 1 ? PssColor::PssBlack : PssColor::PssWhite; }

std::string show(PssType t) {
    switch (t) {
        case PssType::PS_EMPTY: return "PS_EMPTY";
        case PssType::PS_USER_STORAGE: return "PS_USER_STORAGE";
        case PssType::PS_USER_STREAM: return "PS_USER_STREAM";
        case PssType::PS_USER_ROOT: return "PS_USER_ROOT";
    }
    return {};
}
std::string show(PssColor c) { return c == PssColor::PssBlack ? "PssBlack" : "PssWhite"; }

std::string showsPrec(int d, const GUID& g, const std::string& rest) {
    std::string s = "GUID";
    for (WORD w : g.words) {
        s += ' ';
        s += std::to_string(w);
    }
    if (d > 10) s = std::string(1, '(').append(s).append(1, ')');
    return s.append(rest);
}
std::string show(const GUID& g) { return showsPrec(0, g, std::string()); }

namespace {
// The item function supplies the text of one element; an empty list gives "[]" and two elements
// give "[a,b]", with no blank after the comma.
template <class T, class F>
std::string listText(const std::vector<T>& xs, F item, const std::string& rest) {
    std::string out = "[";
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i) out += ',';
        out += item(xs[i]);
    }
    return out + "]" + rest;
}

// Reads one little-endian field into out and moves b past it.
template <class U>
Failable<Unit> field(ByteString& b, U& out) {
    // The type of out decides how many bytes are read. After a failure b has been moved from, so
    // callers return at once.
    SVX_TRY(auto r, detail::readLE<U>(std::move(b)));
    out = r.second;
    b = std::move(r.first);
    return OK();
}
}  // namespace

std::string showList(const std::vector<PssType>& xs, const std::string& rest) {
    return listText(xs, [](PssType t) { return show(t); }, rest);
}
std::string showList(const std::vector<PssColor>& xs, const std::string& rest) {
    return listText(xs, [](PssColor c) { return show(c); }, rest);
}
std::string showList(const std::vector<GUID>& xs, const std::string& rest) {
    return listText(xs, [](const GUID& g) { return show(g); }, rest);
}

Parsed<TIME_T> decodeTIME_T(ByteString b) {
    DWORD lo = 0, hi = 0;
    SVX_CHECK(field(b, lo));
    SVX_CHECK(field(b, hi));
    return parsedOK(std::move(b), TIME_T{dToInt(lo), dToInt(hi)});
}

Parsed<PssType> decodePssType(ByteString b) {
    BYTE code = 0;
    SVX_CHECK(field(b, code));
    auto t = pssTypeFromInt(code);
    if (!t) return fail("Unexpected PSS type " + std::to_string(code));
    return parsedOK(std::move(b), *t);
}

Parsed<PssColor> decodePssColor(ByteString b) {
    BYTE code = 0;
    SVX_CHECK(field(b, code));
    return parsedOK(std::move(b), pssColorFromInt(code));
}

Parsed<GUID> decodeGUID(ByteString b) {
    GUID g;
    for (WORD& w : g.words) SVX_CHECK(field(b, w));
    return parsedOK(std::move(b), g);
}

Parsed<PSS> decodePSS(ByteString b) {
    PSS e;
    // The name stays as raw bytes of fixed length; pss_bsize, read next, is stored beside it and
    // not applied here.
    SVX_TRY(auto name, readBytes(pssMaxNameSize, std::move(b)));
    e.pss_name = std::move(name.second);
    b = std::move(name.first);
    WORD bsize = 0;
    SVX_CHECK(field(b, bsize));
    e.pss_bsize = wToInt(bsize);
    SVX_TRY(auto type, decodePssType(std::move(b)));
    e.pss_pssType = type.second;
    b = std::move(type.first);
    BYTE color = 0;
    SVX_CHECK(field(b, color));
    e.pss_flag = pssColorFromInt(color);
    SVX_CHECK(field(b, e.pss_left));
    SVX_CHECK(field(b, e.pss_right));
    SVX_CHECK(field(b, e.pss_child));
    SVX_TRY(auto guid, decodeGUID(std::move(b)));
    e.pss_guid = guid.second;
    b = std::move(guid.first);
    SVX_CHECK(field(b, e.pss_userflags));
    SVX_TRY(auto t1, decodeTIME_T(std::move(b)));
    // Continues from the rest left by t1; b was moved away and is refilled only after both times
    // are read.
    SVX_TRY(auto t2, decodeTIME_T(std::move(t1.first)));
    e.pss_time = {t1.second, t2.second};
    b = std::move(t2.first);
    // Read through DWORD locals so that field takes four bytes for each; dToInt converts them
    // afterwards.
    DWORD sstart = 0, size = 0;
    SVX_CHECK(field(b, sstart));
    SVX_CHECK(field(b, size));
    SVX_CHECK(field(b, e.pss_proptype));
    e.pss_sstart = dToInt(sstart);
    e.pss_size = dToInt(size);
    return parsedOK(std::move(b), std::move(e));
}

}  // namespace svx
