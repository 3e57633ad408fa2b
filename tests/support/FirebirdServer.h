#pragma once
// A Firebird server of the tests' own for the server road ("host/port:path" links): the
// installed server binary on a free loopback port, with its own firebird.conf, security
// database (SYSDBA with kPassword), lock and temporary folders in a temporary folder, so
// that it needs no root and touches no installed configuration. Stopped and removed with
// the object.
//
// With VELMORA_TEST_SERVER set, every TestDatabase is created on the shared server (see
// velmora_add_server_test in cmake/VelmoraHelpers.cmake).
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class FirebirdServer {
public:
    static constexpr const char* kPassword = "masterkey";

    // Starts the server; throws std::runtime_error with the server's log when it does not
    // come up.
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // Started at the first call, stopped at the program's end.
    static FirebirdServer& shared();
    // Whether the tests run on the server (VELMORA_TEST_SERVER set, not "0").
    static bool requested()
    {
        const char* v = std::getenv("VELMORA_TEST_SERVER");
        return v && *v && std::string(v) != "0";
    }
    // Empty when the server and isql-fb are installed, else why the server tests are skipped.
    static std::string missing()
    {
        for (const char* program : {VELMORA_FIREBIRD_SERVER, VELMORA_ISQL})
            if (!*program || ::access(program, X_OK) != 0)
                return std::string("Testy na serwerze Firebird pominięte: brak programu ") +
                       (*program ? program : "firebird/isql-fb") +
                       " (pakiety firebird3.0-server i firebird3.0-utils, scripts/install-deps.sh)";
        return {};
    }

    int port() const { return port_; }
    // "127.0.0.1/<port>:": put before a database's path on this server.
    std::string prefix() const { return "127.0.0.1/" + std::to_string(port_) + ":"; }
    const std::string& folder() const { return folder_; }
    bool running() const { return pid_ > 0; }
    // Ends the server process (a test of a server that is down).
    void stop();

private:
    std::string folder_;
    int port_ = 0;
    pid_t pid_ = -1;
};
