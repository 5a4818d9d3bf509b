#pragma once
// What the program knows of one measure for one stimulus event: the baseline
// from the measure's base table, a corrected baseline that the NonEDA table
// builder may fill in later, and the row of the measure's values table with
// that table's headings. A measure's two workbooks become one `Baseline` per
// event of the base table (`loadBaseline`); a value is addressed by an item
// path: the measure's name, then "Base", "Base_Neu", a value heading or a
// value number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Tables/Key.h"
#include "Tables/RecordValues.h"
#include "table/Control/Failable.h"
#include "table/Data/Table.h"
#include "table/Data/TableValue.h"

namespace svx {

struct Baseline {
    std::string bl_name;   // the measure (the name of its table pair)
    double bl_baseline;    // the cell after the onset in the base table ("Base")
    std::optional<double> bl_baseline_corrected;    // "Base_Neu"; absent as loaded
    RecordValues bl_values;                         // the values-table row after its onset
    Headings bl_heading;                            // that section's headings, by position

    // Field by field; the doubles compare numerically.
    friend bool operator==(const Baseline&, const Baseline&) = default;
    // Field by field, without a whole record in between: the table builder
    // turns every row's records around. The records are bound whole, so a
    // field added to Baseline stops this from compiling until it is swapped.
    friend void swap(Baseline& a, Baseline& b) noexcept {
        auto& [aName, aBaseline, aCorrected, aValues, aHeading] = a;
        auto& [bName, bBaseline, bCorrected, bValues, bHeading] = b;
        using std::swap;
        swap(aName, bName);
        swap(aBaseline, bBaseline);
        swap(aCorrected, bCorrected);
        swap(aValues, bValues);
        swap(aHeading, bHeading);
    }
};

// The item names of a record's baseline and corrected baseline, as paths and
// column headings spell them.
inline const std::string kBase = "Base";
inline const std::string kBaseNeu = "Base_Neu";

// The n-th value of a record, counted from 1: absent below 1, past the last
// value and where the value itself is absent.
inline std::optional<double> valueAtNumber(const Baseline& baseline, std::int64_t n) {
    if (n < 1 || static_cast<std::uint64_t>(n) > baseline.bl_values.size()) return std::nullopt;
    return baseline.bl_values[static_cast<std::size_t>(n - 1)];
}

// One data row of a values table before it is joined to its base row.
struct BaselineHelper {
    std::vector<std::string> headings;
    std::vector<std::optional<double>> values;

    friend bool operator==(const BaselineHelper&, const BaselineHelper&) = default;
};

// One step of a path into a Baseline: a name (a measure, "Base", "Base_Neu",
// a value heading, or the name of a leading column) or a value number
// counted from 1.
class ItemPath {
public:
    enum class Kind { IP_Name, IP_Num };

    static ItemPath IP_Name(std::string name) { return ItemPath(Kind::IP_Name, std::move(name), 0); }
    static ItemPath IP_Num(std::int64_t n) { return ItemPath(Kind::IP_Num, {}, n); }

    Kind kind() const { return kind_; }
    bool isName() const { return kind_ == Kind::IP_Name; }
    // The text of IP_Name; empty for IP_Num.
    const std::string& name() const { return name_; }
    // The number of IP_Num; 0 for IP_Name.
    std::int64_t num() const { return num_; }

