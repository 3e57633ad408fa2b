// The sub-accounts page: the new sub-account dialog offers the liabilities not linked yet,
// a new row gets a number of its liability's counter; the rows are written in one
// transaction and the numbers confirmed, or given back when the editor closes unsaved.
#include <gtest/gtest.h>

#include "EdycjaDb.h"
#include "data/ClientDataSet.h"
#include "obgui/EDYCJA/CTRL/PrzKontaKCtrl.h"
#include "obgui/EDYCJA/VIEW/WlascRow.h"
#include "obgui/EDYCJA/VIEW/T_WybKontaKFRM.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/Manager.h"
#include "manager/db/StreamDB.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"

namespace {

// Fixture that drives the controller over two in-memory datasets, one holding the account and one
// its sub-accounts, with a database behind them. A test queues the dialog's answer with wybierz,
// calls add, and then either commits or gives the numbers back.
class KontaK : public EdycjaDb {
protected:
    KontaK() {
        // Liabilities 12 and 13 are free to link, 14 is already linked to account 8/125 through
        // sub-account 555, and 15 belongs to system 33. Each of the two exclusions from the
        // dialog's offer thus has its own row.
        for (const char* s : {
                 "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ID_SYSTEMU) values (12, 'P12', 'Podatek dwunasty', 8)",
                 "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ID_SYSTEMU) values (13, 'O13', 'Opłata trzynasta', 8)",
                 "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ID_SYSTEMU) values (14, 'I14', 'Inna czternasta', 8)",
                 "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ID_SYSTEMU) values (15, 'X15', 'Obca', 33)",
                 "insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, STATUS, OPIS) values (14, 555, 'A', 'stare')",
                 "insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K, UDZ_L, UDZ_M, OPIS, STATUS, "
                 "DATA_OD) values (8, 125, 14, 555, null, null, 'stare', 'N', '2020-01-01')",
             })
            exec(s);
        // Errors are collected as "title|description|message" in place of a dialog, so a test can
        // count them and search their text.
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
                bledy.push_back(info.getTitle() + "|" + info.getDescription() + "|" + info.getExceptionMessage());
            });
        // The account dataset needs just the key and one row: the controller links new
        // sub-accounts to 8/125.
        konto.FieldDefs() = {{"ID_SYSTEMU", data::FieldType::ftInteger}, {"ID_KONTA_W", data::FieldType::ftInteger}};
        konto.CreateDataSet();
        konto.AppendRecord({core::Variant(8), core::Variant(125)});
        lista.FieldDefs() = obgui::polaKontK();
        lista.CreateDataSet();
        // The controller is given pointers to the fixture's own datasets, which must outlive it.
        ctrl.setDataSets(&konto, &lista);
    }
    // The handler captures this fixture and the manager is a singleton, so it must be removed
    // before the fixture is gone; otherwise a later error would call into a destroyed object.
    ~KontaK() override { mng::Manager::getInstance().setErrorDialog({}); }

    // The dialog's answer: the liability at a list position, a share, "Do:" unticked.
    void wybierz(const std::string& nazwa, const char* l = "", const char* m = "") {
        // The strings are captured by value because the answer runs later, when add opens the
        // dialog. l and m are captured as pointers, so they have to stay valid until then, as
        // literals do.
        hook.Answer([this, nazwa, l, m](ui::Form& f) {
            auto& k = static_cast<T_WybKontaKFRM&>(f);
            // Nothing is chosen yet, so saving must still be disabled; the same button is checked
            // again once the row is posted.
            EXPECT_FALSE(k.bbWrite->Enabled());
            EXPECT_FALSE(k.m_DoDTP->Checked());
            oferowane.clear();
            // The offered names are recorded before anything is selected, so the test can compare
            // the whole offer and not just the chosen entry.
            data::DataSet& z = k.zobowiazania().dataSet();
            for (z.First(); !z.Eof(); z.Next()) oferowane.push_back(z.FieldByName("PELNANAZWA").AsString());
            // Selects the entries one after another and stops at the one whose caption is the
            // wanted name, so the tests don't depend on list positions.
            for (int i = 0; i < k.m_SlZobLCB->ItemCount(); ++i) {
                k.m_SlZobLCB->SelectItem(i);
                if (k.m_SlZobLCB->Caption() == nazwa) break;
            }
            k.m_EditCD.Edit();
            k.m_EditCD.FieldByName("OPIS").SetAsString("nowe");
            // An empty string skips the assignment and leaves the share null, which is how the
            // tests get a link without shares.
            if (*l) k.m_EditCD.FieldByName("UDZ_L").SetAsString(l);
            if (*m) k.m_EditCD.FieldByName("UDZ_M").SetAsString(m);
            k.m_EditCD.Post();
            EXPECT_TRUE(k.bbWrite->Enabled());
            zdjecieOkna(k, "T_WybKontaKFRM");
            k.bbWrite->Click();
        });
    }
    long long zarezerwowane(const char* kod) {
        return scalar(std::string("select WARTOSC from LK_LICZNIKI where KOD_LICZNIKA = '") + kod + "'").toInt64();
    }

    // Members are destroyed in reverse order, so the controller declared after the two datasets
    // goes before the data it points to.
    data::ClientDataSet konto;
    data::ClientDataSet lista;
    obgui::PrzKontaKCtrl ctrl;
    std::vector<std::string> oferowane;
    std::vector<std::string> bledy;
};

