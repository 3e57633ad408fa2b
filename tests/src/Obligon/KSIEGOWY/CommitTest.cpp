// The method-1 distribution and its commit on a real database: the rows a commit writes,
// interest spread over the liabilities paid, retried inserts, a failed write that gives
// every reserved value back, and the hand-off to the register's current document.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <set>
#include <thread>

#include "../../konta/LedgerDb.h"
#include "ChildTest.h"
#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "Obligon/DATA4KSG/DaneKonta.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/ListaNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCommit.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCtrl.h"
#include "core/DateTimeFormat.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/DBCounter.h"
#include "rdk/KSGRDK/KsgRDK.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "ui/Types.h"
#include "manager/config/VKException.h"
#include "rdk/Interface.h"
#include "manager/db/ManagerDB.h"
#include "core/Files.h"
#include "manager/db/UpdateScript.h"
#include "rdk/Master.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "utils/kyutils/TMyIni.h"

namespace {

core::Currency zl(const char* t) { return core::Currency::parse(t); }

// A payment on account 8/120 of 2024, at sub-account 14/7, on 15 March.
konta::TKsiegowanie naglowek() {
    konta::TKsiegowanie ksg;
    ksg.setIdKW(konta::TIdKW(8, 120));
    ksg.setIdKK(konta::TIdKK(14, 7));
    ksg.SetRok(2024);
    ksg.setBiezace(true);
    ksg.setTyp('W');
    ksg.setForma(" ");
    ksg.SetDataKsg(core::EncodeDate(2024, 3, 15));
    ksg.SetDataWyk(core::EncodeDate(2024, 3, 15));
    return ksg;
}

// The list of dues of the payment with only its first due chosen and paid in full; that
// due's amount (0 for an empty list).
core::Currency pierwszaNaleznosc(ksiegowy::ListaNalCtrl& lista, data::ClientDataSet& t, const konta::TKsiegowanie& ksg) {
    ksiegowy::ListaNalCtrl::utworzTabele(t);
    lista.fill(ksg, t, 1);
    core::Currency kwota;
    for (t.First(); !t.Eof(); t.Next()) {
        const bool pierwsza = kwota.isZero();
        if (pierwsza) kwota = t.FieldByName("KWOTA").AsCurrency();
        t.Edit();
        t.FieldByName("WYBOR").SetAsString(pierwsza ? "T" : "N");
        t.FieldByName("NALR").SetAsCurrency(pierwsza ? kwota : core::Currency());
        t.Post();
    }
    return kwota;
}

class Rozksiegowanie : public LedgerDb {
protected:
    Rozksiegowanie() {
        exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, ROK) values (8, 'OBLIGON', 'Księga', 2024)");
        exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NRB, UWAGI) values (8, 120, '1', 'Kowalski')");
        exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) values (1, 'Podatkowe', 'R', 'T', 365)");
        for (auto [id, kk] : {std::pair{14, 7}, std::pair{20, 45}, std::pair{30, 46}}) {
            exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI) values (" +
                 std::to_string(id) + ", 'Z', 'Podatek " + std::to_string(id) + "', 2, 0, 1)");
            exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, OPIS) values (" + std::to_string(id) + ", " +
                 std::to_string(kk) + ", 'K')");
            exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, 120, " +
                 std::to_string(id) + ", " + std::to_string(kk) + ")");
        }
        hvtools::DBCounter c;
        c.addCode(1, mng::SysID(8), "OBIDKS", "Identyfikatory księgowań", 1000);
        c.addCode(2024, mng::SysID(8), "OBNRWP", "Numery wpłat", 50);
        ksg = naglowek();
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
                bledy.push_back(info.getTitle());
            });
        ksiegowy::KsgZapis::setPauza(1000);
    }
    ~Rozksiegowanie() override {
        mng::Manager::getInstance().setErrorDialog({});
        rdk::CurrentMaster::instance().get().setIdDok(0);
        rdk::resetConnection();
        Data4Ksg::DKFactory::zwolnij();
        fkdict::SlZob::zwolnij();
        std::filesystem::remove(kyutils::TMyIni::programIniName());
    }
    // A charge of the account.
    void przypis(int id, const std::string& kwota, int rata, int zob, int kk, const std::string& vat = "NULL") {
        exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
             "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, STAWKA_VAT, ID_ZOBOW_W, ID_RATY) values (" +
             std::to_string(id) + ", " + std::to_string(kk) + ", 120, " + std::to_string(zob) + ", 2024, 'P', " +
             std::to_string(rata) + ", " + kwota + ", '2024-01-10', '2024-03-15', 'T', 'N', 8, " + vat + ", 0, 0)");
    }
    void wypelnij() {
        ksiegowy::ListaNalCtrl::utworzTabele(tabela);
        lista.fill(ksg, tabela, 1);
    }
    std::string w(const std::string& sqlText) { return scalar(sqlText).toString(); }
    // The write of the whole table (every due chosen and paid in full).
    int zapisz(ksiegowy::RozNalCommit& c, const char* ods, const char* koszty, const char* nadplata) {
        core::Currency suma;
        for (tabela.First(); !tabela.Eof(); tabela.Next()) {
            tabela.Edit();
            tabela.FieldByName("NALR").SetAsCurrency(tabela.FieldByName("KWOTA").AsCurrency());
            tabela.Post();
            suma += tabela.FieldByName("KWOTA").AsCurrency();
        }
        c.setSumaNal(suma);
        c.setSumaNaNal(suma);
        c.setOdsetki(zl(ods));
        c.setKoszty(zl(koszty));
        konta::TKsiegowanie h = ksg;
        h.SetKwota(zl(nadplata));
        h.setIdKK(konta::TIdKK(30, 46));
        hook.AnswerResult(ui::mrOk);  // the numbers message
        if (!zl(ods).isZero() || !zl(koszty).isZero()) hook.AnswerResult(ui::mrNo);  // the decision
        return c.commit(h, tabela, lista.getKalkKK());
    }

    konta::TKsiegowanie ksg;
    data::ClientDataSet tabela;
    ksiegowy::ListaNalCtrl lista;
    std::vector<std::string> bledy;
};

