/*
 * Widens the bytes or 16-bit units of a text to UTF-8 one by one.
 */
#include "xls/Data/XLS/FromByteString.h"

#include "table/Utf8.h"

namespace svx {

Failable<std::string> utf8Decode(const ByteString& b) { return OK(latin1ToUtf8(b.view())); }

Failable<std::string> utf16Decode(const ByteString& b) {
    std::string out;
    std::size_t i = 0;
    for (;;) {
        std::size_t left = b.size() - i;
        if (left == 0) return OK(std::move(out));
        // Reached only when no zero unit came before: bytes 41 00 42 fail, 41 00 00 00 42 give
        // "A".
        if (left == 1) return fail("utf16Decode: unexpected end");
        const unsigned unit = le16(b.data() + i);
        if (unit == 0) return OK(std::move(out));
        appendCodePoint(out, unit);
        i += 2;
    }
}

}  // namespace svx
