// The previews of the lease and perpetual-usufruct systems offscreen over a real database:
// captions, the upper panel, the pages and their grids, the year edit, and a contract
// without a current main owner reported instead of shown.
#include "../SwmSysDb.h"

#include <cstdlib>

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "swm/DisplayMakers.h"
#include "swm/Wymiar.h"
#include "swm/forms/IdentInputerMakers.h"
#include "swm/forms/TSWMDisplayKontoLE.h"
#include "swm/forms/TSWMDisplayKontoPU.h"
#include "swm/pu/PuIntf.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"
#include "ui/PageControl.h"
#include "ui/UserInput.h"

namespace {

using swm::KontoID;

// Records the title of each error the manager reports while the object lives, so a test can check
// that an account was refused with a message or that nothing went wrong. Declare it before the
// display call it is to watch.
struct PreviewErrors {
    std::vector<std::string> titles;
    PreviewErrors() {
        // The handler keeps a pointer to this object, so the object must stay where it was
        // constructed; a copy would not receive the titles.
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info&, const std::string* title, const std::string*) {
                // A null title is stored as an empty string, so an error without a title still
                // makes titles.empty() false.
                titles.push_back(title ? *title : "");
            });
    }
    // An empty handler replaces the lambda here, since a later error would otherwise write into a
    // destroyed vector.
    ~PreviewErrors() { mng::Manager::getInstance().setErrorDialog({}); }
};

