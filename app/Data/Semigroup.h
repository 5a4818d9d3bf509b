#pragma once
// What the values that combine (`<>`, spelt `combine`) share.

#include <cstdint>

namespace svx {

// x combined with itself n times, n at least 1, by repeated doubling: x <> x,
// that with itself, and so on, the powers combined in as the bits of n
// require. The order of the combinations is part of the result where the
// combination rounds (sums of doubles).
template <class T>
T stimesByDoubling(std::int64_t n, T x) {
    while (n % 2 == 0) {
        x = combine(x, x);
        n /= 2;
    }
    if (n == 1) return x;
    T z = x;
    x = combine(x, x);
    n /= 2;
    for (;;) {
        if (n % 2 == 0) {
            x = combine(x, x);
            n /= 2;
        } else if (n == 1) {
            return combine(x, z);
        } else {
            z = combine(x, z);
            x = combine(x, x);
            n /= 2;
        }
    }
}

}  // namespace svx
