/*
 * Holds the in-memory form of a directory entry, with the functions that decode and print it and
 * its parts. Each FromByteString specialization ties a type to its decoder and its size in the
 * file, so generic code can read the type without naming the decoder. ole2_read_body calls
 * decodePSS once per record and then checks the name length, decodes the name and follows the
 * links itself.
 */
#pragma once
// One 128-byte directory entry of a compound file. The decoder validates the
// entry kind and nothing else; the name stays undecoded.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xls/Data/XLS/FromByteString.h"

namespace svx {

enum class PssType { PS_EMPTY, PS_USER_STORAGE, PS_USER_STREAM, PS_USER_ROOT };
enum class PssColor { PssWhite, PssBlack };

struct GUID {
    std::array<WORD, 8> words{};
    friend bool operator==(const GUID&, const GUID&) = default;
};

// Each half is widened to 64 bits, so sizeof gives 16 while the file form takes timeSize, 8 bytes.
struct TIME_T {
    std::int64_t lowDate = 0;
    std::int64_t highDate = 0;
};

struct PSS {
    ByteString pss_name;  // the 64 raw name bytes
    // Used length of pss_name in bytes, not characters. ole2_read_body refuses a value above
    // pssMaxNameSize before it slices the name.
    std::int64_t pss_bsize = 0;
    PssType pss_pssType = PssType::PS_EMPTY;
    PssColor pss_flag = PssColor::PssWhite;
    // Links are indexes into the directory, with 0xFFFFFFFF for no entry. Nothing here checks
    // them; rootTreeEntries does so before it follows one.
    DWORD pss_left = 0;
    DWORD pss_right = 0;
    DWORD pss_child = 0;
    GUID pss_guid;
    DWORD pss_userflags = 0;
    std::pair<TIME_T, TIME_T> pss_time;
    // First sector of the entry's data. A root entry with endOfChain here names no short-stream
    // container.
    std::int64_t pss_sstart = 0;
    std::int64_t pss_size = 0;
    DWORD pss_proptype = 0;
};

// Bytes per entry in the file, not sizeof(PSS), which differs because of the widened fields.
inline constexpr std::int64_t pssSize = 128;
inline constexpr std::int64_t pssMaxNameSize = 64;
inline constexpr std::int64_t timeSize = 8;

std::optional<PssType> pssTypeFromInt(std::int64_t code);
PssColor pssColorFromInt(BYTE code);

std::string show(PssType t);
std::string show(PssColor c);
// "GUID 1 2 3 4 5 6 7 8"; enclosed in parentheses at a precedence above 10.
std::string showsPrec(int d, const GUID& g, const std::string& rest);
std::string show(const GUID& g);
std::string showList(const std::vector<PssType>& xs, const std::string& rest);
std::string showList(const std::vector<PssColor>& xs, const std::string& rest);
std::string showList(const std::vector<GUID>& xs, const std::string& rest);

Parsed<TIME_T> decodeTIME_T(ByteString b);
Parsed<PssType> decodePssType(ByteString b);
Parsed<PssColor> decodePssColor(ByteString b);
Parsed<GUID> decodeGUID(ByteString b);
Parsed<PSS> decodePSS(ByteString b);

template <>
struct FromByteString<TIME_T> {
    static constexpr std::int64_t fixedSize = timeSize;
    static FBS<TIME_T> fromByteString() { return FBS<TIME_T>(&decodeTIME_T); }
    static std::int64_t byteCount(const TIME_T&) { return timeSize; }
};
template <>
struct FromByteString<PssType> {
    static constexpr std::int64_t fixedSize = 1;
    static FBS<PssType> fromByteString() { return FBS<PssType>(&decodePssType); }
    static std::int64_t byteCount(const PssType&) { return 1; }
};
template <>
struct FromByteString<PssColor> {
    static constexpr std::int64_t fixedSize = 1;
    static FBS<PssColor> fromByteString() { return FBS<PssColor>(&decodePssColor); }
    static std::int64_t byteCount(const PssColor&) { return 1; }
};
template <>
struct FromByteString<GUID> {
    static constexpr std::int64_t fixedSize = 16;
    static FBS<GUID> fromByteString() { return FBS<GUID>(&decodeGUID); }
    static std::int64_t byteCount(const GUID&) { return 16; }
};
template <>
struct FromByteString<PSS> {
    static constexpr std::int64_t fixedSize = pssSize;
    static FBS<PSS> fromByteString() { return FBS<PSS>(&decodePSS); }
    static std::int64_t byteCount(const PSS&) { return pssSize; }
};

}  // namespace svx
