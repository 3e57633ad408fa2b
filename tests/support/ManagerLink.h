#pragma once
// The running Manager's configuration reduced to application 512 with one link ("L1") to the
// test database, chosen and connected; false when the link could not be chosen. Header only,
// without gtest: tests and benchmarks that link the Manager use it.
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"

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
