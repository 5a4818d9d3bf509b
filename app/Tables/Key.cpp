/*
 * Recognises the opening and heading rows of a key table by their first cell, and turns heading
 * cells into the shared name list that a section's rows refer to. The row tests keep no state, so
 * the order of rows is left to the walk that calls them.
 */
#include "Tables/Key.h"

#include <cmath>

#include "table/Data/NumberText.h"
#include "table/Tools.h"
#include "xls/Data/Table/XLS.h"

namespace svx {

namespace {

constexpr std::string_view kOpening = "Stimulus ";
constexpr std::string_view kHeading = "Onset";

}  // namespace

std::string showsPrec(int precedence, const Key& k, const std::string& rest) {
    std::string body = "Key {k_stimulus = " + integerText(k.k_stimulus) + ", k_time = " + decimalText(k.k_time) + "}";
    if (precedence >= 11) return "(" + body + ")" + rest;
    return body + rest;
}

std::string show(const Key& k) { return showsPrec(0, k, std::string()); }

Headings::Headings(std::vector<std::string> names) {
    // An empty list allocates nothing and leaves block_ null; a new block starts with one
    // reference, this object's own.
    if (!names.empty()) block_ = new Block(std::move(names));
}

const std::vector<std::string>& Headings::list() const {
    // Static, so the reference returned for a null block outlives the Headings object.
    static const std::vector<std::string> none;
    return block_ ? block_->names : none;
}

std::string removeBlanksFromEnd(std::string_view s) { return std::string(trimEnd(s)); }

std::vector<std::string> cleanHeading(const TableRow& cells) {
    std::vector<std::string> out;
    out.reserve(cells.size());
    for (const TableValue& cell : cells) {
        const std::string text = show(cell);
        // Without a parenthesis, find gives npos and substr keeps the whole text.
        const std::string_view upToParen = std::string_view(text).substr(0, text.find('('));
        out.push_back(removeBlanksFromEnd(upToParen));
    }
    return out;
}

namespace detail {

std::optional<std::int64_t> openingCode(const TableRow& row) {
    // Only a text can begin with "Stimulus "; the display text of a number
    // (every data row's onset) is not worth writing out to find that.
    if (row.empty() || !row.front().isString()) return std::nullopt;
    const std::string text = show(row.front());
    if (!std::string_view(text).starts_with(kOpening)) return std::nullopt;
    // "Stimulus 12" leaves "12"; a remainder that is no integer means no opening row.
    return toInt(text.substr(kOpening.size()));
}

bool isHeadingRow(const TableRow& row) {
    // "Onset (s)" passes, " Onset" with a leading blank does not.
    return !row.empty() && row.front().isString() && row.front().text().starts_with(kHeading);
}

std::optional<Table> firstSheetOf(const std::string& path) {
    std::vector<Table> sheets = fromFailableIO(decodeXlsIO(path));
    if (sheets.empty()) return std::nullopt;
    return std::move(sheets.front());
}

}  // namespace detail

}  // namespace svx
