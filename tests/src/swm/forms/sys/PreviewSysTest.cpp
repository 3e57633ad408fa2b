// The previews of the local fees, property tax and vehicle tax over a real database: what
// each shows, the assessment amounts in the locale's format, the year of the vehicle tax,
// and an account the preview cannot show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "NOMARIS/PlatformNM.h"
#include "TestDatabase.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "swm/DisplayMakers.h"
#include "swm/Wymiar.h"
#include "swm/forms/cf/TSWMDisplayKontoCF.h"
#include "swm/forms/tx/TSWMDisplayKontoTX.h"
#include "swm/forms/vh/TSWMDisplayKontoVH.h"
#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

namespace {

// Fixture around one database that the tests share: the suite builds it once, while the manager,
// the NM platform and the display makers are set up and closed around each test. A test that adds
// rows must remove them again, as the vehicle tax test does with VH_ROK, or the tests after it see
// them.
class PreviewSys : public ::testing::Test {
protected:
    // Order matters: the schema comes first, then the fixture scripts, then the rows. The dialogs
    // under test read what is inserted here, so most expected texts below trace back to one of
    // these rows.
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        // Without the variable the scripts are sought from the current directory, so the tests
        // must then run from the root of the source tree.
        const char* src = std::getenv("VELMORA_SOURCE_DIR");
        for (const char* f : {"cf.sql", "tx.sql", "vh.sql"})
            db_->runScript(std::string(src ? src : ".") + "/tests/src/swm/fixtures/" + f);
        // Person 5 with address 6 is the owner, vehicle taxpayer and fee payer in all three
        // systems. Changing that name or street also changes what the vehicle tax and local fees
        // tests must expect.
        for (const char* s : {
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (5, 'F', 'T', 'Żółć Gęślą')",
                 "insert into NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) values (5, 'Żółć', 'Gęślą', 'M')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                 "(6, 5, 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')",
                 // Property tax: unit 1510 assessed three times for 2024 division 2 (decision 12
                 // last), earlier for 2023; 1520 with a last assessment of year 0.
                 "insert into VK_SL_ULIC values (7, '12 ha')",
                 "insert into TX_JED_OPOD values (4096, 1510, 'Dom z ogrodem', 'N', 'N', 1)",
                 "insert into TX_JED2NIER (ID_KONTA_W, NAZWA_UL, LOKAL_TX, ID_ULICY_TX) values (1510, 'Słoneczna', '3', 7)",
                 "insert into TX_JED2WL values (1510, 5, 6, null, null, 1, 1, null, null, 'T', 'ww', 'N')",
                 "insert into TX_JED2WL values (1510, 5, 6, null, null, 1, 1, null, null, 'N', 'ws', 'T')",
                 "insert into TX_DECYZJE values (1510, 10, 'D/10', '2024-02-01', null)",
                 "insert into TX_DECYZJE values (1510, 11, 'D/11', '2024-03-01', null)",
                 "insert into TX_DECYZJE values (1510, 12, 'D/12', '2024-04-01', null)",
                 "insert into TX_DECYZJE values (1510, 5, 'D/5', '2023-02-01', null)",
                 "insert into TX_WYMIAR_P values (1510, 2023, 1, 5, 'N', 9, 0, 0)",
                 "insert into TX_WYMIAR_P values (1510, 2024, 2, 10, 'N', 1000.00, 250.50, 0)",
                 "insert into TX_WYMIAR_P values (1510, 2024, 2, 11, 'R', 1000.00, 250.50, 0)",
                 "insert into TX_WYMIAR_P values (1510, 2024, 2, 12, 'lzp', 1000.00, 250.50, 0)",
                 "insert into TX_WYMIAR_R values (1510, 2024, 2, 1, 'lzp', 312.63, '2024-03-15')",
                 "insert into TX_WYMIAR_R values (1510, 2024, 2, 2, 'X', 312.62, '2024-05-15')",
                 "insert into TX_WYMIAR_R values (1510, 2023, 1, 1, 'N', 9, '2023-03-15')",
                 "insert into TX_JED_OPOD values (4096, 1520, 'Pusta', 'N', 'N', 1)",
                 "insert into TX_WYMIAR_P values (1520, 0, 2, 20, 'N', 5, 0, 0)",
                 // Vehicle tax: card 7 with two vehicles in 2024 and one in 2009.
                 "insert into VH_KARTOTEKA values (24, 7)",
                 "insert into VH_PLATNIK values (24, 7, 5, 6, 1)",
                 "insert into VH_POJAZDY (ID_KARTY, NR_REJ, MODEL, ROK, STAWKA, RATA1, RATA2) values "
                 "(7, 'NEL1', 'Żuk', 2024, 500, 250.25, 249.75)",
                 "insert into VH_POJAZDY (ID_KARTY, NR_REJ, MODEL, ROK, STAWKA, RATA1, RATA2) values "
                 "(7, 'NEL2', 'Star', 2024, 300, 150.10, 149.90)",
                 "insert into VH_POJAZDY (ID_KARTY, NR_REJ, MODEL, ROK, STAWKA, RATA1, RATA2) values "
                 "(7, 'NEL3', 'Syrena', 2009, 100, 50, 50)",
                 // Local fees: account 1 with main payer 5, account 2 without one.
                 "insert into CF_PRZEDMIOTY values (17, 'Opłata za psa')",
                 "insert into CF_KONTA (ID_KONTA, ID_ZOBOW) values (1, 17)",
                 "insert into CF_KONTA (ID_KONTA, ID_ZOBOW) values (2, 17)",
                 "insert into CF_PLATNICY values (1, 5, 6, 'G')",
                 "insert into CF_PLATNICY values (2, 5, 6, 'I')",
                 "insert into CF_SKLADNIKI (ID_KONTA, ID_SKL, OPIS) values (1, 1, 'Pies Azor')",
                 "insert into CF_FINANSE values (1, 1, 2023, 1, '2023-03-15', 50, 'N', 'np', 0)",
                 "insert into CF_FINANSE values (1, 1, 2024, 1, '2024-03-15', 60, 'N', 'np', 0)",
                 "insert into CF_FINANSE values (1, 1, 2024, 2, '2024-09-15', 60, 'N', 'np', 0)",
                 "insert into CF_DECYZJE values (150, 1, 'P', 'U', 'D/1', '2024-01-05')",
                 "insert into CF_DECYZJE values (151, 1, 'P', null, 'D/2', '2024-01-06')",
             })
            db_->exec(s);
    }
    static void TearDownTestSuite() { db_.reset(); }

