#pragma once
// Sequential reads of a record payload, little-endian, as the byte readers
// take them: the first read that runs out of bytes keeps the readers'
// end-of-input failure ("Unexpected end of buffer") and every later read is
// skipped, so a decoder reads its fields in order and checks once at the end.
// The reads work on the payload's bytes in place and cut the rest once, at
// the end, because every record of a workbook passes through here.

#include <cstdint>
#include <utility>

#include "xls/Data/XLS/FromByteString.h"

namespace svx {

class PayloadReader {
public:
    explicit PayloadReader(ByteString payload) : bytes_(std::move(payload)) {}

    BYTE byte() { return static_cast<BYTE>(little(1)); }
    WORD word() { return static_cast<WORD>(little(2)); }
    DWORD dword() { return static_cast<DWORD>(little(4)); }
    bool boolean() { return little(1) != 0; }
    // Every byte not read yet, as a view; never fails.
    ByteString all() {
        if (failed_) return ByteString();
        ByteString rest = bytes_.slice(pos_, bytes_.size() - pos_);
        pos_ = bytes_.size();
        return rest;
    }

    bool failed() const { return failed_; }
    static ErrorCause endOfBuffer() { return ErrorCause::Unknown("Unexpected end of buffer"); }
    ErrorCause error() const { return endOfBuffer(); }

    // OK (the bytes not read, value), or the end-of-input failure.
    template <class T>
    Parsed<T> result(T value) && {
        if (failed_) return Fail(endOfBuffer());
        const std::size_t pos = pos_;
        return parsedOK(std::move(bytes_).drop(pos), std::move(value));
    }

private:
    std::uint32_t little(std::size_t n) {
        if (failed_ || bytes_.size() - pos_ < n) {
            failed_ = true;
            return 0;
        }
        const std::uint8_t* p = bytes_.data() + pos_;
        pos_ += n;
        return n == 1 ? p[0] : n == 2 ? le16(p) : le32(p);
    }

    ByteString bytes_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace svx
