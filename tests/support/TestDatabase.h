#pragma once
// A fresh embedded Firebird database (WIN1250, dialect 1) in its own temporary folder,
// removed again with the fixture. Scripts run on it: plain SQL (statements ended by the
// terminator, SET TERM honoured) or the framework's update scripts (.spt/.spto).

#include "sql/ConnectParams.h"
#include "core/Variant.h"
#include "sql/Database.h"

#include <string>
#include <vector>

class TestDatabase {
public:
    // Creates the database in a unique folder under $VELMORA_TEST_TMP (else /tmp) and attaches;
    // with VELMORA_TEST_SERVER set, through the tests' own Firebird server (FirebirdServer.h),
    // so that path() is "127.0.0.1/<port>:<file>".
    explicit TestDatabase(int dialect = 1);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    sql::Database& db() { return db_; }
    // Parameters of this database, for further attachments (same process).
    const sql::ConnectParams& params() const { return params_; }
    const std::string& path() const { return params_.database; }
    const std::string& folder() const { return folder_; }

    // Runs a script file. Files ending in .spt/.spto are update scripts, run by the
    // programs' own script engine; any other file is plain SQL. Text is UTF-8 or, when
    // not valid UTF-8, Windows-1250.
    void runScript(const std::string& file);
    // Runs the project's update scripts (db/SPT/*.spt of $VELMORA_SOURCE_DIR) in version
    // order as the updater does, giving the schema and the version the programs expect.
    void runProjectScripts();
    void runSql(const std::string& scriptText);
    void runUpdateScript(const std::string& scriptText);
    // Runs one statement (no parameters) and commits.
    void exec(const std::string& statement);
    // The first column of the first row (null when no row), read in a transaction of its
    // own: sees only committed work.
    core::Variant scalar(const std::string& sqlText);

    // Splits plain SQL on its terminator; SET TERM changes the terminator. Terminators inside
    // literals, quoted names and comments do not count.
    static std::vector<std::string> splitSql(const std::string& scriptText);

private:
    std::string folder_;
    sql::ConnectParams params_;
    sql::Database db_;
};
