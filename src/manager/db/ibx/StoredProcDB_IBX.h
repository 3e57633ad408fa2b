/*
 * Ties the shared stored procedure base to the InterBase-Express-kind library.
 */
#pragma once
#include "manager/db/StoredProcDBLib.h"

namespace mng {

class StoredProcDB_IBX : public StoredProcDBLib {
public:
    StoredProcDB_IBX(TransactionDB& transaction, bool ownsTransaction);
};

}  // namespace mng
