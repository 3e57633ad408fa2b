#pragma once
// The running Manager's configuration reduced to application 512 with one link ("L1") to the
// test database, chosen and connected; false when the link could not be chosen. Header only,
// without gtest: tests and benchmarks that link the Manager use it.
#include <initializer_list>
#include <string>

#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ManagerDB.h"

inline bool connectManagerLink(mng::Manager& m, const TestDatabase& db) {
    mng::Configuration& c = m.getConfiguration();
    c.clear();
    mng::Configuration::Application app(512);
    auto* link = new mng::Configuration::Link();
    link->setId("L1");
    mng::ConnectionInfo ci = link->getConnectionInfo();
    ci.setKind(3);
    ci.setAlias(db.path());
    ci.setUser("SYSDBA");
    link->setConnectionInfo(ci);
    app.getLinks().append(link);
    c.getApplications().add(app);
    const bool chosen = m.selectLink();
    m.connect();
    return chosen;
}

// Application `sys` taken out of the running configuration.
inline void dropApplication(int sys) {
    mng::Configuration& c = mng::Manager::getInstance().getConfiguration();
    mng::Configuration::Applications kept;
    for (const auto& app : c.getApplications())
        if (app.getSysID().getID() != sys) kept.add(app);
    c.getApplications() = kept;
}

// Application `sys` in place of the one configured, with one embedded link per database path
// given (ids `idPrefix` 1, 2..., names "`name` 1"...); none: an application without links, or
// none at all when `emptyApp` is false.
inline void applicationLinks(int sys, const std::string& idPrefix, const std::string& name,
                             std::initializer_list<std::string> paths, bool emptyApp = true) {
    dropApplication(sys);
    if (paths.size() == 0 && !emptyApp) return;
    mng::Configuration::Application app(sys);
    int n = 0;
    for (const std::string& path : paths) {
        auto* link = new mng::Configuration::Link();
        link->setId(idPrefix + std::to_string(++n));
        mng::ConnectionInfo ci = link->getConnectionInfo();
        ci.setKind(3);
        ci.setName(name + " " + std::to_string(n));
        ci.setAlias(path);
        ci.setUser("SYSDBA");
        link->setConnectionInfo(ci);
        app.getLinks().append(link);
    }
    mng::Manager::getInstance().getConfiguration().getApplications().add(app);
}

// The Manager and its database let go however often they were taken; the configuration
// cleared.
inline void releaseManager() {
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised()) m.done();
    m.getConfiguration().clear();
    auto& mdb = mng::ManagerDB::instance();
    while (mdb.useCount() > 0) mdb.done();
}
