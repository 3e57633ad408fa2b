// What the main window's ledger functions open.
#include "velmora/ledger/Ksiegowosc.h"

#include <functional>
#include <memory>
#include <string>

#include "PROGMAIN/MenuActions.h"
#include "baseforms/CustomPars.h"
#include "core/DateTime.h"
#include "kalk/GUI/KalkOdsetekGUI.h"
#include "kalk/GUI/TStopyProcDlg.h"
#include "kalk/TStopyProcDM.h"
#include "konta/SLODSOBDC/SlOdsOBDC.h"
#include "konta/TIdK.h"
#include "konta/TKsiegowanie.h"
#include "manager/db/ConnectionMan.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "obgui/EDYCJA/CTRL/SzukajKWCtrl.h"
#include "obgui/GUI/KsgFrm.h"
#include "obgui/GUI/T_WydrSerFRM.h"
#include "obgui/KSIEG/KsiegujUslugi.h"
#include "obgui/KSIEG/OkresMng.h"
#include "obgui/KSIEG/TFKsieguj.h"
#include "obgui/KSIEG/T_SlZobFRM.h"
#include "payments/Przelew.h"
#include "payments/PrzelewyMng.h"
#include "payments/TfmPrzelew.h"
#include "swm/forms/TSWMFrmListaKontADM.h"
#include "swm/forms/TSWMFrmQueryBuilderADM.h"
#include "swm/forms/TSWMSelectKontoDlg.h"
#include "tlfin/TLDekret.h"
#include "tlfin/TLMng.h"
#include "tlfin/forms/EntryPickers.h"
#include "tlfin/forms/TfmKontrahTL.h"
#include "ui/Button.h"
#include "ui/RadioGroup.h"