// Fills systems 18 (lease) and 19 (usufruct) with rows whose small differences drive the
// expectations below. Changing a flag, date or id here changes what a grid or caption should show.
void previewRows(const swmfix::Exec& exec) {
    // Lease 1 names two different annexes (100 and 101), while lease 2 names 200 twice. Among the
    // instalments of lease 1, the third of 2024 is archived, and among the components of usufruct
    // 17 parcel 35 ends in 2000. These are the rows the grids are expected to leave out.
    const char* rows[] = {
        "update or insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) values (21, 'DZ', 'Dzierżawa gruntu')",
        // Lease 1 amended (annex 101 in force), lease 2 never amended, lease 3 without a main lessee.
        "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, DATA_UM, WLADA_OD, WLADA_DO, NIER_ULICA, NIER_DOM, "
        "ARCHIWUM, ID_ZOBOW, RODZAJ_OPL, ID_ANK_ZERO, ID_ANK_BZ) values (18, 1, 'U/1/2020', '2020-03-01', "
        "'2020-04-01', '2030-03-31', 'Żeromskiego', '3', 'N', 21, 'M', 100, 101)",
        "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, ARCHIWUM, ID_ZOBOW, RODZAJ_OPL, ID_ANK_ZERO, "
        "ID_ANK_BZ) values (18, 2, 'U/2', 'N', 21, 'X', 200, 200)",
        "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, ARCHIWUM, ID_ZOBOW, ID_ANK_ZERO, ID_ANK_BZ) "
        "values (18, 3, 'U/3', 'N', 21, 300, 300)",
        "insert into LE_ANEKSY (ID_SYSTEMU, ID_KONTA_W, ID_ANEKSU, RODZAJ_ANK, NR_ANEKSU, DATA_PODP, DATA_POCZ, "
        "PODATEK, BRUTTO, POW_GRUNTU) values (18, 1, 100, 'Z', 'U/1/2020', '2020-03-01', '2020-04-01', 23, 123, 1000)",
        "insert into LE_ANEKSY (ID_SYSTEMU, ID_KONTA_W, ID_ANEKSU, RODZAJ_ANK, NR_ANEKSU, DATA_PODP, DATA_POCZ, "
        "PODATEK, BRUTTO, POW_GRUNTU) values (18, 1, 101, 'A', 'A/1', '2021-05-02', '2021-06-01', 230, 1230.5, 1000)",
        "insert into LE_ANEKSY (ID_SYSTEMU, ID_KONTA_W, ID_ANEKSU, RODZAJ_ANK, NR_ANEKSU) values (18, 2, 200, 'Z', 'U/2')",
        "insert into LE_ANEKSY (ID_SYSTEMU, ID_KONTA_W, ID_ANEKSU, RODZAJ_ANK, NR_ANEKSU) values (18, 3, 300, 'Z', 'U/3')",
        "insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (18, 1, 5, 6, 'T', 'N')",
        "insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (18, 1, 15, 16, 'N', 'N')",
        "insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (18, 1, 25, 26, 'N', 'T')",
        "insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (18, 2, 35, 36, 'T', 'N')",
        "insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (18, 3, 35, 36, 'N', 'N')",
        "insert into LE_RATY (ID_SYSTEMU, ID_KONTA_W, ROK, NR_RATY, TERMIN_PL, NETTO, PODATEK, BRUTTO, KOD_VAT, DOTYCZY, "
        "ARCHIWUM, DOK_IDENT) values (18, 1, 2023, 1, '2023-01-15', 100, 23, 123, 'A', 'Zaległy', 'N', 700)",
        "insert into LE_RATY (ID_SYSTEMU, ID_KONTA_W, ROK, NR_RATY, TERMIN_PL, NETTO, PODATEK, BRUTTO, KOD_VAT, DOTYCZY, "
        "ARCHIWUM) values (18, 1, 2024, 1, '2024-01-15', 1000, 230, 1230.5, 'A', 'D', 'N')",
        "insert into LE_RATY (ID_SYSTEMU, ID_KONTA_W, ROK, NR_RATY, TERMIN_PL, NETTO, PODATEK, BRUTTO, KOD_VAT, DOTYCZY, "
        "ARCHIWUM) values (18, 1, 2024, 2, '2024-02-15', 1000, 230, 1230.5, 'A', 'X', 'N')",
        "insert into LE_RATY (ID_SYSTEMU, ID_KONTA_W, ROK, NR_RATY, TERMIN_PL, NETTO, PODATEK, BRUTTO, KOD_VAT, DOTYCZY, "
        "ARCHIWUM) values (18, 1, 2024, 3, '2024-03-15', 1000, 230, 1230.5, 'A', 'C', 'T')",
        "insert into KX_SP_DOK (ID_DOK, NUMER_DOK, RODZAJ_DOK, DATA_WYST, BRUTTO, ROK_SP, MIESIAC_SP) values "
        "(700, 'FV/700/2023', 'FV', '2023-01-10', 123, 2023, 1)",
        "insert into LE_FAKTURY (ID_SYSTEMU, ID_KONTA_W, DOK_IDENT) values (18, 1, 700)",
        // Usufruct 17 with a DOS contract, a first fee, a component and instalments; 18 without
        // a main usufructuary; two communes in the land register.
        "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, DATA_PODP, RODZAJ_DOK, NIER_ULICA, NIER_DOM, "
        "NIER_LOKAL, NIER_LOK_PREF, ARCHIWUM, OPL_ROCZNA_B, OPL_ROCZNA_P, UDZ_ZWYKLY) values (19, 17, 'AN 12/2001', "
        "'2001-04-05', 'A', 'Polna', '3', '12', 'bud. B', 'N', 1250.5, 230, 'T')",
        "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, ARCHIWUM, UDZ_ZWYKLY) values (19, 18, 'U/18', 'N', 'N')",
        "insert into PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (19, 17, 5, 6, 'T', 'N')",
        "insert into PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (19, 17, 15, 16, 'N', 'N')",
        "insert into PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (19, 18, 35, 36, 'N', 'N')",
        "insert into PU_DOS_UMO_LINK (ID_SYSTEMU, ID_KONTA_W, ID_UMOWY) values (19, 17, 11200345)",
        "insert into PU_PIERWSZA_OPL (ID_SYSTEMU, ID_KONTA_W, BRUTTO, TERMIN) values (19, 17, 500, '2001-05-01')",
        "insert into CT_GMINY (ID_GMINY, NAZWA) values (1, 'Ełk')",
        "insert into CT_GMINY (ID_GMINY, NAZWA) values (7, 'Gniezno')",
        "insert into PU_SKLADNIKI (ID_SYSTEMU, ID_KONTA_W, ID_GMINY, NR_OBREBU, NR_DZIALKI, UDZIAL_ULM, UDZIAL_L, "
        "UDZIAL_M, KOD_VAT, NETTO, PODATEK, BRUTTO, SUMOWALNY, ARCHIWUM) values (19, 17, 7, '12', '34', 0.25, 1, 4, "
        "'A', 100, 23, 123, 'T', 'N')",
        "insert into PU_SKLADNIKI (ID_SYSTEMU, ID_KONTA_W, ID_GMINY, NR_OBREBU, NR_DZIALKI, SUMOWALNY, ARCHIWUM, "
        "ROK_OBW_DO) values (19, 17, 7, '12', '35', 'T', 'N', 2000)",
        "insert into PU_RATY (ID_SYSTEMU, ID_KONTA_W, ROK, NR_RATY, TERMIN_PL, NETTO, PODATEK, BRUTTO, KOD_VAT, DOTYCZY, "
        "ARCHIWUM) values (19, 17, 2024, 1, '2024-03-31', 1000, 230, 1230, 'A', 'R', 'N')",
        "insert into PU_RATY (ID_SYSTEMU, ID_KONTA_W, ROK, NR_RATY, TERMIN_PL, NETTO, PODATEK, BRUTTO, KOD_VAT, DOTYCZY, "
        "ARCHIWUM) values (19, 17, 2024, 2, '2024-06-30', 10, 2.3, 12.3, 'A', 'X', 'N')",
    };
    // The statements run in array order, so a contract is inserted before its annexes, parties and
    // instalments.
    for (const char* r : rows) exec(r);
}

