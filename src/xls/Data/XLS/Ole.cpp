/*
 * Opens a compound file in stages, each taking an OLE2 value and returning a changed copy, so a
 * failed stage leaves the caller's value as it was. The header supplies counts and start sectors,
 * from which read_MSAT builds the sector table and then the short-sector table. ole2_read_body
 * needs that result to read the directory and the short-stream container. Most stages run in a
 * local lambda, so that an early return from SVX_TRY or SVX_CHECK still passes through
 * addStackInfo and gains the stage's name.
 */
#include "xls/Data/XLS/Ole.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "table/Control/ShowHex.h"
#include "table/FileSystem.h"
#include "xls/Data/XLS/OLE2/PSS.h"

namespace svx {

// ---- header -----------------------------------------------------------------------

Failable<OLE2> ole2_read_header(const OLE2& ole) {
    auto read = [&]() -> Failable<OLE2> {
        SVX_TRY(auto headerBytes, ole2_fread(ole, ole2HeaderSize));
        SVX_TRY(auto decoded, decodeOLE2Header(std::move(headerBytes.second)));
        const OLE2Header& h = decoded.second;
        SVX_CHECK(expectEq("Not an excel file: magic id is wrong", magicHeaderId, h.ole2h_id));
        SVX_CHECK(expectEq("Not an exel file: byteorder is wrong", magicHeaderByteorder, h.ole2h_byteorder));
        // Sector sizes are stored as powers of two: 9 means 512 bytes and 6 means 64. Other sizes
        // are refused because later code relies on 512, as in the shift by 9 in ole2_read_body.
        SVX_CHECK(expectEq("Unexpected sector size", WORD{9}, h.ole2h_lsectorB));
        SVX_CHECK(expectEq("Unexpected sector size", WORD{6}, h.ole2h_lssectorB));
        // The fields must be copied before read_MSAT runs, as it takes the counts and start
        // sectors from this value and not from the header.
        OLE2 next = ole;
        next.ole2_cfat = h.ole2h_cfat;
        next.ole2_dirstart = h.ole2h_dirstart;
        next.ole2_sectorcutoff = h.ole2h_sectorcutoff;
        next.ole2_sfatstart = h.ole2h_sfatstart;
        next.ole2_csfat = h.ole2h_csfat;
        next.ole2_difstart = h.ole2h_difstart;
        next.ole2_cdif = h.ole2h_cdif;
        return read_MSAT(next, h);
    };
    return addStackInfo("ole2_read_header", read());
}

// ---- sector tables ------------------------------------------------------------------

Failable<std::vector<std::int64_t>> read_sectorIds(const OLE2& ole, const std::vector<std::int64_t>& ids) {
    auto read = [&]() -> Failable<std::vector<std::int64_t>> {
        SVX_TRY(ByteString bytes, readSectorStreamByIds(ole, ids));
        // Four bytes make one id, so a 512-byte sector gives 128 of them.
        const std::int64_t n = bytes.length() / dwordSize;
        SVX_TRY(auto words, arrayFromByteString<DWORD>(n).run(std::move(bytes)));
        std::vector<std::int64_t> out;
        out.reserve(words.second.size());
        // Widening is unsigned: 0xFFFFFFFF becomes 4294967295 and not -1, so the ids compare equal
        // to endOfChain and freeSect.
        for (DWORD d : words.second) out.push_back(dToInt(d));
        return OK(std::move(out));
    };
    return addStackInfo("read_sectorIds", read());
}

Failable<std::pair<std::int64_t, OLE2>> read_MSAT_header(const OLE2& ole, const OLE2Header& header,
                                                         std::int64_t count) {
    // The header has room for only the first maxSectorCount table sectors. The number used is
    // returned with the new state, so read_MSAT_body knows where to go on.
    const std::int64_t n = std::min<std::int64_t>(count, maxSectorCount);
    std::vector<std::int64_t> sectors(header.ole2h_msat.begin(),
                                      header.ole2h_msat.begin() + std::min<std::size_t>(
                                                                      static_cast<std::size_t>(std::max<std::int64_t>(n, 0)),
                                                                      header.ole2h_msat.size()));
    // Only the table sectors listed in the header are read here. The table is then stretched to
    // its full size with -1 in the places that read_MSAT_body fills later. With a count of 110 and
    // 109 header slots, the last sector's share stays -1 until then.
    SVX_TRY(auto ids, addStackInfo("read_MSAT_header", read_sectorIds(ole, sectors)));
    // count is bounded by read_MSAT before it sizes the table.
    ids.resize(static_cast<std::size_t>(count * wordsPerSectorPrime), -1);
    OLE2 next = ole;
    next.ole2_secID = SectorList(0, std::move(ids));
    next.ole2_secIDCount = count * wordsPerSectorPrime;
    return OK(std::pair<std::int64_t, OLE2>(n, std::move(next)));
}

// Works in two passes: it first collects table sector ids from the extension chain, then reads all
// those sectors and writes their entries behind the n sectors already loaded. c is the total that
// the header promises.
Failable<OLE2> read_MSAT_body(const OLE2& ole, std::int64_t n, std::int64_t c) {
    auto read = [&]() -> Failable<OLE2> {
        const std::int64_t sectors = ole2_sectorCount(ole);
        // Extension sectors already read: a chain that comes back to one of
        // them would go round for ever, as its links are all it has.
        std::vector<bool> seen(static_cast<std::size_t>(sectors), false);
        std::vector<std::int64_t> collected;
        std::int64_t count = n;
        std::int64_t id = ole.ole2_difstart;
        while (id != endOfChain && id != freeSect) {
            // The range test guards the index into seen. An id outside it is passed on to
            // read_sectorIds, which has to deal with it.
            if (id >= 0 && id < sectors && seen[static_cast<std::size_t>(id)])
                return fail("extension sector loop detected at sector " + std::to_string(id));
            SVX_TRY(auto entries, read_sectorIds(ole, {id}));
            if (id >= 0 && id < sectors) seen[static_cast<std::size_t>(id)] = true;
            // The last word of an extension sector is the link to the next one, not a table sector
            // id, so the loop below stops one short of the end.
            const std::int64_t next = entries.back();
            for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
                const std::int64_t e = entries[k];
                // A marker ends the ids of this sector only; the outer loop still follows next.
                if (e == endOfChain || e == freeSect) break;
                // Tested after the markers, so unused slots do not count. With n = 109 and c =
                // 110, one id is accepted and a second one fails.
                if (count == c) return fail("Unable to seek to sector " + std::to_string(e));
                collected.push_back(e);
                ++count;
            }
            id = next;
        }
        SVX_TRY(auto values, read_sectorIds(ole, collected));
        std::vector<std::int64_t> table = ole.ole2_secID.items();
        const auto offset = static_cast<std::size_t>(n * wordsPerSectorPrime);
        // The table keeps the size set by read_MSAT_header. Values beyond its end are dropped, and
        // places without a value keep their -1.
        for (std::size_t i = 0; i < values.size() && offset + i < table.size(); ++i) table[offset + i] = values[i];
        OLE2 result = ole;
        result.ole2_secID = SectorList(0, std::move(table));
        return OK(std::move(result));
    };
    return addStackInfo("read_MSAT_body", read());
}

