// The local-fees accounts over a real database: accounts, payers, documents and components,
// the payment note written back into the fee components (as one unit), a database without
// the system's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DbSchema.h"
#include "SwmSysDb.h"
#include "core/DateTimeFormat.h"
#include "ManagerTestLink.h"
#include "NOMARIS/PlatformNM.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "swm/InterfacesMan.h"
#include "swm/Ksiegowanie.h"
#include "swm/WlascReader.h"
#include "swm/Wymiar.h"
#include "swm/cf/CfIntf.h"

namespace {

// Checks the accounts of system 22 on a seeded database, first reading and then writing back. cfDb
// fills accounts 1 and 2 for the reading tests in SwmCf, which also gathers the titles of the
// errors that the manager reports. SwmCfZapis adds account 7 and puts it back to a known state
// before each case, then posts payments through update and compares the components as one line of
// text. Errors in the write-back do not reach the caller as exceptions, so the collected titles
// are how a test sees them. The last test uses its own database without these tables.
void cfDb(TestDatabase& db) {
    db.runScript(swmfix::fixturePath("cf.sql"));
    swmfix::addFirms(swmfix::execOn(db), false);
    for (const char* s : {
             "insert into CF_KONTA (ID_KONTA, UWAGI, ID_ZOBOW, ID_ZAKR) values (1, 'Psy', 17, 1)",
             "insert into CF_KONTA (ID_KONTA, UWAGI, ID_ZOBOW, ID_ZAKR) values (2, 'Mandaty', 33, 2)",
             // Account 1: main payer 5, co-payers 15 ('I') and 5 ('X'), proxy 15.
             "insert into CF_PLATNICY values (1, 5, 6, 'G')",
             "insert into CF_PLATNICY values (1, 15, 16, 'I')",
             "insert into CF_PLATNICY values (1, 15, 16, 'P')",
             "insert into CF_PLATNICY values (1, 5, 6, 'X')",
             "insert into CF_PLATNICY values (2, 15, 16, 'G')",
             "insert into CF_SKLADNIKI (ID_KONTA, ID_SKL, OPIS, OKR_OD) values (1, 3, 'Pies Azor', '2024-01-01')",
             "insert into CF_SKLADNIKI (ID_KONTA, ID_SKL, OPIS, OKR_OD) values (2, 1, 'MA 123', '2024-02-03')",
             // Component 3 of account 1 is covered by decisions 150 and 160 (and 170, not
             // current, and 180, a notice); 200 belongs to account 2.
             "insert into CF_DECYZJE values (150, 1, 'P', 'U', 'D/1', '2024-01-05')",
             "insert into CF_DECYZJE values (160, 1, 'P', 'F', 'F/7', '2024-02-05')",
             "insert into CF_DECYZJE values (170, 1, 'A', 'U', 'D/9', '2024-03-05')",
             "insert into CF_DECYZJE values (180, 1, 'P', 'W', 'P/1', '2024-04-05')",
             "insert into CF_DECYZJE values (200, 2, 'P', 'Z', 'W/2', '2024-05-05')",
             "insert into CF_DECYZJE_SZCZ values (150, 3)",
             "insert into CF_DECYZJE_SZCZ values (160, 3)",
             "insert into CF_DECYZJE_SZCZ values (170, 3)",
             "insert into CF_DECYZJE_SZCZ values (180, 3)",
         })
        db.exec(s);
}

class SwmCf : public swmfix::SysDb<&cfDb> {
protected:
    // The base goes first. The handler then replaces the manager's error dialog, so an error
    // raised during a write-back lands in a list that the test can count.
    void SetUp() override {
        SysDb::SetUp();
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
                bledy.push_back(info.getTitle());
            });
    }
    void TearDown() override {
        // The handler captures this fixture and the manager is a singleton, so it must be taken
        // off before the fixture is destroyed.
        mng::Manager::getInstance().setErrorDialog({});
        SysDb::TearDown();
    }

    static std::vector<int> osoby(const swm::Wlasciciele& w) { return swmfix::osobyRole(w); }
    static std::string text(const std::string& sql) {
        // A null becomes "<null>", so a null archive and an empty one look different in the
        // comparisons.
        const core::Variant v = db_->scalar(sql);
        return v.isNull() ? "<null>" : v.toString();
    }

    std::vector<std::string> bledy;
};

