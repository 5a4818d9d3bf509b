#pragma once
// An immutable byte string: a view (start, length) on shared storage. Cutting
// a piece out of a byte string never copies bytes; every piece keeps the
// storage alive, so a piece may outlive the string it was cut from.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svx {

class ByteString {
public:
    ByteString() = default;
    ByteString(std::initializer_list<std::uint8_t> bytes) : ByteString(std::vector<std::uint8_t>(bytes)) {}
    // Takes the bytes over without copying them.
    explicit ByteString(std::vector<std::uint8_t> bytes) {
        auto store = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        p_ = store->data();
        n_ = store->size();
        owner_ = std::move(store);
    }
    // The n bytes at p, which `owner` keeps alive; nothing is copied.
    ByteString(std::shared_ptr<const void> owner, const std::uint8_t* p, std::size_t n)
        : owner_(std::move(owner)), p_(p), n_(n) {}

    const std::uint8_t* data() const { return p_; }
    std::size_t size() const { return n_; }
    std::int64_t length() const { return static_cast<std::int64_t>(n_); }
    bool empty() const { return n_ == 0; }
    std::uint8_t operator[](std::size_t i) const { return p_[i]; }
    const std::uint8_t* begin() const { return p_; }
    const std::uint8_t* end() const { return p_ + n_; }

    // The n bytes from pos on, sharing this string's storage. A range outside
    // the string is a programming error and throws std::out_of_range.
    ByteString slice(std::size_t pos, std::size_t n) const& {
        ByteString r(*this);
        r.narrow(pos, n);
        return r;
    }
    ByteString slice(std::size_t pos, std::size_t n) && {
        narrow(pos, n);
        return std::move(*this);
    }
    // The bytes after the first n (none when n reaches the end).
    ByteString drop(std::size_t n) const& {
        std::size_t k = std::min(n, n_);
        return slice(k, n_ - k);
    }
    ByteString drop(std::size_t n) && {
        std::size_t k = std::min(n, n_);
        return std::move(*this).slice(k, n_ - k);
    }

    std::string_view view() const { return {reinterpret_cast<const char*>(p_), n_}; }

    friend bool operator==(const ByteString& a, const ByteString& b) { return a.view() == b.view(); }

private:
    void narrow(std::size_t pos, std::size_t n) {
        if (pos > n_ || n > n_ - pos) throw std::out_of_range("ByteString::slice");
        p_ += pos;
        n_ = n;
    }

    std::shared_ptr<const void> owner_;
    const std::uint8_t* p_ = nullptr;
    std::size_t n_ = 0;
};

// The format's little-endian fields at p. Callers check first that the
// bytes are there.
inline std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(le16(p)) | static_cast<std::uint32_t>(le16(p + 2)) << 16;
}
inline std::uint64_t le64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(le32(p)) | static_cast<std::uint64_t>(le32(p + 4)) << 32;
}

}  // namespace svx
