#pragma once
// One Paradox table (".DB"), read only: the header's fields, record size and count, the
// primary key's fields, the secondary indexes (the ".Xnn" and ".XGn" files beside it), and
// the records as values. Required flags and defaults (".VAL") are not read.
#include "core/Exception.h"
#include "core/Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace px {

enum class FieldKind {
    Alpha, Date, Short, Long, Currency, Number, Logical, Memo, Blob, FmtMemo, Ole, Graphic, Time,
    Timestamp, AutoInc, BCD, Bytes, Unknown
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Unknown;
    int size = 0;  // bytes in the record (text length for Alpha)
};

// An index: the primary one has no name; a secondary index on one field is named after it.
struct IndexInfo {
    std::string name;
    std::vector<std::string> fields;
};

// The message is for the operator (Polish, naming the file); reason() keeps the library's own
// words, for the error log.
class EPxError : public core::Exception {
public:
    explicit EPxError(std::string message, std::string reason = {})
        : core::Exception(std::move(message)), reason_(std::move(reason)) {}
    std::string className() const override { return "EPxError"; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string reason_;
};

class Table {
public:
    // Raises EPxError (with the file's name) when the file is not a readable Paradox table.
    explicit Table(const std::string& fileName);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    int recordSize() const { return recordSize_; }
    int recordCount() const { return recordCount_; }
    // The leading fields that make the primary key (0: no key).
    int primaryKeyFields() const { return keyFields_; }
    // The primary index (when the table has a key), then the secondary ones by their files'
    // names; a secondary index whose file cannot be read is left out.
    const std::vector<IndexInfo>& indexes() const { return indexes_; }
    // True when the field (from 0) belongs to an index.
    bool indexed(int field) const;
    // Record `index` (from 0), one value per field: text (UTF-8) for Alpha, integers,
    // Boolean for Logical, double for Number, Currency, date-time for Date, Time (time of
    // day only) and Timestamp. Null for a blank value (all its bytes zero) of any kind; blobs
    // and bytes are not read (Null too).
    std::vector<core::Variant> record(int index);

private:
    struct Doc;
    std::unique_ptr<Doc> doc_;
    std::vector<FieldInfo> fields_;
    int recordSize_ = 0;
    int recordCount_ = 0;
    int keyFields_ = 0;
    std::string codePage_;
    std::vector<IndexInfo> indexes_;

    void readSecondaryIndexes(const std::string& fileName);
};

}  // namespace px
