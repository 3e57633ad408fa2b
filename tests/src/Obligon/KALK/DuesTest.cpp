// The posting data kinds and the dues of an account on a fixture account in a real
// database: balances, order of dues, payment application, interest and splits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../konta/LedgerDb.h"
#include "Obligon/DATA4KSG/DaneKonta.h"
#include "Obligon/KALK/KalkKK.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "data/DataSet.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionMan.h"
#include "utils/kyutils/TMyIni.h"

namespace {

core::TDateTime d(int y, int m, int dd) { return core::EncodeDate(y, m, dd); }
core::Currency zl(const char* t) { return core::Currency::parse(t); }

class Konto : public LedgerDb {
protected:
    Konto() {
        exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, ROK) values (8, 'OBLIGON', 'Księga', 2024)");
        exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NRB, UWAGI) values (8, 120, '1', 'Kowalski')");
        exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) values (1, 'Podatkowe', 'R', 'T', 365)");
        exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (1, '2023-09-07', 15.00, 'R')");
        exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (1, '2023-10-05', 14.50, 'R')");
        zobow(15, 0, "0");
        zobow(3, 2, "0");
        exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, OPIS) values (3, 45, 'Grunty')");
        exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, OPIS) values (15, 7, 'Budynki')");
        exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 120, 3, 45)");
        exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 120, 15, 7)");
        ksg.setIdKW(konta::TIdKW(8, 120));
        ksg.setIdKK(konta::TIdKK(15, 7));
        ksg.SetRok(2024);
        ksg.setBiezace(true);
        ksg.setTyp('W');
        ksg.SetDataKsg(d(2024, 3, 15));
        ksg.SetDataWyk(d(2024, 3, 15));
    }
    ~Konto() override {
        Data4Ksg::DKFactory::zwolnij();
        fkdict::SlZob::zwolnij();
        std::filesystem::remove(kyutils::TMyIni::programIniName());
    }
    void zobow(int id, int zaokr, const std::string& minimum) {
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI) values (" +
             std::to_string(id) + ", 'Z', 'Zobowiązanie', " + std::to_string(zaokr) + ", " + minimum + ", 1)");
    }
    // One posting of the account: type, amount, due date, instalment, status, booking date.
    void ksiegowanie(int id, char typ, const std::string& kwota, const std::string& dataWyk, int rata = 1,
                     const std::string& status = "N", const std::string& dataKsg = "2024-01-10",
                     const std::string& vat = "NULL", int zobowW = 0, int zob = 15, int kk = 7) {
        exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
             "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, STAWKA_VAT, ID_ZOBOW_W, ID_RATY) values (" +
             std::to_string(id) + ", " + std::to_string(kk) + ", 120, " + std::to_string(zob) + ", 2024, '" + typ +
             "', " + std::to_string(rata) + ", " + kwota + ", '" + dataKsg + "', '" + dataWyk + "', 'T', '" + status +
             "', 8, " + vat + ", " + std::to_string(zobowW) + ", 0)");
    }
    std::vector<std::string> kolumna(data::DataSet& ds, const char* pole) {
        std::vector<std::string> w;
        for (ds.First(); !ds.Eof(); ds.Next()) w.push_back(ds.FieldByName(pole).AsString());
        return w;
    }
    static Data4Ksg::IDaneKonta& rodzaj(const char* n) { return *Data4Ksg::DKFactory::instance().get(n); }

    konta::TKsiegowanie ksg;
};