TEST_F(Rozksiegowanie, ListShowsTheDayAfterTheDueDateAndPendingDuesWithoutInterest) {
    przypis(1, "50.00", 1, 14, 7);
    exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, DATA_WYK, "
         "BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY) values (2, 7, 120, 14, 2024, 'P', 2, 40, '2024-01-10', "
         "'2023-01-15', 'T', 'O', 8, 0, 0)");
    wypelnij();
    ASSERT_EQ(tabela.RecordCount(), 2);
    tabela.First();
    EXPECT_EQ(tabela.FieldByName("STATUS").AsString(), "Oczekujące");
    EXPECT_EQ(tabela.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2023, 1, 16));
    EXPECT_EQ(tabela.FieldByName("ODSETKI").AsCurrency(), core::Currency());
    tabela.Next();
    EXPECT_EQ(tabela.FieldByName("STATUS").AsString(), "Normalne");
    EXPECT_EQ(tabela.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2024, 3, 16));
    ksiegowy::ListaNalCtrl::selectRata(tabela, 2);
    tabela.First();
    EXPECT_EQ(tabela.FieldByName("WYBOR").AsString(), "T");
    tabela.Next();
    EXPECT_EQ(tabela.FieldByName("WYBOR").AsString(), "N");
    EXPECT_EQ(ksiegowy::ListaNalCtrl::najnizszyKodOds(ksg), 1);
}

TEST_F(Rozksiegowanie, MethodOnePaysCostsThenWholeDuesAndSplitsTheLast) {
    ksiegowy::ListaNalCtrl::utworzTabele(tabela);
    struct R { const char* kwota; const char* ods; int rata; };
    for (R r : {R{"50.00", "5.00", 1}, R{"40.00", "4.00", 2}, R{"30.00", "3.00", 3}}) {
        tabela.Append();
        tabela.FieldByName("WYBOR").SetAsString("T");
        tabela.FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2024, 1, r.rata));
        tabela.FieldByName("RATA").SetAsInteger(r.rata);
        tabela.FieldByName("KWOTA").SetAsCurrency(zl(r.kwota));
        tabela.FieldByName("ODSETKI").SetAsCurrency(zl(r.ods));
        tabela.FieldByName("RAZEM").SetAsCurrency(zl(r.kwota) + zl(r.ods));
        tabela.FieldByName("NA_NAL").SetAsCurrency(zl("1.00"));
        tabela.Post();
    }
    ksiegowy::RozNalCtrl c;
    c.setKsg(ksg);
    c.setKwotaWpl(zl("100.00"));
    c.setKoszty(zl("10.00"));
    c.rozksieguj(tabela);
    tabela.First();
    EXPECT_EQ(tabela.FieldByName("NALR").AsCurrency(), zl("50.00"));
    EXPECT_EQ(tabela.FieldByName("ODSR").AsCurrency(), zl("5.00"));
    tabela.Next();
    EXPECT_EQ(tabela.FieldByName("KWWPL").AsCurrency(), zl("35.00"));
    EXPECT_EQ(tabela.FieldByName("NALR").AsCurrency() + tabela.FieldByName("ODSR").AsCurrency(), zl("35.00"));
    tabela.Next();
    EXPECT_EQ(tabela.FieldByName("WYBOR").AsString(), "N");
    EXPECT_EQ(tabela.FieldByName("KWWPL").AsCurrency(), core::Currency());
    EXPECT_EQ(tabela.FieldByName("NA_NAL").AsCurrency(), core::Currency());
    EXPECT_EQ(c.getSumaKwWpl(), zl("90.00"));
    EXPECT_EQ(c.getRazemWpl(), zl("100.00"));
    // 35.00 earning 4.00: 140.0000 / 39.00 = 3.5897 -> 3.59
    EXPECT_EQ(ksiegowy::udzialOdsetek(zl("35.00"), zl("4.00"), 2), zl("3.59"));

    // Method 2: 70.00 over 50.00 and 40.00; the unchosen third gets nothing.
    c.rozksiegujNaNal(tabela, zl("70.00"));
    tabela.First();
    EXPECT_EQ(tabela.FieldByName("NA_NAL").AsCurrency(), zl("50.00"));
    tabela.Next();
    EXPECT_EQ(tabela.FieldByName("NA_NAL").AsCurrency(), zl("20.00"));
    tabela.Next();
    EXPECT_EQ(tabela.FieldByName("NA_NAL").AsCurrency(), core::Currency());
}