TEST_F(SwmCf, OpenOwnersAndAccountsOfAPerson) {
    auto w = swm::InterfacesMan::instance().createWymiarIntf(mng::SysID(22));
    w->open(swm::KontoID(mng::SysID(22), 1));
    try {
        w->open(swm::KontoID(mng::SysID(22), 9));
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby wczytania konta wymiarowego");
        EXPECT_EQ(e.getFunction(), "WymiarIntfCF::open");
        EXPECT_EQ(e.getLine(), 59);
    }
    // The failed open of account 9 has left account 1 open.
    EXPECT_EQ(w->getKontoID(), swm::KontoID(mng::SysID(22), 1));
    // Selector 0 the main payer, 1 all but the proxy ('X' a co-payer), 2 and 7 everybody.
    EXPECT_EQ(osoby(w->readWlasc(0)), (std::vector<int>{50}));
    // A number joins the person's id and a role digit: 0 main payer, 1 co-payer, 2 proxy. Person 5
    // is both 'G' and 'X' on account 1 and so appears twice, as 50 and 51.
    EXPECT_EQ(osoby(w->readWlasc(1)), (std::vector<int>{50, 151, 51}));
    EXPECT_EQ(osoby(w->readWlasc(2)), (std::vector<int>{50, 151, 152, 51}));
    EXPECT_EQ(osoby(w->readWlasc(7)).size(), 4u);
    EXPECT_EQ(w->readWlasc(0)[0].getNazwa(), "Firma Alfa");
    w->close();
    EXPECT_FALSE(w->isOpen());

    swm::WlascReader r(mng::SysID(22));
    try {
        r.read(swm::KontoID(mng::SysID(22), 9), 2);
        FAIL();
    } catch (const swm::VKEKontoNotExists& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby wczytania właścicieli");
        EXPECT_EQ(e.getLine(), 37);
    }
    EXPECT_EQ(osoby(r.read(swm::KontoID(mng::SysID(22), 2), 0)), (std::vector<int>{150}));

    swm::KontaLoaderCF l;
    // The loader gives an entry per payer row, not per account: person 5 has the rows 'G' and 'X'
    // on account 1, so that account comes back twice.
    const swm::Konta k = l.load(mng::PodmiotID(5, 6));
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].getKontoID(), swm::KontoID(mng::SysID(22), 1));
    EXPECT_EQ(k[0].getOpis(), "Psy");
    std::vector<std::string> role{k[0].getRola(), k[1].getRola()};
    // Sorted because the order of the two entries is not fixed by this check. One carries the main
    // payer's role name, the other an empty one.
    std::sort(role.begin(), role.end());
    EXPECT_EQ(role, (std::vector<std::string>{"", "Główny płatnik"}));
    // Person 5 and address 16 both occur in the table, but never in the same row, so the pair
    // finds nothing.
    EXPECT_TRUE(l.load(mng::PodmiotID(5, 16)).empty());
}

