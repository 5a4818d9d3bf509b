/*
 * Supplies the accessors through which the screen's rows read and change a subject's
 * configuration. Setters return a changed configuration and leave the one passed in alone.
 */
#include "Actions/SubjectRows.h"

#include "Actions/UiConfig.h"

namespace svx {

namespace {

// Name and item are captured by value, so the getter stays valid after the pair is gone.
FileGetter pairGetter(const std::string& name, PairItem item) {
    return [name, item](const TableConfig& config) { return getFileOfPair(name, item, config); };
}

FileSetter pairSetter(const std::string& name, PairItem item) {
    return [name, item](const std::optional<std::string>& file, const TableConfig& config) {
        return updateFileName(name, item, file, config);
    };
}

}  // namespace

PairRowBindings pairRowBindings(const TablePair& pair) {
    // The values follow the member order of PairRowBindings; exchanging the two getters would
    // still compile.
    return PairRowBindings{
        pair.tp_type == PairType::Optional,
        pair.tp_title,
        pair.tp_fileMask1,
        pairGetter(pair.tp_name, PairItem::TableBase),
        pairSetter(pair.tp_name, PairItem::TableBase),
        pair.tp_fileMask2,
        pairGetter(pair.tp_name, PairItem::TableValues),
        pairSetter(pair.tp_name, PairItem::TableValues),
    };
}

std::optional<std::string> getEdaFile(const TableConfig& config) { return config.tc_eda; }

TableConfig setEdaFile(const std::optional<std::string>& file, const TableConfig& config) {
    return withFieldReplaced(config, &TableConfig::tc_eda, file);
}

}  // namespace svx
