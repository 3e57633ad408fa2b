/*
 * Supplies the stored procedure base with library number 1, its names and its own running count.
 */
#include "manager/db/dbx/StoredProcDB_DBX.h"

namespace mng {

namespace {
int g_dbxProcCount = 0;
// The closing flag is false here but true for StoredProcDB_IBX.
const StoredProcDBLib::Names kProcDbxNames{1, "mng_stored_prc_dbx", "source\\db\\dbx\\stored_proc_db_dbx",
                                    "StoredProcDB_DBX", false};
}  // namespace

StoredProcDB_DBX::StoredProcDB_DBX(TransactionDB& transaction, bool ownsTransaction)
    : StoredProcDBLib(kProcDbxNames, ++g_dbxProcCount, transaction, ownsTransaction) {}

}  // namespace mng
