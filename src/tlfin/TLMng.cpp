/*
 * Decides which connection serves the budget ledger and logs an operator in on it. When the
 * application runs as another system and the configured link leads to a different database, the
 * manager opens and owns a connection; otherwise it borrows the application's. The initialised
 * flag guards the choice, which getConnection and connect trigger on first use. Pointers handed
 * out earlier may dangle after another init or the destructor, because both release an owned
 * connection.
 */
#include "tlfin/TLMng.h"

#include <memory>

#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/User.h"
#include "manager/formatki/TfmKonfigSel.h"
#include "tlfin/marker/BudgetMarker.h"

namespace tlfin {

TLMng::TLMng() = default;

TLMng::~TLMng() {
    release();
    initialised_ = false;
}

void TLMng::release() {
    // Only a connection opened here is deleted; the borrowed one belongs to the application.
    // Resetting both members makes a repeated call harmless.
    if (ownsConnection_) delete connection_;
    connection_ = nullptr;
    ownsConnection_ = false;
}

bool TLMng::init() {
    release();
    // Cleared before the choice so that an exception while choosing or connecting makes the next
    // use start over.
    initialised_ = false;
    mng::Manager& manager = mng::Manager::getInstance();
    mng::ManagerDB& mdb = mng::ManagerDB::instance();
    if (manager.getSystemID().getID() != kSystem) {
        mng::Configuration configuration = manager.getConfiguration();
        if (configuration.hasApplication(mng::SysID(kSystem))) {
            mng::SystemInfo system{mng::SysID(kSystem)};
            if (mng::ConfigurationGUI(configuration).selectLink(system) &&
                system.getConnectionInfo() != mdb.getConnectionInfo()) {
                // Held by the unique_ptr until connectTo has succeeded, so a failed connection is
                // freed and never stored in the member.
                auto own = std::make_unique<mng::ConnectionMan>(mdb.getLibType());
                own->connectTo(system.getConnectionInfo());
                connection_ = own.release();
                ownsConnection_ = true;
            }
        }
    }
    if (!connection_) connection_ = mdb.getConnectionMan();
    // Must be set before connect, which calls init again while the flag is false and would recurse
    // without end.
    initialised_ = true;
    connect();
    return true;
}

bool TLMng::connect() {
    if (!initialised_) init();  // init logs in itself
    if (connection_->isUserLogged()) return true;
    mng::Manager& manager = mng::Manager::getInstance();
    std::string proposed;
    // Only an owned connection tries the application's operator silently; if that does not log in,
    // the dialog opens with the operator's name proposed.
    if (ownsConnection_ && manager.isUserLogged()) {
        const mng::User user = manager.getUser();
        proposed = user.getName();
        connection_->loginSameOperator(user);
    }
    if (!connection_->isUserLogged())
        connection_->loginDialog(manager.getSystemName(), "", "", proposed);
    return connection_->isUserLogged();
}

mng::ConnectionMan* TLMng::getConnection() {
    if (!initialised_) init();
    return connection_;
}

bool TLMng::checkTitle(const std::string& title, bool lookUp) {
    BudgetMarker marker;
    // Parsing comes first, so a title without a valid marker never causes a connection to be
    // chosen.
    if (!parseBudgetMarker(title, &marker)) return false;
    if (!lookUp) return true;
    std::unique_ptr<mng::QueryDB> q = getConnection()->createQuery();
    q->setSQL("SELECT * FROM B_KSIEGA WHERE ROK = :ROK AND KOD_JEDN = :KOD_JEDN AND KONTO_KONTRAH = :ID_PRZEL");
    q->paramByName("ROK").SetAsInteger(marker.rok);
    q->paramByName("KOD_JEDN").SetAsInteger(marker.kodJedn);
    q->paramByName("ID_PRZEL").SetAsInteger(marker.idPrzel);
    q->open();
    const bool found = !q->isEmpty();
    q->close();
    return found;
}

}  // namespace tlfin
