#pragma once
// What the two library implementations of a query share: the library dataset, the
// transaction object every server call runs in, the guards and the error wrapping. The
// subclasses give the names.
#include <memory>
#include <string>

#include "manager/db/QueryDB.h"

namespace mng {

class LibQuery;

class QueryDBLib : public QueryDB {
public:
    struct Names {
        int libType;
        const char* componentPrefix;  // "mng_query_dbx"
        const char* source;           // "source\\db\\dbx\\query_db_dbx"
        const char* className;        // "QueryDB_DBX"
    };
    // ownsTransaction: the transaction object was handed over and dies with the query.
    QueryDBLib(const Names& names, int number, TransactionDB& transaction, bool ownsTransaction);
    ~QueryDBLib() override;

    void startTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    TransactionDB* transactionDB() override { return transaction_; }
    bool isActive() const override;
    bool isEmpty() const override;
    bool isBof() const override;
    bool isEof() const override;
    std::string name() const override;
    std::string sqlText() const override;
    void setDataSource(data::DataSource* dataSource) override;
    void setSQL(const std::string& sqlText, data::DataSource* dataSource = nullptr) override;
    void prepare() override;
    void setParamCheck(bool check) override;
    data::Param& paramByName(const std::string& name) override;
    data::Field& fieldByName(const std::string& name) override;
    data::Field* findField(const std::string& name) override;
    data::Params& params() override;
    data::DataSet& dataSet() override;
    void open() override;
    void close() override;
    void execute() override;
    bool first() override;
    bool next() override;

    TransactionDB& transaction() const { return *transaction_; }
    bool ownsTransaction() const { return owned_ != nullptr; }
    LibQuery& libQuery() const { return *dataset_; }

private:
    void bind();
    [[noreturn]] void wrap(const char* operation, const char* title, const char* unknownTitle, int line);

    Names names_;
    std::unique_ptr<LibQuery> dataset_;
    TransactionDB* transaction_;
    std::unique_ptr<TransactionDB> owned_;
    bool startedByOpen_ = false;
};

}  // namespace mng
