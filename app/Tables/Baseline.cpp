#include "Tables/Baseline.h"

#include <algorithm>
#include <cstddef>

#include "table/Data/NumberText.h"
#include "table/Tools.h"
#include "xls/Data/Table/XLS.h"

namespace svx {

namespace {

using Cells = TableRow::const_iterator;

std::vector<std::optional<double>> numbersOf(Cells first, Cells last) {
    std::vector<std::optional<double>> out;
    out.reserve(static_cast<std::size_t>(last - first));
    for (; first != last; ++first) out.push_back(fromTableValue<double>(*first));
    return out;
}

// The baseline of a base row: its first cell after the onset, a number.
std::optional<double> baselineOf(Cells first, Cells last) {
    if (first == last) return std::nullopt;
    return fromTableValue<double>(*first);
}

// One data row of a values table, as the join needs it: its cells are read
// only when a base row takes it, straight into the record.
struct ValuesRow {
    Key key;
    std::size_t section;  // its heading list among the table's lists
    const TableRow* row;
};

// The values rows by key. Lookups find the later of rows with equal keys and
// never a key whose onset is not a number.
class ValuesIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit ValuesIndex(const std::vector<ValuesRow>& rows) : rows_(rows) {
        order_.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!hasNaNOnset(rows[i].key)) order_.push_back(i);
        const auto less = [this](std::size_t a, std::size_t b) { return rows_[a].key < rows_[b].key; };
        // An exported table is already in key order: then there is nothing to sort.
        if (!std::is_sorted(order_.begin(), order_.end(), less)) std::stable_sort(order_.begin(), order_.end(), less);
    }

    // The position among the rows of the last row whose key equals k, or npos.
    std::size_t find(const Key& k) {
        if (hasNaNOnset(k)) return npos;
        std::size_t at = npos;
        // The base table usually lists its events in the values table's order:
        // the key after the last one found is tried before a search.
        if (next_ < order_.size() && keyAt(next_) == k) {
            at = next_;
        } else {
            const auto it = std::upper_bound(order_.begin(), order_.end(), k,
                                             [this](const Key& key, std::size_t i) { return key < rows_[i].key; });
            if (it == order_.begin()) return npos;
            at = static_cast<std::size_t>(it - order_.begin()) - 1;
            if (!(keyAt(at) == k)) return npos;
        }
        while (at + 1 < order_.size() && keyAt(at + 1) == k) ++at;  // the later of equal keys
        next_ = at + 1;
        return order_[at];
    }

private:
    const Key& keyAt(std::size_t i) const { return rows_[order_[i]].key; }

    const std::vector<ValuesRow>& rows_;
    std::vector<std::size_t> order_;  // the rows with a numeric onset, by key; equal keys in row order
    std::size_t next_ = 0;            // where the last search ended
};

// The first sheet of a decoded workbook; the reader's failure raised.
std::optional<Table> firstSheetOrRaise(const std::string& path) {
    Failable<std::vector<Table>> book = decodeXlsIO(path);
    if (book.isFail()) throw BaselineReadError(book.error().message());
    std::vector<Table>& sheets = book.value();
    if (sheets.empty()) return std::nullopt;
    return std::move(sheets.front());
}

}  // namespace

std::string show(const ItemPath& step) {
    if (step.isName()) return "IP_Name " + showsPrec(11, step.name(), std::string());
    return "IP_Num " + showsPrec(11, step.num(), std::string());
}

std::size_t headingPosition(const Headings& headings, const std::string& name) {
    return findHeading(headings, name).value_or(std::string::npos);
}

std::optional<double> blGetValue(const ItemPath& step, const Baseline& baseline) {
    if (step.isName()) {
        if (step.name() == kBase) return baseline.bl_baseline;
        if (step.name() == kBaseNeu) return baseline.bl_baseline_corrected;
        return valueAtHeading(baseline, headingPosition(baseline.bl_heading, step.name()));
    }
    return valueAtNumber(baseline, step.num());
}

std::optional<double> getValue(const std::vector<Baseline>& baselines, const std::vector<ItemPath>& path) {
    if (path.size() != 2 || !path[0].isName()) return std::nullopt;
    const Baseline* b = findColumn(path[0].name(), baselines);
    if (b == nullptr) return std::nullopt;
    return blGetValue(path[1], *b);
}

