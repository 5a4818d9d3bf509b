/*
 * Gathers the sectors of a stream into one run of bytes and then serves reads from it. Opening
 * picks the regular or the short table by size, validates the chain and then walks it; the walk
 * checks the ids again and counts its steps, so a cycle ends in an error. Later reads and seeks
 * touch only the gathered buffer and return a new stream record, leaving the one passed in as it
 * was.
 */
#include "xls/Data/XLS/OLE2/OleStream.h"

#include <algorithm>
#include <vector>

#include "table/FreshMemory.h"

namespace svx {

Failable<OLE2Stream> ole2_sopen(const OLE2& ole, std::int64_t start, std::int64_t size) {
    // With a cutoff of 4096, a size of 4095 lies in short sectors and 4096 in regular ones. Zero
    // and negative sizes count as regular, since a read to the end of the chain follows the
    // regular table only.
    const bool shortSectors = size > 0 && size < ole.ole2_sectorcutoff;
    const std::string label = shortSectors ? "ole2_sopen(sFAT)" : "ole2_sopen(FAT)";
    const SectorList& table = shortSectors ? ole.ole2_sSecID : ole.ole2_secID;
    SVX_CHECK(addStackInfo(label, validateSectorChain(table, start)));
    OLE2Stream stream;
    stream.ole2s_ole = ole;
    stream.ole2s_bufsize = shortSectors ? lssector : lsector;
    stream.ole2s_sfat = shortSectors;
    // Whole sectors come back, not size bytes: a regular stream of 600 bytes yields 1024, with the
    // tail left in place.
    auto bytes = size >= 0 ? ole2s_readFullStream(stream, start, size) : ole2s_readFullStreamToEnd(stream, start);
    SVX_TRY(stream.ole2s_buf, addStackInfo(label, std::move(bytes)));
    return OK(std::move(stream));
}

Failable<ByteString> ole2_fopen(const OLE2& ole, const std::string& name) {
    const OleFile* file = ole2_findFile(ole, name);
    if (!file)
        return Fail(ErrorCause::StackInfo("ole2_fopen",
                                          ErrorCause::Unknown("Item not found in OLE2 data: '" + name + "'")));
    SVX_TRY(OLE2Stream stream, addStackInfo("ole2_fopen", ole2_sopen(ole, file->of_start, file->of_size)));
    return OK(std::move(stream.ole2s_buf));
}

namespace {
// A chain that needs more sectors than the container or the file holds can
// only be going round a cycle; it is refused rather than followed.
FailValue chainTooLong() { return fail("sector chain longer than the file"); }

Failable<ByteString> readRegular(const OLE2& ole, std::int64_t start, std::int64_t size) {
    if (start < 0) return fail("Unable to read sector #" + std::to_string(start));
    const std::int64_t sectors = ole2_sectorCount(ole);
    const std::int64_t length = ole.ole2_buffer.length();
    // Rounds up without adding first, so a size near the integer limit cannot overflow: 1025 gives
    // 2 + 1 = 3.
    const std::int64_t needed = size / lsector + (size % lsector != 0);
    // A sector that lies whole in the file is taken from there. Any other
    // goes through sectorRead, which reads the file's last sector, cut
    // short, as if padded with zeros, and refuses one outside the file.
    auto wholeInFile = [&](std::int64_t id) { return id >= 0 && id < sectors && sectorPos(id) + lsector <= length; };
    std::vector<std::int64_t> ids;
    ids.reserve(static_cast<std::size_t>(std::min(needed, sectors)));
    // A stream whose sectors follow one another in the file (as most
    // writers store it) is handed out as a view of the file's bytes rather
    // than a copy: no second buffer of the stream's size.
    bool inPlace = true;
    std::int64_t remaining = size;
    std::int64_t current = start;
    std::int64_t steps = 0;
    for (;;) {
        SVX_CHECK(validateSector(ole.ole2_secID, current));
        // Only the success of this read matters here; it refuses an id outside the file before the
        // walk goes on, and the bytes are fetched again below.
        if (!wholeInFile(current)) SVX_CHECK(sectorRead(ole, current));
        if (++steps > sectors) return chainTooLong();
        SVX_TRY(std::int64_t next, arrayAt(ole.ole2_secID, current));
        // Holds while the ids run start, start + 1, start + 2: with start 5 the third step must be
        // at 7. One sector out of line or cut short settles it for good.
        inPlace = inPlace && wholeInFile(current) && current == start + (steps - 1);
        ids.push_back(current);
        remaining -= lsector;
        // Leaving before next is examined lets a chain be longer than its size needs; the surplus
        // sectors are ignored.
        if (remaining <= 0) break;
        if (next == endOfChain) return fail("End of Chain");
        if (next < 0) return fail("Unable to read sector #" + std::to_string(next));
        current = next;
    }
    const auto total = static_cast<std::size_t>(steps * lsector);
    if (inPlace) return OK(ole.ole2_buffer.slice(static_cast<std::size_t>(sectorPos(start)), total));
    // The sectors are copied straight from the file's bytes into the stream.
    std::vector<std::uint8_t> out;
    out.reserve(total);
    // The pointer covers total bytes only after the reserve, and the inserts below add exactly
    // that many, so the storage does not move again.
    prepareFreshMemory(out.data(), total);
    for (const std::int64_t id : ids) {
        if (wholeInFile(id)) {
            const std::uint8_t* from = ole.ole2_buffer.data() + sectorPos(id);
            out.insert(out.end(), from, from + lsector);
        } else {
            SVX_TRY(ByteString sector, sectorRead(ole, id));
            out.insert(out.end(), sector.begin(), sector.end());
        }
    }
    return OK(ByteString(std::move(out)));
}

Failable<ByteString> readShort(const OLE2& ole, std::int64_t bufsize, std::int64_t start, std::int64_t size) {
    const std::int64_t container = ole.ole2_sSAT.length();
    // One step more than the container has full sectors: 640 bytes allow 11, and a cycle is
    // refused at the twelfth.
    const std::int64_t maxSteps = container / lssector + 1;
    const std::int64_t needed = size / lssector + (size % lssector != 0);
    std::vector<std::uint8_t> out;
    // The minimum keeps a large size from reserving far beyond the container; the maximum keeps a
    // negative bufsize from becoming a huge unsigned number.
    out.reserve(static_cast<std::size_t>(std::min(needed, maxSteps) * std::max<std::int64_t>(bufsize, 0)));
    std::int64_t remaining = size;
    std::int64_t current = start;
    std::int64_t steps = 0;
    for (;;) {
        // The offset current * 64 is formed only where it cannot overflow: an
        // id beyond the container fails first, and a negative id reads at a
        // negative position, which the read refuses.
        if (current >= 0 && (current > container / lssector || current * lssector + bufsize > container))
            return fail("fatpos " + std::to_string(current) + " out-of-bounds for SSAT");
        // The container and its table have separate lengths, so an id inside the one can still lie
        // outside the other.
        if (current >= ole.ole2_sSecIDCount)
            return fail("Error: fatpos " + std::to_string(current) + " out-of-bounds for SSecID[" +
                        std::to_string(ole.ole2_sSecIDCount) + "]\n");
        const std::int64_t position = current < 0 ? -1 : current * lssector;
        SVX_TRY(ByteString sector, readSSAT(ole, position, bufsize));
        if (++steps > maxSteps) return chainTooLong();
        SVX_TRY(std::int64_t next, nextShortSectorId(ole, current));
        out.insert(out.end(), sector.begin(), sector.end());
        remaining -= lssector;
        if (remaining <= 0) return OK(ByteString(std::move(out)));
        if (next == endOfChain) return fail("End of Chain");
        current = next;
    }
}
}  // namespace

Failable<ByteString> ole2s_readFullStream(const OLE2Stream& stream, std::int64_t start, std::int64_t size) {
    auto read = [&]() -> Failable<ByteString> {
        if (size < 0) return fail("Expected totalCount >= 0");
        // Comes before the look at start, so an empty stream reads as no bytes whatever its start.
        if (size == 0) return OK(ByteString());
        if (start == endOfChain) return fail("End of Chain");
        if (stream.ole2s_sfat) return readShort(stream.ole2s_ole, stream.ole2s_bufsize, start, size);
        return readRegular(stream.ole2s_ole, start, size);
    };
    return addStackInfo("ole2s_readFullStream", read());
}

// Ignores ole2s_sfat and follows the regular table; ole2_sopen comes here only for a negative
// size, which it never marks as short.
Failable<ByteString> ole2s_readFullStreamToEnd(const OLE2Stream& stream, std::int64_t start) {
    auto read = [&]() -> Failable<ByteString> {
        const OLE2& ole = stream.ole2s_ole;
        const std::int64_t sectors = ole2_sectorCount(ole);
        std::vector<std::uint8_t> out;
        std::int64_t current = start;
        std::int64_t steps = 0;
        for (;;) {
            if (current == endOfChain) return OK(ByteString(std::move(out)));
            if (current < 0) return fail("Unable to read sector #" + std::to_string(current));
            SVX_CHECK(validateSector(ole.ole2_secID, current));
            SVX_TRY(ByteString sector, sectorRead(ole, current));
            if (++steps > sectors) return chainTooLong();
            SVX_TRY(std::int64_t next, arrayAt(ole.ole2_secID, current));
            out.insert(out.end(), sector.begin(), sector.end());
            current = next;
        }
    };
    return addStackInfo("ole2s_readFullStreamToEnd", read());
}

Failable<std::pair<OLE2Stream, ByteString>> ole2_read(const OLE2Stream& stream, std::int64_t count) {
    // At the end, any count gives empty bytes and no error.
    if (stream.ole2s_eof) return OK(std::pair<OLE2Stream, ByteString>(stream, ByteString()));
    SVX_TRY(ByteString bytes, addStackInfo("ole2_read", bsRead(stream.ole2s_pos, count, stream.ole2s_buf)));
    OLE2Stream next = stream;
    next.ole2s_pos = stream.ole2s_pos + count;
    // In a 1024-byte buffer, reading 1000 leaves the flag clear and 24 more set it.
    next.ole2s_eof = next.ole2s_pos >= stream.ole2s_buf.length();
    return OK(std::pair<OLE2Stream, ByteString>(std::move(next), std::move(bytes)));
}

Failable<OLE2Stream> ole2_seek(const OLE2Stream& stream, std::int64_t position) {
    const std::int64_t length = stream.ole2s_buf.length();
    if (position > length || position < 0)
        return fail("ole2_seek: position out of bounds: " + std::to_string(position) + " / " + std::to_string(length));
    OLE2Stream next = stream;
    next.ole2s_pos = position;
    // Seeking to the length itself is allowed and sets the flag; seeking back clears it, so
    // reading can resume.
    next.ole2s_eof = position == length;
    return OK(std::move(next));
}

}  // namespace svx
