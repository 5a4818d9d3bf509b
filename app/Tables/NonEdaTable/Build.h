#pragma once
// Building a subject's NonEDA table: the measure tables of every configured
// pair are loaded into one row per stimulus event of the first required pair,
// put in onset order and, when the subject has a script list of the right
// length, given their script, long-measure flag, phase, startle code and
// block, their corrected baselines ("Base_Neu") and the three options.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Tables/Baseline.h"
#include "Tables/Config.h"
#include "Tables/NonEdaTable/Mapping.h"
#include "Tables/NonEdaTable/Row.h"
#include "Tables/TableError.h"

namespace svx {

// The subject's NonEDA table, or the first failure met:
//   no required pair                     file not found: Es wurde keine Tabelle ...
//   a pair lacks one of its files        file not found: <mask of the missing file>
//     (an optional pair lacking both is skipped)
//   scripts given, but not one per code-1 event
//                                        Die Anzahl der Skripte (n) passt nicht ...
// The base pair is the first required pair; the later pairs are the other
// required ones, then the optional ones, each in configuration order. The
// base pair's files are checked before anything is read; a later pair is
// checked in its turn, after the pairs before it were read. A workbook the
// reader refuses raises UserError, as the baseline loader does, and a file
// that cannot be read raises the file system's failure.
TableResult<NonEdaTable> loadNonEdaTables(const TableConfig& config);

// ---- the rows as loaded ---------------------------------------------------------

// Where the records of the table pairs go (the slots of a join, see
// RecordSlots): a row map with one row per record of the base pair, with
// room for the records of `pairs` pairs, so attaching allocates nothing. The
// rooms are taken in the base table's order, which the later tables share:
// attaching then writes memory in order. While the map gathers them, a row's
// records stand oldest first: a record of a later pair goes after those
// already there (RowMap::attach).
//
// A record of the base pair: the first record of a new row for its key (a
// later record of an equal key replaces that row).
Baseline* firstRowSlot(RowMap& rows, const std::string& pbd, std::size_t pairs, const Key& k);
// The rows, one per record of the base pair, in onset order (equal onsets in
// the base table's order, onsets that are not numbers last), each with its
// records put newest first.
std::vector<NonEdaRow> rowsByOnset(RowMap rows);

// ---- the steps of the processing, in their order ------------------------------
//
// Each step takes the whole row sequence and returns the same rows in the
// same order with some fields set; none of them fails. The steps take their
// rows by value and set the fields in place, so a caller that hands them
// over with std::move pays for no copy.

// The k-th code-1 row gets the k-th script (the list is handed out again from
// its start when there are more code-1 rows than scripts). An empty list
// leaves every row without a script.
std::vector<NonEdaRow> assignScripts(std::vector<NonEdaRow> rows, const std::vector<std::string>& scripts);
// A row without a script takes the last script above it.
std::vector<NonEdaRow> fillScripts(std::vector<NonEdaRow> rows);
// The long-measure flag from the codes of a row and the next row: false when
// either is a startle probe (8), true for (1, 2), (1, 4) and (2, 4), else
// unchanged; the last row is unchanged.
std::vector<NonEdaRow> markLongRows(std::vector<NonEdaRow> rows);
// Startle probes (code 8) get startle 8 and as phase the code of the last row
// above them that is no probe (absent when there is none); every other row
// gets startle 0 and its own code as phase.
std::vector<NonEdaRow> setPhaseAndStartle(std::vector<NonEdaRow> rows);
// Block numbers: a pair of code-4 rows completes a block, and the block's
// number shows from the pair's first row on; rows before the first block
// carry 0.
std::vector<NonEdaRow> numberBlocks(std::vector<NonEdaRow> rows);

// The windowed correction for one startle code c. Rows of phase 1 and startle
// c (references) fill their own absent corrected baselines; the first row of
// phase 2 and startle c after a reference, of the same script and at most
// 45.0 after it, takes the reference's baselines where its own corrected ones
// are absent, and ends the reference. A phase-2 row of another script or
// later than the window, and every row outside phases 1 and 2, end it too.
std::vector<NonEdaRow> correctBaselines(std::int64_t startleCode, std::vector<NonEdaRow> rows);

// The corrected baselines still absent after the windowed passes: a phase-2
// startle probe takes the baselines of the latest code-1 reference (phase 1,
// startle 0) of the same script, however long ago; rows outside phases 1 and
// 2 take their own.
std::vector<NonEdaRow> correctFromStimulusOne(std::vector<NonEdaRow> rows);

// The two rules on one record that the correction passes apply.
// An absent corrected baseline becomes the record's own baseline.
void fillCorrectedFromBase(Baseline& b);
// An absent corrected baseline becomes the baseline of the first record of
// the same name among the reference's records (absent when it has none).
void correctFromReference(const std::vector<Baseline>& reference, Baseline& b);

// ---- the options ----------------------------------------------------------------

// Phase 4 with startle 8 becomes phase 3 with startle 0.
NonEdaRow addPhase3OnPase4AndStimulus8(NonEdaRow row);
// Startle 0, whatever it held.
NonEdaRow setStartleToZero(NonEdaRow row);
// Every record named exactly "Sta" is renamed "Corr".
NonEdaRow renameStaToCorr(NonEdaRow row);

// All processing steps in their order, the options as the flags say.
std::vector<NonEdaRow> processRows(std::vector<NonEdaRow> rows, const std::vector<std::string>& scripts,
                                   bool addPhase3, bool startleToZero, bool renameSta);

}  // namespace svx
