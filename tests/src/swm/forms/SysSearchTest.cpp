// The lease, perpetual-usufruct and water-billing searches over a real database: every typed
// value travels bound ("O'Brien" finds its row in every text field), the status, the flat
// written into the house number, and what the lists show.
#include "../SwmSysDb.h"

#include <functional>

#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "swm/forms/TSWMFrmListaKontAQ.h"
#include "swm/forms/TSWMFrmListaKontLE.h"
#include "swm/forms/TSWMFrmListaKontPU.h"
#include "swm/forms/TSWMFrmQueryBuilderAQ.h"
#include "swm/forms/TSWMFrmQueryBuilderLE.h"
#include "swm/forms/TSWMFrmQueryBuilderPU.h"
#include "swm/forms/TSWMSelectKontoDlg.h"
#include "ui/Button.h"
#include <cstdlib>
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

namespace {

// Gives each system a record full of apostrophes (lease 2, usufruct 20, card 43) beside plain
// ones. A search that ignored its condition would return the plain records too and fail.
void sysSearchRows(const swmfix::Exec& exec) {
    // The doubled apostrophes belong to these SQL literals; the stored value has one, as in
    // O'Brien, and the searches below type it with one.
    const char* rows[] = {
        // Leases: 1 current (main lessee Kowalski, lessee O'Brien), 2 archived (main O'Brien).
        "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, NIER_ULICA, NIER_DOM, NR_TECZKI, ARCHIWUM, "
        "ID_ANK_ZERO, ID_ANK_BZ) values (18, 1, 'U/1', 'Polna', '3', 'T1', 'N', 1, 1)",
        "insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, NIER_ULICA, NIER_DOM, NR_TECZKI, ARCHIWUM, "
        "ID_ANK_ZERO, ID_ANK_BZ) values (18, 2, 'O''BRIEN/2', 'O''Brien', 'O''B 2', 'O''B', 'T', 2, 2)",
        "insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (18, 1, 5, 6, 'T', 'N')",
        "insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (18, 1, 15, 16, 'N', 'N')",
        "insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (18, 2, 15, 16, 'T', 'N')",
        "insert into KX_SP_DOK (ID_DOK, NUMER_DOK, DATA_WYST) values (900, 'O''Brien/FV', '2024-01-10')",
        "insert into KX_SP_DOK (ID_DOK, NUMER_DOK, DATA_WYST) values (901, 'fv/1', '2024-01-11')",
        "insert into KX_SP_DOK (ID_DOK, NUMER_DOK, DATA_WYST) values (910, 'O''Brien/PU', '2024-01-12')",
        "insert into LE_FAKTURY (ID_SYSTEMU, ID_KONTA_W, DOK_IDENT) values (18, 2, 900)",
        "insert into LE_FAKTURY (ID_SYSTEMU, ID_KONTA_W, DOK_IDENT) values (18, 1, 901)",
        "insert into CT_GMINY (ID_GMINY, NAZWA) values (1, 'Ełk')",
        "insert into CT_DZIALKI (ID_GMINY, NR_OBREBU, NR_DZIALKI, NUMER_KW, NR_PORZADKOWY, ULICA_DZK) values "
        "(1, 'O''B', 'O''B', 'O''BRIEN KW', 'O''B 7', 'O''Brien')",
        "insert into CT_DZIALKI (ID_GMINY, NR_OBREBU, NR_DZIALKI, NUMER_KW, NR_PORZADKOWY, ULICA_DZK) values "
        "(1, '12', '34', 'KW1', '9', 'Polna')",
        "insert into LE_UM2DZK (ID_SYSTEMU, ID_KONTA_W, ID_GMINY, NR_OBREBU, NR_DZIALKI) values (18, 2, 1, 'O''B', 'O''B')",
        "insert into LE_UM2DZK (ID_SYSTEMU, ID_KONTA_W, ID_GMINY, NR_OBREBU, NR_DZIALKI) values (18, 1, 1, '12', '34')",
        // Perpetual usufruct: 17 flat 5 at house 3, 18 flat 5 at house 12, 20 the flat written
        // into the house number, 21 flat O'B; 20 belongs to O'Brien.
        "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, NIER_ULICA, NIER_DOM, NIER_LOKAL, ARCHIWUM, "
        "OPL_ROCZNA_B) values (19, 17, 'P/17', 'Polna', '3', '5', 'N', 1250.5)",
        "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, NIER_ULICA, NIER_DOM, NIER_LOKAL, ARCHIWUM) "
        "values (19, 18, 'P/18', 'Polna', '12', '5', 'N')",
        "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, NIER_ULICA, NIER_DOM, NIER_LOKAL, NR_TECZKI, "
        "ARCHIWUM) values (19, 20, 'O''BRIEN/20', 'O''Brien', '12 m.5', '', 'O''B', 'T')",
        "insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, NIER_ULICA, NIER_DOM, NIER_LOKAL, ARCHIWUM) "
        "values (19, 21, 'P/21', 'Krzywa', '1', 'O''B', 'N')",
        "insert into PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (19, 17, 5, 6, 'T', 'N')",
        "insert into PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (19, 18, 5, 6, 'T', 'N')",
        "insert into PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (19, 20, 15, 16, 'T', 'N')",
        "insert into PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (19, 21, 25, 26, 'T', 'N')",
        "insert into PU_FAKTURY (ID_SYSTEMU, ID_KONTA_W, ID_DOK, NUMER_DOK) values (19, 20, 910, 'O''Brien/PU')",
        "insert into PU_UM2DZK (ID_SYSTEMU, ID_KONTA_W, ID_GMINY, NR_OBREBU, NR_DZIALKI) values (19, 20, 1, 'O''B', 'O''B')",
        // Water: card 42 (main payer Kowalski, payer O'Brien), card 43 (main payer O'Brien).
        "insert into AQ_KARTOTEKA (ID_SYSTEMU, ID_KARTY, ADRES) values (20, 42, 'ul. Polna 3/12')",
        "insert into AQ_KARTOTEKA (ID_SYSTEMU, ID_KARTY, ADRES) values (20, 43, 'O''Brien 1')",
        "insert into AQ_PLATNIK (ID_SYSTEMU, ID_KARTY, ID_OSOBY, ID_ADRESU, LP) values (20, 42, 5, 6, 1)",
        "insert into AQ_PLATNIK (ID_SYSTEMU, ID_KARTY, ID_OSOBY, ID_ADRESU, LP) values (20, 42, 15, 16, 2)",
        "insert into AQ_PLATNIK (ID_SYSTEMU, ID_KARTY, ID_OSOBY, ID_ADRESU, LP) values (20, 43, 15, 16, 1)",
        "insert into AQ_FAKTURY (ID_SYSTEMU, ID_KONTA_W, DOK_IDENT, NUMER_DOK, DATA_KS, BRUTTO) values "
        "(20, 43, 950, 'O''B/FV', '2024-02-03', 99.5)",
        "insert into AQ_FAKTURY (ID_SYSTEMU, ID_KONTA_W, DOK_IDENT, NUMER_DOK, DATA_KS, BRUTTO) values "
        "(20, 42, 951, 'FV/2', '2024-02-04', 10)",
    };
    // Run in array order, so contracts, documents and parcels exist before the rows that link
    // them.
    for (const char* r : rows) exec(r);
}

// Shares one filled database across the suite, since the searches only read. The manager's link
// and the form are new for each test.
class SysSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        const auto exec = swmfix::execOn(*db_);
        swmfix::addPersons(exec);
        swmfix::createRegisters(exec);
        swmfix::createLe(exec, true);
        swmfix::createPu(exec, true);
        swmfix::createAq(exec);
        // Needs the lease, usufruct and water tables and the persons prepared by the calls above,
        // so it comes last.
        sysSearchRows(exec);
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override { on_ = std::make_unique<swmfix::ManagerOn>(*db_); }
    void TearDown() override { on_.reset(); }