TEST_F(KontaK, TheStoredLinksLoadAndANewSubAccountIsNumberedAndWrittenInBothTables) {
    // The liability dictionary is passed in to give the stored links their names, here "Inna
    // czternasta" for liability 14.
    ctrl.fillCD(fkdict::SlZob::instance().dataSet());
    ASSERT_EQ(lista.RecordCount(), 1);
    // "ED" marks a row loaded from the database, while a row added in this editing has an empty
    // STAN.
    EXPECT_EQ(lista.FieldByName("STAN").AsString(), "ED");
    // The share text joins both parts around a slash, so two null shares leave the slash alone,
    // and 1 and 2 give "1/2".
    EXPECT_EQ(lista.FieldByName("UDZ").AsString(), "/");
    EXPECT_EQ(lista.FieldByName("NAZ_ZOBOW").AsString(), "Inna czternasta");
    EXPECT_TRUE(lista.FieldByName("DATA_DO").IsNull());

    // The answer is queued first because add opens the dialog and runs it to its end before
    // returning.
    wybierz("Podatek dwunasty", "1", "2");
    ctrl.add();
    EXPECT_EQ(oferowane, (std::vector<std::string>{"Podatek dwunasty", "Opłata trzynasta"}))
        << "only liabilities of system 8 not linked yet";
    ASSERT_EQ(lista.RecordCount(), 2);
    // A new row is expected at the end of the list, so the checks move there first.
    lista.Last();
    EXPECT_EQ(lista.FieldByName("ID_KONTA_K").AsInteger(), 100000) << "OBIZ12 registered from 100000";
    EXPECT_EQ(lista.FieldByName("UDZ").AsString(), "1/2");
    EXPECT_EQ(lista.FieldByName("NAZ_ZOBOW").AsString(), "Podatek dwunasty");
    EXPECT_EQ(lista.FieldByName("STAN").AsString(), "");
    EXPECT_EQ(lista.FieldByName("OPERATOR").AsInteger(), 7);

    wybierz("Opłata trzynasta");  // empty shares
    ctrl.add();
    // The result 2 ends the dialog without running its controls; the list stays at three rows and
    // the reservations at two.
    hook.AnswerResult(2);  // a dialog ended with "Anuluj" reserves nothing
    ctrl.add();
    EXPECT_EQ(lista.RecordCount(), 3);
    EXPECT_EQ(ctrl.zarezerwowane().size(), 2u);

    ctrl.commit();
    EXPECT_EQ(count("OB_KONTA_K", "ID_ZOBOW = 12 and ID_KONTA_K = 100000 and STATUS = 'A' and OPIS = 'nowe' and "
                                  "OPERATOR = 7 and UWAGI_KSG is null"),
              1);
    EXPECT_EQ(count("OB_KONTA_W", "ID_SYSTEMU = 8 and ID_KONTA_W = 125 and ID_ZOBOW = 12 and ID_KONTA_K = 100000 "
                                  "and UDZ_L = 1 and UDZ_M = 2 and STATUS = 'N' and DATA_DO is null"),
              1);
    // Liability 13 gets 100000 just like 12: the numbers come from one counter per liability,
    // OBIZ12 and OBIZ13, so equal numbers don't collide.
    EXPECT_EQ(count("OB_KONTA_W", "ID_ZOBOW = 13 and ID_KONTA_K = 100000 and UDZ_L is null and UDZ_M is null"), 1);
    // A successful commit confirms the numbers and empties the list of reservations, so a later
    // cancelCounters has nothing to give back.
    EXPECT_TRUE(ctrl.zarezerwowane().empty());
    EXPECT_EQ(scalar("select ZATWIERDZONA from LK_LICZNIKI where KOD_LICZNIKA = 'OBIZ13'").toInt(), 100000);

    // Saved again (the account's write failed after this step): nothing is inserted twice.
    EXPECT_NO_THROW(ctrl.commit());
    EXPECT_EQ(count("OB_KONTA_K", "ID_ZOBOW in (12, 13)"), 2);
    // Three links: the seeded one to liability 14 and the two new ones.
    EXPECT_EQ(count("OB_KONTA_W", "ID_KONTA_W = 125"), 3);
    EXPECT_TRUE(bledy.empty());
}

