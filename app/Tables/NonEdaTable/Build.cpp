#include "Tables/NonEdaTable/Build.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Tables/BlockDetector.h"
#include "table/Control/ErrorCause.h"
#include "table/Control/Failable.h"
#include "table/Tools.h"

namespace svx {

namespace {

constexpr std::int64_t kScriptStart = 1;  // carries the scripts, phase-1 references
constexpr std::int64_t kRest = 2;         // phase-2 rows
constexpr std::int64_t kBlockMark = 4;
// How long after its reference a phase-2 row may come to be corrected from
// it, in the unit of the key tables' onsets (seconds).
constexpr double kWindow = 45.0;

// The index of the current reference row while no row is one.
constexpr std::size_t kNoReference = static_cast<std::size_t>(-1);

const char* const kNoTable = "Es wurde keine Tabelle für die Eingabe angegeben.";

TableFailure fileNotFound(const std::string& what) {
    return teFail(teFromErrorCause(ErrorCause::FileNotFound(what)));
}

// The mask of the first file a pair lacks.
const std::string& missingMask(const TablePair& p) { return p.tp_file1 ? p.tp_fileMask2 : p.tp_fileMask1; }

bool hasBothFiles(const TablePair& p) { return p.tp_file1.has_value() && p.tp_file2.has_value(); }

// The pairs in the order they are loaded: the base pair (the first required
// one, null when there is none), then the other required pairs, then the
// optional ones, each in configuration order.
struct PairOrder {
    const TablePair* base = nullptr;
    std::vector<const TablePair*> later;
};

PairOrder pairOrder(const std::vector<TablePair>& pairs) {
    PairOrder order;
    for (const TablePair& p : pairs) {
        if (p.tp_type != PairType::Required) continue;
        if (!order.base)
            order.base = &p;
        else
            order.later.push_back(&p);
    }
    for (const TablePair& p : pairs)
        if (p.tp_type == PairType::Optional) order.later.push_back(&p);
    return order;
}

// Loads the later pairs one after the other, each attached as it is read.
// The first pair that lacks a file (and is not an optional pair lacking
// both) ends the walk; the pairs read before it leave no trace.
Failable<RowMap> loadLaterPairs(RowMap rows, const std::vector<const TablePair*>& later) {
    auto slot = [&rows](const Key& k) { return rows.attach(k); };
    for (const TablePair* p : later) {
        if (hasBothFiles(*p)) {
            loadBaselineInto(p->tp_name, *p->tp_file1, *p->tp_file2, slot);
        } else if (p->tp_type == PairType::Optional && !p->tp_file1 && !p->tp_file2) {
            continue;
        } else {
            return Fail(ErrorCause::FileNotFound(missingMask(*p)));
        }
    }
    return OK(std::move(rows));
}

// The number of rows of stimulus code 1.
std::int64_t countScriptStarts(const std::vector<NonEdaRow>& rows) {
    return std::count_if(rows.begin(), rows.end(), [](const NonEdaRow& r) { return f_stimulus(r) == kScriptStart; });
}

bool sameScript(const NonEdaRow& a, const NonEdaRow& b) { return a.f_script == b.f_script; }

bool hasPhase(const NonEdaRow& r, std::int64_t phase) { return r.f_phase && *r.f_phase == phase; }

void fillOwn(NonEdaRow& r) {
    for (Baseline& b : r.f_value) fillCorrectedFromBase(b);
}

void fillFrom(const std::vector<Baseline>& reference, NonEdaRow& r) {
    for (Baseline& b : r.f_value) correctFromReference(reference, b);
}

}  // namespace

// ---- loading ----------------------------------------------------------------------

TableResult<NonEdaTable> loadNonEdaTables(const TableConfig& config) {
    const PairOrder pairs = pairOrder(config.tc_table_pairs);
    if (!pairs.base) return fileNotFound(kNoTable);
    if (!hasBothFiles(*pairs.base)) return fileNotFound(missingMask(*pairs.base));

    RowMap first;
    // Room for the records of the pairs that can be read: an optional pair
    // without files adds none (and a pair that lacks one file ends the load).
    const std::size_t pairCount =
        1 + static_cast<std::size_t>(std::count_if(pairs.later.begin(), pairs.later.end(),
                                                   [](const TablePair* p) { return hasBothFiles(*p); }));
    auto slot = [&](const Key& k) { return firstRowSlot(first, config.tc_pbd, pairCount, k); };
    loadBaselineInto(pairs.base->tp_name, *pairs.base->tp_file1, *pairs.base->tp_file2, slot);
    Failable<RowMap> loaded = loadLaterPairs(std::move(first), pairs.later);
    if (loaded.isFail()) return teFail(teFromErrorCause(loaded.error()));
    std::vector<NonEdaRow> rows = rowsByOnset(std::move(loaded.value()));
    const std::int64_t scriptStarts = countScriptStarts(rows);

    if (config.tc_script.empty()) return teOk(NonEdaTable{std::move(rows)});
    const auto scripts = static_cast<std::int64_t>(config.tc_script.size());
    if (scriptStarts != scripts) return teFail(TableError::TeMismatchNumberOfScripts(scripts, scriptStarts));
    return teOk(NonEdaTable{processRows(std::move(rows), config.tc_script, config.tc_addPhase3OnPase4AndStimulus8,
                                        config.tc_setStartleToZero, config.tc_renameStaToCorr)});
}

Baseline* firstRowSlot(RowMap& rows, const std::string& pbd, std::size_t pairs, const Key& k) {
    NonEdaRow& r = rows.put(k, newRowFromKey(pbd, k));
    r.f_value.reserve(pairs);
    return &r.f_value.emplace_back();
}

std::vector<NonEdaRow> rowsByOnset(RowMap rows) {
    std::vector<NonEdaRow> sorted = rows.takeRowsSortedBy([](const NonEdaRow& r) { return f_time(r); });
    for (NonEdaRow& row : sorted) std::reverse(row.f_value.begin(), row.f_value.end());
    return sorted;
}

std::vector<NonEdaRow> processRows(std::vector<NonEdaRow> rows, const std::vector<std::string>& scripts,
                                   bool addPhase3, bool startleToZero, bool renameSta) {
    rows = assignScripts(std::move(rows), scripts);
    rows = fillScripts(std::move(rows));
    rows = markLongRows(std::move(rows));
    rows = setPhaseAndStartle(std::move(rows));
    rows = numberBlocks(std::move(rows));
    rows = correctBaselines(0, std::move(rows));
    rows = correctBaselines(kStartleProbe, std::move(rows));
    rows = correctFromStimulusOne(std::move(rows));
    if (addPhase3)
        for (NonEdaRow& r : rows) r = addPhase3OnPase4AndStimulus8(std::move(r));
    if (startleToZero)
        for (NonEdaRow& r : rows) r = setStartleToZero(std::move(r));
    if (renameSta)
        for (NonEdaRow& r : rows) r = renameStaToCorr(std::move(r));
    return rows;
}

// ---- scripts, long rows, phase and startle ---------------------------------------

std::vector<NonEdaRow> assignScripts(std::vector<NonEdaRow> rows, const std::vector<std::string>& scripts) {
    if (scripts.empty()) return rows;
    std::size_t next = 0;
    for (NonEdaRow& r : rows) {
        if (f_stimulus(r) != kScriptStart) continue;
        r.f_script = scripts[next];
        next = (next + 1) % scripts.size();
    }
    return rows;
}

std::vector<NonEdaRow> fillScripts(std::vector<NonEdaRow> rows) {
    std::optional<std::string> last;
    for (NonEdaRow& r : rows) {
        if (r.f_script)
            last = r.f_script;
        else
            r.f_script = last;
    }
    return rows;
}

std::vector<NonEdaRow> markLongRows(std::vector<NonEdaRow> rows) {
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const std::int64_t c = f_stimulus(rows[i]);
        const std::int64_t d = f_stimulus(rows[i + 1]);
        if (c == kStartleProbe || d == kStartleProbe)
            rows[i].f_isLong = false;
        else if ((c == kScriptStart && (d == kRest || d == kBlockMark)) || (c == kRest && d == kBlockMark))
            rows[i].f_isLong = true;
    }
    return rows;
}

