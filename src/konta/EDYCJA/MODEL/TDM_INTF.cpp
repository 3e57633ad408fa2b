/*
 * Builds the ledger data module that fits the open connection and keeps one shared switch string.
 */
#ifndef VELMORA_REDUCED

#include "konta/EDYCJA/MODEL/TDM_INTF.h"

#include "konta/EDYCJA/MODEL/TDM_IBX.h"
#include "manager/Manager.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/ManagerDB.h"

TDM_INTF* createDataModule() {
    // Tested first, so a connection of kind 2 gets TDM_ORA whatever the library type.
    if (mng::Manager::getInstance().getSystemInfo()->getConnectionInfo().getKind() == 2) return new TDM_ORA;
    if (mng::ManagerDB::instance().getLibType() == 1) return new TDM_DBX;
    return new TDM_IBX;
}

std::string& debugSwitches() {
    static std::string switches;
    return switches;
}

#endif
