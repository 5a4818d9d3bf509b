/*
 * Builds message identifiers, turns them into German text and supplies the version. Each
 * identifier is a kind plus an optional text, and program titles wrap another identifier, forming
 * a chain of shared nodes. Both the release of such a chain and its rendering walk it in a loop,
 * so nesting depth costs no stack. The other display functions all go through the same wording,
 * while the version text is derived from the numbers parsed out of the build's version string.
 */
#include "Actions/LangSet.h"

#include <charconv>

#include "table/Tools.h"

namespace svx {

namespace {

// The inner identifier stays null here; only a program title sets one.
LangSet withField(LangSet::Kind kind, std::string field) { return LangSet{kind, std::move(field), nullptr}; }

}  // namespace

// The identifier is moved into a node of its own on the heap, which later copies of this handle
// share instead of duplicating the chain.
LangSetInner::LangSetInner(LangSet inner) : p_(std::make_shared<LangSet>(std::move(inner))) {}

LangSetInner::~LangSetInner() {
    // Taking the pointer out leaves the member empty, so its own destruction afterwards has
    // nothing left to release.
    std::shared_ptr<LangSet> p = std::move(p_);
    // A level that nobody else holds gives up its own inner level before it
    // goes, so no destructor ever reaches the next one.
    while (p && p.use_count() == 1) {
        // The order matters: the inner pointer is taken out first, so the assignment below
        // destroys a node whose own destructor finds null and stops at once. For A holding B
        // holding C, A goes, then B, then C, each from this loop. If B is also held elsewhere, the
        // loop ends at B and merely drops this share; the remaining holder releases B and C later.
        std::shared_ptr<LangSet> next = std::move(p->inner.p_);
        p = std::move(next);
    }
}

LangSet LangSet::TChooseYourFile(std::string mask) { return withField(Kind::TChooseYourFile, std::move(mask)); }
LangSet LangSet::TDialogTitleLoadXls(std::string what) { return withField(Kind::TDialogTitleLoadXls, std::move(what)); }
LangSet LangSet::TEditTablesForPatient(std::string subject) {
    return withField(Kind::TEditTablesForPatient, std::move(subject));
}
LangSet LangSet::TError(std::string description) { return withField(Kind::TError, std::move(description)); }
LangSet LangSet::TExpectedCsv(std::string file) { return withField(Kind::TExpectedCsv, std::move(file)); }
LangSet LangSet::TExpectedFOds(std::string file) { return withField(Kind::TExpectedFOds, std::move(file)); }
LangSet LangSet::TGoto(std::string name) { return withField(Kind::TGoto, std::move(name)); }
LangSet LangSet::TInvalidFile(std::string path) { return withField(Kind::TInvalidFile, std::move(path)); }
LangSet LangSet::TOverwriteFile(std::string path) { return withField(Kind::TOverwriteFile, std::move(path)); }
// The wrapper's own text stays empty, since the wording comes from the inner identifier.
LangSet LangSet::TProgramTitle(LangSet inner) {
    return LangSet{Kind::TProgramTitle, {}, LangSetInner(std::move(inner))};
}

// Each wrapper adds one prefix: a program title around TBack reads "Sorvalix: Zurück", and two
// wrappers give "Sorvalix: Sorvalix: Zurück".
std::string say(const LangSet& m) {
    using K = LangSet::Kind;
    // Nested titles are rendered from the outside in, so that a deep chain
    // needs no recursion.
    std::string prefix;
    // Walks by pointer into the chain owned by m, copying no level.
    const LangSet* cur = &m;
    while (cur->kind == K::TProgramTitle) {
        prefix += "Sorvalix: ";
        if (!cur->inner) return prefix;  // built by hand without an inner identifier
        cur = cur->inner.get();
    }
    // This is the innermost identifier's text; a text set by hand on a wrapping title is never
    // shown.
    const std::string& f = cur->text;
    // There is no default label, so a compiler that warns about unhandled enumerators can report a
    // kind added without its wording.
    switch (cur->kind) {
        case K::TAdd: return prefix + "Hinzufügen";
        case K::TAddAllTables: return prefix + "Alle Tabellen aus Ordner hinzufügen";
        case K::TBachProcessing: return prefix + "Stapelverarbeitung";
        case K::TBack: return prefix + "Zurück";
        case K::TCancel: return prefix + "Abbruch";
        case K::TCanceledByUSer: return prefix + "Durch Nutzer abgebrochen.";
        case K::TChooseYourFile: return prefix + "(( Tabelle auswählen: " + f + " ))";
        case K::TChooseYourDestination: return prefix + "(( Speicherort auswählen ))";
        case K::TDone: return prefix + "Verarbeitung beendet.";
        case K::TDialogTitleLoadXls: return prefix + "XLS Datei laden: " + f;
        case K::TDialogTitleSaveResult: return prefix + "Ergebnis Speichern in";
        case K::TEditTablesForPatient: return prefix + "Tabellen für Proband '" + f + "' bearbeiten";
        case K::TError: return prefix + "Fehler: " + f;
        case K::TErrorNoItemSelected: return prefix + "Fehler: es wurde kein gültiger Eintrag ausgewählt.";
        case K::TExpectedCsv: return prefix + "Erwartete CSV Datei, aber dies wurde gegeben:\n" + f;
        case K::TExpectedFOds: return prefix + "Erwartete FODS Datei, aber dies wurde gegeben:\n" + f;
        case K::TGoto: return prefix + "> " + f;
        case K::TInvalidFile: return prefix + "Ungültige Datei:\n" + f;
        case K::TLoad: return prefix + "Laden";
        case K::TLoadPatientList: return prefix + "Probandenliste laden";
        case K::TMergeTablesTitle: return prefix + "Tabellen vereinigen";
        case K::TMissingOutputFile: return prefix + "Ausgabedatei wurde nicht angegeben.";
        case K::TMissingInputFile: return prefix + "Eingamedatei wurde nicht angegeben.";
        case K::TNext: return prefix + "Weiter";
        case K::TOverwriteFileTitle: return prefix + "Datei überschreiben";
        case K::TOverwriteFile:
            return prefix + "Datei '" + f + "' existiert bereits.\nSoll die Datei ersetzt werden?";
        case K::TPostProcessTitle: return prefix + "Mittelwerte berechnen";
        case K::TPostProcessOk: return prefix + "Mittelwerte wurden erfolgreich berechnet";
        case K::TProgramTitle: break;  // handled above
        case K::TProgramTitlePrime: return prefix + "Sorvalix";
        case K::TOk: return prefix + "OK";
        case K::TQuit: return prefix + "Beenden";
        case K::TRemoveEntry: return prefix + "Eintrag entfernen";
        case K::TRemoveAllEntries: return prefix + "Liste leeren";
        case K::TSave: return prefix + "Speichern";
        case K::TSavePoint: return prefix + "Speicherort";
        case K::TSelectFile: return prefix + "Datei auswählen";
        case K::TSelectFolder: return prefix + "Ordner auswählen";
        case K::TSelectPatient: return prefix + "Proband auswählen";
        case K::TSelectSavePoint: return prefix + "Speicherort Wählen";
        case K::TSplitTableOk: return prefix + "NonEDA Tabelle erfolgreich aufgeteilt";
        case K::TSplitTableTitle: return prefix + "NonEDA Tabelle aufteilen";
        case K::TStart: return prefix + "Start";
        case K::TStartProcess: return prefix + "Daten Bearbeiten";
        case K::TTable: return prefix + "Tabelle";
        case K::TTitlePatientListFile: return prefix + "Patienten <-> Scripts .XLS Datei";
        case K::TTitleSelectPatientListFile: return prefix + "Patienten <-> Script\n.XLS Datei Auswählen";
        case K::TTitlePbd: return prefix + "Proband";
        case K::TUnsetValue: return prefix + "X";
        case K::TCbTitle_addPhase3OnPase4AndStimulus8:
            return prefix + "Ändere Phase 4, Startle 8 nach Phase 3, Startle 0";
        case K::TCbTitle_setStartleToZero: return prefix + "Setze alle Startle auf '0'.";
        case K::TCbTitle_renameStaToCorr: return prefix + "Benenne Spalten 'Sta..' in 'Corr..' um.";
    }
    // A kind outside the enumeration ends here and yields just the prefixes, empty when there is
    // no wrapper.
    return prefix;
}

std::string show(const LangSet& m) { return say(m); }

std::string showsPrec(int, const LangSet& m, const std::string& rest) { return say(m) + rest; }

// For TOk and TQuit with the rest "x" the result is "[OK,Beenden]x"; an empty list gives "[]"
// before the rest. Commas inside a wording are not escaped, so the text cannot be split back
// reliably.
std::string showList(const std::vector<LangSet>& ms, const std::string& rest) {
    std::string out = "[";
    for (size_t i = 0; i < ms.size(); ++i) {
        if (i) out += ',';
        out += say(ms[i]);
    }
    return out + "]" + rest;
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const PackageInfo& packageInfoSorvalix() {
    // The numbers come from the one version the build declares.
    static const PackageInfo info = [] {
        PackageInfo p{"Sorvalix", {}};
        const std::string v = SVX_VERSION;
        for (const std::string& part : splitWith([](char c) { return c == '.'; }, v)) {
            // from_chars leaves its target untouched when it finds no number or one too large for
            // int, so the initial zero becomes the value of such a part. It also stops at the
            // first non-digit: "4b" counts as 4.
            int n = 0;
            std::from_chars(part.data(), part.data() + part.size(), n);
            p.version.push_back(n);
        }
        return p;
    }();
    return info;
}

// The text is rebuilt from the parsed numbers, not copied from the build's string, so leading
// zeros vanish: "1.05" would read "1.5".
const std::string& versionString() {
    static const std::string text = [] {
        std::vector<std::string> parts;
        for (int n : packageInfoSorvalix().version) {
            // A 32-bit int needs at most 11 characters with its sign, so the conversion cannot run
            // out of room. to_chars writes no terminator, which is why the string is built from
            // the range up to r.ptr.
            char buf[16];
            auto r = std::to_chars(buf, buf + sizeof buf, n);
            parts.emplace_back(buf, r.ptr);
        }
        return implode(std::string("."), parts);
    }();
    return text;
}

}  // namespace svx
