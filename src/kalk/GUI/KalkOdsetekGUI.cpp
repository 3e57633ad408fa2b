/*
 * Hosts the interest calculator in two windows and runs a full calculation from preset to result.
 * Both windows place a calculator frame in paFrame and hand their calls on to it, so the inputs
 * and the engine live in the frame. pokazPelny makes the rate data module when it is first needed,
 * presets the full window, shows it modally and then computes from what the controls hold.
 */
#include "kalk/GUI/KalkOdsetekGUI.h"

#include "kalk/GUI/TKalkOdsetekFrm.h"
#include "kalk/GUI/TStopyProcDlg.h"
#include "kalk/TStopyProcDM.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmKalkOdsetekProsty);
VELMORA_FORM(TKalkOdsetekPelny);

namespace kalk {

TfmKalkOdsetekProsty::TfmKalkOdsetekProsty(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paTitle, "paTitle").member(paFrame, "paFrame").handler("FormShow", this, &TfmKalkOdsetekProsty::FormShow);
    ui::LoadForm(*this, velmora_forms::TfmKalkOdsetekProsty, b);
    frmKalkOds = new TKalkOdsetekFrm(this);
    frmKalkOds->SetName("frmKalkOds");
    frmKalkOds->PlaceInto(paFrame, ui::Align::Client);
}

bool TfmKalkOdsetekProsty::setZaokr(int zaokr) { return frmKalkOds->setZaokr(zaokr); }

void TfmKalkOdsetekProsty::FormShow(ui::Component*) { frmKalkOds->SetFocus(); }

TKalkOdsetekPelny::TKalkOdsetekPelny(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paFrame, "paFrame").handler("FormShow", this, &TKalkOdsetekPelny::FormShow);
    ui::LoadForm(*this, velmora_forms::TKalkOdsetekPelny, b);
    frmKalkOds = new TKalkOdsetekExt(this);
    frmKalkOds->SetName("frmKalkOds");
    frmKalkOds->PlaceInto(paFrame, ui::Align::Client);
}

void TKalkOdsetekPelny::pokaz(TStopyProcDM& dm, bool zamykanie)
{
    const bool otwarty = dm.isActive();
    // Opened before the selector is filled, because setDataModule reads the table names and rates
    // from the module.
    dm.open();
    frmKalkOds->setDataModule(&dm);
    frmKalkOds->setZamykanie(zamykanie);
    ShowModal();
    if (!otwarty) dm.close();
}

bool TKalkOdsetekPelny::setZaokr(int zaokr) { return frmKalkOds->setZaokr(zaokr); }

void TKalkOdsetekPelny::ustaw(core::Currency kwota, core::TDateTime od, bool termin, core::TDateTime do_)
{
    frmKalkOds->ustaw(kwota, od, termin, do_);
}

KalkOdsetek::Odsetki TKalkOdsetekPelny::oblicz(bool wyliczenia) const { return frmKalkOds->oblicz(wyliczenia); }

void TKalkOdsetekPelny::FormShow(ui::Component*) { frmKalkOds->SetFocus(); }

KalkOdsetekGUI::KalkOdsetekGUI()
{
    // Members are freed in reverse order should a creation fail.
    prosty_ = std::make_unique<TfmKalkOdsetekProsty>();
    pelny_ = std::make_unique<TKalkOdsetekPelny>();
    edytor_ = std::make_unique<TStopyProcDlg>();
}

KalkOdsetekGUI::~KalkOdsetekGUI()
{
    // The editor and the full window go before the module: the editor's destructor detaches its
    // sources from the module's data sets, and the window's frame keeps a pointer to the module.
    edytor_.reset();
    pelny_.reset();
    dm_.reset();
    prosty_.reset();
}

bool KalkOdsetekGUI::setZaokraglenie(int zaokr)
{
    prosty_->setZaokr(zaokr);
    return pelny_->setZaokr(zaokr);
}

TStopyProcDM& KalkOdsetekGUI::getDataModule()
{
    if (!dm_) {
        dm_ = std::make_unique<TStopyProcDM>();
        // The editor is bound once, when the module is made; later calls return the same module.
        edytor_->setDataModule(dm_.get());
    }
    return *dm_;
}

KalkOdsetek::Odsetki KalkOdsetekGUI::pokazPelny(core::Currency kwota, core::TDateTime od, core::TDateTime do_,
                                                bool zamykanie, bool terminPlatnosci)
{
    TStopyProcDM& dm = getDataModule();
    // This preset calculates with the rates loaded so far; pokaz then loads the selected table,
    // which recalculates.
    pelny_->ustaw(kwota, od, terminPlatnosci, do_);
    pelny_->pokaz(dm, zamykanie);
    return pelny_->oblicz(true);
}

}  // namespace kalk
