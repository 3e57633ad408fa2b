/*
 * Reads single columns of a system's row in VK_REJESTR and holds the statement that cancels
 * waiting postings. The public readers go through czytajRejestr, which separates a missing row
 * (EBrakSystemu) from a null column (0).
 */
#include "konta/Obmm.h"

#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/db/QueryDB.h"

namespace konta {

// The caller supplies the system, account and year parameters. Changed rows leave status 'O', so
// running it again does not match them.
const std::string SQL_STORNO_OCZEKUJACYCH =
    "UPDATE OB_KSIEG SET STATUS ='S'WHERE ID_SYSTEMU =:ID_SYSTEMU AND ID_KONTA_W=:ID_KONTA_W AND ROK=:ROK AND "
    "OB_WYM='A' AND STATUS='O' AND BIEZACE='T'";

EBrakSystemu::EBrakSystemu(int id)
    : core::Exception("System " + std::to_string(id) +
                      " nie jest zarejestrowany w rejestrze systemów (VK_REJESTR): brak roku pracy i daty "
                      "zamknięcia okresu") {}

namespace {

// The column of the system's register row; a missing row raises instead of reading 0.
template <class Read>
auto czytajRejestr(const char* kolumna, const mng::SysID& system, Read read) {
    // The column name goes into the SQL as text, so pass literals, as the callers here do.
    mng::QueryDB q;
    q.openSQL(std::string("SELECT ") + kolumna + " FROM VK_REJESTR WHERE ID_SYSTEMU = " +
              std::to_string(system.getID()));
    if (q.isEmpty()) {
        q.close();
        throw EBrakSystemu(system.getID());
    }
    // The value is taken out while the query is open, because the field belongs to it.
    auto wynik = read(q.fieldByName(kolumna));
    q.close();
    return wynik;
}

}  // namespace

int workingYear(const mng::SysID& system) {
    return czytajRejestr("ROK", system, [](data::Field& f) { return f.IsNull() ? 0 : f.AsInteger(); });
}

int workingYear() { return workingYear(mng::Manager::getInstance().getSystemID()); }

core::TDateTime periodClosingDate(const mng::SysID& system) {
    return czytajRejestr("DATA_OKR", system,
                         [](data::Field& f) { return f.IsNull() ? core::TDateTime(0) : f.AsDateTime(); });
}

}  // namespace konta
