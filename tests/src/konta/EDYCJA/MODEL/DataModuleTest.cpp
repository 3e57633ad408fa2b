// The ledger's data module over a database made from the project's scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "NOMARIS/PlatformNM.h"
#include "TestDatabase.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/EDYCJA/MODEL/TDM_IBX.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/SLOWOPEROPDC/SlowOperOPDC.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TYPYOBDC/TypyOBDC.h"
#include "konta/TObConfig.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "ui/ModalHook.h"
#include "utils/kyutils/TMyIni.h"
#include "ui/Types.h"

namespace {

using Server = TDM_Base::Server;

// Fixture with one database for the whole suite and a newly connected manager for each test. Rows
// written by a test would be seen by the next ones, so the failing changes below are refused by
// triggers or cancelled.
class DataModule : public ::testing::Test {
protected:
    // Runs once, because building the schema from scripts is the expensive part. Liability 17 with
    // sub-accounts 900 to 902, assessment account 4096-33, owner 5 and reminders 12 and 123456 are
    // the data that all the tests count on.
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        for (const char* s : {
                 "insert into VK_REJESTR (ID_SYSTEMU, NAZWA, ROK) values (4096, 'Podatek od nieruchomości', 2010)",
                 "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ROK) values (17, 'ROLNY', 'Podatek rolny', 2010)",
                 "insert into OB_SLOWPO (RODZAJ_PO, ID_SYSTEMU, NAZWA) values (3, 4096, 'Decyzja wymiarowa')",
                 "insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (41, 'KSIEGOWA', 'tajne', 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NRB, STATUS, UWAGI) values (4096, 33, '1', 'A', 'ul. "
                 "Polna')",
                 "insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, STATUS, OPIS) values (17, 900, 'A', 'rolny')",
                 "insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, STATUS, OPIS) values (17, 901, 'e', 'małe e')",
                 "insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, STATUS, OPIS) values (17, 902, null, 'bez')",
                 "insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (4096, 33, 17, 900)",
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (5, 'P', 'N', 'Firma Alfa')",
                 "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (5, 'Firma Alfa', 'FA')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                 "(6, 5, 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')",
                 "insert into OB_OSOBY (ID_OSOBY, ID_KONTA_K, ID_ZOBOW, ID_ADRESU, STATUS, POWIAD, GLOWNY) values "
                 "(5, 900, 17, 6, 'A', 'X', 'T')",
                 "insert into OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, OPERATOR, STATUS, DATA_WYST, KCZYW, "
                 "ID_OSOBY, ID_ADRESU, NUMER_DOS) values ('U', 2010, 12, 17, 900, 41, 'K', '2010-03-01', 'W', 5, 6, 0)",
                 "insert into OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, OPERATOR, STATUS, DATA_WYST, KCZYW, "
                 "ID_OSOBY, ID_ADRESU) values ('U', 2010, 123456, 17, 900, 41, 'W', '2010-02-01', 'W', 5, 0)",
                 "insert into OB_ZALUP values (1, 'U', 2010, 12, 1, '2010-01-15', 1, 100, 7.5, 17, 2010, null)",
                 "insert into OB_ZALUP values (2, 'U', 2010, 12, 2, '2010-02-15', 2, 50, 2.5, 17, 2010, null)",
             })
            db_->exec(s);
        db_->exec("create exception E_TEST 'odmowa'");
        // Refuses an update that sets OPIS to 'BŁĄD' and the deletion of the row with OPIS 'bez',
        // which is sub-account 902; other changes pass, so a test picks its failure by the row and
        // the text.
        db_->exec("create trigger OB_KONTA_K_TEST for OB_KONTA_K before update or delete as begin "
                  "if ((UPDATING and NEW.OPIS = 'BŁĄD') or (DELETING and OLD.OPIS = 'bez')) then exception E_TEST; "
                  "end");
        // Refuses an owner's change to status 'B', used to make the owners' update fail.
        db_->exec("create trigger OB_OSOBY_TEST for OB_OSOBY before update as begin "
                  "if (NEW.STATUS = 'B') then exception E_TEST; end");
        // Postings of sub-account (17, 900): id, type, form, kind, amount, status, current.
        int id = 0;
        // The position in this list is the ID_KSG, 1 to 9, to which the later cases refer;
        // inserting a posting in the middle would shift them all.
        for (auto [typ, forma, rodzaj, kwota, status, biez] :
             {std::tuple{"S", "G", 3, "-20", "N", "N"}, std::tuple{"S", "G", 3, "0", "N", "N"},
              std::tuple{"P", "G", 3, "100", "N", "T"}, std::tuple{"W", "G", 3, "40", "N", "T"},
              std::tuple{"P", "G", 3, "30", "P", "T"}, std::tuple{"P", "G", 3, "30", "p", "T"},
              std::tuple{"X", "G", 3, "5", "N", "T"}, std::tuple{"P", "G", 3, "-8", "N", "N"},
              std::tuple{"W", "G", 3, "9", "O", "N"}}) {
            ++id;
            // Only posting 4, the payment of 40, points through KONTRKSG to another posting, the
            // charge 3 of 100.
            db_->exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, FORMA, RODZAJ_PO, "
                      "KWOTA, STATUS, BIEZACE, ID_SYSTEMU, OPERATOR, RATA, DATA_WYK, KONTRKSG) values (" +
                      std::to_string(id) + ", 900, 33, 17, 2010, '" + typ + "', '" + forma + "', " +
                      std::to_string(rodzaj) + ", " + kwota + ", '" + status + "', '" + biez +
                      "', 4096, 41, 1, '2010-01-15', " + (id == 4 ? "3" : "null") + ")");
        }
    }
    // Releases the database here, at the end of the suite, and not during the destruction of
    // static objects when the program exits.
    static void TearDownTestSuite() { db_.reset(); }