TEST_F(Konto, DataKindsBalanceTheAccountAndFilterTheirViews) {
    ksiegowanie(1, 'P', "100.00", "2024-02-15");
    ksiegowanie(2, 'P', "50.00", "2024-03-15", 2);
    ksiegowanie(3, 'O', "30.00", "2024-02-20", 1, "N", "2024-02-20");  // written off
    ksiegowanie(4, 'P', "40.00", "2024-03-31", 3, "O");               // waiting
    ksiegowanie(5, 'P', "25.00", "2024-03-31", 3, "N", "2024-04-01");  // booked later
    ksiegowanie(6, 'P', "99.00", "2024-01-31", 1, "S");               // reversed

    Data4Ksg::IDaneKonta& all = rodzaj("AllKsg");
    all.open(ksg, 1);
    EXPECT_EQ(all.dataSet().RecordCount(), 6);
    for (data::DataSet& ds = all.dataSet(); !ds.Eof(); ds.Next()) EXPECT_TRUE(ds.FieldByName("BILANS").AsCurrency().isZero());

    Data4Ksg::IDaneKonta& nal = rodzaj("ListaNal");
    nal.open(ksg, 1);
    EXPECT_EQ(kolumna(nal.dataSet(), "ID_KSG"), (std::vector<std::string>{"1", "2", "4", "5"}));
    EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), (std::vector<std::string>{"70", "50", "40", "25"}));
    // The "AllKsg" rows under the view carry what it set; the others keep 0.
    data::DataSet& a = rodzaj("AllKsg").dataSet();
    ASSERT_TRUE(a.Locate("ID_KSG", core::Variant(1)));
    EXPECT_EQ(a.FieldByName("BILANS").AsCurrency(), zl("70"));
    ASSERT_TRUE(a.Locate("ID_KSG", core::Variant(6)));
    EXPECT_TRUE(a.FieldByName("BILANS").AsCurrency().isZero());

    Data4Ksg::IDaneKonta& kontr = rodzaj("KontrKsg");
    kontr.open(ksg, 1);  // candidates of a current payment: current charges and payments
    EXPECT_EQ(kolumna(kontr.dataSet(), "ID_KSG"), (std::vector<std::string>{"1", "2", "4", "5"}));
    Data4Ksg::IDaneKonta& akt = rodzaj("ActKsg");
    akt.open(ksg, 1);
    EXPECT_EQ(akt.dataSet().RecordCount(), 5);  // no reversed posting

    Data4Ksg::IDaneKonta& zal = rodzaj("ListaZal");
    zal.open(ksg, 1);
    EXPECT_EQ(kolumna(zal.dataSet(), "ID_KSG"), (std::vector<std::string>{"1", "2"}));

    Data4Ksg::IDaneKonta& k2w = rodzaj("K2W");
    k2w.open(ksg, 1);
    ASSERT_EQ(k2w.dataSet().RecordCount(), 2);
    ASSERT_TRUE(k2w.dataSet().Locate("ID_ZOBOW", core::Variant(3)));
    EXPECT_EQ(k2w.fieldByName("KONTO_W").AsString(), "8-120");
    EXPECT_EQ(k2w.fieldByName("KONTO_K").AsString(), "3-45");
    EXPECT_EQ(k2w.fieldByName("OPIS_KW").AsString(), "Kowalski");
    try {
        k2w.open(ksg, 2);
        ADD_FAILURE();
    } catch (const core::Exception& e) {
        EXPECT_EQ(e.message(), "Zły _Wybor w  DKKK2KW::open");
    }
    EXPECT_EQ(Data4Ksg::DKFactory::instance().get("listanal"), nullptr);
}

// Each open reads the account again: what another connection committed in between shows,
// whether it adds a row, changes one in place or removes one; and the rows of one open are
// not those of the next, so each list keeps the balances it wrote.
TEST_F(Konto, EveryOpenShowsWhatWasCommittedSinceAndEachListKeepsItsBalances) {
    ksiegowanie(1, 'P', "100.00", "2024-02-15");
    ksiegowanie(2, 'W', "30.00", "2024-02-20", 1, "N", "2024-02-20");
    Data4Ksg::IDaneKonta& nal = rodzaj("ListaNal");
    struct Krok {
        const char* zmiana;
        const char* sql;
        std::vector<std::string> id, bilans;
    };
    const std::vector<Krok> kroki{
        {"as written", nullptr, {"1"}, {"70"}},
        {"the payment's amount changed in place", "update OB_KSIEG set KWOTA = 40 where ID_KSG = 2", {"1"}, {"60"}},
        {"a charge added",
         "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, DATA_WYK, "
         "BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY) values (3, 7, 120, 15, 2024, 'P', 2, 20, '2024-01-10', "
         "'2024-03-01', 'T', 'N', 8, 0, 0)",
         {"1", "3"},
         {"60", "20"}},
        {"the payment cancelled", "update OB_KSIEG set STATUS = 'S' where ID_KSG = 2", {"1", "3"}, {"100", "20"}},
        {"the charge removed", "delete from OB_KSIEG where ID_KSG = 3", {"1"}, {"100"}},
        {"nothing changed", nullptr, {"1"}, {"100"}},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.zmiana);
        if (k.sql) exec(k.sql);  // the fixture's own connection, not the program's
        nal.open(ksg, 1);
        EXPECT_EQ(kolumna(nal.dataSet(), "ID_KSG"), k.id);
        EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), k.bilans);
    }

    // The arrears of a later booking date take the charge booked after the first one.
    ksiegowanie(4, 'P', "25.00", "2024-03-01", 2, "N", "2024-04-01");
    Data4Ksg::IDaneKonta& zal = rodzaj("ListaZal");
    zal.open(ksg, 1);
    EXPECT_EQ(kolumna(zal.dataSet(), "ID_KSG"), (std::vector<std::string>{"1"}));
    konta::TKsiegowanie pozniej(ksg);
    pozniej.SetDataKsg(d(2024, 4, 2));
    zal.open(pozniej, 1);
    EXPECT_EQ(kolumna(zal.dataSet(), "ID_KSG"), (std::vector<std::string>{"1", "4"}));

    // Another list over the same rows writes its own balances: the first keeps its own, and
    // "AllKsg" opened again starts from 0.00.
    nal.open(ksg, 1);
    EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), (std::vector<std::string>{"100", "25"}));
    Data4Ksg::IDaneKonta& winien = rodzaj("ListaAllWinien");
    winien.open(ksg, 1);
    EXPECT_EQ(kolumna(winien.dataSet(), "BILANS"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), (std::vector<std::string>{"100", "25"}));
    Data4Ksg::IDaneKonta& all = rodzaj("AllKsg");
    all.open(ksg, 1);
    EXPECT_EQ(kolumna(all.dataSet(), "BILANS"), (std::vector<std::string>{"0", "0", "0"}));
}

