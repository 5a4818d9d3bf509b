#include "table/Data/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "table/Data/BigNat.h"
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

// ---- number texts ---------------------------------------------------------------

std::string integerText(std::int64_t n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

namespace {

// The significant digits d1...dn and the exponent e of v = 0.d1...dn * 10^e.
struct Digits {
    char d[40];
    int n = 0;
    int e = 0;
};

// The digits by exact arithmetic: digit generation with the open interval
// (v - m-, v + m+) of the texts that read back to v, stopping at the first
// digit where a text inside the interval is reached; of two, the nearer, a
// tie going up. Slow, but used only where the fast path cannot decide.
Digits exactDigits(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
    std::uint64_t f;
    int E;
    if (biased == 0) {
        f = frac;
        E = -1074;
    } else {
        f = frac | (std::uint64_t{1} << 52);
        E = biased - 1075;
    }
    // v = r/s, m+ = mp/s, m- = mm/s.
    const bool asym = frac == 0 && biased > 1;
    BigNat r(f), s(1), mp(1), mm(1);
    if (E >= 0) {
        r.shiftLeft(E + (asym ? 2 : 1));
        s = BigNat(asym ? 4 : 2);
        mp.shiftLeft(E + (asym ? 1 : 0));
        mm.shiftLeft(E);
    } else {
        r.shiftLeft(asym ? 2 : 1);
        s.shiftLeft((asym ? 2 : 1) - E);
        if (asym) mp = BigNat(2);
    }
    // e: the smallest integer with v + m+ <= 10^e, from an estimate that is
    // then corrected by single steps.
    int e = static_cast<int>(std::ceil(std::log10(v)));
    if (e >= 0) {
        s.mulPow10(e);
    } else {
        r.mulPow10(-e);
        mp.mulPow10(-e);
        mm.mulPow10(-e);
    }
    for (;;) {
        if (BigNat::compareSum(r, mp, s) > 0) {  // v + m+ > 10^e
            s.mulSmall(10);
            ++e;
            continue;
        }
        // Is v + m+ <= 10^(e-1) too? Compare 10 (r + m+) with s.
        BigNat r10 = r, mp10 = mp;
        r10.mulSmall(10);
        mp10.mulSmall(10);
        if (BigNat::compareSum(r10, mp10, s) <= 0) {
            r = std::move(r10);
            mp = std::move(mp10);
            mm.mulSmall(10);
            --e;
            continue;
        }
        break;
    }
    Digits out;
    out.e = e;
    for (;;) {
        r.mulSmall(10);
        mp.mulSmall(10);
        mm.mulSmall(10);
        int d = 0;
        while (BigNat::compare(r, s) >= 0) {
            r.sub(s);
            ++d;
        }
        const bool low = BigNat::compare(r, mm) < 0;
        const bool high = BigNat::compareSum(r, mp, s) > 0;
        if (!low && !high) {
            out.d[out.n++] = static_cast<char>('0' + d);
            if (out.n >= 38) break;  // cannot happen for a double; guards the buffer
            continue;
        }
        int last;
        if (low && !high) {
            last = d;
        } else if (high && !low) {
            last = d + 1;
        } else {
            BigNat r2 = r;
            r2.shiftLeft(1);
            last = BigNat::compare(r2, s) < 0 ? d : d + 1;
        }
        out.d[out.n++] = static_cast<char>('0' + last);
        break;
    }
    // A last digit of 10 carries into the digits before it.
    for (int i = out.n - 1; i > 0 && out.d[i] > '9'; --i) {
        out.d[i] = '0';
        ++out.d[i - 1];
    }
    if (out.d[0] > '9') {
        out.d[0] = '1';
        out.n = 1;
        ++out.e;
    }
    while (out.n > 1 && out.d[out.n - 1] == '0') --out.n;
    return out;
}

// Whether the decimal D * 10^k lies exactly on an end of the interval of v,
// where the shortest form of std::to_chars may stand but ours may not. Only
// doubles of at least 2^53 can have such an end within 17 digits.
bool onIntervalEnd(std::uint64_t D, int k, std::uint64_t bits) {
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const int E = biased - 1075;  // v = M * 2^E
    if (E < 1 || k < 0 || k > 23) return false;
    const std::uint64_t M = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int tz = std::countr_zero(D);
    const unsigned __int128 odd = static_cast<unsigned __int128>(D >> tz);
    unsigned __int128 p5 = 1;
    for (int i = 0; i < k; ++i) p5 *= 5;
    const unsigned __int128 lhs = odd * p5;
    // v +- 2^(E-1) = (2M +- 1) * 2^(E-1)
    if (tz + k == E - 1) {
        if (lhs == static_cast<unsigned __int128>(2 * M + 1) || lhs == static_cast<unsigned __int128>(2 * M - 1))
            return true;
    }
    // The lower end of a power of two: v - 2^(E-2) = (4M - 1) * 2^(E-2)
    if ((bits & ((std::uint64_t{1} << 52) - 1)) == 0 && tz + k == E - 2) {
        if (lhs == static_cast<unsigned __int128>(4 * M - 1)) return true;
    }
    return false;
}

// Whether v lies exactly halfway between D * 10^k and (D + 1) * 10^k: there
// std::to_chars takes the even last digit D and we take the upper one. (When
// v lies halfway below D, D is the upper one already.) Possible only for
// k < 0: for k >= 0 the doubles near v are spaced no wider than 10^k, so two
// texts 10^k apart cannot both be inside the interval.
bool isTieBelowUpper(std::uint64_t D, int k, std::uint64_t bits) {
    if (k >= 0 || k < -27) return false;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t M = biased == 0 ? frac : frac | (std::uint64_t{1} << 52);
    const int E = biased == 0 ? -1074 : biased - 1075;
    // 2v * 10^-k = M * 5^-k * 2^(E + 1 - k) must be the odd number 2D + 1.
    const int tz = std::countr_zero(M);
    if (E + 1 - k + tz != 0) return false;
    unsigned __int128 lhs = M >> tz;
    for (int i = 0; i < -k; ++i) lhs *= 5;
    return lhs == static_cast<unsigned __int128>(D) * 2 + 1;
}

// The digits by the shortest form of std::to_chars, which agrees with the
// exact generation except where a shorter text lies exactly on an interval
// end (then the exact generation decides), and where v lies exactly halfway
// between two shortest texts (then ours is the upper one).
// v = D * 10^k with D the digits of std::to_chars' shortest form. Gives
// false where that form is not ours (see above); `exact` then holds ours.
bool shortestIsOurs(double v, std::uint64_t D, int k, Digits& exact) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const int E = biased == 0 ? -1074 : biased - 1075;
    if (E >= 1 && k >= 0 && k <= 23 && onIntervalEnd(D, k, bits)) {
        exact = exactDigits(v);
        return false;
    }
    if (k < 0 && k >= -27 && isTieBelowUpper(D, k, bits)) {
        // The upper of the two nearest texts: D + 1.
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, D + 1).ptr;
        int n = static_cast<int>(end - digits);
        exact.n = 0;
        exact.e = k + n;
        while (n > 1 && digits[n - 1] == '0') --n;
        std::memcpy(exact.d, digits, static_cast<size_t>(n));
        exact.n = n;
        return false;
    }
    return true;
}

}  // namespace

