#pragma once
// The identifier of one user-visible message, caption or title of the
// interface. This is the one message type of the program: the message table
// (the German wording of every identifier, `say`, the builders of the
// identifiers that carry a field) is built on it. So far the type is only
// carried: the conversion run by the configuration cell answers with an
// optional identifier, which the per-subject screen shows.

#include <memory>
#include <string>

namespace svx {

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
    std::shared_ptr<const LangSet> inner;
};

}  // namespace svx