std::vector<NonEdaRow> setPhaseAndStartle(std::vector<NonEdaRow> rows) {
    std::optional<std::int64_t> previous;
    for (NonEdaRow& r : rows) {
        const std::int64_t c = f_stimulus(r);
        if (c == kStartleProbe) {
            r.f_phase = previous;
            r.f_startle = kStartleProbe;
        } else {
            r.f_phase = c;
            r.f_startle = 0;
            previous = c;
        }
    }
    return rows;
}

// ---- blocks ---------------------------------------------------------------------

std::vector<NonEdaRow> numberBlocks(std::vector<NonEdaRow> rows) {
    BlockDetector walking = blockDetectNew(0);
    // The look-ahead from a row steps on while a first 4 is pending and stops
    // at the row that settles it. Every row up to that one sees the same
    // pending pair and so the same outcome: it is looked up once per pending
    // pair, which keeps the numbering linear however many rows lie between
    // the two 4s.
    std::size_t settledAt = 0;  // rows before this index share `ahead`
    BlockDetector ahead = walking;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i >= settledAt) {
            std::size_t stepped = 0;
            ahead = detectorPreview(
                [&stepped](const NonEdaRow& r) {
                    ++stepped;
                    return f_stimulus(r);
                },
                rows.begin() + static_cast<std::ptrdiff_t>(i), rows.end(), walking);
            settledAt = i + stepped;
        }
        rows[i].f_block = ahead.bt_blockNr;
        walking = blockDetectStep(f_stimulus(rows[i]), walking);
    }
    return rows;
}

