#pragma once
// Small database services of the register: new person and address ids from the id
// procedures, owners of persons and addresses, the counts of the uniqueness check, the
// personal-data authorisation; the changed-field test of the uniqueness check.
#include <memory>
#include <string>

#include "NOMARIS/Adres.h"
#include "NOMARIS/Osoba.h"
#include "core/DateTime.h"
#include "manager/db/User.h"

namespace data {
class Field;
}
namespace mng {
class ConnectionMan;
class PodmiotID;
class Query;
class QueryDB;
class StoredProcDB;
class TransactionDB;
}  // namespace mng

namespace nms {

class UtilsDB {
public:
    explicit UtilsDB(mng::ConnectionMan* connection);
    // The id procedures run in the caller's transaction (no commit of their own per id).
    UtilsDB(mng::ConnectionMan* connection, mng::TransactionDB* transaction);
    ~UtilsDB();
    UtilsDB(const UtilsDB&) = delete;
    UtilsDB& operator=(const UtilsDB&) = delete;

    int newOsobaId();
    int newAdresId();
    // The first letter of the person's stored RODZAJ_OSB (F, M or P); N without a row or
    // for another letter.
    char getRodzaj(const OsobaID& id);
    // Rows the query would return (its counting form, with its parameters).
    int count(const mng::Query& query);
    int countNip(const std::string& nip, char rodzaj, int ownId);
    int countRegon(const std::string& regon, char rodzaj, int ownId);
    int countPesel(const std::string& pesel, int ownId);
    mng::UserID getOsobaOwner(const OsobaID& id);
    mng::UserID getAdresOwner(const AdresID& id);
    // An authorisation of the operator whose period holds the date (both ends included).
    bool hasAuthorisation(mng::UserID user, core::TDateTime date);
    int countAddresses(const OsobaID& id);
    // The systems that use the person (NM_FLAGI rows), of the address too when defined.
    int countSystems(const OsobaID& osoba, const AdresID& adres);

private:
    int countExcluding(mng::Query& query, int ownId);
    mng::UserID owner(const char* table, const char* key, const char* column, int id);

    std::unique_ptr<mng::StoredProcDB> newProc(const char* name);

    mng::ConnectionMan* connection_;
    mng::TransactionDB* transaction_ = nullptr;
    std::unique_ptr<mng::StoredProcDB> osobaProc_;
    std::unique_ptr<mng::StoredProcDB> adresProc_;
    std::unique_ptr<mng::QueryDB> query_;
};

// The field differs from the value it was read with; a value that became null or was null
// and is now filled counts as changed.
bool fieldChanged(const data::Field& field);

}  // namespace nms
