#include "VirtAccCtrl.h"

#include "Ob2Vxl.h"
#include "Wyciag.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/VirtAccountNum.h"

namespace vxl {

VirtAccCtrl::VirtAccCtrl() = default;
VirtAccCtrl::~VirtAccCtrl() = default;

void VirtAccCtrl::startRun() {
    dropLookup(true);
    failureLogged_ = false;
    lookups_ = 0;
}

void VirtAccCtrl::endRun() { dropLookup(true); }

void VirtAccCtrl::dropLookup(bool commit) noexcept {
    if (query_) {
        try {
            query_->dataSet().Close();
            if (ownTransaction_) commit ? query_->commit() : query_->rollback();
        } catch (...) {
        }
    }
    ownTransaction_ = false;
    query_.reset();
    shortForm_.reset();
}

bool VirtAccCtrl::isVirtual(const std::string& nwk) {
    std::string nrb = nwk;
    if (core::charLength(nrb) < 26) {
        if (!shortForm_) shortForm_ = std::make_unique<mng::VirtAccountNumDB>();
        nrb = shortForm_->buildFromSpeedCollect(nrb);
    }
    mng::ConnectionMan* man = mng::ManagerDB::instance().getConnectionMan();
    if (!query_) {
        auto q = std::make_unique<mng::QueryDB>();
        q->setSQL("select ID_SYSTEMU, ID_KONTA_W, NRB from VK_KONTA_W where NRB = :NRB");
        man->setParamValue(mng::fkString, &q->paramByName("NRB"), core::Variant(nrb));
        q->prepare();
        // The run's look-ups share one read transaction, and each reopens the dataset only:
        // closing the query itself would unprepare the statement.
        ownTransaction_ = !q->inTransaction();
        if (ownTransaction_) q->startTransaction();
        query_ = std::move(q);
    }
    ++lookups_;
    data::DataSet& rows = query_->dataSet();
    rows.Close();
    man->setParamValue(mng::fkString, &query_->paramByName("NRB"), core::Variant(nrb));
    rows.Open();
    bool found = false;
    if (!rows.IsEmpty()) {
        const mng::EntityID id(mng::SysID(query_->fieldByName("ID_SYSTEMU").AsInteger()),
                               query_->fieldByName("ID_KONTA_W").AsInteger());
        found = id.isDefined() && !query_->fieldByName("NRB").AsString().empty();
    }
    rows.Close();
    return found;
}

void VirtAccCtrl::check(Przelew& line, PrzelewDet& det) {
    try {
        if (isVirtual(line.getNwk())) markLine(line, det, kSysOblig);
    } catch (...) {
        // The import goes on; the first failure of a run is kept in the error log.
        if (!failureLogged_) {
            failureLogged_ = true;
            try {
                mng::Manager::getInstance().logError();
            } catch (...) {
            }
        }
        dropLookup(false);
    }
}

}  // namespace vxl
