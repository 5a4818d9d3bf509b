#include "table/Utf8.h"

#include <bit>

namespace svx {

namespace {

// One Latin-1 character as UTF-8 at d; the end of it.
char* writeLatin1Char(char* d, std::uint8_t c) {
    if (c < 0x80) {
        *d++ = static_cast<char>(c);
    } else {
        *d++ = static_cast<char>(0xC0 | (c >> 6));
        *d++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return d;
}

// The length of n Latin-1 characters in UTF-8: the characters from 128 on,
// counted eight at a time, take two bytes.
std::size_t latin1Utf8Size(const std::uint8_t* s, std::size_t n) {
    std::size_t high = 0, i = 0;
    for (std::uint64_t w; i + 8 <= n; i += 8) {
        std::memcpy(&w, s + i, 8);
        high += static_cast<std::size_t>(std::popcount(w & 0x8080808080808080ull));
    }
    for (; i < n; ++i) high += s[i] >> 7;
    return n + high;
}

}  // namespace

char* writeLatin1(char* d, const std::uint8_t* s, std::size_t n) {
    // Eight characters are looked at in one step: the ASCII ones before the
    // first that is not are copied as they are, together.
    std::size_t i = 0;
    while (i + 8 <= n) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        const std::uint64_t high = w & 0x8080808080808080ull;
        // All eight are written: they take at least eight bytes of the
        // UTF-8 text still to come, so the room of that text holds them.
        std::memcpy(d, &w, 8);
        if (high == 0) {
            d += 8;
            i += 8;
            continue;
        }
        const auto ascii = static_cast<std::size_t>(std::countr_zero(high) / 8);
        d += ascii;
        i += ascii;
        d = writeLatin1Char(d, s[i++]);
    }
    for (; i < n; ++i) d = writeLatin1Char(d, s[i]);
    return d;
}

void appendLatin1(std::string& out, std::string_view bytes) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t old = out.size();
    out.resize(old + latin1Utf8Size(s, bytes.size()));
    writeLatin1(out.data() + old, s, bytes.size());
}

std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    appendLatin1(out, bytes);
    return out;
}

}  // namespace svx