TEST_F(SwmCf, DocumentsAndComponents) {
    swm::DocReader d(mng::SysID(22));
    const swm::KontoID k1(mng::SysID(22), 1);
    // A component covered by current decisions and invoices: the newest of them.
    swm::DocDescp c = d.read(k1, swm::DocId(3));
    // The id in the answer is that of the decision, not the component 3 that was asked for.
    // Decision 160 of 5 February wins over 150 of 5 January; 170 and 180 are newer but do not
    // count.
    EXPECT_EQ(c.getDocId().value(), 160);
    EXPECT_EQ(c.getNumer(), "F/7");
    EXPECT_EQ(c.getRodzaj(), "Faktura VAT");
    // 100 is still a component: none there, so empty and no error.
    c = d.read(k1, swm::DocId(100));
    EXPECT_EQ(c.getDocId().value(), 100);
    EXPECT_EQ(c.getNumer(), "");
    // 101 is a document: missing raises; one of another account is still described.
    EXPECT_THROW(d.read(k1, swm::DocId(101)), swm::VKEDocNotExists);
    // Document 200 belongs to account 2 and is asked for through account 1, so the account does
    // not limit the search for a document.
    c = d.read(k1, swm::DocId(200));
    EXPECT_EQ(c.getNumer(), "W/2");
    EXPECT_EQ(c.getRodzaj(), "Wezwanie");
    // A component without a covering document, of a liability 33: "Mandat".
    c = d.read(swm::KontoID(mng::SysID(22), 2), swm::DocId(1));
    // With no decision to describe, the number comes from the component's OPIS and the date from
    // its OKR_OD.
    EXPECT_EQ(c.getNumer(), "MA 123");
    EXPECT_EQ(c.getRodzaj(), "Mandat");
    EXPECT_EQ(core::FormatDateTime("yyyy-mm-dd", c.getData()), "2024-02-03");
    EXPECT_EQ(c.getNumerSprawy(), "");
}

// The write-back's cases: each starts from account 7 with components 1, 2, 3 (OPIS 'a1',
// 'a2', 'a3', archives 'h1', null, 'h3'), component 0 ('a0', null) and CF_KONFIG OB2CF_17_W.
class SwmCfZapis : public SwmCf {
protected:
    // Seeds again on top of cfDb, so a test that does not call seed itself still starts from the
    // known rows.
    void SetUp() override {
        SwmCf::SetUp();
        seed();
    }
    // Deletes before it inserts, so it can run many times on the same database. The two postings
    // share the id 44 but differ in system: the one of system 22 has instalment 3001, the one of
    // system 8 has 2001. A lookup by id 44 alone could therefore end at component 2 instead of 3.
    static void seed() {
        for (const char* s : {"delete from CF_SKLADNIKI where ID_KONTA = 7", "delete from CF_KONTA where ID_KONTA = 7",
                              "delete from CF_KONFIG", "delete from OB_KSIEG",
                              "insert into CF_KONTA (ID_KONTA, ID_ZOBOW) values (7, 17)",
                              "insert into CF_SKLADNIKI (ID_KONTA, ID_SKL, OPIS, OPIS_ARCH) values (7, 0, 'a0', null)",
                              "insert into CF_SKLADNIKI (ID_KONTA, ID_SKL, OPIS, OPIS_ARCH) values (7, 1, 'a1', 'h1')",
                              "insert into CF_SKLADNIKI (ID_KONTA, ID_SKL, OPIS, OPIS_ARCH) values (7, 2, 'a2', null)",
                              "insert into CF_SKLADNIKI (ID_KONTA, ID_SKL, OPIS, OPIS_ARCH) values (7, 3, 'a3', 'h3')",
                              "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, "
                              "ID_SYSTEMU, ID_RATY) values (44, 1, 7, 17, 2024, 'P', 10, 'N', 22, 3001)",
                              "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, STATUS, "
                              "ID_SYSTEMU, ID_RATY) values (44, 1, 7, 17, 2023, 'P', 10, 'N', 8, 2001)"})
            db_->exec(s);
    }
    // Builds a payment that passes the conditions for a write-back: type 'W', current, liability
    // 17 of account 7. With a note and the setting 'T' it is written, and the table below changes
    // one condition at a time.
    static swm::Ksiegowanie wplata(const std::string& opis, int raty, int kontr = -1) {
        swm::Ksiegowanie k;
        k.setKontoID(swm::KontoID(mng::SysID(22), 7));
        k.setIdZobow(17);
        k.setRok(2024);
        k.setTyp('W');
        k.setBiezace(true);
        k.setIdRaty(raty);
        k.setKontrKsg(kontr);
        k.setOpis(opis);
        return k;
    }
    // Puts the components 0 to 3 in one line as OPIS|OPIS_ARCH, so a comparison also catches a
    // change to a component that should have been left alone.
    static std::string stan() {
        std::string s;
        for (int i = 0; i < 4; ++i) {
            const std::string w = " where ID_KONTA = 7 and ID_SKL = " + std::to_string(i);
            s += (i ? " " : "") + text("select OPIS from CF_SKLADNIKI" + w) + "|" +
                 text("select OPIS_ARCH from CF_SKLADNIKI" + w);
        }
        return s;
    }
    static constexpr const char* kBezZmian = "a0|<null> a1|h1 a2|<null> a3|h3";
};

