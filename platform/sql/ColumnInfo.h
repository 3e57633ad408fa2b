#pragma once

#include <string>

namespace sql {

enum class FieldType {
    Unknown,
    SmallInt, Integer, BigInt,   // exact integers (scale 0)
    Numeric,                     // scaled: value is core::Currency when scale >= -4, else double
    Float, Double,
    Date, Time, Timestamp,       // dialect 1 DATE is Timestamp
    Char, VarChar,
    Text,                        // BLOB SUB_TYPE TEXT
    Blob,                        // binary BLOB
    Boolean
};

// Description of one result column or one statement parameter.
struct ColumnInfo {
    std::string name;       // result: unique in the result (later duplicates get "_1", "_2" ...)
    std::string alias;      // as the server reports it (unquoted aliases are upper case)
    std::string relation;   // table of the column, empty for expressions
    std::string origin;     // column name in that table
    FieldType type = FieldType::Unknown;
    int sqlType = 0;        // the engine's SQL_* code (without the null bit)
    int subType = 0;
    int scale = 0;          // <= 0: minus the number of decimals
    int size = 0;           // characters for Char/VarChar, bytes for the others
    int charset = 0;        // the engine's character set id of text and text blobs
    bool nullable = true;
    bool binary = false;    // text column of character set OCTETS, or binary blob: no conversion
};

}  // namespace sql
