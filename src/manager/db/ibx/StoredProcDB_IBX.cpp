/*
 * Supplies the stored procedure base with library number 2, its names and its own running count.
 */
#include "manager/db/ibx/StoredProcDB_IBX.h"

namespace mng {

namespace {
int g_ibxProcCount = 0;
// The closing flag is true here but false for StoredProcDB_DBX.
const StoredProcDBLib::Names kProcIbxNames{2, "mng_stored_prc_ibx", "source\\db\\ibx\\stored_proc_db_ibx",
                                    "StoredProcDB_IBX", true};
}  // namespace

StoredProcDB_IBX::StoredProcDB_IBX(TransactionDB& transaction, bool ownsTransaction)
    : StoredProcDBLib(kProcIbxNames, ++g_ibxProcCount, transaction, ownsTransaction) {}

}  // namespace mng
