/*
 * dbBase pairs a null flag with one adapter that knows a single column type. fromField tests the
 * field for null before an adapter reads it, and writeTo mirrors that by clearing the field or
 * letting the adapter fill it. An adapter therefore needs a default constructor, constructors from
 * its value and from a field, value() and writeTo(). DbInteger has no text(), so dbBase::text()
 * compiles for the string and date-time variants only.
 */
#pragma once
// Nullable column values of model classes: a null flag plus a small adapter that reads
// itself from a field and writes itself back.
#include <string>

#include "core/DateTime.h"
#include "data/Field.h"

namespace mng {

class db_adapter_string {
public:
    db_adapter_string() = default;
    db_adapter_string(const std::string& s) : value_(s) {}
    // A null pointer becomes an empty string, since constructing std::string from null is
    // undefined.
    db_adapter_string(const char* s) : value_(s ? s : "") {}
    explicit db_adapter_string(const data::Field& f) : value_(f.AsString()) {}

    bool isEmpty() const { return value_.empty(); }
    const std::string& value() const { return value_; }
    std::string text() const { return value_; }
    void writeTo(data::Field& f) const { f.SetAsString(value_); }

private:
    std::string value_;
};

class DbInteger {
public:
    DbInteger() = default;
    DbInteger(int v) : value_(v) {}
    explicit DbInteger(const data::Field& f) : value_(f.AsInteger()) {}

    int value() const { return value_; }
    void writeTo(data::Field& f) const { f.SetAsInteger(value_); }

private:
    int value_ = 0;
};

class DbDateTime {
public:
    DbDateTime() = default;
    DbDateTime(core::TDateTime v) : value_(v) {}
    explicit DbDateTime(const data::Field& f) : value_(f.AsDateTime()) {}

    core::TDateTime value() const { return value_; }
    // Date and time in the locale's short date and long time formats.
    std::string text() const;
    void writeTo(data::Field& f) const { f.SetAsDateTime(value_); }

private:
    core::TDateTime value_ = 0.0;
};

template <class Adapter, class Value>
class dbBase {
public:
    dbBase() = default;
    dbBase(bool isNull, const Adapter& a) : isNull_(isNull), adapter_(a) {}
    explicit dbBase(const Value& v) : isNull_(false), adapter_(v) {}

    static dbBase fromField(const data::Field& f) {
        if (f.IsNull()) return dbBase(true, Adapter());
        return dbBase(false, Adapter(f));
    }
    void readFrom(const data::Field& f) { *this = fromField(f); }
    void writeTo(data::Field& f) const {
        if (isNull_)
            f.Clear();
        else
            adapter_.writeTo(f);
    }

    bool isNull() const { return isNull_; }
    // The adapter is reset too, so value() on a null falls back to the default and not to the
    // previous value.
    void setNull() { isNull_ = true; adapter_ = Adapter(); }
    void set(const Value& v) { isNull_ = false; adapter_ = Adapter(v); }
    const Adapter& adapter() const { return adapter_; }
    // Does not look at the null flag: a null dbInteger gives 0, just like a stored 0, so callers
    // that care must ask isNull() first.
    auto value() const { return adapter_.value(); }
    // Text of the value; empty when null.
    std::string text() const { return isNull_ ? std::string() : std::string(adapter_.text()); }

private:
    bool isNull_ = true;
    Adapter adapter_;
};

using dbString = dbBase<db_adapter_string, std::string>;
using dbInteger = dbBase<DbInteger, int>;
using dbDateTime = dbBase<DbDateTime, core::TDateTime>;

}  // namespace mng
