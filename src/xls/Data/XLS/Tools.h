#pragma once
// Small operations shared by the layers of the .xls reader: look-ups that
// answer a bad index with a failure instead of ending the program, the
// bounds-checked cut of a byte range, widening of file values and a counted
// loop.
//
// C++ spellings of names that C++ cannot write:
//   `!?`    -> seqAt    (a sequence, an index; failure label "!?")
//   `!!?`   -> arrayAt  (an array with inclusive bounds, an index; failure label "!!?")
//   `last'` -> lastPrime
//   `for`   -> forLoop
// These are not the list helpers' `!!?`, which gives an optional value.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "xls/Data/XLS/ByteString.h"
#include "table/Control/Failable.h"

namespace svx {

inline constexpr std::int64_t byteSize = 1;
inline constexpr std::int64_t wordSize = 2;
inline constexpr std::int64_t dwordSize = 4;

// An immutable random-access array with inclusive index bounds (lower, upper);
// it holds upper - lower + 1 entries, none when upper < lower. Copies share
// the entries.
template <class T>
class BoundedArray {
public:
    BoundedArray() : items_(std::make_shared<const std::vector<T>>()) {}
    // The entries from index `lower` on; the upper bound follows from their number.
    BoundedArray(std::int64_t lower, std::vector<T> items)
        : lower_(lower),
          upper_(lower + static_cast<std::int64_t>(items.size()) - 1),
          items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

    std::int64_t lower() const { return lower_; }
    std::int64_t upper() const { return upper_; }
    std::int64_t count() const { return static_cast<std::int64_t>(items_->size()); }
    const std::vector<T>& items() const { return *items_; }
    // Unchecked: lower <= i <= upper.
    const T& at(std::int64_t i) const { return (*items_)[static_cast<std::size_t>(i - lower_)]; }
    bool inBounds(std::int64_t i) const { return i >= lower_ && i <= upper_; }

private:
    std::int64_t lower_ = 0;
    std::int64_t upper_ = -1;
    std::shared_ptr<const std::vector<T>> items_;
};

// The first element that passes the test.
template <class T, class P>
Failable<T> find(P&& test, const std::vector<T>& xs) {
    for (const T& x : xs)
        if (test(x)) return Failable<T>::ok(x);
    return fail("find: Item not fond");
}

template <class T>
Failable<T> lastPrime(const std::vector<T>& xs) {
    if (xs.empty()) return fail("last' on an empty list.");
    return Failable<T>::ok(xs.back());
}

// `!?`
template <class T>
Failable<T> seqAt(const std::vector<T>& xs, std::int64_t i) {
    if (i < 0 || static_cast<std::uint64_t>(i) >= xs.size())
        return Fail(ErrorCause::StackInfo("!?", ErrorCause::OutOfBounds(std::to_string(i))));
    return Failable<T>::ok(xs[static_cast<std::size_t>(i)]);
}

// `!!?`
template <class T>
Failable<T> arrayAt(const BoundedArray<T>& a, std::int64_t i) {
    if (!a.inBounds(i))
        return Fail(ErrorCause::StackInfo("!!?", ErrorCause::OutOfBounds(std::to_string(i) + " in (" +
                                                                          std::to_string(a.lower()) + "," +
                                                                          std::to_string(a.upper()) + ")")));
    return Failable<T>::ok(a.at(i));
}

// size bytes from position on, sharing b's storage; a size of 0 or less gives
// no bytes.
Failable<ByteString> bsRead(std::int64_t position, std::int64_t size, const ByteString& b);

constexpr std::int64_t wToInt(std::uint16_t w) { return static_cast<std::int64_t>(w); }
constexpr std::int64_t dToInt(std::uint32_t d) { return static_cast<std::int64_t>(d); }

// `for`: from index i0, while the stop test does not hold, runs the body with
// (index, accumulator), whose result is the next accumulator, and steps the
// index. With Failable results the first failing body ends the loop.
template <class I, class A, class Stop, class Step, class Body>
Failable<A> forLoop(I i0, Stop stop, Step step, Body body, A a0) {
    I i = std::move(i0);
    A acc = std::move(a0);
    while (!stop(static_cast<const I&>(i))) {
        SVX_TRY(acc, body(static_cast<const I&>(i), std::move(acc)));
        i = step(static_cast<const I&>(i));
    }
    return Failable<A>::ok(std::move(acc));
}

}  // namespace svx
