#pragma once
// All rate tables with their rates as one editable, cached data set: the tables, each with
// its rates nested newest first; one apply writes both tables in the module's own
// transaction.
#include <memory>
#include <string>
#include <vector>

#include "kalk/StopyProc.h"

namespace data {
class ClientDataSet;
class DataSetProvider;
class DataSource;
class Field;
}  // namespace data
namespace mng {
class QueryDB;
class TransactionDB;
}  // namespace mng

namespace kalk {

class TStopyProcDM {
public:
    TStopyProcDM();
    ~TStopyProcDM();
    TStopyProcDM(const TStopyProcDM&) = delete;
    TStopyProcDM& operator=(const TStopyProcDM&) = delete;

    void open();
    void after_open();
    void close();
    bool isActive() const;
    bool isModified() const;
    // Selector 1: the tables; any other value: the rates of the current table.
    data::Field& fieldByName(int wybor, const std::string& nazwa);
    void insert(int wybor);
    void edit(int wybor);
    void remove(int wybor);
    void post(int wybor);
    void cancel(int wybor);
    // Writes tables and rates together; a change the server refuses raises, and then
    // nothing is committed and the cache stays as it was.
    void applyUpdates();
    void cancelUpdates();
    // The current table with its cached rates; false (and an empty table) on any error.
    bool readStopyProc(StopyProc& stopy);
    bool getNazwy(std::vector<std::string>& nazwy);
    // To the n-th table (from 1); false when there is no such row.
    bool gotoSlownik(int n);

    data::ClientDataSet& cdsSlowniki() { return *cdsSlowniki_; }
    data::ClientDataSet& cdsStopy() { return *cdsStopy_; }

private:
    void initQueries();
    void freeQueries();
    data::ClientDataSet& wybrany(int wybor);

    std::unique_ptr<data::DataSource> dsLink_;
    std::unique_ptr<data::ClientDataSet> cdsSlowniki_;
    std::unique_ptr<data::ClientDataSet> cdsStopy_;
    std::unique_ptr<data::DataSetProvider> dspSlowniki_;
    std::unique_ptr<mng::TransactionDB> transakcja_;
    std::unique_ptr<mng::QueryDB> quSlowniki_;
    std::unique_ptr<mng::QueryDB> quStopy_;
};

}  // namespace kalk
