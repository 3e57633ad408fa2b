/*
 * Books one distributed payment as a series of posting rows inside a single transaction, then
 * handles what is shown and printed. commit copies the header, walks the table of dues through
 * ksiegujRate, and adds rows for the overpayment, the interest and the costs before it commits.
 * The steps share one set of statement parameters, so a value set for one row stays until a later
 * step replaces or nulls it. ksiegujRate also fills sumy_, the principal per liability, which the
 * interest and cost steps read, so the dues must come first. Messages, receipts and the decision
 * follow the commit, so a printing failure cannot undo the rows.
 */
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCommit.h"

#include "core/DateTime.h"
#include "core/Exception.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "rdk/KSGRDK/KsgRDK.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "utils/kyutils/TMyIni.h"

namespace ksiegowy {

namespace {

const char* const rozNalCommitZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\ROZNAL\\RozNalCommit";

}  // namespace

RozNalCommit::RozNalCommit() : pokw_(nowePokwitowania()) {}

RozNalCommit::~RozNalCommit() = default;

// The sums inherited from RozNalSumy must be set before the call. The kalk pointer is kept in
// kalk_ and used by the later steps and the printing, so the object must outlive the call.
int RozNalCommit::commit(const konta::TKsiegowanie& h, data::DataSet& t, kalk::KalkKK& kalk) {
    naglowek_ = h;
    kalk_ = &kalk;
    try {
        // This has a try of its own because no transaction is open yet: a failure here is reported
        // without wycofaj.
        wybierzLiczniki(naglowek_);
    } catch (...) {
        mng::rethrowAsDefault(rozNalCommitZrodlo, "int __fastcall RozNalCommit::commit(TKsiegowanie* _Ksg, TDataSet* _DataSet, KalkKK* _KalkKK)", 60);
    }
    // Only principal and overpayment count here. A payment made up solely of interest and costs,
    // say 0 + 0 with 15 of interest, stops with the warning.
    if (sumaNal_ + naglowek_.GetKwota() <= core::Currency()) {
        mng::showWarning("Brak wpłat do zaksięgowania!", "OSTRZEŻENIE");
        return 0;
    }
    data::Bookmark znak;
    // rozpocznij and szablon can fail before the controls are disabled; the flag keeps the
    // handlers from enabling controls that were never disabled.
    bool wylaczone = false;
    try {
        rozpocznij();
        szablon(naglowek_);
        sumy_.clear();
        t.DisableControls();
        wylaczone = true;
        znak = t.GetBookmark();
        // Extreme starting values, so that the first booked due with status N replaces the date
        // and the first booked due replaces the lower instalment.
        minData_ = core::EncodeDate(9999, 12, 31);
        rataOd_ = 9999999;
        rataDo_ = 1;
        int zobow = 0;
        // ksiegujRate returns the ID_ZOBOW parameter even for a skipped row, so after the loop
        // zobow holds the liability of the last part booked. It is saved before ksiegujNadpl
        // overwrites that parameter, and ksiegujKoszty needs it.
        for (t.First(); !t.Eof(); t.Next()) zobow = ksiegujRate(t);
        ksiegujNadpl();
        ksiegujOds();
        ksiegujKoszty(zobow);
        // Runs after all the rows are sent but before zatwierdz, so a NaleznosciZmienione raised
        // here still discards the whole payment.
        sprawdzNaleznosci(naglowek_);
    } catch (const NaleznosciZmienione& e) {
        wycofaj();
        // Failing to return to the old row is ignored, so that the controls are still enabled and
        // the message still appears.
        try {
            t.GotoBookmark(znak);
        } catch (...) {
        }
        if (wylaczone) t.EnableControls();
        zglosZmienione(e);
        return 0;
    } catch (...) {
        wycofaj();
        if (wylaczone) t.EnableControls();
        mng::rethrowAsDefault(rozNalCommitZrodlo, "int __fastcall RozNalCommit::commit(TKsiegowanie* _Ksg, TDataSet* _DataSet, KalkKK* _KalkKK)", 90);
    }
    // Stays 1 if print raises, since the caller must not take a booked payment for a refused one.
    // In that case printPOR is not reached.
    int wynik = 1;
    try {
        zatwierdz();
        wynik = print();
        printPOR();
    } catch (const core::Exception&) {
        // The rows are committed: shown alone, the result stands.
        mng::Manager::getInstance().handleException(true);
    }
    try {
        t.GotoBookmark(znak);
    } catch (...) {
    }
    t.EnableControls();
    return wynik;
}

// Books one table row as one posting per part (czesci) of the due. Rows that are not chosen, or
// chosen with nothing in NALR, write nothing and leave the parameters as they were.
int RozNalCommit::ksiegujRate(data::DataSet& t) {
    try {
        if (t.FieldByName("WYBOR").AsString() != "T" || t.FieldByName("NALR").AsCurrency().isZero())
            return par("ID_ZOBOW").AsInteger();
        auto it = kalk_->getItem(kalk::KalkKK::kluczWiersza(t));
        if (it == kalk_->end()) throw core::Exception("Błąd zakresu raty w KalkKK");
        const kalk::KalkKK::M_Key& klucz = it->first;
        kalk::KalkKK::M_Item& due = it->second;
        const char vat = parametryRaty(klucz);
        const bool normalne = klucz.getStatus() == "N";
        // For status N the limit is the day after the due date: with a due date of the 10th, a
        // payment dated the 11th still passes the comparison in send2Printer. Other statuses get a
        // limit no real date exceeds.
        const core::TDateTime graniczna = normalne ? klucz.getDataWyk() + 1 : core::EncodeDate(9999, 12, 31);
        if (normalne && klucz.getDataWyk() < minData_) minData_ = klucz.getDataWyk();
        rataOd_ = std::min(rataOd_, klucz.getRata());
        rataDo_ = std::max(rataDo_, klucz.getRata());
        const core::Currency nalr = t.FieldByName("NALR").AsCurrency();
        // When NALR equals the full KWOTA, each part is booked at its own amount. Otherwise
        // setWplata first works on the due with the smaller sum, and the loop reads each part's
        // getWplata. With KWOTA 100 and NALR 60, the parts' payments are used, not their amounts.
        const bool calosc = t.FieldByName("KWOTA").AsCurrency() == nalr;
        if (!calosc) {
            core::Currency reszta = nalr;
            due.setWplata(reszta);
        }
        for (auto& [idKsg, czesc] : due.czesci) {
            naleznosc(idKsg, czesc.getKwota());
            const int id = getIdKsg();
            par("ID_KSG").SetAsInteger(id);
            par("OLD_ID_KSG").SetAsInteger(id);
            par("ID_ZOBOW").SetAsInteger(czesc.getId1());
            par("ID_KONTA_K").SetAsInteger(czesc.getId2());
            const core::Currency kwota = calosc ? czesc.getKwota() : czesc.getWplata();
            par("KWOTA").SetAsCurrency(kwota);
            par("KWOTA_VAT").SetAsCurrency(kwotaVat(vat, kwota, 2));
            par("NUMER_WPL").SetAsInteger(getNumerWpl());
            par("KONTRKSG").SetAsInteger(idKsg);
            send2DB();
            send2Printer(graniczna);
            // Parts of different dues with the same liability add up here: 60 and 40 on one
            // liability give a single entry of 100, and so a single interest row later.
            sumy_[czesc.getId1()] += kwota;
        }
        return par("ID_ZOBOW").AsInteger();
    } catch (...) {
        mng::rethrowAsDefault(rozNalCommitZrodlo, "int __fastcall RozNalCommit::ksiegujRate(TDataSet* _DataSet)", 150);
    }
}

// The header's amount is the overpayment alone, not the whole payment; at zero or below no row is
// written.
void RozNalCommit::ksiegujNadpl() {
    try {
        if (naglowek_.GetKwota() <= core::Currency()) return;
        par("TYP").SetAsString("W");
        par("ID_KSG").SetAsInteger(getIdKsg());
        par("ID_ZOBOW").SetAsInteger(naglowek_.getIdKK().getId1());
        par("ID_KONTA_K").SetAsInteger(naglowek_.getIdKK().getId2());
        par("KWOTA").SetAsCurrency(naglowek_.GetKwota());
        // An overpayment carries no VAT; PROC_VAT stays as kept.
        parNull("STAWKA_VAT");
        parNull("KWOTA_VAT");
        par("NUMER_WPL").SetAsInteger(getNumerWpl());
        par("KONTRKSG").SetAsInteger(0);
        par("RATA").SetAsInteger(1);
        send2DB();
        send2Printer(core::EncodeDate(9999, 12, 31));
    } catch (...) {
        mng::rethrowAsDefault(rozNalCommitZrodlo, "void __fastcall RozNalCommit::ksiegujNadpl()", 172);
    }
}

core::Currency RozNalCommit::sumNal4Zobow() const {
    core::Currency s;
    for (const auto& [z, k] : sumy_) s += k;
    return s;
}

// Writes one interest row per liability that received principal. Without such a liability there is
// nothing to spread over, and no interest row is written.
void RozNalCommit::ksiegujOds() {
    try {
        if (odsetki_.isZero() || sumy_.empty()) return;
        const core::Currency suma = sumNal4Zobow();
        if (suma.isZero()) return;
        par("TYP").SetAsString("D");
        parNull("STAWKA_VAT");
        parNull("KWOTA_VAT");
        // The shares are matched to liabilities by position, so udzialyOdsetek must return them in
        // the key order of sumy_, one for each entry.
        const std::vector<core::Currency> udzialy = udzialyOdsetek(odsetki_, sumy_);
        std::size_t n = 0;
        for (const auto& [zobow, kwota] : sumy_) {
            par("ID_KSG").SetAsInteger(getIdKsg());
            par("ID_ZOBOW").SetAsInteger(zobow);
            par("ID_KONTA_K").SetAsInteger(kalk_->getIdKK(zobow).getId2());
            par("KWOTA").SetAsCurrency(udzialy[n++]);
            par("NUMER_WPL").SetAsInteger(getNumerWpl());
            par("KONTRKSG").SetAsInteger(0);
            send2DB();
            send2Printer(core::EncodeDate(9999, 12, 31));
        }
    } catch (...) {
        mng::rethrowAsDefault(rozNalCommitZrodlo, "void __fastcall RozNalCommit::ksiegujOds()", 210);
    }
}

// Writes the costs as one row, on the liability of the last due part booked.
void RozNalCommit::ksiegujKoszty(int idZobow) {
    try {
        if (koszty_.isZero()) return;
        // With no due row written the costs go to the overpayment's liability.
        if (sumy_.empty() || idZobow <= 0) idZobow = naglowek_.getIdKK().getId1();
        par("TYP").SetAsString("K");
        par("ID_KSG").SetAsInteger(getIdKsg());
        par("ID_ZOBOW").SetAsInteger(idZobow);
        par("ID_KONTA_K").SetAsInteger(kalk_->getIdKK(idZobow).getId2());
        par("KWOTA").SetAsCurrency(koszty_);
        parNull("STAWKA_VAT");
        parNull("KWOTA_VAT");
        par("NUMER_WPL").SetAsInteger(getNumerWpl());
        par("KONTRKSG").SetAsInteger(0);
        send2DB();
        send2Printer(core::EncodeDate(9999, 12, 31));
        // Still inside the transaction, so an exception from the check rolls back the whole
        // payment.
        checkUp();
    } catch (...) {
        mng::rethrowAsDefault(rozNalCommitZrodlo, "void __fastcall RozNalCommit::ksiegujKoszty(int _IdZobow)", 232);
    }
}

void RozNalCommit::checkUp() {
    if (koszty_.isZero()) return;
    nowaKontrola()->execute(naglowek_.getIdKW());
}

// Builds the receipt line from the current statement parameters, so it must be called after they
// are set for a row and before the next row changes them. An empty TYP is printed as W.
void RozNalCommit::send2Printer(core::TDateTime graniczna) {
    pokw_->rataBiezaca = naglowek_.getBiezace() && naglowek_.GetDataWyk() <= graniczna;
    pokw_->setWinien(kalk_->getCaleWinien("~"));
    pokw_->setForma(naglowek_.getForma());
    LiniaKwitu l;
    l.typ = par("TYP").AsString().empty() ? 'W' : par("TYP").AsString()[0];
    l.numerWpl = par("NUMER_WPL").AsInteger();
    l.idKW = naglowek_.getIdKW();
    l.dataKsg = naglowek_.GetDataKsg();
    l.idZobow = par("ID_ZOBOW").AsInteger();
    l.kwota = par("KWOTA").AsCurrency();
    l.rata = par("RATA").AsInteger();
    l.notes = naglowek_.GetUwagi();
    l.razem = naglowek_.getRazem();
    pokw_->AddKwit(l);
}

void RozNalCommit::message() {
    mng::showInfo(pokw_->tekstNumerow(core::YearOf(naglowek_.GetDataKsg()), naglowek_.getRazem()),
                  "Księgowanie listy należności");
}

// The numbers message appears even when the payment's form calls for no receipt. A result of 2
// from the receipt window becomes 1, because the payment is booked either way.
int RozNalCommit::print() {
    message();
    if (!czyDrukowacKwit(naglowek_.getForma())) return 1;
    pokw_->setWinien(kalk_->getCaleWinien("N"));
    // If no due with status N was booked, minData_ is still the year 9999 and only getBiezace
    // decides.
    pokw_->rataBiezaca = naglowek_.getBiezace() && naglowek_.GetDataWyk() <= minData_;
    pokw_->biezace = naglowek_.getBiezace();
    pokw_->setRataOd(rataOd_);
    pokw_->setRataDo(rataDo_);
    const int w = pokw_->execute(1, 1);
    return w != 2 ? w : 1;
}

// Offers the decision only when costs or interest were taken. Exceptions are shown here and do not
// leave the method, so the result of print is kept.
void RozNalCommit::printPOR() {
    try {
        PostanowienieORoz& por = postanowienie();
        if (koszty_.isZero() && odsetki_.isZero()) return;
        if (mng::messageBox("Czy wydrukować Postanowienie o rozksiegowaniu?", "POTWIERDZENIE", 36) != 6) return;
        por.setWplata(sumaNaNal_);
        por.setOds(odsetki_);
        por.setKoszty(koszty_);
        por.setDataKsg(naglowek_.GetDataKsg());
        por.setDataWyk(naglowek_.GetDataWyk());
        por.setZobow(naglowek_.getIdZobowW());
        por.setOkres(okresRat(rataOd_, rataDo_, naglowek_.GetRok()));
        por.setIdKW(naglowek_.getIdKW());
        kyutils::TMyIni ini;
        // Without the setting the decision goes straight to print; the editor opens only when it
        // is switched on.
        if (ini.readBool("POR EDITOR", "Edycja", false))
            por.edytuj();
        else
            por.drukuj();
    } catch (const core::Exception&) {
        mng::Manager::getInstance().handleException(true);
    }
}

}  // namespace ksiegowy
