#pragma once
// UTF-8: the one decoder of a character (strict, or with a byte of no
// character standing for itself), the one encoder of a code point and the one
// writer of Latin-1 texts as UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace svx {

// One character of a UTF-8 text: its code point and the bytes it takes.
struct Utf8Char {
    static constexpr std::uint32_t kInvalid = 0xFFFFFFFFu;
    std::uint32_t cp = kInvalid;
    std::size_t len = 1;
    bool valid() const { return cp != kInvalid; }
};

// Decodes the character that starts at s[i] (i < s.size()). Only
// well-formed UTF-8 is a character: a byte that starts no complete sequence
// (a continuation byte, 0xC0, 0xC1, 0xF5 to 0xFF, a sequence cut short or
// broken by a byte that continues nothing), an overlong form, a surrogate
// (U+D800 to U+DFFF) and anything above U+10FFFF give kInvalid, length 1:
// the next character starts at the next byte.
inline Utf8Char decodeUtf8(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t len;
    std::uint32_t cp;
    unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0Fu;
        if (b0 == 0xE0) lo = 0xA0;  // overlong below
        if (b0 == 0xED) hi = 0x9F;  // surrogates above
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07u;
        if (b0 == 0xF0) lo = 0x90;  // overlong below
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return {};
    }
    if (s.size() - i < len) return {};
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return {cp, len};
}

// The character at s[i] (i < s.size()) of a text that is walked whole
// however broken it is: as decodeUtf8, but a byte that starts no character
// stands for itself, its value the code, one byte long.
inline Utf8Char decodeUtf8OrByte(std::string_view s, std::size_t i) {
    const Utf8Char c = decodeUtf8(s, i);
    if (c.valid()) return c;
    return {static_cast<unsigned char>(s[i]), 1};
}

// The UTF-8 form of one code point, appended to a text. Every value below
// 0x110000 is written by its size; a surrogate code gets its three-byte form
// like any other code of its size (callers that must give valid UTF-8 replace
// surrogates before).
inline void appendCodePoint(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
inline bool isValidUtf8(std::string_view s) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(s.data());
    const auto* p = begin;
    const auto* const end = p + s.size();
    while (p < end) {
        // ASCII runs eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ULL) break;
            p += 8;
        }
        if (p >= end) break;
        const Utf8Char c = decodeUtf8(s, static_cast<size_t>(p - begin));
        if (!c.valid()) return false;
        p += c.len;
    }
    return true;
}

// ---- Latin-1 -----------------------------------------------------------------

// Latin-1 (ISO-8859-1) bytes as UTF-8: every byte is the character of that
// code (U+0000 to U+00FF); no byte is decoded with the ones around it. The
// 8-bit texts of a workbook and the byte strings of cells are widened here.
void appendLatin1(std::string& out, std::string_view bytes);
// Writes the n characters at s as UTF-8 at d, where there is room for their
// UTF-8 text (one byte each below 128, two from 128 on; 2n bytes always
// suffice); the end of what was written.
char* writeLatin1(char* d, const std::uint8_t* s, std::size_t n);
std::string latin1ToUtf8(std::string_view bytes);

}  // namespace svx
