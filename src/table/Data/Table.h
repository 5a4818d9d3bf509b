#pragma once
// How a table file format, or a record type, meets rows of cells.
//
// A file format is a tag type with a single value (CSV, the .xls format). It
// implements its operations as overloads of the free functions below that
// take the tag first; a format's own overload wins over the default template:
//   std::string tableExtension(F)                                  no default
//   bool isTableNameValid(F, const std::string& path)              default below
//   bool isTableValid(F, const std::string& path)                  default below
//   Failable<Table> readTable(F, const std::string& path)          no default
//   std::string showTable(F, const Table&)                         no default
//   void writeTable(F, const std::string& path, const Table&)      default below
//
// A record type T meets rows through the traits FromTableRow<T>, ToTableRow<T>
// and TableHeading<T>; a single value meets a cell through FromTableValue<T>
// and ToTableValue<T> (TableValue.h).
//
// C++ spellings: `fromTableRow'` -> fromTableRowPrime,
// `fromTableRowWithHeading'` -> fromTableRowWithHeadingPrime.

#include <optional>
#include <string>
#include <vector>

#include "table/Control/Failable.h"
#include "table/Data/FilePath.h"
#include "table/Data/TableValue.h"
#include "table/FileSystem.h"

namespace svx {

// ---- file formats ---------------------------------------------------------------

// A valid path whose extension, with its dot, is the format's extension;
// letter case counts.
template <class F>
bool isTableNameValid(F tag, const std::string& path) {
    if (!isValid(path)) return false;
    return splitPath(path).pp_extension == tableExtension(tag);
}

// The same as isTableNameValid: no file is opened or looked for.
template <class F>
bool isTableValid(F tag, const std::string& path) {
    return isTableNameValid(tag, path);
}

// Writes showTable's text as a text file, creating the file or replacing its
// whole content. FileSystemError when it cannot be written.
template <class F>
void writeTable(F tag, const std::string& path, const Table& table) {
    writeTextFile(path, showTable(tag, table));
}

// ---- records from and to rows -------------------------------------------------------

// An implementation of FromTableRow<T> derives from this base and defines
// fromTableRow or fromTableRowPrime (or both); the base supplies the rest.
template <class Impl, class T>
struct FromTableRowBase {
    static Failable<T> fromTableRowPrime(const TableRow& row) { return toFailable(Impl::fromTableRow(row)); }
    static std::optional<T> fromTableRow(const TableRow& row) {
        return fromFailableMaybe(Impl::fromTableRowPrime(row));
    }
    // The headings are ignored by default.
    static std::optional<T> fromTableRowWithHeading(const std::vector<std::string>&, const TableRow& row) {
        return Impl::fromTableRow(row);
    }
    static Failable<T> fromTableRowWithHeadingPrime(const std::vector<std::string>&, const TableRow& row) {
        return Impl::fromTableRowPrime(row);
    }
};

template <class T>
struct FromTableRow;

// A sequence of values from a row: every cell must convert, first to last;
// the first that does not makes the whole row give nothing (and the failure
// form the plain "Invalid data", without the cell's message).
template <class T>
struct FromTableRow<std::vector<T>> : FromTableRowBase<FromTableRow<std::vector<T>>, std::vector<T>> {
    static std::optional<std::vector<T>> fromTableRow(const TableRow& row) {
        std::vector<T> out;
        out.reserve(row.size());
        for (const TableValue& cell : row) {
            auto v = FromTableValue<T>::fromTableValue(cell);
            if (!v) return std::nullopt;
            out.push_back(std::move(*v));
        }
        return out;
    }
};

template <class T>
struct ToTableRow;

template <class T>
struct ToTableRow<std::vector<T>> {
    static TableRow toTableRow(const std::vector<T>& xs) {
        TableRow row;
        row.reserve(xs.size());
        for (const T& x : xs) row.push_back(toTableValue(x));
        return row;
    }
};

// The heading rows of a record type; no default.
template <class T>
struct TableHeading;

template <class T>
std::optional<T> fromTableRow(const TableRow& row) {
    return FromTableRow<T>::fromTableRow(row);
}
template <class T>
Failable<T> fromTableRowPrime(const TableRow& row) {
    return FromTableRow<T>::fromTableRowPrime(row);
}
template <class T>
std::optional<T> fromTableRowWithHeading(const std::vector<std::string>& headings, const TableRow& row) {
    return FromTableRow<T>::fromTableRowWithHeading(headings, row);
}
template <class T>
Failable<T> fromTableRowWithHeadingPrime(const std::vector<std::string>& headings, const TableRow& row) {
    return FromTableRow<T>::fromTableRowWithHeadingPrime(headings, row);
}
template <class T>
TableRow toTableRow(const T& x) {
    return ToTableRow<T>::toTableRow(x);
}
template <class T>
Table tableHeading(const T& x) {
    return TableHeading<T>::tableHeading(x);
}

}  // namespace svx
