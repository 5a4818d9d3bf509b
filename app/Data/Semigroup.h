#pragma once
// What the values that combine (`<>`, spelt `combine`) share.

#include <cassert>
#include <cstdint>

namespace svx {

// x combined with itself n times by repeated doubling: x <> x, that with
// itself, and so on, the powers combined in as the bits of n require. The
// order of the combinations is part of the result where the combination
// rounds (sums of doubles). n must be at least 1 (asserted): for a smaller n
// the halving below would never end. Callers refuse such a count before.
template <class T>
T stimesByDoubling(std::int64_t n, T x) {
    assert(n >= 1);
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