    void SetUp() override {
        mng::Manager& m = mng::Manager::getInstance();
        // The manager is initialised before the connection is attached to it; its error log goes
        // into the database's own folder.
        m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
        connectManagerToTestLink(m, *db_);
    }
    // The dictionaries hold streams of the connection they were built on.
    static void dropDictionaries() {
        fkdict::SlZob::zwolnij();
        fkdict::TypyOBDC::zwolnij();
        fkdict::FormyOBDC::zwolnij();
        fkdict::SlowPO::zwolnij();
        fkdict::SlowOperOPDC::zwolnij();
    }
    // The dictionaries go first, while their connection still exists. Then the manager and its
    // database singleton are closed in loops, as both can have been initialised more than once and
    // a single done would leave them open for the next test.
    void TearDown() override {
        dropDictionaries();
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised()) m.done();
        // The configuration is emptied as well, so settings made by one test don't carry over.
        m.getConfiguration().clear();
        auto& mdb = mng::ManagerDB::instance();
        while (mdb.useCount() > 0) mdb.done();
    }

    // Makes the module variant of the given server. All three run over the same test database, so
    // a difference in results comes from the module, not from the data.
    static std::unique_ptr<TDM_Base> module(Server s) {
        switch (s) {
        case Server::IBX: return std::make_unique<TDM_IBX>();
        case Server::DBX: return std::make_unique<TDM_DBX>();
        default: return std::make_unique<TDM_ORA>();
        }
    }
    // Binds the key of a sub-account of liability 17. The parameters must be set before the
    // dataset is opened, since opening runs the query with them.
    static void subAccount(mng::QueryDB* q, int kk = 900) {
        q->paramByName("ID_ZOBOW").SetAsInteger(17);
        q->paramByName("ID_KONTA_K").SetAsInteger(kk);
    }
    static std::string text(data::DataSet& ds, const char* field) { return ds.FieldByName(field).AsString(); }

    static std::unique_ptr<TestDatabase> db_;
    // The handler turns a dialog that no test expected into a failure with its message, instead of
    // leaving the run waiting for a user.
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};

// A static member needs a definition outside its class; it stays empty until SetUpTestSuite fills
// it.
std::unique_ptr<TestDatabase> DataModule::db_;

}  // namespace

