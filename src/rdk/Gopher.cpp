/*
 * Reads the posting behind a register link, either from RD_DETAIL or from the liabilities ledger.
 * Register readers share one counted connection, while each ledger reader picks its connection
 * when constructed and hands the row it finds to BearKsg for conversion. A reader is opened, read
 * any number of times and closed. GopherOblig chooses between the two ledger readers for each
 * link, and a query without rows gives a missingPosting answer.
 */
#include "rdk/Gopher.h"

#include "core/Exception.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/TKsiegowanie.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TfmKonfigSel.h"
#include "rdk/BearKsg.h"
#include "rdk/Interface.h"

namespace rdk {

namespace {

constexpr int kLedgerSystem = 8;
constexpr char kSessionLink = 'Z';
const char* const kMissingInLedger = "RDK:Brak odpowiadającego księgowania w Obligon";

std::unique_ptr<mng::Query> ledgerQuery(const std::string& columns, const std::vector<std::string>& keys) {
    auto q = std::make_unique<mng::Query>("OB_KSIEG", columns, false);
    // Each key column is compared with a parameter of the same name, ROK with :ROK, so the readers
    // must set every key by that name before opening the query.
    for (const std::string& key : keys) q->addWhere(new mng::ComparePredicate(key, " :" + key + " "));
    return q;
}

}  // namespace

// The ids of -2 make isMissing() true, and the link's numbers go into the description so that the
// broken link can be traced from the answer alone.
Detail missingPosting(const std::string& message, const RLink& link) {
    Detail d;
    d.setIdDetail(-2);
    d.setIdDok(-2);
    d.setOpis(message + " Rok:" + std::to_string(link.getRok()) + " IdDok:" + std::to_string(link.getIdDok()) +
              " IdL:" + std::to_string(link.getIdLink()) + " IdL1:" + std::to_string(link.getIdLink1()) +
              " IdL2:" + std::to_string(link.getIdLink2()) + " IdL3:" + std::to_string(link.getIdLink3()) +
              " IdL4:" + std::to_string(link.getIdLink4()));
    return d;
}

// The ids keep their defaults, so isMissing() is false here: an unknown system is not reported as
// a missing posting.
Detail GopherUnknown::read(const RLink&) {
    Detail d;
    d.setOpis("NIEZNANY SYSTEM (GOPHER_UNKNOWN)");
    return d;
}

GopherRdk::GopherRdk() = default;
GopherRdk::~GopherRdk() = default;

void GopherRdk::open() {
    // A second open() must not take another register reference, because close() gives back only
    // one.
    if (opened_) return;
    openConnection();
    query_ = getConnection()->newQuery();
    // Both ids must match, so a posting that exists under a different document counts as missing.
    query_->setSQL("SELECT * FROM RD_DETAIL WHERE ID_DETAIL=:ID AND ID_DOK=:IDDOK");
    opened_ = true;
}

Detail GopherRdk::read(const RLink& link) {
    if (!opened_) throw core::Exception("RDK:Czytnik rejestru dokumentów nie został otwarty");
    // The same query serves every read, so the previous result is closed before new parameters are
    // set; the last one stays open until the next read or close().
    query_->close();
    query_->paramByName("IDDOK").SetAsInteger(link.getIdDok());
    query_->paramByName("ID").SetAsInteger(link.getIdLink1());
    query_->open();
    if (query_->isEmpty()) {
        query_->close();
        return missingPosting("RDK:Brak odpowiadającego księgowania w Rejestrze Dokumentów", link);
    }
    auto i = [&](const char* name) { return query_->fieldByName(name).AsInteger(); };
    auto s = [&](const char* name) { return query_->fieldByName(name).AsString(); };
    Detail d;
    d.setIdDetail(i("ID_DETAIL"));
    d.setIdDok(i("ID_DOK"));
    d.setDzial(i("DZIAL"));
    d.setRozdzial(i("ROZDZIAL"));
    d.setParagraf(i("PARAGRAF"));
    d.setPodparagraf(i("PODPARAGRAF"));
    d.setZadanie(i("ZADANIE"));
    d.setUmowa(i("UMOWA"));
    d.setIdJedn(i("ID_JEDN"));
    d.setRez1(i("REZ1"));
    d.setRez2(i("REZ2"));
    d.setKontoWn(s("KONTO_WN"));
    d.setKontoMa(s("KONTO_MA"));
    d.setDokZr(s("DOK_ZR"));
    d.setDokDw(s("DOK_DW"));
    d.setDokWzp(s("DOK_WZP"));
    d.setDokBp(s("DOK_BP"));
    d.setOpis(s("OPIS"));
    d.setKontrah(s("KONTRAH"));
    d.setRez3(s("REZ3"));
    d.setRez4(s("REZ4"));
    d.setKwota(query_->fieldByName("KWOTA").AsCurrency());
    return d;
}

void GopherRdk::close() {
    if (!opened_) return;
    // The query goes before the reference, since giving back the last reference destroys the
    // connection it was made from.
    query_.reset();
    releaseConnection();
    opened_ = false;
}

// Opens a separate connection manager only when the system is not the running one, is configured,
// has a selected link and that link differs from the current connection. In all other cases the
// shared manager is returned with owned false, and the caller must not delete it.
SystemConnection connectionFor(int systemId) {
    mng::Manager& manager = mng::Manager::getInstance();
    mng::ManagerDB& mdb = mng::ManagerDB::instance();
    if (systemId != manager.getSystemID().getID()) {
        mng::Configuration configuration = manager.getConfiguration();
        if (configuration.hasApplication(mng::SysID(systemId))) {
            mng::SystemInfo system{mng::SysID(systemId)};
            if (mng::ConfigurationGUI(configuration).selectLink(system) &&
                system.getConnectionInfo() != mdb.getConnectionInfo()) {
                auto man = std::make_unique<mng::ConnectionMan>(mdb.getLibType());
                man->connectTo(system.getConnectionInfo());
                // Ownership passes to the caller only after connectTo has succeeded; if it throws,
                // the unique_ptr frees the manager.
                return {man.release(), true};
            }
        }
    }
    return {mdb.getConnectionMan(), false};
}

GopherObligBase::GopherObligBase(std::unique_ptr<mng::Query> builder) : builder_(std::move(builder)) {
    connection_ = connectionFor(kLedgerSystem);
    try {
        query_ = connection_.man->createQuery();
        query_->setQuery(*builder_, nullptr);
        bear_ = std::make_unique<BearKsg>(*connection_.man);
    } catch (...) {
        // The destructor does not run when a constructor throws, so an owned manager is deleted
        // here, after the query made from it.
        query_.reset();
        if (connection_.owned) delete connection_.man;
        throw;
    }
}

// The manager is a raw pointer and must be deleted last: bear_ and query_ come from it, and left
// to themselves they would be destroyed only after this body.
GopherObligBase::~GopherObligBase() {
    bear_.reset();
    builder_.reset();
    query_.reset();
    if (connection_.owned) delete connection_.man;
}

void GopherObligBase::openBase() { bear_->open(); }

void GopherObligBase::closeBase() {
    // The transaction is ended before the tables and the query are closed.
    if (query_->inTransaction()) query_->commit();
    bear_->close();
    if (query_->isActive()) query_->close();
}

GopherObligDetail::GopherObligDetail() : GopherObligBase(ledgerQuery("*", {"ROK", "ID_SYSTEMU", "ID_KSG"})) {}

// Finds one posting by year, system and posting id. openBase() has to come first, because toDetail
// searches the tables it loads.
Detail GopherObligDetail::read(const RLink& link) {
    query_->close();
    builder_->paramByName("ROK").SetAsInteger(link.getRok());
    builder_->paramByName("ID_SYSTEMU").SetAsInteger(link.getIdLink1());
    builder_->paramByName("ID_KSG").SetAsInteger(link.getIdLink2());
    query_->openQuery(*builder_);
    if (query_->isEmpty()) return missingPosting(kMissingInLedger, link);
    konta::TKsiegowanie ksg;
    ksg.FromDS(query_->dataSet());
    return bear_->toDetail(ksg);
}

GopherObligGroup::GopherObligGroup()
    : GopherObligBase([] {
          // The sum keeps the name KWOTA so that read() can fetch it like a plain column. Amounts
          // of 100 and 50 with the same grouping values come back as one row of 150.
          auto q = ledgerQuery("ROK, ID_SYSTEMU, ID_ZOBOW, TYP, RODZAJ_PO, SUM(KWOTA) KWOTA",
                               {"ROK", "ID_SYSTEMU", "ID_SESJI", "ID_DET"});
          q->addWhere(new mng::ComparePredicate("STATUS", " 'N' "));
          q->addWhere(new mng::ComparePredicate("OB_WYM", " 'A' "));
          q->setGroupBy("ROK, ID_SYSTEMU, ID_ZOBOW, TYP, RODZAJ_PO");
          return q;
      }()) {}

Detail GopherObligGroup::read(const RLink& link) {
    query_->close();
    builder_->paramByName("ROK").SetAsInteger(link.getRok());
    builder_->paramByName("ID_SYSTEMU").SetAsInteger(link.getIdLink1());
    // For a session link, the document id serves as the session and the link id as ID_DET.
    builder_->paramByName("ID_SESJI").SetAsInteger(link.getIdDok());
    builder_->paramByName("ID_DET").SetAsInteger(link.getIdLink());
    query_->openQuery(*builder_);
    if (query_->isEmpty()) return missingPosting(kMissingInLedger, link);
    konta::TKsiegowanie ksg;
    ksg.SetRok(query_->fieldByName("ROK").AsInteger());
    // Only the first half of each id pair comes from the row; the second keeps the value of a new
    // posting, as the grouped query does not select it.
    ksg.setIdKW(konta::TIdKW(query_->fieldByName("ID_SYSTEMU").AsInteger(), ksg.getIdKW().getId2()));
    ksg.setIdKK(konta::TIdKK(query_->fieldByName("ID_ZOBOW").AsInteger(), ksg.getIdKK().getId2()));
    const std::string typ = query_->fieldByName("TYP").AsString();
    ksg.setTyp(typ.empty() ? '\0' : typ[0]);
    ksg.SetKwota(query_->fieldByName("KWOTA").AsCurrency());
    ksg.SetRodzajPO(query_->fieldByName("RODZAJ_PO").AsInteger());
    // A sum has no single operator; -1 keeps the user name out of the description and ends up in
    // the Detail's REZ1.
    ksg.SetOperator(-1);
    ksg.SetUwagi("Przypisy i odpisy z naliczenia");
    return bear_->toDetail(ksg);
}

GopherOblig::GopherOblig()
    : detail_(std::make_unique<GopherObligDetail>()), group_(std::make_unique<GopherObligGroup>()) {}

GopherOblig::~GopherOblig() {
    detail_.reset();
    group_.reset();
}

// Both readers are opened because the kind of link is known only when read() gets it.
void GopherOblig::open() {
    detail_->open();
    group_->open();
}

Detail GopherOblig::read(const RLink& link) {
    // The int is compared with the character's code, so 90 goes to the session reader and any
    // other value, 0 included, to the single-posting reader.
    if (link.getIdLink3() == kSessionLink) return group_->read(link);
    return detail_->read(link);
}

void GopherOblig::close() {
    detail_->close();
    group_->close();
}

}  // namespace rdk