TEST_F(SwmCfZapis, WhatIsWrittenBackAndWhere) {
    // The instalment picks the component by whole thousands: 2005 gives 2, 1001 gives 1 and 999
    // gives 0. With -1, or with 0 and no counter-posting, all components get the note. With 0 and
    // counter-posting 44 the instalment of that posting is used, 3001, so component 3. The old
    // description moves to the front of the archive: 'a1' before 'h1' gives "a1;h1", and before a
    // null archive 'a2' stands alone without a semicolon.
    struct Przypadek {
        const char* nazwa;
        const char* wart;  // nullptr: no CF_KONFIG row
        char typ;
        bool biezace;
        const char* opis;
        int raty, kontr;
        const char* wynik;
    } przypadki[] = {
        {"a charge", "T", 'P', true, "n", -1, -1, kBezZmian},
        {"not current", "T", 'W', false, "n", -1, -1, kBezZmian},
        {"no note", "T", 'W', true, "", -1, -1, kBezZmian},
        {"lower-case t", "t", 'W', true, "n", -1, -1, kBezZmian},
        {"setting N", "N", 'W', true, "n", -1, -1, kBezZmian},
        {"no setting", nullptr, 'W', true, "n", -1, -1, kBezZmian},
        {"instalment 2005", "T", 'W', true, "n", 2005, -1, "a0|<null> a1|h1 n|a2 a3|h3"},
        {"instalment 999", "T", 'W', true, "n", 999, -1, "n|a0 a1|h1 a2|<null> a3|h3"},
        {"no instalment", "T", 'W', true, "n", -1, -1, "n|a0 n|a1;h1 n|a2 n|a3;h3"},
        {"0 without counter-posting", "T", 'W', true, "n", 0, 0, "n|a0 n|a1;h1 n|a2 n|a3;h3"},
        {"0 with counter-posting 44", "T", 'W', true, "n", 0, 44, "a0|<null> a1|h1 a2|<null> n|a3;h3"},
        {"apostrophe", "T", 'W', true, "O'Brien ; \"x\"", 1001, -1,
         "a0|<null> O'Brien ; \"x\"|a1;h1 a2|<null> a3|h3"},
    };
    for (const auto& p : przypadki) {
        // The cases write to the same rows, so without this the archive of one would show up in
        // the next. It also empties CF_KONFIG, which the case with no setting relies on.
        seed();
        // The key carries the liability 17 and the posting type W that wplata sets.
        if (p.wart) db_->exec(std::string("insert into CF_KONFIG values ('OB2CF_17_W', '") + p.wart + "')");
        swm::Ksiegowanie k = wplata(p.opis, p.raty, p.kontr);
        k.setTyp(p.typ);
        k.setBiezace(p.biezace);
        swm::Wymiar w;
        w.update(mng::SysID(22), k);
        EXPECT_EQ(stan(), p.wynik) << p.nazwa;
    }
    // Leaving a payment out is not an error: the cases that write nothing report nothing either.
    EXPECT_TRUE(bledy.empty());
}

