#pragma once
// The EDA table of a subject: the rows of the EDA export (SCL and SCR values
// per stimulus), completed with the script information of the NonEDA rows
// and the SCL base and mean of the subject's "Scl" tables, and written as
// the final EDA table of fifteen columns.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Tables/Baseline.h"
#include "Tables/Key.h"
#include "Tables/Script.h"
#include "Tables/TableError.h"
#include "table/Data/Table.h"
#include "table/Data/TableValue.h"

namespace svx {

struct EDA {
    std::string eda_pbd;  // the subject id
    double eda_StimTime;  // "Stim Time", matched exactly against onsets
    double eda_SCL;
    double eda_Latency;
    double eda_ScrAmplitude;
    double eda_ScrRiseTime;
    double eda_ScrSize;
    double eda_ScrOnset;
    std::int64_t eda_StimLabel;  // "Stim Label", written as "Stim Typ"
    std::optional<std::string> eda_Script;
    std::optional<std::int64_t> eda_Phase;
    std::optional<std::int64_t> eda_Startle;
    std::optional<std::int64_t> eda_Block;
    std::optional<double> eda_SclBase;
    std::optional<double> eda_SclMean;

    friend bool operator==(const EDA&, const EDA&) = default;
};

// ---- the export -----------------------------------------------------------------

// The eight headings that open the data of an export, in their order.
const std::vector<std::string>& edaInputHeadings();

// The records of an export's first sheet: the first row whose first eight
// cells are the eight headings (exact texts) opens the data; the rows below
// it give one record each, up to the first row that does not (fewer than
// eight cells, one of the first seven not a number, the eighth not an
// integer). Every record carries the subject id; the script and SCL fields
// are absent. TeStartNotFound when there is no sheet or no heading row.
TableResult<std::vector<EDA>> edaFromSheets(const std::string& pbd, const std::vector<Table>& sheets);

// edaFromSheets on the workbook at the path; every failure is located by the
// path (TeFileName). A file that cannot be read raises FileSystemError.
TableResult<std::vector<EDA>> loadEdaTable(const std::string& pbd, const std::string& path);

// ---- completing the records ----------------------------------------------------------
// The records are taken as values: a caller done with them moves them in.

// The records in ascending order of their stimulus time (equal times in
// their order, times that are not a number last), each with the script,
// phase, startle and block of the latest script information at or before
// its time (the last of equal times). A record before the first script
// information, or whose time is not a number, keeps these four fields;
// script information whose time is not a number is never used.
std::vector<EDA> edaAddScriptInfos(const std::vector<ScriptInfo>& infos, std::vector<EDA> records);

// The records, in their order, each with the SCL baseline and first value of
// the last of the baselines whose onset equals its stimulus time (the
// stimulus code plays no part; a time that is not a number matches
// nothing). A record that no baseline matches keeps both fields.
std::vector<EDA> edaApplySclBaselines(const std::vector<std::pair<Key, Baseline>>& baselines,
                                      std::vector<EDA> records);

// Loads the subject's "Scl" pair (loadBaseline: its failures are raised,
// even with no records) and applies it with edaApplySclBaselines.
std::vector<EDA> edaAddSclBaseMean(const std::string& baseFile, const std::string& valuesFile,
                                   std::vector<EDA> records);

// ---- the final table ------------------------------------------------------------------

// "Pbd", "Stim Time", "Stim Typ", "Phase", "Startle", "Skripttyp", "Block",
// "SCL", "Latency", "SCR Amplitude", "SCR Rise Time", "SCR Size",
// "SCR Onset", "SCL Base", "SCL Mean".
TableRow edaTableHeadings();

// The fifteen cells of a record under those headings; absent fields blank.
TableRow edaToTableRow(const EDA& e);

// The headings, then one row per record in the given order; no column is
// ever dropped.
Table edaTable(const std::vector<EDA>& records);

// Writes edaTable with the format's writer (FileSystemError when it cannot).
template <class Format>
void writeEdaTable(Format tag, const std::string& path, const std::vector<EDA>& records) {
    writeTable(tag, path, edaTable(records));
}

}  // namespace svx
