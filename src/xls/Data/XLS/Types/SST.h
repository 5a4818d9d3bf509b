#pragma once
// The shared-string table of a BIFF8 workbook: the SST record, the CONTINUE
// records that carry the rest of a long table, and the parse of the
// collected bytes into the list of texts that LABELSST cells point into.

#include <cstdint>
#include <string>
#include <vector>

#include "table/Control/Failable.h"
#include "table/Data/SharedTexts.h"
#include "xls/Data/XLS/FromByteString.h"
#include "xls/Data/XLS/Types/XlsText.h"

namespace svx {

// The table. sst_buffer keeps the bytes not parsed yet as pieces in arrival
// order (the SST payload after its two counts, then every CONTINUE payload
// whole), because a string whose characters run into the next piece starts
// that piece with a fresh option byte. sst_strings holds the texts (UTF-8)
// once parseSST has run, in one block that the sheets' text cells share. The counts are kept and shown only; they bound
// nothing.
struct SST {
    std::int64_t sst_num = 0;
    std::int64_t sst_numofstr = 0;
    std::vector<ByteString> sst_buffer;
    SharedTexts sst_strings;
};

// The table before any SST record.
inline const SST emptySST{};

// Reads the two DWORD counts; the rest of the payload becomes the only piece.
// OK (empty rest, table), or the failure of a payload under 8 bytes.
Parsed<SST> readSST(ByteString payload);

template <>
struct FromByteString<SST> {
    static FBS<SST> fromByteString() { return FBS<SST>(&readSST); }
    // 8 and the bytes of every piece.
    static std::int64_t byteCount(const SST& s);
};

// The table with one CONTINUE payload appended as its last piece. Takes the
// table by value so that a fold can move it through without copying.
SST addSstContinue(SST sst, ByteString continuePayload);

// The texts of the pieces, in table order. Each string: WORD character
// count, option byte (0x01 16-bit characters, 0x08 a WORD run count follows,
// 0x04 a DWORD extension size follows, run count first), the characters, then
// 4 bytes per run and the extension block, skipped. Fields are read straight
// across piece ends, except the characters: when a piece ends while a
// string still needs characters, the next piece begins with an option byte
// whose bit 0x01 sets the width of the characters that follow.
//
// 8-bit characters are the characters of their codes (U+0000 to U+00FF);
// 16-bit ones are UTF-16, a surrogate pair giving one character and a lone
// surrogate U+FFFD, also where the pair is split between two pieces.
//
// The parse ends without a failure at the first string that cannot be read
// whole (cut short, a length running past the end, characters needed where
// no piece or an empty piece follows, or a single byte left in a piece where
// a 16-bit character is due); the strings before it are the result.
// `expected`: the number of strings the table claims; it only sizes the list
// up front, bounded by what the pieces can hold.
std::vector<std::string> parseSstStrings(const std::vector<ByteString>& pieces, std::int64_t expected = 0);
// The same texts as one shared list, as the workbook keeps them.
SharedTexts parseSstTexts(const std::vector<ByteString>& pieces, std::int64_t expected = 0);

// The table with its strings parsed and no pieces left; always OK.
Failable<SST> parseSST(SST sst);

// The `count` characters of one string that starts in the first piece (at
// its first byte, `wide` telling the width) and may run on into the pieces
// after it, each of which begins with an option byte giving the width of
// the characters in it, as CONTINUE records carry a string on. False when
// the pieces end first.
bool continuedCharacters(const std::vector<ByteString>& pieces, std::uint16_t count, bool wide, std::string& text);
// The strings parseSST would store; always OK.
Failable<std::vector<std::string>> getSstStrings(const SST& sst);

SVX_DECLARE_SHOW_FORMS(SST)

// A record that fits the state of a string continued into the next piece.
// Nothing builds or reads one; it is part of the reader's vocabulary.
struct Sst {
    std::int64_t sst_count = 0;
    std::int64_t sst_lastid = 0;
    std::int64_t sst_continued = 0;
    std::int64_t sst_lastln = 0;
    std::int64_t sst_lastrt = 0;
    std::int64_t sst_lastsz = 0;
    std::vector<ByteString> sst_string;
};

SVX_DECLARE_SHOW_FORMS(Sst)

}  // namespace svx
