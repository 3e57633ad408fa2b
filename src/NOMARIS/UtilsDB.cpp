/*
 * Answers the register's small lookups through one query object that the methods share, and draws
 * new ids from two stored procedures created on first use. A lookup closes the shared query, sets
 * its SQL, binds the parameters, opens it and reads the result, so one instance can serve only one
 * lookup at a time. The counting methods describe their rows as a mng::Query and hand it to count,
 * which runs its counting form. The connection and the optional transaction are borrowed and must
 * outlive the object.
 */
#include "NOMARIS/UtilsDB.h"

#include "NOMARIS/QueriesMan.h"
#include "core/Variant.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/DbUtils.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/TransactionDB.h"

namespace nms {

namespace {
// Closes the query on every way out.
struct Closer {
    mng::QueryDB& q;
    ~Closer() {
        // Destructors are noexcept by default, so an exception leaving close() here would end the
        // program; it is swallowed instead.
        try {
            q.close();
        } catch (...) {
        }
    }
};
}  // namespace

UtilsDB::UtilsDB(mng::ConnectionMan* connection)
    : connection_(connection), query_(connection->createQuery()) {}

UtilsDB::UtilsDB(mng::ConnectionMan* connection, mng::TransactionDB* transaction)
    : connection_(connection), transaction_(transaction), query_(connection->createQuery()) {}

std::unique_ptr<mng::StoredProcDB> UtilsDB::newProc(const char* name) {
    // With a transaction the procedure is created from it, otherwise straight from the connection;
    // this choice is fixed for a procedure once it has been cached.
    auto p = transaction_ ? transaction_->newStoredProc() : connection_->createStoredProc();
    p->setProcName(name);
    return p;
}

UtilsDB::~UtilsDB() {
    adresProc_.reset();
    osobaProc_.reset();
    query_.reset();
}

// Each id procedure is prepared once (its parameters are read from the server then) and
// only executed afterwards.
int UtilsDB::newOsobaId() {
    if (!osobaProc_) osobaProc_ = newProc("NM_SP_MN_GEN_ID");
    osobaProc_->execute();
    return osobaProc_->paramByName("ID_OSOBY").AsInteger();
}

int UtilsDB::newAdresId() {
    if (!adresProc_) adresProc_ = newProc("NM_SP_ADR_GEN_ID");
    adresProc_->execute();
    return adresProc_->paramByName("ID_ADRESU").AsInteger();
}

char UtilsDB::getRodzaj(const OsobaID& id) {
    // The return value is worked out before the destructor of closer runs, so the field is still
    // readable in the return statement.
    Closer closer{*query_};
    query_->close();
    query_->setSQL("select RODZAJ_OSB from NM_MAIN where ID_OSOBY = :ID_OSOBY");
    connection_->setParamValue(mng::fkInteger, &query_->paramByName("ID_OSOBY"), core::Variant(id.getValue()));
    query_->open();
    if (query_->isEmpty()) return 'N';
    return Defines::toRodzajOsoby(query_->fieldByName("RODZAJ_OSB").AsString(), Defines::roBrak);
}

int UtilsDB::count(const mng::Query& query) {
    mng::Query q(query);
    Closer closer{*query_};
    query_->close();
    query_->setSQL(q.getCountSQL());
    // Parameters are carried over by name together with their data type, so their order in the
    // counting SQL doesn't matter.
    data::Params& src = q.params();
    for (int i = 0; i < src.Count(); ++i) {
        const data::Param& p = src.Items(i);
        data::Param& target = query_->paramByName(p.Name());
        target.SetDataType(p.DataType());
        target.SetValue(p.Value());
    }
    query_->open();
    // The counting SQL has to name its result column LICZBA, as the number is read by that name.
    return query_->fieldByName("LICZBA").AsInteger();
}

// Leaves the edited person out, so that its own stored number isn't taken for a duplicate. If only
// person 25 has the number, ownId 25 gives 0, while ownId 0, as for a person without an id yet,
// gives 1. The condition is added to the caller's query itself.
int UtilsDB::countExcluding(mng::Query& q, int ownId) {
    if (ownId > 0) {
        q.addWhere(new mng::ComparePredicate("ID_OSOBY", ":OWN_ID_OSOBY", mng::ComparePredicate::Ne));
        q.paramByName("OWN_ID_OSOBY").SetValue(core::Variant(ownId));
    }
    return count(q);
}

int UtilsDB::countNip(const std::string& nip, char rodzaj, int ownId) {
    mng::Query q;
    QueriesMan::nipQuery(q, nip, rodzaj);
    return countExcluding(q, ownId);
}

int UtilsDB::countRegon(const std::string& regon, char rodzaj, int ownId) {
    mng::Query q;
    QueriesMan::regonQuery(q, regon, rodzaj);
    return countExcluding(q, ownId);
}

int UtilsDB::countPesel(const std::string& pesel, int ownId) {
    mng::Query q;
    QueriesMan::peselQuery(q, pesel);
    return countExcluding(q, ownId);
}

mng::UserID UtilsDB::owner(const char* table, const char* key, const char* column, int id) {
    query_->close();
    try {
        // Table and key names go into the SQL as text, so they must be constants of the code; only
        // the id is bound.
        query_->setSQL(std::string("select * from ") + table + " where " + key + " = :ID");
        query_->paramByName("ID").SetValue(core::Variant(id));
        query_->open();
        if (query_->isEmpty()) return mng::kUndefinedUserID;
        // The column is looked up in the opened row, so an absent column and a null value both end
        // as an undefined owner.
        data::Field* f = query_->findField(column);
        return f && !f->IsNull() ? f->AsInteger() : mng::kUndefinedUserID;
    } catch (...) {
        query_->close();
        throw;
    }
}

mng::UserID UtilsDB::getOsobaOwner(const OsobaID& id) {
    if (!id.isDefined()) return mng::kUndefinedUserID;
    return owner("NM_MAIN", "ID_OSOBY", "OPER_OSB", id.getValue());
}

mng::UserID UtilsDB::getAdresOwner(const AdresID& id) {
    if (!id.isDefined()) return mng::kUndefinedUserID;
    return owner("NM_ADRES", "ID_ADRESU", "OPER_ADR", id.getValue());
}

bool UtilsDB::hasAuthorisation(mng::UserID user, core::TDateTime date) {
    Closer closer{*query_};
    query_->close();
    // One matching row is enough. A row with a null data_pocz or data_kon doesn't match, because
    // BETWEEN isn't true with a null bound.
    query_->setSQL("select id_upow from NM_UPOW where kod_oper = :KOD_OPER and :DATA_BZ between data_pocz and data_kon");
    query_->paramByName("KOD_OPER").SetValue(core::Variant(int(user)));
    connection_->setParamValue(mng::fkTimeStamp, &query_->paramByName("DATA_BZ"), core::Variant::fromDateTime(date));
    query_->open();
    return !query_->isEmpty();
}

int UtilsDB::countAddresses(const OsobaID& id) {
    mng::Query q("NM_ADRES", "ID_ADRESU", false);
    q.addWhere(new mng::ComparePredicate("ID_OSOBY", ":ID_OSOBY"));
    q.paramByName("ID_OSOBY").SetValue(core::Variant(id.getValue()));
    return count(q);
}

int UtilsDB::countSystems(const OsobaID& osoba, const AdresID& adres) {
    mng::Query q("NM_FLAGI", "ID_OSOBY", false);
    q.addWhere(new mng::ComparePredicate("ID_OSOBY", ":ID_OSOBY"));
    q.paramByName("ID_OSOBY").SetValue(core::Variant(osoba.getValue()));
    // Without a defined address the count covers all NM_FLAGI rows of the person.
    if (adres.isDefined()) {
        q.addWhere(new mng::ComparePredicate("ID_ADRESU", ":ID_ADRESU"));
        q.paramByName("ID_ADRESU").SetValue(core::Variant(adres.getValue()));
    }
    return count(q);
}

bool fieldChanged(const data::Field& field) { return mng::isFieldChanged(&field); }

}  // namespace nms
