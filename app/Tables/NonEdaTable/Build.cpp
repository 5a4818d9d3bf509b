#include "Tables/NonEdaTable/Build.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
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
constexpr std::int64_t kProbe = 8;        // startle probe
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

using Entries = std::vector<std::pair<Key, Baseline>>;

// Reads the later pairs one after the other. The first pair that lacks a file
// (and is not an optional pair lacking both) ends the walk; the pairs read
// before it leave no trace.
Failable<std::vector<Entries>> loadLaterPairs(const std::vector<const TablePair*>& later) {
    std::vector<Entries> out;
    out.reserve(later.size());
    for (const TablePair* p : later) {
        if (hasBothFiles(*p)) {
            out.push_back(loadBaseline(p->tp_name, *p->tp_file1, *p->tp_file2));
        } else if (p->tp_type == PairType::Optional && !p->tp_file1 && !p->tp_file2) {
            continue;
        } else {
            return Fail(ErrorCause::FileNotFound(missingMask(*p)));
        }
    }
    return OK(std::move(out));
}

// The rows of the base pair's entries. Entries of equal keys share one row,
// the last such entry's (its record replaces the earlier ones'); an entry
// whose onset is not a number equals nothing and has a row of its own. A row
// is named by the index of the entry that owns it.
class BaseRows {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit BaseRows(const Entries& base) : owner_(base.size()) {
        std::vector<std::size_t> byKey;
        byKey.reserve(base.size());
        for (std::size_t i = 0; i < base.size(); ++i) {
            owner_[i] = i;
            if (!hasNaNOnset(base[i].first)) byKey.push_back(i);
        }
        const auto less = [&base](std::size_t a, std::size_t b) { return base[a].first < base[b].first; };
        // An exported table is already in key order: then there is nothing to sort.
        if (!std::is_sorted(byKey.begin(), byKey.end(), less)) std::stable_sort(byKey.begin(), byKey.end(), less);
        // A run of equal keys belongs to its last entry (the sort is stable).
        for (std::size_t a = 0; a < byKey.size();) {
            std::size_t b = a + 1;
            while (b < byKey.size() && base[byKey[b]].first == base[byKey[a]].first) ++b;
            for (std::size_t k = a; k < b; ++k) owner_[byKey[k]] = byKey[b - 1];
            keys_.emplace_back(base[byKey[a]].first, byKey[b - 1]);
            a = b;
        }
    }

    // The row every entry belongs to.
    std::size_t ownerOf(std::size_t entry) const { return owner_[entry]; }

    // The row of a key equal to k, or npos; never found for a NaN onset.
    std::size_t find(const Key& k) {
        if (hasNaNOnset(k)) return npos;
        // A later table usually lists its events in the base table's order:
        // the key after the last one found is tried before a search.
        if (next_ < keys_.size() && keys_[next_].first == k) return keys_[next_++].second;
        const auto it = std::lower_bound(keys_.begin(), keys_.end(), k,
                                         [](const std::pair<Key, std::size_t>& s, const Key& key) { return s.first < key; });
        if (it == keys_.end() || !(it->first == k)) return npos;
        next_ = static_cast<std::size_t>(it - keys_.begin()) + 1;
        return it->second;
    }

private:
    std::vector<std::size_t> owner_;
    std::vector<std::pair<Key, std::size_t>> keys_;  // one per distinct numeric key, in key order
    std::size_t next_ = 0;
};

// Where the later pairs' records go: for each base row, the (pair, entry)
// records it takes, newest first (the later pair first, and within a pair
// the later entry first). Records whose key has no row are dropped.
struct Attached {
    std::vector<std::size_t> start;                        // per row; the row's records end at the next row's start
    std::vector<std::pair<std::size_t, std::size_t>> at;   // (pair, entry)
};

Attached attach(BaseRows& rows, std::size_t rowCount, const std::vector<Entries>& later) {
    std::vector<std::vector<std::size_t>> target(later.size());
    std::vector<std::size_t> count(rowCount + 1, 0);
    for (std::size_t p = 0; p < later.size(); ++p) {
        target[p].reserve(later[p].size());
        for (const auto& e : later[p]) {
            const std::size_t r = rows.find(e.first);
            target[p].push_back(r);
            if (r != BaseRows::npos) ++count[r];
        }
    }
    Attached a;
    a.start.assign(rowCount + 1, 0);
    for (std::size_t r = 0; r < rowCount; ++r) a.start[r + 1] = a.start[r] + count[r];
    a.at.resize(a.start[rowCount]);
    // Filled from each row's end, oldest first, so that they read newest first.
    std::vector<std::size_t> end(a.start.begin() + 1, a.start.end());
    for (std::size_t p = 0; p < later.size(); ++p)
        for (std::size_t e = 0; e < target[p].size(); ++e)
            if (const std::size_t r = target[p][e]; r != BaseRows::npos) a.at[--end[r]] = {p, e};
    return a;
}

bool sameScript(const NonEdaRow& a, const NonEdaRow& b) { return a.f_script == b.f_script; }

bool hasPhase(const NonEdaRow& r, std::int64_t phase) { return r.f_phase && *r.f_phase == phase; }
bool hasStartle(const NonEdaRow& r, std::int64_t code) { return r.f_startle && *r.f_startle == code; }

void fillOwn(NonEdaRow& r) {
    for (Baseline& b : r.f_value) b = fillCorrectedFromBase(std::move(b));
}

void fillFrom(const std::vector<Baseline>& reference, NonEdaRow& r) {
    for (Baseline& b : r.f_value) b = correctFromReference(reference, std::move(b));
}

}  // namespace

// ---- loading ----------------------------------------------------------------------

