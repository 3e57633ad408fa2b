#include "payments/PrzelewyMng.h"

#include <exception>
#include <memory>

#include "core/Exception.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SysID.h"
#include "manager/config/SystemInfo.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/formatki/TfmKonfigSel.h"
#include "manager/user/UserRights.h"
#include "payments/Nomaris.h"
#include "payments/Params.h"
#include "payments/Przelew.h"
#include "payments/TdmModul.h"
#include "payments/TfmPrzelew.h"
#include "ui/MessageBox.h"

namespace przelewy {

namespace {
const char* const kZrodloMng = "source\\przelewy_mng";
const char* const kPrawa[] = {"PRZAD", "PRZDO", "PRZRA", "PRZUS", "PRZED", "PRZIN", "PRZOS"};
}  // namespace

mng::ConnectionMan* PrzelewyMng::polaczenieProgramu() { return mng::ManagerDB::instance().getConnectionMan(); }

PrzelewyMng::PrzelewyMng(const std::string& settingsPath) : settingsPath_(settingsPath) {
    connection_ = polaczenieProgramu();
    try {
        connect();
    } catch (...) {
        disconnect();
        throw;
    }
}

PrzelewyMng::~PrzelewyMng() {
    try {
        disconnect();
    } catch (...) {
    }
}

bool PrzelewyMng::dostepny() {
    mng::Manager& manager = mng::Manager::getInstance();
    if (manager.getSystemID().getID() == kSystemPrzelewy ||
        manager.getConfiguration().hasApplication(mng::SysID(kSystemPrzelewy)))
        return true;
    mng::showWarning("W pliku konfiguracyjnym nie jest zdefiniowany system REMITTA!\n"
                     "Polecenia przelewu zapisuje system REMITTA w swojej bazie danych: w pliku konfiguracyjnym "
                     "programu należy dopisać jego aplikację (system 27) z łączem do tej bazy.",
                     "Polecenia przelewu");
    return false;
}

bool PrzelewyMng::connect() {
    mng::Manager& manager = mng::Manager::getInstance();
    mng::ManagerDB& mdb = mng::ManagerDB::instance();
    if (manager.getSystemID().getID() != kSystemPrzelewy) {
        mng::Configuration& configuration = manager.getConfiguration();
        if (!configuration.hasApplication(mng::SysID(kSystemPrzelewy)))
            throw mng::VKEDefault("W pliku konfiguracyjnym nie jest zdefiniowany system REMITTA!", "", kZrodloMng,
                                  "PrzelewyMng::connect", __LINE__);
        mng::SystemInfo system{mng::SysID(kSystemPrzelewy)};
        if (!mng::ConfigurationGUI(configuration).selectLink(system))
            throw mng::VKEDefault("Łącze do systemu REMITTA jest nieokreślone!", "", kZrodloMng,
                                  "PrzelewyMng::connect", __LINE__);
        if (system.getConnectionInfo() != mdb.getConnectionInfo()) {
            auto own = std::make_unique<mng::ConnectionMan>(mdb.getLibType());
            own->connectTo(system.getConnectionInfo());
            connection_ = own.release();
            ownsConnection_ = true;
        }
    }
    if (!connection_) connection_ = polaczenieProgramu();
    if (!core::Trim(settingsPath_).empty()) ustawienia.plik = core::Trim(settingsPath_);
    ustawienia.czytaj();
    auto dm = std::make_unique<TdmModul>();
    dm->inicjuj(connection_, false);
    delete dmModul();
    setDmModul(dm.release());
    connected_ = true;
    return true;
}

void PrzelewyMng::disconnect() {
    // The register link holds the module connection: it goes first.
    Nomaris::zakoncz();
    if (TdmModul* dm = dmModul()) {
        setDmModul(nullptr);
        try {
            dm->zamknij();
        } catch (...) {
        }
        delete dm;
    }
    if (ownsConnection_) delete connection_;
    connection_ = nullptr;
    ownsConnection_ = false;
    connected_ = false;
}

bool PrzelewyMng::login() {
    if (!connection_) return false;
    if (connection_->isUserLogged()) return true;
    mng::Manager& manager = mng::Manager::getInstance();
    std::string proposed;
    if (ownsConnection_ && manager.isUserLogged()) {
        const mng::User user = manager.getUser();
        proposed = user.getName();
        connection_->loginSameOperator(user);
    }
    if (!connection_->isUserLogged()) connection_->loginDialog(manager.getSystemName(), "", "", proposed);
    if (!connection_->isUserLogged()) return false;
    mng::SysRights rights;
    for (const char* r : kPrawa) rights.add(kSystemPrzelewy, r);
    if (!mng::hasRights(connection_->getUser(), rights, mng::kCheckAny))
        ui::MessageBox("Brak uprawnień do systemu!", "Przelewy", ui::MB_OK | ui::MB_ICONWARNING);
    return true;
}

int PrzelewyMng::edytujPrzelew(TPrzelew& order, PrzelParams* windowParameters) {
    if (!connection_ || !connection_->isUserLogged() ||
        !connection_->getUser().hasRight(kSystemPrzelewy, "PRZDO")) {
        ui::MessageBox("Brak dostępu do opcji programu!", "Przelewy", ui::MB_OK | ui::MB_ICONWARNING);
        return -1;
    }
    TfmPrzelew okno(nullptr);
    return okno.wystaw(order, windowParameters);
}

std::string tekstWyjatku() {
    try {
        throw;
    } catch (const core::EDatabaseError& e) {
        return "Błąd bazy danych - " + e.message();
    } catch (const mng::VKEDatabase& e) {
        return "Błąd bazy danych - " + e.message();
    } catch (const core::Exception& e) {
        return "Not database error - " + e.message();
    } catch (...) {
        return "Wystąpił błąd nieznanego rodzaju";
    }
}

void showExc() {
    std::string tekst;
    if (std::current_exception()) tekst = tekstWyjatku();
    else tekst = "Wystąpił błąd nieznanego rodzaju";
    ui::MessageBox(tekst, "Błąd wewnętrzny programu", ui::MB_OK | ui::MB_ICONWARNING);
}

}  // namespace przelewy
