#pragma once
// Streams of a compound file: opening a chain (validated first, then read
// whole into memory), opening a stream by name, and reading from an open
// stream.

#include <cstdint>
#include <string>
#include <utility>

#include "xls/Data/XLS/FromByteString.h"
#include "xls/Data/XLS/OLE2/OLE2.h"
#include "xls/Data/XLS/Tools.h"

namespace svx {

// One open stream: all its bytes (whole sectors in chain order), a read
// position and an end flag. A value; reads return a new record.
struct OLE2Stream {
    OLE2 ole2s_ole;
    std::int64_t ole2s_pos = 0;
    ByteString ole2s_buf;
    std::int64_t ole2s_bufsize = lsector;  // the sector size, 512 or 64
    bool ole2s_eof = false;
    bool ole2s_sfat = false;  // in short sectors
};

// Opens the chain from start; a negative size reads it to its end.
Failable<OLE2Stream> ole2_sopen(const OLE2& ole, std::int64_t start, std::int64_t size);
// The bytes of the stream stored under the name (found as ole2_findFile finds it).
Failable<ByteString> ole2_fopen(const OLE2& ole, const std::string& name);

// The sectors of a stream of known size, whole, in chain order.
Failable<ByteString> ole2s_readFullStream(const OLE2Stream& stream, std::int64_t start, std::int64_t size);
// The regular sectors of a chain up to its end marker.
Failable<ByteString> ole2s_readFullStreamToEnd(const OLE2Stream& stream, std::int64_t start);

// The next count bytes and the stream after them.
Failable<std::pair<OLE2Stream, ByteString>> ole2_read(const OLE2Stream& stream, std::int64_t count);
Failable<OLE2Stream> ole2_seek(const OLE2Stream& stream, std::int64_t position);

// `ole2_read'`: the next value of a decodable type; the position moves by the
// type's declared size.
template <Decodable T>
Failable<std::pair<OLE2Stream, T>> ole2_readPrime(const OLE2Stream& stream) {
    if (stream.ole2s_eof) return fail("ole2_read' Try to read from end of file");
    const std::int64_t length = stream.ole2s_buf.length();
    const std::int64_t from = std::clamp<std::int64_t>(stream.ole2s_pos, 0, length);
    SVX_TRY(auto r, addStackInfo("ole2_read'", fromByteString<T>().run(stream.ole2s_buf.drop(static_cast<std::size_t>(from)))));
    T value = std::move(r.second);
    OLE2Stream next = stream;
    next.ole2s_pos = stream.ole2s_pos + byteCount(value);
    next.ole2s_eof = next.ole2s_pos >= length;
    return OK(std::pair<OLE2Stream, T>(std::move(next), std::move(value)));
}

}  // namespace svx
