/*
 * Holds the built-in configuration and the functions that look up, change and print one. Lookups
 * and updates go by pair name and stop at the first match, so a repeated name behaves the same in
 * both. An update edits a copy and leaves the caller's configuration alone. The text forms are
 * assembled from the inside out: field texts first, then the record body, then parentheses if the
 * precedence asks for them.
 */
#include "Tables/Config.h"

#include "table/Control/Failable.h"

namespace svx {

namespace {

// Both files start absent; they are filled in through updateFileName.
TablePair builtInPair(const char* name, PairType type, const char* title, const char* mask1, const char* mask2) {
    return TablePair{name, type, title, mask1, mask2, std::nullopt, std::nullopt};
}

// Sets only the pair list; the other fields keep their initial state: empty texts and lists,
// absent options and false switches.
TableConfig makeDefault() {
    TableConfig c;
    c.tc_table_pairs = {
        builtInPair("Sta", PairType::Required, "Startle", "Startle1", "Startle2"),
        builtInPair("EKG", PairType::Required, "EKG", "EKG1", "EKG2"),
        builtInPair("Zyg", PairType::Required, "Zygo", "Zygo1", "Zygo2"),
        builtInPair("Scl", PairType::Optional, "EDA_SCL", "EDA_SCL_base", "EDA_SCL_mean"),
        builtInPair("LongEKG", PairType::Optional, "Long EKG", "EKG3", "EKG4"),
        builtInPair("LongZyg", PairType::Optional, "Long Zygo", "Zygo3", "Zygo4"),
        builtInPair("LongScl", PairType::Optional, "Long EDA_SCL", "EDA_SCL_Long_base", "EDA_SCL_Long_mean"),
        builtInPair("BlinkActivity", PairType::Optional, "BlinkActivity", "Startle3", "Startle4"),
        builtInPair("BlinkFrequency", PairType::Optional, "BlinkFrequency", "BlinkFrequency1", "BlinkFrequency2"),
    };
    return c;
}

// The pointer leads into the configuration's own vector, so it holds only while that configuration
// lives and its list is unchanged. The public functions copy what they need before returning.
const TablePair* findPair(const std::string& name, const TableConfig& config) {
    for (const TablePair& p : config.tc_table_pairs)
        if (p.tp_name == name) return &p;
    return nullptr;
}

const std::optional<std::string>& fileOf(const TablePair& p, PairItem item) {
    return item == PairItem::TableBase ? p.tp_file1 : p.tp_file2;
}

std::string showText(const std::string& s) { return showsPrec(0, s, std::string()); }

std::string showOptText(const std::optional<std::string>& s) {
    // Precedence 11 is that of a constructor argument, so a text form that needs parentheses after
    // "Just" can add them.
    return s ? "Just " + showsPrec(11, *s, std::string()) : std::string("Nothing");
}

std::string showBool(bool b) { return b ? "True" : "False"; }

// A record needs parentheses only as an argument, from precedence 11 up. The rest follows the
// closing parenthesis: precedence 11, body "X {}" and rest "," give "(X {}),".
std::string paren(int precedence, std::string body, const std::string& rest) {
    if (precedence >= 11) return "(" + body + ")" + rest;
    return body + rest;
}

}  // namespace

const TableConfig& defaultTableConfig() {
    // Built on the first call and shared from then on, so the returned reference stays usable
    // after the call.
    static const TableConfig config = makeDefault();
    return config;
}

std::optional<TablePair> getPair(const std::string& name, const TableConfig& config) {
    if (const TablePair* p = findPair(name, config)) return *p;
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> getFilesOfPair(const std::string& name,
                                                                  const TableConfig& config) {
    const TablePair* p = findPair(name, config);
    // An unknown name, a pair with one file and a pair with none all give the same absent result;
    // getFileOfPair shows which file is there.
    if (p == nullptr || !p->tp_file1 || !p->tp_file2) return std::nullopt;
    return std::make_pair(*p->tp_file1, *p->tp_file2);
}

// Absent either because no pair has the name or because that file is not chosen; the result does
// not tell the two apart.
std::optional<std::string> getFileOfPair(const std::string& name, PairItem item, const TableConfig& config) {
    const TablePair* p = findPair(name, config);
    if (p == nullptr) return std::nullopt;
    return fileOf(*p, item);
}

TableConfig updateFileName(const std::string& name, PairItem item, const std::optional<std::string>& file,
                           const TableConfig& config) {
    TableConfig out = config;
    for (TablePair& p : out.tc_table_pairs) {
        // The conditional yields the field itself, not a copy, so the assignment changes the pair
        // inside `out`. An absent `file` clears the earlier choice.
        if (p.tp_name != name) continue;
        (item == PairItem::TableBase ? p.tp_file1 : p.tp_file2) = file;
        break;  // later pairs of the same name keep their files
    }
    return out;
}

std::string show(PairType t) { return t == PairType::Required ? "Required" : "Optional"; }

std::string show(PairItem i) { return i == PairItem::TableBase ? "TableBase" : "TableValues"; }

std::string showsPrec(int precedence, const TablePair& p, const std::string& rest) {
    // The fields are spelled out by hand: one added to TablePair does not appear here until it is
    // written in, and the compiler does not warn of it.
    std::string body = "TablePair {tp_name = " + showText(p.tp_name) + ", tp_type = " + show(p.tp_type) +
                       ", tp_title = " + showText(p.tp_title) + ", tp_fileMask1 = " + showText(p.tp_fileMask1) +
                       ", tp_fileMask2 = " + showText(p.tp_fileMask2) + ", tp_file1 = " + showOptText(p.tp_file1) +
                       ", tp_file2 = " + showOptText(p.tp_file2) + "}";
    return paren(precedence, std::move(body), rest);
}

std::string show(const TablePair& p) { return showsPrec(0, p, std::string()); }

std::string showsPrec(int precedence, const TableConfig& c, const std::string& rest) {
    std::string pairs = "[";
    for (size_t i = 0; i < c.tc_table_pairs.size(); ++i) {
        // The comma goes before each element but the first, with no space, so an empty list prints
        // as "[]" and two elements as "[a,b]".
        if (i) pairs += ',';
        pairs += show(c.tc_table_pairs[i]);
    }
    pairs += ']';
    std::string scripts = "[";
    for (size_t i = 0; i < c.tc_script.size(); ++i) {
        if (i) scripts += ',';
        scripts += showText(c.tc_script[i]);
    }
    scripts += ']';
    std::string body = "TableConfig {tc_pbd = " + showText(c.tc_pbd) + ", tc_eda = " + showOptText(c.tc_eda) +
                       ", tc_table_pairs = " + pairs + ", tc_out = " + showOptText(c.tc_out) +
                       ", tc_script = " + scripts +
                       ", tc_addPhase3OnPase4AndStimulus8 = " + showBool(c.tc_addPhase3OnPase4AndStimulus8) +
                       ", tc_setStartleToZero = " + showBool(c.tc_setStartleToZero) +
                       ", tc_renameStaToCorr = " + showBool(c.tc_renameStaToCorr) + "}";
    return paren(precedence, std::move(body), rest);
}

std::string show(const TableConfig& c) { return showsPrec(0, c, std::string()); }

}  // namespace svx
