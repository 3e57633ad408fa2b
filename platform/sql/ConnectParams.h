#pragma once

#include <string>

namespace sql {

// Server kinds as the links number them.
enum class ServerKind { InterBase = 1, Oracle = 2, Firebird = 3, InterBaseIB = 4 };

// What an attachment needs. `database` is a local path (embedded engine, in-process),
// "host:path" or "host/port:path" (a Firebird server).
struct ConnectParams {
    ServerKind kind = ServerKind::Firebird;
    std::string database;
    std::string user;
    std::string password;
    std::string role;              // empty: no role
    std::string charset = "WIN1250";
    int dialect = 1;               // 1 or 3
    int pageSize = 0;              // create only; 0 = engine default
    bool forcedWrites = true;      // create only; off for throw-away databases and while a new one is built
};

// True when the path names a server ("host:path", "host/port:path"); a drive letter
// ("C:\...") or a plain path is local.
bool isRemotePath(const std::string& database);

}  // namespace sql
