/*
 * Keeps one register connection in a single shared state and counts its users. The first
 * openConnection creates and probes it, later ones only raise the count, and the releaseConnection
 * that brings the count to 0 destroys it. The description used is remembered across closings,
 * until resetConnection clears it. Nothing here locks the state.
 */
#include "rdk/Interface.h"

#include <memory>

#include "core/Exception.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TfmKonfigSel.h"

namespace rdk {

namespace {

constexpr int kRegisterSystem = 25;

struct RegisterConnection {
    mng::ConnectionInfo remembered;
    std::unique_ptr<mng::ConnectionDB> connection;
    int refs = 0;
    bool open = false;
};

RegisterConnection& state() {
    static RegisterConnection s;
    return s;
}

// A failure of the first statement means an older link table and is ignored; the second
// names the columns the register writes, so its failure is the caller's.
void probeLinkTable(mng::ConnectionDB& connection) {
    std::unique_ptr<mng::QueryDB> q = connection.newQuery();
    try {
        // Only whether the statement is accepted matters; no row is read.
        q->openSQL("SELECT * FROM RD_LINK WHERE ROK < 0");
        q->close();
    } catch (const std::exception&) {
        return;
    }
    q->openSQL("SELECT ID_LINK,ID_DOK,ID_SYSTEMU,ID_LINK1,ID_LINK2,ID_LINK3,ID_LINK4,ROK FROM RD_LINK WHERE ROK < 0");
    q->close();
}

}  // namespace

bool openConnection(const mng::ConnectionInfo* info) {
    RegisterConnection& s = state();
    if (info && !info->getId().empty()) s.remembered = *info;
    // With two holders the count is 2; one release leaves 1 and the connection open, the second
    // closes it.
    if (s.refs > 0) {
        ++s.refs;
        return true;
    }
    s.connection = mng::ConnectionFactories::instance().createConnection(mng::ManagerDB::instance().getLibType());
    if (s.remembered.getId().empty()) {
        mng::Configuration configuration = mng::Manager::getInstance().getConfiguration();
        // If the system is not configured or no link is selected, no reference is taken and the
        // function returns false.
        if (configuration.hasApplication(mng::SysID(kRegisterSystem))) {
            mng::SystemInfo system{mng::SysID(kRegisterSystem)};
            if (mng::ConfigurationGUI(configuration).selectLink(system)) {
                s.connection->open(system.getConnectionInfo());
                s.open = true;
                s.refs = 1;
                // Remembered only after a successful open, so the next first opening skips the
                // link selection.
                s.remembered = system.getConnectionInfo();
            }
        }
    } else {
        s.connection->open(s.remembered);
        s.open = true;
        s.refs = 1;
    }
    if (s.open) {
        try {
            probeLinkTable(*s.connection);
        } catch (...) {
            // The register must not count as open after a failed open.
            releaseConnection();
            throw;
        }
    }
    return s.open;
}

bool openConnection(const mng::ConnectionInfo& info) { return openConnection(&info); }

void releaseConnection() {
    RegisterConnection& s = state();
    // An extra release at 0 leaves the count at 0 instead of going negative.
    if (s.refs > 0) --s.refs;
    if (s.refs == 0) {
        s.connection.reset();
        s.open = false;
    }
}

// Judged by the count, not by the connection object, which can exist without having been opened.
bool isConnected() { return state().refs > 0; }

int connectionRefs() { return state().refs; }

void resetConnection() {
    RegisterConnection& s = state();
    s.connection.reset();
    s.refs = 0;
    s.open = false;
    s.remembered = mng::ConnectionInfo();
}

mng::ConnectionDB* getConnection() {
    RegisterConnection& s = state();
    if (!s.connection) throw core::EDatabaseError("Brak połączenia z bazą");
    return s.connection.get();
}

// If opening throws, the object is never constructed and its destructor does not run, so no
// reference is given back twice.
Interface::Interface() : held_(openConnection()) {}
Interface::Interface(const mng::ConnectionInfo& info) : held_(openConnection(&info)) {}
Interface::~Interface() {
    if (held_) releaseConnection();
}
bool Interface::isActive() const { return isConnected(); }

}  // namespace rdk
