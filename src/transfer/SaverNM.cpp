/*
 * Stores an entity, choosing between insert and update from the ids it carries. SaverNM::save
 * opens the guard, calls the insert or update methods of SaverNMImpl, and commits at the end;
 * SaverNMImpl takes new ids from UtilsDB and hands the writing to Queries, both on the same
 * transaction. A new person is written before the address, whose row carries the person's id.
 */
#include "transfer/SaverNM.h"

#include "NOMARIS/Podmiot.h"
#include "NOMARIS/UtilsDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"
#include "transfer/SaverQueries.h"

namespace nms {

SaverNMImpl::SaverNMImpl(mng::ConnectionMan& connection, mng::TransactionDB* transaction)
    : queries_(std::make_unique<Queries>(connection, transaction)) {
    // Built in the body: utils_ is declared before queries_, so in the initialiser list it would
    // run before the transaction exists.
    utils_ = std::make_unique<UtilsDB>(&connection, &queries_->transaction());
}

// The id procedures run in the queries' transaction: they go first.
SaverNMImpl::~SaverNMImpl() { utils_.reset(); }

bool SaverNMImpl::inTransaction() const { return queries_->transaction().isActive(); }
void SaverNMImpl::startTransaction() { queries_->transaction().startTransaction(); }
void SaverNMImpl::commit() { queries_->transaction().commit(); }
void SaverNMImpl::rollback() { queries_->transaction().rollback(); }

int SaverNMImpl::insertMain(const Podmiot& p) {
    const int id = utils_->newOsobaId();
    // -1 stands for no address yet; insertAddress gives out that id later.
    const mng::PodmiotID ids(id, -1);
    queries_->append(stMain, p, ids);
    const int detail = detailTable(p.getRodzajObslugiwany());
    // main data only: there is no detail row to write
    if (detail != stNone) queries_->append(detail, p, ids);
    return id;
}

int SaverNMImpl::insertAddress(const Podmiot& p, int idOsoby) {
    const int id = utils_->newAdresId();
    queries_->append(stAdres, p, mng::PodmiotID(idOsoby, id));
    return id;
}

void SaverNMImpl::updateMain(const Podmiot& p) {
    // The stored kind is read before the main row is changed. If F was stored and P is current,
    // the row in the F table is removed and one in the P table added under the same id.
    const int stored = detailTable(utils_->getRodzaj(p.getOsobaId()));
    const int current = detailTable(p.getRodzajObslugiwany());
    if (stored == current) {
        if (current != stNone) queries_->update(current, p);
    } else {
        if (stored != stNone) queries_->remove(stored, p.getPodmiotID());
        if (current != stNone) queries_->append(current, p, p.getPodmiotID());
    }
    queries_->update(stMain, p);
}

void SaverNMImpl::updateAddress(const Podmiot& p) { queries_->update(stAdres, p); }

SaverNM::SaverNM(mng::ConnectionMan& connection) : SaverNM(connection, nullptr) {}

SaverNM::SaverNM(mng::ConnectionMan& connection, mng::TransactionDB* transaction)
    : impl_(std::make_unique<SaverNMImpl>(connection, transaction)) {}

SaverNM::~SaverNM() = default;

mng::PodmiotID SaverNM::save(const Podmiot& p) {
    const mng::PodmiotID ids = p.getPodmiotID();
    mng::TransactionMan<SaverNMImpl> guard(*impl_, 'D');
    mng::PodmiotID result;
    if (!ids.isDefined()) {
        const int idOsoby = impl_->insertMain(p);
        result = mng::PodmiotID(idOsoby, impl_->insertAddress(p, idOsoby));
    } else if (ids.hasAddress()) {
        impl_->updateMain(p);
        impl_->updateAddress(p);
        result = ids;
    } else {
        // A stored person with a new address: the person's own rows stay untouched, even if the
        // entity's data differ.
        result = mng::PodmiotID(ids.getIdOsoby(), impl_->insertAddress(p, ids.getIdOsoby()));
    }
    guard.commit();
    return result;
}

}  // namespace nms
