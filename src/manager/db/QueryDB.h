#pragma once
// Handle of one read-only SELECT or single statement, whatever the data-access library.
// Every server call runs in a transaction object under a TransactionMan guard; failures
// become VKEDatabase carrying the SQL text.
#include <memory>
#include <string>

namespace data {
class DataSet;
class DataSource;
class Field;
class Param;
class Params;
}  // namespace data

namespace mng {

class Query;
class TransactionDB;

class QueryDB {
public:
    // A new query of the application connection.
    QueryDB();
    QueryDB(const std::string& sqlText, data::DataSource* dataSource);
    QueryDB(const Query& query, data::DataSource* dataSource);
    // A query in the caller's transaction.
    QueryDB(TransactionDB& transaction, const std::string& sqlText, data::DataSource* dataSource);
    // Takes over an implementation (from a connection or a transaction).
    explicit QueryDB(std::unique_ptr<QueryDB> implementation);
    virtual ~QueryDB();
    QueryDB(const QueryDB&) = delete;
    QueryDB& operator=(const QueryDB&) = delete;

    virtual void startTransaction();
    virtual void commit();
    virtual void rollback();
    virtual bool inTransaction() const;
    // The transaction every statement of the query runs in, for statements of other queries
    // to share it.
    virtual TransactionDB* transactionDB();
    virtual bool isActive() const;
    virtual bool isEmpty() const;
    virtual bool isBof() const;
    virtual bool isEof() const;
    virtual std::string name() const;
    virtual std::string sqlText() const;
    virtual void setDataSource(data::DataSource* dataSource);
    virtual void setSQL(const std::string& sqlText, data::DataSource* dataSource = nullptr);
    virtual void prepare();
    virtual void setParamCheck(bool check);
    virtual data::Param& paramByName(const std::string& name);
    virtual data::Field& fieldByName(const std::string& name);
    virtual data::Field* findField(const std::string& name);
    virtual data::Params& params();
    virtual data::DataSet& dataSet();
    virtual void open();
    virtual void close();
    virtual void execute();
    virtual bool first();
    virtual bool next();

    void setQuery(const Query& query, data::DataSource* dataSource);
    void execSQL(const std::string& sqlText);
    void openSQL(const std::string& sqlText, data::DataSource* dataSource = nullptr);
    void openQuery(const Query& query, data::DataSource* dataSource = nullptr);

    // Writes the file anew in the form of Query::saveToFile: the statement, then a blank
    // line and NAME='value' (or NAME=NULL) per parameter. Without values each parameter
    // line is its name alone, for a trace that must not hold the data.
    static void dumpToFile(QueryDB& query, const std::string& fileName, bool withValues = true);

    // The implementation behind a handle (the object itself for an implementation).
    QueryDB& implementation() { return impl_ ? *impl_ : *this; }

protected:
    struct NoImpl {};
    explicit QueryDB(NoImpl) {}

private:
    std::unique_ptr<QueryDB> impl_;
};

// Scoped opener: opens in the constructor, closes once.
class QueryMan {
public:
    explicit QueryMan(QueryDB& query);
    ~QueryMan();
    void close();

private:
    QueryDB* query_;
    bool closed_ = false;
};

// Writes the statement and its parameters into a text file, for diagnosis.
void dumpQuery(QueryDB& query, const std::string& fileName);
// The SQL text, a blank line and NAME='value' (or NAME=NULL) per parameter, as Windows-1250.
void dumpSQL(const std::string& sql, const data::Params& params, const std::string& fileName);

}  // namespace mng