    friend bool operator==(const ItemPath&, const ItemPath&) = default;

private:
    ItemPath(Kind k, std::string name, std::int64_t n) : kind_(k), name_(std::move(name)), num_(n) {}
    Kind kind_;
    std::string name_;
    std::int64_t num_;
};

// "IP_Name \"Zyg\"", "IP_Num 2" (for test messages).
std::string show(const ItemPath& step);

// One item of one record: "Base" the baseline, "Base_Neu" the corrected
// baseline, another name the value beside the first equal heading (the two
// lists walked together to the end of the shorter), a number the n-th value.
// Absent wherever nothing is found or the value found is absent.
std::optional<double> blGetValue(const ItemPath& step, const Baseline& baseline);

// Where the first heading equal to the name stands in the list, or npos.
std::size_t headingPosition(const Headings& headings, const std::string& name);
// The value at a heading's position: absent past the last value (npos
// included) and where the value itself is absent.
// (The headings and the values are walked together to the end of the
// shorter list: a heading past the last value names nothing.)
inline std::optional<double> valueAtHeading(const Baseline& baseline, std::size_t position) {
    if (position >= baseline.bl_values.size()) return std::nullopt;
    return baseline.bl_values[position];
}

// The item of a measure among a row's records: the path must be exactly a
// name step (the measure) and one item step; only the first record of that
// name is read, even when it gives nothing.
std::optional<double> getValue(const std::vector<Baseline>& baselines, const std::vector<ItemPath>& path);

// A path written as text, steps separated by "$"; a step that begins with an
// integer (the program's integer grammar) is that number, whatever follows it.
std::vector<ItemPath> getItemPath(const std::string& text);

// The first record of the name, or null.
const Baseline* findColumn(const std::string& name, const std::vector<Baseline>& baselines);

// ---- row readers ------------------------------------------------------------------

// A base-table row (the cells after the onset): its first cell must read as
// a number, the baseline; further cells are ignored.
template <>
struct FromTableRow<Baseline> : FromTableRowBase<FromTableRow<Baseline>, Baseline> {
    static std::optional<Baseline> fromTableRow(const TableRow& row);
};

// A values-table row: every cell read as an optional number (blank and
// non-numeric cells give absent entries); never refused.
template <>
struct FromTableRow<BaselineHelper> : FromTableRowBase<FromTableRow<BaselineHelper>, BaselineHelper> {
    static std::optional<BaselineHelper> fromTableRow(const TableRow& row);
    static std::optional<BaselineHelper> fromTableRowWithHeading(const std::vector<std::string>& headings,
                                                                 const TableRow& row);
};

// ---- loading ------------------------------------------------------------------------

// Raised when the workbook reader refuses a base or values table; what() is
// the reader's rendered failure. Being a UserError, it is caught wherever a
// failed result turned into an effect is caught.
class BaselineReadError : public UserError {
public:
    using UserError::UserError;
};

// Where a join puts its records: slot(key) names the record to fill for the
// key, a fresh value-initialised one, or null to leave that event out. The caller's function is only referred to: it must outlive
// the join.
class RecordSlots {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cv_t<F>, RecordSlots>)
    RecordSlots(F& slot)  // NOLINT: any function of a key to a record slot
        : slot_(&slot), call_([](void* f, const Key& k) -> Baseline* { return (*static_cast<F*>(f))(k); }) {}
    Baseline* operator()(const Key& k) const { return call_(slot_, k); }

private:
    void* slot_;
    Baseline* (*call_)(void*, const Key&);
};

// The records of one measure: one per data row of the base table's first
// sheet, in that table's order (keys may repeat), each joined with the
// values-table row of an equal key (the later of equal rows). A key whose
// onset is not a number is never joined. Reads the base file, then the values
// file; a file that cannot be read raises FileSystemError, a workbook that
// does not decode raises BaselineReadError (the base file's before the values
// file is touched).
std::vector<std::pair<Key, Baseline>> loadBaseline(const std::string& name, const std::string& baseFile,
                                                   const std::string& valuesFile);
// The same records written where `slots` says, one at a time in base-table
// order: the table builder joins them straight into its rows.
void loadBaselineInto(const std::string& name, const std::string& baseFile, const std::string& valuesFile,
                      RecordSlots slots);

// The join of loadBaseline on the decoded first sheets (nothing when the
// workbook has no sheet); it cannot fail.
std::vector<std::pair<Key, Baseline>> joinBaseline(const std::string& name, const std::optional<Table>& baseSheet,
                                                   const std::optional<Table>& valuesSheet);
void joinBaselineInto(const std::string& name, const std::optional<Table>& baseSheet,
                      const std::optional<Table>& valuesSheet, RecordSlots slots);

}  // namespace svx
