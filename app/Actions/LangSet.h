#pragma once
// The identifier of one user-visible message, caption or title of the
// interface, and the message table that gives each its German wording
// (`say`). Actions report their outcome as an optional identifier (none
// means success); the screens render identifiers with `say` at the moment
// they hand a text to the toolkit. There is one set of texts and nothing
// selects between sets.
//
// Identifiers without a field are the constants `LangSet::TAdd`, ...;
// those that carry a text (or, for `TProgramTitle`, another identifier) are
// built by the static function of the same name, e.g. `LangSet::TError(text)`.
// `TProgramTitle'` is spelled TProgramTitlePrime.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace svx {

struct LangSet;

// The owned inner identifier of `TProgramTitle`. Titles may nest to any
// depth, so the chain is released one level at a time instead of by one
// destructor calling the next.
class LangSetInner {
public:
    constexpr LangSetInner() noexcept = default;
    constexpr LangSetInner(std::nullptr_t) noexcept {}
    explicit LangSetInner(LangSet inner);
    LangSetInner(const LangSetInner&) = default;
    LangSetInner(LangSetInner&&) noexcept = default;
    LangSetInner& operator=(LangSetInner other) noexcept {
        p_.swap(other.p_);
        return *this;
    }
    ~LangSetInner();

    const LangSet* get() const { return p_.get(); }
    const LangSet& operator*() const { return *p_; }
    const LangSet* operator->() const { return p_.get(); }
    explicit operator bool() const { return static_cast<bool>(p_); }

private:
    std::shared_ptr<LangSet> p_;  // shared by copies, never changed through them
};

struct LangSet {
    // Declared in the order of the message table; `TProgramTitle'` is spelled
    // TProgramTitlePrime.
    enum class Kind {
        TAdd,
        TAddAllTables,
        TBachProcessing,
        TBack,
        TCancel,
        TCanceledByUSer,
        TChooseYourFile,
        TChooseYourDestination,
        TDone,
        TDialogTitleLoadXls,
        TDialogTitleSaveResult,
        TEditTablesForPatient,
        TError,
        TErrorNoItemSelected,
        TExpectedCsv,
        TExpectedFOds,
        TGoto,
        TInvalidFile,
        TLoad,
        TLoadPatientList,
        TMergeTablesTitle,
        TMissingOutputFile,
        TMissingInputFile,
        TNext,
        TOverwriteFileTitle,
        TOverwriteFile,
        TPostProcessTitle,
        TPostProcessOk,
        TProgramTitle,
        TProgramTitlePrime,
        TOk,
        TQuit,
        TRemoveEntry,
        TRemoveAllEntries,
        TSave,
        TSavePoint,
        TSelectFile,
        TSelectFolder,
        TSelectPatient,
        TSelectSavePoint,
        TSplitTableOk,
        TSplitTableTitle,
        TStart,
        TStartProcess,
        TTable,
        TTitlePatientListFile,
        TTitleSelectPatientListFile,
        TTitlePbd,
        TUnsetValue,
        TCbTitle_addPhase3OnPase4AndStimulus8,
        TCbTitle_setStartleToZero,
        TCbTitle_renameStaToCorr,
    };

    Kind kind;
    // The text field of the identifiers that carry one (a mask, a path, a
    // subject, a failure description); empty for the others.
    std::string text;
    // The identifier inside `TProgramTitle`; null for all others.
    LangSetInner inner;

