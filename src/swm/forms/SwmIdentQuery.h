#pragma once
// The one value of an identifier input's step or check query: its first column of the first
// row, 0 for no row or a null (an undefined id).
#include <string>

#include "data/Field.h"
#include "data/DataSet.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"

namespace swm {

// ":ID" in the text, when there, is bound to the given id.
inline int identQueryValue(mng::QueryDB& q, const std::string& sql, int id) {
    q.setSQL(sql);
    if (sql.find(":ID") != std::string::npos) q.paramByName("ID").SetAsInteger(id);
    q.open();
    int v = 0;
    if (!q.isEmpty()) {
        const data::Field& f = q.dataSet().Fields(0);
        v = f.IsNull() ? 0 : f.AsInteger();
    }
    q.close();
    return v;
}

}  // namespace swm
