#pragma once
// The ledger's thin layer over the framework's query and stream handles: a reader that
// runs one Query as a read-only query or as an editable stream, facades of a query
// parameter (typed in the server's own field types) and of a field by name, display-only
// columns whose text the caller supplies, and the Oracle form of selects from procedures.
#include <map>
#include <memory>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/Field.h"
#include "data/FieldType.h"

namespace data {
class DataSet;
class Param;
class Params;
}  // namespace data

namespace mng {
class Query;
class QueryDB;
class StreamDB;
}  // namespace mng

namespace hvda {

// The field types the connected server gives integer, fractional, text, currency and date
// columns, learned once per run from the columns of VK_TYPY_DANYCH.
class FieldTypeMng {
public:
    static FieldTypeMng& instance();
    // Drops what was learned (another database); the next instance probes again.
    static void zwolnij();
    // ftUnknown for a type other than the five.
    data::FieldType typeFor(data::FieldType t) const;

private:
    FieldTypeMng();
    data::FieldType typy_[5];
};

class FieldFacade {
public:
    FieldFacade() = default;
    FieldFacade(const std::string& name, data::DataSet* dataSet, data::FieldGetTextEvent handler = {})
        : dataSet_(dataSet), name_(name), handler_(std::move(handler)) {}

    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    // The class library's dataset error for a name the dataset does not have.
    data::Field& field() const;
    // 0 for a null or non-integer field.
    int asInteger() const;
    std::string asString() const;
    // 0 when the text is no amount.
    core::Currency asCurrency() const;
    void clear();
    // Gives the field the display handler (an empty one removes it); a missing field is skipped.
    void attach() const;

private:
    data::DataSet* dataSet_ = nullptr;
    std::string name_;
    data::FieldGetTextEvent handler_;
};

class FieldsFacade : public std::map<std::string, FieldFacade> {
public:
    void set(const FieldFacade& f) { (*this)[f.name()] = f; }
    // 'A' AS A, 'B' AS B followed by two blanks; empty without entries.
    std::string columnsText() const;
    void attachAll() const;
};

class ParamFacade {
public:
    explicit ParamFacade(data::Param* p = nullptr) : param_(p) {}
    explicit ParamFacade(data::Param& p) : param_(&p) {}
    void setParam(data::Param* p) { param_ = p; }
    data::Param& param() const;
    int asInteger() const;
    std::string asString() const;
    // A type the caller declared is kept (for the integer, currency and date setters a
    // text type is replaced by the server's type).
    void setInteger(int v);
    void setString(const std::string& v);
    void setAnsiString(const std::string& v) { setString(v); }
    void setCurrency(const core::Currency& v);
    void setDate(core::TDateTime v);

private:
    data::Param* param_;
};

// True when the Manager's connection is to an Oracle server.
bool isOracle();
// Every null field of the current row cleared again (so it is written as null).
void clearNullFields(data::DataSet& dataSet);

class QueryConv {
public:
    // On Oracle, a select from a procedure becomes TABLE( CAST( PROC(...) AS TYPE_PROC ) ).
    void adaptFrom(mng::Query& q) const { adaptFrom(q, isOracle()); }
    void adaptFrom(mng::Query& q, bool oracle) const;
    // The registered display-only columns come back as constant texts of their names.
    void addColumns(mng::Query& q, const FieldsFacade& pola) const;
};

class DAControl {
public:
    virtual void setQuery(const mng::Query& q) = 0;
    virtual void open() = 0;
    virtual void setSQL() = 0;
    virtual void first() = 0;
    virtual void last() = 0;
    virtual void next() = 0;
    virtual bool eof() = 0;
    virtual void close() = 0;
    virtual data::DataSet& dataSet() = 0;
    virtual data::Params& params() = 0;
    virtual mng::Query getQuery() = 0;
    virtual mng::Query& query() = 0;
    virtual ~DAControl() = default;
};

class StreamDBFcd : public DAControl {
public:
    StreamDBFcd();
    ~StreamDBFcd() override;
    void setQuery(const mng::Query& q) override;
    void open() override;
    void setSQL() override;
    void first() override;
    void last() override;
    void next() override;
    bool eof() override;
    void close() override;
    data::DataSet& dataSet() override;
    data::Params& params() override;
    mng::Query getQuery() override;
    mng::Query& query() override { return *query_; }

private:
    std::unique_ptr<mng::StreamDB> stream_;
    std::unique_ptr<mng::Query> query_;
};

class QueryDBFcd : public DAControl {
public:
    QueryDBFcd();
    ~QueryDBFcd() override;
    void setQuery(const mng::Query& q) override;
    void open() override;
    void setSQL() override;
    void first() override;
    void last() override;
    void next() override;
    bool eof() override;
    void close() override;
    data::DataSet& dataSet() override;
    data::Params& params() override;
    mng::Query getQuery() override;
    mng::Query& query() override { return *query_; }

private:
    std::unique_ptr<mng::QueryDB> queryDB_;
    std::unique_ptr<mng::Query> query_;
};

class DAReader {
public:
    // 0: a read-only query; any other kind an editable stream.
    explicit DAReader(const int& rodzaj = 0);
    virtual ~DAReader();
    DAReader(const DAReader&) = delete;
    DAReader& operator=(const DAReader&) = delete;

    // Works on a copy: the Oracle form and the display-only columns are applied to it.
    void setQuery(const mng::Query& query);
    void open();
    void close();
    bool eof();
    void next();
    data::DataSet& dataSet();
    virtual data::Params& params();
    // The reader's one parameter facade, pointed at the parameter of that name.
    ParamFacade& param(const std::string& name);
    // The reader's one field facade, renamed.
    FieldFacade& field(const std::string& name);
    void addField(const std::string& name, data::FieldGetTextEvent handler);

private:
    std::unique_ptr<DAControl> control_;
    FieldsFacade pola_;
    ParamFacade param_;
    FieldFacade pole_;
    QueryConv conv_;
};

}  // namespace hvda
