#pragma once
// Large blocks of fresh memory that are about to be written front to back
// (a file read whole, the texts of a workbook's shared strings).

#include <cstddef>

namespace svx {

// Asks the system for the pages of the n bytes at p at once, in pages of
// 2 MiB where the system offers them, instead of taking a fault on the first
// touch of each 4 KiB page, which dominates filling tens of megabytes. Only
// whole pages inside the range are asked for, so nothing beyond it is
// touched. A hint: small ranges, and systems without these calls, keep the
// ordinary faults.
void prepareFreshMemory(void* p, std::size_t n) noexcept;

}  // namespace svx
