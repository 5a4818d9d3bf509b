/*
 * Builds error descriptions as linked chains and turns them into text or compares them. The
 * wrapping factories move an existing description into a shared, constant node below the new
 * level, while the others make the end of a chain. Rendering and comparison both walk from the
 * outermost level inwards, and the show functions rely on the rendered message. The walk in
 * message() needs each wrapping kind to have an inner node.
 */
#include "table/Control/ErrorCause.h"

namespace svx {


ErrorCause ErrorCause::Unknown(std::string message) { return ErrorCause(Kind::Unknown, std::move(message)); }

ErrorCause ErrorCause::StackInfo(std::string context, ErrorCause inner) {
    ErrorCause e(Kind::StackInfo, std::move(context));
    // Copies of the result share this node instead of duplicating the chain below it.
    e.inner_ = std::make_shared<const ErrorCause>(std::move(inner));
    return e;
}

ErrorCause ErrorCause::InvalidData(std::string detail) { return ErrorCause(Kind::InvalidData, std::move(detail)); }

ErrorCause ErrorCause::UnexpectedData(std::string context, std::string expected, std::string actual) {
    ErrorCause e(Kind::UnexpectedData, std::move(context));
    // Only this kind fills these two fields; elsewhere they stay empty, so equality can compare
    // them for every kind.
    e.expected_ = std::move(expected);
    e.actual_ = std::move(actual);
    return e;
}

ErrorCause ErrorCause::OpenFile(std::string file, ErrorCause inner) {
    ErrorCause e(Kind::OpenFile, std::move(file));
    e.inner_ = std::make_shared<const ErrorCause>(std::move(inner));
    return e;
}

ErrorCause ErrorCause::ReadError(std::string what, ErrorCause inner) {
    ErrorCause e(Kind::ReadError, std::move(what));
    e.inner_ = std::make_shared<const ErrorCause>(std::move(inner));
    return e;
}

ErrorCause ErrorCause::ParseError(std::string context, ErrorCause inner) {
    ErrorCause e(Kind::ParseError, std::move(context));
    e.inner_ = std::make_shared<const ErrorCause>(std::move(inner));
    return e;
}

ErrorCause ErrorCause::OutOfBounds(std::string detail) { return ErrorCause(Kind::OutOfBounds, std::move(detail)); }

ErrorCause ErrorCause::FileNotFound(std::string file) { return ErrorCause(Kind::FileNotFound, std::move(file)); }

// Only the left side is tested: an empty left with "b" gives "b", but "a" with an empty right
// gives "a: ".
std::string joinOptLeft(const std::string& left, const std::string& right) {
    if (left.empty()) return right;
    return left + ": " + right;
}

std::string joinOptRight(const std::string& left, const std::string& right) {
    if (right.empty()) return left;
    return left + ": " + right;
}

// Wrapping levels add to the prefix and a final level returns. ParseError("sheet") around
// UnexpectedData("", "1", "2") gives "Parse error: sheet: expected '1' but got '2'".
std::string ErrorCause::message() const {
    // Iterative over the chain so that deep nests cannot exhaust the stack.
    std::string prefix;
    const ErrorCause* e = this;
    for (;;) {
        switch (e->kind_) {
        case Kind::Unknown:
            return prefix + e->text_;
        case Kind::StackInfo:
            // An empty context leaves no trace in the message, unlike the other wrapping kinds,
            // which still add their fixed words.
            if (!e->text_.empty()) prefix += e->text_ + ": ";
            break;
        case Kind::InvalidData:
            return prefix + (e->text_.empty() ? std::string("Invalid data") : "Invalid data: " + e->text_);
        case Kind::UnexpectedData:
            return prefix + (e->text_.empty() ? std::string() : e->text_ + ": ") + "expected '" + e->expected_ +
                   "' but got '" + e->actual_ + "'";
        case Kind::OpenFile:
            prefix += "failed to open file: ";
            if (!e->text_.empty()) prefix += e->text_ + ": ";
            break;
        case Kind::ReadError:
            prefix += "failed to read file: ";
            if (!e->text_.empty()) prefix += e->text_ + ": ";
            break;
        case Kind::ParseError:
            prefix += "Parse error: ";
            if (!e->text_.empty()) prefix += e->text_ + ": ";
            break;
        case Kind::OutOfBounds:
            return prefix + (e->text_.empty() ? std::string("Out of bounds") : "Out of bounds: " + e->text_);
        case Kind::FileNotFound:
            return prefix + (e->text_.empty() ? std::string("File not found") : "File not found: '" + e->text_ + "'");
        }
        // Reached only from wrapping kinds. There is no null test, so a new kind without an inner
        // description must return inside the switch.
        e = e->inner_.get();
    }
}

bool operator==(const ErrorCause& a, const ErrorCause& b) {
    const ErrorCause* x = &a;
    const ErrorCause* y = &b;
    while (x && y) {
        // Both chains have met in a shared node, so everything below is equal and need not be
        // walked.
        if (x == y) return true;
        if (x->kind_ != y->kind_ || x->text_ != y->text_ || x->expected_ != y->expected_ || x->actual_ != y->actual_)
            return false;
        x = x->inner_.get();
        y = y->inner_.get();
    }
    // At least one chain has ended here; they are equal only if both have, which rules out chains
    // of different length.
    return x == y;
}

std::string show(const ErrorCause& e) { return e.message(); }

std::string showsPrec(int, const ErrorCause& e, const std::string& rest) { return e.message() + rest; }

// Messages are joined by commas without spaces, so two of them give "[a,b]" followed by rest.
std::string showList(const std::vector<ErrorCause>& es, const std::string& rest) {
    if (es.empty()) return "[]" + rest;
    std::string out = "[";
    for (size_t i = 0; i < es.size(); ++i) {
        if (i) out += ',';
        out += es[i].message();
    }
    return out + "]" + rest;
}

}  // namespace svx
