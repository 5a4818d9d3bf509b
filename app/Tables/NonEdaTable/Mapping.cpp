#include "Tables/NonEdaTable/Mapping.h"

namespace svx {

const NonEdaRow* RowMap::find(const Key& k) const {
    const auto it = findKey(index_, k);
    if (it == index_.end()) return nullptr;
    return &entries_[it->second];
}

NonEdaRow* RowMap::at(const Key& k) {
    // A further table usually lists its events in the first table's order:
    // the key after the last one found is tried before a search.
    auto it = index_.end();
    if (last_.valid) {
        const auto next = std::next(last_.at);
        if (next != index_.end() && next->first == k) it = next;
    }
    if (it == index_.end()) it = findKey(index_, k);
    if (it == index_.end()) return nullptr;
    last_.at = it;
    last_.valid = true;
    return &entries_[it->second];
}

std::vector<NonEdaRow> RowMap::rows() const {
    std::vector<NonEdaRow> out;
    out.reserve(order_.size());
    for (std::size_t i : order_) out.push_back(entries_[i]);
    return out;
}

std::vector<NonEdaRow> RowMap::takeRows() {
    std::vector<std::size_t> uses(entries_.size(), 0);
    for (std::size_t i : order_) ++uses[i];
    std::vector<NonEdaRow> out;
    out.reserve(order_.size());
    for (std::size_t i : order_) {
        if (--uses[i] == 0)
            out.push_back(std::move(entries_[i]));
        else
            out.push_back(entries_[i]);
    }
    *this = RowMap();
    return out;
}

void RowMap::put(const Key& k, NonEdaRow row) {
    if (!hasNaNOnset(k)) {
        // Keys that arrive in ascending order are appended without a search.
        auto hint = index_.end();
        if (!index_.empty() && !(index_.rbegin()->first < k)) {
            hint = index_.lower_bound(k);
            if (hint != index_.end() && hint->first == k) {
                entries_[hint->second] = std::move(row);
                order_.push_back(hint->second);
                return;
            }
        }
        index_.emplace_hint(hint, k, entries_.size());
    }
    order_.push_back(entries_.size());
    entries_.push_back(std::move(row));
}

}  // namespace svx
