#include "rdk/Master.h"

#include "core/Exception.h"
#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/TransactionDB.h"
#include "rdk/GopherFac.h"
#include "rdk/Interface.h"

namespace rdk {

Master::Master() : held_(openConnection()) {}

Master::Master(const Master& other) : limits_(other.limits_), ID_DOK(other.ID_DOK), held_(openConnection()) {}

Master::~Master() {
    if (GopherFac::created()) GopherFac::instance().closeAll();
    if (held_) releaseConnection();
}

#ifndef VELMORA_REDUCED

namespace {

enum Limit { lOpis = 5, lKontoWn, lKontoMa, lDokZr, lDokDw, lDokWzp, lDokBp };
constexpr int kRezLimit = 100;
constexpr int kRegisterPostings = 128;

void checkWritable(int idDok) {
    if (!isConnected()) throw core::Exception("Brak połączenia z bazą");
    if (idDok <= 0) throw core::Exception("Brak dokumentu w bazie");
}

// The new link's id and its row, inside the caller's transaction.
void insertLink(mng::TransactionDB& transaction, RLink& link) {
    std::unique_ptr<mng::StoredProcDB> proc = transaction.newStoredProc();
    mng::StoredProcDB::run(*proc, "RD_NEWIDLINK");
    const int idLink = proc->paramByName("NOWYNUMER").AsInteger();
    std::unique_ptr<mng::QueryDB> q = transaction.newQuery(
        "INSERT INTO RD_LINK(ID_LINK, ID_DOK, ID_LINK1, ID_LINK2,ID_LINK3,ID_LINK4, ID_SYSTEMU, ROK)"
        "                 VALUES(:ID_LINK, :ID_DOK, :ID_LINK1, :ID_LINK2,  :ID_LINK3, :ID_LINK4,:ID_SYSTEMU, :ROK)",
        nullptr);
    q->paramByName("ID_LINK").SetAsInteger(idLink);
    q->paramByName("ID_DOK").SetAsInteger(link.getIdDok());
    q->paramByName("ID_LINK1").SetAsInteger(link.getIdLink1());
    q->paramByName("ID_LINK2").SetAsInteger(link.getIdLink2());
    q->paramByName("ID_LINK3").SetAsInteger(link.getIdLink3());
    q->paramByName("ID_LINK4").SetAsInteger(link.getIdLink4());
    q->paramByName("ID_SYSTEMU").SetAsInteger(link.getIdSystemu());
    q->paramByName("ROK").SetAsInteger(link.getRok());
    q->execute();
    link.setIdLink(idLink);
}

}  // namespace

int Master::save(Detail detail, RLink& link) {
    checkWritable(ID_DOK);
    std::unique_ptr<mng::TransactionDB> transaction = getConnection()->newTransaction();
    transaction->startTransaction();
    try {
        std::unique_ptr<mng::QueryDB> q = transaction->newQuery();
        q->openSQL("SELECT * FROM RD_NEWIDDETAIL");
        detail.setIdDetail(q->fieldByName("NOWYNUMER").AsInteger());
        q->close();
        q->setSQL(
            "INSERT INTO                RD_DETAIL(ID_DETAIL, ID_DOK, KONTO_WN, KONTO_MA, DZIAL, ROZDZIAL, PARAGRAF, "
            "PODPARAGRAF,                DOK_ZR, DOK_DW, DOK_WZP, DOK_BP, KWOTA, OPIS, ZADANIE, UMOWA,KONTRAH,"
            "                ID_JEDN,REZ1,REZ2,REZ3,REZ4)                VALUES(:ID_DETAIL, :ID_DOK, :KONTO_WN, "
            ":KONTO_MA, :DZIAL, :ROZDZIAL, :PARAGRAF, :PODPARAGRAF,                :DOK_ZR, :DOK_DW, :DOK_WZP, "
            ":DOK_BP, :KWOTA, :OPIS, :ZADANIE, :UMOWA, :KONTRAH,               :JEDN,:REZ1,:REZ2,:REZ3,:REZ4)");
        auto text = [&](const char* name, const std::string& value, int limit) {
            q->paramByName(name).SetAsString(core::charLeft(value, limit));
        };
        auto number = [&](const char* name, int value) { q->paramByName(name).SetAsInteger(value); };
        number("ID_DETAIL", detail.getIdDetail());
        number("ID_DOK", ID_DOK);
        text("KONTO_WN", detail.getKontoWn(), limits_[lKontoWn]);
        text("KONTO_MA", detail.getKontoMa(), limits_[lKontoMa]);
        number("DZIAL", detail.getDzial());
        number("ROZDZIAL", detail.getRozdzial());
        number("PARAGRAF", detail.getParagraf());
        number("PODPARAGRAF", detail.getPodparagraf());
        text("DOK_ZR", detail.getDokZr(), limits_[lDokZr]);
        text("DOK_DW", detail.getDokDw(), limits_[lDokDw]);
        text("DOK_WZP", detail.getDokWzp(), limits_[lDokWzp]);
        text("DOK_BP", detail.getDokBp(), limits_[lDokBp]);
        q->paramByName("KWOTA").SetAsCurrency(detail.getKwota());
        text("OPIS", detail.getOpis(), limits_[lOpis]);
        number("ZADANIE", detail.getZadanie());
        number("UMOWA", detail.getUmowa());
        q->paramByName("KONTRAH").SetAsString(detail.getKontrah());
        number("JEDN", detail.getIdJedn());
        number("REZ1", detail.getRez1() >= 1 ? detail.getRez1() : mng::Manager::getInstance().getUserID());
        number("REZ2", detail.getRez2());
        text("REZ3", detail.getRez3(), kRezLimit);
        text("REZ4", detail.getRez4(), kRezLimit);
        q->execute();

        RLink written;
        written.setIdDok(ID_DOK);
        written.setIdLink1(detail.getIdDetail());
        written.setIdSystemu(kRegisterPostings);
        insertLink(*transaction, written);
        transaction->commit();
        link = written;
        return detail.getIdDetail();
    } catch (...) {
        try {
            transaction->rollback();
        } catch (...) {
        }
        throw;
    }
}

int Master::addLink(RLink& link, bool commit) {
    link.setIdDok(ID_DOK);
    checkWritable(ID_DOK);
    link.setIdLink(-1);
    std::unique_ptr<mng::TransactionDB> transaction = getConnection()->newTransaction();
    transaction->startTransaction();
    RLink written = link;
    try {
        insertLink(*transaction, written);
        // Left uncommitted, the transaction still commits when it is released.
        if (commit) transaction->commit();
    } catch (...) {
        try {
            transaction->rollback();
        } catch (...) {
        }
        throw;
    }
    link = written;
    return link.getIdLink();
}

int Master::addLink(RLink& link, mng::TransactionDB& transaction) {
    link.setIdDok(ID_DOK);
    if (ID_DOK <= 0) throw core::Exception("Brak dokumentu w bazie");
    link.setIdLink(-1);
    RLink written = link;
    insertLink(transaction, written);
    link = written;
    return link.getIdLink();
}

#endif

CurrentMaster::CurrentMaster() : master_(std::make_unique<Master>()) {}

CurrentMaster& CurrentMaster::instance() {
    static CurrentMaster current;
    return current;
}

LinkBufor& LinkBufor::instance() {
    static LinkBufor bufor;
    return bufor;
}

}  // namespace rdk
