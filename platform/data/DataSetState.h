#pragma once

namespace data {

enum class DataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue,
    dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};

// What an edit, post or delete error handler wants done next.
enum class DataAction { daFail, daAbort, daRetry };

enum class UpdateKind { ukModify, ukInsert, ukDelete };

} // namespace data
