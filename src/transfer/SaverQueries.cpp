/*
 * Turns an entity into rows of five register tables. QueryBase makes and prepares an insert, an
 * update and a delete for one table, and its subclasses know which fields fill the parameters.
 * Queries keeps one such object per table: append, update and remove find it by table index, set
 * its parameters, then execute. The statements are reused from entity to entity and share one
 * transaction, the caller's or an own one, so their parameters must be set anew before each run.
 */
#include "transfer/SaverQueries.h"

#include "NOMARIS/Podmiot.h"
#include "core/DateTime.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TableMan.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/User.h"

namespace nms {

// Kinds without a detail table give stNone; callers must test for it, since Queries::group throws
// on an index no group has.
int detailTable(char rodzaj) {
    switch (rodzaj) {
        case 'F': return stFiz;
        case 'P': return stPrw;
        case 'M': return stMlz;
        default: return stNone;
    }
}

namespace {

// Null when the statement has no such parameter. The setters then do nothing, so one setParams can
// serve insert and update though their columns differ; a misspelt name passes unnoticed too.
data::Param* param(mng::QueryDB& q, const char* name) { return q.params().FindParam(name); }

void setText(mng::QueryDB& q, const char* name, const mng::dbString& v) {
    if (data::Param* p = param(q, name)) {
        // Null must be cleared, not skipped: the prepared statement may still hold the previous
        // entity's value.
        if (v.isNull())
            p->Clear();
        else
            p->SetValue(core::Variant(v.text()));
    }
}

void setText(mng::QueryDB& q, const char* name, const std::string& v) {
    if (data::Param* p = param(q, name)) p->SetValue(core::Variant(v));
}

// A letter code; cleared when it is the "none" letter.
void setLetter(mng::QueryDB& q, const char* name, char letter, char none) {
    if (data::Param* p = param(q, name)) {
        if (letter == none)
            p->Clear();
        else
            p->SetValue(core::Variant(std::string(1, letter)));
    }
}

void setDate(mng::QueryDB& q, const char* name, const mng::dbDateTime& v) {
    if (data::Param* p = param(q, name)) {
        if (v.isNull())
            p->Clear();
        else
            p->SetValue(core::Variant::fromDateTime(v.value()));
    }
}

void setInt(mng::QueryDB& q, const char* name, int v) {
    if (data::Param* p = param(q, name)) p->SetValue(core::Variant(v));
}

void setInt(mng::QueryDB& q, const char* name, const mng::dbInteger& v) {
    if (data::Param* p = param(q, name)) {
        if (v.isNull())
            p->Clear();
        else
            p->SetValue(core::Variant(v.value()));
    }
}

// Operator and date of a change: as the entity holds them when both are filled, else the
// logged-in operator and now.
void setChange(mng::ConnectionMan& c, mng::QueryDB& q, const char* opName, const char* dateName,
               const mng::dbString& op, const mng::dbDateTime& date) {
    // Both must be filled, and a zero date counts as empty, so operator and time come from one
    // source. An operator with date 0 is replaced along with the date.
    if (!op.isNull() && !op.text().empty() && !date.isNull() && date.value() != 0) {
        setText(q, opName, op);
        setDate(q, dateName, date);
        return;
    }
    setText(q, opName, c.getUser().getName());
    if (data::Param* p = param(q, dateName)) p->SetValue(core::Variant::fromDateTime(core::Now()));
}

// An insert passes the id just given out, which the entity does not hold yet; an update passes
// undefined ids, so the entity's own id is used. After newOsobaId returns 17, ID_OSOBY is 17
// whatever p holds.
int personId(const Podmiot& p, const mng::PodmiotID& ids) {
    return ids.isDefined() ? ids.getIdOsoby() : p.getOsobaId().getValue();
}

// Tests the address part alone, as ids may name a person and no address.
int addressId(const Podmiot& p, const mng::PodmiotID& ids) {
    return ids.hasAddress() ? ids.getIdAdresu() : p.getAdresId().getValue();
}

// The pair written into the detail tables' and the address's LCHG_ columns.
void setDetailChange(mng::ConnectionMan& c, mng::QueryDB& q, const Podmiot& p, bool forUpdate) {
    const Osoba& o = p.getOsoba();
    // A new row takes the registration pair as its last change; setChange falls back to the
    // logged-in operator and now when that pair is incomplete.
    if (forUpdate)
        setChange(c, q, "LCHG_OPERATOR", "LCHG_DATA", o.getChgOperator(), o.getChgData());
    else
        setChange(c, q, "LCHG_OPERATOR", "LCHG_DATA", o.getRejOperator(), o.getRejData());
}

class QueryMain : public QueryBase {
public:
    // The update also excludes REJ_OPERATOR and REJ_DATA, which setParams fills on insert only, so
    // a change does not touch who registered the person and when.
    QueryMain(mng::ConnectionMan& c, mng::TransactionDB& t)
        : QueryBase(c, t, "NM_MAIN", "ID_OSOBY", "NIP_D;NAZWA_UP", "NIP_D;NAZWA_UP;REJ_OPERATOR;REJ_DATA") {}
    int getTable() const override { return stMain; }
    void setParams(mng::QueryDB& q, const Podmiot& p, const mng::PodmiotID& ids, bool forUpdate) override {
        const Osoba& o = p.getOsoba();
        setInt(q, "ID_OSOBY", personId(p, ids));
        // Names beyond 80 characters are cut here; a 95-character name loses its last 15.
        setText(q, "NAZWA", core::charLeft(o.getNazwa(), 80));
        setText(q, "RODZAJ_OSB", std::string(1, o.getRodzaj()));
        // T for kind F alone; a couple (M) gets N.
        setText(q, "OS_FIZYCZNA", o.getRodzaj() == 'F' ? "T" : "N");
        setText(q, "CHG_KOD", std::string(1, char(o.getZrodlo())));
        // RB_NUMER is probed first, so the account is not taken apart for a statement without that
        // column. An empty number or check part becomes null, not empty text.
        if (param(q, "RB_NUMER")) {
            const RachunekBankowy rb = o.getRachunekBankowy();
            setText(q, "RB_NUMER", rb.getNumber().empty() ? mng::dbString() : mng::dbString(rb.getNumber()));
            setText(q, "RB_LK", rb.getCheck().empty() ? mng::dbString() : mng::dbString(rb.getCheck()));
        }
        setText(q, "NIP", o.getNip());
        setText(q, "KOD_KRAJU", o.getKodKraju());
        setText(q, "REGON", o.getRegon());
        setText(q, "PKD", o.getPkd());
        setText(q, "TELEFON", o.getTelefon());
        setText(q, "EMAIL", o.getEmail());
        setDate(q, "DATA_UDP", o.getDataUdp());
        setText(q, "US", o.getUs());
        setChange(connection_, q, "CHG_OPERATOR", "CHG_DATA", o.getChgOperator(), o.getChgData());
        // OLD_ID_OSOBY picks the row to change, while ID_OSOBY above is the value written. On
        // update both come from the entity, so the key keeps its value.
        if (forUpdate)
            setInt(q, "OLD_ID_OSOBY", p.getOsobaId().getValue());
        else
            setChange(connection_, q, "REJ_OPERATOR", "REJ_DATA", o.getRejOperator(), o.getRejData());
    }
};

class QueryAdr : public QueryBase {
public:
    QueryAdr(mng::ConnectionMan& c, mng::TransactionDB& t)
        : QueryBase(c, t, "NM_ADRES", "ID_ADRESU", "OPIS;MIASTO_UP;ULICA_UP;DOM_UP;LCHG_VALUE",
                    "OPIS;MIASTO_UP;ULICA_UP;DOM_UP;LCHG_VALUE") {}
    int getTable() const override { return stAdres; }
    void setParams(mng::QueryDB& q, const Podmiot& p, const mng::PodmiotID& ids, bool forUpdate) override {
        const Adres& a = p.getAdres();
        setInt(q, "ID_ADRESU", addressId(p, ids));
        // The person's id links the address to its owner; insertAddress passes it with the new
        // address id.
        setInt(q, "ID_OSOBY", personId(p, ids));
        setText(q, "KRAJ", a.getKraj());
        setText(q, "WOJEWODZTWO", a.getWojewodztwo());
        setText(q, "POWIAT", a.getPowiat());
        setText(q, "GMINA", a.getGmina());
        setText(q, "DZIELNICA", a.getDzielnica());
        setText(q, "MIASTO", a.getMiasto());
        setText(q, "ULICA", a.getUlica());
        setText(q, "DOM", a.getDom());
        setText(q, "LOKAL", a.getLokal());
        setText(q, "KOD", a.getKod());
        setText(q, "POCZTA", a.getPoczta());
        setText(q, "TYP_ULICY", a.getTypUlicy());
        // An address type of none is stored as taInny, so TYP_ADRESU gets a letter in either case.
        const char typ = a.getTypAdresu() == Defines::taBrak ? char(Defines::taInny) : char(a.getTypAdresu());
        setText(q, "TYP_ADRESU", std::string(1, typ));
        setDetailChange(connection_, q, p, forUpdate);
        if (forUpdate) setInt(q, "OLD_ID_ADRESU", p.getAdresId().getValue());
    }
    // This table's key is ID_ADRESU; the base version would set OLD_ID_OSOBY, and the delete would
    // lack its key.
    void setKeyParams(mng::QueryDB& q, const mng::PodmiotID& ids) override {
        setInt(q, "OLD_ID_ADRESU", ids.getIdAdresu());
    }
};

class QueryFiz : public QueryBase {
public:
    QueryFiz(mng::ConnectionMan& c, mng::TransactionDB& t)
        : QueryBase(c, t, "NM_FIZ", "ID_OSOBY", "LCHG_VALUE;NAZWISKO_UP;IMIE_UP", "LCHG_VALUE;NAZWISKO_UP;IMIE_UP") {}
    int getTable() const override { return stFiz; }
    void setParams(mng::QueryDB& q, const Podmiot& p, const mng::PodmiotID& ids, bool forUpdate) override {
        setInt(q, "ID_OSOBY", personId(p, ids));
        const OsobaFiz& f = p.getOsobaFiz();
        setText(q, "PESEL", f.getPesel());
        setText(q, "NAZWISKO", f.getNazwisko());
        setText(q, "IMIE", f.getImie());
        setText(q, "IMIE_DRUGIE", f.getImieDrugie());
        setText(q, "IMIE_OJCA", f.getImieOjca());
        setText(q, "IMIE_MATKI", f.getImieMatki());
        setText(q, "NR_DOWODU", f.getNrDowodu());
        setDate(q, "DATA_UR", f.getDataUr());
        setText(q, "MIEJSCE_UR", f.getMiejsceUr());
        setText(q, "OBYWATELSTWO", f.getObywatelstwo());
        setText(q, "NZW_RODOWE", f.getNazwiskoRodowe());
        setDetailChange(connection_, q, p, forUpdate);
        // The none code is written as null, not as its letter.
        setLetter(q, "TYP_DOK", char(f.getTypDok()), char(Defines::tdBrak));
        setLetter(q, "PLEC", char(f.getPlec()), char(Defines::rpBrak));
        if (forUpdate) setInt(q, "OLD_ID_OSOBY", p.getOsobaId().getValue());
    }
};

class QueryPrw : public QueryBase {
public:
    QueryPrw(mng::ConnectionMan& c, mng::TransactionDB& t)
        : QueryBase(c, t, "NM_PRAWNE", "ID_OSOBY", "LCHG_VALUE;NAZWA_PLN_UP;NAZWA_SKR_UP",
                    "LCHG_VALUE;NAZWA_PLN_UP;NAZWA_SKR_UP") {}
    int getTable() const override { return stPrw; }
    void setParams(mng::QueryDB& q, const Podmiot& p, const mng::PodmiotID& ids, bool forUpdate) override {
        setInt(q, "ID_OSOBY", personId(p, ids));
        const OsobaPrw& o = p.getOsobaPrw();
        // The full name goes in uncut, while QueryMain cuts its NAZWA at 80.
        setText(q, "NAZWA", o.getNazwaPln());
        setText(q, "NAZWA_SKR", o.getNazwaSkr());
        setText(q, "EKD", o.getEkd());
        setText(q, "WWW", o.getWww());
        setText(q, "NUMER_KRS", o.getKrs());
        setText(q, "NAZWA_SADU", o.getNazwaSadu());
        setInt(q, "ID_KATEG", o.getIdKateg());
        setDetailChange(connection_, q, p, forUpdate);
        if (forUpdate) setInt(q, "OLD_ID_OSOBY", p.getOsobaId().getValue());
    }
};

class QueryMlz : public QueryBase {
public:
    QueryMlz(mng::ConnectionMan& c, mng::TransactionDB& t)
        : QueryBase(c, t, "NM_MALZ", "ID_OSOBY", "LCHG_VALUE;NAZWA_MLZ_UP", "LCHG_VALUE;NAZWA_MLZ_UP") {}
    int getTable() const override { return stMlz; }
    void setParams(mng::QueryDB& q, const Podmiot& p, const mng::PodmiotID& ids, bool forUpdate) override {
        setInt(q, "ID_OSOBY", personId(p, ids));
        const OsobaMlz& m = p.getOsobaMlz();
        setText(q, "NAZWA", m.getNazwaValue());
        // the ids the couple holds (already the target's), -1 when undefined
        setInt(q, "ID_OSOBY_X", m.getMazId().getValue());
        setInt(q, "ID_OSOBY_Y", m.getZonaId().getValue());
        setDetailChange(connection_, q, p, forUpdate);
        if (forUpdate) setInt(q, "OLD_ID_OSOBY", p.getOsobaId().getValue());
    }
};

}  // namespace

// --- QueryBase ----------------------------------------------------------------------------

QueryBase::QueryBase(mng::ConnectionMan& connection, mng::TransactionDB& transaction, const char* table,
                     const char* key, const char* insertExcluded, const char* updateExcluded)
    : connection_(connection) {
    mng::TableMan t(connection.getConnection());
    t.setTable(table, key, insertExcluded);
    insert_ = t.newQuery(&transaction, mng::TableMan::ukInsert, false, true);
    // The insert is made before this second setTable, which changes the excluded columns for the
    // statements made after it. For NM_MAIN the lists differ; for the other four tables they are
    // equal and the setup is kept. std::string makes the comparison one of text, not of pointers.
    if (std::string(updateExcluded) != insertExcluded) t.setTable(table, key, updateExcluded);
    update_ = t.newQuery(&transaction, mng::TableMan::ukModify, false, true);
    delete_ = t.newQuery(&transaction, mng::TableMan::ukDelete, false, true);
    // prepared once: the saver runs them for every entity
    insert_->prepare();
    update_->prepare();
    delete_->prepare();
}

QueryBase::~QueryBase() = default;

// Serves the tables keyed by the person; QueryAdr overrides it for its own key.
void QueryBase::setKeyParams(mng::QueryDB& q, const mng::PodmiotID& ids) { setInt(q, "OLD_ID_OSOBY", ids.getIdOsoby()); }

// --- Queries ------------------------------------------------------------------------------

Queries::Queries(mng::ConnectionMan& connection, mng::TransactionDB* transaction) : transaction_(transaction) {
    // Without a caller's transaction one is created and owned here. Otherwise own_ stays empty, so
    // the caller's transaction is not destroyed with this object and must outlive it.
    if (!transaction_) {
        own_ = connection.createTransaction();
        transaction_ = own_.get();
    }
    groups_.push_back(std::make_unique<QueryMain>(connection, *transaction_));
    groups_.push_back(std::make_unique<QueryAdr>(connection, *transaction_));
    groups_.push_back(std::make_unique<QueryFiz>(connection, *transaction_));
    groups_.push_back(std::make_unique<QueryPrw>(connection, *transaction_));
    groups_.push_back(std::make_unique<QueryMlz>(connection, *transaction_));
}

Queries::~Queries() {
    groups_.clear();  // the statements go before their transaction
    own_.reset();
}

QueryBase* Queries::byTable(int index) const {
    for (const auto& g : groups_)
        if (g->getTable() == index) return g.get();
    return nullptr;
}

// Turns a missing group into an exception, so the methods below never get a null.
QueryBase& Queries::group(int index) const {
    QueryBase* g = byTable(index);
    if (!g)
        throw mng::VKException("Brak zapytań dla tabeli o numerze " + std::to_string(index), "source\\nm_saver_impl",
                               "Queries::group", __LINE__);
    return *g;
}

void Queries::append(int index, const Podmiot& p, const mng::PodmiotID& ids) {
    QueryBase& g = group(index);
    g.setParams(g.insertQuery(), p, ids, false);
    g.insertQuery().execute();
}

void Queries::update(int index, const Podmiot& p) {
    QueryBase& g = group(index);
    // Undefined ids make personId and addressId fall back to the entity's own, which must
    // therefore be those of a stored row.
    g.setParams(g.updateQuery(), p, mng::PodmiotID(), true);
    g.updateQuery().execute();
}

void Queries::remove(int index, const mng::PodmiotID& ids) {
    QueryBase& g = group(index);
    // A delete needs the key alone. The entity's kind may have changed, so the ids are passed and
    // not the entity.
    g.setKeyParams(g.deleteQuery(), ids);
    g.deleteQuery().execute();
}

}  // namespace nms
