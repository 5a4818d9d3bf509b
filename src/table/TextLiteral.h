#pragma once
// The quoted literal of a sequence of character codes, the one escaping rule
// of the program's diagnostic and list texts: printable ASCII as itself, '"'
// and '\' escaped, 7..13 as \a \b \t \n \v \f \r, the other control
// characters by their names (\NUL ... \US, \SO, \DEL), and codes from 128 on
// as a backslash and the decimal code. "\&" separates a decimal escape from a
// following digit and "\SO" from a following 'H'. The caller decides what a
// code is (a byte, a code point, a stand-in for a byte of no character).
//
// The quote character is the double quote of a text literal or the
// apostrophe of a character literal; only the one in use is escaped. The
// plain text form of a value text escapes nothing but that quote and the
// backslash: every other code is a byte and stays as it is.

#include <cstdint>
#include <string>
#include <string_view>

namespace svx {

class LiteralWriter {
public:
    enum class Escapes { All, QuoteAndBackslash };

    explicit LiteralWriter(char quote = '"', Escapes escapes = Escapes::All) : quote_(quote), escapes_(escapes) {
        out_ += quote;
    }
    void put(std::uint32_t c);
    // Every character of a UTF-8 text put by its code, a byte that starts no
    // character by its own value (decodeUtf8OrByte).
    void putText(std::string_view text);
    // The literal with its closing quote; the writer is used up.
    std::string finish();

private:
    std::string out_;
    char quote_;
    Escapes escapes_;
    bool afterNumeric_ = false;
    bool afterSO_ = false;
};

}  // namespace svx
