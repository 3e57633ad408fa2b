#pragma once
// A fresh embedded database with the installation schema and the application connection
// of ManagerDB opened on it; operators, rights and system parameters put in by plain SQL;
// the modal hook that answers dialogs offscreen.
#include "TestHook.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "core/Variant.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

// A fresh folder under $VELMORA_TEST_TMP.
inline std::filesystem::path userTestFolder(const std::string& name) {
    const char* tmp = std::getenv("VELMORA_TEST_TMP");
    // Of this process: the same test runs at once on the embedded engine and on the tests' server.
    std::filesystem::path p =
        std::filesystem::path(tmp ? tmp : "/tmp") / ("manager_user_" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

class UserDb {
public:
    UserDb() : db_(std::make_unique<TestDatabase>()) {
        buildSchema(*db_);
        auto& m = mng::ManagerDB::instance();
        m.init(1);
        connectManagerDB(*db_);
    }
    ~UserDb() {
        auto& m = mng::ManagerDB::instance();
        while (m.useCount() > 0) m.done();
    }

    mng::ConnectionDB& connection() { return *mng::ManagerDB::instance().getConnection(); }
    void exec(const std::string& statement) { db_->exec(statement); }

    // A value read through a separate attachment: sees only committed work.
    core::Variant scalar(const std::string& sqlText) { return db_->scalar(sqlText); }
    std::string text(const std::string& sqlText) {
        core::Variant v = scalar(sqlText);
        return v.isNull() ? std::string() : v.toString();
    }
    int64_t count(const std::string& table, const std::string& where = {}) {
        return scalar("select count(*) from " + table + (where.empty() ? "" : " where " + where)).toInt64();
    }

    // An operator with a stored password text (a digest or a plain text) and a status.
    void addUser(int id, const std::string& name, const std::string& stored, const std::string& status = "A",
                 const std::string& changed = "NULL") {
        exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, OPIS, STATUS, DATA_ZMH) values (" + std::to_string(id) +
             ", '" + name + "', '" + stored + "', 'Opis " + name + "', '" + status + "', " + changed + ")");
    }
    void grant(int id, int system, const std::string& code) {
        exec("insert into OP_OPFUN values (" + std::to_string(id) + ", " + std::to_string(system) + ", '" + code +
             "')");
    }
    void setParams(const std::string& xml) {
        exec("delete from VK_PARAMS where ID_SYSTEMU=1 and SET_ID=101");
        exec("insert into VK_PARAMS (ID_SYSTEMU, SET_ID, XML) values (1, 101, '" + xml + "')");
    }

private:
    std::unique_ptr<TestDatabase> db_;
};