    // The identifiers without a field.
    static const LangSet TAdd;
    static const LangSet TAddAllTables;
    static const LangSet TBachProcessing;
    static const LangSet TBack;
    static const LangSet TCancel;
    static const LangSet TCanceledByUSer;
    static const LangSet TChooseYourDestination;
    static const LangSet TDone;
    static const LangSet TDialogTitleSaveResult;
    static const LangSet TErrorNoItemSelected;
    static const LangSet TLoad;
    static const LangSet TLoadPatientList;
    static const LangSet TMergeTablesTitle;
    static const LangSet TMissingOutputFile;
    static const LangSet TMissingInputFile;
    static const LangSet TNext;
    static const LangSet TOverwriteFileTitle;
    static const LangSet TPostProcessTitle;
    static const LangSet TPostProcessOk;
    static const LangSet TProgramTitlePrime;
    static const LangSet TOk;
    static const LangSet TQuit;
    static const LangSet TRemoveEntry;
    static const LangSet TRemoveAllEntries;
    static const LangSet TSave;
    static const LangSet TSavePoint;
    static const LangSet TSelectFile;
    static const LangSet TSelectFolder;
    static const LangSet TSelectPatient;
    static const LangSet TSelectSavePoint;
    static const LangSet TSplitTableOk;
    static const LangSet TSplitTableTitle;
    static const LangSet TStart;
    static const LangSet TStartProcess;
    static const LangSet TTable;
    static const LangSet TTitlePatientListFile;
    static const LangSet TTitleSelectPatientListFile;
    static const LangSet TTitlePbd;
    static const LangSet TUnsetValue;
    static const LangSet TCbTitle_addPhase3OnPase4AndStimulus8;
    static const LangSet TCbTitle_setStartleToZero;
    static const LangSet TCbTitle_renameStaToCorr;

    // The identifiers that carry a field; the field is kept exactly as given.
    static LangSet TChooseYourFile(std::string mask);
    static LangSet TDialogTitleLoadXls(std::string what);
    static LangSet TEditTablesForPatient(std::string subject);
    static LangSet TError(std::string description);
    static LangSet TExpectedCsv(std::string file);
    static LangSet TExpectedFOds(std::string file);
    static LangSet TGoto(std::string name);
    static LangSet TInvalidFile(std::string path);
    static LangSet TOverwriteFile(std::string path);
    static LangSet TProgramTitle(LangSet inner);
};

