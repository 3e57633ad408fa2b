// The account service on a real database: opening, new sub-accounts, posting, saving,
// cancelling, instalment balance, storno and removal with its dialogs.
#include "LedgerDb.h"

#include "KontaFixtures.h"
#include "core/CFloat.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/TKontaK.h"
#include "manager/db/StreamDB.h"
#include "ui/Form.h"

using namespace konta;
using kt::d;
using kt::zl;

namespace {

// Each test starts from one register row for system 8 and one account (8, 1) without sub-accounts.
// Rows added with link() and posting() have to be written before Otworz, because the service works
// on what it loaded.
class Service : public LedgerDb {
protected:
    Service() {
        exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, ROK) values (8, 'OBLIGON', " + std::to_string(rok()) + ")");
        exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) values (8, 1)");
    }
    // An automatic posting of the working year on account (8, 1).
    // Due on 15 June of the working year, or in the next year.
    void posting(int id, char typ, double kwota, int rata, int zob, int kk, const std::string& status = "N",
                 bool nastepnyRok = false) {
        // One date serves both DATA_KSG and DATA_WYK. With nastepnyRok only this date moves a year
        // on; the ROK column keeps the working year.
        const std::string data = "'" + std::to_string(rok() + (nastepnyRok ? 1 : 0)) + "-06-15'";
        exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
             "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM) values (" +
             std::to_string(id) + ", " + std::to_string(kk) + ", 1, " + std::to_string(zob) + ", " +
             std::to_string(rok()) + ", '" + typ + "', " + std::to_string(rata) + ", " + core::CFloatText(kwota, 'f', 2) +
             ", " + data + ", " + data + ", 'T', '" + status + "', 8, 'A')");
    }
    // A sub-account takes two rows: its share UDZ_L/UDZ_M in account (8, 1), and the sub-account
    // itself under its liability. Both start with status 'A'.
    void link(int zob, int kk, int l, int m) {
        exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K, UDZ_L, UDZ_M, STATUS) values "
             "(8, 1, " + std::to_string(zob) + ", " + std::to_string(kk) + ", " + std::to_string(l) + ", " +
             std::to_string(m) + ", 'A')");
        exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, STATUS) values (" + std::to_string(zob) + ", " +
             std::to_string(kk) + ", 'A')");
    }
    TLstKsg lista(std::initializer_list<TKsiegowanie> k) {
        TLstKsg l;
        for (const auto& x : k) l.push_back(x);
        return l;
    }
    // A charge as a caller hands it over, still incomplete: id -1 and year 0. Ksieguj and the save
    // supply the real number and the working year, which the posting test reads back from the
    // table.
    TKsiegowanie przypis(double kwota, int rata, core::TDateTime ksg) {
        TKsiegowanie k = kt::ksg(-1, 'P', kwota, rata, d(rok(), 3, 15), true, 3, 100000);
        k.SetDataKsg(ksg);
        k.SetRok(0);
        k.setObWym("A");
        return k;
    }
};

}  // namespace

TEST_F(Service, NewSubAccountWithItsShareIsSavedInOneTransaction) {
    TKontaK s;
    // Before Otworz there is no account to add to, so the call throws and the list of new
    // sub-accounts stays empty.
    EXPECT_THROW(s.NoweKonto(3, "x", 1, 'A'), EKontaKExc);
    EXPECT_TRUE(s.GetNoweKK().empty());
    s.Otworz(TIdKW(8, 1));
    // The 0 stands for the opened account: the share row saved below carries ID_KONTA_W = 1.
    const TKontoK k = s.NoweKonto(3, TWlKont(), "Podatek", 0, 1, 'A');
    EXPECT_EQ(k.GetIdKK(), TIdKK(3, 100000));
    EXPECT_EQ(k.GetOpis(), "Podatek");
    EXPECT_TRUE(k.GetWlasciciele().empty());
    EXPECT_EQ(count("OB_KONTA_K"), 0);  // nothing before the save
    ASSERT_TRUE(s.ZapiszKonta());
    EXPECT_EQ(count("OB_KONTA_K", "ID_ZOBOW = 3 and ID_KONTA_K = 100000 and OPIS = 'Podatek'"), 1);
    EXPECT_EQ(count("OB_KONTA_W", "ID_SYSTEMU = 8 and ID_KONTA_W = 1 and ID_KONTA_K = 100000 and UDZ_L = 1 and "
                                  "UDZ_M = 1 and STATUS = 'A' and DATA_DO is null"),
              1);
    // The date is packed into one number, year * 10000 + month * 100 + day, so 1 January of 2024
    // would read 20240101. The share runs from the first day of the working year.
    EXPECT_EQ(scalar("select extract(year from DATA_OD) * 10000 + extract(month from DATA_OD) * 100 + "
                     "extract(day from DATA_OD) from OB_KONTA_W").toInt(),
              rok() * 10000 + 101);
    // After the save the counter holds the number as confirmed. The cancelled 100001 further down
    // goes to LK_ODDANE instead.
    EXPECT_EQ(scalar("select ZATWIERDZONA from LK_LICZNIKI where KOD_LICZNIKA = 'OBIZ3'").toInt(), 100000);
    EXPECT_EQ(s.GetLiczbaKontK(), 1);
    s.Zamknij();

    // Opened for every account of the system, the account comes from the argument.
    s.Otworz(TIdKW(8, -1));
    // With -1 opened and 0 passed, neither side names an account, so the call is refused.
    EXPECT_THROW(s.NoweKonto(3, TWlKont(), "x", 0, 1, 'A'), core::Exception);
    const TKontoK k2 = s.NoweKonto(3, TWlKont(), "Drugie", 1, 1, 'A');
    EXPECT_EQ(k2.GetIdKK(), TIdKK(3, 100001));
    s.Anuluj();  // drops the rows and gives the number back
    EXPECT_EQ(count("OB_KONTA_K"), 1);
    EXPECT_EQ(count("LK_ODDANE", "KOD_LICZNIKA = 'OBIZ3' and WARTOSC = 100001"), 1);
    s.Zamknij();
}

