/*
 * Splits a payment over the chosen dues and keeps the totals that the windows display and check.
 * Both distributions walk the table in its current order, write the result into each row, and then
 * call m_WplCDAfterPost to recompute the sums from the rows marked T. The amount and the costs
 * must therefore be set on the controller before rozksieguj runs. The rest of the code serves the
 * liability list, the payment form and the interest calculator.
 */
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCtrl.h"

#include "Obligon/KALK/KalkKK.h"
#include "kalk/KalkOdsetek.h"
#include "kalk/GUI/KalkOdsetekGUI.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/db/StreamDB.h"
#include "utils/Varia.h"
#include "utils/kyutils/TMyIni.h"

namespace ksiegowy {

namespace {

const char* const rozNalCtrlZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\ROZNAL\\RozNalCtrl";

core::Currency rozNalCtrlPole(data::DataSet& t, const char* n) { return t.FieldByName(n).AsCurrency(); }

// Writes one row's split, keeping KWWPL equal to principal plus interest. NA_NAL changes only when
// naNalTez is set, and a null wybor leaves the row's choice alone.
void rozNalCtrlUstaw(data::DataSet& t, core::Currency nalr, core::Currency odsr, core::Currency naNal,
                     bool naNalTez, const char* wybor) {
    t.Edit();
    t.FieldByName("NALR").SetAsCurrency(nalr);
    t.FieldByName("ODSR").SetAsCurrency(odsr);
    t.FieldByName("KWWPL").SetAsCurrency(nalr + odsr);
    if (naNalTez) t.FieldByName("NA_NAL").SetAsCurrency(naNal);
    if (wybor) t.FieldByName("WYBOR").SetAsString(wybor);
    t.Post();
}

}  // namespace

// Finds the interest part of an amount that must cover both principal and interest. With reszta
// 100 and f 10 it takes 1000 / 110 = 9.0909, which is 9.09 at two digits, leaving 90.91 for
// principal.
core::Currency udzialOdsetek(core::Currency reszta, core::Currency f, int cyfry) {
    const core::Currency p = reszta * f;
    const core::Currency mian = reszta + f;
    // Avoids dividing by zero when the amount and its interest cancel out or are both zero.
    if (mian.isZero()) return core::Currency();
    const core::Currency q = core::Currency::fromRaw(p.raw() * 10000 / mian.raw());
    return varia::roundTo(q, cyfry);
}

// With a payment of 100, interest 5 and costs 10, the remaining 85 must equal, for example, 80 on
// dues plus 5 overpaid.
bool podzialZgodny(core::Currency kwota, core::Currency odsetki, core::Currency koszty, core::Currency naNal,
                   core::Currency nadplata) {
    const core::Currency reszta = kwota - odsetki - koszty;
    if (reszta < core::Currency()) {
        mng::showError("Suma odsetek i kosztów przewyższa kwotę wpłaty", "BŁĄD DANYCH");
        return false;
    }
    // abs keeps a negative overpayment from balancing the sum: 90 on dues with -5 gives 95, not
    // 85, and is refused.
    if (reszta != naNal + nadplata.abs()) {
        mng::showError("Po edycji danych wymagana jest funkcja: 'Rozksięguj' ", "BŁĄD DANYCH");
        return false;
    }
    return true;
}

RozNalCtrl::RozNalCtrl() = default;
RozNalCtrl::~RozNalCtrl() = default;

std::string RozNalCtrl::getFormaWpl() {
    try {
        fkdict::FormyOBDC::instance().open();
        return ksg_.getForma();
    } catch (...) {
        mng::rethrowAsDefault(rozNalCtrlZrodlo, "AnsiString __fastcall RozNalCtrl::getFormaWpl(void)", 96);
    }
}

// Creates the query on first use and keeps it, so later calls only change its parameters.
mng::StreamDB& RozNalCtrl::kk() {
    if (!kk_) {
        kk_ = std::make_unique<mng::StreamDB>();
        kk_->setSQL("SELECT IZ.ID_ZOBOW, IZ.NAZWA, KW.ID_KONTA_K FROM VK_ZOBOW IZ INNER JOIN OB_KONTA_W KW ON "
                    "(IZ.ID_ZOBOW = KW.ID_ZOBOW) WHERE KW.ID_SYSTEMU = :ID_SYSTEMU AND KW.ID_KONTA_W = :ID_KONTA_W");
    }
    return *kk_;
}

// Closes any earlier result first, so the list always belongs to the account of the current
// posting.
void RozNalCtrl::openKK() {
    mng::StreamDB& s = kk();
    s.close();
    s.paramByName("ID_SYSTEMU").SetAsInteger(ksg_.getIdKW().getId1());
    s.paramByName("ID_KONTA_W").SetAsInteger(ksg_.getIdKW().getId2());
    s.open(-1);
}

void RozNalCtrl::closeKK() {
    if (kk_) kk_->close();
}

// Does not run the query; openKK must be called first for the set to hold rows.
data::DataSet& RozNalCtrl::getKKDataSet() { return kk().dataSet(); }

void RozNalCtrl::showKalk(core::Currency kwota, core::TDateTime od, core::TDateTime do_) {
    try {
        kalk::KalkOdsetekGUI gui;
        gui.setZaokraglenie(kyutils::TMyIni().readInteger("ZAOKRĄGLENIA", "Odsetki", 1));
        gui.pokazPelny(kwota, od, do_, true, false);
    } catch (...) {
        mng::rethrowAsDefault(rozNalCtrlZrodlo, "void __fastcall RozNalCtrl::showKalk(Currency _Kwota, TDateTime _Od, TDateTime _Do)", 236);
    }
}

// Adds up the chosen rows and then returns to the row the user was on. The totals include koszty_,
// so after setKoszty they stay stale until this runs again. One chosen due of 100 with interest 5
// and costs of 10 gives doZaplaty_ 115.
void RozNalCtrl::m_WplCDAfterPost(data::DataSet& t) {
    try {
        // A row still being edited is posted first, so that its values count and moving through
        // the table is possible.
        if (t.State() == data::DataSetState::dsEdit || t.State() == data::DataSetState::dsInsert) t.Post();
        t.DisableControls();
        const data::Bookmark znak = t.GetBookmark();
        core::Currency k, o, w, n, r, rz, nn;
        try {
            for (t.First(); !t.Eof(); t.Next()) {
                if (t.FieldByName("WYBOR").AsString() != "T") continue;
                k += rozNalCtrlPole(t, "KWOTA");
                o += rozNalCtrlPole(t, "ODSETKI");
                w += rozNalCtrlPole(t, "KWWPL");
                n += rozNalCtrlPole(t, "NALR");
                r += rozNalCtrlPole(t, "ODSR");
                rz += rozNalCtrlPole(t, "RAZEM");
                nn += rozNalCtrlPole(t, "NA_NAL");
            }
            if (znak.valid()) t.GotoBookmark(znak);
        } catch (...) {
            t.EnableControls();
            throw;
        }
        t.EnableControls();
        // The members are assigned only after a complete pass, so a failure midway leaves the
        // previous sums intact.
        sKwota_ = k, sOds_ = o, sKwWpl_ = w, sNalr_ = n, sOdsr_ = r, sRazem_ = rz, sNaNal_ = nn;
        razemWpl_ = sKwWpl_ + koszty_;
        doZaplaty_ = sKwota_ + sOds_ + koszty_;
    } catch (...) {
        mng::rethrowAsDefault(rozNalCtrlZrodlo, "void __fastcall RozNalCtrl::m_WplCDAfterPost(TDataSet* DataSet)", 162);
    }
}

// Example: a payment of 260 with costs of 10 leaves 250. Two dues of 100 + 5 are paid in full,
// leaving 40 for a third. If 40 earns interest of 2, the share is 1.90 and the principal 38.10;
// any chosen dues after it are unchosen. Money left after the last row is not stored here.
void RozNalCtrl::rozksieguj(data::DataSet& t) {
    kalk::KalkKK kk;
    kk.clear();
    kk.open(ksg_);
    const int zobow = kk.getIdZobow();
    const int cyfry = fkdict::SlZob::instance().getZaokr(zobow);
    kalk::KalkOdsetekKsg adapter;
    // If the costs use up the payment, nothing is left and every chosen row is cleared and
    // unchosen.
    core::Currency reszta = kwotaWpl_ - koszty_;
    t.DisableControls();
    try {
        for (t.First(); !t.Eof(); t.Next()) {
            const core::Currency zero;
            if (t.FieldByName("WYBOR").AsString() != "T") {
                rozNalCtrlUstaw(t, zero, zero, zero, false, "N");
                continue;
            }
            if (reszta <= zero) {
                rozNalCtrlUstaw(t, zero, zero, zero, true, "N");
                continue;
            }
            const core::Currency kwota = rozNalCtrlPole(t, "KWOTA");
            const core::Currency ods = rozNalCtrlPole(t, "ODSETKI");
            // An exact match counts as full payment, so the row needs no interest split.
            if (kwota + ods <= reszta) {
                reszta -= kwota + ods;
                rozNalCtrlUstaw(t, kwota, ods, kwota, true, nullptr);
                continue;
            }
            // Interest is recalculated on the amount left, from the due date to the payment date,
            // because the row's ODSETKI belongs to the full due. A due without interest takes the
            // whole remainder as principal.
            core::Currency udzial;
            if (!ods.isZero()) {
                const core::Currency f =
                    adapter.getOdsetki(reszta, t.FieldByName("DATA_WYK").AsDateTime(), ksg_.GetDataWyk(), zobow, 0, false)
                        .getKwota();
                udzial = udzialOdsetek(reszta, f, cyfry);
            }
            reszta -= udzial;
            rozNalCtrlUstaw(t, reszta, udzial, reszta, true, nullptr);
            // Ends the distribution: later chosen rows now fall into the branch that clears them.
            reszta = zero;
        }
    } catch (...) {
        t.EnableControls();
        throw;
    }
    // Must follow the loop, because rows unchosen there no longer belong in the sums.
    m_WplCDAfterPost(t);
    t.EnableControls();
}

// Spreads 150 over three chosen dues of 100 as 100, 50 and 0. WYBOR is left as it is, so unlike in
// rozksieguj a due that gets nothing remains chosen; unchosen rows get 0. The amount is passed by
// value, so the caller must work out any remainder itself.
void RozNalCtrl::rozksiegujNaNal(data::DataSet& t, core::Currency kwota) {
    t.DisableControls();
    try {
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            core::Currency naNal;
            if (t.FieldByName("WYBOR").AsString() == "T" && kwota > core::Currency()) {
                const core::Currency k = rozNalCtrlPole(t, "KWOTA");
                naNal = kwota >= k ? k : kwota;
                kwota -= naNal;
            }
            t.FieldByName("NA_NAL").SetAsCurrency(naNal);
            t.Post();
        }
    } catch (...) {
        t.EnableControls();
        throw;
    }
    m_WplCDAfterPost(t);
    // The list is left on its first row, not on the row that was current before.
    t.First();
    t.EnableControls();
}

}  // namespace ksiegowy
