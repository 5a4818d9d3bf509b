#pragma once
// Byte strings for tests, written as hexadecimal byte pairs ("0A 00 01") or
// as the bytes of a text.

#include <string>
#include <string_view>
#include <vector>

#include "xls/Data/XLS/ByteString.h"

namespace svx::test {

inline ByteString hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    int hi = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            continue;
        if (hi < 0) {
            hi = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(hi * 16 + v));
            hi = -1;
        }
    }
    return ByteString(std::move(bytes));
}

inline ByteString cat(std::initializer_list<ByteString> parts) {
    std::vector<std::uint8_t> bytes;
    for (const auto& p : parts) bytes.insert(bytes.end(), p.begin(), p.end());
    return ByteString(std::move(bytes));
}

inline ByteString repeatByte(std::uint8_t b, std::size_t n) { return ByteString(std::vector<std::uint8_t>(n, b)); }

// The bytes of a text, one byte per char.
inline ByteString textBytes(std::string_view s) { return ByteString(std::vector<std::uint8_t>(s.begin(), s.end())); }

}  // namespace svx::test