// Writes of the program's own connection and of another one between opens: the rows each
// open gives (all columns, in their order) are those a fresh single read gives, and the
// amounts are those written.
TEST_F(Konto, RowsAfterWritesAreThoseOfAFreshRead) {
    for (int i = 1; i <= 12; ++i) ksiegowanie(i, i % 3 ? 'P' : 'W', std::to_string(i) + ".25", "2024-02-15", i % 4 + 1);
    auto programem = [](const std::string& sql, bool zatwierdz) {
        mng::QueryDB q;
        mng::TransactionMan<mng::QueryDB> t(q, 'D');
        q.execSQL(sql);
        if (zatwierdz) t.commit();  // otherwise rolled back
    };
    const std::string wstaw = "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, "
                              "DATA_KSG, DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY) values (";
    auto nowa = [&](int id, const char* kwota, int system = 8) {
        return wstaw + std::to_string(id) + ", 7, 120, 15, 2024, 'W', 1, " + kwota + ", '2024-03-01', '2024-03-01', "
               "'T', 'N', " + std::to_string(system) + ", 0, 0)";
    };
    struct Krok {
        const char* zmiana;
        std::vector<std::pair<std::string, bool>> programu;  // statement, committed
        const char* inne;                                    // another connection's, after them
        long long groszeRazem;                               // KWOTA of all rows, in grosze
        bool powiedziane = false;                            // the program tells "AllKsg" it wrote
    };
    // 1.25 + ... + 12.25 = 81.00
    const std::vector<Krok> kroki{
        {"nothing written", {}, nullptr, 8100},
        {"the program's posting", {{nowa(13, "5.10"), true}}, nullptr, 8610},
        {"the program's posting, then another connection's change",
         {{nowa(14, "1.01"), true}},
         "update OB_KSIEG set KWOTA = 2.50 where ID_KSG = 2",
         8610 + 101 + 25},
        {"the program's posting told, then another connection's change",
         {{nowa(18, "0.50"), true}},
         "update OB_KSIEG set KWOTA = 3.50 where ID_KSG = 2",
         8736 + 50 + 100,
         true},
        {"a write told that wrote nothing", {}, nullptr, 8886, true},
        {"a write that changes other rows too",
         {{"update OB_KSIEG set STATUS = 'O', KWOTA = KWOTA + 1 where ID_KSG in (3, 4, 5)", true}},
         nullptr,
         8886 + 300},
        {"a cancelled posting", {{nowa(15, "99.99"), false}}, nullptr, 9186},
        {"a row removed and another added in its place",
         {{"delete from OB_KSIEG where ID_KSG = 6", true}, {nowa(16, "0.07"), true}},
         nullptr,
         9186 - 625 + 7},
        {"the program's posting and another connection's removal",
         {{nowa(17, "3.00"), true}},
         "delete from OB_KSIEG where ID_KSG = 1",
         8568 + 300 - 125},
        {"the same posting id twice", {{nowa(17, "0.01"), true}}, nullptr, 8743 + 1},
        {"every row changed", {{"update OB_KSIEG set KWOTA = KWOTA * 2 where ID_KSG > 1", true}}, nullptr, 8744 * 2},
        {"nothing written again", {}, nullptr, 17488},
        {"two rows next to each other removed", {{"delete from OB_KSIEG where ID_KSG in (7, 8)", true}}, nullptr,
         17488 - 1450 - 1650},
    };
    Data4Ksg::IDaneKonta& all = rodzaj("AllKsg");
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.zmiana);
        for (const auto& [sql, zatwierdz] : k.programu) programem(sql, zatwierdz);
        if (k.powiedziane) static_cast<Data4Ksg::DKAllKsg&>(all).zapisano();
        if (k.inne) exec(k.inne);
        all.open(ksg, 1);
        Data4Ksg::DKAllKsg swiezy(false);
        swiezy.open(ksg, 1);
        data::DataSet& a = all.dataSet();
        data::DataSet& b = swiezy.dataSet();
        ASSERT_EQ(a.RecordCount(), b.RecordCount());
        long long grosze = 0;
        for (a.First(), b.First(); !b.Eof(); a.Next(), b.Next()) {
            ASSERT_FALSE(a.Eof());
            for (int c = 0; c < b.FieldCount(); ++c)
                EXPECT_EQ(a.Fields(c).AsString(), b.FieldByName(a.Fields(c).FieldName()).AsString())
                    << a.Fields(c).FieldName() << " of " << b.FieldByName("ID_KSG").AsString();
            EXPECT_EQ(a.FieldCount(), b.FieldCount());
            grosze += a.FieldByName("KWOTA").AsCurrency().raw() / 100;
        }
        EXPECT_EQ(grosze, k.groszeRazem);
    }
}

