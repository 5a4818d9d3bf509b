#pragma once
// Asking the processor for memory ahead of its use, for the walks of the
// NonEDA table builder and layout. A row's records lie in a block of their
// own, and the walks go from row to row in an order the processor cannot
// guess from the addresses: attaching a later table's records (key order,
// while the rows lie in the base table's order), turning each row's records
// around and reading the cells (onset order). Without help every row would
// wait for its memory in turn. All prefetching of these walks is here.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Tables/NonEdaTable/Row.h"

namespace svx {

// Asks for the bytes [p, p + n), every cache line they touch;
// `forWriting` when they are about to be written.
//
// A prefetch changes nothing the compiler can see, so a function that does
// nothing else counts as one without effects, and GCC deletes its calls:
// from -O2 on, where it takes every loop to end (-ffinite-loops), this one
// and its callers vanish whole. The empty assembler statement, volatile and
// fed each address, is an effect no optimisation may drop, and it costs no
// instruction. tests/app/Tables/NonEdaTable/prefetch-kept.sh finds the
// prefetches in the optimised objects that ask for them.
inline void fetchBytes(const void* p, std::size_t n, bool forWriting = false) {
    constexpr std::uintptr_t kCacheLine = 64;
    const auto first = reinterpret_cast<std::uintptr_t>(p);
    for (std::uintptr_t at = first & ~(kCacheLine - 1); at < first + n; at += kCacheLine) {
        const auto* line = reinterpret_cast<const void*>(at);
        if (forWriting)
            __builtin_prefetch(line, 1);
        else
            __builtin_prefetch(line);
        asm volatile("" : : "r"(line));
    }
}

// A walk over a row list in its order asks, at row i, for the records of
// the row kRowsAhead on.
constexpr std::size_t kRowsAhead = 2;

inline void fetchRecordsAhead(const std::vector<NonEdaRow>& rows, std::size_t i) {
    if (i + kRowsAhead < rows.size()) {
        const NonEdaRow& row = rows[i + kRowsAhead];
        fetchBytes(row.f_value.data(), row.f_value.size() * sizeof(Baseline));
    }
}

// A walk that attaches one record to each row in key order takes two steps
// ahead: the row 2 * kSlotsAhead on has its record list fetched, and the
// row kSlotsAhead on (whose list was fetched kSlotsAhead rows before) has
// the slot fetched that its next record will be written to. The finding of
// the slot needs the list first, hence two distances.
constexpr std::size_t kSlotsAhead = 4;

// `next` the row kSlotsAhead on, `further` the row 2 * kSlotsAhead on, each
// null when there is none.
inline void fetchSlotsAhead(const NonEdaRow* next, const NonEdaRow* further) {
    if (further) fetchBytes(&further->f_value, sizeof further->f_value);
    if (next && next->f_value.size() < next->f_value.capacity())
        fetchBytes(next->f_value.data() + next->f_value.size(), sizeof(Baseline), true);
}

}  // namespace svx
