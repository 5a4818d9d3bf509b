/*
 * Holds a natural number as 32-bit limbs in a vector and does schoolbook arithmetic on it, passing
 * carries or borrows through 64-bit intermediates. Zero is the empty vector. The operations keep
 * the top limb nonzero, and compare relies on this because it decides by limb count first.
 */
#pragma once
// A small arbitrary-precision natural number, enough for the exact digit
// generation of decimal texts. The operations work in place.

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

    // this *= 2^bits
    void shiftLeft(int bits) {
        // Zero must stay without limbs, so no low zero limbs may be inserted for it.
        if (limbs_.empty() || bits == 0) return;
        const int words = bits / 32, rem = bits % 32;
        // A shift by 35 is one whole limb and 3 bits. With rem 0 the loop is skipped, since
        // shifting a 32-bit value right by 32 is undefined.
        if (rem) {
            std::uint32_t carry = 0;
            for (auto& w : limbs_) {
                const std::uint32_t next = w >> (32 - rem);
                w = (w << rem) | carry;
                carry = next;
            }
            if (carry) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), static_cast<size_t>(words), 0u);
    }

    // this *= m
    void mulSmall(std::uint32_t m) {
        std::uint64_t carry = 0;
        for (auto& w : limbs_) {
            // The largest product plus the largest carry still fits in 64 bits.
            const std::uint64_t p = static_cast<std::uint64_t>(w) * m + carry;
            w = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
        // Needed for m = 0, which turns every limb into zero.
        trim();
    }

    // this *= 10^k
    void mulPow10(int k) {
        // 10^9 is the largest power of ten that fits a limb. For k = 20 this multiplies twice and
        // leaves k = 2, so the table supplies 100.
        for (; k >= 9; k -= 9) mulSmall(1000000000u);
        static const std::uint32_t small[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (k > 0) mulSmall(small[k]);
    }

    // this += o
    void add(const BigNat& o) {
        if (limbs_.size() < o.limbs_.size()) limbs_.resize(o.limbs_.size(), 0);
        std::uint64_t carry = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint64_t s = carry + limbs_[i] + o.limb(i);
            limbs_[i] = static_cast<std::uint32_t>(s);
            carry = s >> 32;
            // Past the end of o and without a carry, the remaining limbs cannot change.
            if (!carry && i >= o.limbs_.size()) break;
        }
        if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    // this -= o; requires this >= o.
    void sub(const BigNat& o) {
        std::int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t d = static_cast<std::int64_t>(limbs_[i]) - static_cast<std::int64_t>(o.limb(i)) - borrow;
            borrow = d < 0 ? 1 : 0;
            // A negative difference borrows 2^32 from the next limb: 0 - 1 stores 0xFFFFFFFF and
            // sets borrow to 1.
            if (d < 0) d += std::int64_t{1} << 32;
            limbs_[i] = static_cast<std::uint32_t>(d);
            if (!borrow && i >= o.limbs_.size()) break;
        }
        trim();
    }

    static int compare(const BigNat& a, const BigNat& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        // With equal counts, the highest limb that differs decides.
        for (size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    // compare(a + b, c), without changing a or b.
    static int compareSum(const BigNat& a, const BigNat& b, const BigNat& c) {
        // The sum is built in a copy, so each call may allocate.
        BigNat s = a;
        s.add(b);
        return compare(s, c);
    }

private:
    std::uint32_t limb(size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace svx