TEST_F(Rozksiegowanie, CommitWritesDueInterestCostsAndOverpaymentRowsUnderOneNumber) {
    przypis(501, "100.00", 1, 14, 7, "'A'");
    przypis(502, "300.00", 1, 20, 45, "'A'");
    wypelnij();
    ASSERT_EQ(tabela.RecordCount(), 1);
    ksiegowy::RozNalCommit c;
    EXPECT_EQ(zapisz(c, "10.00", "5.00", "20.00"), 1);
    const std::string nowe = "OB_KSIEG where ID_KSG >= 1000";
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 6);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and NUMER_WPL = 50"), 6);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and FORMA is not null"), 0);
    // Due parts: their own charges, VAT contained at 22%: 100.00 * 22 / 122 = 18.03, 300.00 -> 54.10.
    EXPECT_EQ(w("select KONTRKSG from OB_KSIEG where TYP = 'W' and ID_ZOBOW = 14 and ID_KSG >= 1000"), "501");
    EXPECT_EQ(scalar("select KWOTA_VAT from OB_KSIEG where KONTRKSG = 501").toCurrency(), zl("18.03"));
    EXPECT_EQ(scalar("select KWOTA_VAT from OB_KSIEG where KONTRKSG = 502").toCurrency(), zl("54.10"));
    // Interest 10.00 over 100/300.
    EXPECT_EQ(scalar("select KWOTA from OB_KSIEG where TYP = 'D' and ID_ZOBOW = 14").toCurrency(), zl("2.50"));
    EXPECT_EQ(scalar("select KWOTA from OB_KSIEG where TYP = 'D' and ID_ZOBOW = 20").toCurrency(), zl("7.50"));
    // Overpayment on the chosen liability, RATA 1; no VAT on overpayment, interest, costs.
    EXPECT_EQ(w("select RATA || '/' || KONTRKSG || '/' || ID_KONTA_K from OB_KSIEG where ID_ZOBOW = 30"), "1/0/46");
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and TYP in ('D', 'K') and (KWOTA_VAT is not null or STAWKA_VAT is not null)"), 0);
    EXPECT_EQ(count("OB_KSIEG", "ID_ZOBOW = 30 and (KWOTA_VAT is not null or STAWKA_VAT is not null)"), 0);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'K' and KWOTA = 5 and ID_ZOBOW = 20"), 1);
    EXPECT_EQ(c.pokwitowania().liczbaKwitow(), 1);
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[0].caption, "Księgowanie listy należności");
    EXPECT_EQ(hook.Shown()[0].text, "Wpłata otrzymała numer:\nPodatek 14: 50/2024\n");
    EXPECT_EQ(hook.Shown()[1].text, "Czy wydrukować Postanowienie o rozksiegowaniu?");
    EXPECT_TRUE(c.idBufor().empty());
    EXPECT_TRUE(bledy.empty());
    // The counters confirmed: the next values are new.
    hvtools::DBCounter id;
    id.setCode(1, mng::SysID(8), "OBIDKS");
    EXPECT_EQ(id.getValue(), 1006);
}

TEST_F(Rozksiegowanie, InterestRemainderGoesToTheLastLiability) {
    przypis(501, "10.00", 1, 14, 7);
    przypis(502, "10.00", 1, 20, 45);
    przypis(503, "10.00", 1, 30, 46);
    wypelnij();
    ksiegowy::RozNalCommit c;
    EXPECT_EQ(zapisz(c, "0.10", "0", "0"), 1);
    EXPECT_EQ(w("select list(KWOTA, ';') from (select KWOTA from OB_KSIEG where TYP = 'D' order by ID_ZOBOW)"),
              "0.03;0.03;0.04");
}

