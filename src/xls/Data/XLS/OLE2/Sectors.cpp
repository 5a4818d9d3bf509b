/*
 * Formats sector tables for messages and checks sector links before a caller follows them. Both
 * validators work on a table they do not change and report through Failable: a bad link becomes an
 * InvalidData cause wrapped in the validator's name. They test an id against the bounds before
 * they call at, which does no check of its own.
 */
#include "xls/Data/XLS/OLE2/Sectors.h"

#include <vector>

namespace svx {

// The one item at lower bound 0 gives upper bound 0 + 1 - 1 = 0, so id 0 is valid here and ends
// its chain at once. The static is built on the first call and lives until the program ends, so
// the reference may be kept.
const SectorList& emptySectorList() {
    static const SectorList table(0, std::vector<std::int64_t>{endOfChain});
    return table;
}

namespace {
// "(first,second)"
std::string pairText(std::int64_t a, std::int64_t b) {
    std::string s(1, '(');
    s += std::to_string(a);
    s += ',';
    s += std::to_string(b);
    s += ')';
    return s;
}

std::string boundsText(const SectorList& t) { return pairText(t.lower(), t.upper()); }

FailValue invalid(const char* label, std::string detail) {
    return Fail(ErrorCause::StackInfo(label, ErrorCause::InvalidData(std::move(detail))));
}
}  // namespace

std::string showSectorList(const SectorList& table) {
    std::string out = "array " + boundsText(table) + " [";
    const auto& items = table.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += pairText(table.lower() + static_cast<std::int64_t>(i), items[i]);
    }
    return out + "]";
}

Failable<std::int64_t> nextSectorId(const SectorList& table, std::int64_t id) { return arrayAt(table, id); }

Failable<Unit> validateSector(const SectorList& table, std::int64_t id) {
    if (!table.inBounds(id))
        return invalid("validateSector",
                       "fatpos " + std::to_string(id) + " out-of-bounds for SecID[" + boundsText(table) + "]");
    // Catches only a sector that links to itself; longer loops need validateSectorChain.
    if (table.at(id) == id)
        return invalid("validateSector",
                       "Sector loop detected, SecID[" + std::to_string(id) + "] = " + std::to_string(id));
    return OK();
}

Failable<Unit> validateSectorChain(const SectorList& table, std::int64_t start) {
    // An empty chain is valid whatever the table holds, even with no entries.
    if (start == endOfChain) return OK();
    const std::int64_t n = table.count();
    // Ids looked up so far, oldest first; the message lists them newest first.
    std::vector<std::int64_t> visited;
    std::int64_t id = start;
    for (;;) {
        // Must come before the bounds test, because endOfChain is normally far above the upper
        // bound and would be reported as out of bounds. freeSect gets no such exception and fails
        // there.
        if (id == endOfChain) return OK();
        if (id > table.upper())
            return invalid("validateSectorChain", std::string("sector out of bounds (")
                                                      .append(std::to_string(id))
                                                      .append(" in ")
                                                      .append(showSectorList(table))
                                                      .append(")"));
        // A chain without repeats makes at most n look-ups, so needing one more proves a loop.
        // With entries {1,0} and start 0, ids 0 and 1 are looked up, then id 0 comes back with 2 +
        // 1 > 2 and the message lists [1,0].
        if (static_cast<std::int64_t>(visited.size()) + 1 > n) {
            std::string list = "[";
            for (auto it = visited.rbegin(); it != visited.rend(); ++it) {
                if (it != visited.rbegin()) list += ',';
                list += std::to_string(*it);
            }
            return invalid("validateSectorChain", "loop detected: " + list + "]");
        }
        // Ids above the upper bound have already failed, so this catches those below the lower
        // one, such as a negative start.
        if (!table.inBounds(id))
            return invalid("validateSectorChain",
                           "sector " + std::to_string(id) + " not found in chain " + showSectorList(table));
        const std::int64_t next = table.at(id);
        if (next == id)
            return invalid("validateSectorChain", "loop detected: " + std::to_string(id) + " -> " +
                                                      std::to_string(next) + " in chain " + showSectorList(table));
        visited.push_back(id);
        id = next;
    }
}

}  // namespace svx
