/*
 * Moves money between the taxes of one account: charges and payments are summed per tax for a
 * range of instalments, their difference is proposed as a correction, and the accepted amounts
 * become postings. The caller sets the sub-accounts and the loaded account before the window is
 * shown, because FormShow already uses both. A change of the range runs loadSums and then suggest,
 * which overwrites typed corrections. save() fills the posting list and keeps the three amounts
 * that zapiszLog puts into the change log.
 */
#include "obgui/KSIEG/ROZKSG/T_FRozKsgZob.h"

#include <vector>

#include "components/NumEdit.h"
#include "data/ClientDataSet.h"
#include "obgui/KSIEG/ObLog.h"
#include "konta/TKonto.h"
#include "manager/Manager.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(T_FRozKsgZob);

T_FRozKsgZob::T_FRozKsgZob(ui::Component*) : T_FRozKsg(createDataModule(), true)
{
    ui::FormBinder b;
    wiazZob(b);
    ui::LoadForm(*this, velmora_forms::T_FRozKsgZob, b);
}

T_FRozKsgZob::T_FRozKsgZob(TDM_INTF& dm) : T_FRozKsg(&dm, false)
{
    ui::FormBinder b;
    wiazZob(b);
    ui::LoadForm(*this, velmora_forms::T_FRozKsgZob, b);
}

T_FRozKsgZob::~T_FRozKsgZob() = default;

void T_FRozKsgZob::wiazZob(ui::FormBinder& b)
{
    // The base adds its bindings to the same binder, so one LoadForm call serves the controls of
    // both classes.
    wiaz(b);
    b.member(paBilans, "paBilans")
        .member(paKorekty, "paKorekty")
        .member(lbBilans, "lbBilans")
        .member(lbNieruchomosc, "lbNieruchomosc")
        .member(lbRolny, "lbRolny")
        .member(lbLesny, "lbLesny")
        .member(lbPrzypisy, "lbPrzypisy")
        .member(lbWplaty, "lbWplaty")
        .member(lbThird, "lbThird")
        .member(lbRata, "lbRata")
        .member(lbRataDo, "lbRataDo")
        .member(lbInfo1, "lbInfo1")
        .member(lb10, "lb10")
        .member(ed6, "ed6")
        .member(ed7, "ed7")
        .member(ed8, "ed8")
        .member(edFifth, "edFifth")
        .member(edThird, "edThird")
        .member(edRata, "edRata")
        .member(edRataDo, "edRataDo")
        .member(edInfo1, "edInfo1")
        .member(ed10, "ed10")
        .handler("FormClose", this, &T_FRozKsgZob::FormClose)
        .handler("edRataChange", this, &T_FRozKsgZob::edRataChange);
}

void T_FRozKsgZob::setKontaK(int kontoK14, int kontoK15, int kontoK16)
{
    kontoK14_ = kontoK14;
    kontoK15_ = kontoK15;
    kontoK16_ = kontoK16;
}

void T_FRozKsgZob::FormShow(ui::Component* sender)
{
    T_FRozKsg::FormShow(sender);
    // A tax without a sub-account gets a disabled field; save() counts its amount as zero whatever
    // the field shows.
    for (auto [pole, konto] : {std::pair{edFirst, kontoK14_}, std::pair{edSecond, kontoK15_}, std::pair{edThird, kontoK16_}}) {
        pole->SetEnabled(konto > 0);
        pole->SetColor(konto > 0 ? ui::clWindow : ui::clInfoBk);
    }
    edInfo1->SetCurValue(naglowek_.GetKwota());
    cbLZP->SetChecked(naglowek_.getRazem() == "L");
    switch (naglowek_.getIdKK().getId1()) {
    case 12:
    case 15: ed10->SetText("PODATEK ROLNY"); break;
    case 13:
    case 16: ed10->SetText("PODATEK LESNY"); break;
    case 11:
    case 14: ed10->SetText("NIERUCHOMOŚĆ"); break;
    default: break;
    }
    // Setting the two edits can fire edRataChange; the flag keeps it from reading sums for a
    // half-set range. They are loaded once below.
    wczytywanie_ = true;
    edRata->SetIntValue(0);
    edRataDo->SetIntValue(0);
    wczytywanie_ = false;
    loadSums(0, 0);
    suggest();
    if (edRata->CanFocus())
        edRata->SetFocus();
}

// The window forgets its sub-accounts, so the caller has to set them again before the next
// showing.
void T_FRozKsgZob::FormClose(ui::Component*, ui::CloseAction&) { setKontaK(0, 0, 0); }

void T_FRozKsgZob::cbDotyczyChange(ui::Component* sender)
{
    // The base handles the choice first, so that the sums read next follow the state it leaves.
    T_FRozKsg::cbDotyczyChange(sender);
    edRataChange(sender);
}

void T_FRozKsgZob::edRataChange(ui::Component*)
{
    if (wczytywanie_)
        return;
    loadSums(edRata->GetIntValue(), edRataDo->GetIntValue());
    suggest();
}