    void SetUp() override
    {
        mng::Manager& m = mng::Manager::getInstance();
        // The manager is a shared instance, so init here is paired with the done loop in TearDown.
        // The error log lands in the test database's own folder.
        m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
        connectManagerToTestLink(m, *db_);
        // Errors are collected as "message|title" instead of being shown, with nothing before the
        // bar when no message is passed. The handler captures this, so it must not outlive the
        // test object.
        m.setErrorDialog([this](const mng::VKException::Info& info, const std::string* msg, const std::string*) {
            bledy.push_back((msg ? *msg : std::string()) + "|" + info.getTitle());
        });
        // Runs after the manager has its connection, and TearDown closes it while that connection
        // is still there.
        nms::init(true);
        // The last test reaches its dialog through swm::Wymiar without naming a display class,
        // which is what the registered makers serve. The other tests construct their dialogs
        // directly.
        swm::registerDisplayKontoCF();
        swm::registerDisplayKontoTX();
        swm::registerDisplayKontoVH();
    }
    // Undoes SetUp in reverse: the platform first, then the manager, then the database layer.
    void TearDown() override
    {
        nms::close();
        mng::Manager& m = mng::Manager::getInstance();
        // An empty handler replaces the one holding this, as the manager instance lives on after
        // the test object is gone.
        m.setErrorDialog({});
        // Loops because initialisation is counted; one done might leave the manager initialised
        // for the next test's init.
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
        auto& mdb = mng::ManagerDB::instance();
        while (mdb.useCount() > 0)
            mdb.done();
    }
    // Reads what a control shows. A missing control yields "<brak name>" instead of a null
    // dereference, so a failed equality check names the control that was not found.
    static std::string text(ui::Form& f, const char* name)
    {
        auto* c = f.Find<ui::Control>(name);
        return c ? c->Caption() : "<brak " + std::string(name) + ">";
    }
    // Saves a picture of the form only when VELMORA_FORM_SHOTS names a folder; an ordinary run
    // writes nothing.
    static void shot(ui::Form& f, const char* name)
    {
        if (const char* dir = std::getenv("VELMORA_FORM_SHOTS"))
            f.RenderToPng(std::string(dir) + "/" + name + ".png");
    }

