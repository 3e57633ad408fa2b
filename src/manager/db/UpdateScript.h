#pragma once
// Numbered database update scripts ("NNNNNN.spt", "NNNNNN.spto" for Oracle): statements
// ended by directive lines, run one script after another with the version stored after
// each. The programs' updater, the creator of a new database and the test databases run
// scripts through this one engine; each gives it the connection as a ScriptSession.
#include <memory>
#include <string>
#include <vector>

#include "manager/config/SysID.h"
#include "manager/config/VKException.h"
#include "sql/ConnectParams.h"

namespace sql {
class Database;
class Transaction;
}  // namespace sql

namespace udb {

// What a script needs of the connection it runs on.
class ScriptSession {
public:
    virtual ~ScriptSession() = default;
    // Runs one statement (parameter markers not parsed) in the open transaction, starting
    // one when none is active.
    virtual void execute(const std::string& sqlText) = 0;
    // Opens a query in the open transaction (started when none): whether it returned a row.
    virtual bool exists(const std::string& sqlText) = 0;
    virtual bool inTransaction() const = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Closes the connection and opens it again.
    virtual void reconnect() = 0;
    // DBVERSION of a system in VK_REJESTR (empty without a row), and storing it.
    virtual std::string getVersion(int system) = 0;
    virtual bool setVersion(mng::SysID system, const std::string& version) = 0;
    // "#MESSAGEW" / "#MESSAGEI" texts; an unmet version requirement. Silent by default.
    virtual void showMessage(bool /*warning*/, const std::string& /*text*/) {}
    virtual void requirementNotMet(const std::string& /*text*/) {}
    // The busy cursor ends at the first message, error, skip or the end of a script.
    virtual void normalCursor() {}
};

// A statement, query or commit of a script that the server refused. The script's work
// since its last commit is rolled back; the details name the script and the line.
class ScriptError : public mng::VKEDefault {
public:
    ScriptError(std::string details, std::string serverMessage, int line);
    // "Niepoprawny skrypt '<path>' (linia N) " followed by the server's message.
    const std::string& getScriptDetails() const { return scriptDetails_; }
    const std::string& getServerMessage() const { return serverMessage_; }

private:
    std::string scriptDetails_;
    std::string serverMessage_;
};

// A stored version is valid when, trimmed, it is six characters of a whole number >= 0.
bool isValidVersion(const std::string& version);
// "ASSERT <system> ... <version>": the required system (text as written) and version.
bool parseRequirement(const std::string& line, std::string& system, std::string& version);

// The script files of a folder whose six-character name is greater than `after`, sorted
// ascending (full paths).
std::vector<std::string> pendingScripts(const std::string& folder, bool oracle, const std::string& after = {});
// The version of a script file: its name without the extension.
std::string scriptVersion(const std::string& path);
// A script file as UTF-8 text: Windows-1250 unless a byte-order mark names UTF-8 or UTF-16.
// Raises VKEDefault when the file cannot be read.
std::string readScriptText(const std::string& path);

class UpdateScript {
public:
    // name: what messages call the script (its path).
    UpdateScript(ScriptSession& session, std::string name);

    // Runs the script text. True when it ran to its end or skipped its rest at
    // "#IFEXISTS"/"#IFNOTEXISTS"; false when a version requirement is not met (checked
    // before anything runs, so nothing of the script is done). A refused statement raises
    // ScriptError after rolling back and reconnecting.
    bool run(const std::string& text);

private:
    bool checkRequirements(const std::vector<std::string>& lines);
    void executePending(const std::string& directive);
    void tryPending();
    bool queryPending();
    void commitAndReconnect();
    [[noreturn]] void fail(const std::string& serverMessage, bool withLine);

    ScriptSession& session_;
    std::string name_;
    std::string pending_;
    int lineNo_ = 0;
    int pendingLine_ = 0;
};

// Stores a version for a system; systems 4096 and 32 always carry the same version. False
// when a version could not be stored.
[[nodiscard]] bool storeVersion(ScriptSession& session, mng::SysID system, const std::string& version);
// The error of a script that ran but whose version could not be stored: it names the script.
ScriptError versionNotStored(const std::string& path, const std::string& version);

// Runs scripts in order, storing each one's version for the system after it. `done` gets
// each version run and stored. False when a version requirement stopped the run; a refused
// statement or a version that could not be stored raises ScriptError (the versions stored
// so far stay).
bool runScripts(ScriptSession& session, const std::vector<std::string>& paths, mng::SysID system,
                std::vector<std::string>& done);

// A session on a plain attachment (a database being created, a test database): one
// transaction of its own; versions read and written by its own statements.
class DatabaseSession : public ScriptSession {
public:
    explicit DatabaseSession(sql::Database& database);
    ~DatabaseSession() override;

    void execute(const std::string& sqlText) override;
    bool exists(const std::string& sqlText) override;
    bool inTransaction() const override;
    void commit() override;
    void rollback() override;
    void reconnect() override;
    std::string getVersion(int system) override;
    bool setVersion(mng::SysID system, const std::string& version) override;

private:
    sql::Database& db_;
    sql::ConnectParams params_;
    std::unique_ptr<sql::Transaction> tx_;
};

}  // namespace udb