std::vector<ItemPath> getItemPath(const std::string& text) {
    std::vector<ItemPath> out;
    for (const std::string& piece : splitWith([](char c) { return c == '$'; }, text)) {
        const auto readings = readIntegerText(piece);
        if (readings.size() == 1)
            out.push_back(ItemPath::IP_Num(readings.front().value));
        else
            out.push_back(ItemPath::IP_Name(piece));
    }
    return out;
}

const Baseline* findColumn(const std::string& name, const std::vector<Baseline>& baselines) {
    for (const Baseline& b : baselines) {
        if (b.bl_name == name) return &b;
    }
    return nullptr;
}

std::optional<Baseline> FromTableRow<Baseline>::fromTableRow(const TableRow& row) {
    const std::optional<double> base = baselineOf(row.begin(), row.end());
    if (!base) return std::nullopt;
    return Baseline{std::string(), *base, std::nullopt, {}, {}};
}

std::optional<BaselineHelper> FromTableRow<BaselineHelper>::fromTableRow(const TableRow& row) {
    return BaselineHelper{{}, numbersOf(row.begin(), row.end())};
}

std::optional<BaselineHelper> FromTableRow<BaselineHelper>::fromTableRowWithHeading(
    const std::vector<std::string>& headings, const TableRow& row) {
    return BaselineHelper{headings, numbersOf(row.begin(), row.end())};
}

void joinBaselineInto(const std::string& name, const std::optional<Table>& baseSheet,
                      const std::optional<Table>& valuesSheet, RecordSlots slots) {
    std::vector<ValuesRow> values;
    std::vector<Headings> sections;  // the values table's heading lists, each once
    if (valuesSheet) {
        values.reserve(valuesSheet->size());
        walkKeyTable(*valuesSheet, [&](const Key& k, const Headings& headings, const TableRow& row) {
            if (sections.empty() || headings.identity() != sections.back().identity()) sections.push_back(headings);
            values.push_back(ValuesRow{k, sections.size() - 1, &row});
            return true;
        });
    }
    if (!baseSheet) return;
    ValuesIndex index(values);
    walkKeyTable(*baseSheet, [&](const Key& k, const Headings&, const TableRow& row) {
        // The baseline: the first cell after the onset, a number.
        double base = 0.0;
        if (row.size() < 2 || !detail::readCellDecimal(row[1], base)) return false;
        Baseline* b = slots(k);
        if (b == nullptr) return true;
        b->bl_name = name;
        b->bl_baseline = base;
        if (const std::size_t m = index.find(k); m != ValuesIndex::npos) {
            const ValuesRow& v = values[m];
            for (auto c = v.row->begin() + 1; c != v.row->end(); ++c) {
                double x = 0.0;
                if (detail::readCellDecimal(*c, x))
                    b->bl_values.push_back(x);
                else
                    b->bl_values.pushAbsent();
            }
            b->bl_heading = sections[v.section];
        }
        return true;
    });
}

std::vector<std::pair<Key, Baseline>> joinBaseline(const std::string& name, const std::optional<Table>& baseSheet,
                                                   const std::optional<Table>& valuesSheet) {
    std::vector<std::pair<Key, Baseline>> out;
    if (baseSheet) out.reserve(baseSheet->size());
    auto slot = [&out](const Key& k) { return &out.emplace_back(k, Baseline{}).second; };
    joinBaselineInto(name, baseSheet, valuesSheet, slot);
    return out;
}

void loadBaselineInto(const std::string& name, const std::string& baseFile, const std::string& valuesFile,
                      RecordSlots slots) {
    const std::optional<Table> baseSheet = firstSheetOrRaise(baseFile);
    const std::optional<Table> valuesSheet = firstSheetOrRaise(valuesFile);
    joinBaselineInto(name, baseSheet, valuesSheet, slots);
}

std::vector<std::pair<Key, Baseline>> loadBaseline(const std::string& name, const std::string& baseFile,
                                                   const std::string& valuesFile) {
    const std::optional<Table> baseSheet = firstSheetOrRaise(baseFile);
    const std::optional<Table> valuesSheet = firstSheetOrRaise(valuesFile);
    return joinBaseline(name, baseSheet, valuesSheet);
}

}  // namespace svx
