/*
 * Ties the shared stored procedure base to the dbExpress-kind library.
 */
#pragma once
#include "manager/db/StoredProcDBLib.h"

namespace mng {

class StoredProcDB_DBX : public StoredProcDBLib {
public:
    StoredProcDB_DBX(TransactionDB& transaction, bool ownsTransaction);
};

}  // namespace mng
