#include "manager/db/dbx/QueryDB_DBX.h"

namespace mng {

namespace {
int g_queryCount = 0;
const QueryDBLib::Names kNames{1, "mng_query_dbx", "source\\db\\dbx\\query_db_dbx", "QueryDB_DBX"};
}  // namespace

QueryDB_DBX::QueryDB_DBX(TransactionDB& transaction, bool ownsTransaction)
    : QueryDBLib(kNames, ++g_queryCount, transaction, ownsTransaction) {}

}  // namespace mng