TEST_F(DataModule, EveryDatasetOpensWithItsFieldsOnEachServer) {
    for (Server s : {Server::IBX, Server::DBX, Server::ORA}) {
        SCOPED_TRACE(static_cast<int>(s));
        auto dm = module(s);
        for (data::ClientDataSet* ds :
             {dm->getQuKonta(), dm->getQuKonta1(), dm->getQuCaleKsieg(), dm->getQuRozKsieg(), dm->getQuKsieg(),
              dm->getQuKontaW(), dm->getQuOsoby(), dm->getQuKK2KW(), dm->getQuListaOsob(), dm->getCdUpom(),
              dm->getQuKsieg1(), dm->getQuPrzeks1(), dm->getQuKsgSald(), dm->getQuStatus(), dm->getQuKsiegowania(),
              dm->getQuZobowiazania(), dm->getQuWork(), dm->getQuKontaW1(), dm->getQuWykazKont(), dm->getQAllZobow(),
              dm->getQuTypy(), dm->getQuFormy(), dm->getQuZobow(), dm->getQuRodzPO(), dm->getQuSlwOds(),
              dm->getQuStopyProc(), dm->getQuKontaOsoby(), dm->getQuBilansKont(), dm->getQuKorSalda(),
              dm->getQuBilansSalda(), dm->getQuBiezace(), dm->getQuKsiegSalda(), dm->getQuRejestr(),
              dm->getQuKontrKsg()}) {
            // Each dataset is caught separately and reported by name, so one broken query doesn't
            // hide the others.
            try {
                ds->Open();
            } catch (const std::exception& e) {
                ADD_FAILURE() << ds->Name() << ": " << e.what();
            }
            // Closing also runs after a failed opening, so each dataset is left closed before the
            // next.
            ds->Close();
        }
        // These three are fetched by their names, which must match the module's exactly.
        for (const char* name : {"quPrzeks", "quListaOsob1", "quUpKont"}) {
            try {
                dm->Get<data::ClientDataSet>(name).Open();
            } catch (const std::exception& e) {
                ADD_FAILURE() << name << ": " << e.what();
            }
        }
        // Opening quLogin and quWork1 as they come must raise, in contrast to the datasets above.
        EXPECT_THROW(dm->getQuLogin()->Open(), std::exception);
        EXPECT_THROW(dm->getQuWork1()->Open(), std::exception);
        // The ORA variant has no query for the operators, yet its dataset must exist, as the next
        // check shows.
        EXPECT_EQ(dm->getQuOperQuery() == nullptr, s == Server::ORA);
        ASSERT_NE(dm->getQuOper(), nullptr);
        if (s != Server::ORA) {
            // Operators' password digests stay out of the lookup.
            dm->getQuOper()->Open();
            EXPECT_EQ(dm->getQuOper()->FindField("HASLO"), nullptr);
        }
    }
}

