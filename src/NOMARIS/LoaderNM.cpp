/*
 * Builds a Podmiot from database rows with statements that are prepared once and reused from load
 * to load. For each entity, load positions the main statement through open, lets loadDetail pick
 * the statement for the row's kind, and creates the person and address from the open rows. Reading
 * spouses runs through the same statements, so the couple's own rows must be turned into objects
 * first. The object therefore carries state between calls and can serve only one load at a time.
 */
#include "NOMARIS/LoaderNM.h"

#include "NOMARIS/VKExceptionNM.h"
#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"

namespace nms {

namespace {
// Ends the result but keeps the statement prepared for the next entity (close() would
// unprepare it); the loader's transaction is ended by its guard.
void closeResult(mng::QueryDB& q) {
    if (q.dataSet().Active()) q.dataSet().Close();
}
}  // namespace

LoaderNM::LoaderNM(mng::ConnectionMan* connection) : connection_(connection) {
    ownTransaction_ = connection->createTransaction();
    transaction_ = ownTransaction_.get();
    prepare();
}

LoaderNM::LoaderNM(mng::ConnectionMan& connection, mng::TransactionDB* transaction, bool withSpouses)
    : connection_(&connection), transaction_(transaction), withSpouses_(withSpouses) {
    if (!transaction_) {
        ownTransaction_ = connection.createTransaction();
        transaction_ = ownTransaction_.get();
    }
    try {
        prepare();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the statements are dropped
        // here, before the transaction that made them.
        release();
        throw;
    }
}

void LoaderNM::prepare() {
    // The inner join needs the address to belong to the person: a pair whose address is another
    // person's gives no row, and neither does a person without addresses.
    main_ = transaction_->newQuery(
        "select * from NM_MAIN m inner join NM_ADRES a on (a.id_osoby = m.id_osoby) "
        "where m.id_osoby = :ID_OSOBY and a.id_adresu = :ID_ADRESU",
        nullptr);
    details_.clear();
    // A blank query under 'N' keeps detail_ from being null before the first detail read, as
    // loadDetail closes it unconditionally.
    details_['N'] = transaction_->newQuery();
    detail_ = details_['N'].get();
    lowest_ = transaction_->newQuery("select min(id_adresu) as min_id from NM_ADRES where id_osoby = :ID_OSOBY", nullptr);
    main_->prepare();
    lowest_->prepare();
    connection_->setParamType(mng::fkInteger, &main_->paramByName("ID_OSOBY"));
    connection_->setParamType(mng::fkInteger, &main_->paramByName("ID_ADRESU"));
    connection_->setParamType(mng::fkInteger, &lowest_->paramByName("ID_OSOBY"));
}

LoaderNM::~LoaderNM() { release(); }

void LoaderNM::release() {
    // Statements go before the transaction they came from, and detail_ is cleared because it
    // points into details_. A caller's transaction is left alone, since ownTransaction_ is then
    // empty.
    lowest_.reset();
    detail_ = nullptr;
    details_.clear();
    main_.reset();
    ownTransaction_.reset();
}

AdresID LoaderNM::lowestAddressId(int idOsoby) {
    try {
        lowest_->paramByName("ID_OSOBY").SetValue(core::Variant(idOsoby));
        // When called from load, this guard sits inside load's own guard on the same transaction.
        mng::TransactionMan<mng::TransactionDB> guard(*transaction_, 'D');
        lowest_->open();
        // The aggregate returns one row even for a person without addresses, with MIN_ID null.
        // Whatever id comes of that, the join in main_ finds nothing and open reports it.
        const int v = lowest_->fieldByName("MIN_ID").AsInteger();
        closeResult(*lowest_);
        guard.commit();
        return AdresID(v);
    } catch (...) {
        lowest_->close();
        throw;
    }
}

char LoaderNM::loadDetail() {
    closeResult(*detail_);
    const std::string stored = main_->fieldByName("RODZAJ_OSB").AsString();
    const char k = Defines::toRodzajOsoby(stored, Defines::roBrak);
    // a kind the register does not know is read as main data only
    if (k == 'N') return k;
    // Loading kinds F, F, M, F prepares two statements: the second F skips this block and the last
    // one finds its statement in the map.
    if (k != kind_) {
        auto& q = details_[k];
        if (!q) {
            const char* table = k == 'F' ? "NM_FIZ" : k == 'M' ? "NM_MALZ" : "NM_PRAWNE";
            q = transaction_->newQuery();
            q->setSQL(std::string("select * from ") + table + " where id_osoby = :ID_OSOBY");
            q->prepare();
            connection_->setParamType(mng::fkInteger, &q->paramByName("ID_OSOBY"));
            ++detailPrepares_;
        }
        detail_ = q.get();
        kind_ = k;
    }
    // The id comes from the current main row, so main_ must be open and positioned.
    detail_->paramByName("ID_OSOBY").SetValue(core::Variant(main_->fieldByName("ID_OSOBY").AsInteger()));
    detail_->open();
    return k;
}

void LoaderNM::open(const mng::PodmiotID& id, bool details) {
    const AdresID adres = id.hasAddress() ? AdresID(id.getIdAdresu()) : lowestAddressId(id.getIdOsoby());
    closeResult(*main_);
    main_->paramByName("ID_OSOBY").SetValue(core::Variant(id.getIdOsoby()));
    main_->paramByName("ID_ADRESU").SetValue(core::Variant(adres.getValue()));
    main_->open();
    // A defined couple_ means that readSpouses is running, and the error then names the couple and
    // which spouse failed. An undefined spouse id is not stopped earlier; it ends here with a text
    // of its own.
    if (main_->isEmpty()) {
        const std::string pair = mng::PodmiotID(id.getIdOsoby(), adres.getValue()).toString();
        // the transfer tool's loader names its own unit
        if (!couple_.isDefined())
            throw VKExceptionNM("Błąd podczas próby wczytania danych osobowych",
                                withSpouses_ ? "source\\impl\\nm_loader_impl" : "source\\nm_loader",
                                withSpouses_ ? "LoaderNMImpl::open" : "LoaderNM::load", withSpouses_ ? 212 : __LINE__,
                                "W bazie nie ma osoby o przekazanym identyfikatorze: " + pair);
        const std::string which = std::string(" (wczytywanie danych ") + (spouse_ == 1 ? "męża" : "żony") + ")";
        throw VKExceptionNM("Błąd podczas wczytywania danych małżeństwa (" + couple_.toString() + ")",
                            "source\\impl\\nm_loader_impl", "LoaderNMImpl::open", 212,
                            id.isDefined() ? "W bazie nie ma osoby fizycznej o identyfikatorze: " + pair + which
                                           : "Identyfikator jednego z małżonków jest nieokreślony" + which);
    }
    if (details) loadDetail();
}

void LoaderNM::readSpouses(OsobaMlz& couple) {
    // The couple's id must be taken before open moves main_ on to the first spouse.
    couple_ = mng::PodmiotID(main_->fieldByName("ID_OSOBY").AsInteger(), main_->fieldByName("ID_ADRESU").AsInteger());
    const OsobaID ids[2] = {couple.getMazId(), couple.getZonaId()};
    for (int s = 1; s <= 2; ++s) {
        spouse_ = s;
        open(mng::PodmiotID(ids[s - 1].getValue()), true);
        // The kind is read again from the main row because detail_ may still belong to an earlier
        // kind.
        const bool hasDetail = Defines::toRodzajOsoby(main_->fieldByName("RODZAJ_OSB").AsString(), Defines::roBrak) != 'N';
        // The person is deleted at the end of each pass, so setMaz and setZona must not keep the
        // pointer.
        std::unique_ptr<Osoba> person(Osoba::create(main_->dataSet(), hasDetail ? &detail_->dataSet() : nullptr));
        const Adres adres(main_->dataSet());
        if (s == 1)
            couple.setMaz(person.get(), adres);
        else
            couple.setZona(person.get(), adres);
    }
    // Left set, these would make a later missing entity be reported as a spouse; the error path in
    // load resets them too.
    couple_ = mng::PodmiotID();
    spouse_ = -1;
}

Podmiot LoaderNM::load(const mng::PodmiotID& id, bool mainOnly) {
    // An undefined id gives an empty Podmiot without touching the database.
    if (!id.isDefined()) return Podmiot();
    mng::TransactionMan<mng::TransactionDB> guard(*transaction_, 'D');
    try {
        open(id, false);
        const char kind = mainOnly ? 'N' : loadDetail();
        std::unique_ptr<Osoba> person(Osoba::create(main_->dataSet(), kind == 'N' ? nullptr : &detail_->dataSet()));
        // The address must be built before readSpouses, which replaces the row in main_.
        const Adres adres(main_->dataSet());
        if (withSpouses_ && person->getRodzajObslugiwany() == 'M') readSpouses(static_cast<OsobaMlz&>(*person));
        Podmiot result(person.release(), adres);
        // Results are closed before the commit, while the statements stay prepared for the next
        // load.
        for (auto& [k, q] : details_) closeResult(*q);
        closeResult(*main_);
        guard.commit();
        return result;
    } catch (...) {
        couple_ = mng::PodmiotID();
        spouse_ = -1;
        for (auto& [k, q] : details_) q->close();
        main_->close();
        throw;
    }
}

}  // namespace nms
