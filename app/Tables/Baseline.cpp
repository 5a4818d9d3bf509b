#include "Tables/Baseline.h"

#include <map>

#include "table/Data/NumberText.h"
#include "table/Tools.h"
#include "xls/Data/Table/XLS.h"

namespace svx {

namespace {

const std::string kBase = "Base";
const std::string kBaseNeu = "Base_Neu";

std::vector<std::optional<double>> numbersOf(const TableRow& row) {
    std::vector<std::optional<double>> out;
    out.reserve(row.size());
    for (const TableValue& cell : row) out.push_back(fromTableValue<double>(cell));
    return out;
}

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

std::optional<double> blGetValue(const ItemPath& step, const Baseline& baseline) {
    if (step.isName()) {
        if (step.name() == kBase) return baseline.bl_baseline;
        if (step.name() == kBaseNeu) return baseline.bl_baseline_corrected;
        const size_t n = std::min(baseline.bl_heading.size(), baseline.bl_values.size());
        for (size_t i = 0; i < n; ++i) {
            if (baseline.bl_heading[i] == step.name()) return baseline.bl_values[i];
        }
        return std::nullopt;
    }
    const std::int64_t n = step.num();
    if (n < 1 || static_cast<std::uint64_t>(n) > baseline.bl_values.size()) return std::nullopt;
    return baseline.bl_values[static_cast<size_t>(n - 1)];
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
    if (row.empty()) return std::nullopt;
    const std::optional<double> base = fromTableValue<double>(row.front());
    if (!base) return std::nullopt;
    return Baseline{std::string(), *base, std::nullopt, {}, {}};
}

std::optional<BaselineHelper> FromTableRow<BaselineHelper>::fromTableRow(const TableRow& row) {
    return BaselineHelper{{}, numbersOf(row)};
}

std::optional<BaselineHelper> FromTableRow<BaselineHelper>::fromTableRowWithHeading(
    const std::vector<std::string>& headings, const TableRow& row) {
    return BaselineHelper{headings, numbersOf(row)};
}

std::vector<std::pair<Key, Baseline>> joinBaseline(const std::string& name, const std::optional<Table>& baseSheet,
                                                   const std::optional<Table>& valuesSheet) {
    // The values index: a later row replaces an earlier one of an equal key.
    // A key whose onset is not a number equals nothing, so it is left out.
    std::map<Key, BaselineHelper> index;
    if (valuesSheet) {
        auto values = fromKeyTable(
            [](const std::vector<std::string>& h, const TableRow& cells) {
                return FromTableRow<BaselineHelper>::fromTableRowWithHeading(h, cells);
            },
            *valuesSheet);
        for (auto& [key, helper] : values) {
            if (hasNaNOnset(key)) continue;
            index.insert_or_assign(key, std::move(helper));
        }
    }
    std::vector<std::pair<Key, Baseline>> out;
    if (!baseSheet) return out;
    auto bases = fromKeyTable(
        [](const std::vector<std::string>& h, const TableRow& cells) {
            return FromTableRow<Baseline>::fromTableRowWithHeading(h, cells);
        },
        *baseSheet);
    out.reserve(bases.size());
    for (auto& [key, base] : bases) {
        Baseline b{name, base.bl_baseline, std::nullopt, {}, {}};
        const auto it = findKey(index, key);
        if (it != index.end()) {
            b.bl_values = it->second.values;
            b.bl_heading = it->second.headings;
        }
        out.emplace_back(key, std::move(b));
    }
    return out;
}

std::vector<std::pair<Key, Baseline>> loadBaseline(const std::string& name, const std::string& baseFile,
                                                   const std::string& valuesFile) {
    const std::optional<Table> baseSheet = firstSheetOrRaise(baseFile);
    const std::optional<Table> valuesSheet = firstSheetOrRaise(valuesFile);
    return joinBaseline(name, baseSheet, valuesSheet);
}

}  // namespace svx
