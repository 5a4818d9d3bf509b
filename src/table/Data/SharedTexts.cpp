/*
 * Packs texts into one malloc'd block, an owner-count header followed by a 4-byte length and the
 * bytes of each text, while a separate vector holds where each text's bytes start. A builder fills
 * the block and hands it to an immutable list; list and cells then share it through the count in
 * its header.
 */
#include "table/Data/SharedTexts.h"

#include "table/FreshMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace svx {

namespace {

// The block starts with its owner count; the allocation is aligned for it.
constexpr std::size_t kHead = sizeof(detail::SharedTextBlock);

}  // namespace

SharedTexts::Builder::Builder(std::size_t texts, std::size_t bytes) {
    offsets_.reserve(texts);
    // For "ab" and "" this asks for kHead + 2 + 8 bytes, and the texts then start at kHead + 4 and
    // kHead + 10.
    grow(kHead + bytes + 4 * texts);
    // Both are filled front to back.
    prepareFreshMemory(offsets_.data(), texts * sizeof(std::size_t));
    prepareFreshMemory(buf_, capacity_);
    size_ = kHead;
}

SharedTexts::Builder::~Builder() { std::free(buf_); }

void SharedTexts::Builder::grow(std::size_t need) {
    if (need <= capacity_) return;
    const std::size_t cap = std::max(need, capacity_ + capacity_ / 2);
    // Large blocks are moved by remapping their pages, not by copying.
    void* p = std::realloc(buf_, cap);
    // On failure the old block is untouched and still in buf_, so the destructor frees it.
    if (!p) throw std::bad_alloc();
    buf_ = static_cast<char*>(p);
    capacity_ = cap;
}

void SharedTexts::Builder::tooLong() { throw std::length_error("SharedTexts: text too long"); }

void SharedTexts::Builder::add(std::string_view text) {
    // This may move the block, so `text` must not point into this builder's own buffer.
    char* at = prepare(text.size());
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    commit(text.size());
}

SharedTexts SharedTexts::Builder::finish() && {
    if (size_ < capacity_) {
        // If shrinking fails, the larger block is simply kept.
        if (void* p = std::realloc(buf_, size_)) buf_ = static_cast<char*>(p);
        capacity_ = size_;
    }
    auto data = std::make_shared<Data>();
    // The count starts at 1 for the list itself, which ~Data gives back.
    new (buf_) detail::SharedTextBlock{1};
    data->block = buf_;
    data->offsets = std::move(offsets_);
    // Ownership has passed to `data`; without this the builder's destructor would free the block
    // too.
    buf_ = nullptr;
    capacity_ = size_ = 0;
    SharedTexts t;
    t.data_ = std::move(data);
    return t;
}

SharedTexts::Data::~Data() {
    if (block) detail::releaseSharedTextBlock(reinterpret_cast<detail::SharedTextBlock*>(block));
}

SharedTexts::SharedTexts(const std::vector<std::string>& texts) {
    std::size_t bytes = 0;
    for (const std::string& t : texts) bytes += t.size();
    Builder b(texts.size(), bytes);
    for (const std::string& t : texts) b.add(t);
    *this = std::move(b).finish();
}

TableValue SharedTexts::cell(std::size_t i) const { return makeCell(i, nullptr); }

SharedTexts::CellBatch::CellBatch(const SharedTexts& texts, std::size_t cells) : texts_(texts) {
    // A default-made list has no block to count owners on.
    if (texts_.data_ && cells > 0) {
        texts_.blockHead()->refs.fetch_add(cells, std::memory_order_relaxed);
        counted_ = cells;
    }
}

SharedTexts::CellBatch::~CellBatch() {
    // The list still owns the block, so the count stays above zero.
    if (counted_ > 0) texts_.blockHead()->refs.fetch_sub(counted_, std::memory_order_acq_rel);
}

bool operator==(const SharedTexts& a, const SharedTexts& b) {
    // Equal sizes keep the unchecked indexing below in range, and lists without a block never
    // reach it.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool operator==(const SharedTexts& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace svx