// Opens inside the program's own open transaction give what a fresh read gives there, the
// same row written twice by it too (its version stays that transaction's), and the rows as
// committed once it is rolled back.
TEST_F(Konto, OpensInsideTheProgramsTransactionAreThoseOfAFreshRead) {
    ksiegowanie(1, 'P', "100.00", "2024-02-15");
    Data4Ksg::IDaneKonta& all = rodzaj("AllKsg");
    all.open(ksg, 1);
    auto zgodne = [&](const char* krok) {
        SCOPED_TRACE(krok);
        all.open(ksg, 1);
        Data4Ksg::DKAllKsg swiezy(false);
        swiezy.open(ksg, 1);
        const auto kwoty = kolumna(swiezy.dataSet(), "KWOTA");
        EXPECT_EQ(kolumna(all.dataSet(), "KWOTA"), kwoty);
        return kwoty;
    };
    mng::QueryDB q;
    {
        mng::TransactionMan<mng::QueryDB> t(q, 'D');
        ASSERT_TRUE(t.owns());
        q.execSQL("update OB_KSIEG set KWOTA = 80 where ID_KSG = 1");
        zgodne("written");
        q.execSQL("update OB_KSIEG set KWOTA = 60 where ID_KSG = 1");
        zgodne("written again");
        q.execSQL("update OB_KSIEG set KWOTA = 40 where ID_KSG = 1");
        zgodne("and again");
    }  // rolled back
    EXPECT_EQ(zgodne("rolled back"), (std::vector<std::string>{"100"}));
    {
        mng::TransactionMan<mng::QueryDB> t(q, 'D');
        q.execSQL("update OB_KSIEG set KWOTA = 70 where ID_KSG = 1");
        zgodne("written before its commit");
        t.commit();
    }
    EXPECT_EQ(zgodne("committed"), (std::vector<std::string>{"70"}));
}

// One computation takes one read: a commit between its opens shows at the first open after.
TEST_F(Konto, OneComputationOneReadTheNextOneSeesTheCommit) {
    ksiegowanie(1, 'P', "100.00", "2024-02-15");
    Data4Ksg::IDaneKonta& nal = rodzaj("ListaNal");
    {
        const Data4Ksg::DKAllKsg::JedenOdczyt jeden;
        nal.open(ksg, 1);
        EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), (std::vector<std::string>{"100"}));
        ksiegowanie(2, 'W', "30.00", "2024-02-20", 1, "N", "2024-02-20");
        nal.open(ksg, 1);
        EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), (std::vector<std::string>{"100"}));
    }
    nal.open(ksg, 1);
    EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), (std::vector<std::string>{"70"}));
    {
        const Data4Ksg::DKAllKsg::JedenOdczyt jeden;
        exec("update OB_KSIEG set KWOTA = 45 where ID_KSG = 2");
        nal.open(ksg, 1);  // the first open of a computation asks
        EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), (std::vector<std::string>{"55"}));
        // The program's own write, told, is read by the next open of the same computation.
        exec("update OB_KSIEG set KWOTA = 50 where ID_KSG = 2");
        static_cast<Data4Ksg::DKAllKsg&>(rodzaj("AllKsg")).zapisano();
        nal.open(ksg, 1);
        EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), (std::vector<std::string>{"50"}));
    }
}

