#pragma once
// The older register's data module: the category dictionary NM_SLKAT with cached changes,
// the new-category-id procedure and one transaction for all of them.
#include "data/ClientDataSet.h"
#include "data/DataSetProvider.h"
#include "data/DataSource.h"
#include "data/Query.h"

#include <memory>

namespace mng {
class TransactionDB;
}

class TDM_NM {
public:
    // On the application connection (it must be connected).
    TDM_NM();
    ~TDM_NM();
    TDM_NM(const TDM_NM&) = delete;
    TDM_NM& operator=(const TDM_NM&) = delete;

    // Starts the transaction when none is active.
    void startTransaction();
    void commit();
    void rollback();
    // A new category id from NM_NEWIDKAT (its NOWYNUMER), on the module's transaction.
    int newCategoryId();

    // "select * from Nm_slkat", changes cached until ApplyUpdates.
    data::ClientDataSet& qrKategorie() { return qrKategorie_; }
    data::DataSource& dsKategorie() { return dsKategorie_; }
    mng::TransactionDB& transaction() { return *transaction_; }

private:
    std::unique_ptr<mng::TransactionDB> transaction_;
    data::Query query_;
    data::DataSetProvider provider_{"dspKategorie"};
    data::ClientDataSet qrKategorie_{"qrKategorie"};
    data::DataSource dsKategorie_{"dsKategorie"};
};
