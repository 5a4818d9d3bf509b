/*
 * Pins the German texts that say gives for LangSet messages, along with their numbering, copying
 * and display forms, and the program's version text. Messages without a field are checked against
 * one table, and those with a field by examples that put a value between fixed pieces.
 * TProgramTitle wraps another message, so its text is built from the inner one, however deep the
 * nesting.
 */
#include "Actions/LangSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace svx {
namespace {

struct Row {
    LangSet message;
    const char* text;
};

// Every identifier without a field, with its wording, character for character.
const std::vector<Row>& fixedTexts() {
    // Built on the first call, while the tests run, and not during static initialisation, when
    // constants of another translation unit might not be set yet. Later calls return the same
    // rows.
    static const std::vector<Row> rows = {
        {LangSet::TAdd, "Hinzufügen"},
        {LangSet::TAddAllTables, "Alle Tabellen aus Ordner hinzufügen"},
        {LangSet::TBachProcessing, "Stapelverarbeitung"},
        {LangSet::TBack, "Zurück"},
        {LangSet::TCancel, "Abbruch"},
        {LangSet::TCanceledByUSer, "Durch Nutzer abgebrochen."},
        {LangSet::TChooseYourDestination, "(( Speicherort auswählen ))"},
        {LangSet::TDone, "Verarbeitung beendet."},
        {LangSet::TDialogTitleSaveResult, "Ergebnis Speichern in"},
        {LangSet::TErrorNoItemSelected, "Fehler: es wurde kein gültiger Eintrag ausgewählt."},
        {LangSet::TLoad, "Laden"},
        {LangSet::TLoadPatientList, "Probandenliste laden"},
        {LangSet::TMergeTablesTitle, "Tabellen vereinigen"},
        {LangSet::TMissingOutputFile, "Ausgabedatei wurde nicht angegeben."},
        {LangSet::TMissingInputFile, "Eingamedatei wurde nicht angegeben."},
        {LangSet::TNext, "Weiter"},
        {LangSet::TOverwriteFileTitle, "Datei überschreiben"},
        {LangSet::TPostProcessTitle, "Mittelwerte berechnen"},
        {LangSet::TPostProcessOk, "Mittelwerte wurden erfolgreich berechnet"},
        {LangSet::TProgramTitlePrime, "Sorvalix"},
        {LangSet::TOk, "OK"},
        {LangSet::TQuit, "Beenden"},
        {LangSet::TRemoveEntry, "Eintrag entfernen"},
        {LangSet::TRemoveAllEntries, "Liste leeren"},
        {LangSet::TSave, "Speichern"},
        {LangSet::TSavePoint, "Speicherort"},
        {LangSet::TSelectFile, "Datei auswählen"},
        {LangSet::TSelectFolder, "Ordner auswählen"},
        {LangSet::TSelectPatient, "Proband auswählen"},
        {LangSet::TSelectSavePoint, "Speicherort Wählen"},
        {LangSet::TSplitTableOk, "NonEDA Tabelle erfolgreich aufgeteilt"},
        {LangSet::TSplitTableTitle, "NonEDA Tabelle aufteilen"},
        {LangSet::TStart, "Start"},
        {LangSet::TStartProcess, "Daten Bearbeiten"},
        {LangSet::TTable, "Tabelle"},
        {LangSet::TTitlePatientListFile, "Patienten <-> Scripts .XLS Datei"},
        {LangSet::TTitleSelectPatientListFile, "Patienten <-> Script\n.XLS Datei Auswählen"},
        {LangSet::TTitlePbd, "Proband"},
        {LangSet::TUnsetValue, "X"},
        {LangSet::TCbTitle_addPhase3OnPase4AndStimulus8, "Ändere Phase 4, Startle 8 nach Phase 3, Startle 0"},
        {LangSet::TCbTitle_setStartleToZero, "Setze alle Startle auf '0'."},
        {LangSet::TCbTitle_renameStaToCorr, "Benenne Spalten 'Sta..' in 'Corr..' um."},
    };
    return rows;
}

TEST(LangSet, EveryIdentifierWithoutAFieldHasItsExactText) {
    // The count guards against a row being dropped or added unnoticed. These 42 and the ten kinds
    // with a field used in the tests below make 52, which fits the ordinals 0 to 51 checked in the
    // next test.
    ASSERT_EQ(fixedTexts().size(), 42u);
    // The kind is printed as its number, so a failure can be traced to its identifier even when
    // two texts look alike.
    for (const Row& r : fixedTexts()) EXPECT_EQ(say(r.message), r.text) << static_cast<int>(r.message.kind);
}

// Eight ordinals are pinned along the enumeration. An identifier inserted between TError and
// TOverwriteFile, for example, leaves 12 as it is but moves 25 and each later pin up by one.
TEST(LangSet, IdentifiersAreDeclaredInTheTableOrder) {
    using K = LangSet::Kind;
    EXPECT_EQ(static_cast<int>(K::TAdd), 0);
    EXPECT_EQ(static_cast<int>(K::TChooseYourFile), 6);
    EXPECT_EQ(static_cast<int>(K::TError), 12);
    EXPECT_EQ(static_cast<int>(K::TOverwriteFile), 25);
    EXPECT_EQ(static_cast<int>(K::TProgramTitle), 28);
    EXPECT_EQ(static_cast<int>(K::TProgramTitlePrime), 29);
    EXPECT_EQ(static_cast<int>(K::TUnsetValue), 48);
    EXPECT_EQ(static_cast<int>(K::TCbTitle_renameStaToCorr), 51);
}

TEST(LangSet, FieldsAreInsertedBetweenTheFixedPiecesUnchanged) {
    // Each expected text is the fixed piece before the field, the field as given, and the fixed
    // piece after it, if there is one. An empty field therefore still leaves the blank of "Fehler:
    // " at the end.
    const std::vector<std::pair<LangSet, std::string>> cases = {
        {LangSet::TChooseYourFile("*_Sta.xls"), "(( Tabelle auswählen: *_Sta.xls ))"},
        // An empty mask joins the two pieces: two blanks before the "))".
        {LangSet::TChooseYourFile(""), "(( Tabelle auswählen:  ))"},
        {LangSet::TDialogTitleLoadXls("Tabelle"), "XLS Datei laden: Tabelle"},
        {LangSet::TEditTablesForPatient("VP07"), "Tabellen für Proband 'VP07' bearbeiten"},
        {LangSet::TError("PBD fehlt."), "Fehler: PBD fehlt."},
        {LangSet::TError(""), "Fehler: "},
        {LangSet::TExpectedCsv("a.xls"), "Erwartete CSV Datei, aber dies wurde gegeben:\na.xls"},
        {LangSet::TExpectedFOds("a.xls"), "Erwartete FODS Datei, aber dies wurde gegeben:\na.xls"},
        {LangSet::TGoto("VP_07"), "> VP_07"},
        {LangSet::TInvalidFile("/tmp/x.txt"), "Ungültige Datei:\n/tmp/x.txt"},
        // A quote in the path gives three quotes; the line break stays after "bereits.".
        {LangSet::TOverwriteFile("/d/O'Neil.csv"),
         "Datei '/d/O'Neil.csv' existiert bereits.\nSoll die Datei ersetzt werden?"},
        // Nothing is trimmed or escaped: blanks, markup characters and line breaks stay.
        {LangSet::TError(" <b>&_\nzwei "), "Fehler:  <b>&_\nzwei "},
    };
    for (const auto& [message, text] : cases) EXPECT_EQ(say(message), text);
}

TEST(LangSet, ProgramTitleAddsItsPrefixOncePerLevel) {
    EXPECT_EQ(say(LangSet::TProgramTitle(LangSet::TProgramTitlePrime)), "Sorvalix: Sorvalix");
    // Two wrappers give the prefix twice, outermost first, followed by the text of the innermost
    // message.
    EXPECT_EQ(say(LangSet::TProgramTitle(LangSet::TProgramTitle(LangSet::TSelectPatient))),
              "Sorvalix: Sorvalix: Proband auswählen");
    // A deep chain is rendered without running out of stack.
    LangSet deep = LangSet::TOk;
    // Each pass wraps the message of the pass before, so the chain ends up 100,000 levels deep
    // with TOk at its core. It is also released when the test ends, so building, rendering and
    // destroying all have to cope with this depth.
    for (int i = 0; i < 100000; ++i) deep = LangSet::TProgramTitle(deep);
    const std::string text = say(deep);
    // The prefix has 10 characters and "OK" has 2, which makes 1,000,002 in all.
    EXPECT_EQ(text.size(), 100000 * std::string("Sorvalix: ").size() + 2);
    // The last 12 characters are one whole prefix and the core text, which shows that the
    // innermost level is joined like the others.
    EXPECT_EQ(text.substr(text.size() - 12), "Sorvalix: OK");
}

TEST(LangSet, CopiesKeepTheirFieldsAndInnerIdentifiers) {
    LangSet a = LangSet::TProgramTitle(LangSet::TGoto("A"));
    const LangSet b = a;
    // Overwriting the source after the copy shows that b does not depend on a: both the inner
    // TGoto and its field "A" must survive in b.
    a = LangSet::TOk;
    EXPECT_EQ(say(b), "Sorvalix: > A");
}

TEST(LangSet, DisplayFormIsTheTextAlone) {
    EXPECT_EQ(show(LangSet::TError("x")), "Fehler: x");
    // A precedence of 11 would put brackets around a compound value in the usual show convention;
    // here the text stays bare, and the last argument is simply appended.
    EXPECT_EQ(showsPrec(11, LangSet::TGoto("a b"), "!"), "> a b!");
    // Items are joined by a comma without quoting, so the comma inside "x,y" looks like a
    // separator although the list has two items.
    EXPECT_EQ(showList({LangSet::TOk, LangSet::TGoto("x,y")}, ""), "[OK,> x,y]");
    EXPECT_EQ(showList({}, "."), "[].");
}

TEST(LangSet, VersionTextComesFromThePackageNumbers) {
    EXPECT_EQ(packageInfoSorvalix().name, "Sorvalix");
    EXPECT_EQ(packageInfoSorvalix().version, (std::vector<int>{0, 5, 0, 1}));
    EXPECT_EQ(versionString(), "0.5.0.1");
    // The macro and the package numbers have to agree, so a new version must change both as well
    // as the literals expected here.
    EXPECT_EQ(versionString(), SVX_VERSION);
    // Equal addresses mean that each call returns a reference to the same string, so callers may
    // keep that reference.
    EXPECT_EQ(&versionString(), &versionString());
}

}  // namespace
}  // namespace svx