// The arrears are balanced when first read, from the rows and dates of their open: what is
// committed after it, the kinds opened after it and a later open of the other date do not
// show in what that open gives, and an open never read leaves the next one right.
TEST_F(Konto, TheArrearsAreThoseOfTheirOpenWhenReadLater) {
    ksiegowanie(1, 'P', "100.00", "2024-02-15");
    ksiegowanie(2, 'W', "30.00", "2024-02-20", 1, "N", "2024-02-20");
    ksiegowanie(3, 'P', "25.00", "2024-03-01", 2, "N", "2024-04-01");
    Data4Ksg::IDaneKonta& zal = rodzaj("ListaZal");
    Data4Ksg::IDaneKonta& nal = rodzaj("ListaNal");
    zal.open(ksg, 1);
    exec("update OB_KSIEG set KWOTA = 50 where ID_KSG = 2");  // another connection
    nal.open(ksg, 1);
    EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), (std::vector<std::string>{"50", "25"}));
    EXPECT_EQ(kolumna(zal.dataSet(), "ID_KSG"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(kolumna(zal.dataSet(), "BILANS"), (std::vector<std::string>{"70"}));
    EXPECT_EQ(kolumna(nal.dataSet(), "BILANS"), (std::vector<std::string>{"50", "25"}));

    // Opened for the later date and not read, then for the first one again: the read gives
    // the first date's arrears on the rows as now committed.
    konta::TKsiegowanie pozniej(ksg);
    pozniej.SetDataKsg(d(2024, 4, 2));
    zal.open(pozniej, 1);
    zal.open(ksg, 1);
    EXPECT_EQ(kolumna(zal.dataSet(), "BILANS"), (std::vector<std::string>{"50"}));
    zal.open(pozniej, 1);
    EXPECT_EQ(kolumna(zal.dataSet(), "BILANS"), (std::vector<std::string>{"50", "25"}));
    zal.close();
    EXPECT_FALSE(zal.dataSet().Active());
}

TEST_F(Konto, DuesInTheirFixedOrderAndPaidInIt) {
    ksiegowanie(1, 'P', "10.00", "2020-03-01", 1, "N", "2024-01-10", "'A'", 2);
    ksiegowanie(2, 'P', "20.00", "2020-04-01", 2, "N", "2024-01-10", "'A'", 2);
    ksiegowanie(3, 'P', "30.00", "2019-01-01", 3, "N", "2024-01-10", "'A'", 3);
    ksiegowanie(4, 'P', "40.00", "2018-01-01", 4, "N", "2024-01-10", "'B'", 1);
    ksiegowanie(5, 'P', "5.00", "2018-01-01", 4, "N", "2024-01-10", "'B'", 1, 3, 45);
    kalk::KalkKK k;
    k.open(ksg);
    k.load(konta::TIdKK(-1, -1), 0, 0);
    std::vector<int> raty;
    for (auto& [klucz, item] : k) raty.push_back(klucz.getRata());
    EXPECT_EQ(raty, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(k.getNal(konta::TIdKK(-1, -1)), zl("105"));
    EXPECT_EQ(k.getNal(konta::TIdKK(3, 45)), zl("5"));
    EXPECT_EQ(k.getMinRata(konta::TIdKK(3, 45)), 4);
    EXPECT_EQ(k.getMinRata(konta::TIdKK(3, -1)), 1);  // one id set: every due counts
    EXPECT_EQ(k.getMinIdKsg(konta::TIdKK(3, 45)), 5);
    EXPECT_EQ(k.getMinIdKsg(konta::TIdKK(99, 1)), 999999999);
    EXPECT_EQ(k.getIdZobow(), 3);
    EXPECT_EQ(k.getIdKK(15), konta::TIdKK(15, 7));
    EXPECT_EQ(k.getIdKK(77), konta::TIdKK(-1, -1));

    k.setWplata(zl("52.50"));  // 10 + 20 + 22.50 of the third
    std::vector<core::Currency> wplaty;
    for (auto& [klucz, item] : k) wplaty.push_back(item.getWplata());
    EXPECT_EQ(wplaty, (std::vector<core::Currency>{zl("10"), zl("20"), zl("22.50"), zl("0")}));
    EXPECT_TRUE(k.getReszta().isZero());
    k.setWplata(zl("200"));
    EXPECT_EQ(k.getReszta(), zl("95"));
    EXPECT_EQ(k.getWplata(konta::TIdKK(3, -1)), zl("5"));

    kalk::KalkKK::M_Key klucz;
    klucz.setDataWyk(d(2018, 1, 1));
    klucz.setRata(4);
    klucz.setStatus("N");
    klucz.setIdZobowW(1);
    klucz.setIdRaty(0);
    klucz.setStawkaVat('B');
    EXPECT_NE(k.getItem(klucz), k.end());
    klucz.setStatus("n");
    EXPECT_EQ(k.getItem(klucz), k.end());
}

TEST_F(Konto, ABlankVatLetterCountsOnlyInTheArrears) {
    ksiegowanie(1, 'P', "10.00", "2024-02-15", 1, "N", "2024-01-10", "'A'");
    ksiegowanie(2, 'P', "20.00", "2024-02-15", 2, "N", "2024-01-10", "' '");
    kalk::KalkKK k;
    k.open(ksg);
    k.load(konta::TIdKK(-1, -1), 0, 0);
    EXPECT_EQ(k.begin()->first.getStawkaVat(), 'A');
    EXPECT_EQ(std::next(k.begin())->first.getStawkaVat(), 'U');
    k.loadZal(konta::TIdKK(-1, -1));
    EXPECT_EQ(k.begin()->first.getStawkaVat(), ' ');
    kalk::KalkKK::M_Key klucz = k.begin()->first;
    klucz.setDataWyk(klucz.getDataWyk() + 0.5);
    EXPECT_EQ(k.getItem(klucz), k.end());
}

TEST_F(Konto, AnAccountWithoutDuesAnswersItsSentinels) {
    ksg.setIdKW(konta::TIdKW(8, 121));  // no sub-accounts, no postings
    kalk::KalkKK k;
    k.open(ksg);
    k.load(konta::TIdKK(-1, -1), 0, 0);
    const konta::TIdKK wszystkie(-1, -1);
    EXPECT_EQ(k.getMinRata(wszystkie), 0);
    EXPECT_EQ(k.getMaxRata(wszystkie), 0);
    EXPECT_EQ(k.getMinDataWyk(wszystkie), d(9999, 12, 31));
    EXPECT_EQ(k.getMinDataWykRat("~", 0, 0), d(9999, 12, 31));
    EXPECT_EQ(k.getMinIdKsg(wszystkie), 999999999);
    EXPECT_EQ(k.getIdZobow(), 14);
    EXPECT_EQ(k.getIdKK(0), konta::TIdKK(-1, -1));
    k.setWplata(zl("12.00"));
    EXPECT_EQ(k.getReszta(), zl("12.00"));
    EXPECT_EQ(k.getWplOdsDist().naleznosc, zl("12.00"));
    const kalk::WplOds w = k.getWplOds(zl("7.00"));
    EXPECT_EQ(w.naleznosc, zl("7.00"));
    EXPECT_TRUE(w.odsetki.isZero());
}

TEST_F(Konto, TotalsByStatusAndTheEarliestDueOfInstalments) {
    ksiegowanie(1, 'P', "100.00", "2024-02-15", 1);
    ksiegowanie(2, 'P', "40.00", "2024-01-31", 2, "O");
    ksiegowanie(3, 'P', "60.00", "2024-03-31", 3);
    kalk::KalkKK k;
    k.open(ksg);
    EXPECT_EQ(k.getCalaNal("~"), zl("200"));
    EXPECT_EQ(k.getCalaNal("O"), zl("40"));
    // Owed amounts: the charges are not among the payments and write-offs; a waiting one
    // counts in full.
    EXPECT_TRUE(k.getCaleWinien("N").isZero());
    EXPECT_EQ(k.getCaleWinien("~"), zl("40"));
    EXPECT_EQ(k.getMinDataWykRat("~", 0, 0), d(2024, 1, 31));
    EXPECT_EQ(k.getMinDataWykRat("N", 0, 0), d(2024, 2, 15));
    EXPECT_EQ(k.getMinDataWykRat("~", 3, 0), d(2024, 3, 31));
    k.load(konta::TIdKK(-1, -1), 2, 3);
    EXPECT_EQ(k.getMinRata(konta::TIdKK(-1, -1)), 2);
    EXPECT_EQ(k.getNal(konta::TIdKK(-1, -1)), zl("100"));
}

TEST(DueSplit, APartlyCoveredDueIsSplitInProportion) {
    struct Case {
        std::vector<const char*> czesci;
        const char* kwota;
        std::vector<const char*> wplaty;
    };
    for (const Case& c : {Case{{"10.00", "10.00", "10.00"}, "10.00", {"4", "3", "3"}},
                          Case{{"10.50", "10.00"}, "10.00", {"5", "5"}},
                          Case{{"100.00", "50.00"}, "60.00", {"40", "20"}}}) {
        kalk::KalkKK::M_Item item;
        int id = 1;
        for (const char* k : c.czesci) item.czesci[id++].setKwota(zl(k));
        core::Currency r = zl(c.kwota);
        item.setWplata(r);
        EXPECT_TRUE(r.isZero());
        std::vector<core::Currency> w, oczekiwane;
        for (auto& [i, cz] : item.czesci) w.push_back(cz.getWplata());
        for (const char* t : c.wplaty) oczekiwane.push_back(zl(t));
        EXPECT_EQ(w, oczekiwane) << c.kwota;
    }
    kalk::KalkKK::M_Item item;
    item.czesci[1].setKwota(zl("10"));
    core::Currency ujemna = zl("-1");
    EXPECT_THROW(item.setWplata(ujemna), core::Exception);
}

// The Minister of Finance's rule for tax arrears in exact integers (see the engine's test):
// 10 000.00 x (15.00 % x 19 + 14.50 % x 163 days) / 365 = 725.62 -> 726 zł.
TEST_F(Konto, InterestOnOneDueIsTheTaxArrearsFormula) {
    const long long licznik = 1000000LL * (1500LL * 19 + 1450LL * 163), mianownik = 10000LL * 365;
    const long long zlote = (licznik + mianownik * 50) / (mianownik * 100);
    ksiegowanie(1, 'P', "10000.00", "2023-09-15");
    kalk::KalkKK k;
    k.open(ksg);
    k.load(konta::TIdKK(-1, -1), 0, 0);
    EXPECT_EQ(k.getNalOds(konta::TIdKK(-1, -1)), core::Currency::fromInt(zlote));
    EXPECT_TRUE(k.getOds().isZero());  // nothing paid yet
    // The account's interest counts from the due date itself (one day more, at 15.00 %),
    // unrounded for a liability rounded to whole złoty.
    EXPECT_EQ(k.getOdsZKonta(), zl("729.726"));
}

// Interest of a liability rounded to whole złoty is rounded once, by the dues: 156.19 at
// 8 % for a year is 12.4952, so 12.00 (rounded to grosze first it would be 12.50, then 13).
TEST_F(Konto, InterestRoundedToWholeZlotyIsRoundedOnce) {
    exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) values (8, 'Umowne', 'R', 'T', 365)");
    exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (8, '2000-01-01', 8.00, 'R')");
    exec("update VK_ZOBOW set ODSETKI = 8 where ID_ZOBOW = 15");
    ksg.SetDataWyk(d(2021, 12, 31));
    ksiegowanie(1, 'P', "156.19", "2020-12-31");
    // 15619 grosze x 8 / 100 = 1249.52 grosze; to whole złoty, half up.
    const long long zlote = (15619LL * 8 + 50 * 100) / (100 * 100);
    kalk::KalkKK k;
    k.open(ksg);
    k.load(konta::TIdKK(-1, -1), 0, 0);
    EXPECT_EQ(k.getNalOds(konta::TIdKK(-1, -1)), core::Currency::fromInt(zlote));
    const kalk::WplOds w = k.getWplOds(zl("200"));
    EXPECT_EQ(w.naleznosc, zl("156.19"));
    EXPECT_EQ(w.odsetki, core::Currency::fromInt(zlote));
}

TEST_F(Konto, MinimumInterestAndPaymentSplits) {
    exec("update VK_ZOBOW set ZAOKR = 2, ODSETKI_OD = 10.00 where ID_ZOBOW = 15");
    ksiegowanie(1, 'P', "100.00", "2023-12-31", 1);  // 75 days at 14.50 %: 2.98 (3.02 from the due date)
    ksiegowanie(2, 'P', "1000.00", "2023-12-31", 2);  // 29.79 (30.19)
    ksiegowanie(3, 'P', "50.00", "2024-03-15", 3);    // due today: none (0.02 for the account)
    kalk::KalkKK k;
    k.open(ksg);
    k.load(konta::TIdKK(-1, -1), 0, 0);
    EXPECT_EQ(k.getNalOds(konta::TIdKK(-1, -1)), zl("29.79"));
    {
        // An instalment whose interest equals the minimum is dropped.
        exec("update VK_ZOBOW set ODSETKI_OD = 29.79 where ID_ZOBOW = 15");
        fkdict::SlZob::zwolnij();
        kalk::KalkKK rowne;
        rowne.open(ksg);
        rowne.load(konta::TIdKK(-1, -1), 0, 0);
        EXPECT_TRUE(rowne.getNalOds(konta::TIdKK(-1, -1)).isZero());
        exec("update VK_ZOBOW set ODSETKI_OD = 10.00 where ID_ZOBOW = 15");
        fkdict::SlZob::zwolnij();
    }

    const kalk::WplOds w = k.getWplOds(zl("2000"));
    EXPECT_EQ(w.naleznosc, zl("1150"));
    EXPECT_EQ(w.odsetki, zl("29.79"));
    k.setWplata(zl("1100"));
    const kalk::WplOds dist = k.getWplOdsDist();
    EXPECT_EQ(dist.naleznosc + dist.odsetki, zl("1100"));
    EXPECT_TRUE(dist.odsetki > core::Currency());

    // With "Pomijanie odsetek" the account total decides, and an equal total is dropped.
    exec("update VK_ZOBOW set ODSETKI_OD = 33.23 where ID_ZOBOW = 15");
    kyutils::TMyIni().writeInteger("ZAAWANSOWANE", "Pomijanie odsetek", 1);
    fkdict::SlZob::zwolnij();
    kalk::KalkKK p;
    p.open(ksg);
    p.load(konta::TIdKK(-1, -1), 0, 0);
    ASSERT_TRUE(p.getPomijanie());
    EXPECT_EQ(p.getOdsZKonta(), zl("33.23"));
    EXPECT_TRUE(p.getNalOds(konta::TIdKK(-1, -1)).isZero());
}


// Interest in grosze from a rate table in basis points, counted in whole days from od to
// do_ (both included), rounded half up to the grosz once at the end.
struct Stopa {
    core::TDateTime od;
    long long bp;
};
long long odsetkiGr(long long grosze, core::TDateTime od, core::TDateTime do_, const std::vector<Stopa>& stopy) {
    long long suma = 0;  // grosze x basis points x days
    for (std::size_t i = 0; i < stopy.size(); ++i) {
        const core::TDateTime pocz = std::max(od, stopy[i].od);
        const core::TDateTime kon = i + 1 < stopy.size() ? std::min(do_, stopy[i + 1].od - 1) : do_;
        if (kon >= pocz) suma += grosze * stopy[i].bp * static_cast<long long>(kon - pocz + 1);
    }
    const long long mian = 10000LL * 365;
    return (suma + mian / 2) / mian;
}

// Paid and written-off charges are not open dues: they bear no interest and take no new
// payment. Charges of liability 3 (to the grosz, no minimum) in 2010 at the tax rate of
// 10.00 % in force all year; computed on 2010-12-31.
TEST_F(Konto, DuesPaidOrWrittenOffAreNotOpen) {
    const std::vector<Stopa> stopy{{d(2009, 6, 25), 1000}, {d(2011, 1, 20), 1050}};
    exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (1, '2009-06-25', 10.00, 'R')");
    exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (1, '2011-01-20', 10.50, 'R')");
    struct Ksg {
        int id;
        char typ;
        long long grosze;
        core::TDateTime dataWyk;
        int kontr;  // the charge a payment or write-off names
    };
    struct Due {
        long long grosze;
        core::TDateTime dataWyk;
    };
    struct Case {
        const char* nazwa;
        std::vector<Ksg> ksiegowania;
        std::vector<Due> otwarte;      // what is still open
        std::vector<Due> przedWplatami;  // the dues before payments (net of write-offs)
    };
    const std::vector<Case> cases{
        {"paid in full on its due date by a payment naming it",
         {{1, 'P', 100000, d(2010, 3, 15), 0}, {2, 'W', 100000, d(2010, 3, 15), 1}},
         {},
         {{100000, d(2010, 3, 15)}}},
        {"paid in full, and a second charge paid in part",
         {{1, 'P', 100000, d(2010, 3, 15), 0},
          {2, 'W', 100000, d(2010, 3, 15), 1},
          {3, 'P', 50000, d(2010, 5, 15), 0},
          {4, 'W', 20000, d(2010, 6, 1), 3}},
         {{30000, d(2010, 5, 15)}},
         {{100000, d(2010, 3, 15)}, {50000, d(2010, 5, 15)}}},
        {"written off in part and paid in part",
         {{1, 'P', 40000, d(2010, 4, 15), 0}, {2, 'O', 10000, d(2010, 5, 1), 1}, {3, 'W', 10000, d(2010, 6, 1), 1}},
         {{20000, d(2010, 4, 15)}},
         {{30000, d(2010, 4, 15)}}},
    };
    ksg.SetRok(2010);
    ksg.setIdKK(konta::TIdKK(3, 45));
    ksg.SetDataKsg(d(2010, 12, 31));
    ksg.SetDataWyk(d(2010, 12, 31));
    const konta::TIdKK wszystkie(-1, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        exec("delete from OB_KSIEG");
        for (const Ksg& k : c.ksiegowania)
            exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                 "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY, KONTRKSG) values (" +
                 std::to_string(k.id) + ", 45, 120, 3, 2010, '" + k.typ + "', " + std::to_string(k.id) + ", " +
                 std::to_string(k.grosze) + " / 100.00, '" + core::FormatDateTime("yyyy-mm-dd", k.dataWyk) + "', '" +
                 core::FormatDateTime("yyyy-mm-dd", k.dataWyk) + "', 'T', 'N', 8, 3, 0, " + std::to_string(k.kontr) +
                 ")");
        long long otwarte = 0, odsetki = 0, naKoncie = 0;
        for (const Due& n : c.otwarte) {
            otwarte += n.grosze;
            odsetki += odsetkiGr(n.grosze, n.dataWyk + 1, ksg.GetDataWyk(), stopy);
        }
        for (const Due& n : c.przedWplatami) naKoncie += odsetkiGr(n.grosze, n.dataWyk, ksg.GetDataWyk(), stopy);

        kalk::KalkKK k;
        k.open(ksg);
        k.load(wszystkie, 0, 0);
        EXPECT_EQ(k.getNal(wszystkie).raw(), otwarte * 100);
        EXPECT_EQ(k.getNalOds(wszystkie).raw(), odsetki * 100);
        EXPECT_EQ(k.getOdsZKonta().raw(), naKoncie * 100);
        EXPECT_EQ(k.getCalaNal("~").raw(), otwarte * 100);
        // A new payment of 100.00 goes onto the open dues only.
        k.setWplata(zl("100.00"));
        const long long naDlug = std::min<long long>(otwarte, 10000);
        EXPECT_EQ(k.getWplata().raw(), naDlug * 100);
        EXPECT_EQ(k.getReszta().raw(), (10000 - naDlug) * 100);
        for (auto& [klucz, item] : k) EXPECT_LE(item.getWplata(), item.getKwota());
        // The arrears as at the computation date hold the same open dues.
        k.loadZal(wszystkie);
        EXPECT_EQ(k.getNal(wszystkie).raw(), otwarte * 100);
        // The counter-posting candidates of a payment show what is still open.
        Data4Ksg::IDaneKonta& kontr = rodzaj("KontrKsg");
        kontr.open(ksg, 1);
        core::Currency bilans;
        for (data::DataSet& ds = kontr.dataSet(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("TYP").AsString() == "P") bilans += ds.FieldByName("BILANS").AsCurrency();
        EXPECT_EQ(bilans.raw(), otwarte * 100);
    }
}

}  // namespace
