#pragma once
// The server's service manager: backup and validation of a database, with the verbose lines
// the server reports read one by one.
#include "sql/ConnectParams.h"

#include <memory>
#include <string>

namespace sql {

struct ServiceImpl;

class Service {
public:
    Service();
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Attaches to the service manager of the server that `params.database` names ("host:path",
    // "host/port:path"), or to the embedded engine's for a local path, logging in with the
    // link's user and password.
    void attach(const ConnectParams& params);
    void detach();
    bool isAttached() const;

    // Starts a backup of `database` (the path as the server sees it) into `backupFile`.
    // The lines of the backup are then read with nextLine until it answers false.
    void startBackup(const std::string& database, const std::string& backupFile, bool verbose = true);
    // Starts a validation of `database`; nextLine reads its report.
    void startValidation(const std::string& database);
    // Waits for the next line of the running service; false when the service has ended.
    // A service that ends in an error raises it (EIBInterBaseError).
    bool nextLine(std::string& line);

    // The database path as the server sees it: "host/port:" taken off a server path.
    static std::string serverPath(const std::string& database);
    // The service manager's name for a link's database: "host/port:service_mgr" or "service_mgr".
    static std::string managerName(const std::string& database);

private:
    std::unique_ptr<ServiceImpl> impl_;
};

}  // namespace sql