TEST_F(Rozksiegowanie, FailingInsertIsTriedAgainAndElevenFailuresGiveEverythingBack) {
    przypis(501, "100.00", 1, 14, 7);
    exec("CREATE GENERATOR G_BLEDY");
    exec("CREATE EXCEPTION E_TEST 'test'");
    db_->runSql("SET TERM ^ ;\nCREATE TRIGGER T_TEST FOR OB_KSIEG BEFORE INSERT AS BEGIN "
                "IF (NEW.ID_KSG >= 1000 AND GEN_ID(G_BLEDY, -1) >= 0) "
                "THEN EXCEPTION E_TEST; END^\nSET TERM ; ^\n");
    wypelnij();
    {
        // Two failures, then the row after two pauses.
        exec("set generator G_BLEDY to 2");
        ksiegowy::RozNalCommit c;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(zapisz(c, "0", "0", "0"), 1);
        EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2000));
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 1);
    }
    {
        // Eleven failures: no row, the ids and the number given back, one line per operation.
        exec("set generator G_BLEDY to 11");
        ksiegowy::KsgZapis::setPauza(1);
        tabela.First();
        tabela.Edit();
        tabela.FieldByName("WYBOR").SetAsString("T");
        tabela.Post();
        ksiegowy::RozNalCommit c;
        std::string tekst;
        try {
            zapisz(c, "0", "0", "0");
            ADD_FAILURE() << "no error";
        } catch (const mng::VKEDefault& e) {
            tekst = e.message();
        }
        EXPECT_NE(tekst.find("KsgZapis::send2DB()\rint __fastcall RozNalCommit::ksiegujRate"), std::string::npos) << tekst;
        EXPECT_NE(tekst.find("ksiegujRate(TDataSet* _DataSet)\rint __fastcall RozNalCommit::commit"), std::string::npos) << tekst;
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1001"), 0);
        hvtools::DBCounter id;
        id.setCode(1, mng::SysID(8), "OBIDKS");
        EXPECT_EQ(id.getValue(), 1001);
        hvtools::DBCounter nr;
        nr.setCode(2024, mng::SysID(8), "OBNRWP");
        EXPECT_EQ(nr.getValue(), 51);
    }
}

TEST_F(Rozksiegowanie, HandOffLinksEveryPostingToTheOpenDocument) {
    przypis(501, "100.00", 1, 14, 7);
    wypelnij();
    {
        ksiegowy::RozNalCommit c;
        EXPECT_EQ(zapisz(c, "0", "0", "0"), 1);
        EXPECT_EQ(count("RD_LINK"), 0);
        EXPECT_EQ(c.rdk().size(), 0);
    }
    // The register open on the same database, document 7.
    mng::Configuration::Link link;
    link.setId("R1");
    mng::ConnectionInfo ci = link.getConnectionInfo();
    ci.setKind(3);
    ci.setAlias(db_->path());
    ci.setUser("SYSDBA");
    ASSERT_TRUE(rdk::openConnection(ci));
    rdk::CurrentMaster::instance().get().setIdDok(7);
    przypis(502, "40.00", 2, 14, 7);
    wypelnij();
    {
        ksiegowy::RozNalCommit c;
        EXPECT_EQ(zapisz(c, "0", "3.00", "0"), 1);
        EXPECT_EQ(c.rdk().size(), 0);
    }
    EXPECT_EQ(count("RD_LINK"), 2);
    EXPECT_EQ(count("RD_LINK", "ID_SYSTEMU = 8 and ROK = 2024 and ID_LINK1 = 8 and ID_LINK3 = 68 and ID_DOK = 7"), 2);
    EXPECT_EQ(count("OB_KSIEG k join RD_LINK l on l.ID_LINK2 = k.ID_KSG",
                    "k.BUDZET = 'P' and k.ID_SESJI = 7 and k.ID_DET = l.ID_LINK"), 2);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and BUDZET = 'N'"), 1);  // the first write, no document
    rdk::LinkBufor::instance().clear();
}

}  // namespace

namespace {

TEST_F(Rozksiegowanie, WithNoDueWrittenCostsGoToTheOverpaymentsLiability) {
    przypis(501, "100.00", 1, 14, 7);
    wypelnij();
    tabela.First();
    tabela.Edit();
    tabela.FieldByName("WYBOR").SetAsString("N");
    tabela.Post();
    ksiegowy::RozNalCommit c;
    c.setSumaNal(core::Currency());
    c.setKoszty(zl("5.00"));
    konta::TKsiegowanie h = ksg;
    h.SetKwota(zl("20.00"));
    h.setIdKK(konta::TIdKK(30, 46));
    hook.AnswerResult(ui::mrOk);
    hook.AnswerResult(ui::mrNo);
    EXPECT_EQ(c.commit(h, tabela, lista.getKalkKK()), 1);
    EXPECT_EQ(w("select ID_ZOBOW || '/' || ID_KONTA_K from OB_KSIEG where TYP = 'K'"), "30/46");
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 2);