// Constant-initialised: usable from any other static initialiser.
inline constinit const LangSet LangSet::TAdd{LangSet::Kind::TAdd, {}, nullptr};
inline constinit const LangSet LangSet::TAddAllTables{LangSet::Kind::TAddAllTables, {}, nullptr};
inline constinit const LangSet LangSet::TBachProcessing{LangSet::Kind::TBachProcessing, {}, nullptr};
inline constinit const LangSet LangSet::TBack{LangSet::Kind::TBack, {}, nullptr};
inline constinit const LangSet LangSet::TCancel{LangSet::Kind::TCancel, {}, nullptr};
inline constinit const LangSet LangSet::TCanceledByUSer{LangSet::Kind::TCanceledByUSer, {}, nullptr};
inline constinit const LangSet LangSet::TChooseYourDestination{LangSet::Kind::TChooseYourDestination, {}, nullptr};
inline constinit const LangSet LangSet::TDone{LangSet::Kind::TDone, {}, nullptr};
inline constinit const LangSet LangSet::TDialogTitleSaveResult{LangSet::Kind::TDialogTitleSaveResult, {}, nullptr};
inline constinit const LangSet LangSet::TErrorNoItemSelected{LangSet::Kind::TErrorNoItemSelected, {}, nullptr};
inline constinit const LangSet LangSet::TLoad{LangSet::Kind::TLoad, {}, nullptr};
inline constinit const LangSet LangSet::TLoadPatientList{LangSet::Kind::TLoadPatientList, {}, nullptr};
inline constinit const LangSet LangSet::TMergeTablesTitle{LangSet::Kind::TMergeTablesTitle, {}, nullptr};
inline constinit const LangSet LangSet::TMissingOutputFile{LangSet::Kind::TMissingOutputFile, {}, nullptr};
inline constinit const LangSet LangSet::TMissingInputFile{LangSet::Kind::TMissingInputFile, {}, nullptr};
inline constinit const LangSet LangSet::TNext{LangSet::Kind::TNext, {}, nullptr};
inline constinit const LangSet LangSet::TOverwriteFileTitle{LangSet::Kind::TOverwriteFileTitle, {}, nullptr};
inline constinit const LangSet LangSet::TPostProcessTitle{LangSet::Kind::TPostProcessTitle, {}, nullptr};
inline constinit const LangSet LangSet::TPostProcessOk{LangSet::Kind::TPostProcessOk, {}, nullptr};
inline constinit const LangSet LangSet::TProgramTitlePrime{LangSet::Kind::TProgramTitlePrime, {}, nullptr};
inline constinit const LangSet LangSet::TOk{LangSet::Kind::TOk, {}, nullptr};
inline constinit const LangSet LangSet::TQuit{LangSet::Kind::TQuit, {}, nullptr};
inline constinit const LangSet LangSet::TRemoveEntry{LangSet::Kind::TRemoveEntry, {}, nullptr};
inline constinit const LangSet LangSet::TRemoveAllEntries{LangSet::Kind::TRemoveAllEntries, {}, nullptr};
inline constinit const LangSet LangSet::TSave{LangSet::Kind::TSave, {}, nullptr};
inline constinit const LangSet LangSet::TSavePoint{LangSet::Kind::TSavePoint, {}, nullptr};
inline constinit const LangSet LangSet::TSelectFile{LangSet::Kind::TSelectFile, {}, nullptr};
inline constinit const LangSet LangSet::TSelectFolder{LangSet::Kind::TSelectFolder, {}, nullptr};
inline constinit const LangSet LangSet::TSelectPatient{LangSet::Kind::TSelectPatient, {}, nullptr};
inline constinit const LangSet LangSet::TSelectSavePoint{LangSet::Kind::TSelectSavePoint, {}, nullptr};
inline constinit const LangSet LangSet::TSplitTableOk{LangSet::Kind::TSplitTableOk, {}, nullptr};
inline constinit const LangSet LangSet::TSplitTableTitle{LangSet::Kind::TSplitTableTitle, {}, nullptr};
inline constinit const LangSet LangSet::TStart{LangSet::Kind::TStart, {}, nullptr};
inline constinit const LangSet LangSet::TStartProcess{LangSet::Kind::TStartProcess, {}, nullptr};
inline constinit const LangSet LangSet::TTable{LangSet::Kind::TTable, {}, nullptr};
inline constinit const LangSet LangSet::TTitlePatientListFile{LangSet::Kind::TTitlePatientListFile, {}, nullptr};
inline constinit const LangSet LangSet::TTitleSelectPatientListFile{LangSet::Kind::TTitleSelectPatientListFile, {}, nullptr};
inline constinit const LangSet LangSet::TTitlePbd{LangSet::Kind::TTitlePbd, {}, nullptr};
inline constinit const LangSet LangSet::TUnsetValue{LangSet::Kind::TUnsetValue, {}, nullptr};
inline constinit const LangSet LangSet::TCbTitle_addPhase3OnPase4AndStimulus8{LangSet::Kind::TCbTitle_addPhase3OnPase4AndStimulus8, {}, nullptr};
inline constinit const LangSet LangSet::TCbTitle_setStartleToZero{LangSet::Kind::TCbTitle_setStartleToZero, {}, nullptr};
inline constinit const LangSet LangSet::TCbTitle_renameStaToCorr{LangSet::Kind::TCbTitle_renameStaToCorr, {}, nullptr};

// The German wording of the identifier. Fixed pieces and the field are joined
// with nothing in between; the field is not trimmed, escaped or shortened.
std::string say(const LangSet& message);

// The display form is the wording alone: no name, no quotes, no parentheses
// (the precedence is ignored). A list reads "[" texts joined by "," "]".
std::string show(const LangSet& message);
std::string showsPrec(int precedence, const LangSet& message, const std::string& rest);
std::string showList(const std::vector<LangSet>& messages, const std::string& rest);

// The package information the build provides. The product name is written
// literally in the texts that show it; it is not derived from here.
struct PackageInfo {
    std::string name;
    std::vector<int> version;
};
const PackageInfo& packageInfoSorvalix();

// The version numbers joined with "." ("0.5.0.1"), computed once.
const std::string& versionString();

}  // namespace svx