// The database is built once for the suite and the tests add no rows of their own, while the
// manager's link to it is made anew for each test.
class SysPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        const auto exec = swmfix::execOn(*db_);
        swmfix::addPersons(exec);
        swmfix::createRegisters(exec);
        swmfix::createLe(exec, true);
        swmfix::createPu(exec, true);
        // The sample rows come last because they go into tables, and refer to persons, that the
        // calls above set up.
        previewRows(exec);
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override { on_ = std::make_unique<swmfix::ManagerOn>(*db_); }
    void TearDown() override {
        // Called while on_ still exists, so whatever the seeker lets go of is dropped before the
        // manager's link to the database goes.
        swm::SeekerDosId::zwolnij();
        on_.reset();
    }

    // Returns a column as the user would read it, one text per row, and leaves the dataset at its
    // end. An empty grid gives an empty vector. For RODZAJ_ANK the stored 'Z' comes back as
    // "Umowa".
    static std::vector<std::string> column(swm::TSWMFrmGrid& g, const char* field) {
        std::vector<std::string> v;
        data::ClientDataSet& ds = g.dataSet();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::string t;
            // The grid's own text has priority; where it reports none for the field, the field's
            // display text is taken.
            if (!g.getCalcText(field, t)) t = ds.FieldByName(field).DisplayText();
            v.push_back(t);
        }
        return v;
    }
    // Saves a picture of the form when VELMORA_FORM_SHOTS names a directory; without the variable
    // it does nothing, so ordinary runs write no files.
    static void shot(ui::Form& f, const std::string& name) {
        if (const char* dir = std::getenv("VELMORA_FORM_SHOTS")) f.RenderToPng(std::string(dir) + "/" + name + ".png");
    }

    static std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<swmfix::ManagerOn> on_;
};
std::unique_ptr<TestDatabase> SysPreview::db_;