    static std::unique_ptr<TestDatabase> db_;
    // Googletest makes a new fixture object for each test, so this starts empty and the last test
    // can count exactly one error.
    std::vector<std::string> bledy;
};

std::unique_ptr<TestDatabase> PreviewSys::db_;

// Loads two accounts into the same dialog, so the second half also checks that nothing of the
// first account stays on the form.
TEST_F(PreviewSys, PropertyTaxLastAssessment)
{
    swm::TSWMDisplayKontoTX d;
    d.loadKonto(swm::KontoID(mng::SysID(4096), 1510));
    EXPECT_EQ(d.Caption(), "Podgląd konta z systemu Fiskora (id: 1510)");
    EXPECT_EQ(text(d, "eNumer"), "1510");
    EXPECT_EQ(text(d, "eNazwa"), "Dom z ogrodem");
    // The unit's row in TX_JED2NIER points to entry 7 of VK_SL_ULIC, whose text is "12 ha".
    EXPECT_EQ(text(d, "eObszar"), "12 ha");
    // The row has neither a street type nor a house number, so the premises number 3 follows the
    // street directly after the slash.
    EXPECT_EQ(text(d, "eAdres"), "Słoneczna/3");
    // Three decisions for the last year and division: two shown, each 1000.00 + 250.50 + 0.
    EXPECT_NE(text(d, "eNumerNal_1"), "");
    EXPECT_NE(text(d, "eNumerNal_2"), "");
    // Which two of decisions 10, 11 and 12 are shown is left open; they only have to be different
    // ones.
    EXPECT_NE(text(d, "eNumerNal_1"), text(d, "eNumerNal_2"));
    EXPECT_EQ(text(d, "eKwota_1"), "1 250,50 zł");
    EXPECT_EQ(text(d, "eKwota_2"), "1 250,50 zł");
    // Only the shape of the date is checked, ten characters with a dot after the second, as in
    // 01.04.2024, because the decision in the first slot is not fixed.
    EXPECT_EQ(text(d, "eData_1").size(), 10u);
    EXPECT_EQ(text(d, "eData_1").substr(2, 1), ".");
    // The instalments of 2024 division 2 only; 'lzp' in words, 'X' as stored.
    auto* raty = d.Find<swm::TSWMFrmListaRatTX>("frmListaRat");
    ASSERT_NE(raty, nullptr);
    EXPECT_EQ(raty->dataSet().RecordCount(), 2);
    std::map<std::string, std::string> kody;
    // Keying by ZOBOW makes the check independent of row order. It works because the two
    // instalments have different codes; equal ones would overwrite each other.
    for (raty->dataSet().First(); !raty->dataSet().Eof(); raty->dataSet().Next())
    {
        std::string t;
        // A false result means the list has no text of its own for the value, and the stored one
        // stands; t is then ignored.
        const bool slowny = raty->getCalcText("ZOBOW", t);
        kody[raty->dataSet().FieldByName("ZOBOW").AsString()] =
            (slowny ? t : "<jak zapisano>") + "|" + raty->dataSet().FieldByName("NR_DECYZJI").AsString() + "|" +
            raty->dataSet().FieldByName("KWOTA_RATY").DisplayText();
    }
    // The 'lzp' instalment of 312.63 gets D/12, as the assessment of decision 12 carries the same
    // code. No assessment of that year has code 'X', so its decision number stays empty.
    EXPECT_EQ(kody, (std::map<std::string, std::string>{{"lzp", "Łączne zobowiązanie pieniężne|D/12|312,63"},
                                                        {"X", "<jak zapisano>||312,62"}}));
    // The current owner only.
    EXPECT_EQ(d.Find<swm::TSWMFrmListaPlat>("frmListaPod")->dataSet().RecordCount(), 1);
    shot(d, "TSWMDisplayKontoTX");

    // A last assessment of year 0: no decisions, no instalments, the owners all the same.
    d.loadKonto(swm::KontoID(mng::SysID(4096), 1520));
    // The first load filled these fields, so empty texts show that loadKonto clears them when
    // there is nothing to put in.
    EXPECT_EQ(text(d, "eNumerNal_1"), "");
    EXPECT_EQ(text(d, "eKwota_1"), "");
    EXPECT_EQ(text(d, "eNumer"), "");  // no property, no header
    // Either state will do, a closed data set or an open one without rows. The pointer dates from
    // before the second load, so the dialog must keep the same frame between loads.
    EXPECT_TRUE(raty->dataSet().IsEmpty() || !raty->dataSet().Active());
}

// Checks the address builder alone, without a dialog or rows: an empty part must leave no stray
// space or slash behind.
TEST_F(PreviewSys, PropertyTaxHeaderAddress)
{
    struct Adres {
        const char *typ, *ulica, *numer, *lokal, *wynik;
    };
    for (const Adres& a : {Adres{"ul.", "Polna", "3", "5", "ul. Polna 3/5"}, Adres{"", "Polna", "", "5", "Polna/5"},
                           Adres{"", "", "", "5", "5"}, Adres{"al.", "", "7", "", "al. 7"}})
        EXPECT_EQ(swm::TSWMDisplayKontoTX::adresNaglowka(a.typ, a.ulica, a.numer, a.lokal), a.wynik);
}

// The same card is loaded before and after VH_ROK gets a row, which shows that the year is read
// again on each load.
TEST_F(PreviewSys, VehicleTaxYearAndDues)
{
    swm::TSWMDisplayKontoVH d;
    d.loadKonto(swm::KontoID(mng::SysID(24), 7));
    EXPECT_EQ(d.Caption(), "Podgląd konta z systemu Motiva (id: 7)");
    // With VH_ROK empty the year is 2009, although the card also has vehicles of 2024, so it is
    // not simply the newest year on the card.
    EXPECT_EQ(d.rok(), "2009");
    // The leading space is part of the expected text, here and in the name below.
    EXPECT_EQ(text(d, "eNumer"), " 7");
    EXPECT_EQ(text(d, "eNazwa"), " Żółć Gęślą");
    EXPECT_EQ(text(d, "ePodatek"), "100,00");
    EXPECT_EQ(text(d, "eUlgi"), "");

    db_->exec("insert into VH_ROK values (2024)");
    d.loadKonto(swm::KontoID(mng::SysID(24), 7));
    EXPECT_EQ(d.rok(), "2024");
    // 250.25 + 150.10, 249.75 + 149.90, and the two together.
    EXPECT_EQ(text(d, "eRata1"), "400,35");
    EXPECT_EQ(text(d, "eRata2"), "399,65");
    EXPECT_EQ(text(d, "ePodatek"), "800,00");
    // The card has three vehicles, and the one of 2009 must stay out of the 2024 list.
    EXPECT_EQ(d.Find<swm::TSWMFrmListaRatVH>("frmListaRat")->dataSet().RecordCount(), 2);
    EXPECT_EQ(d.Find<swm::TSWMFrmListaPlat>("frmListaPlat")->dataSet().RecordCount(), 1);
    shot(d, "TSWMDisplayKontoVH");
    // The database outlives the test, so the row is taken out to leave the default year in force
    // for others.
    db_->exec("delete from VH_ROK");
}

// First the dialog on its own, then the same account through swm::Wymiar, where showing and
// failing to show can be told apart.
TEST_F(PreviewSys, LocalFeesAndAnAccountWithoutMainPayer)
{
    {
        swm::TSWMDisplayKontoCF d;
        d.loadKonto(swm::KontoID(mng::SysID(22), 1));
        EXPECT_EQ(d.Caption(), "Podgląd konta z systemu Civara (id: 1)");
        EXPECT_EQ(text(d, "edNazwa"), "Żółć Gęślą");
        EXPECT_NE(text(d, "edAdres").find("Długa 5"), std::string::npos);
        EXPECT_EQ(text(d, "DBEdit2"), "Opłata za psa");
        auto* dok = d.Find<swm::TSWMFrmListaDokumCF>("frmListaDokum");
        dok->dataSet().First();
        // Decision 150 has 'U' in its fourth column and 151 has null there; the null one is listed
        // as an external decision.
        EXPECT_EQ(dok->dataSet().FieldByName("DOKUM").AsString(), "Decyzja");
        dok->dataSet().Next();
        EXPECT_EQ(dok->dataSet().FieldByName("DOKUM").AsString(), "Decyzja zewn.");
        // Instalments of 2023 and 2024 are listed together, unlike the property and vehicle
        // previews, which keep to one year.
        EXPECT_EQ(d.Find<swm::TSWMFrmListaRatCF>("frmListaRat")->dataSet().RecordCount(), 3);
        shot(d, "TSWMDisplayKontoCF");
    }
    // The row background alternates by year: neighbouring years differ and years two apart match.
    EXPECT_NE(swm::TSWMDisplayKontoCF::tloRoku(2023), swm::TSWMDisplayKontoCF::tloRoku(2024));
    EXPECT_EQ(swm::TSWMDisplayKontoCF::tloRoku(2024), swm::TSWMDisplayKontoCF::tloRoku(2022));

    // Shown through the account interface: the dialog comes up; without a main payer only
    // the load error does.
    ui::ModalHook hook;
    // The hook answers the modal dialog with result 1, so display() returns without a user and the
    // dialog is recorded in Shown().
    hook.AnswerResult(1);
    swm::Wymiar w;
    w.open(swm::KontoID(mng::SysID(22), 1));
    w.display();
    // A fatal check, because the next line indexes the first entry.
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Podgląd konta z systemu Civara (id: 1)");
    w.open(swm::KontoID(mng::SysID(22), 2));
    w.display();
    // The count stays at one: the only payer of account 2 has code 'I', not 'G', so no second
    // dialog appears.
    EXPECT_EQ(hook.Shown().size(), 1u);
    ASSERT_EQ(bledy.size(), 1u);
    // A substring search, since the entry also holds the title after the bar and may carry further
    // detail.
    EXPECT_NE(bledy[0].find("Błąd podczas wczytywania danych konta wymiarowego"), std::string::npos) << bledy[0];
}

}  // namespace