    // The search's query run by the list: the ids found, in the list's order.
    static std::vector<int> found(swm::TSWMFrmQueryBuilder& frame, swm::TSWMFrmListaKont& list) {
        std::vector<int> ids;
        // A failed load is recorded as a failure, but the function goes on and returns whatever
        // rows the list then has.
        EXPECT_TRUE(list.load(frame.buildQuery()));
        data::DataSet& ds = list.dataSet();
        // The id is read as ID_KONTA_W for every list, the water ones included, although
        // AQ_KARTOTEKA itself names its key ID_KARTY.
        for (ds.First(); !ds.Eof(); ds.Next()) ids.push_back(ds.FieldByName("ID_KONTA_W").AsInteger());
        // Closed so that a test can run the next search with the same list, as the status test
        // does four times.
        list.close();
        return ids;
    }

    static std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<swmfix::ManagerOn> on_;
    // Parent of the frames and lists that the tests create with new and do not delete themselves.
    ui::Form form{nullptr};
};
std::unique_ptr<TestDatabase> SysSearch::db_;

using MakeFrame = std::function<swm::TSWMFrmQueryBuilder*(ui::Component*)>;
using MakeList = std::function<swm::TSWMFrmListaKont*(ui::Component*)>;

// Wraps the construction of one frame type in a function, so that a table of cases can hold
// different types and build a fresh object per case. The caller chooses the parent; the dialog
// test passes null and hands the frame to the dialog.
template <class T> MakeFrame frameOf() {
    return [](ui::Component* o) { return new T(o); };
}
// The same for result lists. A case has to pair a list with a frame of the same system and kind of
// search, because the list loads the query that the frame builds.
template <class T> MakeList listOf() {
    return [](ui::Component* o) { return new T(o); };
}

