/*
 * Builds the errors of table work, converts the readers' causes into them and renders them as
 * text. TeFileName wraps another error, so locations form a chain that ends in an error of another
 * kind. teFromErrorCause builds such a chain from nested StackInfo causes, and message() walks it
 * from the outside in, putting each name before the final text.
 */
#include "Tables/TableError.h"

#include "table/Data/NumberText.h"

namespace svx {

TableError TableError::TeNoFileLoaded() { return TableError(Kind::TeNoFileLoaded, {}); }

TableError TableError::TeOpenFile(std::string detail) { return TableError(Kind::TeOpenFile, std::move(detail)); }

TableError TableError::TeMismatchNumberOfScripts(std::int64_t scripts, std::int64_t stimulusOneRows) {
    // The constructor takes just kind and text, so the two counts that message() prints are set
    // afterwards.
    TableError e(Kind::TeMismatchNumberOfScripts, {});
    e.scripts_ = scripts;
    e.rows_ = stimulusOneRows;
    return e;
}

TableError TableError::TeInvalidData(std::string detail) { return TableError(Kind::TeInvalidData, std::move(detail)); }

TableError TableError::TeUnknown(std::string detail) { return TableError(Kind::TeUnknown, std::move(detail)); }

TableError TableError::TeStartNotFound() { return TableError(Kind::TeStartNotFound, {}); }

TableError TableError::TeFileName(std::string name, TableError inner) {
    TableError e(Kind::TeFileName, std::move(name));
    e.inner_ = std::make_shared<const TableError>(std::move(inner));
    return e;
}

std::string TableError::message() const {
    // Iterative over the chain of located levels, so a deep nest cannot
    // exhaust the stack.
    std::string out;
    const TableError* e = this;
    for (;;) {
        switch (e->kind_) {
            case Kind::TeNoFileLoaded: return out + "Es konnte keine Datei geladen werden.";
            case Kind::TeOpenFile: return out + "Die Datei konnte nicht geladen werden.\n" + e->text_;
            case Kind::TeMismatchNumberOfScripts:
                return out + "Die Anzahl der Skripte (" + integerText(e->scripts_) +
                       ") passt nicht zur Anzahl der Zeilen f\u00fcr Stimulus 1 (" + integerText(e->rows_) + ")";
            case Kind::TeInvalidData: return out + "Ung\u00fcltige Daten.\n" + e->text_;
            case Kind::TeUnknown: return out + "Unerwarteter Fehler.\n" + e->text_;
            case Kind::TeStartNotFound: return out + "Anfang der Tabelle nicht gefunden.";
            // No return here: the name goes in front and the inner error supplies the rest, as in
            // "a.xls: Anfang der Tabelle nicht gefunden." TeFileName() is what builds this kind,
            // and it sets inner_.
            case Kind::TeFileName:
                out += e->text_;
                out += ": ";
                e = e->inner_.get();
                // Leaves the switch, not the loop, which goes on with the inner error.
                break;
        }
    }
}

std::string show(const TableError& e) { return e.message(); }

namespace {

// The conversion of one level that does not nest further.
TableError leafFromErrorCause(const ErrorCause& c) {
    using K = ErrorCause::Kind;
    // Several causes share one table error kind; the prefix in the detail keeps them apart.
    switch (c.kind()) {
        case K::Unknown: return TableError::TeUnknown(c.text());
        case K::InvalidData: return TableError::TeInvalidData(c.text());
        case K::UnexpectedData: return TableError::TeInvalidData("unexpected data: " + c.text());
        case K::OpenFile: return TableError::TeOpenFile("open file: " + c.text());
        case K::ReadError: return TableError::TeOpenFile("read error: " + c.text());
        case K::ParseError: return TableError::TeOpenFile("parse error: " + c.text());
        case K::OutOfBounds: return TableError::TeInvalidData("index out of bounds: " + c.text());
        case K::FileNotFound: return TableError::TeOpenFile("file not found: " + c.text());
        case K::StackInfo: break;  // handled by the caller
    }
    // Reached for a StackInfo without an inner cause, whose own text then becomes the detail.
    return TableError::TeUnknown(c.text());
}

}  // namespace

TableError teFromErrorCause(const ErrorCause& cause) {
    // Collect the StackInfo contexts first, then wrap from the inside out, so
    // a long chain needs no recursion.
    std::vector<const std::string*> contexts;
    const ErrorCause* c = &cause;
    // The null check ends the walk at a StackInfo that holds nothing, so c stays valid for the
    // leaf conversion.
    while (c->kind() == ErrorCause::Kind::StackInfo && c->inner() != nullptr) {
        contexts.push_back(&c->text());
        c = c->inner();
    }
    TableError out = leafFromErrorCause(*c);
    // Contexts were collected outermost first, hence the reverse walk: "a" around "b" around a
    // leaf wraps b first, then a, and reads "a: b: ...". The old value moves into the by-value
    // parameter before out is assigned.
    for (auto it = contexts.rbegin(); it != contexts.rend(); ++it) out = TableError::TeFileName(**it, std::move(out));
    return out;
}

}  // namespace svx
