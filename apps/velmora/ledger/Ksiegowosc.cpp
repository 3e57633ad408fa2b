/*
 * Plugs the ledger into the program and takes it out again through one object's lifetime. The
 * constructor sets the services, statement posting and menu; poStarcie is called once the platform
 * has started; the destructor clears the hooks and the objects behind them. It must be destroyed
 * while the program's connection still stands, since the title makers hold statements on it.
 */
#include "velmora/ledger/Ksiegowosc.h"

#include "KsiegManager/KsiegMng.h"
#include "KsiegManager/T_KsiegWyciagFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "Obligon/TYTULY/MAKERS/TytMakers.h"
#include "PROGMAIN/KsiegowanieWyciagu.h"
#include "PROGMAIN/Rights.h"
#include "obgui/GUI/KsgFrm.h"
#include "obgui/KSIEG/KsiegujUslugi.h"
#include "velmora/ledger/KsiegujUslugiProgramu.h"

namespace velmora::ledger {

std::vector<rights::Prawo> prawaNowejBazy()
{
    return {std::begin(rights::kPrawaKsiegowosci), std::end(rights::kPrawaKsiegowosci)};
}

std::vector<std::string> poleceniaNowejBazy()
{
    // RDB$DATABASE holds exactly one row, so the select gives one row to insert, or none when
    // system 8 is already registered.
    return {"insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) select 8, 'OBLIGON', "
            "'Księgowość zobowiązań', '000001', extract(year from current_timestamp) from RDB$DATABASE "
            "where not exists (select 1 from VK_REJESTR where ID_SYSTEMU = 8)"};
}

void zainstalujKsiegowanieWyciagu()
{
    // The rights are asked for at each call, not here, because this runs before anyone has logged
    // in; any one of the three is enough.
    wyciagi::ustawKsiegowanie({[] {
                                   return rights::has(rights::VXLOB) || rights::has(rights::VXLTL) ||
                                          rights::has(rights::VXLVM);
                               },
                               [](const vxl::Wyciag& wyciag) {
                                   vxl::T_KsiegWyciagFRM okno(wyciag);
                                   okno.ShowModal();
                               }});
}

Ksiegowosc::Ksiegowosc()
{
    obgui::instalujKsiegowanie();
    zainstalujKsiegowanieWyciagu();
    zarejestrujMenu();
}

void Ksiegowosc::poStarcie() { obgui::dokonczPrzekazaniaDoRejestru(); }

Ksiegowosc::~Ksiegowosc()
{
    wyrejestrujMenu();
    wyciagi::ustawKsiegowanie({});
    // The booking managers own a posting window each.
    vxl::KsiegMngFact::zwolnij();
    // The title makers (registered by the factory at its first use, with their dialogs and
    // statements on the program's connection).
    TytulMakerFactory::instance().clear();
    obgui::ustawKsiegujUslugi(nullptr);
    ksiegowy::uslugi() = {};
    ksiegowy::oknaMetod() = {};
    ksiegowy::kosztyUpomnien() = {};
    ksg::KsgFrm::setCreator({});
}

}  // namespace velmora::ledger
