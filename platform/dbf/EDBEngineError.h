#pragma once
// Errors of the dBase layer. Like the desktop database engine it stands in for, an error
// carries a list of entries, each with a code made of a category (high byte) and a
// sub-code (low byte); the error record classifies by the last entry.
#include "core/Exception.h"

#include <string>
#include <vector>

namespace dbf {

// Codes of the layer's errors: category * 256 + sub-code.
enum DbiError : int {
    dbiErrNotFound = 0x2101,      // table or memo file missing
    dbiErrOpen = 0x2102,          // file cannot be opened or read
    dbiErrWrite = 0x2103,         // file cannot be written
    dbiErrCorrupt = 0x2201,       // broken header or record
    dbiErrFieldType = 0x2202,     // field type the layer does not know
    dbiErrNoField = 0x2301,       // unknown column name
    dbiErrValueFit = 0x2302,      // value does not fit its field
    dbiErrRecord = 0x2303,        // record number outside the table
    dbiErrLocked = 0x2801,        // lock not had within the wait
    dbiErrSyntax = 0x3101,        // local SQL the layer does not understand
    dbiErrKeyViol = 13059,        // repeated key
};

struct DBIErrorEntry {
    int errorCode = 0;
    std::string message;
    int category() const { return (errorCode >> 8) & 0xFF; }
    int subCode() const { return errorCode & 0xFF; }
};

class EDBEngineError : public core::EDatabaseError {
public:
    EDBEngineError(std::string message, int errorCode);
    explicit EDBEngineError(std::vector<DBIErrorEntry> errors);
    std::string className() const override { return "EDBEngineError"; }

    int ErrorCount() const { return int(errors_.size()); }
    const DBIErrorEntry& Errors(int i) const { return errors_.at(std::size_t(i)); }
    // Code of the last entry; 0 when the list is empty.
    int ErrorCode() const { return errors_.empty() ? 0 : errors_.back().errorCode; }
    void addError(int errorCode, std::string message);

private:
    std::vector<DBIErrorEntry> errors_;
};

} // namespace dbf
