#pragma once
// Random cells of every kind the CSV writer meets, for tests that hold two
// ways of reaching the same written bytes against each other: blanks, empty
// texts, texts made of the writer's special characters, blanks and
// non-ASCII letters, integers, and decimals (NaN, the infinities, -0.0,
// values with few decimals and random bit patterns among them).

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "table/Data/TableValue.h"

namespace svx::test {

class RandomCells {
public:
    explicit RandomCells(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t next() { return rng_(); }
    // A number from 0 to n - 1.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

    // A text of one to six characters; the letters are whole UTF-8 characters.
    std::string text() {
        static const std::vector<std::string> pieces = {"a", "b", "8", ";", "\"", "'", "\\", "\n", "\r", " ",
                                                        ",", "\xC3\xA4", "\xE2\x82\xAC", "\t"};
        std::string s;
        for (std::size_t n = 1 + below(6); n > 0; --n) s += pieces[below(pieces.size())];
        return s;
    }

    double decimal() {
        switch (below(6)) {
            case 0: return std::numeric_limits<double>::quiet_NaN();
            case 1: return below(2) ? HUGE_VAL : -HUGE_VAL;
            case 2: return below(2) ? 0.0 : -0.0;
            case 3: {
                const double d = std::bit_cast<double>(rng_());
                return std::isfinite(d) ? d : 1.0;
            }
            default: return static_cast<double>(static_cast<std::int64_t>(below(2000001)) - 1000000) / 1000.0;
        }
    }

    TableValue cell() {
        switch (below(6)) {
            case 0: return TableValue::TBlank();
            case 1: return TableValue::TString(below(4) ? text() : std::string());
            case 2: return TableValue::TInt(static_cast<std::int64_t>(below(21)) - 10);
            case 3: return TableValue::TInt(static_cast<std::int64_t>(rng_()));
            default: return TableValue::TReal(decimal());
        }
    }

    // Up to `most` cells; a last cell is often blank.
    TableRow row(std::size_t most) {
        TableRow r;
        for (std::size_t n = below(most + 1); n > 0; --n) r.push_back(cell());
        if (!r.empty() && below(3) == 0) r.back() = below(2) ? TableValue::TBlank() : TableValue::TString("");
        return r;
    }

private:
    std::mt19937_64 rng_;
};

}  // namespace svx::test
