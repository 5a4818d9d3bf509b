/*
 * Translates between the 16-bit record ids of an .xls stream and BofKind, and reads and prints
 * record headers. One constant table, kKinds, drives both directions: bofTypeId indexes it by
 * kind, and a lookup array built from it on first use serves bofTypeFromId. Ids without a row
 * become XLS_RECORD_UNKNOWN and carry their number along, so an id survives the trip to a BofType
 * and back.
 */
#include "xls/Data/XLS/Types/BOF.h"

#include <array>

#include "xls/Data/XLS/Types/PayloadReader.h"

namespace svx {

namespace {

// One row per known kind. The id serves both directions of the mapping, and name is the text that
// showsPrec prints.
struct KindEntry {
    BofKind kind;
    WORD id;
    const char* name;
};

// In the order of BofKind.
constexpr std::array<KindEntry, 44> kKinds = {{
    {BofKind::XLS_RECORD_EOF, 0x000A, "XLS_RECORD_EOF"},
    {BofKind::XLS_RECORD_DEFINEDNAME, 0x0018, "XLS_RECORD_DEFINEDNAME"},
    {BofKind::XLS_RECORD_NOTE, 0x001C, "XLS_RECORD_NOTE"},
    {BofKind::XLS_RECORD_1904, 0x0022, "XLS_RECORD_1904"},
    {BofKind::XLS_RECORD_CONTINUE, 0x003C, "XLS_RECORD_CONTINUE"},
    {BofKind::XLS_RECORD_WINDOW1, 0x003D, "XLS_RECORD_WINDOW1"},
    {BofKind::XLS_RECORD_CODEPAGE, 0x0042, "XLS_RECORD_CODEPAGE"},
    {BofKind::XLS_RECORD_OBJ, 0x005D, "XLS_RECORD_OBJ"},
    {BofKind::XLS_RECORD_MERGEDCELLS, 0x00E5, "XLS_RECORD_MERGEDCELLS"},
    {BofKind::XLS_RECORD_DEFCOLWIDTH, 0x0055, "XLS_RECORD_DEFCOLWIDTH"},
    {BofKind::XLS_RECORD_COLINFO, 0x007D, "XLS_RECORD_COLINFO"},
    {BofKind::XLS_RECORD_BOUNDSHEET, 0x0085, "XLS_RECORD_BOUNDSHEET"},
    {BofKind::XLS_RECORD_PALETTE, 0x0092, "XLS_RECORD_PALETTE"},
    {BofKind::XLS_RECORD_MULRK, 0x00BD, "XLS_RECORD_MULRK"},
    {BofKind::XLS_RECORD_MULBLANK, 0x00BE, "XLS_RECORD_MULBLANK"},
    {BofKind::XLS_RECORD_DBCELL, 0x00D7, "XLS_RECORD_DBCELL"},
    {BofKind::XLS_RECORD_XF, 0x00E0, "XLS_RECORD_XF"},
    {BofKind::XLS_RECORD_MSODRAWINGGROUP, 0x00EB, "XLS_RECORD_MSODRAWINGGROUP"},
    {BofKind::XLS_RECORD_MSODRAWING, 0x00EC, "XLS_RECORD_MSODRAWING"},
    {BofKind::XLS_RECORD_SST, 0x00FC, "XLS_RECORD_SST"},
    {BofKind::XLS_RECORD_LABELSST, 0x00FD, "XLS_RECORD_LABELSST"},
    {BofKind::XLS_RECORD_EXTSST, 0x00FF, "XLS_RECORD_EXTSST"},
    {BofKind::XLS_RECORD_TXO, 0x01B6, "XLS_RECORD_TXO"},
    {BofKind::XLS_RECORD_HYPERREF, 0x01B8, "XLS_RECORD_HYPERREF"},
    {BofKind::XLS_RECORD_BLANK, 0x0201, "XLS_RECORD_BLANK"},
    {BofKind::XLS_RECORD_NUMBER, 0x0203, "XLS_RECORD_NUMBER"},
    {BofKind::XLS_RECORD_LABEL, 0x0204, "XLS_RECORD_LABEL"},
    {BofKind::XLS_RECORD_BOOLERR, 0x0205, "XLS_RECORD_BOOLERR"},
    {BofKind::XLS_RECORD_STRING, 0x0207, "XLS_RECORD_STRING"},
    {BofKind::XLS_RECORD_ROW, 0x0208, "XLS_RECORD_ROW"},
    {BofKind::XLS_RECORD_INDEX, 0x020B, "XLS_RECORD_INDEX"},
    {BofKind::XLS_RECORD_ARRAY, 0x0221, "XLS_RECORD_ARRAY"},
    {BofKind::XLS_RECORD_DEFAULTROWHEIGHT, 0x0225, "XLS_RECORD_DEFAULTROWHEIGHT"},
    {BofKind::XLS_RECORD_FONT, 0x0031, "XLS_RECORD_FONT"},
    {BofKind::XLS_RECORD_FONT_ALT, 0x0231, "XLS_RECORD_FONT_ALT"},
    {BofKind::XLS_RECORD_WINDOW2, 0x023E, "XLS_RECORD_WINDOW2"},
    {BofKind::XLS_RECORD_RK, 0x027E, "XLS_RECORD_RK"},
    {BofKind::XLS_RECORD_STYLE, 0x0293, "XLS_RECORD_STYLE"},
    {BofKind::XLS_RECORD_FORMULA, 0x0006, "XLS_RECORD_FORMULA"},
    {BofKind::XLS_RECORD_FORMULA_ALT, 0x0406, "XLS_RECORD_FORMULA_ALT"},
    {BofKind::XLS_RECORD_FORMAT, 0x041E, "XLS_RECORD_FORMAT"},
    {BofKind::XLS_RECORD_BOF, 0x0809, "XLS_RECORD_BOF"},
    {BofKind::XLS_RECORD_FILEPASS, 0x002F, "XLS_RECORD_FILEPASS"},
    {BofKind::XLS_RECORD_RSTRING, 0x00D6, "XLS_RECORD_RSTRING"},
}};

// XLS_RECORD_UNKNOWN has to follow the last known kind, so its value equals the number of rows,
// 44. A kind added to the enum before it without a row here stops the build.
static_assert(static_cast<std::size_t>(BofKind::XLS_RECORD_UNKNOWN) == kKinds.size());

// Row i must describe the kind with value i, because bofTypeId and showsPrec use the kind as an
// index without searching. The size check alone would miss two swapped rows.
constexpr bool kindsInOrder() {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
    return true;
}
static_assert(kindsInOrder());

// Record id to kind, one table entry per id.
struct IdTable {
    // With 65536 entries every WORD is a valid index, so look-ups need no bounds check. A byte per
    // entry is enough for the values 0 to 44.
    std::array<std::uint8_t, 65536> kindOf{};
    IdTable() {
        // The fill must come before the rows are entered. Entries left at zero would read as the
        // kind with value 0, XLS_RECORD_EOF.
        kindOf.fill(static_cast<std::uint8_t>(BofKind::XLS_RECORD_UNKNOWN));
        for (const auto& k : kKinds) kindOf[k.id] = static_cast<std::uint8_t>(k.kind);
    }
};

// The table is built on the first call, and later calls share it.
const IdTable& idTable() {
    static const IdTable table;
    return table;
}

}  // namespace

BofType bofTypeFromId(WORD id) {
    const auto k = static_cast<BofKind>(idTable().kindOf[id]);
    // The unknown kind has no row in kKinds, so the id is stored in the value itself. Id 0x1234
    // gives an unknown type that bofTypeId turns back into 0x1234.
    if (k == BofKind::XLS_RECORD_UNKNOWN) return XLS_RECORD_UNKNOWN(id);
    return BofType(k);
}

WORD bofTypeId(const BofType& t) {
    // Must be tested first: the unknown kind used as an index would be 44, one past the last row.
    if (t.kind == BofKind::XLS_RECORD_UNKNOWN) return t.unknownId;
    return kKinds[static_cast<std::size_t>(t.kind)].id;
}

Parsed<BofType> readBofType(ByteString b) {
    PayloadReader r(std::move(b));
    // result is called on the moved reader, so it has to be the last use of r.
    const WORD id = r.word();
    return std::move(r).result(bofTypeFromId(id));
}

Parsed<Bof> readBof(ByteString b) {
    PayloadReader r(std::move(b));
    // The two words must be read in this order, id before size, as each call takes the next word.
    // The bytes 09 08 10 00 give id 0x0809, XLS_RECORD_BOF, and size 16.
    const WORD id = r.word();
    const WORD size = r.word();
    Bof h;
    h.bof_type = bofTypeFromId(id);
    h.bof_size = size;
    return std::move(r).result(h);
}

std::string showsPrec(int d, const BofType& t, const std::string& rest) {
    // A known kind prints as a bare name without an argument, so it needs no parentheses at any d.
    // The unknown form has one and goes through parenAt, with its id in decimal: 0x1234 prints as
    // 4660.
    if (t.kind != BofKind::XLS_RECORD_UNKNOWN) return kKinds[static_cast<std::size_t>(t.kind)].name + rest;
    return parenAt(d, "XLS_RECORD_UNKNOWN " + std::to_string(t.unknownId)) + rest;
}

std::string showsPrec(int d, const Bof& h, const std::string& rest) {
    std::string s = "Bof {bof_type = " + show(h.bof_type) + ", bof_size = " + showInteger(0, h.bof_size) + "}";
    return parenAt(d, std::move(s)) + rest;
}

}  // namespace svx
