#pragma once
// The little-endian byte parser of the .xls reader, its composition
// operations, the decoding interface FromByteString and the field readers.
//
// A parser `FBS<T>` runs on a byte string and gives either a failure or the
// pair (remaining bytes, value), the remaining bytes first. The remaining
// bytes are always the input or a suffix of it, a view on the same storage.
// The input is taken by value so that a chain of steps hands the same view on
// without touching its reference count; pass it with std::move where it is no
// longer needed.
//
// C++ spellings of the operator names of the parser:
//   `pure` / `return` -> pureFBS       `fmap`     -> fmap
//   `<*>`  -> ap                       `liftA2`   -> liftA2
//   `*>` / `>>` -> then                `<*`       -> keepFirst
//   `>>=`  -> bind                     `<|>`      -> orElse
//   `fail` -> a FailValue (svx::fail)  converts to any parser that fails with it
//   `empty` -> emptyFBS                `some`, `many` -> some, many
//   `takeByte'` / `takeWord'` / `takeDWord'` -> takeBytePrime / takeWordPrime / takeDWordPrime
//   the double reader -> takeDouble    the truth-value reader -> takeBool

#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "xls/Data/XLS/ByteString.h"
#include "table/Control/Failable.h"

namespace svx {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;

// The result of running a parser: the remaining bytes first, then the value.
template <class T>
using Parsed = Failable<std::pair<ByteString, T>>;

template <class T>
Parsed<T> parsedOK(ByteString rest, T value) {
    return Parsed<T>::ok(std::pair<ByteString, T>(std::move(rest), std::move(value)));
}

template <class T>
class FBS {
public:
    using value_type = T;
    using Function = std::function<Parsed<T>(ByteString)>;

    // The wrapping constructor `FBS`.
    explicit FBS(Function f) : f_(std::move(f)) {}
    // `fail`: a parser that fails with this cause whatever its input.
    FBS(FailValue f)
        : f_([cause = std::move(f.cause)](ByteString) -> Parsed<T> { return Fail(cause); }) {}

