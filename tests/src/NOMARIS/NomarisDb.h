/*
 * Serves as the base of register tests that need a real database. SQL helpers write and read
 * straight through the owned TestDatabase, while login goes through the ManagerDB singleton
 * connected to the same database. The constructor logs nobody in: addOperator has to come before
 * login, and both use the same fixed password. Values are pasted into the SQL text, so an
 * apostrophe in one would break the statement.
 */
#pragma once
// A fresh embedded database made from the project's scripts, the application connection of
// ManagerDB opened on it, an operator logged in, and a few register rows put in by SQL.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "core/Variant.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"

class NomarisDb {
public:
    // The schema is built before ManagerDB connects, so the application connection finds its
    // tables in place.
    NomarisDb() : db_(std::make_unique<TestDatabase>()) {
        buildSchema(*db_);
        auto& m = mng::ManagerDB::instance();
        m.init(1);
        connectManagerDB(*db_);
    }
    ~NomarisDb() {
        // ManagerDB outlives the test, so every use still counted is given back, also those taken
        // during the test. This runs before db_ is destroyed, while the database still exists.
        auto& m = mng::ManagerDB::instance();
        while (m.useCount() > 0) m.done();
    }

    mng::ConnectionMan* man() { return mng::ManagerDB::instance().getConnectionMan(); }
    void exec(const std::string& s) { db_->exec(s); }
    core::Variant scalar(const std::string& s) { return db_->scalar(s); }
    std::string text(const std::string& s) {
        core::Variant v = scalar(s);
        // NULL gets its own text so that a test can tell it from an empty string.
        return v.isNull() ? std::string("<null>") : v.toString();
    }
    long long count(const std::string& table, const std::string& where = {}) {
        return scalar("select count(*) from " + table + (where.empty() ? "" : " where " + where)).toInt64();
    }

    // An operator (plain password, upgraded at login) with register rights ("$NMIF;$NMAD").
    void addOperator(int id, const std::string& name, const std::string& rights) {
        exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (" + std::to_string(id) + ", '" + name +
             "', 'haslo', 'A')");
        // Splits the rights at semicolons, one row each: "$NMIF;$NMAD" gives characters 0 to 4,
        // then from 6 to the end. An empty string adds no rights.
        std::size_t from = 0;
        while (from < rights.size()) {
            std::size_t to = rights.find(';', from);
            if (to == std::string::npos) to = rights.size();
            exec("insert into OP_OPFUN values (" + std::to_string(id) + ", 9999, '" + rights.substr(from, to - from) +
                 "')");
            from = to + 1;
        }
    }
    bool login(const std::string& name) { return man()->login(mng::User(name, "haslo")); }

    // Person rows: a natural person, a legal person with two addresses, a married couple.
    void addFiz(int id, const std::string& nazwisko, const std::string& imie, const std::string& pesel,
                const std::string& nip, int idAdresu, const std::string& miasto, const std::string& owner = "NULL") {
        // The owner is pasted without quotes, so the default NULL is SQL's null and a number can
        // be passed as text.
        exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP, CHG_KOD, OPER_OSB) values (" +
             std::to_string(id) + ", 'F', 'T', '" + nazwisko + " " + imie + "', " + lit(nip) + ", 'W', " + owner + ")");
        exec("insert into NM_FIZ (ID_OSOBY, PESEL, NAZWISKO, IMIE, PLEC) values (" + std::to_string(id) + ", " +
             lit(pesel) + ", '" + nazwisko + "', '" + imie + "', 'M')");
        addAdres(idAdresu, id, miasto);
    }
    void addPrw(int id, const std::string& nazwa, const std::string& nip, const std::string& regon, int idAdresu,
                const std::string& miasto) {
        exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP, REGON) values (" + std::to_string(id) +
             ", 'P', 'N', '" + nazwa + "', " + lit(nip) + ", " + lit(regon) + ")");
        exec("insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (" + std::to_string(id) + ", '" + nazwa +
             "', 'skr')");
        addAdres(idAdresu, id, miasto);
    }
    // Can also be called on its own to give a person a further address under a new address id.
    void addAdres(int idAdresu, int idOsoby, const std::string& miasto, const std::string& ulica = "Długa") {
        exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values (" +
             std::to_string(idAdresu) + ", " + std::to_string(idOsoby) + ", '" + miasto + "', '" + ulica +
             "', '1', '00-950', 'Warszawa', 'M')");
    }
    // An empty value is stored as NULL, not as empty text, so a number left out counts as missing.
    static std::string lit(const std::string& v) { return v.empty() ? "NULL" : "'" + v + "'"; }

private:
    std::unique_ptr<TestDatabase> db_;
};
