/*
 * Sorts field types into integer, numeric and date-time groups and gives a type its printable
 * name, keeping no state; a type that a group does not list answers false.
 */
#include "data/FieldType.h"

namespace data {

bool isIntegerType(FieldType t)
{
    switch (t) {
    case FieldType::ftSmallint: case FieldType::ftInteger: case FieldType::ftWord:
    case FieldType::ftAutoInc: case FieldType::ftLargeint: case FieldType::ftLongWord:
    case FieldType::ftShortint: case FieldType::ftByte:
        return true;
    default:
        return false;
    }
}

bool isNumericType(FieldType t)
{
    switch (t) {
    case FieldType::ftFloat: case FieldType::ftCurrency: case FieldType::ftBCD:
    case FieldType::ftFMTBcd: case FieldType::ftExtended: case FieldType::ftSingle:
        return true;
    default:
        // Integer types count as numeric through this call, so a new integer type needs adding
        // only to isIntegerType.
        return isIntegerType(t);
    }
}

bool isDateTimeType(FieldType t)
{
    switch (t) {
    case FieldType::ftDate: case FieldType::ftTime: case FieldType::ftDateTime:
    case FieldType::ftTimeStamp: case FieldType::ftOraTimeStamp:
        return true;
    default:
        return false;
    }
}

std::string fieldTypeName(FieldType t)
{
    // Indexed by the enumerator's number, so the order must follow FieldType exactly: ftBCD is 8
    // and names[8] is "BCD".
    static const char* const names[] = {
        "Unknown", "String", "Smallint", "Integer", "Word", "Boolean", "Float", "Currency",
        "BCD", "Date", "Time", "DateTime", "Bytes", "VarBytes", "AutoInc", "Blob", "Memo",
        "Graphic", "FmtMemo", "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor", "FixedChar",
        "WideString", "Largeint", "ADT", "Array", "Reference", "DataSet", "OraBlob", "OraClob",
        "Variant", "Interface", "IDispatch", "Guid", "TimeStamp", "FMTBcd", "FixedWideChar",
        "WideMemo", "OraTimeStamp", "OraInterval", "LongWord", "Shortint", "Byte", "Extended",
        "Connection", "Params", "Stream", "TimeStampOffset", "Object", "Single"};
    int i = ordinal(t);
    // A number cast from elsewhere, such as -1, gets "Unknown" instead of reading outside the
    // array.
    if (i < 0 || i >= int(sizeof names / sizeof names[0]))
        return "Unknown";
    return names[i];
}

} // namespace data
