/*
 * Turns the amounts of the old-method window into ledger rows inside one transaction and then runs
 * the follow-up steps that must not undo them. write() passes one (liability, kind) cell of the
 * window's table at a time to ksieguj(), which fills the row's parameters, sends the row and
 * queues its receipt line. The receipts get the queued lines only once the commit has succeeded.
 * Amounts, dues and edits are read from the window through a reference, so the window has to
 * outlive this object.
 */
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/ZapisRozKsgWpl1.h"

#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/T_FRozKsgWpl1.h"
#include "components/NumEdit.h"
#include "core/Exception.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "utils/kyutils/TMyIni.h"

namespace ksiegowy {

namespace {
const char* const zapisWpl1Zrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\ROZKSG\\FRozKsgW1";
// Upper bound for KONTRKSG; getKontrKsg() never returns more.
constexpr int zapisWpl1BrakIdKsg = 999999999;

// Hands the body's own result back to the caller; completeSP() needs this for its bool.
template <class F>
auto zapisWpl1Krok(const char* funkcja, const char* deklaracja, int linia, F&& cialo) {
    return mng::guardAsDefault(zapisWpl1Zrodlo, funkcja, deklaracja, linia, std::forward<F>(cialo));
}

// After the commit: a step's error is shown and logged alone, and the next step runs.
template <class F>
void zapisWpl1PoZapisie(F&& krok) {
    // Only core::Exception stops here; another type would leave print() and skip its remaining
    // steps.
    try {
        krok();
    } catch (const core::Exception&) {
        mng::Manager::getInstance().handleException(true);
    }
}
}  // namespace

ZapisRozKsgWpl1::ZapisRozKsgWpl1(T_FRozKsgWpl1& okno)
    : okno_(okno), pokw_(nowePokwitowania()), kontrola_(nowaKontrola()) {}

ZapisRozKsgWpl1::~ZapisRozKsgWpl1() = default;

void ZapisRozKsgWpl1::ustawLiczniki() { wybierzLiczniki(okno_.ksg_); }

// Returns 0 when the dues have changed, otherwise the result of print(). Other core::Exception
// failures before the commit are rolled back and raised again as VKEDefault.
int ZapisRozKsgWpl1::write() {
    linie_.clear();
    try {
        rozpocznij();
        prepareSP();
        ksieguj(konta::TIdKK(T_FRozKsgWpl1::kKoszty, 0), 'K');
        for (const konta::TIdKK& idKK : okno_.lstIdKK_) {
            ksieguj(idKK, 'W');
            ksieguj(idKK, 'D');
        }
        // Has to follow the loops, because ksieguj() reports the dues through naleznosc() as it
        // goes, and to precede the commit, while a refusal can still roll the rows back.
        sprawdzNaleznosci(okno_.ksg_);
        zatwierdz();
    } catch (const NaleznosciZmienione& e) {
        wycofaj();
        linie_.clear();
        zglosZmienione(e);
        return 0;
    } catch (const core::Exception& e) {
        wycofaj();
        linie_.clear();
        const std::string t = e.message() + "\rbool __fastcall T_FRozKsgWpl::on_write(void)";
        throw mng::VKEDefault(t, t, zapisWpl1Zrodlo, "T_FRozKsgWpl1::write", 350);
    }
    // The rows stand: their receipt lines are collected now (the receipt takes the
    // current-instalment flag with them), and what follows reports its own errors.
    pokw_->rataBiezaca = rataBiezaca();
    for (const LiniaKwitu& l : linie_) pokw_->AddKwit(l);
    // Emptied so that the same lines cannot reach the receipts twice.
    linie_.clear();
    // Stays outside the try block: after the commit there is nothing left for wycofaj() to take
    // back.
    return print();
}

// Runs before the first par() call; completeSP() then sets only the values that belong to the
// single row.
void ZapisRozKsgWpl1::prepareSP() {
    zapisWpl1Krok("T_FRozKsgWpl1::prepareSP", "void __fastcall T_FRozKsgWpl::prepareSP(void)", 428,
                  [&] { szablon(okno_.ksg_); });
}

void ZapisRozKsgWpl1::ksieguj(const konta::TIdKK& idKK, char rodzaj) {
    // An empty cell ends here, with no row, no dues reported and no receipt line. Otherwise the
    // parameters are now set, which send2DB() depends on.
    if (!completeSP(idKK, rodzaj)) return;
    // A payment of a tax settles every due of its sub-account the window shows.
    if (rodzaj == 'W' && idKK.getId1() != T_FRozKsgWpl1::kKoszty) {
        // Parts are matched by liability, and by sub-account only when its id is positive: (15, 7)
        // takes the parts of (15, 7) alone, while (15, 0) takes those of every sub-account of 15.
        const konta::TIdKK c = cel(idKK);
        for (const auto& [klucz, item] : okno_.kalkKK())
            for (const auto& [kontrKsg, czesc] : item.czesci)
                if (czesc.getId1() == c.getId1() && (c.getId2() <= 0 || czesc.getId2() == c.getId2()))
                    naleznosc(kontrKsg, czesc.getKwota());
    }
    send2DB();
    send2Printer();
}

// Costs have no sub-account of their own, so they are booked on the first listed one: with (14, 7)
// in front, (2, 0) becomes (14, 7). With an empty list the key comes back unchanged.
konta::TIdKK ZapisRozKsgWpl1::cel(const konta::TIdKK& idKK) const {
    if ((idKK.getId1() == 1 || idKK.getId1() == T_FRozKsgWpl1::kKoszty) && !okno_.lstIdKK_.empty())
        return okno_.lstIdKK_.front();
    return idKK;
}

bool ZapisRozKsgWpl1::completeSP(const konta::TIdKK& idKK, char rodzaj) {
    return zapisWpl1Krok("T_FRozKsgWpl1::completeSP", "void __fastcall T_FRozKsgWpl::completeSP(const TIdKK& _IdKK)", 474,
                         [&] {
                             // Read by the original key, not by cel(): costs of 12.00 lie under
                             // (2, 'K') even when the row goes to (14, 7). The cell depends on the
                             // liability alone, so the list must hold a liability only once or its
                             // amount is written again.
                             const core::Currency kwota = okno_.tabela_.get(idKK.getId1(), rodzaj);
                             // Tested before getIdKsg(), so a zero amount uses up no row id.
                             if (kwota.isZero()) return false;
                             const int id = getIdKsg();
                             par("ID_KSG").SetAsInteger(id);
                             par("OLD_ID_KSG").SetAsInteger(id);
                             const konta::TIdKK c = cel(idKK);
                             par("ID_KONTA_K").SetAsInteger(c.getId2());
                             par("ID_ZOBOW").SetAsInteger(c.getId1());
                             const char typ = idKK.getId1() == T_FRozKsgWpl1::kKoszty ? 'K' : rodzaj;
                             par("TYP").SetAsString(std::string(1, typ));
                             par("RATA").SetAsInteger(getRata(c));
                             par("KWOTA").SetAsCurrency(kwota);
                             par("NUMER_WPL").SetAsInteger(getNumerWpl());
                             par("KONTRKSG").SetAsInteger(getKontrKsg(c));
                             return true;
                         });
}

// One instalment chosen in the window wins: 3 to 3 gives 3. A range such as 1 to 4, or 0 to 0,
// falls back to the lowest instalment among the dues of the sub-account, and to 1 when that is 0.
int ZapisRozKsgWpl1::getRata(const konta::TIdKK& c) const {
    const int od = okno_.edRataOd->GetIntValue();
    const int do_ = okno_.edRataDo->GetIntValue();
    if (od != 0 && od == do_) return od;
    const int rata = okno_.kalkKK_->getMinRata(c);
    return rata == 0 ? 1 : rata;
}

int ZapisRozKsgWpl1::getKontrKsg(const konta::TIdKK& c) const {
    const int id = okno_.kalkKK_->getMinIdKsg(c);
    return id < zapisWpl1BrakIdKsg ? id : zapisWpl1BrakIdKsg;
}

// Prints nothing yet. It runs right after send2DB(), before the next completeSP() overwrites the
// parameters of the row.
void ZapisRozKsgWpl1::send2Printer() {
    linie_.push_back(liniaKwitu(okno_.ksg_.getIdKW()));
}

// Runs the steps separately, so a failed receipt still leaves the decision and the reminder check
// to run. The result stays 1 unless the receipts return something other than 2.
int ZapisRozKsgWpl1::print() {
    int wynik = 1;
    zapisWpl1PoZapisie([&] { message(); });
    zapisWpl1PoZapisie([&] {
        zapisWpl1Krok("T_FRozKsgWpl1::print", "void __fastcall T_FRozKsgWpl::print(void)", 687, [&] {
            const konta::TKsiegowanie& ksg = okno_.ksg_;
            // Leaves the receipts step only; printPOR() and checkUp() still follow.
            if (!czyDrukowacKwit(ksg.getForma())) return;
            kalk::KalkKK& kalk = *okno_.kalkKK_;
            pokw_->setForma(ksg.getForma());
            pokw_->rataBiezaca = rataBiezaca();
            pokw_->biezace = ksg.getBiezace();
            const konta::TIdKK wszystkie(-1, -1);
            pokw_->setRataOd(kalk.getMinRata(wszystkie));
            pokw_->setRataDo(kalk.getMaxRata(wszystkie));
            const int r = pokw_->execute(1, 1);
            if (r != 2) wynik = r;
        });
    });
    zapisWpl1PoZapisie([&] { printPOR(); });
    zapisWpl1PoZapisie([&] { checkUp(); });
    return wynik;
}

bool ZapisRozKsgWpl1::rataBiezaca() const {
    const konta::TKsiegowanie& ksg = okno_.ksg_;
    const core::TDateTime m =
        okno_.kalkKK_->getMinDataWykRat("N", okno_.edRataOd->GetIntValue(), okno_.edRataDo->GetIntValue());
    // A date of 0 means no due date was found and counts as not overdue. With the earliest due
    // date on 15 March, a payment made on the 15th still passes and one made on the 16th does not.
    return ksg.getBiezace() && (m == 0 || m >= ksg.GetDataWyk()) && okno_.edWplOds->GetCurValue().isZero() &&
           okno_.edWplKoszty->GetCurValue().isZero();
}

void ZapisRozKsgWpl1::message() {
    zapisWpl1Krok("T_FRozKsgWpl1::message", "void __fastcall T_FRozKsgWpl::message(void)", 737, [&] {
        mng::showInfo(pokw_->tekstNumerow(core::YearOf(okno_.ksg_.GetDataKsg()), okno_.ksg_.getRazem()),
                      okno_.Caption());
    });
}

void ZapisRozKsgWpl1::printPOR() {
    zapisWpl1Krok("T_FRozKsgWpl1::printPOR", "void __fastcall T_FRozKsgWpl::printPOR(void)", 718, [&] {
        kyutils::TMyIni ini;
        const core::Currency ods = okno_.edWplOds->GetCurValue();
        const core::Currency koszty = okno_.edWplKoszty->GetCurValue();
        if (!ini.readBool("POR EDITOR", "Czy druk", false)) return;
        // The payment has to exceed edRazemNalWpl: 100.00 against 100.00 ends here, 100.01 goes
        // on. The question comes after all the conditions, so the operator is asked only when a
        // decision can follow.
        if (!(okno_.edWplata->GetCurValue() > okno_.edRazemNalWpl->GetCurValue())) return;
        if (ods.isZero() && koszty.isZero()) return;
        if (mng::messageBox("Czy wydrukować Postanowienie o rozksiegowaniu?", "POTWIERDZENIE", 0x24) != 6) return;
        const konta::TKsiegowanie& ksg = okno_.ksg_;
        PostanowienieORoz& p = postanowienie();
        // Principal of the three taxes only, for example 60.00 + 30.00 + 10.00 = 100.00; interest
        // and costs are passed separately.
        p.setWplata(okno_.edWplNier->GetCurValue() + okno_.edWplRolny->GetCurValue() + okno_.edWplLas->GetCurValue());
        p.setOds(ods);
        p.setDataKsg(ksg.GetDataKsg());
        p.setDataWyk(ksg.GetDataWyk());
        p.setZobow(0);
        p.setOkres(okresRat(okno_.edRataOd->GetIntValue(), okno_.edRataDo->GetIntValue(), ksg.GetRok()));
        p.setIdKW(ksg.getIdKW());
        p.setKoszty(koszty);
        if (ini.readBool("POR EDITOR", "Edycja", false))
            p.edytuj();
        else
            p.drukuj();
    });
}

// Runs only when costs were paid, and after the commit, when the costs row is already in place.
void ZapisRozKsgWpl1::checkUp() {
    if (!okno_.edWplKoszty->GetCurValue().isZero()) kontrola_->execute(okno_.ksg_.getIdKW());
}

}  // namespace ksiegowy
