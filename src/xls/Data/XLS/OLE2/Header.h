/*
 * Holds the decoded form of the header and ties both records to the generic decoding trait. Each
 * FromByteString specialisation pairs a decoder with a constant size, and the two must agree: code
 * that steps through a stream advances by the declared size, not by what the decoder consumed.
 */
#pragma once
// The 512-byte header of a compound file and its 16-byte class identifier.
// The decoder only reads; the loader tests the values.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "xls/Data/XLS/FromByteString.h"

namespace svx {

struct CLID {
    DWORD d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    friend bool operator==(const CLID&, const CLID&) = default;
};
// "CLID 1 2 3 4"; enclosed in parentheses at a precedence above 10.
std::string showsPrec(int d, const CLID& c, const std::string& rest);
std::string show(const CLID& c);
std::string showList(const std::vector<CLID>& cs, const std::string& rest);

struct OLE2Header {
    // First and second DWORD in file order, the order in which magicHeaderId is written too.
    std::pair<DWORD, DWORD> ole2h_id;
    CLID ole2h_clid;
    WORD ole2h_verminor = 0;
    WORD ole2h_verdll = 0;
    WORD ole2h_byteorder = 0;
    WORD ole2h_lsectorB = 0;
    WORD ole2h_lssectorB = 0;
    WORD ole2h_reserved1 = 0;
    DWORD ole2h_reserved2 = 0;
    DWORD ole2h_reserved3 = 0;
    // Counts and sector numbers are kept in 64 bits, so that turning one into a byte position, n *
    // 512 + 512, does not overflow for a 32-bit n.
    std::int64_t ole2h_cfat = 0;
    std::int64_t ole2h_dirstart = 0;
    DWORD ole2h_reserved4 = 0;
    std::int64_t ole2h_sectorcutoff = 0;
    std::int64_t ole2h_sfatstart = 0;
    std::int64_t ole2h_csfat = 0;
    std::int64_t ole2h_difstart = 0;
    std::int64_t ole2h_cdif = 0;
    std::vector<std::int64_t> ole2h_msat;  // exactly 109 entries
};

inline constexpr std::int64_t ole2HeaderSize = 512;
// The signature bytes D0 CF 11 E0 A1 B1 1A E1 read as two little-endian DWORDs.
inline constexpr std::pair<DWORD, DWORD> magicHeaderId{0xE011CFD0u, 0xE11AB1A1u};
inline constexpr WORD magicHeaderByteorder = 0xFFFE;
inline constexpr std::int64_t maxMsatCount = 16777216;

Parsed<CLID> decodeCLID(ByteString b);
Parsed<OLE2Header> decodeOLE2Header(ByteString b);

template <>
struct FromByteString<CLID> {
    static constexpr std::int64_t fixedSize = 16;
    static FBS<CLID> fromByteString() { return FBS<CLID>(&decodeCLID); }
    static std::int64_t byteCount(const CLID&) { return 16; }
};
template <>
struct FromByteString<OLE2Header> {
    static constexpr std::int64_t fixedSize = ole2HeaderSize;
    static FBS<OLE2Header> fromByteString() { return FBS<OLE2Header>(&decodeOLE2Header); }
    static std::int64_t byteCount(const OLE2Header&) { return ole2HeaderSize; }
};

}  // namespace svx
