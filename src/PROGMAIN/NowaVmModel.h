#pragma once
// Data of the new-fee form: the fee kinds, the register's number sources and the insert
// of one fee row into VM_REJESTR.
#include "core/DateTime.h"

#include <memory>
#include <string>

namespace data {
class ClientDataSet;
class DataSet;
}  // namespace data
namespace mng {
class QueryDB;
class StreamDB;
class TransactionDB;
}  // namespace mng

class NowaVmModel {
public:
    NowaVmModel();
    ~NowaVmModel();
    NowaVmModel(const NowaVmModel&) = delete;
    NowaVmModel& operator=(const NowaVmModel&) = delete;

    // All kinds of VM_SLOW, every row fetched.
    data::ClientDataSet& getKinds();
    // Next LP from VM_NEWOS and next NUMER_GEN from VM_NEWUNO.
    int newLp();
    int newNumber();
    // Inserts the current record of the fee dataset: in its own transaction, or in the
    // caller's, which commits it.
    void insert(data::DataSet& fee, mng::TransactionDB* transaction = nullptr);
    // The insert prepared once in a transaction, for many fees in a row (insertWith).
    static std::unique_ptr<mng::QueryDB> prepareInsert(mng::TransactionDB& transaction);
    static void insertWith(mng::QueryDB& prepared, data::DataSet& fee);

    // The fields of one fee as the form holds it: the columns of VM_REJESTR and NAZ_OPLATY.
    static void defineFee(data::ClientDataSet& fee);

    // Validation of a fee's record: 0 valid, else the failed check (kCheck...).
    enum { kCheckNegativeFee = 1, kCheckPositiveRefund = 2, kCheckNoKind = 3 };
    static int checkFee(data::DataSet& fee);
    static std::string checkText(int check);

    // One record of the cash desk's queue table "KOLEJKA.DBF".
    struct QueueRecord {
        std::string czas, rodzaj, nrWplaty, imieNazw, adres, numerEwid, nrRaty;
        double kwota = 0;
        core::TDateTime data = 0;
    };
    // The queue record of a stored fee: kind code, amount and the fee's fields.
    static QueueRecord queueRecord(data::DataSet& fee, const std::string& kodKasy, double amount);
    // Appends the record to the dBase table at the path; fields the table lacks are skipped.
    static void appendCashQueue(const std::string& path, const QueueRecord& record);

private:
    int readNumber(const std::string& sqlText);

    std::unique_ptr<mng::StreamDB> kinds_;
    std::unique_ptr<mng::QueryDB> insert_;
};
