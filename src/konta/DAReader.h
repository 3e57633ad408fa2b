#pragma once
// Thin facades every ledger query goes through: a reader of query rows, a field and a
// query parameter.
#include <memory>
#include <string>

#include "core/DateTime.h"

namespace data {
class Field;
class Param;
}  // namespace data

namespace mng {
class Query;
class QueryDB;
}  // namespace mng

namespace hvda {

class FieldFacade {
public:
    explicit FieldFacade(data::Field& f) : field_(&f) {}
    std::string asString() const;
    int asInteger() const;

private:
    data::Field* field_;
};

class ParamFacade {
public:
    explicit ParamFacade(data::Param& p) : param_(&p) {}
    void setInteger(int v);
    void setDate(core::TDateTime v);
    void setString(const std::string& v);

private:
    data::Param* param_;
};

class DAReader {
public:
    DAReader();
    ~DAReader();
    // The query's text for the server (a selectable procedure stays a table source on
    // Firebird) with its parameters.
    void setQuery(const mng::Query& query);
    void open();
    FieldFacade field(const std::string& name);
    void close();

private:
    std::unique_ptr<mng::QueryDB> query_;
};

}  // namespace hvda
