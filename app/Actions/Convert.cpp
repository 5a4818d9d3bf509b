#include "Actions/Convert.h"

#include "Actions/FileActions.h"
#include "Actions/StartChecks.h"
#include "Tables/EDA.h"
#include "Tables/LoadByExt.h"
#include "Tables/NonEdaTable/Build.h"
#include "Tables/NonEdaTable/Output.h"
#include "Tables/SplitTable.h"
#include "table/Data/FilePath.h"
#include "table/Data/Table/CSV.h"
#include "table/FileSystem.h"

namespace svx {

FinalTableNames finalTableNames(const std::string& pbd, const std::string& outputFolder) {
    return {addFileToPath(pbd + "_NonEDA_FINAL.csv", outputFolder), addFileToPath(pbd + "_EDA_FINAL.csv", outputFolder)};
}

std::optional<LangSet> convertWithTableConfig(const OverwriteGuard& guard, const TableConfig& config) {
    if (!config.tc_out) return LangSet::TMissingOutputFile;
    if (!config.tc_eda) return LangSet::TMissingInputFile;
    // The id becomes part of the file names: it must not lead out of the folder.
    if (!subjectIdIsSafe(config.tc_pbd)) return LangSet::TError(kInvalidPbdText);
    const FinalTableNames names = finalTableNames(config.tc_pbd, *config.tc_out);
    const std::string edaFile = *config.tc_eda;
    // The split at the end takes the NonEDA table back by its name: a name it
    // would not take (a folder given relative to the working folder, a "*"
    // or "?" in it) stops the conversion with the split's own failure before
    // the first table is written.
    if (tableFileKind(names.nonEda) != TableFileKind::Csv) return LangSet::TError(loadByExt(names.nonEda).error().message());
    // So does an output that cannot be written: a name too long for the
    // folder, a folder, pipe, device or socket in the way, or something other
    // than a folder where a part of the split goes.
    std::vector<std::string> outputs = splittedTableNames(names.nonEda);
    outputs.insert(outputs.begin(), {names.nonEda, names.eda});
    for (const std::string& name : outputs) refuseTooLongName(name);
    refuseFolderOrSpecialFile(names.nonEda);
    refuseFolderOrSpecialFile(names.eda);
    refuseBlockedSplitOutputs(names.nonEda);

    return guard({names.nonEda, names.eda}, [&]() -> std::optional<LangSet> {
        // Of the NonEDA rows only the written table and the script
        // information for the EDA records are kept: the rows go before the
        // EDA export is read.
        Table nonEdaTable;
        std::vector<ScriptInfo> scriptInfos;
        {
            const TableResult<NonEdaTable> nonEda = loadNonEdaTables(config);
            if (nonEda.isError()) return LangSet::TError("NonEda: " + nonEda.error().message());
            nonEdaTable = createOutputTable(nonEda.value());
            scriptInfos = getScriptInfos(nonEda.value());
        }
        // The text is kept for the split, which writes its lines again.
        const CsvText nonEdaText = showTableLines(CSV{}, nonEdaTable);
        writeTextFile(names.nonEda, nonEdaText.text);

        TableResult<std::vector<EDA>> loaded = loadEdaTable(config.tc_pbd, edaFile);
        if (loaded.isError()) return LangSet::TError(loaded.error().message());
        std::vector<EDA> records = edaAddScriptInfos(scriptInfos, std::move(loaded).value());
        if (const auto scl = getFilesOfPair("Scl", config))
            records = edaAddSclBaseMean(scl->first, scl->second, std::move(records));
        writeEdaTable(CSV{}, names.eda, records);

        // The split of the NonEDA table just written, from memory; unless the
        // two tables are one file (a link), which then holds the EDA table:
        // the split takes what the file holds.
        if (isSameFile(names.nonEda, names.eda)) return uiSplitNonEdaTable(names.nonEda, guard);
        return uiSplitWrittenNonEdaTable(names.nonEda, nonEdaTable, nonEdaText, guard);
    });
}

}  // namespace svx
