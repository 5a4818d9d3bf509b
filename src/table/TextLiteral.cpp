/*
 * Builds a quoted literal one code at a time: the constructor writes the opening quote, put
 * appends each code and remembers whether its escape could absorb the next character, and finish
 * closes the literal.
 */
#include "table/TextLiteral.h"

#include <charconv>
#include <utility>

#include "table/Utf8.h"

namespace svx {

namespace {

// Indexed by the code itself, so the order must stay; entry 14 is the SO that put tests for.
const char* const kControlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",  "b",  "t",  "n",
    "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};

}  // namespace

void LiteralWriter::put(std::uint32_t c) {
    if (escapes_ == Escapes::QuoteAndBackslash) {
        if (c == static_cast<unsigned char>(quote_) || c == '\\') out_ += '\\';
        out_ += static_cast<char>(c);
        return;
    }
    // An escape that could run on into this character is cut with "\&".
    if ((afterNumeric_ && c >= '0' && c <= '9') || (afterSO_ && c == 'H')) out_ += "\\&";
    // The flags describe only the code just before, so they are cleared here and set again below:
    // 200 then '5' gives \200\&5, and 14 then 'H' gives \SO\&H, which would otherwise read as code
    // 1.
    afterNumeric_ = afterSO_ = false;
    if (c >= 32 && c <= 126) {
        if (c == static_cast<unsigned char>(quote_) || c == '\\') out_ += '\\';
        out_ += static_cast<char>(c);
    } else if (c < 32) {
        out_ += '\\';
        out_ += kControlNames[c];
        afterSO_ = (c == 14);
    } else if (c == 127) {
        out_ += "\\DEL";
    } else {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, c);
        out_ += '\\';
        out_.append(buf, r.ptr);
        afterNumeric_ = true;
    }
}

void LiteralWriter::putText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = decodeUtf8OrByte(text, i);
        put(c.cp);
        i += c.len;
    }
}

std::string LiteralWriter::finish() {
    out_ += quote_;
    return std::move(out_);
}

}  // namespace svx
