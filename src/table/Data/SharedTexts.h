#pragma once
// An immutable list of texts kept back to back in one block of memory, whose
// text cells share the block instead of each holding a copy. A workbook's
// shared-string list names hundreds of thousands of texts that its sheets
// use; with one allocation per text and another per cell, reading such a
// workbook spent most of its time fetching fresh memory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table/Data/TableValue.h"

namespace svx {

class SharedTexts {
public:
    // Collects texts in order; finish() gives the list.
    class Builder {
    public:
        // Room for `texts` texts of `bytes` bytes in all; a guess, it only
        // spares growing.
        Builder(std::size_t texts, std::size_t bytes);
        ~Builder();
        Builder(const Builder&) = delete;
        Builder& operator=(const Builder&) = delete;

        // A text longer than 4 GiB throws std::length_error.
        void add(std::string_view text);
        // A text written in place: room for at most `maxBytes` bytes at the
        // returned address, valid until the next call; commit(n) adds the
        // first n of them as the next text.
        char* prepare(std::size_t maxBytes) {
            if (maxBytes > UINT32_MAX) tooLong();
            if (capacity_ - size_ < sizeof(std::uint32_t) + maxBytes) grow(size_ + sizeof(std::uint32_t) + maxBytes);
            return buf_ + size_ + sizeof(std::uint32_t);
        }
        void commit(std::size_t bytes) {
            const auto n = static_cast<std::uint32_t>(bytes);
            std::memcpy(buf_ + size_, &n, sizeof n);
            size_ += sizeof n;
            offsets_.push_back(size_);
            size_ += n;
        }
        SharedTexts finish() &&;

    private:
        void grow(std::size_t need);
        [[noreturn]] static void tooLong();

        char* buf_ = nullptr;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
        std::vector<std::size_t> offsets_;
    };

    SharedTexts() = default;
    // The list of these texts.
    SharedTexts(const std::vector<std::string>& texts);  // NOLINT: a list of texts is this list
    SharedTexts(std::initializer_list<std::string> texts) : SharedTexts(std::vector<std::string>(texts)) {}

    std::size_t size() const noexcept { return data_ ? data_->offsets.size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    // Text i, for i below size().
    std::string_view operator[](std::size_t i) const noexcept {
        const char* p = data_->block + data_->offsets[i];
        std::uint32_t n;
        std::memcpy(&n, p - sizeof n, sizeof n);
        return {p, n};
    }
    // A text cell of text i (i below size()): short texts inside the cell,
    // longer ones sharing this list's block.
    TableValue cell(std::size_t i) const;

    // Text cells of one list made many at a time, as a sheet of a workbook
    // makes them. A cell that shares the block makes it one owner more; the
    // batch counts up to `cells` such owners in one step, instead of one
    // step per cell that every thread must see, and gives back those it did
    // not use when it ends. The list must outlive the batch.
    class CellBatch {
    public:
        CellBatch(const SharedTexts& texts, std::size_t cells);
        ~CellBatch();
        CellBatch(const CellBatch&) = delete;
        CellBatch& operator=(const CellBatch&) = delete;

        // The cell texts.cell(i) gives.
        TableValue cell(std::size_t i) { return texts_.makeCell(i, &counted_); }

    private:
        const SharedTexts& texts_;
        std::size_t counted_ = 0;  // owners counted and not yet used
    };
    friend bool operator==(const SharedTexts& a, const SharedTexts& b);
    friend bool operator==(const SharedTexts& a, const std::vector<std::string>& b);

private:
    // cell(i). A cell that shares the block uses one of `*counted` owners
    // counted beforehand, while there are any.
    TableValue makeCell(std::size_t i, std::size_t* counted) const;
    detail::SharedTextBlock* blockHead() const noexcept {
        return reinterpret_cast<detail::SharedTextBlock*>(data_->block);
    }

    struct Data {
        char* block = nullptr;  // starts with a detail::SharedTextBlock
        std::vector<std::size_t> offsets;
        Data() = default;
        Data(const Data&) = delete;
        Data& operator=(const Data&) = delete;
        ~Data();
    };
    std::shared_ptr<const Data> data_;
};

inline TableValue SharedTexts::makeCell(std::size_t i, std::size_t* counted) const {
    const std::string_view t = (*this)[i];
    // A cell keeps 56 bits of the block's address; a block above that (no
    // system in use maps one there) gives cells their own copies.
    const auto block = reinterpret_cast<std::uintptr_t>(data_->block);
    if (t.size() <= TableValue::kInline || block >> 56 != 0) return TableValue::TString(t);
    auto* head = reinterpret_cast<detail::SharedTextBlock*>(data_->block);
    if (counted && *counted > 0) {
        --*counted;
        return TableValue::adoptSharedText(t.data(), head);
    }
    return TableValue::sharedText(t.data(), head);
}

}  // namespace svx
