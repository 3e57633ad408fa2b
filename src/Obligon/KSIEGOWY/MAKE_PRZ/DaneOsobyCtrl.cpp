#include "Obligon/KSIEGOWY/MAKE_PRZ/DaneOsobyCtrl.h"

#include "NOMARIS/Messenger.h"
#include "NOMARIS/PlatformNM.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/OSOBY/OsobyDS.h"

namespace ksiegowy {

DaneOsobyCtrl::DaneOsobyCtrl() : osoby_(std::make_unique<konta::OsobyDS>()) {}
DaneOsobyCtrl::~DaneOsobyCtrl() = default;

data::ClientDataSet* DaneOsobyCtrl::setKsg(const konta::TKsiegowanie& ksg) {
    ksg_ = ksg;
    close();
    open();
    return osoby_->getDataSet();
}

void DaneOsobyCtrl::open() {
    data::ClientDataSet* ds = osoby_->getDataSet();
    if (ds && ds->Active()) return;
    osoby_->open(ksg_.getIdKW(), "GIP");
    readOsoba();
}

void DaneOsobyCtrl::close() { osoby_->close(); }

void DaneOsobyCtrl::readOsoba() {
    try {
        data::ClientDataSet* ds = osoby_->getDataSet();
        if (!ds || !ds->Active() || ds->IsEmpty()) {
            nazwa_.clear();
            adres_.clear();
            nip_.clear();
            rachunek_.clear();
            return;
        }
        nazwa_ = core::Trim(ds->FieldByName("NAZWA").AsString());
        adres_ = core::Trim(ds->FieldByName("ADRES").AsString());
        nip_ = ds->FieldByName("NIP").AsString();
        readRachunek(ds->FieldByName("ID_OSOBY").AsInteger(), ds->FieldByName("ID_ADRESU").AsInteger());
    } catch (const std::exception& e) {
        throw core::Exception(e.what());
    }
}

void DaneOsobyCtrl::readRachunek(int idOsoby, int idAdresu) {
    const nms::Podmiot p = nms::load(mng::PodmiotID(idOsoby, idAdresu), false);
    if (!p.isDefined()) {
        rachunek_.clear();
        return;
    }
    const nms::RachunekBankowy r = p.getRachunekBankowy();
    rachunek_ = r.getCheck() + r.getNumber();
}

void DaneOsobyCtrl::clickOsoba() {
    try {
        nms::Messenger m('N');
        m.setNazwa(core::Trim(nazwa_) + "%");
        m.setNip(core::Trim(nip_) + "%");
        const nms::Podmiot p = nms::select(m, 'N', true, nms::Defines::rsNazwa);
        if (!p.isDefined()) return;
        nazwa_ = p.getNazwa();
        adres_ = p.getAdresText(false);
        nip_ = p.getNip().text();
    } catch (const std::exception& e) {
        throw core::Exception(std::string("Błąd przy pobieraniu danych właściciela do kwitu z Nomaris\r void "
                                          "DaneOsobyCtrl::clickOsoba(void)\r") +
                              e.what());
    }
}

}  // namespace ksiegowy
