#include "SlownikVmModel.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/TransactionDB.h"

#include <exception>
#include <string>

namespace {

const char* const kSlownikVmModelSource = "PROGMAIN\\SLOWNIKI\\SlownikVmModel";

const char* const kSlownikInsert =
    "INSERT INTO VM_SLOW(ID_OPLATY,NAZ_OPLATY,KWOTA,ROZLICZ,WEKSEL,KODKASY) "
    "VALUES(:ID_OPLATY,:NAZ_OPLATY,:KWOTA,:ROZLICZ,:WEKSEL,:KODKASY)";
const char* const kUpdate =
    "UPDATE VM_SLOW SET NAZ_OPLATY=:NAZ_OPLATY , KWOTA=:KWOTA , ROZLICZ=:ROZLICZ, WEKSEL=:WEKSEL , "
    "KODKASY=:KODKASY WHERE ID_OPLATY=:ID_OPLATY";

void run(const char* sqlText, data::DataSet& kinds, mng::TransactionDB* transaction)
{
    std::unique_ptr<mng::QueryDB> q = transaction ? transaction->newQuery() : std::make_unique<mng::QueryDB>();
    q->setSQL(sqlText);
    q->prepare();
    for (const char* n : {"ID_OPLATY", "ROZLICZ", "WEKSEL"})
        q->paramByName(n).SetAsInteger(kinds.FieldByName(n).AsInteger());
    q->paramByName("KWOTA").SetAsCurrency(kinds.FieldByName("KWOTA").AsCurrency());
    for (const char* n : {"NAZ_OPLATY", "KODKASY"}) q->paramByName(n).SetAsString(kinds.FieldByName(n).AsString());
    q->execute();
}

[[noreturn]] void rethrow(const std::string& signature, int line) { mng::rethrowAsDefault(kSlownikVmModelSource, signature, line); }

}  // namespace

SlownikVmModel::SlownikVmModel() : query_(std::make_unique<mng::QueryDB>())
{
    query_->setSQL("SELECT * FROM VM_SLOW ORDER BY NAZ_OPLATY");
}

SlownikVmModel::~SlownikVmModel() = default;

void SlownikVmModel::dodajRodzOpl(data::DataSet& kinds, mng::TransactionDB* transaction)
{
    try {
        run(kSlownikInsert, kinds, transaction);
    } catch (...) {
        rethrow("void SlownikVmModel::dodajRodzOpl(data::DataSet&, mng::TransactionDB*)", __LINE__);
    }
}

void SlownikVmModel::edytujRodzOpl(data::DataSet& kinds, mng::TransactionDB* transaction)
{
    try {
        run(kUpdate, kinds, transaction);
    } catch (...) {
        rethrow("void SlownikVmModel::edytujRodzOpl(data::DataSet&, mng::TransactionDB*)", __LINE__);
    }
}

void SlownikVmModel::zapisz(data::DataSet& kinds)
{
    mng::TransactionDB transaction;
    transaction.startTransaction();
    try {
        kinds.First();
        while (!kinds.Eof()) {
            const std::string mark = kinds.FieldByName("STAN").AsString();
            if (mark == "IN")
                dodajRodzOpl(kinds, &transaction);
            else if (mark == "ED")
                edytujRodzOpl(kinds, &transaction);
            kinds.Next();
        }
        transaction.commit();
    } catch (...) {
        try {
            transaction.rollback();
        } catch (...) {
        }
        throw;
    }
}

int SlownikVmModel::newId()
{
    mng::StoredProcDB proc;
    mng::StoredProcDB::run(proc, "VM_NEWIDSLOS");
    return proc.paramByName("NOWYNUMER").AsInteger();
}
