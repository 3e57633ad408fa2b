#include "DbSchema.h"

#include "TestDatabase.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/UpdateScript.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The schema is built from the scripts once a process: the first database of each dialect
// that gets it is copied aside, and a later empty database becomes a copy of that file.
struct SchemaCopy {
    std::string key;      // the scripts it was built from (paths, sizes, times)
    std::string file;
    std::string version;
};

struct SchemaCopies {
    std::map<int, SchemaCopy> byDialect;
    std::string folder;
    pid_t owner = ::getpid();
    ~SchemaCopies()
    {
        // A forked child leaves the parent's copies alone.
        if (!folder.empty() && ::getpid() == owner) {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    }
};

SchemaCopies& copies()
{
    static SchemaCopies c;
    return c;
}

std::string scriptsKey(const std::vector<std::string>& scripts)
{
    std::string key;
    for (const std::string& s : scripts) {
        std::error_code ec;
        key += s + '|' + std::to_string(fs::file_size(s, ec)) + '|' +
               std::to_string(fs::last_write_time(s, ec).time_since_epoch().count()) + '\n';
    }
    return key;
}

// Nothing made in it yet, and no other attachment: its file may be replaced.
bool emptyAndAlone(TestDatabase& db)
{
    return db.scalar(
                 "SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)"
                 " + (SELECT COUNT(*) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)"
                 " + (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)"
                 " + (SELECT COUNT(*) FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)"
                 " + (SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)"
                 " + (SELECT COUNT(*) FROM RDB$FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"
                 "    AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$')"
                 " + (SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                 "    AND MON$SYSTEM_FLAG = 0)"
                 " FROM RDB$DATABASE").toInt64() == 0;
}

// A local file, not a database on the tests' server.
bool copyable(TestDatabase& db)
{
    return db.path().find(':') == std::string::npos && fs::is_regular_file(db.path());
}

// Detached, unless a transaction of the test's own keeps it attached.
bool detached(TestDatabase& db)
{
    try {
        db.db().detach();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::vector<std::string> schemaScripts() {
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    fs::path dir = fs::path(src ? src : ".") / "db" / "SPT";
    if (!fs::is_directory(dir)) throw std::runtime_error("no script folder " + dir.string());
    return udb::pendingScripts(dir.string(), false);
}

std::string buildSchema(TestDatabase& db) {
    const std::vector<std::string> scripts = schemaScripts();
    const int dialect = db.params().dialect;
    const bool replaceable = copyable(db) && emptyAndAlone(db);
    SchemaCopies& all = copies();
    const std::string key = scriptsKey(scripts);
    auto it = all.byDialect.find(dialect);
    if (replaceable && it != all.byDialect.end() && it->second.key == key && detached(db)) {
        fs::remove(db.path());
        fs::copy_file(it->second.file, db.path());
        db.db().attach(db.params());
        return it->second.version;
    }
    std::string version;
    {
        // As the programs' updater runs them: the stamp-duty system's version after each.
        udb::DatabaseSession session(db.db());
        std::vector<std::string> done;
        if (!udb::runScripts(session, scripts, 512, done))
            throw std::runtime_error("a version requirement of the project's scripts is not met");
        version = done.empty() ? std::string() : done.back();
    }
    if (replaceable) {
        if (all.folder.empty()) {
            std::string pattern = (fs::path(db.folder()).parent_path() / "velmora-schema-XXXXXX").string();
            if (mkdtemp(pattern.data())) all.folder = pattern;
        }
        if (!all.folder.empty()) {
            const std::string file = (fs::path(all.folder) / ("dialect" + std::to_string(dialect) + ".fdb")).string();
            if (detached(db)) {
                std::error_code ec;
                fs::remove(file, ec);
                fs::copy_file(db.path(), file, ec);
                db.db().attach(db.params());
                if (!ec) all.byDialect[dialect] = {key, file, version};
            }
        }
    }
    return version;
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
