// Writing numbers as texts: the integer text and the decimal text, whose
// digits come from one of three generators (a short fixed form for the
// common lab values, std::to_chars' shortest form where it is ours, exact
// big-integer arithmetic where it is not) and are laid out by one rule.
#include "table/Data/NumberText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "table/Data/BigNat.h"

namespace svx {

// ---- number texts ---------------------------------------------------------------

std::string integerText(std::int64_t n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

namespace {

// The significant digits d1...dn and the exponent e of v = 0.d1...dn * 10^e;
// the digits stand in d from d[start] on, where their generator made them.
struct Digits {
    // Room for the digits and for a copy of kDigitsCopied bytes from any
    // digit on (see copyDigits).
    char d[48];
    int start = 0;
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
        exact.start = 0;
        exact.e = k + n;
        while (n > 1 && digits[n - 1] == '0') --n;
        std::memcpy(exact.d, digits, static_cast<size_t>(n));
        exact.n = n;
        return false;
    }
    return true;
}

constexpr size_t kDigitsCopied = 32;

// The n digits from d at o (n at most 25); the end. A fixed number of bytes
// is copied, which the compiler makes a few moves instead of a call: the
// digits' array holds that many from any digit the layout copies from, and
// the text's room takes them.
char* copyDigits(char* o, const char* d, int n) {
    std::memcpy(o, d, kDigitsCopied);
    return o + n;
}

// The text of -0.d1...dn * 10^e (or without the sign) at o, which has room
// for 64 bytes: fixed for 0 <= e <= 7, "0." and all digits when e is 0, else
// the first e digits (filled up with zeros), ".", the rest or one zero; in
// exponent form otherwise, d1, ".", the rest or one zero, "e" and e - 1. The
// end of the text.
[[gnu::always_inline]] inline char* writeDigits(char* o, bool negative, const Digits& g) {
    if (negative) *o++ = '-';
    const char* d = g.d + g.start;
    const int n = g.n, e = g.e;
    if (e >= 0 && e <= 7) {
        if (e == 0) {
            *o++ = '0';
            *o++ = '.';
            o = copyDigits(o, d, n);
        } else {
            const int whole = n < e ? n : e;
            o = copyDigits(o, d, whole);
            for (int i = whole; i < e; ++i) *o++ = '0';
            *o++ = '.';
            if (n > e)
                o = copyDigits(o, d + e, n - e);
            else
                *o++ = '0';
        }
    } else {
        *o++ = d[0];
        *o++ = '.';
        if (n > 1)
            o = copyDigits(o, d + 1, n - 1);
        else
            *o++ = '0';
        *o++ = 'e';
        o = std::to_chars(o, o + 8, e - 1).ptr;
    }
    return o;
}

char* writeWord(char* o, std::string_view word) {
    std::memcpy(o, word.data(), word.size());
    return o + word.size();
}

// The text of x at o (room for 64 bytes), the digits of |x| from gen(|x|,
// digits) where x is finite and not zero; the end of the text.
template <void (*gen)(double, Digits&)>
char* writeDecimalText(char* o, double x) {
    if (std::isnan(x)) return writeWord(o, "NaN");
    const bool negative = std::signbit(x);
    if (std::isinf(x)) return writeWord(o, negative ? "-Infinity" : "Infinity");
    if (x == 0) return writeWord(o, negative ? "-0.0" : "0.0");
    Digits g;
    gen(std::fabs(x), g);
    return writeDigits(o, negative, g);
}

// The digits of v in [0.1, 10^7) whose value lies inside v's rounding
// interval with the fewest decimals, found directly: for d = 0, 1, ... the
// multiple of 10^-d nearest to v (halfway: the upper one) is tried by exact
// integer arithmetic until it lies strictly inside the interval. At the
// fewest decimals the nearest multiple is the one the general generation
// gives (the shortest text nearest to v), as long as the interval is
// symmetric: powers of two, whose lower half is narrower, are left to it.
// Lab values have few decimals, so this needs only a few steps; false where
// it does not apply. The digits may end in zeros before the point (1200 has
// the digits 1200), which the fixed layout writes the same.
bool shortFixedDigits(double v, Digits& g) {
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
    // The fraction digits are made where they stay, after room for the
    // whole part's at most 8 digits (10^7 after a carry).
    constexpr int kPoint = 8;
    char* const fraction = g.d + kPoint;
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
            // A whole part of 0 has no digits: v is 0.f1...fd, f1 not 0 as v >= 0.1.
            int first = kPoint;
            for (; whole > 0; whole /= 10) g.d[--first] = static_cast<char>('0' + whole % 10);
            g.start = first;
            g.e = kPoint - first;
            g.n = g.e + d;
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

// The digits of v > 0 where shortFixedDigits does not apply: those of the
// shortest form of std::to_chars, corrected where they may not be ours.
void shortestDigits(double v, Digits& g) {
    // The shortest form of std::to_chars, "d.ddde+XX" or "de-XXX", made in
    // the digits' place.
    char* const sci = g.d;
    const char* end = std::to_chars(sci, sci + sizeof g.d, v, std::chars_format::scientific).ptr;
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
        if (!shortestIsOurs(v, D, k, g)) return;
    }

    // The first digit moves onto the point, in front of the others.
    if (restLen > 0) {
        sci[1] = sci[0];
        g.start = 1;
    }
    g.n = 1 + restLen;
    g.e = x10 + 1;  // v = 0.d1d2... * 10^e
}

void programDigits(double v, Digits& g) {
    if (!shortFixedDigits(v, g)) shortestDigits(v, g);
}

void exactDigitsOf(double v, Digits& g) { g = exactDigits(v); }

}  // namespace

void appendDecimalText(std::string& out, double x) {
    char buf[64];
    out.append(buf, writeDecimalText<programDigits>(buf, x));
}

std::string decimalText(double x) {
    char buf[64];
    return std::string(buf, writeDecimalText<programDigits>(buf, x));
}

std::string detail::decimalTextExact(double x) {
    char buf[64];
    return std::string(buf, writeDecimalText<exactDigitsOf>(buf, x));
}

}  // namespace svx
