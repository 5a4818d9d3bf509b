#pragma once
// Small helpers on sequences, texts, optional values and actions that the
// whole program shares. A text (std::string) is a sequence of characters, so
// the sequence helpers work on texts as well as on vectors; they compare byte
// by byte, which for UTF-8 texts is the same as comparing characters.
//
// C++ spellings of names C++ cannot carry:
//   `|>`   -> pipe             `<?`  -> applyOrKeep       `!!?` -> atIndexMaybe
//   `head'` -> headPrime       `map'` -> mapPrime         `withMaybe'` -> withMaybePrime
//   `foldIO'` -> foldIOPrime   `foldIO''` -> foldIOPrime2
//
// An "action" below is anything callable without arguments; running it is
// calling it. The empty action of a kind of result is given by EmptyAction
// (nothing for void, OK() for Failable<Unit>).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "table/Control/Failable.h"

namespace svx {

// ---- default values -----------------------------------------------------------

// The `Default` interface: a specialisation provides `static T defaultItem()`.
template <class T>
struct Default;

template <class T>
T defaultItem() {
    return Default<T>::defaultItem();
}

// ---- sequences ------------------------------------------------------------------

// Every element equal to `from` becomes `to`; the list's element is the left
// operand of the test.
template <class Seq>
Seq replace(const typename Seq::value_type& from, const typename Seq::value_type& to, Seq xs) {
    for (auto& x : xs)
        if (x == from) x = to;
    return xs;
}

// The items with the separator between each two neighbours (never at either end).
template <class Seq>
Seq implode(const std::type_identity_t<Seq>& separator, const std::vector<Seq>& items) {
    Seq out;
    if (items.empty()) return out;
    size_t total = separator.size() * (items.size() - 1);
    for (const auto& it : items) total += it.size();
    out.reserve(total);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out.insert(out.end(), separator.begin(), separator.end());
        out.insert(out.end(), items[i].begin(), items[i].end());
    }
    return out;
}

// The items over and over, read one at a time. Repeating no items gives an
// empty sequence (it ends at once) instead of a read that never finishes.
template <class T>
class RepeatInfty {
public:
    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T&;
        using iterator_category = std::input_iterator_tag;

        iterator() = default;
        explicit iterator(const std::vector<T>* items) : items_(items) {}
        const T& operator*() const { return (*items_)[pos_]; }
        iterator& operator++() {
            if (++pos_ == items_->size()) pos_ = 0;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.items_->empty(); }

    private:
        const std::vector<T>* items_ = nullptr;
        size_t pos_ = 0;
    };

    explicit RepeatInfty(std::vector<T> items) : items_(std::move(items)) {}
    iterator begin() const { return iterator(&items_); }
    std::default_sentinel_t end() const { return {}; }

    // The first n elements (fewer only when there are no items).
    std::vector<T> take(size_t n) const {
        std::vector<T> out;
        if (items_.empty()) return out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) out.push_back(items_[i % items_.size()]);
        return out;
    }

private:
    std::vector<T> items_;
};

template <class Seq>
RepeatInfty<typename Seq::value_type> repeatInfty(const Seq& items) {
    return RepeatInfty<typename Seq::value_type>(std::vector<typename Seq::value_type>(items.begin(), items.end()));
}

// True when the prefix begins the list; reads no more of the list than the
// prefix is long.
template <class Seq>
bool startsWith(const Seq& list, const std::type_identity_t<Seq>& prefix) {
    if (prefix.size() > list.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), list.begin(),
                      [](const auto& p, const auto& l) { return l == p; });
}

// True when the suffix ends the list.
template <class Seq>
bool endsWith(const Seq& list, const std::type_identity_t<Seq>& suffix) {
    if (suffix.size() > list.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), list.rbegin(),
                      [](const auto& s, const auto& l) { return l == s; });
}

// The rest of the list behind the prefix, when the prefix begins it.
template <class Seq>
std::optional<Seq> tailOf(const Seq& list, const std::type_identity_t<Seq>& prefix) {
    if (!startsWith(list, prefix)) return std::nullopt;
    return Seq(list.begin() + static_cast<std::ptrdiff_t>(prefix.size()), list.end());
}

// The values of the present entries, in order.
template <class T>
std::vector<T> justToList(const std::vector<std::optional<T>>& xs) {
    std::vector<T> out;
    for (const auto& x : xs)
        if (x) out.push_back(*x);
    return out;
}
// One optional value as a list of no or one element.
template <class T>
std::vector<T> justToList(const std::optional<T>& x) {
    if (x) return {*x};
    return {};
}

// f applied once to every element, in order; the present results are kept.
template <class F, class Seq>
auto filterList(F&& f, const Seq& xs) {
    using R = std::decay_t<std::invoke_result_t<F&, const typename Seq::value_type&>>;
    std::vector<typename R::value_type> out;
    for (const auto& x : xs) {
        R r = std::invoke(f, x);
        if (r) out.push_back(std::move(*r));
    }
    return out;
}

