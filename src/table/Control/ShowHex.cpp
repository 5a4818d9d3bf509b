/*
 * Turns integers into hexadecimal text. The showHex overloads pass their value as int64_t to
 * intToHex, which splits off the sign and leaves the digits to hexOfMagnitude.
 */
#include "table/Control/ShowHex.h"

namespace svx {

namespace {

std::string hexOfMagnitude(uint64_t n) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Sixteen digits of four bits hold any uint64_t; they are stored lowest first.
    char buf[16];
    size_t len = 0;
    while (n != 0) {
        buf[len++] = digits[n & 0xF];
        n >>= 4;
    }
    std::string out = "0x0";
    while (len > 0) out += buf[--len];
    return out;
}

}  // namespace

std::string intToHex(int64_t n) {
    if (n < 0) {
        std::string out = "-";
        // Negating in unsigned arithmetic also covers the lowest int64_t, whose magnitude 2^63 has
        // no signed counterpart.
        out += hexOfMagnitude(uint64_t(0) - static_cast<uint64_t>(n));
        return out;
    }
    return hexOfMagnitude(static_cast<uint64_t>(n));
}

std::string showHex(uint8_t v) { return intToHex(static_cast<int64_t>(v)); }
std::string showHex(uint16_t v) { return intToHex(static_cast<int64_t>(v)); }
std::string showHex(uint32_t v) { return intToHex(static_cast<int64_t>(v)); }
std::string showHex(int64_t v) { return intToHex(v); }

}  // namespace svx
