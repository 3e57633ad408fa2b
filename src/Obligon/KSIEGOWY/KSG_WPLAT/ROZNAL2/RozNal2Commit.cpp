#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL2/RozNal2Commit.h"

#include "Obligon/KALK/KalkKK.h"
#include "core/Exception.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "utils/kyutils/TMyIni.h"

namespace ksiegowy {

namespace {
const char* const rozNal2Zrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\ROZNAL\\RozNal2Commit";
const core::TDateTime rozNal2BezLimitu = core::EncodeDate(9999, 12, 31);

template <class F>
auto rozNal2Krok(const char* funkcja, const char* deklaracja, int linia, F&& cialo) {
    return mng::guardAsDefault(rozNal2Zrodlo, funkcja, deklaracja, linia, std::forward<F>(cialo));
}
}  // namespace

RozNal2Commit::RozNal2Commit() : pokw_(nowePokwitowania()), kontrola_(nowaKontrola()) {}
RozNal2Commit::~RozNal2Commit() = default;

core::Currency RozNal2Commit::sumNal4Zobow() const {
    core::Currency s;
    for (const auto& [zobow, nal] : nal4Zobow_) s += nal;
    return s;
}

bool RozNal2Commit::validate() {
    return rozNal2Krok("RozNal2Commit::validate", "bool __fastcall RozNal2Commit::validate(void)", 169, [&] {
        if (sumaNal_ + naglowek_.GetKwota() > core::Currency()) return true;
        mng::showWarning("Brak wpłat do zaksięgowania!", "OSTRZEŻENIE");
        return false;
    });
}

int RozNal2Commit::commit(const konta::TKsiegowanie& ksg, data::DataSet& lista, kalk::KalkKK& kalkKK) {
    naglowek_ = ksg;
    kalkKK_ = &kalkKK;
    wybierzLiczniki(naglowek_);
    if (!validate()) return 0;
    const data::Bookmark poz = lista.GetBookmark();
    lista.DisableControls();
    try {
        rozpocznij();
        rozNal2Krok("RozNal2Commit::prepareSP", "void __fastcall RozNal2Commit::prepareSP(void)", 305,
                    [&] { szablon(naglowek_); });
        nal4Zobow_.clear();
        minDataWyk_ = rozNal2BezLimitu;
        rataOd_ = 9999999;
        rataDo_ = 1;
        int zobow = 0;
        for (lista.First(); !lista.Eof(); lista.Next()) zobow = ksiegujRate(lista);
        ksiegujNadpl();
        ksiegujOds();
        // With no due row written the costs go where the overpayment went.
        ksiegujKoszty(nal4Zobow_.empty() ? naglowek_.getIdKK().getId1() : zobow);
        sprawdzNaleznosci(naglowek_);
        zatwierdz();
    } catch (const NaleznosciZmienione& e) {
        wycofaj(lista, poz);
        zglosZmienione(e);
        return 0;
    } catch (const core::Exception&) {
        wycofaj(lista, poz);
        mng::rethrowAsDefault(rozNal2Zrodlo,
                              "bool __fastcall RozNal2Commit::commit(const konta::TKsiegowanie& _Ksg,            "
                              "                             TDataSet * _WplCD , const kalk::KalkKK& _KalkKK )",
                              143);
    }
    if (poz.valid()) lista.GotoBookmark(poz);
    lista.EnableControls();
    // The rows stand: what follows reports its own errors.
    int wynik = 1;
    try {
        wynik = print();
    } catch (const core::Exception&) {
        mng::Manager::getInstance().handleException(true);
    }
    printPOR();
    return wynik;
}

void RozNal2Commit::zapiszCzesc(int kontrKsg, int idZobow, int idKontaK, core::Currency kwota, char litera,
                                core::TDateTime limit) {
    const int id = getIdKsg();
    par("ID_KSG").SetAsInteger(id);
    par("OLD_ID_KSG").SetAsInteger(id);
    par("ID_KONTA_K").SetAsInteger(idKontaK);
    par("ID_ZOBOW").SetAsInteger(idZobow);
    par("KWOTA").SetAsCurrency(kwota);
    par("KWOTA_VAT").SetAsCurrency(kwotaVat(litera, kwota, 2));
    par("NUMER_WPL").SetAsInteger(getNumerWpl());
    par("KONTRKSG").SetAsInteger(kontrKsg);
    send2DB();
    send2Printer(limit);
    nal4Zobow_[idZobow] += kwota;
}

int RozNal2Commit::ksiegujRate(data::DataSet& w) {
    return rozNal2Krok("RozNal2Commit::ksiegujRate", "void __fastcall RozNal2Commit::ksiegujRate(TDataSet * _WplCD)", 439, [&] {
        const core::Currency naNal = w.FieldByName("NA_NAL").AsCurrency();
        if (w.FieldByName("WYBOR").AsString() != "T" || naNal.isZero()) return par("ID_ZOBOW").AsInteger();
        auto it = kalkKK_->itemWiersza(w);
        const kalk::KalkKK::M_Key& k = it->first;
        const char litera = parametryRaty(k);
        const bool normalna = k.getStatus() == "N";
        const core::TDateTime limit = normalna ? k.getDataWyk() + 1 : rozNal2BezLimitu;
        if (normalna && k.getDataWyk() < minDataWyk_) minDataWyk_ = k.getDataWyk();
        rataOd_ = std::min(rataOd_, k.getRata());
        rataDo_ = std::max(rataDo_, k.getRata());
        kalk::KalkKK::M_Item& item = it->second;
        for (const auto& [kontrKsg, c] : item.czesci) naleznosc(kontrKsg, c.getKwota());
        if (w.FieldByName("KWOTA").AsCurrency() == naNal) {
            for (const auto& [kontrKsg, c] : item.czesci) zapiszCzesc(kontrKsg, c.getId1(), c.getId2(), c.getKwota(), litera, limit);
        } else {
            core::Currency reszta = naNal;
            item.setWplata(reszta);
            for (const auto& [kontrKsg, c] : item.czesci)
                if (!c.getWplata().isZero()) zapiszCzesc(kontrKsg, c.getId1(), c.getId2(), c.getWplata(), litera, limit);
        }
        return par("ID_ZOBOW").AsInteger();
    });
}

void RozNal2Commit::ksiegujNadpl() {
    rozNal2Krok("RozNal2Commit::ksiegujNadpl", "void __fastcall RozNal2Commit::ksiegujNadpl(void)", 582, [&] {
        if (naglowek_.GetKwota() <= core::Currency()) return;
        par("TYP").SetAsString("W");
        bezVat();
        par("ID_KSG").SetAsInteger(getIdKsg());
        par("ID_ZOBOW").SetAsInteger(naglowek_.getIdKK().getId1());
        par("ID_KONTA_K").SetAsInteger(naglowek_.getIdKK().getId2());
        par("KWOTA").SetAsCurrency(naglowek_.GetKwota());
        par("NUMER_WPL").SetAsInteger(getNumerWpl());
        par("KONTRKSG").SetAsInteger(0);
        par("RATA").SetAsInteger(1);
        send2DB();
        send2Printer(rozNal2BezLimitu);
    });
}

void RozNal2Commit::ksiegujOds() {
    rozNal2Krok("RozNal2Commit::ksiegujOds", "void __fastcall T_WizardWplForm::ksiegujOds(void)", 629, [&] {
        if (odsetki_.isZero()) return;
        const core::Currency suma = sumNal4Zobow();
        if (suma.isZero()) return;
        par("TYP").SetAsString("D");
        bezVat();
        const std::vector<core::Currency> udzialy = udzialyOdsetek(odsetki_, nal4Zobow_);
        std::size_t n = 0;
        for (const auto& [zobow, nal] : nal4Zobow_) {
            const core::Currency udzial = udzialy[n++];
            if (udzial.isZero()) continue;
            par("ID_KSG").SetAsInteger(getIdKsg());
            par("ID_ZOBOW").SetAsInteger(zobow);
            par("ID_KONTA_K").SetAsInteger(kalkKK_->getIdKK(zobow).getId2());
            par("KWOTA").SetAsCurrency(udzial);
            par("NUMER_WPL").SetAsInteger(getNumerWpl());
            par("KONTRKSG").SetAsInteger(0);
            send2DB();
            send2Printer(rozNal2BezLimitu);
        }
    });
}

void RozNal2Commit::ksiegujKoszty(int idZobow) {
    rozNal2Krok("RozNal2Commit::ksiegujKoszty", "void __fastcall RozNal2Commit::ksiegujKoszty(void)", 655, [&] {
        if (koszty_.isZero()) return;
        par("TYP").SetAsString("K");
        bezVat();
        par("ID_KSG").SetAsInteger(getIdKsg());
        par("ID_ZOBOW").SetAsInteger(idZobow);
        par("ID_KONTA_K").SetAsInteger(kalkKK_->getIdKK(idZobow).getId2());
        par("KWOTA").SetAsCurrency(koszty_);
        par("NUMER_WPL").SetAsInteger(getNumerWpl());
        par("KONTRKSG").SetAsInteger(0);
        send2DB();
        send2Printer(rozNal2BezLimitu);
        rozNal2Krok("RozNal2Commit::checkUp", "void __fastcall RozNal2Commit::checkUp(void)", 671,
                    [&] { kontrola_->execute(naglowek_.getIdKW()); });
    });
}

void RozNal2Commit::send2Printer(core::TDateTime limit) {
    rozNal2Krok("RozNal2Commit::send2Printer", "void __fastcall T_WizardWplForm::send2Printer(void)", 533, [&] {
        pokw_->rataBiezaca = naglowek_.getBiezace() && naglowek_.GetDataWyk() < limit;
        pokw_->setWinien(kalkKK_->getCaleWinien("~"));
        pokw_->setForma(naglowek_.getForma());
        pokw_->AddKwit(liniaKwitu(naglowek_.getIdKW()));
    });
}

int RozNal2Commit::print() {
    return rozNal2Krok("RozNal2Commit::print", "void __fastcall T_WizardWplForm::print(void)", 696, [&] {
        int wynik = 1;
        message();
        if (czyDrukowacKwit(naglowek_.getForma())) {
            pokw_->setWinien(kalkKK_->getCaleWinien("N"));
            pokw_->rataBiezaca = naglowek_.getBiezace() && naglowek_.GetDataWyk() <= minDataWyk_;
            pokw_->biezace = naglowek_.getBiezace();
            pokw_->setRataOd(rataOd_);
            pokw_->setRataDo(rataDo_);
            const int r = pokw_->execute(1, 1);
            if (r != 2) wynik = r;
        }
        return wynik;
    });
}

void RozNal2Commit::message() {
    rozNal2Krok("RozNal2Commit::message", "void __fastcall RozNal2Commit::message(void)", 716, [&] {
        mng::showInfo(pokw_->tekstNumerow(core::YearOf(naglowek_.GetDataKsg()), naglowek_.getRazem()),
                      "Księgowanie listy należności");
    });
}

void RozNal2Commit::printPOR() {
    if (koszty_.isZero() && odsetki_.isZero()) return;
    try {
        if (mng::messageBox("Czy wydrukować Postanowienie o rozksiegowaniu?", "POTWIERDZENIE", 0x24) != 6) return;
        PostanowienieORoz& p = postanowienie();
        p.setWplata(sumaNaNal_);
        p.setOds(odsetki_);
        p.setKoszty(koszty_);
        p.setDataKsg(naglowek_.GetDataKsg());
        p.setDataWyk(naglowek_.GetDataWyk());
        p.setZobow(naglowek_.getIdZobowW());
        p.setOkres(okresRat(rataOd_, rataDo_, naglowek_.GetRok()));
        p.setIdKW(naglowek_.getIdKW());
        if (kyutils::TMyIni().readBool("POR EDITOR", "Edycja", false))
            p.edytuj();
        else
            p.drukuj();
    } catch (const core::Exception& e) {
        try {
            const std::string t = e.message() + "\rvoid __fastcall RozNal2Commit::printPOR(void)";
            throw mng::VKEDefault(t, t, rozNal2Zrodlo, "RozNal2Commit::printPOR", 0);
        } catch (const core::Exception&) {
            mng::Manager::getInstance().handleException(true);
        }
    }
}

}  // namespace ksiegowy