TEST_F(DataModule, PostingsShowTheirDictionaryNamesAndTexts) {
    for (Server s : {Server::IBX, Server::ORA}) {
        SCOPED_TRACE(static_cast<int>(s));
        auto dm = module(s);
        mng::QueryDB* q = dm->getQuCaleKsiegQuery();
        // The ORA variant gets its query text here, with the two key parameters only; PROK is
        // therefore bound just for the other server.
        if (s == Server::ORA) q->setSQL("select * from OB_KSIEG where ID_ZOBOW = :ID_ZOBOW and ID_KONTA_K = :ID_KONTA_K");
        subAccount(q);
        if (s != Server::ORA) q->paramByName("PROK").SetAsInteger(2010);
        data::ClientDataSet& ds = *dm->getQuCaleKsieg();
        fkdict::SlowPO::instance().open();  // the screens open the kinds of charge themselves
        ds.Open();
        struct Case {
            int id;
            const char* stat;
            const char* formaPO;
            const char* winienMa;
        };
        // Some cases differ only in amount or letter case: S with -20 takes its kind's name while
        // S with 0 takes the form's, and status 'P' has a text while 'p' has none. Posting 7 of
        // type X belongs to neither side, so WINIEN_MA is empty.
        for (const Case& c : {Case{1, "Normalne", "Decyzja wymiarowa", "W"}, Case{2, "Normalne", "Gotówka", "W"},
                              Case{3, "Normalne", "Decyzja wymiarowa", "W"}, Case{4, "Normalne", "Gotówka", "M"},
                              Case{5, "Przeksięgowanie", "Decyzja wymiarowa", "W"}, Case{6, "", "Decyzja wymiarowa", "W"},
                              Case{7, "Normalne", "Gotówka", ""}, Case{9, "Oczekujące", "Gotówka", "M"}}) {
            SCOPED_TRACE(c.id);
            // Asserted, not just expected: if the row weren't found, the checks below would read
            // whichever row is current.
            ASSERT_TRUE(ds.Locate("ID_KSG", core::Variant(c.id)));
            EXPECT_EQ(text(ds, "STAT"), c.stat);
            EXPECT_EQ(text(ds, "FORMA_PO"), c.formaPO);
            EXPECT_EQ(text(ds, "WINIEN_MA"), c.winienMa);
            EXPECT_EQ(text(ds, "WYMIAR"), "ROLNY");
            EXPECT_EQ(text(ds, "NAZFORMY"), "Gotówka");
            EXPECT_EQ(text(ds, "NAZ_OPER"), "KSIEGOWA");
        }
        ASSERT_TRUE(ds.Locate("ID_KSG", core::Variant(8)));
        // BIEZACE 'N' reads "Saldo" and 'T' reads "Bieżące"; postings 8 and 4 stand for the two
        // values.
        EXPECT_EQ(text(ds, "BIEZNAZ"), "Saldo");
        ASSERT_TRUE(ds.Locate("ID_KSG", core::Variant(4)));
        EXPECT_EQ(text(ds, "BIEZNAZ"), "Bieżące");
        EXPECT_EQ(text(ds, "NAZTYP"), "Wpłata");
        // The counter-posting's description, where the server's module has it.
        if (s == Server::ORA) {
            EXPECT_EQ(ds.FindField("KONTROPIS"), nullptr);
        } else {
            // Calculated fields that no handler of the module fills: no description.
            EXPECT_EQ(text(ds, "KONTROPIS"), "");
        }
    }
}

TEST_F(DataModule, SubAccountStatusAndLookups) {
    auto dm = module(Server::IBX);
    // Status 'A' has a name, the lower-case 'e' falls to the undefined text, and a null status
    // gives an empty text instead of the undefined one.
    for (auto [kk, naz] : {std::pair{900, "AKTYWNE"}, std::pair{901, "NIEOKREŚLONE"}, std::pair{902, ""}}) {
        data::ClientDataSet& ds = *dm->getQuKonta();
        // Closed before the key is bound again, so that Open runs the query for the new
        // sub-account and doesn't keep the previous row.
        ds.Close();
        subAccount(dm->getQuKontaQuery(), kk);
        ds.Open();
        EXPECT_EQ(text(ds, "NAZ_STATUS"), naz);
        EXPECT_EQ(text(ds, "NAZZOB"), "Podatek rolny");
        EXPECT_EQ(ds.FieldByName("PROK").AsInteger(), 2010);
    }
    subAccount(dm->getQuKontaWQuery());
    dm->getQuKontaW()->Open();
    // The account number is put together from system and account: 4096 and 33 give "4096-33".
    EXPECT_EQ(text(*dm->getQuKontaW(), "KONTO_W"), "4096-33");
    EXPECT_EQ(text(*dm->getQuKontaW(), "NAZWA"), "Podatek od nieruchomości");
}

