#pragma once
// Hexadecimal text of the numbers read from file structures (identification
// words, byte-order marks, sizes) and of sequences and pairs of them, for
// failure messages; and `expectEq`, which tests a value read from a file
// against the value it must have.
//
// The number text always begins with "0x0": 0 gives "0x0", 7 gives "0x07",
// 255 gives "0x0FF". The extra zero is part of the messages users see and is
// kept as it is. A value gives the same text whatever the width of its type.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "table/Control/Failable.h"

namespace svx {

// The number text of a platform integer. Callers pass values from 0 up; a
// negative value (which no caller passes) gives "-" and the text of its
// magnitude.
std::string intToHex(int64_t n);

std::string showHex(uint8_t v);
std::string showHex(uint16_t v);
std::string showHex(uint32_t v);
std::string showHex(int64_t v);

// Declared before they are defined so that sequences of pairs, pairs of
// sequences and nested sequences find each other.
template <class T>
std::string showHex(const std::vector<T>& xs);
template <class A, class B>
std::string showHex(const std::pair<A, B>& p);

// "[]", or "[" and the items' texts joined by ", " and "]".
template <class T>
std::string showHex(const std::vector<T>& xs) {
    std::string out = "[";
    for (size_t i = 0; i < xs.size(); ++i) {
        if (i) out += ", ";
        out += showHex(xs[i]);
    }
    return out + "]";
}

// "(first, second)".
template <class A, class B>
std::string showHex(const std::pair<A, B>& p) {
    std::string out = "(";
    out += showHex(p.first);
    out += ", ";
    out += showHex(p.second);
    out += ")";
    return out;
}

// The types with a hexadecimal text.
template <class T>
concept ShowHex = requires(const T& v) {
    { showHex(v) } -> std::convertible_to<std::string>;
};

// Succeeds when the two values are equal (expected on the left); otherwise
// fails with UnexpectedData carrying the context and the hexadecimal texts of
// both values.
template <class T>
    requires ShowHex<T> && std::equality_comparable<T>
Failable<Unit> expectEq(const std::string& context, const T& expected, const T& actual) {
    if (expected == actual) return OK();
    return Fail(ErrorCause::UnexpectedData(context, showHex(expected), showHex(actual)));
}

}  // namespace svx