Failable<OLE2> read_MSAT_trailer(const OLE2& ole) {
    // A file without short sectors has no such table, and the state passes through unchanged.
    if (ole.ole2_sfatstart == endOfChain) return OK(ole);
    auto read = [&]() -> Failable<OLE2> {
        SVX_TRY(auto ids, getSectorList(ole, ole.ole2_sfatstart, ole.ole2_csfat));
        SVX_TRY(auto values, read_sectorIds(ole, ids));
        OLE2 next = ole;
        next.ole2_sSecIDCount = static_cast<std::int64_t>(values.size());
        next.ole2_sSecID = SectorList(0, std::move(values));
        return OK(std::move(next));
    };
    return addStackInfo("read_MSAT_trailer", read());
}

Failable<OLE2> read_MSAT(const OLE2& ole, const OLE2Header& header) {
    auto read = [&]() -> Failable<OLE2> {
        const std::int64_t c = ole.ole2_cfat;
        // The table is sized from the count, so the count may not exceed what
        // the file can hold: one sector per table sector.
        const std::int64_t limit = std::max(maxSectorCount, ole2_sectorCount(ole));
        // Must run before read_MSAT_header, which multiplies the count and allocates that many
        // entries. Zero and negative counts fail here too.
        if (c <= 0 || c > maxMsatCount || c > limit) return fail("MSAT count " + std::to_string(c) + " out-of-bounds");
        SVX_TRY(auto withHeader, read_MSAT_header(ole, header, c));
        SVX_TRY(OLE2 withBody, read_MSAT_body(withHeader.second, withHeader.first, c));
        return read_MSAT_trailer(withBody);
    };
    return addStackInfo("read_MSAT", read());
}

// ---- directory ------------------------------------------------------------------------