// Goes through Wymiar, which has to pick the lease display from system 18. The expectations sit in
// the hook's answer, as they can be checked only while the modal form is up.
TEST_F(SysPreview, LeaseContractWithItsAnnexesAndInstalments) {
    PreviewErrors errors;
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    // The answer is registered before display(), because that call does not return until the form
    // is closed. The lambda captures by reference and runs inside display(), while the locals
    // still exist.
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Podgląd konta z systemu Lendara (id: 1)");
        auto* pages = f.Find<ui::PageControl>("pcPages");
        EXPECT_EQ(pages->ActivePage()->Caption(), "Raty");
        EXPECT_TRUE(f.Find<ui::Button>("bbClose")->Focused());
        // Lease 1 has annex 101 beside the founding entry 100, so the tab is there; lease 2, with
        // entry 200 alone, is expected to hide it.
        EXPECT_TRUE(f.Find<ui::TabSheet>("tsAneksy")->TabVisible());
        EXPECT_EQ(f.Find<ui::DBEdit>("dedNumerUm")->Text(), "U/1/2020");
        EXPECT_EQ(f.Find<ui::DBEdit>("dedZobow")->Text(), "Dzierżawa gruntu");
        // The text comes from RODZAJ_OPL: 'M' gives "Miesięczna", while the 'X' of lease 2 gives
        // an empty edit.
        EXPECT_EQ(f.Find<ui::Edit>("edSkala")->Text(), "Miesięczna");
        EXPECT_EQ(f.Find<ui::Edit>("edDzierNazwa")->Text(), "Kowalski Jan");
        auto* aneksy = f.Find<swm::TSWMFrmListaAnkLE>("frmAneksy");
        // Entry 100 of kind 'Z' is listed as the contract and comes before annex 101 of kind 'A'.
        EXPECT_EQ(column(*aneksy, "RODZAJ_ANK"), (std::vector<std::string>{"Umowa", "Aneks"}));
        auto* plat = f.Find<swm::TSWMFrmListaPlat>("frmListaPlat");
        // Persons 5 and 15 are current lessees. Person 25 belongs to the same lease but has
        // ARCHIWUM 'T', so no third name may appear.
        EXPECT_EQ(column(*plat, "NAZWA"), (std::vector<std::string>{"Kowalski Jan", "O'Brien Sean"}));
        auto* fkt = f.Find<swm::TSWMFrmListaFaktur>("frmListaFaktur");
        // The number is reached through DOK_IDENT 700, which links LE_FAKTURY to the document in
        // KX_SP_DOK.
        EXPECT_EQ(column(*fkt, "NUMER_DOK"), (std::vector<std::string>{"FV/700/2023"}));

        // Another year typed and Enter: that year's current instalments only.
        auto* raty = f.Find<swm::TSWMFrmListaRatLE>("frmListaRat");
        raty->yearEdit()->SetFocus();
        raty->yearEdit()->SetText("2024");
        // Enter is what asks for the new year; the grid is read only after the key has been
        // handled.
        ui::SendKey(*raty->yearEdit(), ui::VK_RETURN);
        // 2024 has three instalments: 'D' gets its wording, 'X' has none and stays blank, and the
        // third is archived and so left out.
        EXPECT_EQ(column(*raty, "DOTYCZY"), (std::vector<std::string>{"Opłata dodatkowa", ""}));
        raty->yearEdit()->SetText("2023");
        ui::SendKey(*raty->yearEdit(), ui::VK_RETURN);
        // The row stores 'Zaległy', but the grid shows its own wording, so comparing with the
        // stored text would fail.
        EXPECT_EQ(column(*raty, "DOTYCZY"), (std::vector<std::string>{"Czynsz"}));
        EXPECT_EQ(column(*raty, "NUMER_DOK"), (std::vector<std::string>{"FV/700/2023"}));
        shot(f, "TSWMDisplayKontoLE_konto");
        // Closing the form ends the modal loop and lets display() return to the test.
        f.Find<ui::Button>("bbClose")->Click();
    });
    // The makers are registered before Wymiar is used. The test that constructs TSWMDisplayKontoLE
    // itself manages without this call.
    swm::registerIdentInputerMakers();
    swm::Wymiar w(mng::SysID(18));
    w.open(KontoID(mng::SysID(18), 1));
    w.display();
    // Without this count the test would pass even if no form came up, because the other
    // expectations run inside the answer.
    EXPECT_EQ(hook.Shown().size(), 1u);
    EXPECT_TRUE(errors.titles.empty());
}

