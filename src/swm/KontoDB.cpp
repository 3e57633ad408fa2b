#include "swm/KontoDB.h"

#include "NOMARIS/PlatformNM.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"

namespace swm {

void bindKonto(mng::QueryDB& q, const KontoID& konto, const char* poleKonta) {
    q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    q.paramByName(poleKonta).SetAsInteger(konto.getElementID());
}

bool kontoIstnieje(const char* tabela, const KontoID& konto, const char* poleKonta, bool zSystemem) {
    mng::Query q(tabela, "");
    const std::string param = std::string(":") + poleKonta;
    if (zSystemem) {
        q.addWhere(new mng::ComparePredicate("ID_SYSTEMU", ":ID_SYSTEMU"));
        q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    }
    q.addWhere(new mng::ComparePredicate(poleKonta, param));
    q.paramByName(poleKonta).SetAsInteger(konto.getElementID());
    return mng::Manager::getInstance().getRecordCount(q) > 0;
}

Wlasciciele readPlatnicyKarty(const char* tabela, const KontoID& konto, int selektor) {
    mng::Query q(tabela, "ID_OSOBY, ID_ADRESU, LP");
    q.addWhere(new mng::ComparePredicate("ID_SYSTEMU", ":ID_SYSTEMU"));
    q.addWhere(new mng::ComparePredicate("ID_KARTY", ":ID_KARTY"));
    if (selektor == 0) q.addWhere(new mng::ComparePredicate("LP", "1"));
    q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    q.paramByName("ID_KARTY").SetAsInteger(konto.getElementID());
    std::vector<std::pair<mng::PodmiotID, bool>> wiersze;
    {
        mng::QueryDB db(q, nullptr);
        db.open();
        for (; !db.isEof(); db.next())
            wiersze.emplace_back(mng::PodmiotID(db.fieldByName("ID_OSOBY").AsInteger(), db.fieldByName("ID_ADRESU").AsInteger()),
                                 !db.fieldByName("LP").IsNull() && db.fieldByName("LP").AsInteger() == 1);
        db.close();
    }
    // The register is read after the cursor is closed.
    Wlasciciele wynik;
    for (const auto& [id, glowny] : wiersze)
        wynik.emplace_back(nms::load(id, false), glowny ? Wlasciciel::Glowny : Wlasciciel::Wspolwlasciciel);
    return wynik;
}

KontaLoaderSQL::KontaLoaderSQL(std::string sql, bool typedIds, std::vector<std::pair<std::string, std::string>> stale)
    : sql_(std::move(sql)), typedIds_(typedIds), stale_(std::move(stale)), query_(std::make_unique<mng::QueryDB>()) {
    try {
        prepare();
    } catch (...) {
        // A database without the system's tables: load raises then.
    }
}

KontaLoaderSQL::~KontaLoaderSQL() = default;

void KontaLoaderSQL::prepare() {
    query_->setSQL(sql_);
    if (typedIds_) {
        auto& man = mng::ManagerDB::instance().man();
        man.setParamType(mng::fkInteger, &query_->paramByName("ID_OSOBY"));
        man.setParamType(mng::fkInteger, &query_->paramByName("ID_ADRESU"));
    }
    for (const auto& [nazwa, wartosc] : stale_) query_->paramByName(nazwa).SetAsString(wartosc);
    query_->prepare();
    prepared_ = true;
}

Konta KontaLoaderSQL::load(const mng::PodmiotID& podmiot) {
    if (!prepared_) prepare();
    Konta konta;
    try {
        query_->paramByName("ID_OSOBY").SetAsInteger(podmiot.getIdOsoby());
        query_->paramByName("ID_ADRESU").SetAsInteger(podmiot.getIdAdresu());
        query_->open();
        for (; !query_->isEof(); query_->next()) konta.add(konto(*query_));
        query_->close();
    } catch (...) {
        query_->close();
        throw;
    }
    return konta;
}

}  // namespace swm
