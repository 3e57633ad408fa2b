#include "NOMARIS/LoaderNM.h"

#include "NOMARIS/VKExceptionNM.h"
#include "core/Variant.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"

namespace nms {

LoaderNM::LoaderNM(mng::ConnectionMan* connection) : connection_(connection) {
    transaction_ = connection->createTransaction();
    main_ = transaction_->newQuery(
        "select * from NM_MAIN m inner join NM_ADRES a on (a.id_osoby = m.id_osoby) "
        "where m.id_osoby = :ID_OSOBY and a.id_adresu = :ID_ADRESU",
        nullptr);
    detail_ = transaction_->newQuery();
    lowest_ = transaction_->newQuery("select min(id_adresu) as min_id from NM_ADRES where id_osoby = :ID_OSOBY", nullptr);
    connection->setParamType(mng::fkInteger, &main_->paramByName("ID_OSOBY"));
    connection->setParamType(mng::fkInteger, &main_->paramByName("ID_ADRESU"));
    connection->setParamType(mng::fkInteger, &lowest_->paramByName("ID_OSOBY"));
}

LoaderNM::~LoaderNM() { release(); }

void LoaderNM::release() {
    lowest_.reset();
    detail_.reset();
    main_.reset();
    transaction_.reset();
}

AdresID LoaderNM::lowestAddressId(int idOsoby) {
    try {
        lowest_->paramByName("ID_OSOBY").SetValue(core::Variant(idOsoby));
        lowest_->open();
        const int v = lowest_->fieldByName("MIN_ID").AsInteger();
        lowest_->close();
        return AdresID(v);
    } catch (...) {
        lowest_->close();
        throw;
    }
}

void LoaderNM::loadDetail() {
    const std::string stored = main_->fieldByName("RODZAJ_OSB").AsString();
    const char k = Defines::toRodzajOsoby(stored, Defines::roBrak);
    if (k != 'N' && k != kind_) {
        const char* table = k == 'F' ? "NM_FIZ" : k == 'M' ? "NM_MALZ" : "NM_PRAWNE";
        detail_->setSQL(std::string("select * from ") + table + " where id_osoby = :ID_OSOBY");
        kind_ = k;
        ++detailPrepares_;
    }
    detail_->paramByName("ID_OSOBY").SetValue(core::Variant(main_->fieldByName("ID_OSOBY").AsInteger()));
    detail_->open();
}

Podmiot LoaderNM::load(const mng::PodmiotID& id, bool mainOnly) {
    if (!id.isDefined()) return Podmiot();
    mng::TransactionMan<mng::TransactionDB> guard(*transaction_, 'D');
    try {
        const AdresID adres = id.hasAddress() ? AdresID(id.getIdAdresu()) : lowestAddressId(id.getIdOsoby());
        main_->paramByName("ID_OSOBY").SetValue(core::Variant(id.getIdOsoby()));
        main_->paramByName("ID_ADRESU").SetValue(core::Variant(adres.getValue()));
        main_->open();
        if (main_->isEmpty())
            throw VKExceptionNM("Błąd podczas próby wczytania danych osobowych", "source\\nm_loader", "LoaderNM::load",
                                __LINE__,
                                "W bazie nie ma osoby o przekazanym identyfikatorze: " +
                                    mng::PodmiotID(id.getIdOsoby(), adres.getValue()).toString());
        if (!mainOnly) loadDetail();
        Podmiot result(main_->dataSet(), main_->dataSet(), mainOnly ? nullptr : &detail_->dataSet());
        detail_->close();
        main_->close();
        guard.commit();
        return result;
    } catch (...) {
        detail_->close();
        main_->close();
        throw;
    }
}

}  // namespace nms