// ---- corrections ------------------------------------------------------------------

void fillCorrectedFromBase(Baseline& b) {
    if (!b.bl_baseline_corrected) b.bl_baseline_corrected = b.bl_baseline;
}

void correctFromReference(const std::vector<Baseline>& reference, Baseline& b) {
    if (b.bl_baseline_corrected) return;
    if (const Baseline* first = findColumn(b.bl_name, reference)) b.bl_baseline_corrected = first->bl_baseline;
}

std::vector<NonEdaRow> correctBaselines(std::int64_t startleCode, std::vector<NonEdaRow> rows) {
    // The reference is a row already emitted; its names and baselines, the
    // only fields a correction reads, are those it entered with.
    std::size_t ref = kNoReference;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        NonEdaRow& r = rows[i];
        if (hasPhase(r, 1)) {
            if (isStartle(startleCode, r)) {
                fillOwn(r);
                ref = i;
            }
            continue;  // another phase-1 row keeps the reference
        }
        if (!hasPhase(r, 2)) {
            ref = kNoReference;
            continue;
        }
        if (ref == kNoReference) continue;
        const NonEdaRow& reference = rows[ref];
        // Taken in this order and never made absolute; an onset that is not
        // a number gives no difference inside the window.
        const double difference = f_time(r) - f_time(reference);
        if (!sameScript(r, reference) || !(difference <= kWindow)) {
            ref = kNoReference;
        } else if (isStartle(startleCode, r)) {
            fillFrom(reference.f_value, r);
            ref = kNoReference;
        }
    }
    return rows;
}

std::vector<NonEdaRow> correctFromStimulusOne(std::vector<NonEdaRow> rows) {
    std::size_t ref = kNoReference;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        NonEdaRow& r = rows[i];
        if (hasPhase(r, 1)) {
            if (isStartle(0, r)) ref = i;
            continue;
        }
        if (!hasPhase(r, 2)) {
            fillOwn(r);
            ref = kNoReference;
            continue;
        }
        if (!isStartle(kStartleProbe, r) || ref == kNoReference) continue;
        if (sameScript(r, rows[ref]))
            fillFrom(rows[ref].f_value, r);
        else
            ref = kNoReference;
    }
    return rows;
}

// ---- options ------------------------------------------------------------------------

NonEdaRow addPhase3OnPase4AndStimulus8(NonEdaRow row) {
    if (isStartle(kStartleProbe, row) && hasPhase(row, 4)) {
        row.f_phase = 3;
        row.f_startle = 0;
    }
    return row;
}

NonEdaRow setStartleToZero(NonEdaRow row) {
    row.f_startle = 0;
    return row;
}

NonEdaRow renameStaToCorr(NonEdaRow row) {
    for (Baseline& b : row.f_value)
        if (b.bl_name == "Sta") b.bl_name = "Corr";
    return row;
}

}  // namespace svx