TEST_F(SwmCfZapis, ArchiveKeepsHistoryAndRunsWithTheNoteAsOneUnit) {
    db_->exec("insert into CF_KONFIG values ('OB2CF_17_W', 'T')");
    // A component without a description keeps its archive (no null concatenation).
    db_->exec("update CF_SKLADNIKI set OPIS = null where ID_KONTA = 7 and ID_SKL = 1");
    // An archive that already holds two entries: the next note must put 'x' in front and keep
    // their order, giving "x;y;z".
    db_->exec("update CF_SKLADNIKI set OPIS = 'x', OPIS_ARCH = 'y;z' where ID_KONTA = 7 and ID_SKL = 3");
    swm::Wymiar w;
    w.update(mng::SysID(22), wplata("n", 1001));
    // Instalment 3001 leads to component 3, while the earlier 1001 changed component 1. The
    // components 0 and 2 stay as seeded.
    w.update(mng::SysID(22), wplata("m", 3001));
    EXPECT_EQ(stan(), "a0|<null> n|h1 a2|<null> m|x;y;z");

    // A note longer than OPIS holds fails the description after both archive statements
    // ran: all three are undone, the error logged and shown, the caller goes on.
    w.update(mng::SysID(22), wplata(std::string(41, 'q'), -1));
    EXPECT_EQ(stan(), "a0|<null> n|h1 a2|<null> m|x;y;z");
    // One failed write-back gives one reported error, although three statements were undone.
    ASSERT_EQ(bledy.size(), 1u);
    // The next write works again.
    w.update(mng::SysID(22), wplata("k", 2001));
    EXPECT_EQ(stan(), "a0|<null> n|h1 k|a2 m|x;y;z");
}

// Inside the caller's transaction the three statements run under a savepoint: the
// description failing after both archive statements undoes those two alone, the caller's
// own work and transaction go on, and the next write-back joins it.
TEST_F(SwmCfZapis, InTheCallersTransactionAFailureUndoesTheWriteBackAlone) {
    db_->exec("insert into CF_KONFIG values ('OB2CF_17_W', 'T')");
    mng::TransactionDB t;
    t.startTransaction();
    t.newQuery()->execSQL("update CF_SKLADNIKI set OPIS = 'przed' where ID_KONTA = 7 and ID_SKL = 0");
    // Made on a query of the caller's transaction, so its statements join that transaction.
    swm::WymiarIntfCF w(t.newQuery());
    // The instalment -1 aims at all components, also component 0, which the caller has just
    // changed. Undoing the write-back must therefore bring back 'przed' and not 'a0'.
    w.update(wplata(std::string(41, 'q'), -1));
    ASSERT_EQ(bledy.size(), 1u);
    // The failure must leave the transaction open; otherwise the next write-back and the commit
    // would have nothing to belong to.
    ASSERT_TRUE(t.isActive());
    w.update(wplata("n", 1001));
    t.commit();
    // Both outcomes show after the commit: the caller's 'przed' with its archive still null, and
    // the second note on component 1 with 'a1' archived before 'h1'.
    EXPECT_EQ(stan(), "przed|<null> n|a1;h1 a2|<null> a3|h3");
    // Still the one error from the failed note, so the second write-back raised none.
    EXPECT_EQ(bledy.size(), 1u);
}

TEST(SwmCfBezTabel, LoaderIsMadeAndItsLoadRaises) {
    TestDatabase db;
    buildSchema(db);
    mng::Manager& m = mng::Manager::getInstance();
    // The error log goes into the test database's own folder.
    m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
    connectManagerToTestLink(m, db);
    // Local fees, property tax of both kinds, vehicle tax.
    for (int system : {22, 4096, 32, 24}) {
        std::unique_ptr<swm::KontaLoaderIntf> l;
        for (const auto& f : swm::InterfacesMan::instance())
            if (f->getSysID().getID() == system) l = f->createKontaLoader();
        ASSERT_TRUE(l) << system;
        EXPECT_ANY_THROW(l->load(mng::PodmiotID(5, 6))) << system;
    }
    // Runs while the database still exists: the local db is destroyed when the test returns, and
    // the manager is connected to it until here.
    releaseManager();
}

}  // namespace
