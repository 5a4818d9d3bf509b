/*
 * Writes values as diagnostic literals and converts workbook text to UTF-8. UTF-16 goes unit by
 * unit through Utf16ToUtf8, which holds back a high surrogate until its partner arrives. Code-page
 * text goes through a decoder cached per thread and code page, which is either a table of 256
 * texts or an open iconv conversion. Undecodable input becomes U+FFFD rather than a failure, so
 * the decoding functions return text without an error path.
 */
#include "xls/Data/XLS/Types/XlsText.h"

#include "table/TextLiteral.h"
#include "table/Utf8.h"
#include "xls/Data/XLS/ByteString.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <map>
#include <memory>

namespace svx {

// ---- diagnostic literals -----------------------------------------------------

std::string showByteLiteral(std::string_view bytes) {
    LiteralWriter w;
    // The cast keeps bytes from 0x80 up positive where char is signed; 0xE9 must reach the writer
    // as 233.
    for (char ch : bytes) w.put(static_cast<uint8_t>(ch));
    return w.finish();
}

std::string showTextLiteral(std::string_view utf8) {
    LiteralWriter w;
    size_t i = 0;
    while (i < utf8.size()) {
        // A byte of no character shows as the replacement character.
        const Utf8Char c = decodeUtf8(utf8, i);
        w.put(c.valid() ? c.cp : 0xFFFD);
        i += c.len;
    }
    return w.finish();
}

std::string showInteger(int precedence, std::int64_t v) {
    // The longest 64-bit value, the minimum, takes 20 characters, so to_chars cannot run out of
    // room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    // A negative operand is wrapped from precedence 7 on: -5 gives "-5" at 6 and "(-5)" at 7.
    if (v < 0 && precedence > 6) return "(" + s + ")";
    return s;
}

std::string showBool(bool b) { return b ? "True" : "False"; }

std::string parenAt(int precedence, std::string text) {
    if (precedence >= 11) return "(" + text + ")";
    return text;
}

std::string showListOf(const std::vector<std::string>& elements) {
    std::string out = "[";
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i) out += ',';
        out += elements[i];
    }
    return out + "]";
}

// ---- character decoding ------------------------------------------------------

void appendUtf8(std::string& out, uint32_t c) {
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so they are replaced before
    // encoding.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    appendCodePoint(out, c);
}

void Utf16ToUtf8::unit(uint16_t u) {
    if (u >= 0xD800 && u <= 0xDBFF) {
        // Two high surrogates in a row: the earlier one is lost to U+FFFD, the new one waits for
        // its partner.
        if (pendingHigh_) appendUtf8(out_, 0xFFFD);
        pendingHigh_ = u;
        return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
        if (pendingHigh_) {
            // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            appendUtf8(out_, 0x10000 + ((pendingHigh_ - 0xD800) << 10) + (u - 0xDC00));
            pendingHigh_ = 0;
        } else {
            appendUtf8(out_, 0xFFFD);
        }
        return;
    }
    // Any other unit ends the wait of a held high surrogate, whose replacement must come out
    // before this character.
    finish();
    if (u < 0x80)
        out_ += static_cast<char>(u);
    else
        appendUtf8(out_, u);
}

void Utf16ToUtf8::finish() {
    if (pendingHigh_) {
        appendUtf8(out_, 0xFFFD);
        pendingHigh_ = 0;
    }
}

std::string utf16leToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    Utf16ToUtf8 sink(out);
    // An odd last byte is ignored: 5 bytes give two units.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        sink.unit(le16(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i));
    // Without this a high surrogate at the very end would vanish instead of showing as U+FFFD.
    sink.finish();
    return out;
}

