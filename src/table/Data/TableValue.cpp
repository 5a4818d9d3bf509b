/*
 * Holds the parts of the table cell that need not be inline: storing and copying its text,
 * comparing, showing and converting it. assignString puts a text into the cell or into a heap
 * block of its own, and copyFrom decides for each form of storage whether a copy duplicates the
 * block or becomes one more owner of it. The two ByGrammar functions are the slow way behind
 * cellToInteger and readCellDecimal, which handle the common cells first; cellToBool in turn reads
 * its number texts through cellToDecimal.
 */
#include "table/Data/TableValue.h"

#include <cmath>
#include <cstdlib>

#include "table/Data/NumberText.h"
#include "table/Tools.h"
#include "table/Utf8.h"

namespace svx {

// ---- storage ------------------------------------------------------------------

void TableValue::assignString(std::string_view s) {
    // Overwrites the cell without freeing anything, so it must own no block at this point;
    // operator= calls release first for that reason. A text of 15 bytes still fits, as byte 15
    // holds the kind and the length.
    if (s.size() <= kInline) {
        if (!s.empty()) std::memcpy(raw_, s.data(), s.size());
        setInline(Kind::TString, s.size());
        return;
    }
    // Allocated before the cell is touched: if this throws during an assignment, the target stays
    // the blank that release left.
    char* p = new char[s.size()];
    std::memcpy(p, s.data(), s.size());
    std::memcpy(raw_, &p, sizeof p);
    const std::uint64_t n = s.size();
    // The low 7 bytes of the length go to bytes 8 to 14, leaving byte 15 for the kind and the
    // flag.
    std::memcpy(raw_ + 8, &n, 7);
    raw_[15] = static_cast<std::uint8_t>((static_cast<unsigned>(Kind::TString) << 4) | kHeapFlag);
}

TableValue TableValue::TString(std::string_view s) {
    TableValue v;
    v.assignString(s);
    return v;
}

void detail::releaseSharedTextBlock(SharedTextBlock* block) noexcept {
    // fetch_sub gives the count before the subtraction, so 1 means the last owner. The acquire and
    // release order makes the other threads' use of the block end before it is freed.
    if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~SharedTextBlock();
        // The block must therefore come from malloc, not from new.
        std::free(block);
    }
}

void TableValue::copyFrom(const TableValue& o) {
    // A block of its own has one owner, which deletes it, so the copy needs its own block.
    if (o.isHeap()) {
        assignString(o.text());
        return;
    }
    // A shared text is never changed, so the copy shares it too.
    if (o.isShared()) o.sharedBlock()->refs.fetch_add(1, std::memory_order_relaxed);
    // For a shared text the count is already raised here, as these bytes make the new cell an
    // owner. Relaxed order is enough, since o keeps the block alive meanwhile.
    std::memcpy(raw_, o.raw_, sizeof raw_);
}

TableValue::TableValue(const TableValue& o) { copyFrom(o); }

TableValue& TableValue::operator=(const TableValue& o) {
    // Without this, release would free the text that copyFrom is about to read.
    if (this == &o) return *this;
    release();
    copyFrom(o);
    return *this;
}

bool operator==(const TableValue& a, const TableValue& b) noexcept {
    // Nothing is converted: the integer 1 and the decimal 1.0 differ, and so do a blank and an
    // empty text.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case TableValue::Kind::TBlank: return true;
        case TableValue::Kind::TString: return a.text() == b.text();
        case TableValue::Kind::TInt: return a.intValue() == b.intValue();
        case TableValue::Kind::TReal: return a.realValue() == b.realValue();
    }
    return false;
}

// ---- text forms -----------------------------------------------------------------

std::string show(const TableValue& v) {
    switch (v.kind()) {
        case TableValue::Kind::TBlank: return std::string();
        case TableValue::Kind::TString: return std::string(v.text());
        case TableValue::Kind::TInt: return integerText(v.intValue());
        case TableValue::Kind::TReal: return decimalText(v.realValue());
    }
    return std::string();
}