// Types one value into one field, leaves the rest empty and compares the ids found. A value pasted
// into the SQL text would break at the apostrophe, so a correct result shows that it was passed as
// a parameter.
TEST_F(SysSearch, EveryTypedValueIsBound) {
    struct Case {
        // Used only in the failure message; several cases share a name, which is why the field is
        // printed as well.
        const char* name;
        MakeFrame frame;
        MakeList list;
        const char* field;
        const char* text;
        // Compared as a sequence, so {1, 2} and {42, 43} fix the order of the list as well as its
        // content.
        std::vector<int> ids;
    };
    // The cases also pin down how text is matched. Addresses and contract numbers ignore case and
    // match from the start: "o'brien/" finds 'O'BRIEN/2'. Lease and usufruct invoice numbers must
    // be typed exactly, so "o'brien/fv" finds nothing, while the water search raises "o'b/fv" to
    // 'O'B/FV' and finds card 43.
    const Case cases[] = {
        {"AdrLE", frameOf<swm::TSWMFrmQueryBuilderAdrLE>(), listOf<swm::TSWMFrmListaKontLE>(), "edUlica", "o'brien", {2}},
        {"AdrLE", frameOf<swm::TSWMFrmQueryBuilderAdrLE>(), listOf<swm::TSWMFrmListaKontLE>(), "edDom", "o'b 2", {2}},
        {"AdrLE", frameOf<swm::TSWMFrmQueryBuilderAdrLE>(), listOf<swm::TSWMFrmListaKontLE>(), "edUmowaNr", "o'brien/", {2}},
        {"AdrLE", frameOf<swm::TSWMFrmQueryBuilderAdrLE>(), listOf<swm::TSWMFrmListaKontLE>(), "edTeczkaNr", "o'b", {2}},
        {"FktLE", frameOf<swm::TSWMFrmQueryBuilderFktLE>(), listOf<swm::TSWMFrmListaKontFktLE>(), "edNumerFkt", "O'Brien/FV", {2}},
        {"FktLE as typed", frameOf<swm::TSWMFrmQueryBuilderFktLE>(), listOf<swm::TSWMFrmListaKontFktLE>(), "edNumerFkt", "o'brien/fv", {}},
        {"DzkLE", frameOf<swm::TSWMFrmQueryBuilderDzkLE>(), listOf<swm::TSWMFrmListaKontDzkLE>(), "edObrebNr", "O'B", {2}},
        {"DzkLE", frameOf<swm::TSWMFrmQueryBuilderDzkLE>(), listOf<swm::TSWMFrmListaKontDzkLE>(), "edDzialkaNr", "O'B", {2}},
        {"DzkLE", frameOf<swm::TSWMFrmQueryBuilderDzkLE>(), listOf<swm::TSWMFrmListaKontDzkLE>(), "edUlica", "o'brien", {2}},
        {"DzkLE", frameOf<swm::TSWMFrmQueryBuilderDzkLE>(), listOf<swm::TSWMFrmListaKontDzkLE>(), "edNumerPorz", "o'b 7", {2}},
        {"DzkLE", frameOf<swm::TSWMFrmQueryBuilderDzkLE>(), listOf<swm::TSWMFrmListaKontDzkLE>(), "edNumerKW", "o'brien kw", {2}},
        {"PdmLE any lessee", frameOf<swm::TSWMFrmQueryBuilderPdmLE>(), listOf<swm::TSWMFrmListaKontLE>(), "edNazwa", "o'brien", {1, 2}},
        {"AdrPU", frameOf<swm::TSWMFrmQueryBuilderAdrPU>(), listOf<swm::TSWMFrmListaKontPU>(), "edUlica", "o'brien", {20}},
        {"AdrPU", frameOf<swm::TSWMFrmQueryBuilderAdrPU>(), listOf<swm::TSWMFrmListaKontPU>(), "edUmowaNr", "o'brien/", {20}},
        {"AdrPU", frameOf<swm::TSWMFrmQueryBuilderAdrPU>(), listOf<swm::TSWMFrmListaKontPU>(), "edTeczkaNr", "o'b", {20}},
        {"AdrPU flat", frameOf<swm::TSWMFrmQueryBuilderAdrPU>(), listOf<swm::TSWMFrmListaKontPU>(), "edLokal", "o'b", {21}},
        {"FktPU", frameOf<swm::TSWMFrmQueryBuilderFktPU>(), listOf<swm::TSWMFrmListaKontFktPU>(), "edNumerFkt", "O'Brien/PU", {20}},
        {"FktPU as typed", frameOf<swm::TSWMFrmQueryBuilderFktPU>(), listOf<swm::TSWMFrmListaKontFktPU>(), "edNumerFkt", "o'brien/pu", {}},
        {"DzkPU", frameOf<swm::TSWMFrmQueryBuilderDzkPU>(), listOf<swm::TSWMFrmListaKontDzkPU>(), "edObrebNr", "O'B", {20}},
        {"DzkPU", frameOf<swm::TSWMFrmQueryBuilderDzkPU>(), listOf<swm::TSWMFrmListaKontDzkPU>(), "edNumerKW", "o'brien", {20}},
        {"PdmPU", frameOf<swm::TSWMFrmQueryBuilderPdmPU>(), listOf<swm::TSWMFrmListaKontPU>(), "edNazwa", "o'brien", {20}},
        {"PdmAQ any payer", frameOf<swm::TSWMFrmQueryBuilderPdmAQ>(), listOf<swm::TSWMFrmListaKontAQ>(), "edNazwa", "o'brien", {42, 43}},
        {"FktAQ upper", frameOf<swm::TSWMFrmQueryBuilderFktAQ>(), listOf<swm::TSWMFrmListaKontFktAQ>(), "edNumerFkt", "o'b/fv", {43}},
    };
    for (const Case& c : cases) {
        // A new form per case keeps field names apart: edUlica and edNumerFkt occur in several
        // frames, and Find on a shared form could reach an earlier one.
        ui::Form f(nullptr);
        swm::TSWMFrmQueryBuilder* frame = c.frame(&f);
        swm::TSWMFrmListaKont* list = c.list(&f);
        // The field is looked up by name through the form, so the frame must already have been
        // created on it.
        f.Find<ui::Edit>(c.field)->SetText(c.text);
        EXPECT_EQ(found(*frame, *list), c.ids) << c.name << " " << c.field;
    }
}