TEST_F(KontaK, AFailingSecondRowLeavesNeitherAndConfirmsNothingClosingGivesTheNumbersBack) {
    exec("create exception E_KONTO_W 'odmowa konta'");
    // The trigger refuses only the link of liability 13. The row for 12 is added first and can be
    // written, so its absence afterwards shows that the whole transaction was rolled back.
    exec("create trigger OB_KONTA_W_TEST for OB_KONTA_W before insert as begin "
         "if (NEW.ID_ZOBOW = 13) then exception E_KONTO_W; end");
    wybierz("Podatek dwunasty");
    ctrl.add();
    wybierz("Opłata trzynasta");
    ctrl.add();
    try {
        ctrl.commit();
        FAIL() << "the second row's link is refused";
    } catch (const mng::VKEDefault& e) {
        EXPECT_NE(e.getTitle().find("odmowa konta"), std::string::npos);
        // The title carries the call chain from the innermost method outwards, each entry after a
        // carriage return; the text is compared exactly, including the spaces inside the
        // signatures.
        EXPECT_NE(e.getTitle().find("\rvoid __fastcall PrzKontaKCommit::kontoWBody(TDataSet * _KontoWCD)"
                                    "\rvoid __fastcall PrzKontaKCommit::dodajKontoW(TDataSet * _KontoWCD)"
                                    "\rbool __fastcall PrzKontaKCommit::commit(TDataSet * _KontoWCD )"
                                    "\rvoid __fastcall PrzKontaKCtrl::commit(void)"),
                  std::string::npos)
            << e.getTitle();
        EXPECT_EQ(e.getSourceFile(), "konta\\EDYCJA\\CTRL\\PrzKontaKCtrl");
    }
    // Both tables must be empty for 12 and 13: neither the first row nor the second row's
    // sub-account, written before its link failed, may remain.
    EXPECT_EQ(count("OB_KONTA_K", "ID_ZOBOW in (12, 13)"), 0);
    EXPECT_EQ(count("OB_KONTA_W", "ID_ZOBOW in (12, 13)"), 0);
    EXPECT_EQ(ctrl.zarezerwowane().size(), 2u) << "nothing confirmed";
    EXPECT_EQ(count("LK_LICZNIKI", "KOD_LICZNIKA in ('OBIZ12', 'OBIZ13') and ZATWIERDZONA is not null"), 0);
    // The exception must not leave the list's controls disabled, or the editor would stop
    // refreshing while the user corrects the data.
    EXPECT_FALSE(lista.ControlsDisabled());

    ctrl.cancelCounters();  // the editor closes unsaved
    EXPECT_TRUE(ctrl.zarezerwowane().empty());
    // Two rows, one per counter, since both counters had handed out 100000.
    EXPECT_EQ(count("LK_ODDANE", "KOD_LICZNIKA in ('OBIZ12', 'OBIZ13') and WARTOSC = 100000"), 2);
    wybierz("Podatek dwunasty");
    // A second controller over the same datasets has its own reservations, so its number can only
    // come from the database and not from the first controller's memory.
    obgui::PrzKontaKCtrl drugi;
    drugi.setDataSets(&konto, &lista);
    drugi.add();
    lista.Last();
    EXPECT_EQ(lista.FieldByName("ID_KONTA_K").AsInteger(), 100000) << "the number given back is handed out again";
    drugi.cancelCounters();
}

TEST_F(KontaK, ANumberTheCounterCannotReserveDropsTheRowAndIsShownOnce) {
    // The generator must exist before the procedure that uses it is created.
    exec("create generator G_PROBY");
    // Replaces the counter procedure with one that raises on each call, so the reservation fails.
    // SET TERM changes the statement terminator so that the semicolons in the body don't end the
    // statement early.
    db_->runSql("SET TERM ^ ;\n"
                "CREATE OR ALTER PROCEDURE LK_GET_VALUE (IDSYSTEMU INTEGER, ROK INTEGER, KODLICZNIKA VARCHAR(20), "
                "ID_SYSTEMU INTEGER = NULL) RETURNS (WARTOSC INTEGER) AS\n"
                "BEGIN WARTOSC = GEN_ID(G_PROBY, 1); EXCEPTION E_BRAK_LICZNIKA; END^\n"
                "SET TERM ; ^\n");
    wybierz("Podatek dwunasty");
    ctrl.add();
    EXPECT_EQ(lista.RecordCount(), 0);
    // The appended row must be cancelled, not just left unposted; otherwise the list would stay in
    // insert state and the next post would store a row without a number.
    EXPECT_EQ(lista.State(), data::DataSetState::dsBrowse);
    EXPECT_TRUE(ctrl.zarezerwowane().empty());
    // Exactly one message: the failure is reported where it occurs and not again by the callers.
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("Nie pobrano poprawnie wartości z licznika!"), std::string::npos) << bledy[0];
}

}  // namespace