// One answer is registered for two calls: lease 2 uses it up, and lease 3 must fail before a form
// is shown.
TEST_F(SysPreview, LeaseNeverAmendedAndWithoutMainLessee) {
    PreviewErrors errors;
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    hook.Answer([&](ui::Form& f) {
        EXPECT_FALSE(f.Find<ui::TabSheet>("tsAneksy")->TabVisible());
        EXPECT_EQ(f.Find<ui::Edit>("edSkala")->Text(), "");
        f.Find<ui::Button>("bbClose")->Click();
    });
    swm::TSWMDisplayKontoLE dwa;
    dwa.showKonto(KontoID(mng::SysID(18), 2));
    EXPECT_EQ(hook.Shown().size(), 1u);
    swm::TSWMDisplayKontoLE trzy;
    // The one lessee of lease 3 has GLOWNY 'N'. showKonto reports this through the error dialog
    // and returns normally to the caller.
    trzy.showKonto(KontoID(mng::SysID(18), 3));
    // The count covers both calls, so 1 here means that the second one opened nothing.
    EXPECT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(errors.titles, std::vector<std::string>{"Błąd podczas wczytywania danych konta wymiarowego"});
}

// Covers the usufruct display the same way, through Wymiar for contract 17 and then directly for
// contract 18.
TEST_F(SysPreview, UsufructContractWithItsDosIdAndComponents) {
    PreviewErrors errors;
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    hook.Answer([&](ui::Form& f) {
        // The DOS id comes from PU_DOS_UMO_LINK: 11200345 reads as 1, 12 and 00345, which the
        // caption shows as 12/345.
        EXPECT_EQ(f.Caption(), "Podgląd konta z systemu Perpetia (id: 17, DOS: 12/345)");
        EXPECT_EQ(f.Find<ui::PageControl>("pcPages")->ActivePage()->Caption(), "Raty");
        // The flat's prefix stands between house and flat: street Polna, house 3, prefix "bud. B",
        // flat 12.
        EXPECT_EQ(f.Find<ui::Edit>("edAdres")->Text(), "Polna 3 bud. B 12");
        EXPECT_EQ(f.Find<ui::Edit>("edUzytNazwa")->Text(), "Kowalski Jan");
        EXPECT_EQ(f.Find<ui::DBEdit>("dedNumerDok")->Text(), "AN 12/2001");
        auto* skl = f.Find<swm::TSWMFrmListaSklPU>("frmListaSkl");
        // Communes 1 and 7 are both in CT_GMINY, so the parcel needs its commune in front: 7,
        // precinct 12, parcel 34 become "7.12.34".
        EXPECT_FALSE(skl->jednaGmina());
        // Parcel 35 is not archived, yet its ROK_OBW_DO of 2000 keeps it off the list.
        EXPECT_EQ(column(*skl, "NR_DZIALKI"), (std::vector<std::string>{"7.12.34"}));
        // The share is shown as the fraction from UDZIAL_L 1 and UDZIAL_M 4, not as the stored
        // 0.25.
        EXPECT_EQ(column(*skl, "UDZIAL_ULM"), (std::vector<std::string>{"1/4"}));
        auto* plat = f.Find<swm::TSWMFrmListaPlat>("frmListaPlat");
        EXPECT_EQ(column(*plat, "NAZWA"), (std::vector<std::string>{"Kowalski Jan", "O'Brien Sean"}));
        auto* raty = f.Find<swm::TSWMFrmListaRatPU>("frmListaRat");
        raty->yearEdit()->SetFocus();
        // The year is typed in so that the expected rows do not depend on the year the list starts
        // with.
        raty->yearEdit()->SetText("2024");
        ui::SendKey(*raty->yearEdit(), ui::VK_RETURN);
        // Both instalments are current; 'R' has a wording and 'X' has none, which leaves the
        // second text empty.
        EXPECT_EQ(column(*raty, "DOTYCZY"), (std::vector<std::string>{"Opłata roczna", ""}));
        shot(f, "TSWMDisplayKontoPU_konto");
        f.Find<ui::Button>("bbClose")->Click();
    });
    swm::registerIdentInputerMakers();
    swm::Wymiar w(mng::SysID(19));
    w.open(KontoID(mng::SysID(19), 17));
    w.display();
    EXPECT_EQ(hook.Shown().size(), 1u);
    // Without a current main usufructuary: reported, not shown.
    swm::TSWMDisplayKontoPU bez;
    bez.showKonto(KontoID(mng::SysID(19), 18));
    // Still the one form of contract 17: the only party of contract 18 has GLOWNY 'N', so its
    // display stops before showing anything.
    EXPECT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(errors.titles, std::vector<std::string>{"Błąd podczas wczytywania danych konta wymiarowego"});
}

}  // namespace