// No text is typed, so the status alone decides which of the two leases comes back.
TEST_F(SysSearch, StatusOfTheContract) {
    auto* frame = new swm::TSWMFrmQueryBuilderAdrLE(&form);
    auto* list = new swm::TSWMFrmListaKontLE(&form);
    auto* status = form.Find<ui::ComboBox>("cbStatus");
    EXPECT_EQ(status->Items(), (std::vector<std::string>{"", "Aktualne", "Archiwalne"}));
    // Read before the combo box is touched: no choice means no condition. Lease 2 comes first
    // because the list is ordered by street, and O'Brien precedes Polna.
    EXPECT_EQ(found(*frame, *list), (std::vector<int>{2, 1}));
    // The blank entry at index 0 must act like no choice at all, not as a search for an empty
    // status.
    status->SetItemIndex(0);
    EXPECT_EQ(found(*frame, *list), (std::vector<int>{2, 1}));
    // Index 1 keeps contracts with ARCHIWUM 'N', which is lease 1; index 2 below keeps those with
    // 'T', which is lease 2.
    status->SetItemIndex(1);
    EXPECT_EQ(found(*frame, *list), (std::vector<int>{1}));
    status->SetItemIndex(2);
    EXPECT_EQ(found(*frame, *list), (std::vector<int>{2}));
}