namespace velmora::ledger {

namespace {

const char* const kMenuKsiegowosci[] = {
    "acKsgKsieguj",      "acKsgUpomnienia", "acKsgTytuly",     "acKsgNoweKonto", "acKsgEdycjaKonta", "acKsgWlasciciele",
    "acKsgKontaKsg",     "acKsgHipoteki",   "acKsgKarta",      "acKsgKontaSystemow", "acKsgKalkulator", "acKsgStopy",
    "acKsgZobowiazania", "acKsgOkres",      "acKsgPrzelewy",   "acKsgDekretacja", "acKsgKontrahenci", "acKsgPlanKont",
};

bool systemKsiegowosci(int system) { return system == 8 || system == 33 || system == 39; }

// The preset posting window with the posting defaults the operator used last, on the
// account given or in account-number entry; `poWyborze` runs on the window each time it
// has loaded an account.
void oknoKsiegowania(const konta::TIdKW& konto, const std::function<void(obgui::TFKsieguj&)>& poWyborze = {})
{
    obgui::CustomPars& p = obgui::CustomPars::instance();
    konta::TKsiegowanie k;
    k.setIdKW(konto);
    k.SetDataKsg(p.getDataKsg());
    k.SetDataWyk(p.getDataWyk());
    k.setDataRlz(p.getDataRlz());
    k.SetUwagi(p.getNotes());
    try {
        k.setTyp(p.getTyp());
    } catch (const core::Exception&) {
        // A letter the ledger does not know leaves the posting's own type.
    }
    ksg::KsgFrm okno;
    if (poWyborze)
        okno.setOnSelect([&okno, &poWyborze](ui::Component*) {
            if (auto* w = dynamic_cast<obgui::TFKsieguj*>(&okno.window()))
                poWyborze(*w);
        });
    okno.show(k);
}

// The reminders (0) or the enforcement titles (1) of the account chosen.
void ewidencjaUpomnien(int widok)
{
    oknoKsiegowania(konta::TIdKW(0, -1), [widok](obgui::TFKsieguj& w) {
        w.rgUpTyt->SetItemIndex(widok);
        w.btUpomClick(w.btUpom);
    });
}

void kartaKonta()
{
    oknoKsiegowania(konta::TIdKW(0, -1), [](obgui::TFKsieguj& w) {
        w.DrukujKarteKonta("Karta konta", obgui::wsRaty | obgui::wsKsiegowania | obgui::wsZaleglosci);
        w.SetModalResult(ui::mrCancel);
    });
}

void edycjaKonta(obgui::SzukajKWCtrl::Strona strona)
{
    obgui::SzukajKWCtrl ctrl;
    ctrl.wybierz(strona);
}

void kontaWszystkichSystemow()
{
    swm::TSWMSelectKontoDlg dialog;
    dialog.SetCaption("Konta wymiarowe wszystkich systemów");
    dialog.setQueryBuilder(new swm::TSWMFrmQueryBuilderADM(&dialog));
    dialog.setListaKont(new swm::TSWMFrmListaKontADM(&dialog), true);
    const swm::KontoID id = dialog.execute({});
    // An account of the ledger opens in the posting window; the others are previewed in the dialog.
    if (id.isDefined() && systemKsiegowosci(id.getSysID().getID()))
        oknoKsiegowania(konta::TIdKW(id.getSysID().getID(), id.getElementID()));
}

void tabeleStop()
{
    kalk::KalkOdsetekGUI gui;
    kalk::TStopyProcDM& dm = gui.getDataModule();
    dm.open();
    kalk::TStopyProcDlg& edytor = gui.edytor();
    edytor.setDataModule(&dm);
    edytor.ShowModal();
    edytor.setDataModule(nullptr);
    dm.close();
    // The settlement windows offer the tables from the process-wide dictionary.
    fkdict::SlOdsOBDC& slownik = fkdict::SlOdsOBDC::instance();
    if (slownik.dataSet().Active())
        slownik.open();
}

void przelewy()
{
    if (!przelewy::PrzelewyMng::dostepny())
        return;
    std::unique_ptr<przelewy::PrzelewyMng> polaczenie;
    try {
        polaczenie = std::make_unique<przelewy::PrzelewyMng>();
    } catch (const mng::VKException& e) {
        // No link chosen, or its database not reached: said plainly, nothing opens.
        mng::showWarning(e.getTitle(), "Polecenia przelewu");
        return;
    }
    przelewy::PrzelewyMng& mng = *polaczenie;
    if (!mng.login())
        return;
    przelewy::TPrzelew przelew;
    przelewy::PrzelParams parametry;
    mng.edytujPrzelew(przelew, &parametry);
}

int rokBiezacy() { return core::YearOf(core::Date()); }

// The budget ledger's connection (the configuration's link of system 128, else the
// program's own database) holds its tables; otherwise the operator is told where it is set.
bool ksiegaBudzetowa(tlfin::TLMng& tl)
{
    std::unique_ptr<mng::QueryDB> q = tl.getConnection()->createQuery();
    q->setSQL("SELECT COUNT(*) AS ILE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'B_JEDN'");
    q->open();
    const bool jest = q->fieldByName("ILE").AsInteger() > 0;
    q->close();
    if (!jest)
        mng::showWarning("Baza danych nie zawiera księgi budżetowej.\nW pliku konfiguracyjnym należy wskazać łącze "
                         "do systemu TALLARO.",
                         "Księga budżetowa");
    return jest;
}

void dekretacja()
{
    tlfin::TLMng tl;
    if (!ksiegaBudzetowa(tl))
        return;
    tlfin::TLDekret dekret;
    tl.editEntry(dekret, rokBiezacy());
}

void kontrahenci()
{
    tlfin::TLMng tl;
    if (ksiegaBudzetowa(tl))
        tlfin::pickContractorEditable(tl.getConnection());
}

void planKont()
{
    tlfin::TLMng tl;
    if (!ksiegaBudzetowa(tl))
        return;
    mng::ConnectionMan* polaczenie = tl.getConnection();
    const int rok = rokBiezacy();
    std::unique_ptr<mng::QueryDB> q = polaczenie->createQuery();
    q->setSQL("SELECT MIN(KOD_JEDN) AS KOD_JEDN FROM B_JEDN WHERE KOD_JEDN > 0 AND ROK = :ROK");
    q->prepare();
    q->paramByName("ROK").SetAsInteger(rok);
    q->open();
    const int jednostka = q->fieldByName("KOD_JEDN").IsNull() ? 0 : q->fieldByName("KOD_JEDN").AsInteger();
    q->close();
    if (jednostka <= 0) {
        mng::showInfo("W księdze budżetowej nie ma jednostki na rok " + std::to_string(rok) + ".", "Plan kont");
        return;
    }
    tlfin::entryPickers().konta(nullptr, polaczenie, rok, jednostka);
}

}  // namespace

void zarejestrujMenu()
{
    using Strona = obgui::SzukajKWCtrl::Strona;
    menu::set("acKsgKsieguj", [] { oknoKsiegowania(konta::TIdKW(0, -1)); });
    menu::set("acKsgUpomnienia", [] { ewidencjaUpomnien(0); });
    menu::set("acKsgTytuly", [] { ewidencjaUpomnien(1); });
    menu::set("acKsgNoweKonto", [] {
        obgui::SzukajKWCtrl ctrl;
        ctrl.nowe();
    });
    menu::set("acKsgEdycjaKonta", [] { edycjaKonta(Strona::Wlasciwosci); });
    menu::set("acKsgWlasciciele", [] { edycjaKonta(Strona::Wlasciciele); });
    menu::set("acKsgKontaKsg", [] { edycjaKonta(Strona::KontaKsiegowe); });
    menu::set("acKsgHipoteki", [] { edycjaKonta(Strona::Hipoteki); });
    menu::set("acKsgKarta", kartaKonta);
    menu::set("acKsgKontaSystemow", kontaWszystkichSystemow);
    menu::set("acKsgKalkulator", [] { obgui::ksiegujUslugi().kalkulator(core::Currency(), core::Date(), core::Date()); });
    menu::set("acKsgStopy", tabeleStop);
    menu::set("acKsgZobowiazania", [] {
        obgui::T_SlZobFRM okno;
        okno.ShowModal();
    });
    menu::set("acKsgOkres", [] { obmng::OkresMng::instance().zamknijOkres(); });
    menu::set("acKsgPrzelewy", przelewy);
    menu::set("acKsgDekretacja", dekretacja);
    menu::set("acKsgKontrahenci", kontrahenci);
    menu::set("acKsgPlanKont", planKont);
}

void wyrejestrujMenu()
{
    for (const char* nazwa : kMenuKsiegowosci)
        menu::set(nazwa, nullptr);
}

}  // namespace velmora::ledger
