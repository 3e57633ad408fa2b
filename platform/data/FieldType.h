#pragma once
// Field-type numbers as the class library numbers them: they are written into files
// and probes, so the whole enumeration keeps its order.
#include <string>

namespace data {

enum class FieldType : int {
    ftUnknown = 0, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency,
    ftBCD, ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo,
    ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar,
    ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob,
    ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar,
    ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended,
    ftConnection, ftParams, ftStream, ftTimeStampOffset, ftObject, ftSingle
};

inline int ordinal(FieldType t) { return static_cast<int>(t); }

// Kinds of values, as rows store them.
// memo and binary large objects
inline bool isBlobType(FieldType t)
{
    switch (t) {
    case FieldType::ftBlob: case FieldType::ftMemo: case FieldType::ftGraphic: case FieldType::ftFmtMemo:
    case FieldType::ftParadoxOle: case FieldType::ftDBaseOle: case FieldType::ftTypedBinary:
    case FieldType::ftOraBlob: case FieldType::ftOraClob: case FieldType::ftWideMemo:
    case FieldType::ftBytes: case FieldType::ftVarBytes: case FieldType::ftStream:
        return true;
    default:
        return false;
    }
}

// string, fixed char, wide string, memo, blob kinds
inline bool isStringType(FieldType t)
{
    switch (t) {
    case FieldType::ftString: case FieldType::ftFixedChar: case FieldType::ftWideString:
    case FieldType::ftFixedWideChar: case FieldType::ftGuid:
        return true;
    default:
        return isBlobType(t);
    }
}
bool isIntegerType(FieldType t);  // smallint, integer, word, autoinc, largeint, ...
bool isNumericType(FieldType t);  // integers, float, currency, BCD, FMTBcd
bool isDateTimeType(FieldType t); // date, time, date-time, timestamp
std::string fieldTypeName(FieldType t);

} // namespace data