    // Nothing to write: the warning, no counter touched.
    ksiegowy::RozNalCommit pusty;
    h.SetKwota(core::Currency());
    hook.AnswerResult(ui::mrOk);
    EXPECT_EQ(pusty.commit(h, tabela, lista.getKalkKK()), 0);
    EXPECT_EQ(hook.Shown().back().text, "Brak wpłat do zaksięgowania!");
    hvtools::DBCounter id;
    id.setCode(1, mng::SysID(8), "OBIDKS");
    EXPECT_EQ(id.getValue(), 1002);
}

// The list of the window of workstation A is read; B settles one of its dues; A's write of
// that due is refused with nothing written, and after A's list is read again its write goes.
TEST_F(Rozksiegowanie, ADueSettledElsewhereSinceTheListWasReadIsRefusedAndTheListReadAgain) {
    przypis(501, "100.00", 1, 14, 7);
    przypis(502, "40.00", 2, 14, 7);
    wypelnij();
    {
        ksiegowy::ListaNalCtrl listaB;
        data::ClientDataSet tabelaB;
        ASSERT_EQ(pierwszaNaleznosc(listaB, tabelaB, ksg), zl("100.00"));
        ksiegowy::RozNalCommit b;
        b.setSumaNal(zl("100.00"));
        konta::TKsiegowanie h = ksg;
        h.SetKwota(core::Currency());
        hook.AnswerResult(ui::mrOk);
        ASSERT_EQ(b.commit(h, tabelaB, listaB.getKalkKK()), 1);
    }
    const int numerB = scalar("select NUMER_WPL from OB_KSIEG where KONTRKSG = 501").toInt();
    ksiegowy::RozNalCommit a;
    EXPECT_EQ(zapisz(a, "0", "0", "0"), 0);
    EXPECT_TRUE(a.naleznosciZmienione());
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].caption, "OSTRZEŻENIE");
    EXPECT_EQ(hook.Shown()[1].text,
              "Należności konta zmieniły się od odczytania listy: z należności (przypis 501) do zapłaty pozostaje "
              "teraz 0,00 zł zamiast 100,00 zł.\nNic nie zostało zaksięgowane. Lista należności zostanie odczytana "
              "ponownie: sprawdź ją i zaksięguj jeszcze raz.");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 501"), 1);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 502"), 0);
    EXPECT_TRUE(a.idBufor().empty());
    // The values A reserved went back: the next payment takes the number after B's.
    hvtools::DBCounter nr;
    nr.setCode(2024, mng::SysID(8), "OBNRWP");
    EXPECT_EQ(nr.getValue(), numerB + 1);
    nr.cancel(numerB + 1);

    wypelnij();
    ASSERT_EQ(tabela.RecordCount(), 1);
    ksiegowy::RozNalCommit again;
    EXPECT_EQ(zapisz(again, "0", "0", "0"), 1);
    EXPECT_FALSE(again.naleznosciZmienione());
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 502"), 1);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 501"), 1);
    EXPECT_TRUE(bledy.empty());
}

