#include "xls/Data/XLS/OLE2/OLE2.h"

#include <cstring>

namespace svx {

OLE2 emptyOle() {
    OLE2 ole;
    ole.ole2_secID = emptySectorList();
    ole.ole2_sSecID = emptySectorList();
    static const auto noFiles = std::make_shared<const OleFiles>();
    ole.ole2_files = noFiles;
    return ole;
}

OLE2 emptyOleOver(ByteString bytes) {
    OLE2 ole = emptyOle();
    ole.ole2_buffer = std::move(bytes);
    return ole;
}

std::int64_t ole2_sectorCount(const OLE2& ole) {
    const std::int64_t after = ole.ole2_buffer.length() - lsector;
    if (after <= 0) return 0;
    return (after + lsector - 1) / lsector;
}

namespace {
// Appends the code points of a UTF-8 text (three-byte surrogate forms
// included) with ASCII and Latin-1 letters in upper case.
void foldInto(std::string& out, const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : static_cast<char>(c);
            ++i;
        } else if (c == 0xC3 && i + 1 < s.size()) {
            // U+00E0..U+00FE (but not U+00F7) fold onto U+00C0..U+00DE.
            auto d = static_cast<unsigned char>(s[i + 1]);
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7) d = static_cast<unsigned char>(d - 0x20);
            out += static_cast<char>(c);
            out += static_cast<char>(d);
            i += 2;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
}
}  // namespace

std::string foldNameCase(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    foldInto(out, name);
    return out;
}

const OleFile* ole2_findFile(const OLE2& ole, const std::string& name) {
    if (!ole.ole2_files) return nullptr;
    const OleFiles& files = *ole.ole2_files;
    auto exact = files.find(name);
    if (exact != files.end() && exact->second.of_inRoot) return &exact->second;
    // Names that differ only in case are the same name: an entry of the root
    // storage's own tree comes before a nested one of that name, whatever
    // its case, so an embedded "Workbook" never hides the file's "WORKBOOK".
    const std::string folded = foldNameCase(name);
    const OleFile* found = nullptr;
    for (const auto& [key, file] : files) {
        if (foldNameCase(key) != folded) continue;
        if (file.of_inRoot) return &file;
        if (!found) found = &file;
    }
    if (exact != files.end()) return &exact->second;
    return found;
}

Failable<OleFile> ole2_getFile(const OLE2& ole, const std::string& name) {
    if (const OleFile* f = ole2_findFile(ole, name)) return OK(*f);
    return fail("Item not found in OLE2 data: '" + name + "'");
}

// ---- sector access ------------------------------------------------------------

Failable<std::pair<OLE2, ByteString>> ole2_fread(const OLE2& ole, std::int64_t size) {
    SVX_TRY(ByteString bytes, addStackInfo("ole2_fread", bsRead(ole.ole2_buffer_pos, size, ole.ole2_buffer)));
    OLE2 next = ole;
    next.ole2_buffer_pos = ole.ole2_buffer_pos + size;
    return OK(std::pair<OLE2, ByteString>(std::move(next), std::move(bytes)));
}

Failable<std::pair<OLE2, ByteString>> ole2_freadFrom(const OLE2& ole, std::int64_t position, std::int64_t size) {
    SVX_TRY(ByteString bytes, addStackInfo("ole2_freadFrom", bsRead(position, size, ole.ole2_buffer)));
    OLE2 next = ole;
    next.ole2_buffer_pos = position + size;
    return OK(std::pair<OLE2, ByteString>(std::move(next), std::move(bytes)));
}

Failable<ByteString> sectorRead(const OLE2& ole, std::int64_t id) {
    const ByteString& buf = ole.ole2_buffer;
    // Ids read from a file lie in 0..4294967295 (fillers are -1); the position
    // of anything far outside is not formed, as it could overflow.
    constexpr std::int64_t farAway = std::int64_t{1} << 50;
    const bool representable = id > -farAway && id < farAway;
    const std::int64_t position = representable ? sectorPos(id) : (id < 0 ? -1 : buf.length() + 1);
    const std::int64_t length = buf.length();
    if (id >= 0 && representable && position < length && length - position < lsector) {
        // The last sector of a file that ends partway through it (some
        // writers do not pad it): the missing bytes read as zeros.
        std::vector<std::uint8_t> padded(static_cast<std::size_t>(lsector), 0);
        std::memcpy(padded.data(), buf.data() + position, static_cast<std::size_t>(length - position));
        return OK(ByteString(std::move(padded)));
    }
    SVX_TRY(auto r, addStackInfoPrime(
                        [&](const ErrorCause& e) {
                            return ErrorCause::StackInfo("sectorRead Error: failed to read sector " + std::to_string(id) +
                                                             " loc=" + std::to_string(position),
                                                         e);
                        },
                        ole2_freadFrom(ole, position, lsector)));
    return OK(std::move(r.second));
}

Failable<ByteString> readSSAT(const OLE2& ole, std::int64_t position, std::int64_t size) {
    return addStackInfo("readSSAT", bsRead(position, size, ole.ole2_sSAT));
}

Failable<std::int64_t> ole2_nextSectorId(const OLE2& ole, std::int64_t id) { return arrayAt(ole.ole2_secID, id); }

Failable<std::int64_t> nextShortSectorId(const OLE2& ole, std::int64_t id) {
    return addStackInfo("nextShortSectorId", arrayAt(ole.ole2_sSecID, id));
}

Failable<Unit> ole2_validate_sector(std::int64_t id, const OLE2& ole) { return validateSector(ole.ole2_secID, id); }

Failable<std::vector<std::int64_t>> getSectorList(const OLE2& ole, std::int64_t start, std::int64_t count) {
    if (count <= 0) return OK(std::vector<std::int64_t>{});
    // A file cannot hold more sectors than its length allows; a larger count
    // would drive the walk (around a cycle) far beyond the file.
    if (count > ole2_sectorCount(ole)) return fail("sector count " + std::to_string(count) + " out-of-bounds");
    std::vector<std::int64_t> ids;
    ids.reserve(static_cast<std::size_t>(count));
    std::int64_t current = start;
    for (;;) {
        if (current == endOfChain) return fail("unexpected end of sector stream");
        SVX_CHECK(validateSector(ole.ole2_secID, current));
        SVX_TRY(std::int64_t next, arrayAt(ole.ole2_secID, current));
        ids.push_back(current);
        if (static_cast<std::int64_t>(ids.size()) >= count) return OK(std::move(ids));
        current = next;
    }
}

Failable<ByteString> readSectorStreamByIds(const OLE2& ole, const std::vector<std::int64_t>& ids) {
    std::vector<std::uint8_t> out;
    // Every id names a sector that must lie in the file, so the result never
    // exceeds the file; reserve no more than that.
    const auto maxSectors = static_cast<std::size_t>(ole2_sectorCount(ole));
    out.reserve(std::min(ids.size(), maxSectors) * static_cast<std::size_t>(lsector));
    for (std::int64_t id : ids) {
        if (id == endOfChain)
            return Fail(ErrorCause::StackInfo("readSectorStreamByIds",
                                              ErrorCause::Unknown("unexpected end of sector stream")));
        SVX_TRY(const ByteString sector, addStackInfo("readSectorStreamByIds", sectorRead(ole, id)));
        out.insert(out.end(), sector.begin(), sector.end());
    }
    return OK(ByteString(std::move(out)));
}

Failable<ByteString> readSectorStream(const OLE2& ole, std::int64_t start, std::int64_t count) {
    SVX_TRY(auto ids, getSectorList(ole, start, count));
    return readSectorStreamByIds(ole, ids);
}

}  // namespace svx