TableResult<NonEdaTable> loadNonEdaTables(const TableConfig& config) {
    std::vector<const TablePair*> later;
    const TablePair* base = nullptr;
    for (const TablePair& p : config.tc_table_pairs) {
        if (p.tp_type != PairType::Required) continue;
        if (!base)
            base = &p;
        else
            later.push_back(&p);
    }
    for (const TablePair& p : config.tc_table_pairs)
        if (p.tp_type == PairType::Optional) later.push_back(&p);

    if (!base) return fileNotFound(kNoTable);
    if (!hasBothFiles(*base)) return fileNotFound(missingMask(*base));

    Entries entries = loadBaseline(base->tp_name, *base->tp_file1, *base->tp_file2);
    std::int64_t stimulusOne = 0;
    for (const auto& e : entries)
        if (e.first.k_stimulus == kScriptStart) ++stimulusOne;

    Failable<std::vector<Entries>> loaded = loadLaterPairs(later);
    if (loaded.isFail()) return teFail(teFromErrorCause(loaded.error()));
    std::vector<Entries>& records = loaded.value();

    BaseRows owners(entries);
    const Attached attached = attach(owners, entries.size(), records);

    // The finished table has one row per entry of the base pair in onset
    // order; the sort keeps the pair's order among equal onsets and puts
    // onsets that are not numbers last.
    std::vector<std::size_t> byOnset(entries.size());
    std::iota(byOnset.begin(), byOnset.end(), std::size_t{0});
    byOnset = qSortBy([&entries](std::size_t i) { return entries[i].first.k_time; }, std::move(byOnset));

    // Each row is built once, in onset order, its records moved straight to
    // their place (newest first, the base pair's last); a row that entries
    // of equal keys share is copied for all but its last entry.
    std::vector<std::size_t> uses(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) ++uses[owners.ownerOf(i)];
    std::vector<std::optional<NonEdaRow>> shared(entries.size());
    auto build = [&](std::size_t r) {
        NonEdaRow row = newRowFromKey(config.tc_pbd, entries[r].first);
        row.f_value.reserve(attached.start[r + 1] - attached.start[r] + 1);
        for (std::size_t k = attached.start[r]; k < attached.start[r + 1]; ++k) {
            const auto [p, e] = attached.at[k];
            row.f_value.push_back(std::move(records[p][e].second));
        }
        row.f_value.push_back(std::move(entries[r].second));
        return row;
    };
    std::vector<NonEdaRow> rows;
    rows.reserve(entries.size());
    for (std::size_t i : byOnset) {
        const std::size_t r = owners.ownerOf(i);
        if (!shared[r] && uses[r] == 1) {
            rows.push_back(build(r));
            continue;
        }
        if (!shared[r]) shared[r] = build(r);
        if (--uses[r] == 0)
            rows.push_back(std::move(*shared[r]));
        else
            rows.push_back(*shared[r]);
    }

    if (config.tc_script.empty()) return teOk(NonEdaTable{std::move(rows)});

    const auto scripts = static_cast<std::int64_t>(config.tc_script.size());
    if (stimulusOne != scripts) return teFail(TableError::TeMismatchNumberOfScripts(scripts, stimulusOne));

    return teOk(NonEdaTable{processRows(std::move(rows), config.tc_script, config.tc_addPhase3OnPase4AndStimulus8,
                                        config.tc_setStartleToZero, config.tc_renameStaToCorr)});
}

std::vector<NonEdaRow> processRows(std::vector<NonEdaRow> rows, const std::vector<std::string>& scripts,
                                   bool addPhase3, bool startleToZero, bool renameSta) {
    rows = assignScripts(std::move(rows), scripts);
    rows = fillScripts(std::move(rows));
    rows = markLongRows(std::move(rows));
    rows = setPhaseAndStartle(std::move(rows));
    rows = numberBlocks(std::move(rows));
    rows = correctBaselines(0, std::move(rows));
    rows = correctBaselines(kProbe, std::move(rows));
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
        if (c == kProbe || d == kProbe)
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
        if (c == kProbe) {
            r.f_phase = previous;
            r.f_startle = kProbe;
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

Baseline fillCorrectedFromBase(Baseline b) {
    if (!b.bl_baseline_corrected) b.bl_baseline_corrected = b.bl_baseline;
    return b;
}

Baseline correctFromReference(const std::vector<Baseline>& reference, Baseline b) {
    if (b.bl_baseline_corrected) return b;
    for (const Baseline& r : reference) {
        if (r.bl_name == b.bl_name) {
            b.bl_baseline_corrected = r.bl_baseline;
            break;
        }
    }
    return b;
}

std::vector<NonEdaRow> correctBaselines(std::int64_t startleCode, std::vector<NonEdaRow> rows) {
    // The reference is a row already emitted; its names and baselines, the
    // only fields a correction reads, are those it entered with.
    std::size_t ref = kNoReference;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        NonEdaRow& r = rows[i];
        if (hasPhase(r, 1)) {
            if (hasStartle(r, startleCode)) {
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
        } else if (hasStartle(r, startleCode)) {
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
            if (hasStartle(r, 0)) ref = i;
            continue;
        }
        if (!hasPhase(r, 2)) {
            fillOwn(r);
            ref = kNoReference;
            continue;
        }
        if (!hasStartle(r, kProbe) || ref == kNoReference) continue;
        if (sameScript(r, rows[ref]))
            fillFrom(rows[ref].f_value, r);
        else
            ref = kNoReference;
    }
    return rows;
}

// ---- options ------------------------------------------------------------------------

NonEdaRow addPhase3OnPase4AndStimulus8(NonEdaRow row) {
    if (hasStartle(row, kProbe) && hasPhase(row, 4)) {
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
