#include "swm/SumatorKSG.h"

#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"

namespace swm {

SumatorKSG::SumatorKSG() {
    auto& man = mng::ManagerDB::instance().man();
    query_ = man.createQuery();
    if (man.getConnectionInfo().getKind() == 2)
        query_->setSQL("select * from TABLE(OB_DATA4IDENTINPUTER(:ID_SYSTEMU,:ID_KONTA_W))");
    else
        query_->setSQL("select * from OB_DATA4IDENTINPUTER(:ID_SYSTEMU,:ID_KONTA_W)");
    man.setParamType(0, &query_->paramByName("ID_SYSTEMU"));
    man.setParamType(0, &query_->paramByName("ID_KONTA_W"));
}

SumatorKSG::~SumatorKSG() = default;

SumyKonta SumatorKSG::sumuj(const KontoID& konto) {
    if (!konto.isDefined()) return {};
    query_->paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    query_->paramByName("ID_KONTA_W").SetAsInteger(konto.getElementID());
    ++queries_;
    try {
        query_->open();
        core::Currency przypisy, saldo;
        if (!query_->isEmpty()) {
            przypisy = query_->fieldByName("PRZYPISY_OCZ").AsCurrency();
            saldo = query_->fieldByName("SALDO_K").AsCurrency();
        }
        query_->close();
        return SumyKonta(konto, przypisy, saldo);
    } catch (...) {
        query_->close();
        throw;
    }
}

}  // namespace swm
