// Reading numbers from texts: the integer and decimal readers. Writing them
// is in NumberWriting.cpp.
#include "table/Data/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "table/Utf8.h"

namespace svx {

namespace {

// ---- characters --------------------------------------------------------------

// The blanks skipped before every token: the ASCII white space, the
// no-break space and the space separators above U+0377.
bool isBlankCodePoint(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

size_t skipBlanks(std::string_view s, size_t i) {
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if ((b >= 0x09 && b <= 0x0D) || b == 0x20) {
                ++i;
                continue;
            }
            return i;
        }
        const Utf8Char c = decodeUtf8(s, i);
        if (!c.valid() || !isBlankCodePoint(c.cp)) return i;
        i += c.len;
    }
    return i;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiAlnum(char c) { return isDigit(c) || isAsciiLetter(c); }

// Whether a character continues a word (letters, digits, "_" and "'"). Outside
// ASCII every letter or digit counts; this is decided by block, which is
// exact for the Latin, Greek and Cyrillic letters that lab data carries and
// treats the punctuation, symbol and private-use blocks as no word characters.
bool continuesWord(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return isAsciiAlnum(static_cast<char>(b)) || b == '_' || b == '\'';
    const Utf8Char c = decodeUtf8(s, i);
    if (!c.valid()) return false;
    const std::uint32_t cp = c.cp;
    if (cp < 0x100)
        return cp == 0xAA || cp == 0xB2 || cp == 0xB3 || cp == 0xB5 || cp == 0xB9 || cp == 0xBA ||
               (cp >= 0xBC && cp <= 0xBE) || (cp >= 0xC0 && cp != 0xD7 && cp != 0xF7);
    if (isBlankCodePoint(cp)) return false;
    if (cp >= 0x2000 && cp <= 0x206F) return false;  // general punctuation
    if (cp >= 0x20A0 && cp <= 0x2BFF) return false;  // currency, arrows, math and technical symbols
    if (cp >= 0x3000 && cp <= 0x303F) return false;  // CJK punctuation
    if (cp >= 0xE000 && cp <= 0xF8FF) return false;  // private use
    if (cp >= 0xFE30 && cp <= 0xFE6F) return false;  // compatibility punctuation
    if (cp >= 0xFF00 && cp <= 0xFF0F) return false;
    if (cp >= 0xFF1A && cp <= 0xFF20) return false;
    if (cp >= 0xFFF0 && cp <= 0xFFFF) return false;
    return true;
}

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isOctDigit(char c) { return c >= '0' && c <= '7'; }
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// ---- the number token ------------------------------------------------------------

enum class TokKind { None, Hex, Oct, Dec, NaN, Infinity };

struct NumberToken {
    TokKind kind = TokKind::None;
    // Hex/Oct: the digits after the prefix. Dec: integer digits, fraction digits
    // (without the point) and the exponent text (without "e", with its sign).
    std::string_view digits, fraction, exponent;
    size_t end = 0;  // position after the token
};

// Lexes an unsigned number or one of the two words at s[i] (blanks already
// skipped). The longest match is taken.
NumberToken lexUnsigned(std::string_view s, size_t i, bool words) {
    NumberToken t;
    const size_t n = s.size();
    if (i >= n) return t;
    const char c = s[i];
    if (isDigit(c)) {
        if (c == '0' && i + 2 < n) {
            const char p = s[i + 1];
            if ((p == 'x' || p == 'X') && isHexDigit(s[i + 2])) {
                size_t j = i + 2;
                while (j < n && isHexDigit(s[j])) ++j;
                t.kind = TokKind::Hex;
                t.digits = s.substr(i + 2, j - i - 2);
                t.end = j;
                return t;
            }
            if ((p == 'o' || p == 'O') && isOctDigit(s[i + 2])) {
                size_t j = i + 2;
                while (j < n && isOctDigit(s[j])) ++j;
                t.kind = TokKind::Oct;
                t.digits = s.substr(i + 2, j - i - 2);
                t.end = j;
                return t;
            }
        }
        size_t j = i;
        while (j < n && isDigit(s[j])) ++j;
        t.kind = TokKind::Dec;
        t.digits = s.substr(i, j - i);
        if (j + 1 < n && s[j] == '.' && isDigit(s[j + 1])) {
            size_t k = j + 1;
            while (k < n && isDigit(s[k])) ++k;
            t.fraction = s.substr(j + 1, k - j - 1);
            j = k;
        }
        if (j < n && (s[j] == 'e' || s[j] == 'E')) {
            size_t k = j + 1;
            if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
            if (k < n && isDigit(s[k])) {
                size_t m = k;
                while (m < n && isDigit(s[m])) ++m;
                t.exponent = s.substr(j + 1, m - j - 1);
                j = m;
            }
        }
        t.end = j;
        return t;
    }
    if (!words) return t;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                        (static_cast<unsigned char>(c) >= 0x80 && continuesWord(s, i));
    if (!letter) return t;
    // A word: the longest run of word characters. Only "NaN" and "Infinity" mean anything.
    for (auto [word, kind] : {std::pair<std::string_view, TokKind>{"NaN", TokKind::NaN},
                              std::pair<std::string_view, TokKind>{"Infinity", TokKind::Infinity}}) {
        if (s.substr(i, word.size()) == word) {
            const size_t j = i + word.size();
            if (j >= n || !continuesWord(s, j)) {
                t.kind = kind;
                t.end = j;
            }
            return t;
        }
    }
    return t;
}

// The form of a number: k opening parentheses, an optional minus sign and
// an unsigned number, then k closing parentheses; blanks before every token.
struct NumberForm {
    NumberToken token;
    bool negative = false;
    size_t end = 0;
    bool ok = false;
};

NumberForm lexForm(std::string_view s, bool words) {
    NumberForm f;
    size_t i = skipBlanks(s, 0);
    size_t open = 0;
    while (i < s.size() && s[i] == '(') {
        ++open;
        i = skipBlanks(s, i + 1);
    }
    if (i < s.size() && s[i] == '-') {
        f.negative = true;
        i = skipBlanks(s, i + 1);
    }
    f.token = lexUnsigned(s, i, words);
    if (f.token.kind == TokKind::None) return f;
    i = f.token.end;
    for (size_t k = 0; k < open; ++k) {
        i = skipBlanks(s, i);
        if (i >= s.size() || s[i] != ')') return f;
        ++i;
    }
    f.end = i;
    f.ok = true;
    return f;
}

// ---- integer values ---------------------------------------------------------------

// The magnitude of an integer token, or nothing above 2^63 (the largest
// magnitude a signed 64-bit integer can take, as -2^63).
std::optional<std::uint64_t> integerMagnitude(const NumberToken& t) {
    constexpr std::uint64_t limit = std::uint64_t{1} << 63;
    unsigned base = t.kind == TokKind::Hex ? 16 : t.kind == TokKind::Oct ? 8 : 10;
    std::uint64_t v = 0;
    for (char c : t.digits) {
        const unsigned d = static_cast<unsigned>(hexValue(c));
        if (v > (limit - d) / base) return std::nullopt;
        v = v * base + d;
    }
    return v;
}

}  // namespace

std::vector<Reading<std::int64_t>> readIntegerText(std::string_view text) {
    const NumberForm f = lexForm(text, false);
    if (!f.ok) return {};
    if (f.token.kind == TokKind::Dec && (!f.token.fraction.empty() || !f.token.exponent.empty())) return {};
    const auto mag = integerMagnitude(f.token);
    if (!mag) return {};
    std::int64_t value;
    if (f.negative) {
        value = static_cast<std::int64_t>(0 - *mag);  // -2^63 included
    } else {
        if (*mag > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return {};
        value = static_cast<std::int64_t>(*mag);
    }
    return {Reading<std::int64_t>{value, std::string(text.substr(f.end))}};
}

// ---- decimal values -----------------------------------------------------------------

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Rounds the digits of a hexadecimal integer (any length) to the nearest double.
double hexDigitsToDouble(std::string_view digits) {
    size_t first = 0;
    while (first < digits.size() && digits[first] == '0') ++first;
    digits.remove_prefix(first);
    if (digits.empty()) return 0.0;
    if (digits.size() > 260) return kInf;  // at least 2^1036
    double d = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d, std::chars_format::hex);
    if (r.ec == std::errc::result_out_of_range) return kInf;
    return d;
}

double octDigitsToDouble(std::string_view digits) {
    // Three bits per octal digit, regrouped into hexadecimal digits.
    size_t first = 0;
    while (first < digits.size() && digits[first] == '0') ++first;
    digits.remove_prefix(first);
    if (digits.empty()) return 0.0;
    if (digits.size() > 350) return kInf;  // at least 2^1047
    const size_t bits = digits.size() * 3;
    const size_t hexLen = (bits + 3) / 4;
    std::string hex(hexLen, '0');
    // Fill from the least significant end.
    unsigned acc = 0, accBits = 0;
    size_t pos = hexLen;
    for (size_t k = digits.size(); k-- > 0;) {
        acc |= static_cast<unsigned>(digits[k] - '0') << accBits;
        accBits += 3;
        while (accBits >= 4) {
            hex[--pos] = "0123456789abcdef"[acc & 0xF];
            acc >>= 4;
            accBits -= 4;
        }
    }
    if (accBits > 0 && pos > 0) hex[--pos] = "0123456789abcdef"[acc & 0xF];
    return hexDigitsToDouble(hex);
}

// Rounds an exact decimal (integer digits, fraction digits, exponent) to the
// nearest double. Every digit counts; far-out exponents give infinity or
// zero without computing their power of ten.
double decimalDigitsToDouble(std::string_view intDigits, std::string_view fracDigits, std::string_view expText) {
    // The significant digits and the power of ten of the first one.
    std::string sig;
    sig.reserve(intDigits.size() + fracDigits.size());
    sig.append(intDigits);
    sig.append(fracDigits);
    size_t first = 0;
    while (first < sig.size() && sig[first] == '0') ++first;
    if (first == sig.size()) return 0.0;
    size_t last = sig.size();
    while (last > first && sig[last - 1] == '0') --last;
    // value = 0.sig[first..last) * 10^pointPos, with pointPos counted from the
    // first significant digit.
    long long pointPos = static_cast<long long>(intDigits.size()) - static_cast<long long>(first);

    // The exponent, saturated far beyond the range of doubles.
    long long ex = 0;
    bool exNeg = false;
    size_t k = 0;
    if (!expText.empty() && (expText[0] == '+' || expText[0] == '-')) {
        exNeg = expText[0] == '-';
        k = 1;
    }
    for (; k < expText.size(); ++k) {
        if (ex < 1000000000LL) ex = ex * 10 + (expText[k] - '0');
    }
    if (exNeg) ex = -ex;
    const long long e10 = pointPos + ex;  // value = 0.d1d2... * 10^e10
    if (e10 > 310) return kInf;
    if (e10 < -330) return 0.0;

    std::string text;
    text.reserve(last - first + 16);
    text.append(sig, first, last - first);
    text += 'e';
    const long long scaledExp = e10 - static_cast<long long>(last - first);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, scaledExp);
    text.append(buf, r.ptr);
    double d = 0;
    auto rr = std::from_chars(text.data(), text.data() + text.size(), d, std::chars_format::scientific);
    if (rr.ec == std::errc::result_out_of_range) return e10 > 0 ? kInf : 0.0;
    return d;
}

}  // namespace

std::vector<Reading<double>> readDecimalText(std::string_view text) {
    const NumberForm f = lexForm(text, true);
    if (!f.ok) return {};
    double v = 0;
    switch (f.token.kind) {
        case TokKind::NaN: v = std::numeric_limits<double>::quiet_NaN(); break;
        case TokKind::Infinity: v = kInf; break;
        case TokKind::Hex: v = hexDigitsToDouble(f.token.digits); break;
        case TokKind::Oct: v = octDigitsToDouble(f.token.digits); break;
        case TokKind::Dec: v = decimalDigitsToDouble(f.token.digits, f.token.fraction, f.token.exponent); break;
        case TokKind::None: return {};
    }
    if (f.negative) v = -v;
    return {Reading<double>{v, std::string(text.substr(f.end))}};
}

}  // namespace svx
