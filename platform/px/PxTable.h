#pragma once
// One Paradox table (".DB"), read only: the header's fields, record size and count, the
// primary key's fields, and the records as text. What the file format keeps elsewhere
// (required flags and defaults in ".VAL", secondary indexes in ".Xnn"/".Ynn") is not read.
#include "core/Exception.h"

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

class EPxError : public core::Exception {
public:
    using core::Exception::Exception;
    std::string className() const override { return "EPxError"; }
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
    // Record `index` (from 0), one text per field, UTF-8; "" for a null. Dates as
    // YYYY-MM-DD; blobs and bytes are not read ("" as well).
    std::vector<std::string> record(int index);

private:
    struct Doc;
    std::unique_ptr<Doc> doc_;
    std::vector<FieldInfo> fields_;
    int recordSize_ = 0;
    int recordCount_ = 0;
    int keyFields_ = 0;
    std::string codePage_;
};

}  // namespace px