// The values of the keys in the order of the keys; a missing key gives nothing.
template <class K, class V, class C, class A>
std::vector<V> fromMapping(const std::map<K, V, C, A>& m, const std::vector<K>& keys) {
    std::vector<V> out;
    for (const auto& k : keys) {
        auto it = m.find(k);
        if (it != m.end()) out.push_back(it->second);
    }
    return out;
}

template <class T>
T defaultOr(T def, const std::optional<T>& x) {
    if (x) return *x;
    return def;
}

// Each distinct element once, at the place of its first occurrence. Needs
// only an equality test; a later element is the left operand of the test.
template <class Seq>
Seq setify(const Seq& xs) {
    Seq out;
    for (const auto& x : xs) {
        bool seen = false;
        for (const auto& kept : out) {
            if (!(x != kept)) {
                seen = true;
                break;
            }
        }
        if (!seen) out.push_back(x);
    }
    return out;
}

namespace detail {
// The order of sort keys: the key type's own `<`; for floating-point keys a
// NaN is equal to every other NaN and greater than every number, so that the
// order is a strict weak order and no element is lost or misplaced.
template <class K>
bool sortKeyLess(const K& a, const K& b) {
    if constexpr (std::is_floating_point_v<K>) {
        if (std::isnan(a)) return false;
        if (std::isnan(b)) return true;
        return a < b;
    } else {
        return a < b;
    }
}
}  // namespace detail

// The elements in ascending order of their keys; elements with equal keys
// keep their input order (stable). Every element is kept: NaN keys sort after
// all others. The key of each element is computed once; the sort needs no
// recursion, so input of any length and any order is fine.
template <class F, class Seq>
Seq qSortBy(F&& key, Seq xs) {
    const size_t n = xs.size();
    if (n <= 1) return xs;
    using K = std::decay_t<std::invoke_result_t<F&, const typename Seq::value_type&>>;
    std::vector<K> keys;
    keys.reserve(n);
    for (const auto& x : xs) keys.push_back(std::invoke(key, x));
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return detail::sortKeyLess(keys[a], keys[b]); });
    Seq out;
    out.reserve(n);
    for (size_t i : order) out.push_back(std::move(xs[i]));
    return out;
}

// ---- optional values --------------------------------------------------------------

namespace detail {
template <class T>
std::string showValue(const T& x) {
    if constexpr (requires { show(x); })
        return show(x);
    else
        return showsPrec(0, x, std::string());
}
}  // namespace detail

// The text form of the value, or the empty text for nothing.
template <class T>
std::string showMaybe(const std::optional<T>& x) {
    if (!x) return std::string();
    return detail::showValue(*x);
}

template <class Seq>
std::optional<typename Seq::value_type> headPrime(const Seq& xs) {
    if (xs.empty()) return std::nullopt;
    return *xs.begin();
}

// The first element that holds a value. The elements may also be given as
// thunks that compute an optional value: then those after the first one that
// holds a value are never run.
template <class T>
std::optional<T> firstJust(const std::vector<std::optional<T>>& xs) {
    for (const auto& x : xs)
        if (x) return x;
    return std::nullopt;
}
template <class Thunk>
    requires std::is_invocable_v<const Thunk&>
auto firstJust(const std::vector<Thunk>& xs) -> std::decay_t<std::invoke_result_t<const Thunk&>> {
    for (const auto& t : xs) {
        auto r = std::invoke(t);
        if (r) return r;
    }
    return std::nullopt;
}

// `<?`: the value f(x) holds, or x itself when f(x) is nothing.
template <class T, class F>
T applyOrKeep(const T& x, F&& f) {
    std::optional<T> r = std::invoke(std::forward<F>(f), x);
    if (r) return std::move(*r);
    return x;
}

// `|>`: f applied to x, the value written first.
template <class T, class F>
decltype(auto) pipe(T&& x, F&& f) {
    return std::invoke(std::forward<F>(f), std::forward<T>(x));
}

// f applied to b and a, in that order.
template <class F, class A, class B>
decltype(auto) swap(F&& f, A&& a, B&& b) {
    return std::invoke(std::forward<F>(f), std::forward<B>(b), std::forward<A>(a));
}

// f applied to each element of the longest leading run that satisfies p.
template <class P, class F, class Seq>
auto mapTakeWhile(P&& p, F&& f, const Seq& xs) {
    using R = std::decay_t<std::invoke_result_t<F&, const typename Seq::value_type&>>;
    std::vector<R> out;
    for (const auto& x : xs) {
        if (!std::invoke(p, x)) break;
        out.push_back(std::invoke(f, x));
    }
    return out;
}

// `map'`: a map that threads a state; f(state, element) gives (next state,
// output). The last state is dropped.
template <class F, class S, class Seq>
auto mapPrime(F&& f, S s0, const Seq& xs) {
    using P = std::decay_t<std::invoke_result_t<F&, const S&, const typename Seq::value_type&>>;
    std::vector<typename P::second_type> out;
    out.reserve(xs.size());
    S s = std::move(s0);
    for (const auto& x : xs) {
        P step = std::invoke(f, std::as_const(s), x);
        s = std::move(step.first);
        out.push_back(std::move(step.second));
    }
    return out;
}

