#pragma once
// The value of one table cell: a blank, a text, an integer or a decimal, with
// its text forms and the conversions from and to the value types the rest of
// the program works with.
//
// A cell is kept in 16 bytes: short texts (up to 15 bytes) live inside the
// cell, longer ones in one heap block of their own, or in a block of texts
// that many cells share (see SharedTexts: a workbook's shared strings). Tables
// of hundreds of thousands of rows are held whole in memory, so the size of a
// cell decides whether a large CSV file fits at all.
//
// A shared text is immutable and its block counts its users atomically, so a
// cell behaves as a value: a copy is independent of the cell it was copied
// from, and cells that share a block may live in different threads.
//
// C++ spellings: `fromTableValue'` -> fromTableValuePrime.

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "table/Control/Failable.h"
#include "table/Data/NumberText.h"

namespace svx {

class SharedTexts;

namespace detail {
// The head of a block of shared texts: the number of owners (the list that
// made it and every cell that shares one of its texts). The texts follow it,
// each as a 4-byte length and its bytes.
struct SharedTextBlock {
    std::atomic<std::size_t> refs;
};
void releaseSharedTextBlock(SharedTextBlock* block) noexcept;
}  // namespace detail

class TableValue {
public:
    enum class Kind : std::uint8_t { TBlank, TString, TInt, TReal };

    TableValue() noexcept { setInline(Kind::TBlank, 0); }

    static TableValue TBlank() noexcept { return TableValue(); }
    static TableValue TString(std::string_view s);
    static TableValue TInt(std::int64_t n) noexcept {
        TableValue v;
        std::memcpy(raw_ptr(v), &n, sizeof n);
        v.setInline(Kind::TInt, 0);
        return v;
    }
    static TableValue TReal(double x) noexcept {
        TableValue v;
        std::memcpy(raw_ptr(v), &x, sizeof x);
        v.setInline(Kind::TReal, 0);
        return v;
    }

    TableValue(const TableValue& o);
    TableValue(TableValue&& o) noexcept {
        std::memcpy(raw_, o.raw_, sizeof raw_);
        o.setInline(Kind::TBlank, 0);
    }
    TableValue& operator=(const TableValue& o);
    TableValue& operator=(TableValue&& o) noexcept {
        if (this != &o) {
            release();
            std::memcpy(raw_, o.raw_, sizeof raw_);
            o.setInline(Kind::TBlank, 0);
        }
        return *this;
    }
    ~TableValue() { release(); }

    Kind kind() const noexcept { return static_cast<Kind>((meta() >> 4) & 3); }
    bool isBlank() const noexcept { return kind() == Kind::TBlank; }
    bool isString() const noexcept { return kind() == Kind::TString; }
    bool isInt() const noexcept { return kind() == Kind::TInt; }
    bool isReal() const noexcept { return kind() == Kind::TReal; }

    // The text of a TString cell; the empty text for every other cell.
    std::string_view text() const noexcept {
        if (!isString()) return {};
        if (meta() & (kHeapFlag | kSharedFlag)) return {heapPtr(), isHeap() ? heapSize() : sharedSize()};
        return {reinterpret_cast<const char*>(raw_), static_cast<size_t>(meta() & 0x0F)};
    }
    // The integer of a TInt cell; 0 for every other cell.
    std::int64_t intValue() const noexcept {
        if (!isInt()) return 0;
        std::int64_t n;
        std::memcpy(&n, raw_, sizeof n);
        return n;
    }
    // The decimal of a TReal cell; 0.0 for every other cell.
    double realValue() const noexcept {
        if (!isReal()) return 0.0;
        double x;
        std::memcpy(&x, raw_, sizeof x);
        return x;
    }

    // Same alternative and equal contents; decimals compare as doubles, so a
    // NaN cell is unequal to itself and 0.0 equals -0.0.
    friend bool operator==(const TableValue& a, const TableValue& b) noexcept;

private:
    friend class SharedTexts;

