#include "rdk/KSGRDK/KsgRDK.h"

#include <string>

#include "core/Exception.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/DbErrors.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "rdk/Interface.h"
#include "rdk/Master.h"

namespace konta {

namespace {

constexpr int ksgRdkSystem = 8;
constexpr int ksgRdkPosting = 68;  // 'D': one posting

rdk::RLink ksgRdkLink(const KsgRDK::Zalegly& z) {
    rdk::RLink link;
    link.setIdSystemu(ksgRdkSystem);
    link.setRok(z.rok);
    link.setIdLink1(z.idSystemu);
    link.setIdLink2(z.idKsg);
    link.setIdLink3(ksgRdkPosting);
    return link;
}

// The mark of the linked posting and its note dropped, in the caller's transaction.
void ksgRdkOznacz(mng::TransactionDB& t, const rdk::RLink& link) {
    std::unique_ptr<mng::QueryDB> q = t.newQuery(
        "UPDATE OB_KSIEG SET BUDZET = 'P', ID_SESJI = :ID_SESJI, ID_DET = :ID_DET "
        "WHERE ROK = :ROK AND ID_SYSTEMU = :ID_SYSTEMU AND ID_KSG = :ID_KSG",
        nullptr);
    q->paramByName("ROK").SetAsInteger(link.getRok());
    q->paramByName("ID_SYSTEMU").SetAsInteger(link.getIdLink1());
    q->paramByName("ID_KSG").SetAsInteger(link.getIdLink2());
    q->paramByName("ID_SESJI").SetAsInteger(link.getIdDok());
    q->paramByName("ID_DET").SetAsInteger(link.getIdLink());
    q->execute();
    q = t.newQuery("DELETE FROM OB_RDK_ZALEGLE WHERE ID_SYSTEMU = :ID_SYSTEMU AND ROK = :ROK AND ID_KSG = :ID_KSG",
                   nullptr);
    q->paramByName("ID_SYSTEMU").SetAsInteger(link.getIdLink1());
    q->paramByName("ROK").SetAsInteger(link.getRok());
    q->paramByName("ID_KSG").SetAsInteger(link.getIdLink2());
    q->execute();
}

// The database a query's connection is on: its file as the server names it and its
// creation time.
std::string ksgRdkBaza(mng::QueryDB& q) {
    q.openSQL("SELECT MON$DATABASE_NAME, MON$CREATION_DATE FROM MON$DATABASE");
    const std::string baza =
        q.fieldByName("MON$DATABASE_NAME").AsString() + "|" + q.fieldByName("MON$CREATION_DATE").AsString();
    q.close();
    return baza;
}

// Whether the register keeps its tables in the application's database.
bool ksgRdkNaBazieProgramu() {
    std::unique_ptr<mng::QueryDB> rejestr = rdk::getConnection()->newQuery();
    mng::QueryDB program;
    return ksgRdkBaza(*rejestr) == ksgRdkBaza(program);
}

// One noted posting: its link in the register (taken when an earlier attempt wrote it),
// then its mark with the note dropped, committed together. The note is taken under a lock
// first and held until it is dropped: a second program finishing the same notes waits for
// it and then finds it gone (or taken), so no posting gets a second link. False when the
// note was gone or another program holds it.
bool ksgRdkDokoncz(const KsgRDK::Zalegly& z, rdk::RLink& link) {
    mng::TransactionDB t;
    t.startTransaction();
    {
        std::unique_ptr<mng::QueryDB> nota = t.newQuery(
            "SELECT ID_DOK FROM OB_RDK_ZALEGLE WHERE ID_SYSTEMU = :ID_SYSTEMU AND ROK = :ROK AND ID_KSG = :ID_KSG "
            "AND ID_DOK = :ID_DOK WITH LOCK",
            nullptr);
        nota->paramByName("ID_SYSTEMU").SetAsInteger(z.idSystemu);
        nota->paramByName("ROK").SetAsInteger(z.rok);
        nota->paramByName("ID_KSG").SetAsInteger(z.idKsg);
        nota->paramByName("ID_DOK").SetAsInteger(z.idDok);
        bool jest = false;
        try {
            nota->open();
            jest = !nota->isEmpty();
            nota->close();
        } catch (const std::exception& e) {
            if (!mng::concurrentUpdate(e)) throw;
        }
        if (!jest) {
            t.rollback();
            return false;
        }
    }
    link = ksgRdkLink(z);
    link.setIdDok(z.idDok);
    std::unique_ptr<mng::QueryDB> q = rdk::getConnection()->newQuery();
    q->setSQL("SELECT ID_LINK FROM RD_LINK WHERE ID_DOK = :ID_DOK AND ID_SYSTEMU = :ID_SYSTEMU AND "
              "ID_LINK1 = :ID_LINK1 AND ID_LINK2 = :ID_LINK2 AND ID_LINK3 = :ID_LINK3 AND ROK = :ROK");
    q->prepare();
    q->paramByName("ID_DOK").SetAsInteger(z.idDok);
    q->paramByName("ID_SYSTEMU").SetAsInteger(ksgRdkSystem);
    q->paramByName("ID_LINK1").SetAsInteger(z.idSystemu);
    q->paramByName("ID_LINK2").SetAsInteger(z.idKsg);
    q->paramByName("ID_LINK3").SetAsInteger(ksgRdkPosting);
    q->paramByName("ROK").SetAsInteger(z.rok);
    q->open();
    const int jest = q->isEmpty() ? -1 : q->fieldByName("ID_LINK").AsInteger();
    q->close();
    if (jest > 0) {
        link.setIdLink(jest);
    } else {
        rdk::Master dokument(rdk::CurrentMaster::instance().get());
        dokument.setIdDok(z.idDok);
        dokument.addLink(link, true);
    }
    ksgRdkOznacz(t, link);
    t.commit();
    rdk::LinkBufor::instance().add(link);
    return true;
}

}  // namespace

KsgRDK::KsgRDK() = default;

KsgRDK::~KsgRDK() = default;

void KsgRDK::add(const TLstKsg& lista) {
    for (const TKsiegowanie& k : lista) bufor_.push_back(k);
}

void KsgRDK::clear() {
    bufor_.clear();
    zalegle_.clear();
    przekazane_.clear();
}

bool KsgRDK::isActive() {
    try {
        rdk::Interface rejestr;
        return rejestr.isActive();
    } catch (...) {
        return false;
    }
}

void KsgRDK::przekaz(mng::TransactionDB& t) {
    zalegle_.clear();
    przekazane_.clear();
    if (bufor_.empty()) return;
    if (!isActive()) {
        bufor_.clear();
        return;
    }
    rdk::Master& dokument = rdk::CurrentMaster::instance().get();
    if (dokument.getIdDok() <= 0) {
        bufor_.clear();
        return;
    }
    std::unique_ptr<mng::QueryDB> nota = t.newQuery(
        "INSERT INTO OB_RDK_ZALEGLE (ID_SYSTEMU, ROK, ID_KSG, ID_DOK) VALUES (:ID_SYSTEMU, :ROK, :ID_KSG, :ID_DOK)",
        nullptr);
    std::vector<Zalegly> noty;
    for (const TKsiegowanie& k : bufor_) {
        const Zalegly z{k.getIdKW().getId1(), k.GetRok(), k.getIdKsg(), dokument.getIdDok()};
        nota->paramByName("ID_SYSTEMU").SetAsInteger(z.idSystemu);
        nota->paramByName("ROK").SetAsInteger(z.rok);
        nota->paramByName("ID_KSG").SetAsInteger(z.idKsg);
        nota->paramByName("ID_DOK").SetAsInteger(z.idDok);
        nota->execute();
        noty.push_back(z);
    }
    bufor_.clear();
    zalegle_ = noty;
    if (!ksgRdkNaBazieProgramu()) return;
    // One transaction for the postings, their links and their marks.
    t.newQuery("SAVEPOINT KSG_RDK", nullptr)->execute();
    try {
        for (const Zalegly& z : noty) {
            rdk::RLink link = ksgRdkLink(z);
            dokument.addLink(link, t);
            ksgRdkOznacz(t, link);
            przekazane_.push_back(link);
        }
        t.newQuery("RELEASE SAVEPOINT KSG_RDK", nullptr)->execute();
        zalegle_.clear();
    } catch (...) {
        przekazane_.clear();
        t.newQuery("ROLLBACK TO SAVEPOINT KSG_RDK", nullptr)->execute();
        throw;
    }
}

void KsgRDK::send() {
    for (const rdk::RLink& link : przekazane_) rdk::LinkBufor::instance().add(link);
    przekazane_.clear();
    while (!zalegle_.empty()) {
        rdk::RLink link;
        ksgRdkDokoncz(zalegle_.front(), link);
        zalegle_.erase(zalegle_.begin());
    }
    if (!bufor_.empty() && isActive()) {
        rdk::Master& dokument = rdk::CurrentMaster::instance().get();
        if (dokument.getIdDok() > 0) {
            rdk::RLink link;
            link.setIdSystemu(ksgRdkSystem);
            while (!bufor_.empty()) {
                const TKsiegowanie& k = bufor_.front();
                link.setRok(k.GetRok());
                link.setIdLink1(k.getIdKW().getId1());
                link.setIdLink2(k.getIdKsg());
                link.setIdLink3(ksgRdkPosting);
                dokument.addLink(link, true);
                markPosting(link);
                rdk::LinkBufor::instance().add(link);
                // A posting linked and marked is not sent again after a later failure.
                bufor_.pop_front();
            }
        }
    }
    bufor_.clear();
}

void KsgRDK::markPosting(const rdk::RLink& link) {
    mng::TransactionDB t;
    t.startTransaction();
    ksgRdkOznacz(t, link);
    t.commit();
}

int KsgRDK::dokonczZalegle() {
    std::vector<Zalegly> noty;
    {
        mng::QueryDB q;
        q.openSQL("SELECT ID_SYSTEMU, ROK, ID_KSG, ID_DOK FROM OB_RDK_ZALEGLE ORDER BY ID_DOK, ID_SYSTEMU, ROK, ID_KSG");
        for (; !q.isEof(); q.next())
            noty.push_back({q.fieldByName("ID_SYSTEMU").AsInteger(), q.fieldByName("ROK").AsInteger(),
                            q.fieldByName("ID_KSG").AsInteger(), q.fieldByName("ID_DOK").AsInteger()});
        q.close();
    }
    if (noty.empty()) return 0;
    rdk::Interface rejestr;
    if (!rejestr.isActive()) return 0;
    int ile = 0;
    for (const Zalegly& z : noty) {
        rdk::RLink link;
        if (ksgRdkDokoncz(z, link)) ++ile;
    }
    return ile;
}

}  // namespace konta
