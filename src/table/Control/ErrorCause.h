#pragma once
// The one error description of the whole program: a chain of wrapping levels
// (outermost first) ending in a plain description, rendered as one English
// message.

#include <memory>
#include <string>
#include <vector>

namespace svx {

class ErrorCause {
public:
    enum class Kind {
        Unknown,
        StackInfo,
        InvalidData,
        UnexpectedData,
        OpenFile,
        ReadError,
        ParseError,
        OutOfBounds,
        FileNotFound,
    };

    // One constructor per alternative, fields in declared order.
    static ErrorCause Unknown(std::string message);
    static ErrorCause StackInfo(std::string context, ErrorCause inner);
    static ErrorCause InvalidData(std::string detail);
    static ErrorCause UnexpectedData(std::string context, std::string expected, std::string actual);
    static ErrorCause OpenFile(std::string file, ErrorCause inner);
    static ErrorCause ReadError(std::string what, ErrorCause inner);
    static ErrorCause ParseError(std::string context, ErrorCause inner);
    static ErrorCause OutOfBounds(std::string detail);
    static ErrorCause FileNotFound(std::string file);

    Kind kind() const { return kind_; }
    // First text field of the alternative (message, context, detail, file name).
    const std::string& text() const { return text_; }
    // Second and third text of UnexpectedData (required and found value); empty otherwise.
    const std::string& expected() const { return expected_; }
    const std::string& actual() const { return actual_; }
    // The wrapped description of StackInfo, OpenFile, ReadError and ParseError; null otherwise.
    const ErrorCause* inner() const { return inner_.get(); }

    // The rendered English message (outermost level first).
    std::string message() const;

    friend bool operator==(const ErrorCause& a, const ErrorCause& b);

private:
    ErrorCause(Kind k, std::string t) : kind_(k), text_(std::move(t)) {}

    Kind kind_;
    std::string text_;
    std::string expected_;
    std::string actual_;
    // Descriptions never change after construction, so the inner one is shared.
    std::shared_ptr<const ErrorCause> inner_;
};

// `?++`: joins with ": " unless the left (optional) side is empty.
std::string joinOptLeft(const std::string& left, const std::string& right);
// `++?`: joins with ": " unless the right (optional) side is empty.
std::string joinOptRight(const std::string& left, const std::string& right);

// Text forms; the precedence level is ignored for descriptions.
std::string show(const ErrorCause& e);
std::string showsPrec(int precedence, const ErrorCause& e, const std::string& rest);
std::string showList(const std::vector<ErrorCause>& es, const std::string& rest);

}  // namespace svx
