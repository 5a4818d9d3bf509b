#pragma once
// Sequential reads of a record payload through the byte readers: the first
// read that runs out of bytes keeps its failure and every later read is
// skipped, so a decoder reads its fields in order and checks once at the end.

#include <optional>
#include <utility>

#include "xls/Data/XLS/FromByteString.h"

namespace svx {

class PayloadReader {
public:
    explicit PayloadReader(ByteString payload) : rest_(std::move(payload)) {}

    BYTE byte() { return take<BYTE>([](ByteString b) { return readByte(std::move(b)); }); }
    WORD word() { return take<WORD>([](ByteString b) { return readWord(std::move(b)); }); }
    DWORD dword() { return take<DWORD>([](ByteString b) { return readDWord(std::move(b)); }); }
    bool boolean() { return take<bool>([](ByteString b) { return readBool(std::move(b)); }); }
    ByteString bytes(std::int64_t n) {
        return take<ByteString>([n](ByteString b) { return readBytes(n, std::move(b)); });
    }
    // Every byte not read yet; never fails.
    ByteString all() {
        if (error_) return ByteString();
        return std::exchange(rest_, ByteString());
    }

    bool failed() const { return error_.has_value(); }
    const ErrorCause& error() const { return *error_; }
    const ByteString& rest() const { return rest_; }
    ByteString takeRest() { return std::move(rest_); }

    // OK (rest, value), or the failure of the first read that ran out.
    template <class T>
    Parsed<T> result(T value) {
        if (error_) return Fail(*error_);
        return parsedOK(std::move(rest_), std::move(value));
    }

private:
    template <class T, class F>
    T take(F read) {
        if (error_) return T{};
        auto r = read(std::move(rest_));
        if (r.isFail()) {
            error_ = r.error();
            rest_ = ByteString();
            return T{};
        }
        auto& [rest, value] = r.value();
        rest_ = std::move(rest);
        return std::move(value);
    }

    ByteString rest_;
    std::optional<ErrorCause> error_;
};

}  // namespace svx
