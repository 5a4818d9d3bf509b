#pragma once
// The per-subject configuration: who the subject is, which two input tables
// belong to each measure, where the EDA export lies and the results go, the
// subject's scripts in order, and three corrections. Plain immutable values:
// every change builds a new configuration from the old one.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace svx {

// Whether a table pair must be given: `Required` needs both files, `Optional`
// both or none.
enum class PairType { Required, Optional };

// One of the two files of a pair: the base table (file 1) or the values table
// (file 2).
enum class PairItem { TableBase, TableValues };

// One measure's pair of input tables.
struct TablePair {
    std::string tp_name;       // measure name, the key of the pair ("Sta", "Scl", ...)
    PairType tp_type;
    std::string tp_title;      // caption on the per-subject screen
    std::string tp_fileMask1;  // the part of the base table's file name that marks it
    std::string tp_fileMask2;  // the same for the values table
    std::optional<std::string> tp_file1;  // chosen base table
    std::optional<std::string> tp_file2;  // chosen values table
};

struct TableConfig {
    std::string tc_pbd;                          // subject id
    std::optional<std::string> tc_eda;           // EDA export
    std::vector<TablePair> tc_table_pairs;       // the nine built-in pairs, in their order
    std::optional<std::string> tc_out;           // output folder
    std::vector<std::string> tc_script;          // the subject's scripts in order
    bool tc_addPhase3OnPase4AndStimulus8 = false;
    bool tc_setStartleToZero = false;
    bool tc_renameStaToCorr = false;
};

// The configuration every subject starts from: nothing chosen, no scripts, the
// options off and the nine built-in table pairs ("Sta", "EKG", "Zyg" required,
// then six optional ones) without files.
const TableConfig& defaultTableConfig();

// Pairs are found by their name, compared exactly; only the first pair of a
// name counts.
std::optional<TablePair> getPair(const std::string& name, const TableConfig& config);
// Both files of the first pair of that name, present only when both are.
std::optional<std::pair<std::string, std::string>> getFilesOfPair(const std::string& name,
                                                                  const TableConfig& config);
// One file of the first pair of that name.
std::optional<std::string> getFileOfPair(const std::string& name, PairItem item, const TableConfig& config);
// The configuration with one file of the first pair of that name replaced (an
// absent file clears it); unchanged when no pair has that name.
TableConfig updateFileName(const std::string& name, PairItem item, const std::optional<std::string>& file,
                           const TableConfig& config);

// Text forms (for diagnostics): an alternative renders as its name, a record in
// record notation with every field in declaration order.
std::string show(PairType t);
std::string show(PairItem i);
std::string showsPrec(int precedence, const TablePair& p, const std::string& rest);
std::string show(const TablePair& p);
std::string showsPrec(int precedence, const TableConfig& c, const std::string& rest);
std::string show(const TableConfig& c);

}  // namespace svx