// Another workstation settles the due at the same moment: its transaction holds the due's
// row when A's write reaches it. A waits for it, and when it commits A is refused.
TEST_F(Rozksiegowanie, ADueBeingSettledOnAnotherConnectionMakesTheWriteWaitAndRefuse) {
    przypis(501, "100.00", 1, 14, 7);
    wypelnij();
    sql::Transaction inny(db_->db());
    inny.start();
    sql::Statement s(db_->db(), inny);
    s.prepare("SELECT ID_KSG FROM OB_KSIEG WHERE ID_SYSTEMU = 8 AND ROK = 2024 AND ID_KSG = 501 WITH LOCK");
    s.open();
    ASSERT_TRUE(s.fetch());
    s.close();
    s.prepare("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
              "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, KONTRKSG, ID_ZOBOW_W, ID_RATY) values (900, 7, 120, 14, 2024, "
              "'W', 1, 100, '2024-03-15', '2024-03-15', 'T', 'N', 8, 501, 0, 0)");
    s.execute();
    std::thread zatwierdz([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        inny.commit();
    });
    ksiegowy::RozNalCommit a;
    int wynik = -1;
    try {
        wynik = zapisz(a, "0", "0", "0");
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    zatwierdz.join();
    EXPECT_EQ(wynik, 0);
    EXPECT_TRUE(a.naleznosciZmienione());
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 501"), 1);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_NE(hook.Shown()[0].text.find("\nNic nie zostało zaksięgowane."), std::string::npos) << hook.Shown()[0].text;
}

const char* const kRozNalDb = "VELMORA_ROZNAL_DB";
const char* const kRozNalIle = "VELMORA_ROZNAL_ILE";

// A workstation of the test below: settles the first due of its list, again and again; a
// write refused because the due changed is made again on the list read anew.
TEST(RozNalChild, SettlesTheFirstOpenDue) {
    const char* baza = std::getenv(kRozNalDb);
    const char* ile = std::getenv(kRozNalIle);
    if (!baza || !ile) GTEST_SKIP() << "run by the two workstations' test only";
    mng::Manager& m = mng::Manager::getInstance();
    m.init(512, 1, (std::filesystem::temp_directory_path() / ("roznal_" + std::to_string(::getpid()) + ".xml")).string());
    connectManagerDB(baza);
    LedgerHook hook;
    const konta::TKsiegowanie ksg = naglowek();
    int zapisane = 0;
    for (int proba = 0; proba < 200 && zapisane < std::atoi(ile); ++proba) {
        ksiegowy::ListaNalCtrl lista;
        data::ClientDataSet t;
        const core::Currency kwota = pierwszaNaleznosc(lista, t, ksg);
        if (kwota.isZero()) break;
        ksiegowy::RozNalCommit c;
        c.setSumaNal(kwota);
        c.setSumaNaNal(kwota);
        konta::TKsiegowanie h = ksg;
        h.SetKwota(core::Currency());
        hook.AnswerResult(ui::mrOk);  // the numbers, or the dues changed
        const int wynik = c.commit(h, t, lista.getKalkKK());
        if (wynik == 1) ++zapisane;
        else EXPECT_TRUE(c.naleznosciZmienione());
    }
    EXPECT_EQ(zapisane, std::atoi(ile));
    Data4Ksg::DKFactory::zwolnij();
    fkdict::SlZob::zwolnij();
    while (m.isInitialised()) m.done();
    auto& mdb = mng::ManagerDB::instance();
    while (mdb.useCount() > 0) mdb.done();
}

// Two workstations, each a process of its own, settle "the first open due" of one account
// six times each: no due is paid twice and twelve are paid.
TEST_F(Rozksiegowanie, TwoWorkstationsSettlingTheFirstOpenDueNeverPayOneTwice) {
    for (int i = 1; i <= 20; ++i) przypis(500 + i, "10.00", i, 14, 7);
    const std::vector<std::string> env = {std::string(kRozNalDb) + "=" + db_->path(), std::string(kRozNalIle) + "=6"};
    const pid_t a = childtest::start("RozNalChild.SettlesTheFirstOpenDue", env);
    const pid_t b = childtest::start("RozNalChild.SettlesTheFirstOpenDue", env);
    const int sa = childtest::wait(a, 120), sb = childtest::wait(b, 120);
    EXPECT_TRUE(childtest::exitedWith(sa, 0)) << sa;
    EXPECT_TRUE(childtest::exitedWith(sb, 0)) << sb;
    EXPECT_EQ(count("(select KONTRKSG from OB_KSIEG where TYP = 'W' and KONTRKSG > 0 group by KONTRKSG "
                    "having count(*) > 1)"),
              0);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG > 0"), 12);
    EXPECT_EQ(count("(select distinct NUMER_WPL from OB_KSIEG where TYP = 'W')"), 12);
}

const char* const kRejestrDb = "VELMORA_ROZNAL_REJESTR";

// The register connection on a database of the tests (document 7 current).
void otworzRejestr(const std::string& sciezka) {
    mng::Configuration::Link link;
    link.setId("R1");
    mng::ConnectionInfo ci = link.getConnectionInfo();
    ci.setKind(3);
    ci.setAlias(sciezka);
    ci.setUser("SYSDBA");
    ci.setPassword("masterkey");
    ASSERT_TRUE(rdk::openConnection(ci));
    rdk::CurrentMaster::instance().get().setIdDok(7);
}

// The workstation of the kill test below: pays due 501 with the register open; it is
// killed while the register's link waits.
TEST(RozNalChild, PaysWithTheRegisterOpen) {
    const char* baza = std::getenv(kRozNalDb);
    const char* rejestr = std::getenv(kRejestrDb);
    if (!baza || !rejestr) GTEST_SKIP() << "run by the kill test only";
    mng::Manager::getInstance().init(
        512, 1, (std::filesystem::temp_directory_path() / ("roznal_" + std::to_string(::getpid()) + ".xml")).string());
    connectManagerDB(baza);
    otworzRejestr(rejestr);
    LedgerHook hook;
    hook.AnswerResult(ui::mrOk);
    const konta::TKsiegowanie ksg = naglowek();
    ksiegowy::ListaNalCtrl lista;
    data::ClientDataSet t;
    const core::Currency kwota = pierwszaNaleznosc(lista, t, ksg);
    ksiegowy::RozNalCommit c;
    c.setSumaNal(kwota);
    konta::TKsiegowanie h = ksg;
    h.SetKwota(core::Currency());
    c.commit(h, t, lista.getKalkKK());
    ADD_FAILURE() << "not killed";
}

// A program killed while the register's link of a payment waits (a trigger holds it). With
// the register on another database the payment stands, noted for the register, and the next
// start hands it over; on this database the payment and its link are one transaction and
// neither stands.
TEST_F(Rozksiegowanie, AKillWhileTheRegisterLinkWaitsLosesNoHandOff) {
    VELMORA_SKIP_UNLESS_ON_SERVER();
    for (const bool innaBaza : {true, false}) {
        SCOPED_TRACE(innaBaza ? "the register on another database" : "the register on this database");
        exec("delete from OB_KSIEG");
        exec("delete from OB_RDK_ZALEGLE");
        przypis(501, "100.00", 1, 14, 7);
        std::unique_ptr<TestDatabase> inna;
        if (innaBaza) {
            inna = std::make_unique<TestDatabase>();
            buildSchema(*inna);
        }
        TestDatabase& rejestr = innaBaza ? *inna : *db_;
        rejestr.exec("CREATE TABLE RD_BRAMKA (ID INTEGER)");
        rejestr.exec("INSERT INTO RD_BRAMKA VALUES (1)");
        rejestr.exec("CREATE GENERATOR G_RD_BRAMKA");
        rejestr.runSql("SET TERM ^ ;\nCREATE TRIGGER RD_LINK_BRAMKA FOR RD_LINK BEFORE INSERT AS BEGIN "
                       "IF (GEN_ID(G_RD_BRAMKA, 1) = 1) THEN UPDATE RD_BRAMKA SET ID = ID; END^\nSET TERM ; ^\n");
        sql::Transaction bramka(rejestr.db());
        bramka.start();
        sql::Statement trzymaj(rejestr.db(), bramka);
        trzymaj.prepare("UPDATE RD_BRAMKA SET ID = 2");
        trzymaj.execute();
        const pid_t pid = childtest::start("RozNalChild.PaysWithTheRegisterOpen",
                                           {std::string(kRozNalDb) + "=" + db_->path(),
                                            std::string(kRejestrDb) + "=" + rejestr.path()});
        int status = 0;
        bool skonczyl = false;
        for (int i = 0; i < 3000 && !skonczyl; ++i) {
            if (rejestr.scalar("select gen_id(G_RD_BRAMKA, 0) from RDB$DATABASE").toInt() >= 1) break;
            skonczyl = childtest::ended(pid, status);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(skonczyl) << "the payment never reached the register: " << status;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        bramka.rollback();
        rejestr.exec("DROP TRIGGER RD_LINK_BRAMKA");
        if (innaBaza) {
            EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 501 and BUDZET = 'N'"), 1);
            EXPECT_EQ(count("OB_RDK_ZALEGLE", "ID_DOK = 7"), 1);
            // The next start.
            otworzRejestr(rejestr.path());
            EXPECT_EQ(konta::KsgRDK::dokonczZalegle(), 1);
            rdk::resetConnection();
            EXPECT_EQ(rejestr.scalar("select count(*) from RD_LINK where ID_DOK = 7 and ID_SYSTEMU = 8").toInt(), 1);
            EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 501 and BUDZET = 'P' and ID_SESJI = 7"), 1);
            EXPECT_EQ(count("OB_RDK_ZALEGLE"), 0);
        } else {
            EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 0);
            EXPECT_EQ(count("RD_LINK"), 0);
            EXPECT_EQ(count("OB_RDK_ZALEGLE"), 0);
        }
        rdk::LinkBufor::instance().clear();
    }
}

// A workstation of the test below: finishes the notes left for the register.
TEST(RozNalChild, FinishesTheNotes) {
    const char* baza = std::getenv(kRozNalDb);
    const char* rejestr = std::getenv(kRejestrDb);
    if (!baza || !rejestr) GTEST_SKIP() << "run by the two workstations' test only";
    mng::Manager& m = mng::Manager::getInstance();
    m.init(512, 1, (std::filesystem::temp_directory_path() / ("roznal_" + std::to_string(::getpid()) + ".xml")).string());
    connectManagerDB(baza);
    otworzRejestr(rejestr);
    LedgerHook hook;
    EXPECT_GE(konta::KsgRDK::dokonczZalegle(), 0);
    rdk::resetConnection();
    while (m.isInitialised()) m.done();
    auto& mdb = mng::ManagerDB::instance();
    while (mdb.useCount() > 0) mdb.done();
}

// Two programs started at once finish the same 150 notes: each posting is linked once and
// marked with that link, and no note is left.
TEST_F(Rozksiegowanie, TwoProgramsFinishingTheSameNotesLinkEachPostingOnce) {
    TestDatabase rejestr;
    buildSchema(rejestr);
    db_->runSql("SET TERM ^;\nEXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 150) DO BEGIN "
                "INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY) VALUES (1000 + :i, 7, 120, 14, 2024, "
                "'W', 1, 1, '2024-03-15', '2024-03-15', 'T', 'N', 8, 0, 0); "
                "INSERT INTO OB_RDK_ZALEGLE (ID_SYSTEMU, ROK, ID_KSG, ID_DOK) VALUES (8, 2024, 1000 + :i, 7); "
                "i = i + 1; END END^\nSET TERM ;^\n");
    const std::vector<std::string> env = {std::string(kRozNalDb) + "=" + db_->path(),
                                          std::string(kRejestrDb) + "=" + rejestr.path()};
    const pid_t a = childtest::start("RozNalChild.FinishesTheNotes", env);
    const pid_t b = childtest::start("RozNalChild.FinishesTheNotes", env);
    const int sa = childtest::wait(a, 120), sb = childtest::wait(b, 120);
    EXPECT_TRUE(childtest::exitedWith(sa, 0)) << sa;
    EXPECT_TRUE(childtest::exitedWith(sb, 0)) << sb;
    EXPECT_EQ(rejestr.scalar("select count(*) from RD_LINK where ID_DOK = 7 and ID_SYSTEMU = 8 and ID_LINK3 = 68")
                  .toInt(),
              150);
    EXPECT_EQ(rejestr.scalar("select count(distinct ID_LINK2) from RD_LINK where ID_DOK = 7").toInt(), 150);
    EXPECT_EQ(count("OB_RDK_ZALEGLE"), 0);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG > 1000 and BUDZET = 'P' and ID_SESJI = 7"), 150);
    // Each mark names the link of its own posting.
    std::set<int> linki;
    for (int i = 1; i <= 150; ++i) {
        const int det = scalar("select ID_DET from OB_KSIEG where ID_KSG = " + std::to_string(1000 + i)).toInt();
        EXPECT_EQ(rejestr.scalar("select ID_LINK2 from RD_LINK where ID_LINK = " + std::to_string(det)).toInt(),
                  1000 + i);
        linki.insert(det);
    }
    EXPECT_EQ(linki.size(), 150u);
}

// The script that gives the link table its unique key, on a database whose links were
// written twice: the copies go, the marks and the statement links that named a copy name
// the kept link, and a further copy is refused.
TEST(RdLinkKey, CopiesWrittenBeforeTheKeyAreRemovedAndTheirMarksKept) {
    TestDatabase db;
    std::vector<std::string> przed, klucz;
    for (const std::string& s : schemaScripts())
        (klucz.empty() && core::readFileBytes(s).find("UQ_RD_LINK") == std::string::npos ? przed : klucz).push_back(s);
    ASSERT_FALSE(klucz.empty());
    udb::DatabaseSession session(db.db());
    std::vector<std::string> done;
    ASSERT_TRUE(udb::runScripts(session, przed, 512, done));
    // Posting 501 linked three times to document 7 (links 1, 2, 3; its mark on 3), posting
    // 502 once (link 4), and posting 501 once to document 8 (link 5).
    for (const char* l : {"1, 7, 8, 501", "2, 7, 8, 501", "3, 7, 8, 501", "4, 7, 8, 502", "5, 8, 8, 501"})
        db.exec(std::string("insert into RD_LINK (ID_LINK, ID_DOK, ID_LINK1, ID_LINK2, ID_LINK3, ID_LINK4, "
                            "ID_SYSTEMU, ROK) values (") + l + ", 68, 0, 8, 2024)");
    for (const char* k : {"501, 7, 3", "502, 7, 4"})
        db.exec(std::string("insert into OB_KSIEG (ID_KSG, ID_SESJI, ID_DET, BUDZET, ROK, ID_SYSTEMU, TYP, KWOTA, "
                            "ID_KONTA_W, ID_KONTA_K, ID_ZOBOW) values (") + k + ", 'P', 2024, 8, 'W', 1, 120, 7, 14)");
    db.exec("insert into VXL_PRZELEW2RDK (ID_PRZELEW2RDK, ID_LINK, ID_LINK1, ID_LINK2, ROK) values (1, 2, 8, 501, 2024)");
    ASSERT_TRUE(udb::runScripts(session, klucz, 512, done));
    EXPECT_EQ(db.scalar("select list(ID_LINK, ',') from (select ID_LINK from RD_LINK order by ID_LINK)").toString(),
              "1,4,5");
    EXPECT_EQ(db.scalar("select ID_DET from OB_KSIEG where ID_KSG = 501").toInt(), 1);
    EXPECT_EQ(db.scalar("select ID_DET from OB_KSIEG where ID_KSG = 502").toInt(), 4);
    EXPECT_EQ(db.scalar("select ID_LINK from VXL_PRZELEW2RDK").toInt(), 1);
    EXPECT_ANY_THROW(db.exec("insert into RD_LINK (ID_LINK, ID_DOK, ID_LINK1, ID_LINK2, ID_LINK3, ID_LINK4, "
                             "ID_SYSTEMU, ROK) values (6, 7, 8, 501, 68, 0, 8, 2024)"));
}

}  // namespace
