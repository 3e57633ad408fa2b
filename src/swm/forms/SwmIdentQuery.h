#pragma once
// The one value of an identifier input's step or check query: its first column of the first
// row, 0 for no row or a null (an undefined id).
#include <string>

#include "core/Convert.h"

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

// "A/B" of two integers as A * 100000 + B (an account id of the lease and usufruct systems);
// -1 for anything else.
inline int slashId(const std::string& text) {
    const std::size_t slash = text.find('/');
    int a = 0, b = 0;
    if (slash == std::string::npos || !core::TryStrToInt(text.substr(0, slash), a) ||
        !core::TryStrToInt(text.substr(slash + 1), b))
        return -1;
    return a * 100000 + b;
}

}  // namespace swm
