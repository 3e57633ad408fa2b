#include "DbSchema.h"

#include "TestDatabase.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/UpdateScript.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

std::vector<std::string> schemaScripts() {
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    fs::path dir = fs::path(src ? src : ".") / "db" / "SPT";
    if (!fs::is_directory(dir)) throw std::runtime_error("no script folder " + dir.string());
    return udb::pendingScripts(dir.string(), false);
}

std::string buildSchema(TestDatabase& db) {
    // As the programs' updater runs them: the stamp-duty system's version after each.
    udb::DatabaseSession session(db.db());
    std::vector<std::string> done;
    if (!udb::runScripts(session, schemaScripts(), 512, done))
        throw std::runtime_error("a version requirement of the project's scripts is not met");
    return done.empty() ? std::string() : done.back();
}

mng::ConnectionInfo testLink(const TestDatabase& db, int kind) { return testLink(db.path(), kind); }

mng::ConnectionInfo testLink(const std::string& path, int kind) {
    mng::ConnectionInfo ci;
    ci.setId("test");
    ci.setKind(kind);
    ci.setAlias(path);
    ci.setUser("SYSDBA");
    ci.setPassword("masterkey");
    return ci;
}

void connectManagerDB(const TestDatabase& db) { connectManagerDB(db.path()); }

void connectManagerDB(const std::string& path) {
    auto& m = mng::ManagerDB::instance();
    m.setConnectionInfo(testLink(path));
    m.connect();
}
