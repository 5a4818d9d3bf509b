#pragma once
// The row map of the NonEDA table builder: one row per stimulus event of the
// first measure table, which the further measure tables complete by key.
//
// The rows are kept in the order of the first table's pairs, and an index in
// key order finds the row of a key. Two pairs of one key share one
// row (the later pair's); a key whose onset is not a number equals nothing,
// so each such pair keeps a row of its own that no further table can reach.
// No pair of the first table is lost this way, whatever its onset.

#include <algorithm>
#include <cstddef>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "Tables/Key.h"
#include "Tables/NonEdaTable/Row.h"
#include "table/Tools.h"

namespace svx {

class RowMap {
public:
    // The number of rows the map holds (pairs of an equal key share one).
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The row of a key equal to k, or null; never found for a NaN onset.
    const NonEdaRow* find(const Key& k) const;

    // The rows in the order of the first table's pairs, one per pair: pairs
    // of an equal key give the same row twice.
    std::vector<NonEdaRow> rows() const;
    // The same rows put in ascending order of key(row) as qSortBy puts them
    // (equal keys in the order above, NaN keys last), each moved out of the
    // map at its last use, so a row moves once; the map is left without rows.
    template <class F>
    std::vector<NonEdaRow> takeRowsSortedBy(F&& key) {
        std::vector<std::size_t> at(order_.size());
        std::iota(at.begin(), at.end(), std::size_t{0});
        at = qSortBy([&](std::size_t j) { return key(std::as_const(entries_[order_[j]])); }, std::move(at));
        return takeInOrder(at);
    }

    // A new row for the key, or the row of an equal key replaced; the row
    // as the map holds it (valid until the next put).
    NonEdaRow& put(const Key& k, NonEdaRow row);

    // A fresh record put after the records of the row of a key equal to k,
    // to be filled in place, or null when no row has the key (a NaN onset
    // included). A further table that lists its keys in order finds each row
    // without a search, and its later rows' memory is asked for on the way.
    Baseline* attach(const Key& k);

    // The row of a key equal to k changed in place by f(row); nothing when
    // there is no such row.
    template <class F>
    void modify(const Key& k, F&& f) {
        if (NonEdaRow* r = at(k)) std::forward<F>(f)(*r);
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    using Slot = std::pair<Key, std::size_t>;  // a numeric key and its entry

    // The entry of a key equal to k, or npos; when the key stands in the
    // sorted list, its position there is put in `*slot` (if given).
    std::size_t entryOf(const Key& k, std::size_t* slot = nullptr) const;
    // The row of a key equal to k, to be changed in place, or null; never
    // found for a NaN onset. Tries the key after the one found last first.
    NonEdaRow* at(const Key& k);
    // The row `ahead` (at least 1) rows after the one `at` found last, in key
    // order, or null.
    const NonEdaRow* rowAheadInKeyOrder(std::size_t ahead) const {
        const std::size_t i = next_ + ahead - 1;
        return i < inOrder_.size() ? &entries_[inOrder_[i].second] : nullptr;
    }
    // The rows of the pairs at the positions `at` (a permutation of the
    // pairs), each moved out at its last use; the map is left without rows.
    std::vector<NonEdaRow> takeInOrder(const std::vector<std::size_t>& at);

    std::vector<NonEdaRow> entries_;
    // A table lists its events mostly in key order: keys that arrive in
    // ascending order stand in a plain sorted list, the others in a tree.
    std::vector<Slot> inOrder_;
    std::map<Key, std::size_t> late_;
    std::vector<std::size_t> order_;  // entry of each pair of the first table
    std::size_t next_ = 0;            // the slot after the one `at` found last
};

// makeMapping and updateMapping build the rows from whole lists of pairs. The
// build gives the same rows without the lists: the join puts each record
// straight into its row (firstRowSlot in Build.h, RowMap::attach), so the
// records are never moved twice.

// The row map of the first measure table: for each pair (k, v), in order,
// v combined into newRowFromKey(pbd, k); a later pair of an equal key
// replaces the earlier one. The items are moved into combine.
template <class Item, class F>
RowMap makeMapping(const std::string& pbd, F&& combine, std::vector<std::pair<Key, Item>> pairs) {
    RowMap map;
    for (auto& [k, v] : pairs) map.put(k, combine(std::move(v), newRowFromKey(pbd, k)));
    return map;
}

// A further measure table: each pair, in order, combined into the row of its
// key; a pair whose key has no row is dropped. No row is added or removed.
// The items are moved into combine.
template <class Item, class F>
RowMap updateMapping(F&& combine, RowMap map, std::vector<std::pair<Key, Item>> pairs) {
    for (auto& [k, v] : pairs) map.modify(k, [&](NonEdaRow& row) { row = combine(std::move(v), std::move(row)); });
    return map;
}

}  // namespace svx
