#pragma once
// The result of every reader and converter: a failure carrying an ErrorCause,
// or a success carrying a value.
//
// C++ spellings of the operator names of the result type:
//   `<$`  -> replaceValue      `<*>` -> ap           `*>` / `>>` -> then
//   `<*`  -> keepFirst         `>>=` -> bind         `<|>` -> orElse
//   `pure` / `return` -> OK    `addStackInfo'` -> addStackInfoPrime
//   `addStackInfoIO'` -> addStackInfoIOPrime
// `fromFailable` has one spelling per target form: fromFailableMaybe,
// fromFailableEither, fromFailableEitherText and fromFailableIO (which raises).

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "table/Control/ErrorCause.h"
#include "table/TextLiteral.h"

namespace svx {

// The empty value of a result that tells only success or failure.
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

template <class T>
class Failable;

// A failure not yet bound to a value type; converts to any Failable<T>.
struct FailValue {
    ErrorCause cause;
};

inline FailValue Fail(ErrorCause e) { return FailValue{std::move(e)}; }

template <class T>
class Failable {
public:
    using value_type = T;

    Failable(FailValue f) : v_(std::in_place_index<0>, std::move(f.cause)) {}
    static Failable ok(T x) { return Failable(std::in_place_index<1>, std::move(x)); }
    static Failable failed(ErrorCause e) { return Failable(std::in_place_index<0>, std::move(e)); }

    bool isOK() const { return v_.index() == 1; }
    bool isFail() const { return v_.index() == 0; }

    const T& value() const& { return std::get<1>(v_); }
    T& value() & { return std::get<1>(v_); }
    T&& value() && { return std::get<1>(std::move(v_)); }
    const ErrorCause& error() const { return std::get<0>(v_); }

private:
    template <size_t I, class A>
    Failable(std::in_place_index_t<I> i, A&& a) : v_(i, std::forward<A>(a)) {}