    // Layout: bytes 0-7 a decimal, an integer, or the pointer to a text's
    // first byte; byte 15 the kind (bits 4-5) and either the length of an
    // inline text (bits 0-3), or a flag for a text in a heap block of its own
    // (bit 6; bytes 8-14 its length) or in a shared block (bit 7; bytes 8-14
    // the block, whose address fits in 56 bits; the length stands in the 4
    // bytes before the text).
    static_assert(std::endian::native == std::endian::little, "cell layout assumes little endian");
    static constexpr size_t kInline = 15;
    static constexpr std::uint8_t kHeapFlag = 0x40;
    static constexpr std::uint8_t kSharedFlag = 0x80;

    // A text of a shared block, which gains an owner. The block's address
    // must fit in 56 bits (SharedTexts checks it).
    static TableValue sharedText(const char* text, detail::SharedTextBlock* block) noexcept {
        block->refs.fetch_add(1, std::memory_order_relaxed);
        return adoptSharedText(text, block);
    }
    // The same for a caller that has already counted the cell among the
    // block's owners.
    static TableValue adoptSharedText(const char* text, detail::SharedTextBlock* block) noexcept {
        TableValue v;
        std::memcpy(v.raw_, &text, sizeof text);
        const auto b = reinterpret_cast<std::uintptr_t>(block);
        std::memcpy(v.raw_ + 8, &b, 7);
        v.raw_[15] = static_cast<std::uint8_t>((static_cast<unsigned>(Kind::TString) << 4) | kSharedFlag);
        return v;
    }

    static unsigned char* raw_ptr(TableValue& v) { return v.raw_; }
    std::uint8_t meta() const noexcept { return raw_[15]; }
    bool isHeap() const noexcept { return (meta() & kHeapFlag) != 0; }
    void setInline(Kind k, size_t len) noexcept {
        raw_[15] = static_cast<std::uint8_t>((static_cast<unsigned>(k) << 4) | len);
    }
    const char* heapPtr() const noexcept {
        const char* p;
        std::memcpy(&p, raw_, sizeof p);
        return p;
    }
    size_t heapSize() const noexcept {
        std::uint64_t n = 0;
        std::memcpy(&n, raw_ + 8, 7);
        return static_cast<size_t>(n);
    }
    bool isShared() const noexcept { return (meta() & kSharedFlag) != 0; }
    size_t sharedSize() const noexcept {
        std::uint32_t n;
        std::memcpy(&n, heapPtr() - sizeof n, sizeof n);
        return n;
    }
    detail::SharedTextBlock* sharedBlock() const noexcept {
        std::uintptr_t b = 0;
        std::memcpy(&b, raw_ + 8, 7);
        return reinterpret_cast<detail::SharedTextBlock*>(b);
    }
    void release() noexcept {
        if (isHeap()) delete[] heapPtr();
        else if (isShared()) detail::releaseSharedTextBlock(sharedBlock());
        setInline(Kind::TBlank, 0);
    }
    void copyFrom(const TableValue& o);
    void assignString(std::string_view s);

