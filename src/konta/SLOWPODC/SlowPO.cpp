/*
 * Serves OB_SLOWPO in RODZAJ_PO order from one process-wide object. The query text is set at
 * construction and run by the first open; filter then narrows that shared dataset for whoever uses
 * it.
 */
#include "konta/SLOWPODC/SlowPO.h"

#include <string>

#include "data/ClientDataSet.h"
#include "konta/FkDict.h"
#include "manager/db/StreamDB.h"

namespace fkdict {

namespace {
}

SlowPO::SlowPO() : stream_(std::make_unique<mng::StreamDB>()) {
    stream_->setSQL("SELECT * FROM OB_SLOWPO ORDER BY RODZAJ_PO", false);
}

SlowPO::~SlowPO() = default;

SlowPO& SlowPO::instance() {
    return detail::Jedynak<SlowPO>::instance([] { return std::unique_ptr<SlowPO>(new SlowPO()); });
}

void SlowPO::zwolnij() { detail::Jedynak<SlowPO>::zwolnij(); }

void SlowPO::open() {
    if (!stream_->isActive()) stream_->open(-1);
}

void SlowPO::filter(bool wlacz, const mng::SysID& system) {
    // The old filter goes off first, so a call without the flag shows the whole table.
    stream_->setFiltered(false);
    if (wlacz) stream_->setFilter(" ID_SYSTEMU = " + std::to_string(system.getID()), true);
}

void SlowPO::openFiltered(bool wlacz, const mng::SysID& system) {
    open();
    filter(wlacz, system);
}

data::DataSet& SlowPO::dataSet() { return stream_->dataSet(); }

}  // namespace fkdict