// A flat may stand in NIER_LOKAL or be written after the house number, and one search has to find
// both forms.
TEST_F(SysSearch, FlatInItsColumnOrInTheHouseNumber) {
    auto* frame = new swm::TSWMFrmQueryBuilderAdrPU(&form);
    auto* list = new swm::TSWMFrmListaKontPU(&form);
    form.Find<ui::Edit>("edDom")->SetText("12");
    // House 12 with flat 5 matches 18 by its two columns and 20 by its house number '12 m.5'.
    // Contract 17 also has flat 5, but in house 3, so it must stay out.
    form.Find<ui::Edit>("edLokal")->SetText("5");
    std::vector<int> ids = found(*frame, *list);
    // Sorted because this test is about which contracts are found, not their order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{18, 20}));

    struct Case {
        const char* text;
        // The longest pattern allowed, in characters, with the closing percent sign counted.
        int n;
        const char* pattern;
    };
    // wzorzec trims the text, raises it to upper case and adds a percent sign if there is room and
    // none at the end. " 5 " becomes "5%", ten digits with a limit of 10 stay as they are, "ab%"
    // gets no second sign, and an empty text becomes "%", which matches any value.
    const Case cases[] = {{" 5 ", 10, "5%"},       {"1234567890", 10, "1234567890"}, {"12%m5", 20, "12%M5%"},
                          {"ab%", 10, "AB%"},      {"", 10, "%"}};
    for (const Case& c : cases) EXPECT_EQ(swm::TSWMFrmQueryBuilderAdrPU::wzorzec(c.text, c.n), c.pattern) << c.text;
}

