#include "MenuHandlers.h"

#include "PROGMAIN/MenuActions.h"
#include "PROGMAIN/NowaVmCtrl.h"
#include "PROGMAIN/SLOWNIKI/SlownikVmCtrl.h"
#include "PROGMAIN/TPARAMS.h"
#include "PROGMAIN/TBaseConfig.h"
#include "PROGMAIN/TStatystyki.h"
#include "PROGMAIN/T_IB_Backup.h"
#include "manager/db/TransactionDB.h"
#include "PROGMAIN/TWykazKontrah.h"
#include "PROGMAIN/TWykazRozliczenia.h"
#include "PROGMAIN/T_ImportZKasyFRM.h"
#include "PROGMAIN/T_UstawieniaFRM.h"
#include "PROGMAIN/TfmPrzegladanieOplat.h"
#include "PROGMAIN/TfmZestWplywow.h"
#include "PROGMAIN/WykazVmCtrl.h"
#include "printing/PrinterBase.h"
#ifdef VELMORA_REDUCED
#include "edition/TNMGridModify.h"
#endif
#include "sqr/forms/SQRMan.h"
#include "utils/ptr/PatternOutput.h"

#include <memory>

namespace velmora {

namespace {

#ifdef VELMORA_REDUCED
constexpr bool kReduced = true;
#else
constexpr bool kReduced = false;
#endif

// A window made for one modal showing and destroyed when it closes.
template <class F> void showModal()
{
    auto form = std::make_unique<F>();
    form->ShowModal();
}

}  // namespace

void registerMenuHandlers()
{
    menu::set("Ustawieniaprogramu1", [] { showModal<T_UstawieniaFRM>(); });
    menu::set("acStatystyki", [] { showModal<TStatystyki>(); });
    menu::set("acKopiaBazy", [] {
        mng::TransactionDB link;  // the program's attachment
        BackupRestore(link.libDatabase(), false, true, true, baseConfig());
    });
    NowaVmCtrl::queueSettings = [] {
        TPARAMS& p = Parametry();
        p.read();
        return NowaVmCtrl::QueueSettings{p.ZapisDoKolejki, p.SciezkaDoKolejki};
    };
    menu::set("acRejestruj", [] {
        NowaVmCtrl ctrl(kReduced);
        ctrl.run();
    });
    // A new empty RTF document in the editor, for writing print templates.
    menu::set("Tworzeniewzorcwwydrukw1", [] { prn::newDocumentByFormat(ptr::fmtRTF); });
    menu::set("acWykaz", [] {
        WykazVmCtrl ctrl(kReduced);
        ctrl.run();
    });
    menu::set("acRejRozliczenia", [] { showModal<TWykazRozliczenia>(); });
    menu::set("asDaneZKasy", [] {
        auto form = std::make_unique<T_ImportZKasyFRM>(nullptr, kReduced);
        form->ShowModal();
    });
    menu::set("acSlownikOplaty", [] {
        SlownikVmCtrl ctrl;
        ctrl.run();
    });
#ifdef VELMORA_REDUCED
    // The reduced edition's payers list is the register itself.
    menu::set("acWykazKontrahentow", [] { nms::modify(); });
#else
    menu::set("acWykazKontrahentow", [] { showModal<TWykazKontrah>(); });
#endif
    menu::set("Przegldanieopat1", [] { showModal<TfmPrzegladanieOplat>(); });
    menu::set("miZestawienieWplywow", [] { showModal<TfmZestWplywow>(); });
    // The report generator: its own work folder, reports without an access code allowed.
    menu::set("miGeneratorSQR", [] {
        sqr::SQRMan man(kReduced);
        man.run(nullptr, "", false);
    });
}

}  // namespace velmora