void T_FRozKsgZob::loadSums(int od, int do_)
{
    // From 2 to 4 gives 2, 3, 4; from 2 to 0 gives just 2; from 0 gives the single entry 0
    // whatever the upper end is.
    std::vector<int> raty;
    if (od == 0)
        raty.push_back(0);  // every instalment
    else if (do_ <= od)
        raty.push_back(od);
    else
        for (int r = od; r <= do_; ++r)
            raty.push_back(r);
    const int zobow[3] = {14, 15, 16};
    core::Currency przypisy[3], wplaty[3];
    // Without an account the sums stay zero and the fields show zeros.
    if (konto_) {
        for (int t = 0; t < 3; ++t) {
            for (int r : raty) {
                przypisy[t] += konto_->m_Naleznosci.Sumuj(biezace_, r, '+', zobow[t], 0);
                wplaty[t] += konto_->m_Wplaty.Sumuj(biezace_, r, '+', zobow[t], 0);
            }
            // Current postings count the overpayments of earlier years of the tax too.
            if (biezace_)
                wplaty[t] += konto_->m_NadplataZal.Sumuj(false, 0, '+', zobow[t], 0);
        }
    }
    edInfo->SetCurValue(przypisy[0]);
    edFourth->SetCurValue(przypisy[1]);
    edFifth->SetCurValue(przypisy[2]);
    ed6->SetCurValue(wplaty[0]);
    ed7->SetCurValue(wplaty[1]);
    ed8->SetCurValue(wplaty[2]);
}

void T_FRozKsgZob::suggest()
{
    // Charges of 300 against payments of 350 propose -50, which moves the surplus off that tax.
    edFirst->SetCurValue(edInfo->GetCurValue() - ed6->GetCurValue());
    edSecond->SetCurValue(edFourth->GetCurValue() - ed7->GetCurValue());
    edThird->SetCurValue(edFifth->GetCurValue() - ed8->GetCurValue());
}

bool T_FRozKsgZob::save()
{
    odrzuc();
    // Emptied first, so a repeated attempt does not append to the postings of an earlier one.
    lista_.clear();
    naglowek_.SetDataKsg(dtpDataKsg->Date());
    if (!okresOtwarty())
        return false;
    // Only a tax with a sub-account is booked, so only those amounts must balance.
    const core::Currency nier = kontoK14_ > 0 ? edFirst->GetCurValue() : core::Currency();
    const core::Currency rolny = kontoK15_ > 0 ? edSecond->GetCurValue() : core::Currency();
    const core::Currency lesny = kontoK16_ > 0 ? edThird->GetCurValue() : core::Currency();
    // Amounts of 50, -50 and 0 pass; 50, -20 and 0 leave 30 and are refused before an id is taken.
    if (nier + rolny + lesny != core::Currency()) {
        mng::messageBox("Korekty muszą bilansować się do zera!", "BŁĄD", 16);
        return false;
    }
    wybierzLiczniki();
    try {
        ksiegujKorekte(14, kontoK14_, nier);
        ksiegujKorekte(15, kontoK15_, rolny);
        ksiegujKorekte(16, kontoK16_, lesny);
    } catch (...) {
        // No partial set of corrections may remain, as it would not add up to zero.
        lista_.clear();
        odrzuc();
        throw;
    }
    logNier_ = nier;
    logRolny_ = rolny;
    logLesny_ = lesny;
    dolaczDoZbioru();
    return true;
}

void T_FRozKsgZob::ksiegujKorekte(int idZobow, int idKontaK, core::Currency kwota)
{
    // A tax that does not change gets no posting and uses up no id.
    if (kwota == core::Currency() || idKontaK == 0)
        return;
    // The copy brings along the header fields that are not set below.
    konta::TKsiegowanie k = naglowek_;
    k.SetDataKsg(dtpDataKsg->Date());
    k.setForma("+");
    k.SetUwagi(edOpis->Text());
    k.setTyp('W');
    k.SetKwota(kwota);
    k.setRazem(naglowek_.getRazem());
    k.setIdKK(konta::TIdKK(idZobow, idKontaK));
    k.SetOperator(mng::Manager::getInstance().getUserID());
    // A negative correction carries no counter-posting; a positive one keeps the header's.
    k.setKontrKsg(kwota < core::Currency() ? 0 : naglowek_.getKontrKsg());
    k.setIdKsg(nowyId());
    lista_.push_back(k);
}

void T_FRozKsgZob::zapiszLog(mng::TransactionDB& transakcja)
{
    ObLogPrzZob log;
    log.setData(naglowek_.GetDataKsg());
    log.setNieruchomosc(logNier_);
    log.setRolny(logRolny_);
    log.setLesny(logLesny_);
    log.setIdDanych(naglowek_.getIdKW().getId2());
    zapiszDoLogu(log, transakcja);
}
