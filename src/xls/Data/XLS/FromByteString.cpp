#include "xls/Data/XLS/FromByteString.h"

namespace svx {

namespace {
// Appends the UTF-8 form of a code from U+0001 to U+FFFF; the surrogate range
// gets the same three-byte form as any other code of its size.
void appendCode(std::string& out, unsigned c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

Failable<std::string> utf8Decode(const ByteString& b) {
    std::string out;
    out.reserve(b.size());
    for (std::uint8_t c : b) appendCode(out, c);
    return OK(std::move(out));
}

Failable<std::string> utf16Decode(const ByteString& b) {
    std::string out;
    std::size_t i = 0;
    for (;;) {
        std::size_t left = b.size() - i;
        if (left == 0) return OK(std::move(out));
        if (left == 1) return fail("utf16Decode: unexpected end");
        unsigned unit = b[i] | (unsigned{b[i + 1]} << 8);
        if (unit == 0) return OK(std::move(out));
        appendCode(out, unit);
        i += 2;
    }
}

}  // namespace svx
