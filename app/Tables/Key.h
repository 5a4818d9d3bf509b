#pragma once
// Key tables: .xls sheets in which the events of each stimulus code form a
// section, one row per event, the row beginning with the event's onset and
// followed by the values measured for it. `Key` is the identity of one
// stimulus event (its code and onset); `fromKeyTable` cuts a sheet into
// sections and hands every data row, without its onset, to the caller's row
// parser together with the section's cleaned headings.
//
// Layout of a section:
//   1. opening row: first cell a text "Stimulus <code>" (code read as a whole
//      integer: leading blanks, "-", parentheses, 0x/0o allowed);
//   2. after any other rows, the heading row: first cell a text beginning
//      with "Onset";
//   3. data rows: first cell the onset (a number, or a text read as one).
// A section ends at the first row that is not a data row; that row is
// consumed. When that row is itself an opening row, it opens the next section
// (a sheet need not leave a blank row between sections). An opening row met
// while the heading is still sought replaces the code: the rows are keyed
// with the code of the opening row nearest above their heading.

#include <cmath>
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "table/Data/TableValue.h"

namespace svx {

struct Key {
    std::int64_t k_stimulus;  // stimulus code of the section the event stands in
    double k_time;            // onset, as the row gives it
};

// Equal when the codes are equal and the onsets numerically equal: 0.0 equals
// -0.0, and an onset that is not a number (NaN) equals nothing, itself
// included.
// (Defined here: the row map and the join compare keys in their inner loops.)
inline bool operator==(const Key& a, const Key& b) { return a.k_stimulus == b.k_stimulus && a.k_time == b.k_time; }

// Order: by code, then by onset. Every NaN onset sorts after all numeric
// onsets of the same code, and NaN onsets are equivalent among themselves, so
// this is a strict weak order (std::sort, std::stable_sort and std::map stay
// valid and keep or place every key). Note that equivalence is not `==` for
// NaN onsets: two NaN-onset keys of one code are equivalent in the order but
// not equal, so a std::map holds at most one of them per code. An exact
// lookup by this order must therefore refuse a NaN-onset key before it
// searches (`hasNaNOnset`), as the row map does before it searches its sorted
// list and its tree, and the baseline join before it searches its sorted list.
inline std::weak_ordering operator<=>(const Key& a, const Key& b) {
    if (a.k_stimulus < b.k_stimulus) return std::weak_ordering::less;
    if (b.k_stimulus < a.k_stimulus) return std::weak_ordering::greater;
    const bool aNaN = std::isnan(a.k_time);
    const bool bNaN = std::isnan(b.k_time);
    if (aNaN || bNaN) {
        if (aNaN && bNaN) return std::weak_ordering::equivalent;
        return aNaN ? std::weak_ordering::greater : std::weak_ordering::less;
    }
    if (a.k_time < b.k_time) return std::weak_ordering::less;
    if (b.k_time < a.k_time) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;  // also 0.0 against -0.0
}

// Whether a key's onset is not a number.
inline bool hasNaNOnset(const Key& k) { return std::isnan(k.k_time); }

// "Key {k_stimulus = 1, k_time = 10.0}"; enclosed in parentheses from
// precedence 11 on (as the argument of another printed value).
std::string showsPrec(int precedence, const Key& k, const std::string& rest);
std::string show(const Key& k);

// The text without its trailing spaces, carriage returns, line feeds and tabs.
std::string removeBlanksFromEnd(std::string_view s);

// The cleaned heading of each cell: its display text up to the first "(",
// without trailing blanks ("Mean (ms)" -> "Mean").
std::vector<std::string> cleanHeading(const TableRow& cells);

namespace detail {
// The code of an opening row ("Stimulus <code>"), or nothing.
std::optional<std::int64_t> openingCode(const TableRow& row);
// Whether the row is a heading row (first cell a text beginning "Onset").
bool isHeadingRow(const TableRow& row);
// The onset of a data row: its first cell read as a number.
inline std::optional<double> onsetOf(const TableRow& row) {
    if (row.empty()) return std::nullopt;
    return fromTableValue<double>(row.front());
}
// The first table of the workbook at the path, or nothing when it has no
// sheet; a workbook that cannot be read raises UserError with the rendered
// failure (a file that cannot be opened raises the file system's failure).
std::optional<Table> firstSheetOf(const std::string& path);
}  // namespace detail

// The cleaned headings of one section. Every row of a section refers to the
// same list, so a copy costs a pointer instead of a list of texts; the list
// itself never changes.
class Headings {
public:
    using value_type = std::string;
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = const_iterator;

