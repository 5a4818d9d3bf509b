#pragma once
// FONT and FORMAT records and the map of number formats by index. Both keep
// their text field raw (count and option bytes included); nothing decodes it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "xls/Data/XLS/FromByteString.h"
#include "xls/Data/XLS/Types/XlsText.h"

namespace svx {

// One FONT record (ids 0x0031 and 0x0231): five words, the underline byte as
// a truth value, family and character set bytes, one reserved byte that is
// dropped, and the name bytes as stored.
struct Font {
    std::int64_t font_height = 0;
    std::int64_t font_flag = 0;
    std::int64_t font_color = 0;
    std::int64_t font_bold = 0;
    std::int64_t font_escapement = 0;
    bool font_underline = false;
    std::int64_t font_family = 0;
    std::int64_t font_charset = 0;
    ByteString font_name;
};

// OK (empty rest, font), or the failure of a payload under 14 bytes.
Parsed<Font> readFont(ByteString payload);

template <>
struct FromByteString<Font> {
    static FBS<Font> fromByteString() { return FBS<Font>(&readFont); }
    static std::int64_t byteCount(const Font& f) { return 14 + f.font_name.length(); }
};

SVX_DECLARE_SHOW_FORMS(Font)

// One FORMAT record (id 0x041E): the format index and the format bytes.
struct Format {
    std::int64_t format_index = 0;
    ByteString format_string;
};

// OK (empty rest, format), or the failure of a payload under 2 bytes.
Parsed<Format> readFormat(ByteString payload);

template <>
struct FromByteString<Format> {
    static FBS<Format> fromByteString() { return FBS<Format>(&readFormat); }
    static std::int64_t byteCount(const Format& f) { return 2 + f.format_string.length(); }
};

// "Format <index> <literal>", in parentheses at precedence 11 or more.
SVX_DECLARE_SHOW_FORMS(Format)

// Format strings by ascending format index.
using FormatMap = std::map<std::int64_t, ByteString>;

// The map with the format's string stored under its index; an entry of the
// same index is replaced.
FormatMap addFormat(FormatMap formats, const Format& format);

}  // namespace svx
