#pragma once
// The error of table work (loading a subject's measure tables, building the
// NonEDA table, loading the EDA export), rendered as the German message the
// user reads. Failures of the readers underneath arrive as ErrorCause and are
// converted with `teFromErrorCause`; the details that conversion adds carry
// English lower-case prefixes ("open file: ", ...).
//
// A table result holds either a TableError or the operation's value.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "table/Control/ErrorCause.h"
#include "table/Control/Failable.h"

namespace svx {

class TableError {
public:
    enum class Kind {
        TeNoFileLoaded,
        TeOpenFile,
        TeMismatchNumberOfScripts,
        TeInvalidData,
        TeUnknown,
        TeStartNotFound,
        TeFileName,
    };

    // One constructor per alternative, fields in declared order.
    static TableError TeNoFileLoaded();
    static TableError TeOpenFile(std::string detail);
    static TableError TeMismatchNumberOfScripts(std::int64_t scripts, std::int64_t stimulusOneRows);
    static TableError TeInvalidData(std::string detail);
    static TableError TeUnknown(std::string detail);
    static TableError TeStartNotFound();
    static TableError TeFileName(std::string name, TableError inner);

    Kind kind() const { return kind_; }
    // The detail of TeOpenFile, TeInvalidData and TeUnknown, the name of
    // TeFileName; empty otherwise.
    const std::string& text() const { return text_; }
    // The two counts of TeMismatchNumberOfScripts; 0 otherwise.
    std::int64_t scripts() const { return scripts_; }
    std::int64_t stimulusOneRows() const { return rows_; }
    // The located error of TeFileName; null otherwise.
    const TableError* inner() const { return inner_.get(); }

    // The German message the user reads.
    std::string message() const;

private:
    TableError(Kind k, std::string t) : kind_(k), text_(std::move(t)) {}

    Kind kind_;
    std::string text_;
    std::int64_t scripts_ = 0;
    std::int64_t rows_ = 0;
    // Errors never change once built, so a nested one is shared by copies.
    std::shared_ptr<const TableError> inner_;
};

// The same as TableError::message().
std::string show(const TableError& e);

// A reader's failure as a table error. Only StackInfo keeps its nested
// cause (as TeFileName levels); the inner causes of OpenFile, ReadError and
// ParseError are dropped, the message shows only their first field.
TableError teFromErrorCause(const ErrorCause& cause);

// ---- table results ------------------------------------------------------------

// A failure not yet bound to a value type; converts to any TableResult<T>.
struct TableFailure {
    TableError error;
};

template <class T>
class TableResult {
public:
    using value_type = T;

    TableResult(TableFailure f) : v_(std::in_place_index<0>, std::move(f.error)) {}
    static TableResult ok(T x) { return TableResult(std::in_place_index<1>, std::move(x)); }

    bool isOk() const { return v_.index() == 1; }
    bool isError() const { return v_.index() == 0; }

    const T& value() const& { return std::get<1>(v_); }
    T& value() & { return std::get<1>(v_); }
    T&& value() && { return std::get<1>(std::move(v_)); }
    const TableError& error() const { return std::get<0>(v_); }

private:
    template <size_t I, class A>
    TableResult(std::in_place_index_t<I> i, A&& a) : v_(i, std::forward<A>(a)) {}

    std::variant<TableError, T> v_;
};

// The failure holding the error.
inline TableFailure teFail(TableError e) { return TableFailure{std::move(e)}; }

// The success holding the value.
template <class T>
TableResult<std::decay_t<T>> teOk(T&& x) {
    return TableResult<std::decay_t<T>>::ok(std::forward<T>(x));
}

// A reader's result as a table result: its failure converted.
template <class T>
TableResult<T> teFromFailable(const Failable<T>& x) {
    if (x.isFail()) return teFail(teFromErrorCause(x.error()));
    return TableResult<T>::ok(x.value());
}

// A reader's result that holds a table result: the reader's failure
// converted, else the inner result unchanged (failure or success).
template <class T>
TableResult<T> teLiftFailable(const Failable<TableResult<T>>& x) {
    if (x.isFail()) return teFail(teFromErrorCause(x.error()));
    return x.value();
}

// A failure located by a path (a TeFileName level in front); a success
// unchanged.
template <class T>
TableResult<T> teAddPathInfo(const std::string& path, TableResult<T> r) {
    if (r.isError()) return teFail(TableError::TeFileName(path, r.error()));
    return r;
}

}  // namespace svx
