#pragma once
// The saver's statements: for each register table an INSERT, an UPDATE and a DELETE made
// from the columns the table has in the target database, all in one transaction.
#include <memory>
#include <vector>

#include "manager/user/PodmiotID.h"

namespace mng {
class ConnectionMan;
class QueryDB;
class TransactionDB;
}  // namespace mng

namespace nms {

class Podmiot;

// Table indexes of the groups (the register's table list).
enum SaverTable { stMain = 0, stAdres = 1, stFiz = 2, stPrw = 3, stMlz = 4, stNone = 5 };

// The detail table of a handled kind letter: F, P, M; stNone for any other.
int detailTable(char rodzaj);

class QueryBase {
public:
    QueryBase(mng::ConnectionMan& connection, mng::TransactionDB& transaction, const char* table, const char* key,
              const char* insertExcluded, const char* updateExcluded);
    virtual ~QueryBase();
    QueryBase(const QueryBase&) = delete;
    QueryBase& operator=(const QueryBase&) = delete;

    virtual int getTable() const = 0;
    // The values of an INSERT (forUpdate false) or an UPDATE; a column takes the given id
    // when it is defined, else the entity's own.
    virtual void setParams(mng::QueryDB& statement, const Podmiot& podmiot, const mng::PodmiotID& ids,
                           bool forUpdate) = 0;
    virtual void setKeyParams(mng::QueryDB& statement, const mng::PodmiotID& ids);

    mng::QueryDB& insertQuery() { return *insert_; }
    mng::QueryDB& updateQuery() { return *update_; }
    mng::QueryDB& deleteQuery() { return *delete_; }

protected:
    mng::ConnectionMan& connection_;

private:
    std::unique_ptr<mng::QueryDB> insert_;
    std::unique_ptr<mng::QueryDB> update_;
    std::unique_ptr<mng::QueryDB> delete_;
};

class Queries {
public:
    // Without a transaction the statements run in one of its own.
    Queries(mng::ConnectionMan& connection, mng::TransactionDB* transaction);
    ~Queries();
    Queries(const Queries&) = delete;
    Queries& operator=(const Queries&) = delete;

    QueryBase* byTable(int index) const;
    void append(int index, const Podmiot& podmiot, const mng::PodmiotID& ids);
    void update(int index, const Podmiot& podmiot);
    void remove(int index, const mng::PodmiotID& ids);
    mng::TransactionDB& transaction() { return *transaction_; }

private:
    QueryBase& group(int index) const;

    std::unique_ptr<mng::TransactionDB> own_;
    mng::TransactionDB* transaction_;
    std::vector<std::unique_ptr<QueryBase>> groups_;
};

}  // namespace nms