TEST_F(DataModule, RemindersCarryTheirArrearsNumbersAndOwners) {
    // The entity register is opened for this test, as the reminder's owner is read through it, and
    // closed again at the end.
    nms::init(true);
    for (Server s : {Server::IBX, Server::DBX}) {
        SCOPED_TRACE(static_cast<int>(s));
        auto dm = module(s);
        dm->getUpomQuery()->paramByName("ID").SetAsInteger(17);
        dm->getUpomQuery()->paramByName("ID_KONTA").SetAsInteger(900);
        data::ClientDataSet& up = *dm->getCdUpom();
        up.Open();
        // Makes reminder 12 the current row before its arrears are opened.
        ASSERT_TRUE(up.Locate("NUMER", core::Variant(12)));
        // The number is padded to four digits, so 12 becomes "0012/2010"; a longer one, such as
        // 123456 below, is kept whole.
        EXPECT_EQ(text(up, "CALY_NUMER"), "0012/2010");
        // Status 'K' has a name in the IBX variant and is undefined in the DBX one; 'W', checked
        // below, reads the same in both.
        EXPECT_EQ(text(up, "NAZ_STATUS"), s == Server::IBX ? "KRD wydrukowane" : "Nieokreślone");
        // Only the beginning is compared: the name and a space, after which the address follows.
        EXPECT_TRUE(text(up, "OSOBA").starts_with("Firma Alfa ")) << text(up, "OSOBA");
        data::ClientDataSet& zal = *dm->getCdZalUp();
        zal.Open();
        EXPECT_EQ(zal.RecordCount(), 2);
        // The aggregate covers both arrears rows of the reminder, 100 + 50 = 150.
        EXPECT_EQ(zal.FieldByName("SUMA_KWOT_AG").AsCurrency(), core::Currency::fromDouble(150));
        ASSERT_TRUE(up.Locate("NUMER", core::Variant(123456)));
        EXPECT_EQ(text(up, "CALY_NUMER"), "123456/2010");
        EXPECT_EQ(text(up, "OSOBA"), "");  // no address
        EXPECT_EQ(text(up, "NAZ_STATUS"), "Wysłane");
    }
    nms::close();
}

TEST_F(DataModule, OwnersListsAndBalances) {
    auto dm = module(Server::DBX);
    mng::QueryDB* q = dm->getQuListaOsobQuery();
    q->paramByName("ID").SetAsInteger(17);
    q->paramByName("ID_KONTA").SetAsInteger(900);
    q->paramByName("WYB").SetAsString("A");
    dm->getQuListaOsob()->Open();
    // The owner's POWIAD is 'X', a value without a text of its own, and shows as "BLAD".
    EXPECT_EQ(text(*dm->getQuListaOsob(), "POW"), "BLAD");
    EXPECT_EQ(text(*dm->getQuListaOsob(), "NAZWA"), "Firma Alfa");

    // The count of three covers 900, 901 and 902, including the sub-account with a null status.
    dm->getQuWykazKont()->Open();  // all parameters empty: every sub-account
    EXPECT_EQ(dm->getQuWykazKont()->RecordCount(), 3);
    EXPECT_EQ(text(*dm->getQuWykazKont(), "NRKONTA"), "17-900");

    mng::QueryDB* b = dm->getQuBilansKontQuery();
    b->paramByName("ID_ZOBOW").SetAsInteger(17);
    // The range begins and ends at 900, so exactly one row is expected.
    b->paramByName("ID_KONTAOD").SetAsInteger(900);
    b->paramByName("ID_KONTADO").SetAsInteger(900);
    b->paramByName("ROK").SetAsInteger(2010);
    dm->getQuBilansKont()->Open();
    data::ClientDataSet& bil = *dm->getQuBilansKont();
    EXPECT_EQ(bil.RecordCount(), 1);
    // Only posting 3 counts as a charge: the transferred ones (5 and 6) and the -8 marked as
    // balance are left out. In the same way the payments hold posting 4 with 40, without the
    // waiting 9.
    EXPECT_EQ(bil.FieldByName("PRZYPISY").AsCurrency(), core::Currency::fromDouble(100));
    EXPECT_EQ(bil.FieldByName("WPLATY").AsCurrency(), core::Currency::fromDouble(40));
    EXPECT_EQ(text(bil, "NAZWA"), "Firma Alfa");
}

TEST_F(DataModule, ArrearsTotalAddsTheAdministrativeCosts) {
    auto dm = module(Server::IBX);
    data::ClientDataSet& z = *dm->getCZal();
    // The dataset is created in memory with no rows, so the first total shows the costs alone,
    // 11.60.
    z.CreateDataSet();
    dm->setKosztyAdm(core::Currency::fromDouble(11.6));
    const std::string alone = z.FieldByName("SUMA").DisplayText();
    // Searches for the amount inside the text, so the test doesn't depend on what is printed
    // around it; the decimal comma is part of the expected form.
    EXPECT_NE(alone.find("11,60"), std::string::npos) << alone;
    for (double v : {10.0, 2.25}) {
        z.Append();
        z.FieldByName("RAZEM_NAL").SetAsCurrency(core::Currency::fromDouble(v));
        z.Post();
    }
    // The total follows the posted rows: 10.00 + 2.25 + 11.60 = 23.85.
    const std::string total = z.FieldByName("SUMA").DisplayText();
    EXPECT_NE(total.find("23,85"), std::string::npos) << total;
}