namespace {
struct DirEntry {
    std::string name;
    PSS pss;
};

constexpr DWORD noStream = 0xFFFFFFFFu;

// Marks the entries reached from the root storage's own tree: its child and,
// from there, left and right links, without descending into sub-storages.
// Empty when the tree is broken (an id out of range or met twice): then the
// directory is taken as a flat list only.
std::vector<bool> rootTreeEntries(const std::vector<DirEntry>& entries) {
    // Uses its own stack instead of recursion, so a long run of sibling links cannot exhaust the
    // call stack. An id is marked once at most, which bounds the work. If the root's child is 2
    // and entry 2 has left link 1 and no right link, entries 2 and 1 are marked.
    std::vector<bool> inRoot(entries.size(), false);
    if (entries.empty() || entries[0].pss.pss_pssType != PssType::PS_USER_ROOT) return {};
    std::vector<DWORD> pending{entries[0].pss.pss_child};
    while (!pending.empty()) {
        const DWORD id = pending.back();
        pending.pop_back();
        if (id == noStream) continue;
        // Id 0 is the root itself, so a link to it counts as a broken tree. The size test must
        // come first because it guards the index into inRoot.
        if (id >= entries.size() || id == 0 || inRoot[id]) return {};
        inRoot[id] = true;
        pending.push_back(entries[id].pss.pss_left);
        pending.push_back(entries[id].pss.pss_right);
    }
    return inRoot;
}
}  // namespace

Failable<OLE2> ole2_read_body(const OLE2& ole) {
    auto read = [&]() -> Failable<OLE2> {
        SVX_TRY(OLE2Stream stream, ole2_sopen(ole, ole.ole2_dirstart, -1));
        std::vector<DirEntry> entries;
        std::int64_t rootIndex = -1;  // the last root entry whose container is to be read
        auto loop = [&]() -> Failable<Unit> {
            while (!stream.ole2s_eof) {
                SVX_TRY(auto step, ole2_read(stream, pssSize));
                // ole2_read hands back the advanced stream. Without storing it the loop would read
                // the same entry again and never reach the end.
                stream = std::move(step.first);
                SVX_TRY(auto decoded, decodePSS(std::move(step.second)));
                PSS& pss = decoded.second;
                if (pss.pss_bsize > pssMaxNameSize) return fail("Invalid PSS size");
                SVX_TRY(std::string name,
                        utf16Decode(pss.pss_name.slice(0, static_cast<std::size_t>(pss.pss_bsize))));
                if (pss.pss_sstart != endOfChain && pss.pss_pssType == PssType::PS_USER_ROOT)
                    rootIndex = static_cast<std::int64_t>(entries.size());
                entries.push_back(DirEntry{std::move(name), std::move(pss)});
            }
            return OK();
        };
        SVX_CHECK(addStackInfo("loop", loop()));

        // The container is read once, for the last root entry that names one.
        ByteString container;
        if (rootIndex >= 0) {
            const PSS& root = entries[static_cast<std::size_t>(rootIndex)].pss;
            auto readContainer = [&]() -> Failable<ByteString> {
                // Rounds the byte size up to whole 512-byte sectors: 1000 gives 1511 >> 9 = 2, and
                // 0 gives 0.
                SVX_TRY(auto ids, getSectorList(ole, root.pss_sstart, (root.pss_size + 511) >> 9));
                return readSectorStreamByIds(ole, ids);
            };
            SVX_TRY(container, addStackInfo("loop", readContainer()));
        }

        const std::vector<bool> inRoot = rootTreeEntries(entries);
        auto files = std::make_shared<OleFiles>();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const bool top = !inRoot.empty() && inRoot[i];
            OleFile file{entries[i].name, entries[i].pss.pss_sstart, entries[i].pss.pss_size, top};
            // file is passed as an lvalue and copied, so it is still intact when a duplicate name
            // needs it below. Among duplicates the later entry wins, except that a nested one
            // leaves a root-level one in place.
            auto [it, inserted] = files->try_emplace(entries[i].name, file);
            // A nested entry never replaces one of the root storage's own.
            if (!inserted && !(it->second.of_inRoot && !top)) it->second = std::move(file);
        }

        OLE2 next = ole;
        next.ole2_sSAT = std::move(container);
        next.ole2_files = std::move(files);
        return OK(std::move(next));
    };
    return addStackInfo("ole2_read_body", read());
}

// The order is fixed: the directory is itself a sector chain, whose start and tables come from the
// header stage.
Failable<OLE2> ole2_read_header_and_body(const OLE2& ole) {
    SVX_TRY(OLE2 withHeader, ole2_read_header(ole));
    return ole2_read_body(withHeader);
}

Failable<OLE2> ole2_open_buffer(ByteString bytes) { return ole2_read_header_and_body(emptyOleOver(std::move(bytes))); }

ByteString ole2_readFile(const std::string& path) {
    // The first eight header bytes are the signature.
    auto isCompoundFile = [](std::string_view head) {
        // The length test comes first, so a file shorter than eight bytes simply does not match.
        return head.size() >= 8 && head.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    };
    FileBytes file = readFileBlock(path, static_cast<std::size_t>(ole2HeaderSize), isCompoundFile);
    // Taken before the block is moved, since the order in which the arguments below are evaluated
    // is not fixed. The ByteString receives the block along with the pointer into it.
    const std::uint8_t* data = file.data();
    return ByteString(std::move(file.block), data, file.size);
}

Failable<OLE2> ole2_open_file(const std::string& path) { return ole2_open_buffer(ole2_readFile(path)); }

}  // namespace svx