namespace {

std::string formatDigits(bool negative, const Digits& g) {
    char buf[64];
    char* o = buf;
    if (negative) *o++ = '-';
    const int n = g.n, e = g.e;
    if (e >= 0 && e <= 7) {
        if (e == 0) {
            *o++ = '0';
            *o++ = '.';
            std::memcpy(o, g.d, static_cast<size_t>(n));
            o += n;
        } else {
            for (int i = 0; i < e; ++i) *o++ = i < n ? g.d[i] : '0';
            *o++ = '.';
            if (n > e) {
                std::memcpy(o, g.d + e, static_cast<size_t>(n - e));
                o += n - e;
            } else {
                *o++ = '0';
            }
        }
    } else {
        *o++ = g.d[0];
        *o++ = '.';
        if (n > 1) {
            std::memcpy(o, g.d + 1, static_cast<size_t>(n - 1));
            o += n - 1;
        } else {
            *o++ = '0';
        }
        *o++ = 'e';
        o = std::to_chars(o, buf + sizeof buf, e - 1).ptr;
    }
    return std::string(buf, o);
}

template <class Gen>
std::string decimalTextWith(double x, Gen gen) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    const bool negative = std::signbit(x);
    if (x == 0) return negative ? "-0.0" : "0.0";
    return formatDigits(negative, gen(std::fabs(x)));
}

}  // namespace