    Headings() = default;
    Headings(std::vector<std::string> names);  // NOLINT: a list of texts is a heading list
    Headings(std::initializer_list<std::string> names) : Headings(std::vector<std::string>(names)) {}
    Headings(const Headings& o) noexcept : block_(o.block_) {
        if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Headings(Headings&& o) noexcept : block_(std::exchange(o.block_, nullptr)) {}
    Headings& operator=(Headings o) noexcept {
        std::swap(block_, o.block_);
        return *this;
    }
    ~Headings() {
        if (block_ && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
    }

    const std::vector<std::string>& list() const;
    std::size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    const std::string& operator[](std::size_t i) const { return list()[i]; }
    const_iterator begin() const { return list().begin(); }
    const_iterator end() const { return list().end(); }

    // Copies of one list share one identity (an empty list has none: null),
    // so a reader may remember what it found in a list by its identity.
    const void* identity() const { return block_; }

    // Equal texts in equal order, whether shared or not.
    friend bool operator==(const Headings& a, const Headings& b) {
        return a.block_ == b.block_ || a.list() == b.list();
    }

private:
    // The list and the number of its owners. Every record of a table holds
    // its section's list: one pointer keeps a record small.
    struct Block {
        explicit Block(std::vector<std::string> n) : names(std::move(n)) {}
        std::atomic<std::size_t> refs{1};
        const std::vector<std::string> names;
    };
    Block* block_ = nullptr;  // null when empty
};

// The walk of a key table: visit(key, headings, row) for every data row in
// sheet order, `row` whole (the onset first, so at least one cell) and
// `headings` shared by every row of the section. The visitor returns whether
// it takes the row; a row it refuses ends the section, as does a row whose
// first cell is no number.
template <class Visit>
void walkKeyTable(const Table& rows, Visit&& visit) {
    enum class State { Scanning, SeekingHeading, ReadingData };
    State state = State::Scanning;
    std::int64_t code = 0;
    Headings headings;
    for (const TableRow& row : rows) {
        if (row.empty()) {
            if (state == State::ReadingData) state = State::Scanning;
            continue;
        }
        switch (state) {
            case State::Scanning:
                if (auto c = detail::openingCode(row)) {
                    code = *c;
                    state = State::SeekingHeading;
                }
                break;
            case State::SeekingHeading:
                if (auto c = detail::openingCode(row)) {
                    code = *c;  // the later opening row wins
                } else if (detail::isHeadingRow(row)) {
                    // The sections of a table mostly repeat one heading row:
                    // then they share one list.
                    std::vector<std::string> cleaned = cleanHeading(TableRow(row.begin() + 1, row.end()));
                    if (cleaned != headings.list()) headings = Headings(std::move(cleaned));
                    state = State::ReadingData;
                }
                break;
            case State::ReadingData:
                // Only a text cell can open a section; a data row's onset is
                // mostly a number.
                if (auto c = row.front().isString() ? detail::openingCode(row) : std::nullopt) {
                    code = *c;  // ends the section and opens the next one
                    state = State::SeekingHeading;
                } else {
                    double onset = 0.0;
                    if (!detail::readCellDecimal(row.front(), onset) ||
                        !visit(Key{code, onset}, std::as_const(headings), row))
                        state = State::Scanning;
                }
                break;
        }
    }
}

// The record type a row parser gives: parser(headings, cells after the onset)
// -> std::optional<Record>.
template <class Parser>
using KeyRecordOf = typename std::decay_t<
    std::invoke_result_t<Parser&, const std::vector<std::string>&, const TableRow&>>::value_type;

template <class Parser>
using KeyTable = std::vector<std::pair<Key, KeyRecordOf<Parser>>>;

// One row on its own: nothing when it has no cells, when its first cell is no
// number, or when the parser refuses the cells after the first.
template <class Parser>
std::optional<std::pair<Key, KeyRecordOf<Parser>>> parseKeyRow(Parser&& parse, std::int64_t code,
                                                              const std::vector<std::string>& headings,
                                                              const TableRow& row) {
    const std::optional<double> onset = detail::onsetOf(row);
    if (!onset) return std::nullopt;
    const TableRow cells(row.begin() + 1, row.end());
    auto record = parse(headings, cells);
    if (!record) return std::nullopt;
    return std::make_pair(Key{code, *onset}, std::move(*record));
}

// The (Key, record) pairs of every accepted data row of a sheet: sections in
// sheet order, rows in row order, equal keys all kept. Never fails.
template <class Parser>
KeyTable<Parser> fromKeyTable(Parser&& parse, const Table& rows) {
    KeyTable<Parser> out;
    TableRow cells;  // the cells after the onset; one buffer for every row
    walkKeyTable(rows, [&](const Key& k, const Headings& headings, const TableRow& row) {
        cells.assign(row.begin() + 1, row.end());
        auto record = parse(headings.list(), std::as_const(cells));
        if (!record) return false;
        out.emplace_back(k, std::move(*record));
        return true;
    });
    return out;
}

// `fromKeyTable` over the first sheet of a workbook file; a workbook without
// sheets gives the empty list. A workbook the reader refuses raises UserError
// whose text is the rendered failure.
template <class Parser>
KeyTable<Parser> loadKeyTable(Parser&& parse, const std::string& path) {
    const std::optional<Table> sheet = detail::firstSheetOf(path);
    if (!sheet) return {};
    return fromKeyTable(std::forward<Parser>(parse), *sheet);
}

// The keys of a list of pairs, in order.
template <class Record>
std::vector<Key> makeKeys(const std::vector<std::pair<Key, Record>>& pairs) {
    std::vector<Key> keys;
    keys.reserve(pairs.size());
    for (const auto& p : pairs) keys.push_back(p.first);
    return keys;
}

}  // namespace svx
