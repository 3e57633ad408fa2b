#pragma once
#include "manager/db/QueryDBLib.h"

namespace mng {

// The InterBase-Express-kind query.
class QueryDB_IBX : public QueryDBLib {
public:
    QueryDB_IBX(TransactionDB& transaction, bool ownsTransaction);
};

}  // namespace mng