namespace {

// The fixed text of v in [0.1, 10^7) whose value lies inside v's rounding
// interval with the fewest decimals, found directly: for d = 0, 1, ... the
// multiple of 10^-d nearest to v (halfway: the upper one) is tried by exact
// integer arithmetic until it lies strictly inside the interval. At the
// fewest decimals the nearest multiple is the one the general generation
// gives (the shortest text nearest to v), as long as the interval is
// symmetric: powers of two, whose lower half is narrower, are left to it.
// Lab values have few decimals, so this needs only a few steps; false (and
// nothing appended) where it does not apply.
bool shortFixedText(double v, bool negative, std::string& out) {
    if (!(v >= 0.1 && v < 1e7)) return false;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
    if (frac == 0) return false;
    const int shift = 1075 - static_cast<int>((bits >> 52) & 0x7FF);  // v = M / 2^shift, 29..56 here
    const std::uint64_t M = frac | (std::uint64_t{1} << 52);
    // v = whole + 0.f1...fd + rest / 2^64 / 10^d exactly, one digit more per
    // step; the half spacing of the doubles at v, times 10^d, in units of
    // 2^-64 (saturated: beyond it every distance is inside).
    std::uint64_t whole = M >> shift;  // below 10^7
    std::uint64_t rest = M << (64 - shift);
    std::uint64_t halfWidth = std::uint64_t{1} << (63 - shift);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    char fraction[18];
    for (int d = 0; d <= 17; ++d) {
        // The nearest multiple of 10^-d and its distance to v, times 10^d.
        const bool up = rest >= kHalf;
        const std::uint64_t dist = up ? 0 - rest : rest;
        if (dist < halfWidth) {
            if (up) {
                // One unit of the last digit more, carried to the left.
                int i = d - 1;
                while (i >= 0 && fraction[i] == '9') fraction[i--] = '0';
                if (i >= 0)
                    ++fraction[i];
                else
                    ++whole;
            }
            char buf[48];
            char* o = buf;
            if (negative) *o++ = '-';
            o = std::to_chars(o, buf + sizeof buf, whole).ptr;
            *o++ = '.';
            if (d == 0) {
                *o++ = '0';
            } else {
                std::memcpy(o, fraction, static_cast<size_t>(d));
                o += d;
            }
            out.append(buf, o);
            return true;
        }
        if (d == 17) break;
        const unsigned __int128 next = static_cast<unsigned __int128>(rest) * 10;
        fraction[d] = static_cast<char>('0' + static_cast<int>(next >> 64));
        rest = static_cast<std::uint64_t>(next);
        halfWidth = halfWidth > std::numeric_limits<std::uint64_t>::max() / 10 ? std::numeric_limits<std::uint64_t>::max()
                                                                               : halfWidth * 10;
    }
    return false;
}

// decimalText where shortFixedText does not apply.
std::string generalDecimalText(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    const bool negative = std::signbit(x);
    if (x == 0) return negative ? "-0.0" : "0.0";
    const double v = std::fabs(x);

    // The shortest form of std::to_chars, "d.ddde+XX" or "de-XXX".
    char sci[40];
    const char* end = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
    const char* ep = end - 3;
    while (*ep != 'e') --ep;
    int x10 = 0;
    for (const char* p = ep + 2; p < end; ++p) x10 = x10 * 10 + (*p - '0');
    if (ep[1] == '-') x10 = -x10;
    const char* rest = sci + 2;  // the digits after the first
    const int restLen = ep > sci + 1 ? static_cast<int>(ep - rest) : 0;
    const int k = x10 - restLen;

    // Where the shortest form may not be ours, decide by its digits.
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if ((biased >= 1076 && k >= 0 && k <= 23) || (k < 0 && k >= -27)) {
        std::uint64_t D = static_cast<std::uint64_t>(sci[0] - '0');
        for (int i = 0; i < restLen; ++i) D = D * 10 + static_cast<std::uint64_t>(rest[i] - '0');
        Digits exact;
        if (!shortestIsOurs(v, D, k, exact)) return formatDigits(negative, exact);
    }

    char buf[48];
    char* o = buf;
    if (negative) *o++ = '-';
    const int e = x10 + 1;  // v = 0.d1d2... * 10^e
    if (e >= 0 && e <= 7) {
        const int n = 1 + restLen;
        if (e == 0) {
            *o++ = '0';
            *o++ = '.';
            *o++ = sci[0];
            std::memcpy(o, rest, static_cast<size_t>(restLen));
            o += restLen;
        } else {
            *o++ = sci[0];
            for (int i = 1; i < e; ++i) *o++ = i < n ? rest[i - 1] : '0';
            *o++ = '.';
            if (n > e) {
                std::memcpy(o, rest + (e - 1), static_cast<size_t>(n - e));
                o += n - e;
            } else {
                *o++ = '0';
            }
        }
    } else {
        *o++ = sci[0];
        *o++ = '.';
        if (restLen > 0) {
            std::memcpy(o, rest, static_cast<size_t>(restLen));
            o += restLen;
        } else {
            *o++ = '0';
        }
        *o++ = 'e';
        o = std::to_chars(o, buf + sizeof buf, x10).ptr;
    }
    return std::string(buf, o);
}

}  // namespace

void appendDecimalText(std::string& out, double x) {
    if (shortFixedText(std::fabs(x), std::signbit(x), out)) return;
    out += generalDecimalText(x);
}

std::string decimalText(double x) {
    if (std::string out; shortFixedText(std::fabs(x), std::signbit(x), out)) return out;
    return generalDecimalText(x);
}

std::string detail::decimalTextExact(double x) { return decimalTextWith(x, exactDigits); }

}  // namespace svx
