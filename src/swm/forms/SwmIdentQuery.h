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

// A step over one table's account ids of a system: the first, the last, the one before or
// after the given id; 0 where there is none.
enum class IdentKrok { Pierwsze, Ostatnie, Poprzednie, Nastepne };

inline int identStepValue(mng::QueryDB& q, const std::string& tabela, int system, IdentKrok krok, int id = 0) {
    const bool min = krok == IdentKrok::Pierwsze || krok == IdentKrok::Nastepne;
    std::string sql = std::string("select ") + (min ? "min" : "max") + "(ID_KONTA_W) from " + tabela +
                      " where ID_SYSTEMU = " + core::IntToStr(system);
    if (krok == IdentKrok::Poprzednie) sql += " and ID_KONTA_W < :ID";
    if (krok == IdentKrok::Nastepne) sql += " and ID_KONTA_W > :ID";
    return identQueryValue(q, sql, id);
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