TEST_F(Service, PostingsAreNumberedCompletedAndSaved) {
    exec("insert into VK_KONFIG (ID_SYSTEMU, KOD, WARTOSC) values (8, 'SK', 'O')");
    link(3, 100000, 1, 1);
    TKontaK s;
    EXPECT_THROW(s.Ksieguj(lista({przypis(10, 1, d(rok(), 3, 1))}), false), EKontaKExc);
    s.Otworz(TIdKW(8, 1));
    // The message matters here as well as the type, so the exception is caught by hand. FAIL()
    // leaves the test if nothing is thrown.
    try {
        s.Ksieguj(TLstKsg(), false);
        FAIL();
    } catch (const core::Exception& e) {
        EXPECT_STREQ(e.what(), "Pusta lista księgowań");
    }
    // A closing date one day after the earliest booking date refuses; the same day posts.
    exec("update VK_REJESTR set DATA_OKR = '" + std::to_string(rok()) + "-03-02' where ID_SYSTEMU = 8");
    try {
        // The earliest date, 1 March, is in the second posting. A check of the first one alone (5
        // March) would let the list pass the closing date of 2 March.
        s.Ksieguj(lista({przypis(10, 1, d(rok(), 3, 5)), przypis(20, 2, d(rok(), 3, 1))}), false);
        FAIL();
    } catch (const core::Exception& e) {
        EXPECT_STREQ(e.what(), "Data księgowania mniejsza od daty zamknięcia okresu sprawozdawczego");
    }
    s.Ksieguj(lista({przypis(10, 1, d(rok(), 3, 5)), przypis(20, 2, d(rok(), 3, 2))}), false);
    ASSERT_TRUE(s.ZapiszKonta());
    EXPECT_EQ(count("OB_KSIEG"), 2);
    // These columns are completed on the way to the table: the charge went in with year 0, and
    // POTWODB repeats DATA_WYK.
    EXPECT_EQ(count("OB_KSIEG", "STATUS = 'O' and ROK = " + std::to_string(rok()) + " and RAZEM = ' ' and "
                                "POTWODB = DATA_WYK and ID_SYSTEMU = 8 and ID_KONTA_W = 1"),
              2);
    // Numbering starts at 1 although two lists were refused before, so a refused list uses up no
    // numbers.
    EXPECT_EQ(scalar("select min(ID_KSG) || '-' || max(ID_KSG) from OB_KSIEG").toString(), "1-2");
    EXPECT_EQ(scalar("select ZATWIERDZONA from LK_LICZNIKI where KOD_LICZNIKA = 'OBIDKS' and ID_SYSTEMU = 8")
                  .toInt(),
              2);
    // link() wrote the share with 'A'; posting on the account turned it to 'K'.
    EXPECT_EQ(count("OB_KONTA_W", "STATUS = 'K'"), 1);
    EXPECT_TRUE(s.GetKWKsg());
    // Cancelled postings leave the database as it was; their numbers stay spent.
    s.Ksieguj(lista({przypis(30, 3, d(rok(), 4, 1))}), false);
    s.Anuluj();
    EXPECT_EQ(count("OB_KSIEG"), 2);
    s.Zamknij();
}