std::string showsPrec(int, const TableValue& v, const std::string& rest) { return show(v) + rest; }

std::string showList(const std::vector<TableValue>& vs, const std::string& rest) {
    std::vector<std::string> texts;
    texts.reserve(vs.size());
    for (const auto& v : vs) texts.push_back(show(v));
    std::string out = "[";
    out += implode<std::string>(";", texts);
    out += ']';
    out += rest;
    return out;
}

// ---- conversions to a cell --------------------------------------------------------

TableValue mbString(const std::optional<std::string>& s) {
    // Only an absent text becomes blank; an empty one stays a text cell.
    if (!s) return TableValue::TBlank();
    return TableValue::TString(*s);
}

TableValue byteStringCell(std::string_view bytes) { return TableValue::TString(latin1ToUtf8(bytes)); }

// ---- conversions from a cell --------------------------------------------------------

namespace detail {

std::optional<std::int64_t> cellToIntegerByGrammar(const TableValue& v) {
    switch (v.kind()) {
        case TableValue::Kind::TBlank: return std::nullopt;
        case TableValue::Kind::TString: {
            const auto rs = readIntegerText(v.text());
            if (rs.size() == 1 && rs[0].rest.empty()) return rs[0].value;
            return std::nullopt;
        }
        case TableValue::Kind::TInt: return v.intValue();
        case TableValue::Kind::TReal: {
            // The floor, when it is a 64-bit integer; NaN, the infinities and
            // values beyond the range give nothing.
            const double f = std::floor(v.realValue());
            // Written as a negation because NaN fails both comparisons. The upper bound is
            // excluded: it is 2^63, one more than the largest 64-bit integer, which no double
            // holds exactly. As the floor is taken, -2.5 gives -3.
            if (!(f >= -9223372036854775808.0 && f < 9223372036854775808.0)) return std::nullopt;
            return static_cast<std::int64_t>(f);
        }
    }
    return std::nullopt;
}

std::optional<double> cellToDecimalByGrammar(const TableValue& v) {
    switch (v.kind()) {
        case TableValue::Kind::TBlank: return std::nullopt;
        case TableValue::Kind::TString: {
            const std::string_view s = v.text();
            if (s == ".") return 0.0;
            std::string t(s);
            for (char& c : t)
                if (c == ',') c = '.';
            const auto rs = readDecimalText(t);
            // A lone point may be left over, so a number followed by just its decimal sign is
            // still accepted.
            if (rs.size() == 1 && (rs[0].rest.empty() || rs[0].rest == ".")) return rs[0].value;
            return std::nullopt;
        }
        case TableValue::Kind::TInt: return static_cast<double>(v.intValue());
        case TableValue::Kind::TReal: return v.realValue();
    }
    return std::nullopt;
}

std::optional<bool> cellToBool(const TableValue& v) {
    switch (v.kind()) {
        case TableValue::Kind::TBlank: return std::nullopt;
        case TableValue::Kind::TString: {
            const std::string_view s = v.text();
            if (s == "False" || s == "false") return false;
            if (s == "True" || s == "true") return true;
            // Other spellings, such as TRUE, are tried as numbers: 0,0 gives false and 2 gives
            // true.
            const auto d = cellToDecimal(v);
            if (!d) return std::nullopt;
            return *d != 0;
        }
        case TableValue::Kind::TInt: return v.intValue() != 0;
        // NaN differs from 0 and so gives true; -0.0 gives false.
        case TableValue::Kind::TReal: return v.realValue() != 0;
    }
    return std::nullopt;
}

FailValue cellFailure(const char* prefix, const TableValue& v) {
    // The prefix has to bring the opening quote, as only the closing one is added here.
    return Fail(ErrorCause::InvalidData(prefix + show(v) + "'"));
}

}  // namespace detail

}  // namespace svx
