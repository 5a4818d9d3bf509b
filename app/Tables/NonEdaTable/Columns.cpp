/*
 * Lays out the columns of a table from one row's records and turns each column's path into a
 * reader for its cells. The layout runs from headerAndSelectorByRow through measureColumns and
 * kindColumns down to valueColumn, which settles the heading and path of a single value.
 * CellReader sorts a path into a Source once, when it is built, so reading a cell later is only a
 * switch. Both halves lean on importantColumns(), whose names serve as one-step paths and whose
 * positions are cast to Source values. isColumnNotEmpty then reads a column through such a reader
 * to decide whether it stays.
 */
#include "Tables/NonEdaTable/Columns.h"

#include <algorithm>

#include "table/Data/NumberText.h"

namespace svx {

namespace {

const std::string kMean = "Mean";
const std::string kResponse = "Response";
const std::string kBlinkActivity = "BlinkActivity";
const std::string kBlinkFrequency = "BlinkFrequency";
const std::string kCorr = "Corr";
const std::string kSta = "Sta";
const std::string kOnset = "Onset";

// The path has two steps, the kind and then the item, which is the shape CellReader expects of
// everything but the leading columns.
ColumnSpec columnSpec(std::string heading, const std::string& kind, ItemPath item) {
    return ColumnSpec{std::move(heading), {ItemPath::IP_Name(kind), std::move(item)}};
}

// The base and corrected-base columns of a kind.
void appendBases(std::vector<ColumnSpec>& out, const std::string& kind) {
    out.push_back(columnSpec(kind + kBase, kind, ItemPath::IP_Name(kBase)));
    out.push_back(columnSpec(kind + kBaseNeu, kind, ItemPath::IP_Name(kBaseNeu)));
}

// The base and corrected-base columns, then one column per value.
void appendMeasure(std::vector<ColumnSpec>& out, const std::string& kind, const Baseline& b) {
    appendBases(out, kind);
    // Values beyond the heading list still get columns: a "Zyg" record with two values and the
    // single heading "Mean" gives ZygMean and Zyg_2.
    for (const NumberedValue& v : numberValues(b.bl_values, b.bl_heading.list())) out.push_back(valueColumn(kind, v));
}

bool isOnePath(const std::vector<ItemPath>& p, const std::string& name) {
    return p.size() == 1 && p[0].isName() && p[0].name() == name;
}

bool isTwoNames(const std::vector<ItemPath>& p, const std::string& first, const std::string& second) {
    return p.size() == 2 && p[0].isName() && p[0].name() == first && p[1].isName() && p[1].name() == second;
}

}  // namespace

// The order is shared with CellReader::Source: a name's position is cast to the source of that
// value, so "Pbd" is 0 and "StaPeakbc" is 7, Blank. Adding or moving a name needs the same change
// in the enum.
const std::vector<std::string>& importantColumns() {
    static const std::vector<std::string> names = {"Pbd",       "Phase",    "Startle",  "IsLong",
                                                   "Block",     "Skripttyp", "StaOnset", "StaPeakbc"};
    return names;
}

const std::vector<std::string>& kindNames() {
    static const std::vector<std::string> names = {"Zyg",           "EKG",            "Scl",    "BlinkActivity",
                                                   "BlinkFrequency", "LongZyg",       "LongEKG", "LongScl"};
    return names;
}

std::vector<NumberedValue> numberValues(const RecordValues& values,
                                        const std::vector<std::string>& headings) {
    std::vector<NumberedValue> out;
    out.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        out.emplace_back(static_cast<std::int64_t>(i + 1), i < headings.size() ? headings[i] : std::string());
    return out;
}

// The order of the tests matters. "Mean" of a blink kind must be caught before the general heading
// rule, which would call the column BlinkActivityMean. The number counts only when there is no
// heading, so an unheaded first "BlinkActivity" value becomes BlinkActivity_1, while
// "BlinkFrequency" gets its Response name.
ColumnSpec valueColumn(const std::string& kind, std::int64_t number, const std::string& heading) {
    if ((kind == kBlinkActivity || kind == kBlinkFrequency) && heading == kMean)
        return columnSpec(kind + kResponse, kind, ItemPath::IP_Name(kMean));
    if (kind == kBlinkFrequency && number == 1 && heading.empty())
        return columnSpec(kind + kResponse, kind, ItemPath::IP_Num(1));
    if (!heading.empty()) return columnSpec(kind + heading, kind, ItemPath::IP_Name(heading));
    return columnSpec(kind + "_" + integerText(number), kind, ItemPath::IP_Num(number));
}

ColumnSpec valueColumn(const std::string& kind, const NumberedValue& value) {
    return valueColumn(kind, value.first, value.second);
}

std::vector<ColumnSpec> kindColumns(const std::vector<Baseline>& baselines, const std::vector<std::string>& kinds) {
    std::vector<ColumnSpec> out;
    for (const std::string& kind : kinds) {
        if (const Baseline* b = findColumn(kind, baselines)) {
            appendMeasure(out, kind, *b);
        } else if (kind == kBlinkFrequency) {
            // Its three columns exist even when the row lacks the measure.
            appendBases(out, kind);
            // Number 1 with no heading meets the second rule of valueColumn and gives
            // BlinkFrequencyResponse, read by number.
            out.push_back(valueColumn(kind, 1, std::string()));
        }
    }
    return out;
}

std::vector<ColumnSpec> measureColumns(const NonEdaRow& row) {
    std::vector<ColumnSpec> out;
    // A row whose "Sta" records were renamed by renameStaToCorr has no block here; "Corr", the
    // first of the kinds below, takes that place.
    if (const Baseline* sta = findColumn(kSta, row.f_value)) appendMeasure(out, kSta, *sta);
    std::vector<std::string> kinds{kCorr};
    kinds.insert(kinds.end(), kindNames().begin(), kindNames().end());
    std::vector<ColumnSpec> rest = kindColumns(row.f_value, kinds);
    out.insert(out.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    return out;
}

// Headings can repeat: a "Sta" value headed "Onset" adds a second StaOnset beside the leading one,
// and CellReader reads the row's onset for both.
std::vector<ColumnSpec> headerAndSelectorByRow(const NonEdaRow& row) {
    std::vector<ColumnSpec> out;
    for (const std::string& name : importantColumns()) out.push_back(ColumnSpec{name, {ItemPath::IP_Name(name)}});
    std::vector<ColumnSpec> rest = measureColumns(row);
    out.insert(out.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    return out;
}

CellReader::CellReader(std::vector<ItemPath> path) : source_(Source::Nothing), path_(std::move(path)) {
    // The first sources are those of the leading columns, in their order.
    const std::vector<std::string>& leading = importantColumns();
    static_assert(static_cast<std::size_t>(Source::Blank) == 7, "one source per leading column");
    // The path ["Block"] matches at position 4 and so becomes Source::Block.
    for (std::size_t i = 0; i < leading.size(); ++i) {
        if (isOnePath(path_, leading[i])) {
            source_ = static_cast<Source>(i);
            return;
        }
    }
    // Tested before the general case, which would look for a value headed "Onset" in the record.
    // As a row source it gives the onset even when the row has no "Sta" record.
    if (isTwoNames(path_, kSta, kOnset)) {
        source_ = Source::Onset;
        return;
    }
    // getValue reads only a measure name followed by one item; any other
    // path gives nothing.
    if (path_.size() != 2 || !path_[0].isName()) return;
    // The item is rewritten in the stored path because the heading lookup reads path_[1] when a
    // cell is fetched.
    if (isTwoNames(path_, kBlinkActivity, kResponse)) path_[1] = ItemPath::IP_Name(kMean);
    // The two baseline names win over value headings, so a value headed like one of them cannot be
    // reached by name.
    const ItemPath& item = path_[1];
    if (!item.isName())
        source_ = Source::ValueNumber;
    else if (item.name() == kBase)
        source_ = Source::Base;
    else if (item.name() == kBaseNeu)
        source_ = Source::BaseNeu;
    else
        source_ = Source::ValueHeading;
}

// The pointer refers to the reader's own path, so it must not outlive the reader.
const std::string* CellReader::measure() const {
    switch (source_) {
        case Source::Base:
        case Source::BaseNeu:
        case Source::ValueNumber:
        case Source::ValueHeading: return &path_[0].name();
        default: return nullptr;
    }
}

// A null record is fine for row sources, which return before the record is looked at; for a
// measure it gives a blank cell.
TableValue CellReader::operator()(const NonEdaRow& row) const {
    const std::string* name = measure();
    return (*this)(row, name ? findColumn(*name, row.f_value) : nullptr);
}

CellReader cellValue(const std::vector<ItemPath>& path) { return CellReader(path); }

// Leading columns are matched by heading, not path, so a second column headed StaOnset is kept as
// well.
bool isColumnAlwaysKept(const ColumnSpec& column) {
    const auto& leading = importantColumns();
    if (std::find(leading.begin(), leading.end(), column.heading) != leading.end()) return true;
    return !column.path.empty() && column.path[0].isName() && column.path[0].name() == kBlinkFrequency;
}

// A zero counts as shown; only blanks and empty texts do not.
bool isCellShown(const TableValue& cell) { return !cell.isBlank() && !(cell.isString() && cell.text().empty()); }

bool isColumnNotEmpty(const NonEdaTable& table, const ColumnSpec& column) {
    if (isColumnAlwaysKept(column)) return true;
    // One reader serves the whole column, so the heading position it remembers carries over from
    // row to row. In a table without rows no cell is shown and the column is dropped.
    const CellReader read = cellValue(column.path);
    return std::any_of(table.ft_rows.begin(), table.ft_rows.end(),
                       [&read](const NonEdaRow& row) { return isCellShown(read(row)); });
}

}  // namespace svx
