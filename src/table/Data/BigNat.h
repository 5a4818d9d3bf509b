#pragma once
// A small arbitrary-precision natural number, enough for the exact digit
// generation of decimal texts. Values only; no operation changes its operands.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace svx {

class BigNat {
public:
    BigNat() = default;
    explicit BigNat(std::uint64_t v) {
        while (v) {
            limbs_.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }

    BigNat shl(int bits) const {
        if (limbs_.empty() || bits == 0) return *this;
        BigNat out;
        const int words = bits / 32, rem = bits % 32;
        out.limbs_.assign(static_cast<size_t>(words), 0);
        std::uint32_t carry = 0;
        for (std::uint32_t w : limbs_) {
            out.limbs_.push_back(rem ? (w << rem) | carry : w);
            carry = rem ? w >> (32 - rem) : 0;
        }
        if (carry) out.limbs_.push_back(carry);
        return out;
    }

    BigNat mulSmall(std::uint32_t m) const {
        BigNat out;
        std::uint64_t carry = 0;
        for (std::uint32_t w : limbs_) {
            const std::uint64_t p = static_cast<std::uint64_t>(w) * m + carry;
            out.limbs_.push_back(static_cast<std::uint32_t>(p));
            carry = p >> 32;
        }
        if (carry) out.limbs_.push_back(static_cast<std::uint32_t>(carry));
        out.trim();
        return out;
    }

    BigNat mulPow10(int k) const {
        BigNat out = *this;
        for (; k >= 9; k -= 9) out = out.mulSmall(1000000000u);
        static const std::uint32_t small[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (k > 0) out = out.mulSmall(small[k]);
        return out;
    }

    BigNat add(const BigNat& o) const {
        BigNat out;
        const size_t n = std::max(limbs_.size(), o.limbs_.size());
        std::uint64_t carry = 0;
        for (size_t i = 0; i < n; ++i) {
            const std::uint64_t s = carry + limb(i) + o.limb(i);
            out.limbs_.push_back(static_cast<std::uint32_t>(s));
            carry = s >> 32;
        }
        if (carry) out.limbs_.push_back(static_cast<std::uint32_t>(carry));
        return out;
    }

    // this - o; requires this >= o.
    BigNat sub(const BigNat& o) const {
        BigNat out;
        std::int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t d = static_cast<std::int64_t>(limbs_[i]) - static_cast<std::int64_t>(o.limb(i)) - borrow;
            borrow = d < 0 ? 1 : 0;
            if (d < 0) d += std::int64_t{1} << 32;
            out.limbs_.push_back(static_cast<std::uint32_t>(d));
        }
        out.trim();
        return out;
    }

    static int compare(const BigNat& a, const BigNat& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

private:
    std::uint32_t limb(size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace svx
