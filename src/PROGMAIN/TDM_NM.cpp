#include "TDM_NM.h"

#include "data/Field.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/TransactionDB.h"

TDM_NM::TDM_NM()
    : transaction_(mng::ManagerDB::instance().createTransaction()),
      query_(transaction_->libDatabase(), transaction_->libTransaction(), "quKategorie")
{
    query_.SetSQL("select * from Nm_slkat");
    query_.AfterOpen = [](data::DataSet& d) {
        if (data::Field* key = d.FindField("ID_KATEG"))
            key->SetProviderFlags(key->GetProviderFlags() | data::pfInKey);
    };
    provider_.SetDataSet(&query_);
    provider_.SetUpdateMode(data::UpdateMode::upWhereKeyOnly);
    provider_.SetUpdateSQL({"insert into NM_SLKAT (ID_KATEG, NAZWA) values (:ID_KATEG, :NAZWA)",
                            "update NM_SLKAT set ID_KATEG = :ID_KATEG, NAZWA = :NAZWA where ID_KATEG = :OLD_ID_KATEG",
                            "delete from NM_SLKAT where ID_KATEG = :OLD_ID_KATEG",
                            "select * from NM_SLKAT where ID_KATEG = :ID_KATEG"});
    qrKategorie_.SetProvider(&provider_);
    qrKategorie_.SetPacketRecords(-1);
    dsKategorie_.SetDataSet(&qrKategorie_);
}

TDM_NM::~TDM_NM()
{
    dsKategorie_.SetDataSet(nullptr);
    try {
        qrKategorie_.Close();
        if (transaction_->isActive())
            transaction_->rollback();
    } catch (...) {
    }
}

void TDM_NM::startTransaction()
{
    if (!transaction_->isActive())
        transaction_->startTransaction();
}

void TDM_NM::commit() { transaction_->commit(); }

void TDM_NM::rollback()
{
    if (transaction_->isActive())
        transaction_->rollback();
}

int TDM_NM::newCategoryId()
{
    auto proc = transaction_->newStoredProc("NM_NEWIDKAT");
    proc->execute();
    return proc->paramByName("NOWYNUMER").AsInteger();
}
