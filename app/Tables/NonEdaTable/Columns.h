#pragma once
// The columns of the final NonEDA table: what each column is called and how
// a row's cell in it is read. The table's columns come from its first row:
// eight leading columns that read the row's own fields, the block of the
// startle measure "Sta" when the row has one, then the measure kinds in a
// fixed order, each with its base, corrected base and value columns. A
// column that is blank in every row is dropped, except the leading columns
// and the "BlinkFrequency" columns, which every table has.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Tables/Baseline.h"
#include "Tables/NonEdaTable/Row.h"
#include "table/Data/TableValue.h"

namespace svx {

// One output column: its heading and the path its cells are read by.
struct ColumnSpec {
    std::string heading;
    std::vector<ItemPath> path;

    friend bool operator==(const ColumnSpec&, const ColumnSpec&) = default;
};

// "Pbd", "Phase", "Startle", "IsLong", "Block", "Skripttyp", "StaOnset", "StaPeakbc".
const std::vector<std::string>& importantColumns();

// The measure kinds laid out after "Corr": "Zyg", "EKG", "Scl",
// "BlinkActivity", "BlinkFrequency", "LongZyg", "LongEKG", "LongScl".
const std::vector<std::string>& kindNames();

// A value number (from 1) and its heading (empty when the value has none).
using NumberedValue = std::pair<std::int64_t, std::string>;

// One entry per value, numbered from 1, beside the heading of its position;
// headings past the last value are ignored.
std::vector<NumberedValue> numberValues(const RecordValues& values,
                                        const std::vector<std::string>& headings);

// The column of one value of a kind:
//   a blink kind's value headed "Mean"         <kind>Response  [kind, "Mean"]
//   the first, unheaded "BlinkFrequency" value BlinkFrequencyResponse [kind, 1]
//   a headed value                             <kind><heading> [kind, heading]
//   an unheaded value                          <kind>_<number> [kind, number]
ColumnSpec valueColumn(const std::string& kind, std::int64_t number, const std::string& heading);
ColumnSpec valueColumn(const std::string& kind, const NumberedValue& value);

// For each kind in order, the columns of the first record of that name:
// <kind>Base, <kind>Base_Neu, then one value column per value. Without such
// a record a kind gives nothing, except "BlinkFrequency", which always has
// its base, corrected base and response columns.
std::vector<ColumnSpec> kindColumns(const std::vector<Baseline>& baselines, const std::vector<std::string>& kinds);

// The columns after the leading ones: the "Sta" block (StaBase, StaBase_Neu
// and the values of the row's first "Sta" record), then the kinds "Corr"
// and kindNames().
std::vector<ColumnSpec> measureColumns(const NonEdaRow& row);

// The leading columns (each read by the one-step path of its own name), then
// measureColumns. Headings are never made unique.
std::vector<ColumnSpec> headerAndSelectorByRow(const NonEdaRow& row);

// The reader of one column's cells, chosen once from the path. The leading
// columns read the row itself ("StaPeakbc" stays blank, the lab fills it),
// as does a "Sta" value headed "Onset" (the row's onset); a "BlinkActivity"
// value headed "Response" reads the value headed "Mean"; every other path
// reads getValue, a number as a decimal cell, nothing as a blank cell.
class CellReader {
public:
    explicit CellReader(std::vector<ItemPath> path);
    TableValue operator()(const NonEdaRow& row) const;

    // The measure whose first record of a row the column reads, or null when
    // it reads the row itself or its path leads nowhere.
    const std::string* measure() const;
    // The cell of a measure's column, the measure's first record of the row
    // already found (null when the row has none): a table reads many columns
    // of one record and finds it once per row.
    TableValue operator()(const NonEdaRow& row, const Baseline* record) const;

private:
    enum class Source {
        // the row's own fields, in the order of importantColumns()
        Pbd, Phase, Startle, IsLong, Block, Script, Onset, Blank,
        Base, BaseNeu, ValueNumber, ValueHeading,  // an item of a measure's record
        Nothing,                                   // a path that leads nowhere
    };

    Source source_;
    std::vector<ItemPath> path_;
    // The heading list last met and where the value's heading stands in it.
    // The copy keeps that list alive, so its identity cannot pass to another.
    mutable Headings seen_;
    mutable std::size_t seenAt_ = 0;
};

// Defined here: the output table reads every cell through it, and seen
// whole the cell is built where it is stored.
inline TableValue CellReader::operator()(const NonEdaRow& row, const Baseline* record) const {
    switch (source_) {
        case Source::Pbd: return TableValue::TString(row.f_pbd);
        case Source::Phase: return toTableValue(row.f_phase);
        case Source::Startle: return toTableValue(row.f_startle);
        case Source::IsLong: return toTableValue(row.f_isLong);
        case Source::Block: return toTableValue(row.f_block);
        case Source::Script: return toTableValue(row.f_script);
        case Source::Onset: return TableValue::TReal(f_time(row));
        case Source::Blank:
        case Source::Nothing: return TableValue::TBlank();
        default: break;
    }
    // blGetValue, its item told apart once.
    if (record == nullptr) return TableValue::TBlank();
    switch (source_) {
        case Source::Base: return TableValue::TReal(record->bl_baseline);
        case Source::BaseNeu: return toTableValue(record->bl_baseline_corrected);
        case Source::ValueNumber: return toTableValue(valueAtNumber(*record, path_[1].num()));
        case Source::ValueHeading:
            // The rows of one section share one heading list: the heading is
            // looked up once per list.
            if (record->bl_heading.identity() == nullptr || record->bl_heading.identity() != seen_.identity()) {
                seen_ = record->bl_heading;
                seenAt_ = headingPosition(seen_, path_[1].name());
            }
            return toTableValue(valueAtHeading(*record, seenAt_));
        default: return TableValue::TBlank();
    }
}

CellReader cellValue(const std::vector<ItemPath>& path);

// Whether a column stays in the table: a leading heading, a path into
// "BlinkFrequency", or a non-empty cell (neither blank nor an empty text) in
// some row.
bool isColumnNotEmpty(const NonEdaTable& table, const ColumnSpec& column);
// The two halves of that rule: the columns that stay whatever their cells,
// and the cells that make a column stay.
bool isColumnAlwaysKept(const ColumnSpec& column);
bool isCellShown(const TableValue& cell);

}  // namespace svx