TEST_F(DataModule, CounterPostingsFollowTheTypeAndYearFlag) {
    auto dm = module(Server::DBX);
    dm->getQuKsieg1Query()->paramByName("PROK").SetAsInteger(2010);
    subAccount(dm->getQuKsieg1Query());
    // openKontrKsg takes the account from this dataset's current row, so it must be open and on a
    // row before the first call.
    data::ClientDataSet& konto = *dm->getQuKsieg1();  // a row with the account's ids and ROK
    konto.Open();
    // Opens the counter-postings for one combination and returns their ids sorted, so the
    // comparison doesn't depend on the order the query gives.
    auto ids = [&](char32_t typ, bool byKontoW, bool biezace) {
        dm->openKontrKsg(typ, byKontoW, biezace, &konto);
        std::vector<int> out;
        data::ClientDataSet& k = *dm->getQuKontrKsg();
        for (k.First(); !k.Eof(); k.Next()) out.push_back(k.FieldByName("ID_KSG").AsInteger());
        std::sort(out.begin(), out.end());
        return out;
    };
    // Postings with an amount in status N or O: 1 S -20 (balance), 3 P (current), 4 W (current),
    // 7 X (current), 8 P -8 (balance), 9 W in status O (balance).
    using V = std::vector<int>;
    struct Case {
        char32_t typ;
        V current;
        V balance;
    };
    // Type 'W' shows the rule: with the flag set it takes the current 3 and 4, without it 1, 8 and
    // 9. '+' with the flag takes both groups, and an unknown type has no current postings but all
    // the balance ones. Postings 2 (zero amount), 5 and 6 (status P and p) appear nowhere.
    for (const Case& c : {Case{U'+', V{1, 3, 4, 7, 8, 9}, V{1, 8, 9}}, Case{U'C', V{3}, V{1, 8}},
                          Case{U'D', V{3}, V{1, 8}}, Case{U'K', V{3}, V{1, 8}}, Case{U'M', V{3}, V{1, 8}},
                          Case{U'O', V{3}, V{1, 8, 9}}, Case{U'P', V{3}, V{1, 8}}, Case{U'W', V{3, 4}, V{1, 8, 9}},
                          Case{U'Z', V{4}, V{9}}, Case{U'?', V{}, V{1, 8, 9}}}) {
        SCOPED_TRACE(static_cast<char>(c.typ));
        EXPECT_EQ(ids(c.typ, false, true), c.current);
        EXPECT_EQ(ids(c.typ, false, false), c.balance);
    }
    // The same postings found by the other key: all of them carry account 4096/33, so the result
    // must equal that of the sub-account.
    EXPECT_EQ(ids(U'W', true, true), (V{3, 4}));  // by the assessment account (4096, 33)
}

