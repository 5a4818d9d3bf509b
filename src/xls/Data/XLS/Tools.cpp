#include "xls/Data/XLS/Tools.h"

namespace svx {

Failable<ByteString> bsRead(std::int64_t position, std::int64_t size, const ByteString& b) {
    const std::int64_t length = b.length();
    if (position < 0 || position > length) return Fail(ErrorCause::OutOfBounds("position"));
    // position + size is not formed: it could overflow for a size from a file.
    if (size > length - position) return Fail(ErrorCause::OutOfBounds("size"));
    if (size <= 0) return OK(ByteString());
    return OK(b.slice(static_cast<std::size_t>(position), static_cast<std::size_t>(size)));
}

}  // namespace svx
