#pragma once
// One line of a subject's final NonEDA table: a stimulus event (its key), the
// subject id, the classification the table builder works out (phase, startle
// code, block, script, long-interval flag) and the measures' records for the
// event, the most recently attached first. Rows are plain values: the table
// builder owns its rows and sets their fields in place, step by step; the
// single-row operations below take a row and return the changed row.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Tables/Baseline.h"
#include "Tables/Key.h"

namespace svx {

// The stimulus code of a startle probe, which is also the startle code such
// a row carries (and the one the "Startle" column of a finished table shows).
constexpr std::int64_t kStartleProbe = 8;

struct NonEdaRow {
    Key f_key;                              // the event; never changes
    std::string f_pbd;                      // the subject id; never changes
    std::optional<std::int64_t> f_phase;
    std::optional<std::int64_t> f_startle;  // kStartleProbe on a startle probe, 0 otherwise
    std::optional<std::int64_t> f_block;
    std::optional<std::string> f_script;
    std::optional<bool> f_isLong;
    // The measures' records, newest first; a name may repeat (the first hides
    // the rest). While the table builder gathers them into its row map they
    // stand oldest first, and it turns them around as it sorts the rows.
    std::vector<Baseline> f_value;

    // Field by field; onsets and values compare numerically (NaN equals nothing).
    friend bool operator==(const NonEdaRow&, const NonEdaRow&) = default;
};

struct NonEdaTable {
    std::vector<NonEdaRow> ft_rows;

    friend bool operator==(const NonEdaTable&, const NonEdaTable&) = default;
};

// A row of the event with nothing classified and no measure.
NonEdaRow newRowFromKey(const std::string& pbd, const Key& key);

// The row with the record put in front of its measures.
NonEdaRow addValue(Baseline baseline, NonEdaRow row);

// Whether the row's startle code is present and equal to the code.
bool isStartle(std::int64_t code, const NonEdaRow& row);

// The onset and the stimulus code of the row's event.
inline double f_time(const NonEdaRow& row) { return row.f_key.k_time; }
inline std::int64_t f_stimulus(const NonEdaRow& row) { return row.f_key.k_stimulus; }

}  // namespace svx
