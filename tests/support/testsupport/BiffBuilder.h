#pragma once
// Builds workbook streams record by record for the reader tests: the global
// records, then one substream per sheet, with the sheet entries' stream
// offsets filled in.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace svx::test {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void putDouble(Bytes& b, double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    put32(b, static_cast<std::uint32_t>(u));
    put32(b, static_cast<std::uint32_t>(u >> 32));
}
inline void putText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

inline Bytes record(unsigned id, const Bytes& payload) {
    Bytes r;
    put16(r, id);
    put16(r, static_cast<unsigned>(payload.size()));
    r.insert(r.end(), payload.begin(), payload.end());
    return r;
}

inline Bytes bof(unsigned version, unsigned type) {
    Bytes p;
    put16(p, version);
    put16(p, type);
    if (version == 0x0600) {
        put16(p, 0);
        put16(p, 0);
        put32(p, 0);
        put32(p, 0);
    } else {
        put16(p, 0);
        put16(p, 0);
    }
    return record(0x0809, p);
}
inline Bytes eof() { return record(0x000A, {}); }

// Cell records: row, column, format index 15, then the value bytes.
inline Bytes cellHead(unsigned row, unsigned col) {
    Bytes p;
    put16(p, row);
    put16(p, col);
    put16(p, 15);
    return p;
}
inline Bytes number(unsigned row, unsigned col, double v) {
    Bytes p = cellHead(row, col);
    putDouble(p, v);
    return record(0x0203, p);
}
inline Bytes rk(unsigned row, unsigned col, std::uint32_t v) {
    Bytes p = cellHead(row, col);
    put32(p, v);
    return record(0x027E, p);
}
inline Bytes blank(unsigned row, unsigned col) { return record(0x0201, cellHead(row, col)); }
inline Bytes labelSst(unsigned row, unsigned col, std::uint32_t index) {
    Bytes p = cellHead(row, col);
    put32(p, index);
    return record(0x00FD, p);
}
// BIFF8 LABEL with 8-bit characters.
inline Bytes label8(unsigned row, unsigned col, const std::string& latin1) {
    Bytes p = cellHead(row, col);
    put16(p, static_cast<unsigned>(latin1.size()));
    p.push_back(0);
    putText(p, latin1);
    return record(0x0204, p);
}
// BIFF5 LABEL: count and code-page bytes, no option byte.
inline Bytes label5(unsigned row, unsigned col, const std::string& bytes) {
    Bytes p = cellHead(row, col);
    put16(p, static_cast<unsigned>(bytes.size()));
    putText(p, bytes);
    return record(0x0204, p);
}
inline Bytes boolErr(unsigned row, unsigned col, unsigned value, unsigned isError) {
    Bytes p = cellHead(row, col);
    p.push_back(static_cast<std::uint8_t>(value));
    p.push_back(static_cast<std::uint8_t>(isError));
    return record(0x0205, p);
}
inline Bytes formula(unsigned row, unsigned col) {
    Bytes p = cellHead(row, col);
    putDouble(p, 42.0);
    put16(p, 0);
    put32(p, 0);
    put16(p, 0);
    return record(0x0006, p);
}
// MULRK / MULBLANK with the given bytes after row and first column.
inline Bytes mulrk(unsigned row, unsigned firstCol, const Bytes& rest) {
    Bytes p;
    put16(p, row);
    put16(p, firstCol);
    p.insert(p.end(), rest.begin(), rest.end());
    return record(0x00BD, p);
}
inline Bytes mulrkGroups(const std::vector<std::uint32_t>& rks, bool lastColumnWord, unsigned lastCol = 0) {
    Bytes p;
    for (std::uint32_t v : rks) {
        put16(p, 15);
        put32(p, v);
    }
    if (lastColumnWord) put16(p, lastCol);
    return p;
}
inline Bytes mulblank(unsigned row, unsigned firstCol, unsigned count) {
    Bytes p;
    put16(p, row);
    put16(p, firstCol);
    for (unsigned i = 0; i < count; ++i) put16(p, 15);
    put16(p, firstCol + count - 1);
    return record(0x00BE, p);
}
inline Bytes rowRecord(unsigned index, unsigned firstCell, unsigned lastCellPlusOne) {
    Bytes p;
    put16(p, index);
    put16(p, firstCell);
    put16(p, lastCellPlusOne);
    put16(p, 255);
    put16(p, 0);
    put16(p, 0);
    put32(p, 0x100);
    return record(0x0208, p);
}
inline Bytes codepage(unsigned cp) {
    Bytes p;
    put16(p, cp);
    return record(0x0042, p);
}
inline Bytes xf8() { return record(0x00E0, Bytes(20, 0)); }
inline Bytes xf5() { return record(0x00E0, Bytes(16, 0)); }

// An SST record with 8-bit strings, followed by CONTINUE records so that each
// record's payload holds at most `maxPayload` bytes. A string cut inside its
// characters gets the option byte 0 at the start of the next payload.
inline Bytes sst8(const std::vector<std::string>& strings, std::size_t maxPayload = 8224) {
    Bytes out;
    Bytes payload;
    put32(payload, static_cast<std::uint32_t>(strings.size()));
    put32(payload, static_cast<std::uint32_t>(strings.size()));
    unsigned id = 0x00FC;
    auto flush = [&] {
        Bytes rec = record(id, payload);
        out.insert(out.end(), rec.begin(), rec.end());
        payload.clear();
        id = 0x003C;
    };
    for (const std::string& s : strings) {
        if (payload.size() + 3 > maxPayload) flush();
        put16(payload, static_cast<unsigned>(s.size()));
        payload.push_back(0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (payload.size() >= maxPayload) {
                flush();
                payload.push_back(0);  // the width of the rest of this string
            }
            payload.push_back(static_cast<std::uint8_t>(s[i]));
        }
    }
    flush();
    return out;
}

// A sheet entry: offset (filled in by Stream), visibility, type, name.
struct SheetSpec {
    std::string name;
    Bytes records;  // the sheet's substream, BOF to EOF
    unsigned type = 0;
};

// A whole workbook stream: globals (without their EOF), then the sheets.
inline Bytes workbookStream(const Bytes& globalsWithoutEntries, const std::vector<SheetSpec>& sheets,
                            bool biff8 = true) {
    std::vector<Bytes> entries;
    for (const SheetSpec& s : sheets) {
        Bytes p;
        put32(p, 0);
        p.push_back(0);
        p.push_back(static_cast<std::uint8_t>(s.type));
        p.push_back(static_cast<std::uint8_t>(s.name.size()));
        if (biff8) p.push_back(0);
        putText(p, s.name);
        entries.push_back(record(0x0085, p));
    }
    std::size_t pos = globalsWithoutEntries.size() + 4;  // EOF of the globals
    for (const Bytes& e : entries) pos += e.size();
    Bytes out = globalsWithoutEntries;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        Bytes e = entries[i];
        std::uint32_t at = static_cast<std::uint32_t>(pos);
        e[4] = at & 0xFF;
        e[5] = (at >> 8) & 0xFF;
        e[6] = (at >> 16) & 0xFF;
        e[7] = (at >> 24) & 0xFF;
        out.insert(out.end(), e.begin(), e.end());
        pos += sheets[i].records.size();
    }
    Bytes end = eof();
    out.insert(out.end(), end.begin(), end.end());
    for (const SheetSpec& s : sheets) out.insert(out.end(), s.records.begin(), s.records.end());
    return out;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace svx::test
