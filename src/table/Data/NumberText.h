#pragma once
// The one grammar by which numbers are read from texts and the one text form
// in which they are written. Nothing here depends on the locale: the point is
// the only decimal separator, there is no grouping, and only 0-9 are digits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace svx {

// One reading of a number: its value and the text left unread after it
// (blanks after the number belong to the rest).
template <class T>
struct Reading {
    T value;
    std::string rest;

    friend bool operator==(const Reading&, const Reading&) = default;
};

// Reads an integer from the start of a text: blanks, then "(" ... ")" around
// a form, or an optional "-" and a decimal, "0x" hexadecimal or "0o" octal
// number. Gives no reading for a text that does not begin with an integer,
// for a number with a fraction or an exponent, and for a value outside the
// signed 64-bit range. At most one reading.
std::vector<Reading<std::int64_t>> readIntegerText(std::string_view text);

// Reads a decimal by the same grammar, with fraction and exponent and the
// words "NaN" and "Infinity"; the value is rounded once, exactly, to the
// nearest double (ties to even). At most one reading.
std::vector<Reading<double>> readDecimalText(std::string_view text);

// A text of the plain form "-"? digits ("," or "." digits)?, with at most 19
// digits in all, the form most number cells of lab tables take: its digits as
// one integer, the number of digits after the point, whether there is a point
// and the sign. None for every other text, also one the readers above read.
// Short readings of such texts give the readers' values without their lists.
struct PlainNumber {
    bool negative = false;
    std::uint64_t digits = 0;
    int fraction = 0;
    bool point = false;

    friend bool operator==(const PlainNumber&, const PlainNumber&) = default;
};

// Inline: it is read for every cell of a large table.
inline std::optional<PlainNumber> plainNumber(std::string_view text) {
    PlainNumber n;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        n.negative = true;
        ++i;
    }
    int count = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > 19) return std::nullopt;
            n.digits = n.digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (n.point) ++n.fraction;
        } else if ((c == ',' || c == '.') && !n.point && count > 0) {
            n.point = true;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || (n.point && n.fraction == 0)) return std::nullopt;
    return n;
}

// Decimal digits, "-" before a negative number.
std::string integerText(std::int64_t n);

// The shortest digits that read back to the same double (interval ends
// excluded), written fixed for magnitudes from 0.1 up to below 10^7 and in
// exponent form ("1.0e7", "5.0e-2") otherwise; "NaN", "Infinity", "-Infinity".
std::string decimalText(double x);
// The same text appended to `out`.
void appendDecimalText(std::string& out, double x);

namespace detail {
// decimalText computed by exact big-integer arithmetic alone, without the
// fast path; the reference against which the fast path is tested.
std::string decimalTextExact(double x);
}  // namespace detail

}  // namespace svx