// Checks the texts that lists compose themselves, first on a lease and then on two usufruct
// contracts.
TEST_F(SysSearch, ListsShowTheirOwnTexts) {
    auto* frame = new swm::TSWMFrmQueryBuilderAdrLE(&form);
    auto* list = new swm::TSWMFrmListaKontLE(&form);
    form.Find<ui::Edit>("edUlica")->SetText("polna");
    ASSERT_TRUE(list->load(frame->buildQuery()));
    // Only lease 1 lies in Polna, so the texts read below belong to a known row.
    ASSERT_TRUE(list->hasSingleRow());
    std::string t;
    ASSERT_TRUE(list->getCalcText("ARCHIWUM", t));
    EXPECT_EQ(t, "NIE");
    ASSERT_TRUE(list->getCalcText("NIER_ULICA", t));
    EXPECT_EQ(t, "Polna 3");
    ASSERT_TRUE(list->getCalcText("NAZWA", t));
    // Tests the beginning only: the name and the comma are fixed here, while the address that
    // follows is left open.
    EXPECT_EQ(t.rfind("Kowalski Jan, ", 0), 0u) << t;
    // The contract number has no composed text, so the call returns false and the reader has to
    // use the field itself.
    EXPECT_FALSE(list->getCalcText("NR_UMOWY", t));
    EXPECT_EQ(list->getKontoID(), swm::KontoID(mng::SysID(18), 1));

    // A second list and frame join the lease ones on the same form. Both address frames have an
    // edUlica, so the text goes in through the frame's own setSearchText and not through
    // form.Find.
    auto* pu = new swm::TSWMFrmListaKontPU(&form);
    auto* adrPu = new swm::TSWMFrmQueryBuilderAdrPU(&form);
    adrPu->setSearchText("polna");
    ASSERT_TRUE(pu->load(adrPu->buildQuery()));
    // Houses "12" and "3" of the street, in that order.
    ASSERT_TRUE(pu->getCalcText("NIER_ULICA", t));
    // Contract 18 is the current row after loading. Its flat comes from its own column and is
    // joined to the house as " m.5".
    EXPECT_EQ(t, "Polna 12 m.5");
    // Moving to the last row reaches contract 17, and getKontoID and getCalcText must follow the
    // dataset's current row.
    pu->dataSet().Last();
    EXPECT_EQ(pu->getKontoID(), swm::KontoID(mng::SysID(19), 17));
    ASSERT_TRUE(pu->getCalcText("NIER_ULICA", t));
    EXPECT_EQ(t, "Polna 3 m.5");
    // The expected amount is formatted by the same library function, so the test does not lay down
    // the separators itself.
    EXPECT_EQ(pu->dataSet().FieldByName("OPL_ROCZNA_B").DisplayText(), core::FormatFloat("###,###,##0.00", 1250.5));
}

// Runs the dialog from a search text to the shown list for the three systems, then cancels and
// expects no account.
TEST_F(SysSearch, SelectionDialogWithTheFoundContracts) {
    struct Case {
        const char* name;
        MakeFrame frame;
        MakeList list;
        const char* text;
        int rows;
    };
    // The texts are chosen to find two contracts each: leases 1 and 2 by person, usufructs 17 and
    // 18 by street, cards 42 and 43 by payer.
    const Case cases[] = {
        {"LE", frameOf<swm::TSWMFrmQueryBuilderPdmLE>(), listOf<swm::TSWMFrmListaKontLE>(), "o'brien", 2},
        {"PU", frameOf<swm::TSWMFrmQueryBuilderAdrPU>(), listOf<swm::TSWMFrmListaKontPU>(), "polna", 2},
        {"AQ", frameOf<swm::TSWMFrmQueryBuilderPdmAQ>(), listOf<swm::TSWMFrmListaKontAQ>(), "o'brien", 2},
    };
    for (const Case& c : cases) {
        // Created inside the loop so that the count of shown forms starts from zero for each case.
        ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
        hook.Answer([&](ui::Form& f) {
            EXPECT_EQ(f.Caption(), "Wybór konta wymiarowego");
            auto* dlg = dynamic_cast<swm::TSWMSelectKontoDlg*>(&f);
            // A failed ASSERT leaves just this lambda, not the test body; it guards the use of dlg
            // on the next line.
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->listaKont()->dataSet().RecordCount(), c.rows) << c.name;
            // The select button must be usable once rows are found, although the test then leaves
            // by the other button.
            EXPECT_TRUE(f.Find<ui::Button>("bbSelect")->Enabled()) << c.name;
            if (const char* dir = std::getenv("VELMORA_FORM_SHOTS"))
                f.RenderToPng(std::string(dir) + "/TSWMSelectKontoDlg_" + c.name + ".png");
            f.Find<ui::Button>("bbCancel")->Click();
        });
        swm::TSWMSelectKontoDlg dlg;
        // Frame and list are built without a parent and handed to the dialog, and both must be in
        // place before execute() runs the search.
        dlg.setQueryBuilder(c.frame(nullptr));
        dlg.setListaKont(c.list(nullptr), true);
        // Cancelling must give an undefined id even though the list had a current row that could
        // have been taken.
        EXPECT_FALSE(dlg.execute(c.text).isDefined()) << c.name;
        EXPECT_EQ(hook.Shown().size(), 1u) << c.name;
    }
}

}  // namespace