namespace {

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// The decoder of one code page: a table of 256 UTF-8 texts for a single-byte
// code page, or an open conversion for a code page of several bytes per
// character.
struct CodePageDecoder {
    // Tells which of the two members below to use; with false the table may be partly filled and
    // is not read.
    bool singleByte = true;
    std::array<std::string, 256> table;
    IconvHandle multi;
};

std::string iconvName(int64_t codePage) {
    switch (codePage) {
    case 10000:
    case 32768:
        return "MACINTOSH";
    case 32769:
        return "CP1252";
    default:
        return "CP" + std::to_string(codePage);
    }
}

IconvHandle openFrom(const std::string& name) {
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    // iconv_open reports failure as -1, not null; passed on as it is, the handle would look open
    // and be closed later.
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return IconvHandle(cd);
}

// Runs one conversion step over in/inLeft; returns iconv's result, errno kept.
size_t convertSome(iconv_t cd, const char*& in, size_t& inLeft, std::string& out) {
    char buf[256];
    char* o = buf;
    size_t oLeft = sizeof buf;
    char* inp = const_cast<char*>(in);
    errno = 0;
    size_t r = iconv(cd, &inp, &inLeft, &o, &oLeft);
    const int saved = errno;
    // Output is kept even when the step fails, since iconv may have converted characters before
    // the one it stopped at.
    out.append(buf, o);
    in = inp;
    errno = saved;
    return r;
}

std::unique_ptr<CodePageDecoder> makeDecoder(int64_t codePage) {
    // Code page 1200 is UTF-16, which has no single-byte characters; null sends decoderFor to its
    // fallback.
    if (codePage == 1200) return nullptr;
    IconvHandle cd = openFrom(iconvName(codePage));
    if (!cd) return nullptr;
    auto dec = std::make_unique<CodePageDecoder>();
    const auto h = static_cast<iconv_t>(cd.get());
    // Tries each byte alone, from a reset state, to learn whether it is a whole character.
    for (int b = 0; b < 256; ++b) {
        iconv(h, nullptr, nullptr, nullptr, nullptr);
        const char byte = static_cast<char>(b);
        const char* in = &byte;
        size_t inLeft = 1;
        std::string out;
        size_t r = convertSome(h, in, inLeft, out);
        if (r == static_cast<size_t>(-1) && errno == EINVAL) {
            // A lead byte of a multi-byte character: decode whole texts instead.
            dec->singleByte = false;
            iconv(h, nullptr, nullptr, nullptr, nullptr);
            // The handle changes owner but stays open, so the conversion lives as long as the
            // decoder.
            dec->multi = std::move(cd);
            return dec;
        }
        if (r == static_cast<size_t>(-1) || out.empty()) {
            out.clear();
            appendUtf8(out, 0xFFFD);
        }
        dec->table[b] = std::move(out);
    }
    return dec;
}

// Code pages without a conversion of their own share the Windows-1252
// decoder, so that a run of workbooks naming arbitrary code pages adds no
// more than an entry each.
const CodePageDecoder& decoderFor(int64_t codePage) {
    // An iconv handle carries conversion state, so each thread has its own. Entries are not
    // removed, which keeps the returned references valid while the thread runs.
    thread_local std::map<int64_t, std::shared_ptr<const CodePageDecoder>> cache;
    auto it = cache.find(codePage);
    if (it != cache.end()) return *it->second;
    std::shared_ptr<const CodePageDecoder> dec = makeDecoder(codePage);
    if (!dec) {
        if (codePage == 1252) {
            // The C library lacks even the fallback: take bytes as characters.
            auto bytes = std::make_shared<CodePageDecoder>();
            for (int b = 0; b < 256; ++b) appendUtf8(bytes->table[b], static_cast<uint32_t>(b));
            dec = std::move(bytes);
        } else {
            // Recurses once at most, as 1252 ends in the branch above; the call puts the entry in
            // the cache that at() then finds.
            decoderFor(1252);
            dec = cache.at(1252);
        }
    }
    return *cache.emplace(codePage, std::move(dec)).first->second;
}

}  // namespace

std::string decodeCodePageText(std::string_view bytes, int64_t codePage) {
    const CodePageDecoder& dec = decoderFor(codePage);
    std::string out;
    out.reserve(bytes.size());
    if (dec.singleByte) {
        for (char ch : bytes) {
            out += dec.table[static_cast<uint8_t>(ch)];
        }
        return out;
    }
    const auto h = static_cast<iconv_t>(dec.multi.get());
    // The cached handle may hold state from an earlier text.
    iconv(h, nullptr, nullptr, nullptr, nullptr);
    const char* in = bytes.data();
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        size_t r = convertSome(h, in, inLeft, out);
        if (r != static_cast<size_t>(-1)) continue;
        // Only the 256-byte buffer was full; the next step goes on from where in now points.
        if (errno == E2BIG) continue;
        // An invalid or cut-off sequence: one replacement character per byte.
        appendUtf8(out, 0xFFFD);
        // Skipping a byte guarantees progress, and the reset lets decoding start afresh at the
        // next one.
        ++in;
        --inLeft;
        iconv(h, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace svx
