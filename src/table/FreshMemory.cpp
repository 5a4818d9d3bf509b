/*
 * Gives the kernel up to two hints about one range, huge pages first, so that the populating call
 * after it can already use them.
 */
#include "table/FreshMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace svx {

void prepareFreshMemory(void* p, std::size_t n) noexcept {
    constexpr std::uintptr_t page = 4096;
    // Below this the faults cost less than the calls.
    if (n < 64 * page) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    const auto end = begin + n;
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    // The start rounds up and the end down: 4 MiB from 0x100000 gives 0x200000 to 0x400000, one
    // huge page.
    const auto hugeFrom = (begin + hugePage - 1) & ~(hugePage - 1);
    const auto hugeTo = end & ~(hugePage - 1);
    if (hugeTo > hugeFrom) (void)::madvise(reinterpret_cast<void*>(hugeFrom), hugeTo - hugeFrom, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    const auto from = (begin + page - 1) & ~(page - 1);
    const auto to = end & ~(page - 1);
    if (to > from) (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
}

}  // namespace svx