TEST_F(Service, InstalmentBalanceStornoAndWriteOffsKeptForTheNextPosting) {
    link(3, 100000, 1, 1);
    posting(11, 'P', 120, 1, 3, 100000);
    posting(12, 'P', 80, 2, 3, 100000);
    posting(13, 'P', 100, 3, 3, 100000);
    // The one posting with status 'O'. Storno below reverses it and leaves the three with 'N'
    // alone.
    posting(14, 'P', 5, 4, 3, 100000, "O");
    TKontaK s;
    s.Otworz(TIdKW(8, 1));
    EXPECT_EQ(s.GetRata(1), zl(120));
    // Each entry gives the amount its instalment should have. Instalment 1 has 120, so 20 is
    // written off against posting 11; instalment 2 has 80, so 20 is charged; instalment 3 already
    // has 100 and yields nothing; instalment 5 has no charge at all. Four entries therefore give
    // three corrections.
    const TLstKsg korekty = s.BilansRaty(
        lista({przypis(100, 1, 0), przypis(100, 2, 0), przypis(100, 3, 0), przypis(100, 5, 0)}));
    ASSERT_EQ(korekty.size(), 3u);
    EXPECT_EQ(korekty[0].getTyp(), 'O');
    EXPECT_EQ(korekty[0].GetKwota(), zl(20));
    EXPECT_EQ(korekty[0].getKontrKsg(), 11);
    EXPECT_EQ(korekty[1].getTyp(), 'P');
    EXPECT_EQ(korekty[1].GetKwota(), zl(20));
    EXPECT_EQ(korekty[2].getKontrKsg(), 16777215);  // no charge in instalment 5 yet

    // Storno touches the waiting automatic postings only.
    EXPECT_TRUE(s.SaKsg());
    s.Stornuj();
    EXPECT_EQ(count("OB_KSIEG", "STATUS = 'S'"), 1);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG = 14 and STATUS = 'S'"), 1);

    // Write-offs not yet saved survive a following posting.
    s.Odpisz(TIdKK(3, 100000), d(rok(), 6, 15));
    s.Ksieguj(lista({przypis(7, 6, 0)}), false);
    ASSERT_TRUE(s.ZapiszKonta());
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'O'"), 3);
    // One write-off for each charge still standing. Posting 14 was reversed before, so it gets
    // none.
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'O' and KONTRKSG in (11, 12, 13)"), 3);
    EXPECT_EQ(count("OB_KSIEG", "RATA = 6"), 1);
    s.Zamknij();
}

TEST_F(Service, RemovalAsksFirstAndWarnsWhenSharesDoNotMakeOne) {
    // The shares 1/2 + 1/4 + 1/4 make one. Removing sub-account 3 leaves 3/4, which brings up the
    // warning.
    link(0, 1, 1, 2);
    link(0, 2, 1, 4);
    link(0, 3, 1, 4);
    posting(21, 'P', 50, 1, 0, 3, "N", true);
    TKontaK s;
    s.Otworz(TIdKW(8, 1));
    data::ClientDataSet& kw = s.GetListaKont();
    // Usun takes the current row of the list, so the cursor has to be placed first.
    ASSERT_TRUE(kw.Locate("ID_KONTA_K", core::Variant(3)));
    hook.AnswerResult(7);  // No
    EXPECT_FALSE(s.Usun());
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "POTWIERDZENIE");
    EXPECT_EQ(hook.Shown()[0].text, TKontaK::ErrAreKsg);
    EXPECT_EQ(kw.RecordCount(), 3);
    // Answers are queued before the call and used in the order of the dialogs: first the question
    // about postings, then the warning.
    hook.AnswerResult(6);  // Yes
    hook.AnswerResult(1);  // the warning
    EXPECT_TRUE(s.Usun());
    // Shown() keeps the dialogs of the whole test: one from the refused removal and two from this
    // one, so the warning has index 2.
    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(hook.Shown()[2].caption, "OSTRZEŻENIE");
    EXPECT_EQ(hook.Shown()[2].text, "Udział kont nie sumuje się do jedności");
    ASSERT_TRUE(s.ZapiszKonta());
    EXPECT_EQ(count("OB_KONTA_W"), 2);
    EXPECT_EQ(count("OB_KONTA_K", "ID_KONTA_K = 3"), 0);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'O' and KONTRKSG = 21"), 1);  // written off from today
    s.Zamknij();
}

TEST_F(Service, RemovalLeavingSharesThatMakeOneDoesNotWarn) {
    // Here the shares make 5/4, and without sub-account 3 they are 1/2 + 2/4 = 1. The unreduced
    // 2/4 has to be added as a fraction. Sub-account 3 has no postings, so no question comes up
    // either.
    link(0, 1, 1, 2);
    link(0, 2, 2, 4);
    link(0, 3, 1, 4);
    TKontaK s;
    s.Otworz(TIdKW(8, 1));
    ASSERT_TRUE(s.GetListaKont().Locate("ID_KONTA_K", core::Variant(3)));
    EXPECT_TRUE(s.Usun());
    EXPECT_TRUE(hook.Shown().empty());
    // A zero denominator among the shares that stay is refused before anything is deleted.
    exec("update OB_KONTA_W set UDZ_M = 0 where ID_KONTA_K = 2");
    s.Anuluj();
    s.Zamknij();
    // Reopening loads the zero denominator written straight to the table.
    s.Otworz(TIdKW(8, 1));
    // The row to remove is sound; the zero is in sub-account 2, which would stay. All three rows
    // are still listed after the exception, so the earlier removal was undone by Anuluj too.
    ASSERT_TRUE(s.GetListaKont().Locate("ID_KONTA_K", core::Variant(1)));
    EXPECT_THROW(s.Usun(), EZlyUdzial);
    EXPECT_EQ(s.GetListaKont().RecordCount(), 3);
    s.Zamknij();
}
