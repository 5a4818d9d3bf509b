#pragma once
// Writes compound files from values, for tests, fuzz seeds and benchmarks.
//
// `CfbImage` is the raw form: a header whose every field can be set and a
// list of 512-byte sectors, with helpers to fill sectors with sector ids or
// directory entries. `buildCompoundFile` lays out a well-formed file from
// named streams (short streams in the container, long ones in regular
// sectors, master-table extension sectors when the table needs them).

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace svx::cfb {

inline constexpr std::uint32_t kEnd = 0xFFFFFFFEu;   // end of chain
inline constexpr std::uint32_t kFree = 0xFFFFFFFFu;  // free sector / no entry
inline constexpr std::uint32_t kFatSect = 0xFFFFFFFDu;
inline constexpr std::uint32_t kDifSect = 0xFFFFFFFCu;

using Bytes = std::vector<std::uint8_t>;

inline void putWord(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void putDWord(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct Header {
    std::uint32_t id1 = 0xE011CFD0u, id2 = 0xE11AB1A1u;
    std::uint16_t verminor = 0x3E, verdll = 3, byteorder = 0xFFFE, lsectorB = 9, lssectorB = 6;
    std::uint32_t cfat = 1, dirstart = 0, sectorcutoff = 4096, sfatstart = kEnd, csfat = 0, difstart = kEnd, cdif = 0;
    std::array<std::uint32_t, 109> msat{};
    Header() { msat.fill(kFree); }

    Bytes bytes() const {
        Bytes b(512, 0);
        putDWord(b, 0, id1);
        putDWord(b, 4, id2);
        putWord(b, 24, verminor);
        putWord(b, 26, verdll);
        putWord(b, 28, byteorder);
        putWord(b, 30, lsectorB);
        putWord(b, 32, lssectorB);
        putDWord(b, 44, cfat);
        putDWord(b, 48, dirstart);
        putDWord(b, 56, sectorcutoff);
        putDWord(b, 60, sfatstart);
        putDWord(b, 64, csfat);
        putDWord(b, 68, difstart);
        putDWord(b, 72, cdif);
        for (std::size_t i = 0; i < 109; ++i) putDWord(b, 76 + 4 * i, msat[i]);
        return b;
    }
};

// One 128-byte directory entry. The name is given as ASCII/Latin-1 text or as
// UTF-16 units; bsize defaults to the units plus the terminating zero.
struct DirEntry {
    std::u16string name;
    std::uint8_t type = 2;  // 0 empty, 1 storage, 2 stream, 5 root
    std::uint8_t color = 1;
    std::uint32_t left = kFree, right = kFree, child = kFree;
    std::uint32_t start = kEnd, size = 0;
    int bsize = -1;  // -1: from the name

    static DirEntry named(const std::string& ascii, std::uint8_t type = 2) {
        DirEntry e;
        for (unsigned char c : ascii) e.name.push_back(c);
        e.type = type;
        return e;
    }

    Bytes bytes() const {
        Bytes b(128, 0);
        std::size_t units = std::min<std::size_t>(name.size(), 32);
        for (std::size_t i = 0; i < units; ++i) putWord(b, 2 * i, static_cast<std::uint16_t>(name[i]));
        const int size = bsize >= 0 ? bsize : (name.empty() && type == 0 ? 0 : static_cast<int>(2 * units + 2));
        putWord(b, 64, static_cast<std::uint16_t>(std::min(size, 0xFFFF)));
        b[66] = type;
        b[67] = color;
        putDWord(b, 68, left);
        putDWord(b, 72, right);
        putDWord(b, 76, child);
        putDWord(b, 116, start);
        putDWord(b, 120, this->size);
        return b;
    }
};

// A header and raw sectors; sector i is written at file offset 512 + 512 i.
struct CfbImage {
    Header header;
    std::vector<Bytes> sectors;

    Bytes& sector(std::size_t i) {
        if (sectors.size() <= i) sectors.resize(i + 1, Bytes(512, 0));
        return sectors[i];
    }
    // Writes sector ids (or any DWORDs) into a sector from its start; the rest
    // of the sector is filled with `fill`.
    void setIds(std::size_t i, const std::vector<std::uint32_t>& ids, std::uint32_t fill = kFree) {
        Bytes& s = sector(i);
        for (std::size_t k = 0; k < 128; ++k) putDWord(s, 4 * k, k < ids.size() ? ids[k] : fill);
    }
    // Writes up to four directory entries into a sector (unused slots empty).
    void setEntries(std::size_t i, const std::vector<DirEntry>& entries) {
        Bytes& s = sector(i);
        std::fill(s.begin(), s.end(), 0);
        for (std::size_t k = 0; k < entries.size() && k < 4; ++k) {
            Bytes e = entries[k].bytes();
            std::copy(e.begin(), e.end(), s.begin() + static_cast<std::ptrdiff_t>(128 * k));
        }
    }
    Bytes bytes() const {
        Bytes out = header.bytes();
        for (const Bytes& s : sectors) out.insert(out.end(), s.begin(), s.end());
        return out;
    }
};

struct Stream {
    std::string name;
    Bytes data;
};

struct Layout {
    std::uint32_t cutoff = 4096;
    // Extra directory entries written after the streams (their start and
    // size are used as given); links are not set for them.
    std::vector<DirEntry> extraEntries;
};

// A well-formed compound file holding the streams under the root storage,
// linked as a chain of right siblings.
inline Bytes buildCompoundFile(const std::vector<Stream>& streams, const Layout& layout = {}) {
    const std::size_t nEntries = 1 + streams.size() + layout.extraEntries.size();
    const std::size_t dirSectors = (nEntries + 3) / 4;

    // Short streams go into the container, 64 bytes per short sector.
    Bytes container;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::uint32_t> starts(streams.size(), kEnd);
    std::vector<bool> isShort(streams.size(), false);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const auto& d = streams[i].data;
        if (d.empty() || d.size() >= layout.cutoff) continue;
        isShort[i] = true;
        const std::size_t first = miniFat.size();
        const std::size_t n = (d.size() + 63) / 64;
        starts[i] = static_cast<std::uint32_t>(first);
        for (std::size_t k = 0; k < n; ++k) miniFat.push_back(k + 1 < n ? static_cast<std::uint32_t>(first + k + 1) : kEnd);
        container.insert(container.end(), d.begin(), d.end());
        container.resize((first + n) * 64, 0);
    }
    const std::size_t miniFatSectors = (miniFat.size() * 4 + 511) / 512;
    const std::size_t containerSectors = (container.size() + 511) / 512;
    std::size_t dataSectors = dirSectors + miniFatSectors + containerSectors;
    for (std::size_t i = 0; i < streams.size(); ++i)
        if (!isShort[i]) dataSectors += (streams[i].data.size() + 511) / 512;

    // Table sectors and extension sectors, until the counts agree.
    std::size_t fat = 1, dif = 0;
    for (;;) {
        const std::size_t total = dataSectors + fat + dif;
        const std::size_t needFat = (total + 127) / 128;
        const std::size_t needDif = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDif == dif) break;
        fat = needFat;
        dif = needDif;
    }

    CfbImage img;
    std::vector<std::uint32_t> table;
    auto chain = [&](std::size_t first, std::size_t n, std::uint32_t last = kEnd) {
        for (std::size_t k = 0; k < n; ++k)
            table.push_back(k + 1 < n ? static_cast<std::uint32_t>(first + k + 1) : last);
    };
    // Sector order: tables, extension sectors, directory, short table, container, streams.
    for (std::size_t k = 0; k < fat; ++k) table.push_back(kFatSect);
    for (std::size_t k = 0; k < dif; ++k) table.push_back(kDifSect);
    const std::size_t dirStart = table.size();
    chain(dirStart, dirSectors);
    const std::size_t miniFatStart = table.size();
    chain(miniFatStart, miniFatSectors);
    const std::size_t containerStart = table.size();
    chain(containerStart, containerSectors);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (isShort[i]) continue;
        const std::size_t n = (streams[i].data.size() + 511) / 512;
        if (n == 0) continue;
        starts[i] = static_cast<std::uint32_t>(table.size());
        chain(table.size(), n);
    }
    table.resize(fat * 128, kFree);

    Header& h = img.header;
    h.cfat = static_cast<std::uint32_t>(fat);
    h.dirstart = static_cast<std::uint32_t>(dirStart);
    h.sectorcutoff = layout.cutoff;
    h.sfatstart = miniFatSectors ? static_cast<std::uint32_t>(miniFatStart) : kEnd;
    h.csfat = static_cast<std::uint32_t>(miniFatSectors);
    h.difstart = dif ? static_cast<std::uint32_t>(fat) : kEnd;
    h.cdif = static_cast<std::uint32_t>(dif);
    for (std::size_t k = 0; k < fat && k < 109; ++k) h.msat[k] = static_cast<std::uint32_t>(k);
    for (std::size_t k = 0; k < fat; ++k)
        img.setIds(k, std::vector<std::uint32_t>(table.begin() + 128 * k, table.begin() + 128 * (k + 1)));
    for (std::size_t d = 0; d < dif; ++d) {
        std::vector<std::uint32_t> ids;
        for (std::size_t k = 0; k < 127; ++k) {
            const std::size_t fatIndex = 109 + 127 * d + k;
            ids.push_back(fatIndex < fat ? static_cast<std::uint32_t>(fatIndex) : kFree);
        }
        ids.push_back(d + 1 < dif ? static_cast<std::uint32_t>(fat + d + 1) : kEnd);
        img.setIds(fat + d, ids);
    }

    std::vector<DirEntry> entries;
    DirEntry root = DirEntry::named("Root Entry", 5);
    root.child = streams.empty() ? kFree : 1;
    root.start = containerSectors ? static_cast<std::uint32_t>(containerStart) : kEnd;
    root.size = static_cast<std::uint32_t>(container.size());
    entries.push_back(root);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        DirEntry e = DirEntry::named(streams[i].name, 2);
        e.start = starts[i];
        e.size = static_cast<std::uint32_t>(streams[i].data.size());
        e.right = i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree;
        entries.push_back(e);
    }
    for (const DirEntry& e : layout.extraEntries) entries.push_back(e);
    for (std::size_t s = 0; s < dirSectors; ++s)
        img.setEntries(dirStart + s, std::vector<DirEntry>(entries.begin() + 4 * s,
                                                           entries.begin() + std::min(entries.size(), 4 * s + 4)));
    for (std::size_t s = 0; s < miniFatSectors; ++s)
        img.setIds(miniFatStart + s, std::vector<std::uint32_t>(
                                         miniFat.begin() + 128 * s,
                                         miniFat.begin() + std::min(miniFat.size(), 128 * s + 128)));
    for (std::size_t s = 0; s < containerSectors; ++s) {
        Bytes& sec = img.sector(containerStart + s);
        std::copy(container.begin() + 512 * s, container.begin() + std::min(container.size(), 512 * s + 512),
                  sec.begin());
    }
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (isShort[i] || streams[i].data.empty()) continue;
        const auto& d = streams[i].data;
        for (std::size_t s = 0; s * 512 < d.size(); ++s) {
            Bytes& sec = img.sector(starts[i] + s);
            std::copy(d.begin() + 512 * s, d.begin() + std::min(d.size(), 512 * s + 512), sec.begin());
        }
    }
    img.sectors.resize(fat + dif + dataSectors, Bytes(512, 0));
    return img.bytes();
}

}  // namespace svx::cfb