TEST_F(DataModule, SystemChoiceUpdateErrorsAndDefaultDate) {
    auto dm = module(Server::IBX);
    dm->selectSystem(mng::SysID(4096));
    // The configuration is asked for with 8 yet holds 4096, so the chosen system decides its
    // contents and not the number passed here.
    konta::TObConfig& cfg = konta::TObConfig::instance(mng::SysID(8));
    EXPECT_EQ(cfg.Rejestr.ID_SYSTEMU.getID(), 4096);
    EXPECT_EQ(cfg.Rejestr.ROK, 2010);

    hook.AnswerResult(ui::mrOk);
    // An unknown system gives a message and leaves the configuration on 4096, as checked after the
    // dialog.
    dm->selectSystem(mng::SysID(77));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Nie znaleziono  systemu o podanym identyfikatorze");
    EXPECT_EQ(hook.Shown()[0].caption, "BŁĄD");
    EXPECT_EQ(cfg.Rejestr.ID_SYSTEMU.getID(), 4096);

    // The database refuses each kind of change on apply.
    data::ClientDataSet& k = *dm->getQuKonta1();
    struct Case {
        int kk;
        const char* prefix;
        std::function<void()> change;
    };
    // The changes are stored as functions because they must run after the dataset has been
    // reopened on the case's own row. The update and the deletion are refused by the trigger, the
    // insertion because the key 17/900 is already taken.
    for (const Case& c : {Case{900, "Błąd modyfikacji quKonta1\n", [&] {
                                   k.Edit();
                                   k.FieldByName("OPIS").SetAsString("BŁĄD");
                                   k.Post();
                               }},
                          Case{900, "Błąd wstawiania quKonta1\n", [&] {
                                   k.Append();  // the sub-account exists already
                                   k.FieldByName("ID_ZOBOW").SetAsInteger(17);
                                   k.FieldByName("ID_KONTA_K").SetAsInteger(900);
                                   k.Post();
                               }},
                          Case{902, "Błąd usuwania quKonta1\n", [&] { k.Delete(); }}}) {
        SCOPED_TRACE(c.prefix);
        k.Close();
        subAccount(dm->getQuKonta1Query(), c.kk);
        k.Open();
        c.change();
        // Messages of earlier steps stay in Shown(), so the count is compared with the one before
        // the apply.
        const std::size_t shown = hook.Shown().size();
        hook.AnswerResult(ui::mrOk);
        // No error is tolerated, so the first refusal stops the apply; this dataset reports it in
        // a dialog and doesn't raise.
        k.ApplyUpdates(0);
        ASSERT_EQ(hook.Shown().size(), shown + 1);
        EXPECT_EQ(hook.Shown().back().caption, "Błąd podczas zapisywania zmian danych");
        EXPECT_TRUE(hook.Shown().back().text.starts_with(c.prefix)) << hook.Shown().back().text;
        // Drops the refused change from the pending updates, so it isn't carried into the next
        // case.
        k.CancelUpdates();
    }

    // Owners' changes that fail raise instead.
    subAccount(dm->getQuOsobyQuery());
    data::ClientDataSet& osoby = *dm->getQuOsoby();
    osoby.Open();
    osoby.Edit();
    osoby.FieldByName("STATUS").SetAsString("B");
    osoby.Post();
    // Unlike quKonta1, the owners' dataset shows no dialog; the caller has to catch the error.
    EXPECT_THROW(osoby.ApplyUpdates(0), core::EDatabaseError);

    // Removes a stored value, so the first read has to fall back to the present moment.
    kyutils::TMyIni().file().deleteKey("WARTOŚCI DOMYŚLNE", "Bieżąca data");
    const core::TDateTime before = core::Now();
    const core::TDateTime read = dm->readDefaultDate();
    // The date is counted in days, so the tolerance of 1e-6 is about 0.09 seconds and only covers
    // rounding.
    EXPECT_GE(read, before - 1e-6);  // now, not midnight
    dm->writeDefaultDate(core::EncodeDate(2010, 5, 4));
    EXPECT_EQ(dm->readDefaultDate(), core::EncodeDate(2010, 5, 4));
    // Removes the date written above, so later reads of the settings don't find 2010-05-04 as the
    // default.
    kyutils::TMyIni().file().deleteKey("WARTOŚCI DOMYŚLNE", "Bieżąca data");
}

TEST_F(DataModule, FactoryFollowsTheConnectionsLibrary) {
    // The factory hands over a bare pointer, and the unique_ptr takes ownership of it at once.
    std::unique_ptr<TDM_INTF> dm(createDataModule());
    auto* base = dynamic_cast<TDM_Base*>(dm.get());
    ASSERT_NE(base, nullptr);
    // Library type 1 leads to the DBX variant and other values to IBX; the expectation follows the
    // connection in use, so the test holds with either.
    EXPECT_EQ(base->server(), mng::ManagerDB::instance().getLibType() == 1 ? Server::DBX : Server::IBX);
    // The text is compared character by character, including its doubled spaces, so even a change
    // of spacing in the statement fails here.
    EXPECT_EQ(dm->kontoSQL(false), "SELECT * FROM OB_KONTA_K  WHERE ID_KONTA_K  = :ID_KONTA AND ID_ZOBOW   =:ID");
}
