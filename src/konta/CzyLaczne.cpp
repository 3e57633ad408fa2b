// Joint monetary liability of a property-tax account, asked of the database.
#include <cmath>
#include <memory>

#include "konta/DAReader.h"
#include "konta/TIdK.h"
#include "manager/db/Query.h"

namespace konta {

bool TIdKW::czyLaczne(core::TDateTime data) const {
    if (getId1() != 4096) return false;
    if (std::trunc(data) == 0) data = core::Date();
    mng::Query q("TX_JEST_LACZNE(:ID_SYSTEMU, :ID_KONTA_W, :DATA) ", " RES ", true);
    hvda::ParamFacade(q.paramByName("ID_SYSTEMU")).setInteger(getId1());
    hvda::ParamFacade(q.paramByName("ID_KONTA_W")).setInteger(getId2());
    hvda::ParamFacade(q.paramByName("DATA")).setDate(data);
    // A reader per question: it is tied to the connection open at the time. A failed query
    // is the caller's error, not "no".
    auto czytnik = std::make_unique<hvda::DAReader>(0);
    czytnik->setQuery(q);
    czytnik->open();
    const std::string res = czytnik->field("RES").asString();
    czytnik->close();
    return res == "L";
}

}  // namespace konta
