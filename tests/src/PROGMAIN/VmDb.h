#pragma once
// A fresh embedded database made from the project's scripts with the application
// connection of ManagerDB opened on it, for the fee register's models and windows.
#include <memory>
#include <string>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "core/Variant.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"

class VmDb {
public:
    VmDb() : db_(std::make_unique<TestDatabase>()) {
        buildSchema(*db_);
        mng::ManagerDB::instance().init(1);
        connectManagerDB(*db_);
    }
    ~VmDb() {
        auto& m = mng::ManagerDB::instance();
        while (m.useCount() > 0) m.done();
    }
    TestDatabase& db() { return *db_; }
    void exec(const std::string& s) { db_->exec(s); }
    core::Variant scalar(const std::string& s) { return db_->scalar(s); }
    long long count(const std::string& table, const std::string& where = {}) {
        return scalar("select count(*) from " + table + (where.empty() ? "" : " where " + where)).toInt64();
    }
    // An operator with the given stamp-duty rights, logged in.
    void login(int id, const std::string& name) {
        exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (" + std::to_string(id) + ", '" + name +
             "', 'haslo', 'A')");
        mng::ManagerDB::instance().getConnectionMan()->login(mng::User(name, "haslo"));
    }

private:
    std::unique_ptr<TestDatabase> db_;
};
