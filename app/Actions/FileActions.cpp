#include "Actions/FileActions.h"

#include "Tables/LoadByExt.h"
#include "Tables/SplitTable.h"
#include "table/Data/FilePath.h"
#include "table/FileSystem.h"
#include "table/Tools.h"

namespace svx {

namespace {

std::string meansOutput(const PathParts& parts, const std::string& folder) {
    std::vector<std::string> items = parts.pp_folder;
    items.push_back(folder);
    items.push_back(parts.pp_name + "_Mittelwerte.csv");
    return implode<std::string>(pathSeparator(parts.pp_type), items);
}

LangSet errorMessage(const ErrorCause& e) { return LangSet::TError(e.message()); }

// The split's guard, after the check of its outputs: nothing is asked or
// written when a part could not be written.
std::optional<LangSet> guardSplit(const std::string& path, const OverwriteGuard& guard,
                                  const GuardedOperation& operation) {
    refuseBlockedSplitOutputs(path);
    return guard(splittedTableNames(path), operation);
}

}  // namespace

PostProcessConfig postProcessPaths(const std::string& path) {
    const PathParts parts = splitPath(path);
    return PostProcessConfig{meansOutput(parts, "Mittelwerte_Tabelle"), meansOutput(parts, "Mittelwerte_EineZeile")};
}

std::optional<LangSet> doPostProcess(const std::string& path, const OverwriteGuard& guard) {
    const PostProcessConfig config = postProcessPaths(path);
    // The guard takes a folder in an output's place for no file; the
    // writing would find it only after the first file is written.
    refuseFolderOrSpecialFile(config.ppc_fileOutAll);
    refuseFolderOrSpecialFile(config.ppc_fileOutLongLine);
    return guard({config.ppc_fileOutAll, config.ppc_fileOutLongLine}, [&]() -> std::optional<LangSet> {
        mkdir(takeDirectory(config.ppc_fileOutAll));
        mkdir(takeDirectory(config.ppc_fileOutLongLine));
        const Failable<Unit> r = ppHandCoded(path, config);
        if (r.isFail()) return errorMessage(r.error());
        return std::nullopt;
    });
}

void refuseBlockedSplitOutputs(const std::string& path) {
    for (const std::string& part : splittedTableNames(path)) {
        refuseNonFolder(takeDirectory(part));
        refuseFolderOrSpecialFile(part);
    }
}

std::optional<LangSet> uiSplitNonEdaTable(const std::string& path, const OverwriteGuard& guard) {
    return guardSplit(path, guard, [&]() -> std::optional<LangSet> {
        const Failable<Table> table = loadByExt(path);
        if (table.isFail()) return errorMessage(table.error());
        writeSplittedTables(path, table.value());
        return std::nullopt;
    });
}

std::optional<LangSet> uiSplitWrittenNonEdaTable(const std::string& path, const Table& written,
                                                 const CsvText& lines, const OverwriteGuard& guard) {
    // A path that is not read as a CSV table is split as the file would be.
    if (tableFileKind(path) != TableFileKind::Csv) return uiSplitNonEdaTable(path, guard);
    return guardSplit(path, guard, [&]() -> std::optional<LangSet> {
        writeSplittedTablesOfWrittenFile(path, written, lines);
        return std::nullopt;
    });
}

}  // namespace svx
