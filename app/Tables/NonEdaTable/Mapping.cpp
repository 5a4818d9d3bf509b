/*
 * Stores rows in entries_ and refers to them by index, so the vector can grow without upsetting
 * the lists that point into it. put files each key in inOrder_ or late_ and records the pair's
 * entry in order_. Later tables reach the rows through at, which keeps its place in next_. rows
 * copies the result out, while takeInOrder moves it out and resets the map.
 */
#include "Tables/NonEdaTable/Mapping.h"

#include <algorithm>

#include "Tables/NonEdaTable/Prefetch.h"

namespace svx {

// NaN onsets are turned away first because they have no place in the ordering the bisection relies
// on. `*slot` is left untouched for a key found in late_.
std::size_t RowMap::entryOf(const Key& k, std::size_t* slot) const {
    if (hasNaNOnset(k)) return npos;
    const auto it = std::lower_bound(inOrder_.begin(), inOrder_.end(), k,
                                     [](const Slot& s, const Key& key) { return s.first < key; });
    if (it != inOrder_.end() && it->first == k) {
        if (slot) *slot = static_cast<std::size_t>(it - inOrder_.begin());
        return it->second;
    }
    const auto late = late_.find(k);
    return late == late_.end() ? npos : late->second;
}

const NonEdaRow* RowMap::find(const Key& k) const {
    const std::size_t e = entryOf(k);
    return e == npos ? nullptr : &entries_[e];
}

NonEdaRow* RowMap::at(const Key& k) {
    // A further table usually lists its events in the first table's order:
    // the key after the last one found is tried before a search.
    std::size_t e = npos;
    if (next_ < inOrder_.size() && inOrder_[next_].first == k) {
        e = inOrder_[next_].second;
        ++next_;
    } else {
        std::size_t slot = npos;
        e = entryOf(k, &slot);
        // A key from late_ leaves next_ where it was, so the next ascending key is still found
        // without a search.
        if (slot != npos) next_ = slot + 1;
    }
    return e == npos ? nullptr : &entries_[e];
}

// The record pointer holds only until another record is added to the same row.
Baseline* RowMap::attach(const Key& k) {
    NonEdaRow* r = at(k);
    if (r == nullptr) return nullptr;
    fetchSlotAhead(rowAheadInKeyOrder(kSlotsAhead));
    return &r->f_value.emplace_back();
}

std::vector<NonEdaRow> RowMap::rows() const {
    std::vector<NonEdaRow> out;
    out.reserve(order_.size());
    for (std::size_t i : order_) out.push_back(entries_[i]);
    return out;
}

std::vector<NonEdaRow> RowMap::takeInOrder(const std::vector<std::size_t>& at) {
    // Counts the pairs still to be served by each entry: with order_ 0, 1, 0 entry 0 is copied the
    // first time and moved the second.
    std::vector<std::size_t> uses(entries_.size(), 0);
    for (std::size_t e : order_) ++uses[e];
    std::vector<NonEdaRow> out;
    out.reserve(at.size());
    for (std::size_t j : at) {
        const std::size_t e = order_[j];
        if (--uses[e] == 0)
            out.push_back(std::move(entries_[e]));
        else
            out.push_back(entries_[e]);
    }
    *this = RowMap();
    return out;
}

// Keys A < B < C arriving as A, C, B, C put A and C in inOrder_ and B in late_; the second C
// replaces entry 1, leaving order_ as 0, 1, 2, 1. A NaN key enters neither index, only order_, so
// rows still returns it.
NonEdaRow& RowMap::put(const Key& k, NonEdaRow row) {
    if (!hasNaNOnset(k)) {
        if (inOrder_.empty() || inOrder_.back().first < k) {
            inOrder_.emplace_back(k, entries_.size());
        } else if (const std::size_t e = entryOf(k); e != npos) {
            entries_[e] = std::move(row);
            order_.push_back(e);
            return entries_[e];
        } else {
            late_.emplace(k, entries_.size());
        }
    }
    order_.push_back(entries_.size());
    return entries_.emplace_back(std::move(row));
}

}  // namespace svx
