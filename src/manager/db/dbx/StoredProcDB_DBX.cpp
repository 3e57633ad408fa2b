#include "manager/db/dbx/StoredProcDB_DBX.h"

namespace mng {

namespace {
int g_procCount = 0;
const StoredProcDBLib::Names kNames{1, "mng_stored_prc_dbx", "source\\db\\dbx\\stored_proc_db_dbx",
                                    "StoredProcDB_DBX", false};
}  // namespace

StoredProcDB_DBX::StoredProcDB_DBX(TransactionDB& transaction, bool ownsTransaction)
    : StoredProcDBLib(kNames, ++g_procCount, transaction, ownsTransaction) {}

}  // namespace mng