    Parsed<T> run(ByteString b) const { return f_(std::move(b)); }
    // `runFromByteString` without the bytes: the wrapped function itself.
    const Function& function() const { return f_; }

private:
    Function f_;
};

template <class T>
Parsed<T> runFromByteString(const FBS<T>& p, ByteString b) {
    return p.run(std::move(b));
}

template <class T>
struct IsFBS : std::false_type {};
template <class T>
struct IsFBS<FBS<T>> : std::true_type {};

// ---- lifts and composition ----------------------------------------------------

template <class T>
FBS<std::decay_t<T>> pureFBS(T&& x) {
    using V = std::decay_t<T>;
    return FBS<V>([x = V(std::forward<T>(x))](ByteString b) { return parsedOK(std::move(b), x); });
}

template <class T>
FBS<T> emptyFBS() {
    return FBS<T>(empty());
}

template <class T>
FBS<T> liftFailable(Failable<T> x) {
    return FBS<T>([x = std::move(x)](ByteString b) -> Parsed<T> {
        if (x.isFail()) return Fail(x.error());
        return parsedOK(std::move(b), x.value());
    });
}

// Runs p on s instead of on its own input; the own input comes back whole and
// whatever p left of s is dropped.
template <class T>
FBS<T> liftFBS(ByteString s, FBS<T> p) {
    return FBS<T>([s = std::move(s), p = std::move(p)](ByteString b) -> Parsed<T> {
        auto r = p.run(s);
        if (r.isFail()) return Fail(r.error());
        return parsedOK(std::move(b), std::move(r).value().second);
    });
}

template <class F, class T>
auto fmap(F f, const FBS<T>& p) -> FBS<std::decay_t<std::invoke_result_t<F&, T&&>>> {
    using U = std::decay_t<std::invoke_result_t<F&, T&&>>;
    return FBS<U>([f = std::move(f), p](ByteString b) -> Parsed<U> {
        auto r = p.run(std::move(b));
        if (r.isFail()) return Fail(r.error());
        auto& [rest, x] = r.value();
        return parsedOK(std::move(rest), U(f(std::move(x))));
    });
}

// `<*>`
template <class F, class T>
auto ap(const FBS<F>& pf, const FBS<T>& px) -> FBS<std::decay_t<std::invoke_result_t<F&, T&&>>> {
    using U = std::decay_t<std::invoke_result_t<F&, T&&>>;
    return FBS<U>([pf, px](ByteString b) -> Parsed<U> {
        auto r1 = pf.run(std::move(b));
        if (r1.isFail()) return Fail(r1.error());
        auto& [rest1, f] = r1.value();
        auto r2 = px.run(std::move(rest1));
        if (r2.isFail()) return Fail(r2.error());
        auto& [rest2, x] = r2.value();
        return parsedOK(std::move(rest2), U(f(std::move(x))));
    });
}

template <class G, class A, class B>
auto liftA2(G g, const FBS<A>& pa, const FBS<B>& pb) -> FBS<std::decay_t<std::invoke_result_t<G&, A&&, B&&>>> {
    using U = std::decay_t<std::invoke_result_t<G&, A&&, B&&>>;
    return FBS<U>([g = std::move(g), pa, pb](ByteString b) -> Parsed<U> {
        auto r1 = pa.run(std::move(b));
        if (r1.isFail()) return Fail(r1.error());
        auto& [rest1, a] = r1.value();
        auto r2 = pb.run(std::move(rest1));
        if (r2.isFail()) return Fail(r2.error());
        auto& [rest2, c] = r2.value();
        return parsedOK(std::move(rest2), U(g(std::move(a), std::move(c))));
    });
}

// `*>`: pa's value is dropped.
template <class A, class B>
FBS<B> then(const FBS<A>& pa, const FBS<B>& pb) {
    return FBS<B>([pa, pb](ByteString b) -> Parsed<B> {
        auto r1 = pa.run(std::move(b));
        if (r1.isFail()) return Fail(r1.error());
        return pb.run(std::move(r1.value().first));
    });
}

// `<*`: pb's value is dropped, the bytes it consumed stay consumed.
template <class A, class B>
FBS<A> keepFirst(const FBS<A>& pa, const FBS<B>& pb) {
    return FBS<A>([pa, pb](ByteString b) -> Parsed<A> {
        auto r1 = pa.run(std::move(b));
        if (r1.isFail()) return Fail(r1.error());
        auto& [rest1, a] = r1.value();
        auto r2 = pb.run(std::move(rest1));
        if (r2.isFail()) return Fail(r2.error());
        return parsedOK(std::move(r2.value().first), std::move(a));
    });
}

// `>>=`: k maps the value to the parser that runs on the remaining bytes.
template <class T, class K>
auto bind(const FBS<T>& p, K k) -> std::decay_t<std::invoke_result_t<K&, T&&>> {
    using PU = std::decay_t<std::invoke_result_t<K&, T&&>>;
    static_assert(IsFBS<PU>::value, "bind: the step must give a parser");
    using U = typename PU::value_type;
    return PU([p, k = std::move(k)](ByteString b) -> Parsed<U> {
        auto r1 = p.run(std::move(b));
        if (r1.isFail()) return Fail(r1.error());
        auto& [rest1, x] = r1.value();
        return k(std::move(x)).run(std::move(rest1));
    });
}

// `<|>`: q runs on the same input when p fails; only q's failure is kept.
template <class T>
FBS<T> orElse(const FBS<T>& p, const FBS<T>& q) {
    return FBS<T>([p, q](ByteString b) -> Parsed<T> {
        auto r = p.run(b);
        if (r.isOK()) return r;
        return q.run(std::move(b));
    });
}

namespace detail {
// Repeats p until a run fails. A run that succeeds without consuming a byte
// would repeat for ever; the repetition then ends with a failure instead.
template <class T>
Parsed<std::vector<T>> repeat(const FBS<T>& p, ByteString b, bool atLeastOne, const char* name) {
    std::vector<T> values;
    for (;;) {
        auto r = p.run(b);
        if (r.isFail()) {
            if (atLeastOne && values.empty()) return Fail(r.error());
            return parsedOK(std::move(b), std::move(values));
        }
        auto& [rest, x] = r.value();
        if (rest.size() >= b.size()) return fail(std::string(name) + ": the parser consumed no bytes, repeating it never ends");
        values.push_back(std::move(x));
        b = std::move(rest);
    }
}
}  // namespace detail

// One or more runs of p; the first failing run ends it. A run that succeeds
// without consuming anything ends the repetition with a failure, since
// repeating it would never end.
template <class T>
FBS<std::vector<T>> some(const FBS<T>& p) {
    return FBS<std::vector<T>>([p](ByteString b) { return detail::repeat(p, std::move(b), true, "some"); });
}
// Zero or more runs of p; never fails, except for a run that succeeds without
// consuming anything (see `some`).
template <class T>
FBS<std::vector<T>> many(const FBS<T>& p) {
    return FBS<std::vector<T>>([p](ByteString b) { return detail::repeat(p, std::move(b), false, "many"); });
}

// Runs the item parser repeatedly, folding each item into the state, until
// stop(item, newState) holds. An item that consumes no bytes while the stop
// test does not hold would repeat for ever; the fold then fails instead.
template <class S, class T, class Stop, class Combine>
FBS<S> foldFBS(S initial, FBS<T> item, Stop stop, Combine combine) {
    return FBS<S>([initial = std::move(initial), item = std::move(item), stop = std::move(stop),
                   combine = std::move(combine)](ByteString b) -> Parsed<S> {
        S state = initial;
        for (;;) {
            auto r = item.run(b);
            if (r.isFail()) return Fail(r.error());
            auto& [rest, x] = r.value();
            Failable<S> s2 = combine(static_cast<const T&>(x), static_cast<const S&>(state));
            if (s2.isFail()) return Fail(s2.error());
            if (stop(static_cast<const T&>(x), static_cast<const S&>(s2.value())))
                return parsedOK(std::move(rest), std::move(s2).value());
            if (rest.size() >= b.size()) return fail("foldFBS: the item parser consumed no bytes, repeating it never ends");
            state = std::move(s2).value();
            b = std::move(rest);
        }
    });
}

// ---- the decoding interface -------------------------------------------------------

// Specialise with
//   static FBS<T> fromByteString();          the parser of T
//   static std::int64_t byteCount(const T&);  the bytes of the value's encoding
// A type whose encoding has one size for every value may also declare
//   static constexpr std::int64_t fixedSize;
template <class T>
struct FromByteString;

template <class T>
concept Decodable = requires(const T& x) {
    { FromByteString<T>::fromByteString() } -> std::same_as<FBS<T>>;
    { FromByteString<T>::byteCount(x) } -> std::convertible_to<std::int64_t>;
};

template <class T>
FBS<T> fromByteString() {
    return FromByteString<T>::fromByteString();
}
template <class T>
std::int64_t byteCount(const T& x) {
    return FromByteString<T>::byteCount(x);
}

// ---- field readers --------------------------------------------------------------

namespace detail {
inline FailValue endOfBuffer() { return fail("Unexpected end of buffer"); }

template <class U>
Parsed<U> readLE(ByteString b) {
    if (b.size() < sizeof(U)) return endOfBuffer();
    U v;
    if constexpr (sizeof(U) == 1)
        v = b[0];
    else if constexpr (sizeof(U) == 2)
        v = static_cast<U>(le16(b.data()));
    else if constexpr (sizeof(U) == 4)
        v = static_cast<U>(le32(b.data()));
    else
        v = static_cast<U>(le64(b.data()));
    return parsedOK(std::move(b).drop(sizeof(U)), v);
}
}  // namespace detail

// Plain functions of the readers, for decoders that call them step by step.
inline Parsed<BYTE> readByte(ByteString b) { return detail::readLE<BYTE>(std::move(b)); }
inline Parsed<WORD> readWord(ByteString b) { return detail::readLE<WORD>(std::move(b)); }
inline Parsed<DWORD> readDWord(ByteString b) { return detail::readLE<DWORD>(std::move(b)); }
inline Parsed<double> readDouble(ByteString b) {
    SVX_TRY(auto r, detail::readLE<std::uint64_t>(std::move(b)));
    double d;
    std::memcpy(&d, &r.second, sizeof d);
    return parsedOK(std::move(r.first), d);
}
inline Parsed<bool> readBool(ByteString b) {
    SVX_TRY(auto r, readByte(std::move(b)));
    return parsedOK(std::move(r.first), r.second != 0);
}
// The next n bytes (none for n <= 0), a view on the input's storage.
inline Parsed<ByteString> readBytes(std::int64_t n, ByteString b) {
    if (n <= 0) return parsedOK(std::move(b), ByteString());
    if (static_cast<std::uint64_t>(n) > b.size()) return detail::endOfBuffer();
    auto k = static_cast<std::size_t>(n);
    ByteString value = b.slice(0, k);
    return parsedOK(std::move(b).drop(k), std::move(value));
}

inline FBS<BYTE> takeByte() { return FBS<BYTE>(&readByte); }
inline FBS<WORD> takeWord() { return FBS<WORD>(&readWord); }
inline FBS<DWORD> takeDWord() { return FBS<DWORD>(&readDWord); }
inline FBS<std::int64_t> takeBytePrime() { return fmap([](BYTE x) { return std::int64_t{x}; }, takeByte()); }
inline FBS<std::int64_t> takeWordPrime() { return fmap([](WORD x) { return std::int64_t{x}; }, takeWord()); }
inline FBS<std::int64_t> takeDWordPrime() { return fmap([](DWORD x) { return std::int64_t{x}; }, takeDWord()); }
inline FBS<double> takeDouble() { return FBS<double>(&readDouble); }
inline FBS<bool> takeBool() { return FBS<bool>(&readBool); }
inline FBS<ByteString> takeBytes(std::int64_t n) {
    return FBS<ByteString>([n](ByteString b) { return readBytes(n, std::move(b)); });
}
// The same operation as takeBytes under its second name.
inline FBS<ByteString> takeNBytes(std::int64_t n) { return takeBytes(n); }
// All remaining bytes; never fails.
inline FBS<ByteString> takeAllBytes() {
    return FBS<ByteString>([](ByteString b) {
        ByteString all = b;
        return parsedOK(ByteString(), std::move(all));
    });
}

template <>
struct FromByteString<BYTE> {
    static constexpr std::int64_t fixedSize = 1;
    static FBS<BYTE> fromByteString() { return takeByte(); }
    static std::int64_t byteCount(const BYTE&) { return 1; }
};
template <>
struct FromByteString<WORD> {
    static constexpr std::int64_t fixedSize = 2;
    static FBS<WORD> fromByteString() { return takeWord(); }
    static std::int64_t byteCount(const WORD&) { return 2; }
};
template <>
struct FromByteString<DWORD> {
    static constexpr std::int64_t fixedSize = 4;
    static FBS<DWORD> fromByteString() { return takeDWord(); }
    static std::int64_t byteCount(const DWORD&) { return 4; }
};
template <>
struct FromByteString<double> {
    static constexpr std::int64_t fixedSize = 8;
    static FBS<double> fromByteString() { return takeDouble(); }
    static std::int64_t byteCount(const double&) { return 8; }
};
template <>
struct FromByteString<bool> {
    static constexpr std::int64_t fixedSize = 1;
    static FBS<bool> fromByteString() { return takeBool(); }
    static std::int64_t byteCount(const bool&) { return 1; }
};
template <>
struct FromByteString<ByteString> {
    static FBS<ByteString> fromByteString() { return takeAllBytes(); }
    static std::int64_t byteCount(const ByteString& s) { return s.length(); }
};
template <Decodable A, Decodable B>
struct FromByteString<std::pair<A, B>> {
    static FBS<std::pair<A, B>> fromByteString() {
        return liftA2([](A a, B c) { return std::pair<A, B>(std::move(a), std::move(c)); }, svx::fromByteString<A>(),
                      svx::fromByteString<B>());
    }
    static std::int64_t byteCount(const std::pair<A, B>& p) { return svx::byteCount(p.first) + svx::byteCount(p.second); }
};

template <class T>
concept FixedSize = requires { FromByteString<T>::fixedSize; };

// n elements of T in reading order. The element count comes from files, so
// it is checked against the bytes at hand before any element is read: for a
// type of fixed size, too few bytes fail at once with the readers'
// end-of-input failure (the same failure the n-th read would give), and the
// result is never reserved beyond what the input can hold. An element that
// consumes no bytes ends the read with a failure.
template <Decodable T>
FBS<std::vector<T>> arrayFromByteString(std::int64_t n) {
    if (n < 0) return fail("arrayFromByteString: requested negative size");
    return FBS<std::vector<T>>([n](ByteString b) -> Parsed<std::vector<T>> {
        std::vector<T> values;
        if constexpr (FixedSize<T>) {
            constexpr auto w = static_cast<std::uint64_t>(FromByteString<T>::fixedSize);
            if (static_cast<std::uint64_t>(n) > b.size() / w) return detail::endOfBuffer();
            values.reserve(static_cast<std::size_t>(n));
        }
        const FBS<T> item = fromByteString<T>();
        for (std::int64_t i = 0; i < n; ++i) {
            const std::size_t before = b.size();
            auto r = item.run(std::move(b));
            if (r.isFail()) return Fail(r.error());
            auto& [rest, x] = r.value();
            // An element that takes no bytes would let a count from a file
            // drive the loop (and the result) without bound.
            if (rest.size() >= before) return fail("arrayFromByteString: an element consumed no bytes");
            values.push_back(std::move(x));
            b = std::move(rest);
        }
        return parsedOK(std::move(b), std::move(values));
    });
}

// ---- texts ----------------------------------------------------------------------

// One character per byte, whose code is the byte's value (U+0000 to U+00FF),
// written as UTF-8. Never fails.
Failable<std::string> utf8Decode(const ByteString& b);

// A UTF-16LE name: each 16-bit unit up to the first zero unit becomes one
// character of that code, written in UTF-8 form. Surrogate units are not
// paired: each becomes a character of its own (a three-byte sequence of the
// unit's code), so the text keeps every unit of the name.
Failable<std::string> utf16Decode(const ByteString& b);

}  // namespace svx
