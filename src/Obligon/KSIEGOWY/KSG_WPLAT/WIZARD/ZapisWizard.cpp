#include "Obligon/KSIEGOWY/KSG_WPLAT/WIZARD/ZapisWizard.h"

#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/WIZARD/T_WizardWplForm.h"
#include "components/NumEdit.h"
#include "core/Exception.h"
#include "data/Field.h"
#include "data/Params.h"
#include "rdk/KSGRDK/KsgRDK.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/db/QueryDB.h"

namespace ksiegowy {

namespace {
const char* const zapisWizardZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\WIZARD\\WizardWplForm";
const core::TDateTime zapisWizardBezLimitu = core::EncodeDate(9999, 12, 31);

template <class F>
auto zapisWizardKrok(const char* funkcja, const char* deklaracja, int linia, F&& cialo) {
    return mng::guardAsDefault(zapisWizardZrodlo, funkcja, deklaracja, linia, std::forward<F>(cialo));
}
}  // namespace

ZapisWizard::ZapisWizard(T_WizardWplForm& okno)
    : okno_(okno), pokw_(nowePokwitowania()), kontrola_(nowaKontrola()) {}

ZapisWizard::~ZapisWizard() = default;

void ZapisWizard::ustawLiczniki() { wybierzLiczniki(okno_.ksg_); }

bool ZapisWizard::validate() {
    return zapisWizardKrok("T_WizardWplForm::validate", "bool __fastcall T_FRozKsgWpl1::validate(void)", 248, [&] {
        if (okno_.m_SumaNalED->GetCurValue() > core::Currency()) return true;
        mng::showWarning("Brak wpłat do zaksięgowania!", "OSTRZEŻENIE");
        return false;
    });
}

int ZapisWizard::write() {
    if (!validate()) return 0;
    data::ClientDataSet& lista = okno_.m_WplCD;
    const data::Bookmark poz = lista.GetBookmark();
    lista.DisableControls();
    try {
        rozpocznij();
        zapisWizardKrok("T_WizardWplForm::prepareSP", "void __fastcall T_FRozKsgWpl::prepareSP(void)", 308,
                        [&] { szablon(okno_.ksg_); });
        nal4Zobow_.clear();
        minDataWyk_ = zapisWizardBezLimitu;
        rataOd_ = 9999999;
        rataDo_ = 1;
        int zobow = 0;
        for (lista.First(); !lista.Eof(); lista.Next()) zobow = ksiegujRate();
        ksiegujOds();
        ksiegujKoszty(zobow);
        sprawdzNaleznosci(okno_.ksg_);
        zatwierdz();
    } catch (const NaleznosciZmienione& e) {
        wycofaj(lista, poz);
        zglosZmienione(e);
        return 0;
    } catch (const core::Exception&) {
        wycofaj(lista, poz);
        mng::rethrowAsDefault(zapisWizardZrodlo, "bool __fastcall T_FRozKsgWpl::on_write(void)", 225);
    }
    if (poz.valid()) lista.GotoBookmark(poz);
    lista.EnableControls();
    // The rows stand: what the message and the receipts meet is reported alone.
    int wynik = 1;
    try {
        const int w = print();
        if (w != 2) wynik = w;
    } catch (const core::Exception&) {
        mng::Manager::getInstance().handleException(true);
    }
    return wynik;
}

int ZapisWizard::ksiegujRate() {
    return zapisWizardKrok("T_WizardWplForm::ksiegujRate", "void __fastcall T_WizardWplForm::ksiegujRate(void)", 392, [&] {
        data::ClientDataSet& w = okno_.m_WplCD;
        if (w.FieldByName("WYBOR").AsString() == "T") {
            auto it = okno_.kalkKK().itemWiersza(w);
            const kalk::KalkKK::M_Key& k = it->first;
            const char litera = parametryRaty(k);
            const bool normalna = k.getStatus() == "N";
            if (normalna && k.getDataWyk() < minDataWyk_) minDataWyk_ = k.getDataWyk();
            rataOd_ = std::min(rataOd_, k.getRata());
            rataDo_ = std::max(rataDo_, k.getRata());
            const core::TDateTime limit = normalna ? k.getDataWyk() + 1 : zapisWizardBezLimitu;
            for (const auto& [kontrKsg, czesc] : it->second.czesci) {
                naleznosc(kontrKsg, czesc.getKwota());
                const int id = getIdKsg();
                par("ID_KSG").SetAsInteger(id);
                par("OLD_ID_KSG").SetAsInteger(id);
                par("ID_KONTA_K").SetAsInteger(czesc.getId2());
                par("ID_ZOBOW").SetAsInteger(czesc.getId1());
                par("KWOTA").SetAsCurrency(czesc.getKwota());
                par("KWOTA_VAT").SetAsCurrency(kwotaVat(litera, czesc.getKwota(), 2));
                par("NUMER_WPL").SetAsInteger(getNumerWpl());
                par("KONTRKSG").SetAsInteger(kontrKsg);
                send2DB();
                send2Printer(limit);
                nal4Zobow_[czesc.getId1()] += czesc.getKwota();
            }
        }
        return par("ID_ZOBOW").AsInteger();
    });
}

void ZapisWizard::ksiegujOds() {
    zapisWizardKrok("T_WizardWplForm::ksiegujOds", "void __fastcall T_WizardWplForm::ksiegujOds(void)", 500, [&] {
        const core::Currency ods = okno_.m_SumaOdsED->GetCurValue();
        if (ods.isZero()) return;
        core::Currency suma;
        for (const auto& [zobow, nal] : nal4Zobow_) suma += nal;
        if (suma.isZero()) return;
        par("TYP").SetAsString("D");
        bezVat();
        const std::vector<core::Currency> udzialy = udzialyOdsetek(ods, nal4Zobow_);
        std::size_t n = 0;
        for (const auto& [zobow, nal] : nal4Zobow_) {
            par("ID_KSG").SetAsInteger(getIdKsg());
            par("ID_ZOBOW").SetAsInteger(zobow);
            par("ID_KONTA_K").SetAsInteger(okno_.kalkKK().getIdKK(zobow).getId2());
            par("KWOTA").SetAsCurrency(udzialy[n++]);
            par("NUMER_WPL").SetAsInteger(getNumerWpl());
            par("KONTRKSG").SetAsInteger(0);
            send2DB();
            send2Printer(zapisWizardBezLimitu);
        }
    });
}

void ZapisWizard::ksiegujKoszty(int idZobow) {
    zapisWizardKrok("T_WizardWplForm::ksiegujKoszty", "void __fastcall T_WizardWplForm::ksiegujOds(void)", 528, [&] {
        const core::Currency koszty = okno_.m_KosztyED->GetCurValue();
        if (koszty.isZero()) return;
        par("TYP").SetAsString("K");
        bezVat();
        par("ID_KSG").SetAsInteger(getIdKsg());
        par("ID_ZOBOW").SetAsInteger(idZobow);
        par("ID_KONTA_K").SetAsInteger(okno_.kalkKK().getIdKK(idZobow).getId2());
        par("KWOTA").SetAsCurrency(koszty);
        par("NUMER_WPL").SetAsInteger(getNumerWpl());
        par("KONTRKSG").SetAsInteger(0);
        send2DB();
        send2Printer(zapisWizardBezLimitu);
        checkUp();
    });
}

void ZapisWizard::checkUp() {
    if (!okno_.m_KosztyED->GetCurValue().isZero()) kontrola_->execute(okno_.ksg_.getIdKW());
}

void ZapisWizard::send2Printer(core::TDateTime limit) {
    zapisWizardKrok("T_WizardWplForm::send2Printer", "void __fastcall T_WizardWplForm::send2Printer(void)", 592, [&] {
        const konta::TKsiegowanie& ksg = okno_.ksg_;
        pokw_->rataBiezaca = ksg.getBiezace() && ksg.GetDataWyk() < limit;
        pokw_->setWinien(okno_.winien_);
        pokw_->setForma(ksg.getForma());
        pokw_->AddKwit(liniaKwitu(konta::TIdKW(par("ID_SYSTEMU").AsInteger(), par("ID_KONTA_W").AsInteger())));
    });
}

int ZapisWizard::print() {
    return zapisWizardKrok("T_WizardWplForm::print", "void __fastcall T_WizardWplForm::print(void)", 615, [&] {
        message();
        const konta::TKsiegowanie& ksg = okno_.ksg_;
        if (!czyDrukowacKwit(ksg.getForma())) return 1;
        pokw_->setWinien(okno_.kalkKK().getCaleWinien("~"));
        pokw_->rataBiezaca = ksg.getBiezace() && ksg.GetDataWyk() <= minDataWyk_;
        pokw_->biezace = ksg.getBiezace();
        pokw_->setRataOd(rataOd_);
        pokw_->setRataDo(rataDo_);
        return pokw_->execute(1, 1);
    });
}

void ZapisWizard::message() {
    zapisWizardKrok("T_WizardWplForm::message", "void __fastcall T_FRozKsgWpl::message(void)", 635, [&] {
        mng::showInfo(pokw_->tekstNumerow(core::YearOf(okno_.ksg_.GetDataKsg()), okno_.ksg_.getRazem()),
                      okno_.Caption());
    });
}

}  // namespace ksiegowy
