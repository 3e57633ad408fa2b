#pragma once
#include "manager/db/QueryDBLib.h"

namespace mng {

// The dbExpress-kind query.
class QueryDB_DBX : public QueryDBLib {
public:
    QueryDB_DBX(TransactionDB& transaction, bool ownsTransaction);
};

}  // namespace mng
