/*
 * Supplies the shared query base with library number 1, fixed names and a counter that rises with
 * each query built.
 */
#include "manager/db/dbx/QueryDB_DBX.h"

namespace mng {

namespace {
int g_dbxQueryCount = 0;
const QueryDBLib::Names kQueryDbxNames{1, "mng_query_dbx", "source\\db\\dbx\\query_db_dbx", "QueryDB_DBX"};
}  // namespace

QueryDB_DBX::QueryDB_DBX(TransactionDB& transaction, bool ownsTransaction)
    : QueryDBLib(kQueryDbxNames, ++g_dbxQueryCount, transaction, ownsTransaction) {}

}  // namespace mng