    alignas(8) unsigned char raw_[16];
};

static_assert(sizeof(TableValue) == 16);

inline bool operator!=(const TableValue& a, const TableValue& b) noexcept { return !(a == b); }

// A row of cells and a table of rows. Rows may differ in length and may be empty.
using TableRow = std::vector<TableValue>;
using Table = std::vector<TableRow>;

// ---- headings -------------------------------------------------------------------

// Whether a heading is the name: a heading text equal to it, letter case
// counting and nothing trimmed; in a heading row of cells only a text cell
// can be (the other cells never are a name, but keep their place).
inline bool isHeadingNamed(std::string_view heading, std::string_view name) noexcept { return heading == name; }
inline bool isHeadingNamed(const TableValue& heading, std::string_view name) noexcept {
    return heading.isString() && heading.text() == name;
}

// Where the leftmost heading that is the name stands among the headings (a
// list of heading texts or a heading row of cells), counted from 0; none when
// no heading is. The headings are compared one after another from the left.
template <class HeadingList>
std::optional<std::size_t> findHeading(const HeadingList& headings, std::string_view name) {
    std::size_t at = 0;
    for (const auto& heading : headings) {
        if (isHeadingNamed(heading, name)) return at;
        ++at;
    }
    return std::nullopt;
}

// The cell of a byte string: a text of one character per byte, the
// character whose code is the byte's value (Latin-1); no multi-byte sequence
// is decoded. The byte-string types of the program convert through this.
TableValue byteStringCell(std::string_view bytes);

// ---- text forms -----------------------------------------------------------------

// The one text form of a cell outside the CSV writer: blank -> "", text as is,
// numbers as their number texts with a point. No quotes, no parentheses.
std::string show(const TableValue& v);
// The precedence is ignored.
std::string showsPrec(int precedence, const TableValue& v, const std::string& rest);
// "[" the cells joined with ";" "]" then the rest.
std::string showList(const std::vector<TableValue>& vs, const std::string& rest);

// ---- conversions to a cell ------------------------------------------------------

// Absent gives a blank cell, a text gives a text cell.
TableValue mbString(const std::optional<std::string>& s);

template <class T>
struct ToTableValue;  // implemented below for the convertible types

// Converts any value whose type has a conversion (see ToTableValueType).
template <class T>
TableValue toTableValue(const T& x);

template <>
struct ToTableValue<bool> {
    static TableValue toTableValue(bool b) { return TableValue::TInt(b ? 1 : 0); }
};
template <>
struct ToTableValue<std::int64_t> {
    static TableValue toTableValue(std::int64_t n) { return TableValue::TInt(n); }
};
template <>
struct ToTableValue<double> {
    static TableValue toTableValue(double x) { return TableValue::TReal(x); }
};
template <>
struct ToTableValue<std::string> {
    static TableValue toTableValue(const std::string& s) { return TableValue::TString(s); }
};
template <>
struct ToTableValue<std::vector<std::uint8_t>> {
    static TableValue toTableValue(const std::vector<std::uint8_t>& bytes) {
        return byteStringCell(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};
template <class T>
struct ToTableValue<std::optional<T>> {
    static TableValue toTableValue(const std::optional<T>& x) {
        if (!x) return TableValue::TBlank();
        return svx::toTableValue(*x);
    }
};

// The type whose conversion a value uses: every integer type but bool goes
// through the 64-bit integer, a string literal through the text.
template <class T>
using ToTableValueType = std::conditional_t<
    std::is_same_v<std::decay_t<T>, bool>, bool,
    std::conditional_t<std::is_integral_v<std::decay_t<T>>, std::int64_t,
                       std::conditional_t<std::is_floating_point_v<std::decay_t<T>>, double,
                                          std::conditional_t<std::is_convertible_v<T, std::string_view> &&
                                                                 !std::is_same_v<std::decay_t<T>, std::string>,
                                                             std::string, std::decay_t<T>>>>>;

template <class T>
TableValue toTableValue(const T& x) {
    using U = ToTableValueType<T>;
    if constexpr (std::is_same_v<U, std::string> && !std::is_same_v<std::decay_t<T>, std::string>)
        return TableValue::TString(std::string_view(x));
    else
        return ToTableValue<U>::toTableValue(static_cast<const U&>(x));
}

// ---- conversions from a cell ------------------------------------------------------

// An implementation defines fromTableValue or fromTableValuePrime; the base
// supplies the other one.
template <class Impl, class T>
struct FromTableValueBase {
    static std::optional<T> fromTableValue(const TableValue& v) {
        return fromFailableMaybe(Impl::fromTableValuePrime(v));
    }
    static Failable<T> fromTableValuePrime(const TableValue& v) {
        return toFailable(Impl::fromTableValue(v));
    }
};

template <class T>
struct FromTableValue;  // implemented below for integer, decimal, truth value, text

namespace detail {
// The integer and decimal of a cell by the number grammar, for every cell.
std::optional<std::int64_t> cellToIntegerByGrammar(const TableValue& v);
std::optional<double> cellToDecimalByGrammar(const TableValue& v);

// The one reader of a number from a cell: every table (key tables, baselines,
// means, splits) reads its number cells through these, by way of
// fromTableValue or, in the hot loops, readCellDecimal. Decimal and blank
// cells and texts of the plain form of lab cells ("-12", "-123,4567",
// plainNumber) take a short way that gives the grammar's values; every other
// cell is read by the grammar. Inline: they are read for every cell of a
// large table.
inline std::optional<std::int64_t> cellToInteger(const TableValue& v) {
    if (v.isString()) {
        if (const auto n = plainNumber(v.text())) {
            // A point makes the text no integer ("4.0" is refused whole,
            // "4,0" leaves a rest). Digits beyond the range are left to
            // the grammar.
            if (n->point) return std::nullopt;
            constexpr std::uint64_t kMax = 9223372036854775807u;
            if (n->digits <= kMax)
                return n->negative ? -static_cast<std::int64_t>(n->digits) : static_cast<std::int64_t>(n->digits);
        }
    }
    return cellToIntegerByGrammar(v);
}
// The decimal form writes the number to x and says whether there is one: the
// hot loops of the table readers take this form, as handing an optional
// number around costs a stall per cell.
inline bool readCellDecimal(const TableValue& v, double& x) {
    if (v.isReal()) {
        x = v.realValue();
        return true;
    }
    // A sheet's rows run to its widest row: blank cells are common too.
    if (v.isBlank()) return false;
    if (v.isString()) {
        // Digits of at most 2^53 divided by an exact power of ten are
        // rounded once, correctly, to the nearest double, the value the
        // grammar gives; the sign is applied after rounding ("-0" gives -0.0).
        if (const auto n = plainNumber(v.text()); n && n->digits <= (std::uint64_t{1} << 53)) {
            static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                                1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
            const double d = static_cast<double>(n->digits) / kPow10[n->fraction];
            x = n->negative ? -d : d;
            return true;
        }
    }
    const std::optional<double> d = cellToDecimalByGrammar(v);
    if (d) x = *d;
    return d.has_value();
}
inline std::optional<double> cellToDecimal(const TableValue& v) {
    double x = 0.0;
    if (!readCellDecimal(v, x)) return std::nullopt;
    return x;
}
std::optional<bool> cellToBool(const TableValue& v);
// The failure of a cell that does not convert: "<prefix><cell text>'".
FailValue cellFailure(const char* prefix, const TableValue& v);
}  // namespace detail

template <>
struct FromTableValue<std::int64_t> : FromTableValueBase<FromTableValue<std::int64_t>, std::int64_t> {
    static std::optional<std::int64_t> fromTableValue(const TableValue& v) { return detail::cellToInteger(v); }
    static Failable<std::int64_t> fromTableValuePrime(const TableValue& v) {
        auto r = detail::cellToInteger(v);
        if (!r) return detail::cellFailure("Expected integer but got '", v);
        return OK(*r);
    }
};
template <>
struct FromTableValue<double> : FromTableValueBase<FromTableValue<double>, double> {
    static std::optional<double> fromTableValue(const TableValue& v) { return detail::cellToDecimal(v); }
    static Failable<double> fromTableValuePrime(const TableValue& v) {
        auto r = detail::cellToDecimal(v);
        if (!r) return detail::cellFailure("Expected number but got '", v);
        return OK(*r);
    }
};
template <>
struct FromTableValue<bool> : FromTableValueBase<FromTableValue<bool>, bool> {
    static std::optional<bool> fromTableValue(const TableValue& v) { return detail::cellToBool(v); }
    static Failable<bool> fromTableValuePrime(const TableValue& v) {
        auto r = detail::cellToBool(v);
        if (!r) return detail::cellFailure("Expected bool but got '", v);
        return OK(*r);
    }
};
template <>
struct FromTableValue<std::string> : FromTableValueBase<FromTableValue<std::string>, std::string> {
    static std::optional<std::string> fromTableValue(const TableValue& v) { return show(v); }
    static Failable<std::string> fromTableValuePrime(const TableValue& v) { return OK(show(v)); }
};

template <class T>
std::optional<T> fromTableValue(const TableValue& v) {
    return FromTableValue<T>::fromTableValue(v);
}
template <class T>
Failable<T> fromTableValuePrime(const TableValue& v) {
    return FromTableValue<T>::fromTableValuePrime(v);
}

}  // namespace svx
