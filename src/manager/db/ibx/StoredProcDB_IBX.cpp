#include "manager/db/ibx/StoredProcDB_IBX.h"

namespace mng {

namespace {
int g_procCount = 0;
const StoredProcDBLib::Names kNames{2, "mng_stored_prc_ibx", "source\\db\\ibx\\stored_proc_db_ibx",
                                    "StoredProcDB_IBX", true};
}  // namespace

StoredProcDB_IBX::StoredProcDB_IBX(TransactionDB& transaction, bool ownsTransaction)
    : StoredProcDBLib(kNames, ++g_procCount, transaction, ownsTransaction) {}

}  // namespace mng
