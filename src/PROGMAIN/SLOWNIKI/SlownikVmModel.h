#pragma once
// Data of the fee-kind dictionary: the kinds by name, new ids from VM_NEWIDSLOS, and
// the insert and update of one kind.
#include <memory>

namespace data {
class DataSet;
}
namespace mng {
class QueryDB;
class TransactionDB;
}  // namespace mng

class SlownikVmModel {
public:
    SlownikVmModel();
    ~SlownikVmModel();
    SlownikVmModel(const SlownikVmModel&) = delete;
    SlownikVmModel& operator=(const SlownikVmModel&) = delete;

    // "SELECT * FROM VM_SLOW ORDER BY NAZ_OPLATY".
    mng::QueryDB& query() { return *query_; }

    // The current row of the dataset as a new kind / as the change of its kind; inside
    // the transaction when one is given, else in a short transaction of its own.
    void dodajRodzOpl(data::DataSet& kinds, mng::TransactionDB* transaction = nullptr);
    void edytujRodzOpl(data::DataSet& kinds, mng::TransactionDB* transaction = nullptr);
    // Every row marked "IN" or "ED" (field STAN) in one transaction: all are written or,
    // after an error, none.
    void zapisz(data::DataSet& kinds);

    static int newId();

private:
    std::unique_ptr<mng::QueryDB> query_;
};
