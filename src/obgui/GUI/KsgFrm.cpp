/*
 * Copies one posting's values into the shared posting defaults, opens an account window on that
 * posting's account and afterwards stores the account for the account dialogs. The window is made
 * once, in the constructor, by the installed creator or as a plain account window, so a creator
 * installed later does not change it. The embedded panel and the select handler go to that same
 * window.
 */
#include "obgui/GUI/KsgFrm.h"

#include "baseforms/CustomPars.h"
#include "swm/IdentInputerState.h"
#include "obgui/GUI/T_FWbKonta.h"
#include "konta/TKsiegowanie.h"
#include "ui/Panel.h"

namespace ksg {

namespace {

// The local static is built on first use, so a creator can be installed while other modules are
// still initialising their statics.
KsgFrm::Creator& windowCreator()
{
    static KsgFrm::Creator creator;
    return creator;
}

}  // namespace

void KsgFrm::setCreator(Creator creator) { windowCreator() = std::move(creator); }

KsgFrm::KsgFrm()
{
    if (windowCreator())
        window_ = windowCreator()();
    else
        window_.window = std::make_unique<obgui::T_FWbKonta>(nullptr);
}

KsgFrm::~KsgFrm() = default;

void KsgFrm::embed(ui::Control* control) { control->SetParent(window_.window->paTop); }

void KsgFrm::setOnSelect(ui::NotifyEvent handler) { window_.window->setOnSelect(std::move(handler)); }

void KsgFrm::setForma(char forma) { obgui::CustomPars::instance().setForma(forma); }

int KsgFrm::show(const konta::TKsiegowanie& posting)
{
    obgui::CustomPars& pars = obgui::CustomPars::instance();
    pars.setDataWyk(posting.GetDataWyk());
    pars.setOstatniaKwota(posting.GetKwota());
    pars.setKwota(posting.GetKwota());
    pars.setNotes(posting.GetUwagi());
    pars.setTyp(posting.getTyp());
    pars.setDataRlz(posting.getDataRlz());
    // A zero date leaves the DataKsg already in the defaults.
    if (posting.GetDataKsg() > 0)
        pars.setDataKsg(posting.GetDataKsg());

    obgui::T_FWbKonta& w = *window_.window;
    w.SetPosition(ui::Position::ScreenCenter);
    if (window_.setAccountChange)
        window_.setAccountChange(false);
    const int system = posting.getIdKW().getId1();
    const int account = posting.getIdKW().getId2();
    // A default posting's undefined system (-1) opens number entry as 0 does.
    if (system > 0)
        w.showForAccount(system, account, std::string());
    else
        w.ShowModal();
    swm::saveIdentInputerState(mng::SysID(system), mng::EntityID(mng::SysID(system), account), mng::SysID(0));
    return window_.written ? window_.written() : 0;
}

}  // namespace ksg