    std::variant<ErrorCause, T> v_;
};

template <class T>
Failable<std::decay_t<T>> OK(T&& x) {
    return Failable<std::decay_t<T>>::ok(std::forward<T>(x));
}
inline Failable<Unit> OK() { return Failable<Unit>::ok(Unit{}); }

template <class T>
struct IsFailable : std::false_type {};
template <class T>
struct IsFailable<Failable<T>> : std::true_type {};

// Evaluates a Failable expression; on failure returns that failure from the
// enclosing function, otherwise declares `decl` with the value.
#define SVX_CAT2(a, b) a##b
#define SVX_CAT(a, b) SVX_CAT2(a, b)
#define SVX_TRY(decl, expr)                                                          \
    auto SVX_CAT(svx_try_, __LINE__) = (expr);                                       \
    if (SVX_CAT(svx_try_, __LINE__).isFail())                                        \
        return ::svx::Fail(SVX_CAT(svx_try_, __LINE__).error());                     \
    decl = std::move(SVX_CAT(svx_try_, __LINE__)).value()
// As SVX_TRY for a result whose value is not needed.
#define SVX_CHECK(expr)                                                              \
    do {                                                                             \
        auto svx_check_r = (expr);                                                   \
        if (svx_check_r.isFail()) return ::svx::Fail(svx_check_r.error());           \
    } while (0)
// SVX_CHECK with the failure wrapped in a level `context` (as addStackInfo
// wraps it), for loops that check every step: the result is not moved.
#define SVX_CHECK_IN(context, expr)                                                  \
    do {                                                                             \
        auto svx_check_r = (expr);                                                   \
        if (svx_check_r.isFail())                                                    \
            return ::svx::Fail(::svx::ErrorCause::StackInfo(context, svx_check_r.error())); \
    } while (0)

// ---- mapping, applying, chaining -------------------------------------------

template <class F, class T>
auto fmap(F&& f, const Failable<T>& x) -> Failable<std::decay_t<std::invoke_result_t<F, const T&>>> {
    if (x.isFail()) return Fail(x.error());
    return OK(std::forward<F>(f)(x.value()));
}

template <class U, class T>
Failable<U> replaceValue(U y, const Failable<T>& x) {
    if (x.isFail()) return Fail(x.error());
    return Failable<U>::ok(std::move(y));
}

template <class F, class T>
auto ap(const Failable<F>& ff, const Failable<T>& x) -> Failable<std::decay_t<std::invoke_result_t<const F&, const T&>>> {
    if (ff.isFail()) return Fail(ff.error());
    if (x.isFail()) return Fail(x.error());
    return OK(ff.value()(x.value()));
}

template <class G, class T, class U>
auto liftA2(G&& g, const Failable<T>& a, const Failable<U>& b)
    -> Failable<std::decay_t<std::invoke_result_t<G, const T&, const U&>>> {
    if (a.isFail()) return Fail(a.error());
    if (b.isFail()) return Fail(b.error());
    return OK(std::forward<G>(g)(a.value(), b.value()));
}

// `*>`: the second result may be given as a thunk, which then runs only after
// a success of the first.
template <class T, class B>
auto then(const Failable<T>& a, B&& b) {
    if constexpr (std::is_invocable_v<B>) {
        using R = std::decay_t<std::invoke_result_t<B>>;
        if (a.isFail()) return R(Fail(a.error()));
        return R(std::forward<B>(b)());
    } else {
        using R = std::decay_t<B>;
        if (a.isFail()) return R(Fail(a.error()));
        return R(std::forward<B>(b));
    }
}

// `<*`
template <class T, class U>
Failable<T> keepFirst(const Failable<T>& a, const Failable<U>& b) {
    if (a.isFail()) return a;
    if (b.isFail()) return Fail(b.error());
    return a;
}

// `>>=`: the step runs only on a success.
template <class T, class K>
auto bind(const Failable<T>& x, K&& k) -> std::decay_t<std::invoke_result_t<K, const T&>> {
    if (x.isFail()) return Fail(x.error());
    return std::forward<K>(k)(x.value());
}
template <class T, class K>
auto bind(Failable<T>&& x, K&& k) -> std::decay_t<std::invoke_result_t<K, T&&>> {
    if (x.isFail()) return Fail(x.error());
    return std::forward<K>(k)(std::move(x).value());
}

// `fail`: a failure with a free text.
inline FailValue fail(std::string message) { return Fail(ErrorCause::Unknown(std::move(message))); }

// The empty alternative.
inline FailValue empty() { return Fail(ErrorCause::Unknown("empty")); }

// `<|>`: the first success, else the second result (so the second failure wins).
template <class T, class B>
Failable<T> orElse(const Failable<T>& a, B&& b) {
    if (a.isOK()) return a;
    if constexpr (std::is_invocable_v<B>)
        return std::forward<B>(b)();
    else
        return std::forward<B>(b);
}

// One-or-more and zero-or-more repetition. A failure ends at once (`some`
// gives it, `many` gives the empty sequence); a success would repeat for ever,
// so it is refused with a failure instead.
template <class T>
Failable<std::vector<T>> some(const Failable<T>& x) {
    if (x.isFail()) return Fail(x.error());
    return fail("some: repeating a success never ends");
}
template <class T>
Failable<std::vector<T>> many(const Failable<T>& x) {
    if (x.isFail()) return OK(std::vector<T>{});
    return fail("many: repeating a success never ends");
}

// ---- equality ---------------------------------------------------------------

template <class T>
bool operator==(const Failable<T>& a, const Failable<T>& b) {
    if (a.isFail() != b.isFail()) return false;
    if (a.isFail()) return a.error() == b.error();
    return a.value() == b.value();
}

// ---- text form ----------------------------------------------------------------

// Text forms of plain values at a precedence level (negative numbers enclose
// themselves at precedence above 6).
template <std::integral I>
std::string showsPrec(int d, I v, const std::string& rest) {
    std::string s = std::to_string(v);
    if constexpr (std::is_signed_v<I>) {
        if (v < 0 && d > 6) s = "(" + s + ")";
    }
    return s + rest;
}
inline std::string showsPrec(int, Unit, const std::string& rest) { return "()" + rest; }
inline std::string showsPrec(int, const std::string& s, const std::string& rest) {
    LiteralWriter w('"', LiteralWriter::Escapes::QuoteAndBackslash);
    for (char c : s) w.put(static_cast<unsigned char>(c));
    return w.finish() + rest;
}

template <class T>
std::string showsPrec(int d, const Failable<T>& x, const std::string& rest) {
    std::string body = x.isFail() ? "Fail " + x.error().message() : "OK " + showsPrec(11, x.value(), std::string());
    if (d > 10) return "(" + body + ")" + rest;
    return body + rest;
}

template <class T>
std::string show(const Failable<T>& x) {
    return showsPrec(0, x, std::string());
}

template <class T>
std::string showList(const std::vector<Failable<T>>& xs, const std::string& rest) {
    std::string out = "[";
    for (size_t i = 0; i < xs.size(); ++i) {
        if (i) out += ',';
        out += showsPrec(0, xs[i], std::string());
    }
    return out + "]" + rest;
}

// ---- conversions ------------------------------------------------------------

// Values of one of two alternatives: index 0 is the failure side, index 1 the value side.
template <class L, class R>
using Either = std::variant<L, R>;

template <class L, class R>
Either<L, R> Left(L l) {
    return Either<L, R>(std::in_place_index<0>, std::move(l));
}
template <class L, class R>
Either<L, R> Right(R r) {
    return Either<L, R>(std::in_place_index<1>, std::move(r));
}

template <class T>
Failable<T> toFailable(const std::optional<T>& x) {
    if (x) return Failable<T>::ok(*x);
    return Fail(ErrorCause::InvalidData(""));
}
template <class T>
Failable<T> toFailable(const Either<ErrorCause, T>& x) {
    if (x.index() == 0) return Fail(std::get<0>(x));
    return Failable<T>::ok(std::get<1>(x));
}
template <class T>
Failable<T> toFailable(const Either<std::string, T>& x) {
    if (x.index() == 0) return Fail(ErrorCause::InvalidData(std::get<0>(x)));
    return Failable<T>::ok(std::get<1>(x));
}

template <class T>
std::optional<T> fromFailableMaybe(const Failable<T>& x) {
    if (x.isFail()) return std::nullopt;
    return x.value();
}
template <class T>
Either<ErrorCause, T> fromFailableEither(const Failable<T>& x) {
    if (x.isFail()) return Left<ErrorCause, T>(x.error());
    return Right<ErrorCause, T>(x.value());
}
template <class T>
Either<std::string, T> fromFailableEitherText(const Failable<T>& x) {
    if (x.isFail()) return Left<std::string, T>(x.error().message());
    return Right<std::string, T>(x.value());
}

// The failure of kind "user error" raised when a failed result is turned into
// an effect; what() is the description.
class UserError : public std::runtime_error {
public:
    explicit UserError(const std::string& description) : std::runtime_error(description) {}
};
// "user error (<description>)", or "user error" when the description is empty.
std::string show(const UserError& e);

template <class T>
T fromFailableIO(const Failable<T>& x) {
    if (x.isFail()) throw UserError(x.error().message());
    return x.value();
}
template <class T>
T fromFailableIO(Failable<T>&& x) {
    if (x.isFail()) throw UserError(x.error().message());
    return std::move(x).value();
}

// ---- failure context and checks ---------------------------------------------

template <class T>
Failable<T> addStackInfo(const std::string& context, Failable<T> x) {
    if (x.isFail()) return Fail(ErrorCause::StackInfo(context, x.error()));
    return x;
}

template <class F, class T>
Failable<T> addStackInfoPrime(F&& f, Failable<T> x) {
    if (x.isFail()) return Fail(std::forward<F>(f)(x.error()));
    return x;
}

template <class A>
auto addStackInfoIO(const std::string& context, A&& action) {
    return addStackInfo(context, std::forward<A>(action)());
}

template <class F, class A>
auto addStackInfoIOPrime(F&& f, A&& action) {
    return addStackInfoPrime(std::forward<F>(f), std::forward<A>(action)());
}

template <class T, class H>
Failable<T> onFail(Failable<T> x, H&& handler) {
    if (x.isOK()) return x;
    return std::forward<H>(handler)(x.error());
}

template <class H, class T>
Failable<T> onFailR(H&& handler, Failable<T> x) {
    return onFail(std::move(x), std::forward<H>(handler));
}

inline Failable<Unit> failWhen(const std::string& text, bool condition) {
    if (condition) return fail(text);
    return OK();
}

}  // namespace svx
