/*
 * Supplies the shared query base with library number 2, fixed names and a counter that rises with
 * each query built.
 */
#include "manager/db/ibx/QueryDB_IBX.h"

namespace mng {

namespace {
int g_ibxQueryCount = 0;
const QueryDBLib::Names kQueryIbxNames{2, "mng_query_ibx", "source\\db\\ibx\\query_db_ibx", "QueryDB_IBX"};
}  // namespace

QueryDB_IBX::QueryDB_IBX(TransactionDB& transaction, bool ownsTransaction)
    : QueryDBLib(kQueryIbxNames, ++g_ibxQueryCount, transaction, ownsTransaction) {}

}  // namespace mng
