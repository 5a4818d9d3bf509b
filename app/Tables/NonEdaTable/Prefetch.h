#pragma once
// Asking the processor for memory ahead of its use, for the walks of the
// NonEDA table builder and layout. A row's records lie in a block of their
// own, and the walks go from row to row in an order the processor cannot
// guess from the addresses: attaching a later table's records (key order,
// while the rows lie in the base table's order) and reading the cells (onset
// order). Without help every row would wait for its memory in turn. All
// prefetching of these walks is here; each call site is kept only where it
// measured faster in the optimised build (asking ahead while the records are
// turned around, or for a row's record list before its slot, did not).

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

// A walk that attaches one record to each row in key order asks, at each
// row, for the slot that the next record of the row kSlotsAhead on will be
// written to.
constexpr std::size_t kSlotsAhead = 4;

// `next` the row kSlotsAhead on, null when there is none.
inline void fetchSlotAhead(const NonEdaRow* next) {
    if (next && next->f_value.size() < next->f_value.capacity())
        fetchBytes(next->f_value.data() + next->f_value.size(), sizeof(Baseline), true);
}

}  // namespace svx