// Cuts the sequence at every separator (which belongs to no part). An empty
// input gives no part; a separator at the very end starts no further part.
template <class P, class Seq>
std::vector<Seq> splitWith(P&& isSeparator, const Seq& xs) {
    std::vector<Seq> parts;
    auto it = xs.begin();
    const auto end = xs.end();
    while (it != end) {
        auto runEnd = it;
        while (runEnd != end && !std::invoke(isSeparator, *runEnd)) ++runEnd;
        parts.emplace_back(it, runEnd);
        if (runEnd == end) break;
        it = std::next(runEnd);
    }
    return parts;
}

// (the elements up to and including the first that satisfies p, the rest);
// (xs, empty) when none does.
template <class P, class Seq>
std::pair<Seq, Seq> splitAfter(P&& p, const Seq& xs) {
    for (auto it = xs.begin(); it != xs.end(); ++it) {
        if (std::invoke(p, *it)) {
            auto cut = std::next(it);
            return {Seq(xs.begin(), cut), Seq(cut, xs.end())};
        }
    }
    return {xs, Seq()};
}

// `!!?`: the element at a zero-based position, or nothing outside the sequence.
template <class Seq, std::integral I>
std::optional<typename Seq::value_type> atIndexMaybe(const Seq& xs, I i) {
    if (i < 0) return std::nullopt;
    if (static_cast<std::make_unsigned_t<I>>(i) >= xs.size()) return std::nullopt;
    return xs[static_cast<size_t>(i)];
}

// The text without the suffix, when the suffix ends it.
std::optional<std::string> removeFromEnd(const std::string& text, const std::string& suffix);

// Trimming names, headings and cell texts: the blanks are space, carriage
// return, line feed and tab only (a no-break space is kept). The results
// are views on the text.
inline constexpr std::string_view kTrimBlanks = " \r\n\t";
std::string_view trimStart(std::string_view text);
std::string_view trimEnd(std::string_view text);
std::string_view trimBoth(std::string_view text);

// ---- actions ------------------------------------------------------------------------

// The empty action's result for each kind of action result.
template <class R>
struct EmptyAction;
template <>
struct EmptyAction<void> {
    static void value() {}
};
template <>
struct EmptyAction<Unit> {
    static Unit value() { return Unit{}; }
};
template <>
struct EmptyAction<Failable<Unit>> {
    static Failable<Unit> value() { return OK(); }
};

// Runs f(v) for a present value v; nothing (f not called) otherwise.
template <class F, class T>
auto withMaybe(F&& f, const std::optional<T>& m) {
    using R = std::invoke_result_t<F, const T&>;
    if (m) return std::invoke(std::forward<F>(f), *m);
    return EmptyAction<R>::value();
}
template <class T, class F>
auto withMaybePrime(const std::optional<T>& m, F&& f) {
    return withMaybe(std::forward<F>(f), m);
}

// Runs the action only when the optional value is nothing.
template <class A, class T>
auto whenNothing(A&& action, const std::optional<T>& m) {
    using R = std::invoke_result_t<A>;
    if (!m) return std::invoke(std::forward<A>(action));
    return EmptyAction<R>::value();
}

// Runs the action only when the condition holds.
template <class A>
auto whenTrue(A&& action, bool condition) {
    using R = std::invoke_result_t<A>;
    if (condition) return std::invoke(std::forward<A>(action));
    return EmptyAction<R>::value();
}

// Runs the action, then the action it yielded; gives that second result.
template <class A>
    requires std::is_invocable_v<A>
decltype(auto) unlift(A&& action) {
    auto inner = std::invoke(std::forward<A>(action));
    return std::invoke(std::move(inner));
}
// The same for results: a failure of the outer one, else the inner one.
template <class T>
Failable<T> unlift(const Failable<Failable<T>>& x) {
    if (x.isFail()) return Fail(x.error());
    return x.value();
}

// Runs f(x, acc) for each element in order, each result the next accumulator.
// An exception from f ends the fold at once and gives no result.
template <class Seq, class Acc, class F>
Acc foldIOPrime(const Seq& xs, Acc acc, F&& f) {
    for (const auto& x : xs) acc = std::invoke(f, x, std::move(acc));
    return acc;
}

// Runs f(x, state) for each element in order; each gives (next state,
// output). The result is the last state and the outputs in element order.
template <class Seq, class S, class F>
auto foldIOPrime2(const Seq& xs, S s, F&& f) {
    using P = std::decay_t<std::invoke_result_t<F&, const typename Seq::value_type&, S&&>>;
    std::vector<typename P::second_type> out;
    for (const auto& x : xs) {
        P step = std::invoke(f, x, std::move(s));
        s = std::move(step.first);
        out.push_back(std::move(step.second));
    }
    return std::pair<S, std::vector<typename P::second_type>>(std::move(s), std::move(out));
}

// ---- integers in text -------------------------------------------------------------

// The integer that the whole text spells by the program's one integer grammar
// (blanks before it, "-", parentheses, 0x and 0o forms); nothing when the
// text gives no reading, more than one, or leaves characters over (a
// trailing blank included).
std::optional<std::int64_t> toInt(const std::string& text);

}  // namespace svx
