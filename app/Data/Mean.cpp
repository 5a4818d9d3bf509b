/*
 * Folds running means from the last element back to the first, then divides the one sum by either
 * count to get the averages. The direction matters because floating-point addition rounds
 * differently in another order.
 */
#include "Data/Mean.h"

#include <stdexcept>

#include "Data/Semigroup.h"

namespace svx {

Mean meanOver(const std::vector<double>& xs) {
    Mean m = def<Mean>();
    for (auto it = xs.rbegin(); it != xs.rend(); ++it) m = meanAdd(*it, m);
    return m;
}

std::pair<std::optional<double>, std::optional<double>> getMean(const Mean& m) {
    std::optional<double> all;
    std::optional<double> nonZero;
    // The values 0, 2 and 4 leave sum 6 with counts 3 and 2, giving 2.0 and 3.0.
    if (m.mean_count != 0) all = m.mean_sum / static_cast<double>(m.mean_count);
    if (m.mean_count_non_zero != 0) nonZero = m.mean_sum / static_cast<double>(m.mean_count_non_zero);
    return {all, nonZero};
}

Mean combine(const Mean& a, const Mean& b) {
    return Mean{a.mean_sum + b.mean_sum, a.mean_count + b.mean_count, a.mean_count_non_zero + b.mean_count_non_zero};
}

Mean sconcat(const std::vector<Mean>& ms) {
    if (ms.empty()) throw std::invalid_argument("sconcat: empty sequence");
    Mean acc = ms.back();
    // The test decrements i before the body, so i runs from size - 2 down to 0.
    for (size_t i = ms.size() - 1; i-- > 0;) acc = combine(ms[i], acc);
    return acc;
}

Mean mconcat(const std::vector<Mean>& ms) {
    Mean acc = def<Mean>();
    for (auto it = ms.rbegin(); it != ms.rend(); ++it) acc = combine(*it, acc);
    return acc;
}

Mean stimes(std::int64_t n, const Mean& m) {
    if (n < 0) throw std::invalid_argument("stimes: negative count");
    if (n == 0) return def<Mean>();
    return stimesByDoubling(n, m);
}

}  // namespace svx
