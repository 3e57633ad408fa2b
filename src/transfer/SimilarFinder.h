#pragma once
// Looks in the target register for entities that may be the same as a reference: all
// criteria, then without the numbers, then the numbers only (the later stages only when
// the earlier found nothing). One statement is prepared per distinct text and kept.
// Given a transaction, the finder reads in it (and sees what it wrote) and never ends it;
// else it has its own and starts it afresh for every search.
#include <map>
#include <memory>
#include <string>

#include "NOMARIS/Podmiot.h"
#include "manager/db/Query.h"

namespace mng {
class ConnectionMan;
class QueryDB;
class TransactionDB;
}  // namespace mng

namespace nms {

class LoaderNM;
class QueryUtl;

class SimilarFinder {
public:
    enum Stage { stAll = 0, stNoNumbers = 1, stNumbers = 2 };

    explicit SimilarFinder(mng::ConnectionMan* connection, mng::TransactionDB* transaction = nullptr);
    ~SimilarFinder();
    SimilarFinder(const SimilarFinder&) = delete;
    SimilarFinder& operator=(const SimilarFinder&) = delete;

    void find(const Podmiot& reference);
    bool eof() const;
    void next();
    // The current row's entity, loaded in full.
    Podmiot current();
    bool hasNumbers() const;
    // The query of a stage; conditions() tells whether it holds any condition.
    mng::Query buildQuery(int stage);
    bool conditions() const { return conditions_; }
    // The last stage run (-1: none, the reference had nothing to search by).
    int lastStage() const { return lastStage_; }
    int preparedCount() const { return static_cast<int>(statements_.size()); }
    // Counts the selectivity of the register's indexes anew and prepares the statements
    // again; false when the server refused (the searches go on with the old figures).
    bool refreshStatistics();

private:
    bool open(int stage);
    // The stage's query with its condition values kept aside in the query utilities.
    mng::Query build(int stage);
    void dropStatements();
    void addNip(mng::Query& query, const std::string& nip);
    void addSpouse(mng::Query& query, const char* column, int id);
    bool add(mng::Query& query, int table, const char* column, const mng::dbString& value, bool upperColumn);
    bool addUpper(mng::Query& query, int table, const char* column, const std::string& value);

    mng::ConnectionMan* connection_;
    std::unique_ptr<mng::TransactionDB> own_;
    mng::TransactionDB* transaction_ = nullptr;
    std::unique_ptr<QueryUtl> utl_;
    std::unique_ptr<LoaderNM> loader_;
    std::map<std::string, std::unique_ptr<mng::QueryDB>> statements_;
    mng::QueryDB* query_ = nullptr;
    Podmiot reference_;
    int stage_ = 0;
    int lastStage_ = -1;
    long searches_ = 0;
    long nextRefresh_ = 64;
    bool conditions_ = false;
};

}  // namespace nms
