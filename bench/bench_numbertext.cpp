// decimalText against the shortest form of std::to_chars on the same random
// finite doubles, in one run. decimalText builds a std::string, to_chars
// writes into a buffer; both results are kept from being optimised away.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <vector>

#include "table/Data/NumberText.h"

namespace {

const std::vector<double>& randomBitDoubles() {
    static const std::vector<double> xs = [] {
        std::mt19937_64 rng(42);
        std::vector<double> v;
        while (v.size() < (1u << 16)) {
            const double d = std::bit_cast<double>(rng());
            if (std::isfinite(d)) v.push_back(d);
        }
        return v;
    }();
    return xs;
}

// Values as a lab table holds them: moderate magnitudes with a few decimals.
const std::vector<double>& labDoubles() {
    static const std::vector<double> xs = [] {
        std::mt19937_64 rng(43);
        std::uniform_real_distribution<double> u(-1000, 1000);
        std::vector<double> v;
        for (int i = 0; i < (1 << 16); ++i) v.push_back(std::round(u(rng) * 1e4) / 1e4);
        return v;
    }();
    return xs;
}

void BM_ToCharsShortest(benchmark::State& state, const std::vector<double>& (*data)()) {
    const auto& xs = data();
    size_t i = 0;
    char buf[64];
    for (auto _ : state) {
        auto r = std::to_chars(buf, buf + sizeof buf, xs[i++ & (xs.size() - 1)]);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::ClobberMemory();
    }
}

void BM_DecimalText(benchmark::State& state, const std::vector<double>& (*data)()) {
    const auto& xs = data();
    size_t i = 0;
    for (auto _ : state) {
        std::string s = svx::decimalText(xs[i++ & (xs.size() - 1)]);
        benchmark::DoNotOptimize(s.data());
        benchmark::ClobberMemory();
    }
}

void BM_DecimalTextExact(benchmark::State& state) {
    const auto& xs = randomBitDoubles();
    size_t i = 0;
    for (auto _ : state) {
        std::string s = svx::detail::decimalTextExact(xs[i++ & (xs.size() - 1)]);
        benchmark::DoNotOptimize(s.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_ToCharsShortest, random_bits, randomBitDoubles);
BENCHMARK_CAPTURE(BM_DecimalText, random_bits, randomBitDoubles);
BENCHMARK_CAPTURE(BM_ToCharsShortest, lab_values, labDoubles);
BENCHMARK_CAPTURE(BM_DecimalText, lab_values, labDoubles);
BENCHMARK(BM_DecimalTextExact);

BENCHMARK_MAIN();
