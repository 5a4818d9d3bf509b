#pragma once
// A running mean: the sum of the values added with two counts, all values and
// the values different from zero, so that one pass over a column gives the
// mean over all values and the mean over the non-zero values.
//
// "Zero" is equality with 0.0 (so -0.0 is zero and a NaN is not). Zeros never
// enter the sum, which is therefore also the sum over all values. The order
// in which values are added is part of each operation: doubles summed in
// another order can differ in the last bits.
//
// C++ spellings: `<>` -> combine.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace svx {

struct Mean {
    double mean_sum = 0.0;
    std::int64_t mean_count = 0;
    std::int64_t mean_count_non_zero = 0;

    friend bool operator==(const Mean&, const Mean&) = default;
};

// The `DefaultValue` interface: a specialisation provides `static T def()`.
template <class T>
struct DefaultValue;

template <class T>
T def() {
    return DefaultValue<T>::def();
}

// (0.0, 0, 0).
template <>
struct DefaultValue<Mean> {
    static Mean def() { return Mean{}; }
};

// The mean of x alone; a zero gives the sum +0.0 (also for -0.0). Defined
// here, as meanAdd, because folding a large table calls them once per cell.
inline Mean meanSet(double x) {
    if (x == 0.0) return Mean{0.0, 1, 0};
    return Mean{x, 1, 1};
}
// m with x added.
inline Mean meanAdd(double x, const Mean& m) {
    if (x == 0.0) return Mean{m.mean_sum, m.mean_count + 1, m.mean_count_non_zero};
    return Mean{m.mean_sum + x, m.mean_count + 1, m.mean_count_non_zero + 1};
}
// The mean of all values, added from the last to the first.
Mean meanOver(const std::vector<double>& xs);
// (mean over all values, mean over the non-zero values); each absent when
// its count is 0.
std::pair<std::optional<double>, std::optional<double>> getMean(const Mean& m);

// Field-wise addition, the left sum first.
Mean combine(const Mean& a, const Mean& b);
// m1 <> (m2 <> (... <> mk)); the sequence must not be empty.
Mean sconcat(const std::vector<Mean>& ms);
// n copies combined by repeated doubling; 0 gives def(). A negative count
// raises std::invalid_argument.
Mean stimes(std::int64_t n, const Mean& m);

// The identity and the combination of any number of means.
inline Mean mempty() { return def<Mean>(); }
inline Mean mappend(const Mean& a, const Mean& b) { return combine(a, b); }
// m1 <> (m2 <> (... (mk <> def))); the empty sequence gives def().
Mean mconcat(const std::vector<Mean>& ms);

}  // namespace svx
