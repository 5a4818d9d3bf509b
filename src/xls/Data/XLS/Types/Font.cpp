/*
 * Decodes FONT and FORMAT payloads field by field through a PayloadReader, whose result call turns
 * a short payload into a failure, and renders both as text. The trailing text bytes are taken over
 * raw.
 */
#include "xls/Data/XLS/Types/Font.h"

#include "xls/Data/XLS/Types/PayloadReader.h"

namespace svx {

namespace {
// Precedence 0, since a number after an equals sign is not a constructor argument.
std::string num(std::int64_t v) { return showInteger(0, v); }
}  // namespace

Parsed<Font> readFont(ByteString payload) {
    PayloadReader r(std::move(payload));
    Font f;
    f.font_height = r.word();
    f.font_flag = r.word();
    f.font_color = r.word();
    f.font_bold = r.word();
    f.font_escapement = r.word();
    f.font_underline = r.boolean();
    f.font_family = r.byte();
    f.font_charset = r.byte();
    // Must still be consumed, or the name would start one byte early, at offset 13.
    r.byte();  // reserved
    f.font_name = r.all();
    return std::move(r).result(std::move(f));
}

std::string showsPrec(int d, const Font& f, const std::string& rest) {
    std::string s = "Font {font_height = " + num(f.font_height) + ", font_flag = " + num(f.font_flag) +
                    ", font_color = " + num(f.font_color) + ", font_bold = " + num(f.font_bold) +
                    ", font_escapement = " + num(f.font_escapement) +
                    ", font_underline = " + showBool(f.font_underline) + ", font_family = " + num(f.font_family) +
                    ", font_charset = " + num(f.font_charset) + ", font_name = " + showBytes(f.font_name) + "}";
    return parenAt(d, std::move(s)) + rest;
}

Parsed<Format> readFormat(ByteString payload) {
    PayloadReader r(std::move(payload));
    Format f;
    f.format_index = r.word();
    f.format_string = r.all();
    return std::move(r).result(std::move(f));
}

std::string showsPrec(int d, const Format& f, const std::string& rest) {
    // A constructor with arguments: the index stands as an argument.
    std::string s = "Format " + showInteger(11, f.format_index) + " " + showBytes(f.format_string);
    return parenAt(d, std::move(s)) + rest;
}

FormatMap addFormat(FormatMap formats, const Format& format) {
    // Assigns over an existing entry, where a plain insert would keep the old string. The map
    // comes in by value, so a caller that moves it in avoids a copy.
    formats.insert_or_assign(format.format_index, format.format_string);
    return formats;
}

}  // namespace svx
