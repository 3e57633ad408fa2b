/*
 * Spreads a payment over the chosen dues and keeps the totals of both what is owed and what is
 * covered. The account, the costs and the amount must be set before rozksieguj, which writes each
 * row's shares into NALR, ODSR and KWWPL. m_WplCDAfterPost then reads the rows back into the sums,
 * and sumyPisarza hands the distributed ones to the slip's writer.
 */
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzRozCtrl.h"

#include "core/Convert.h"
#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzIns.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/config/VKException.h"

namespace ksiegowy {

namespace {

const char* const makePrzRozCtrlZrodlo = "Obligon\\KSIEGOWY\\MAKE_PRZ\\MakePrzRozCtrl";

// Keeps KWWPL equal to NALR plus ODSR. A null wybor leaves the row's choice as it is.
void makePrzRozUstaw(data::DataSet& t, core::Currency nalr, core::Currency odsr, const char* wybor) {
    t.Edit();
    t.FieldByName("NALR").SetAsCurrency(nalr);
    t.FieldByName("ODSR").SetAsCurrency(odsr);
    t.FieldByName("KWWPL").SetAsCurrency(nalr + odsr);
    if (wybor) t.FieldByName("WYBOR").SetAsString(wybor);
    t.Post();
}

}  // namespace

MakePrzRozCtrl::MakePrzRozCtrl() = default;
MakePrzRozCtrl::~MakePrzRozCtrl() = default;

const char* MakePrzRozCtrl::zrodlo() const { return makePrzRozCtrlZrodlo; }

// Created on first use and kept for the controller's lifetime; the caller gets a reference and
// does not own it.
MakePrzIns& MakePrzRozCtrl::pisarz() {
    if (!pisarzRoz_) pisarzRoz_ = std::make_unique<MakePrzRozIns>();
    return *pisarzRoz_;
}

void MakePrzRozCtrl::sumyPisarza(MakePrzIns& w) {
    w.setNal(nalR_);
    w.setOds(odsR_);
}

std::string MakePrzRozCtrl::nazwaZobow(int idZobow) {
    return fkdict::SlZob::instance().getShortName(idZobow, " ");
}

void MakePrzRozCtrl::m_WplCDAfterPost(data::DataSet& t) {
    mng::guardAsDefault(makePrzRozCtrlZrodlo, "MakePrzRozCtrl::m_WplCDAfterPost",
                        "void MakePrzRozCtrl::m_WplCDAfterPost(TDataSet *DataSet)", __LINE__, [&] {
                            t.DisableControls();
                            const data::Bookmark znak = t.GetBookmark();
                            core::Currency k, o, w, n, r, rz;
                            // Collects the instalment numbers of the chosen rows: rows with RATA 1
                            // and 3 give "R 1 3", and no chosen row leaves "R".
                            std::string raty = "R";
                            for (t.First(); !t.Eof(); t.Next()) {
                                if (t.FieldByName("WYBOR").AsString() != "T") continue;
                                k = k + t.FieldByName("KWOTA").AsCurrency();
                                o = o + t.FieldByName("ODSETKI").AsCurrency();
                                w = w + t.FieldByName("KWWPL").AsCurrency();
                                n = n + t.FieldByName("NALR").AsCurrency();
                                r = r + t.FieldByName("ODSR").AsCurrency();
                                rz = rz + t.FieldByName("RAZEM").AsCurrency();
                                raty.push_back(' ');
                                raty.append(core::IntToStr(t.FieldByName("RATA").AsInteger()));
                            }
                            raty_ = raty;
                            nal_ = k;
                            ods_ = o;
                            kwWpl_ = w;
                            nalR_ = n;
                            odsR_ = r;
                            sumaRazem_ = rz;
                            razemWpl_ = kwWpl_ + koszty_;
                            // The scan moves the cursor, so it goes back to the row it started
                            // from. rozksieguj depends on this: with the hook attached, its posts
                            // run this handler in the middle of its own loop, which would
                            // otherwise go on from the end of the set.
                            if (znak.valid()) t.GotoBookmark(znak);
                            t.EnableControls();
                            razem_ = nal_ + ods_ + koszty_;
                        });
}

// Serves the rows in the set's order until the money runs out. With 500 to spread and costs of 20,
// 480 remains; a due of 300 with interest of 30 is covered in full and leaves 150; a next due of
// 200 with 40 does not fit and is split; the rows after it get zeros.
void MakePrzRozCtrl::rozksieguj(data::DataSet& t) {
    kalk::KalkKK kk;
    kk.clear();
    kk.open(ksg_);
    const int zobow = kk.getIdZobow();
    const int cyfry = fkdict::SlZob::instance().getZaokr(zobow);
    kalk::KalkOdsetekKsg adapter;
    core::Currency reszta = doRozks_ - koszty_;
    const core::Currency zero;
    t.DisableControls();
    try {
        for (t.First(); !t.Eof(); t.Next()) {
            // A row reached with nothing left is also unselected, so a later run skips it unless
            // it is chosen again. Costs equal to or above the amount unselect every row.
            if (t.FieldByName("WYBOR").AsString() != "T" || reszta <= zero) {
                makePrzRozUstaw(t, zero, zero, "N");
                continue;
            }
            const core::Currency kwota = t.FieldByName("KWOTA").AsCurrency();
            const core::Currency ods = t.FieldByName("ODSETKI").AsCurrency();
            if (kwota + ods <= reszta) {
                reszta -= kwota + ods;
                makePrzRozUstaw(t, kwota, ods, nullptr);
                continue;
            }
            // Stays zero for a due without interest, so the whole remainder goes to principal.
            // Otherwise the share is worked out from the interest calculated on the remainder and
            // the liability's rounding.
            core::Currency udzial;
            if (!ods.isZero()) {
                const core::Currency f =
                    adapter.getOdsetki(reszta, t.FieldByName("DATA_WYK").AsDateTime(), ksg_.GetDataWyk(), zobow, 0, false)
                        .getKwota();
                udzial = udzialOdsetek(reszta, f, cyfry);
            }
            // What is left after the interest share is the principal part, so the two add up to
            // the remainder: 150 with a share of 25 gives NALR 125 and ODSR 25.
            reszta -= udzial;
            makePrzRozUstaw(t, reszta, udzial, nullptr);
            reszta = zero;
        }
    } catch (...) {
        t.EnableControls();
        throw;
    }
    // Brings the totals up to date even when no AfterPost hook is attached to the set.
    m_WplCDAfterPost(t);
    t.EnableControls();
}

}  // namespace ksiegowy
