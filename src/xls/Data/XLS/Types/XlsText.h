#pragma once
// Text helpers of the record layer: the quoted literals of the diagnostic
// text forms, and the decoders that turn the character bytes of a workbook
// into UTF-8 (UTF-16 units, 8-bit compressed UTF-16, and 8-bit code-page
// texts of BIFF5 workbooks).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/Utf8.h"
#include "xls/Data/XLS/ByteString.h"

namespace svx {

// ---- diagnostic literals -----------------------------------------------------

// The quoted literal of a byte string, one character per byte (codes 0 to
// 255, no character encoding applied): printable ASCII as itself, '"' and '\'
// escaped, 7..13 as \a \b \t \n \v \f \r, the other control characters by
// their names (\NUL ... \US, \SO, \DEL), and 128..255 as a backslash and the
// decimal code. "\&" separates a decimal escape from a following digit and
// "\SO" from a following 'H'.
std::string showByteLiteral(std::string_view bytes);

// The same literal for a UTF-8 text, one character per code point (a code
// point from 128 on as a backslash and its decimal code). Bytes that are not
// valid UTF-8 count as U+FFFD.
std::string showTextLiteral(std::string_view utf8);

// Pieces of the diagnostic text forms (a precedence of 11 or more stands for
// an argument position):
// a signed integer, in parentheses when negative at a precedence above 6;
std::string showInteger(int precedence, std::int64_t v);
// "True" or "False";
std::string showBool(bool b);
// the literal of the bytes;
inline std::string showBytes(const ByteString& b) { return showByteLiteral(b.view()); }
// the text in "(" and ")" when the precedence is 11 or more.
std::string parenAt(int precedence, std::string text);
// "[" a "," b ... "]" of element texts.
std::string showListOf(const std::vector<std::string>& elements);

// ---- character decoding ------------------------------------------------------

// Appends one code point as UTF-8 (anything above U+10FFFF, and surrogates,
// become U+FFFD).
void appendUtf8(std::string& out, uint32_t codePoint);

// Collects UTF-16 code units into UTF-8: a high surrogate followed by a low
// surrogate becomes one character; a surrogate without its partner becomes
// U+FFFD (it cannot be written as UTF-8). A unit 0x0000 is an ordinary
// character here. Call finish() after the last unit.
class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(std::string& out) : out_(out) {}
    void unit(uint16_t u);
    void finish();

private:
    std::string& out_;
    uint32_t pendingHigh_ = 0;
};

// UTF-16 little-endian units to UTF-8, pairs combined, lone surrogates
// U+FFFD. An odd last byte is not a unit and is ignored.
std::string utf16leToUtf8(std::string_view bytes);
inline std::string utf16leToUtf8(const ByteString& b) { return utf16leToUtf8(b.view()); }

// 8-bit compressed UTF-16 (BIFF8): every byte is the character of that code
// (ISO-8859-1); such texts are widened by appendLatin1, writeLatin1 and
// latin1ToUtf8 of table/Utf8.h.

// The 8-bit texts of a BIFF5 workbook (LABEL cells and the like) are in the
// workbook's code page, which its CODEPAGE record names. Taking each byte as
// the character of the same code would turn the euro sign, typographic
// quotes and dashes, Cyrillic, Greek and Mac texts into wrong characters, so
// the bytes are decoded through the code page with iconv: the Windows code
// pages 1250 to 1258, Mac Roman (10000, and 32768 as older writers store it)
// and the DOS code pages, as the C library knows them.
//
// `codePage` is the CODEPAGE record's value, or 0 when the workbook has no
// such record. Windows-1252 is used when the record is absent, when it names
// a code page the C library does not know, and when it names 1200 (UTF-16,
// which an 8-bit text cannot be in). A byte the code page leaves undefined
// becomes U+FFFD. The conversion for a code page is set up once per thread
// and reused.
std::string decodeCodePageText(std::string_view bytes, int64_t codePage);
inline std::string decodeCodePageText(const ByteString& b, int64_t codePage) {
    return decodeCodePageText(b.view(), codePage);
}

}  // namespace svx

// Declares the text forms of a type: showsPrec (defined with the type), show
// (the text at precedence 0) and showList ("[" elements at precedence 0
// separated by "," "]"), in the style of the rest of the code base, where
// `rest` is appended to the text.
#define SVX_DECLARE_SHOW_FORMS(T)                                                     \
    std::string showsPrec(int precedence, const T& x, const std::string& rest);      \
    inline std::string show(const T& x) { return showsPrec(0, x, std::string()); }    \
    inline std::string showList(const std::vector<T>& xs, const std::string& rest) {  \
        std::vector<std::string> elements;                                            \
        elements.reserve(xs.size());                                                  \
        for (const auto& x : xs) elements.push_back(showsPrec(0, x, std::string()));  \
        return showListOf(elements) + rest;                                           \
    }
