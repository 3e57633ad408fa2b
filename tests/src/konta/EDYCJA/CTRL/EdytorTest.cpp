// The assessment-account editor on a real database: the ledger's owners editable, another
// system's read-only; the main owner; removed and changed owners; the account's own
// columns; a refused save; the mortgage links of a system-39 account.
#include <gtest/gtest.h>

#include "EdycjaDb.h"
#include "data/ClientDataSet.h"
#include "obgui/EDYCJA/CTRL/PrzKontaKCtrl.h"
#include "obgui/EDYCJA/CTRL/SzukajKWCtrl.h"
#include "obgui/EDYCJA/CTRL/WybWlascCtrl.h"
#include "obgui/EDYCJA/VIEW/T_EdycjaKWFRM.h"
#include "obgui/EDYCJA/VIEW/T_WybKontaKFRM.h"
#include "obgui/EDYCJA/VIEW/T_WybWlascFRM.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/Manager.h"
#include "swm/WlascReader.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Form.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

namespace {

// Returns the same single owner whichever account is asked for. The name "Firma Alfa z podatku"
// differs from the "Firma Alfa" in the register, so a test can tell that the owner came from this
// reader.
struct CzytnikPodatku : swm::CzytnikWlascicieli {
    swm::Wlasciciele read(const mng::EntityID&, int) override {
        nms::OsobaPrw o;
        o.setId(OsobaID(5));
        o.setNazwaPln("Firma Alfa z podatku");
        nms::Adres a;
        a.setId(AdresID(50));
        a.setMiasto("Ełk");
        swm::Wlasciciel w(nms::Podmiot(o, a), 0);
        w.setUdzial(1, 1);
        return {w};
    }
};

// Account 8/125 is the main subject: person 6 is its main owner (G), 5 a co-owner (I) with an end
// date, and 7 an already removed owner (US). Account 8/126 has no owners, 4096/7 and 4096/8 belong
// to another system, and 39/900 is a mortgage account linked to 4096/7. Expected owner lists in
// the tests include the seeded "7/70 US" row, so changing these rows changes many results.
class Edytor : public EdycjaDb {
protected:
    Edytor() {
        for (const char* s : {
                 "insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS) values (8, 'OBLIGON', 'Księga zobowiązań')",
                 "insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS) values (39, 'HIPOTEKI', 'Rejestr hipotek')",
                 "insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS) values (4096, 'PODATKI', 'Podatek od nieruchomości')",
                 "insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ID_SYSTEMU) values (12, 'P12', 'Podatek dwunasty', 8)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI, ID_OSOBY, ID_ADRESU, ID_PODMIOTU, ID_KATEG) "
                 "values (8, 125, 'E', 'cecha', 6, 60, 0, 0)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (8, 126, 'A')",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, ID_OSOBY) values (4096, 7, 'A', 5)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI, ID_OSOBY) values (4096, 8, 'A', 'druga', 6)",
                 "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, ID_OSOBY, ID_ADRESU) values (39, 900, 'A', 7, 70)",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS, UDZIAL_L, UDZIAL_M, DATA_OD) "
                 "values (8, 125, 6, 60, 'G', 1, 2, '2020-01-01')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS, UDZIAL_L, UDZIAL_M, DATA_OD, "
                 "DATA_DO) values (8, 125, 5, 50, 'I', 1, 2, '2020-01-01', '2030-06-30')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 125, 7, 70, 'US')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (39, 900, 7, 70, 'G')",
                 "insert into PG_KONTA_W (ID_SYSTEMU_H, ID_KONTA_W_H, ID_SYSTEMU, ID_KONTA_W) values (39, 900, 4096, 7)",
             })
            exec(s);
        // Released after the inserts, so the next use reads the liability and the systems just
        // added even if a dictionary was loaded earlier.
        fkdict::SlZob::zwolnij();
        fkdict::SlRejestr::zwolnij();
        swm::rejestrujCzytnikWlascicieli(4096, [] { return std::make_unique<CzytnikPodatku>(); });
        // Titles of reported errors are collected in bledy instead of being shown in a dialog,
        // which would wait for an answer.
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& info, const std::string*, const std::string*) {
                bledy.push_back(info.getTitle());
            });
    }
    ~Edytor() override {
        // The handler captures this fixture and the reader is registered outside it, so both are
        // replaced with empty functions before the fixture's members go away.
        mng::Manager::getInstance().setErrorDialog({});
        swm::rejestrujCzytnikWlascicieli(4096, {});
    }

    // Owner rows as "person/address status", stored order.
    std::vector<std::string> wlasciciele(int konto = 125) {
        std::vector<std::string> v;
        // Sorting by person and then status gives a fixed order when one person has two rows:
        // "7/70 G" comes before "7/70 US".
        for (const std::string& w : kolumna("select ID_OSOBY || '/' || ID_ADRESU || ' ' || STATUS from OB_WL2KW "
                                                "where ID_SYSTEMU = 8 and ID_KONTA_W = " + std::to_string(konto) +
                                                " order by ID_OSOBY, STATUS"))
            v.push_back(w);
        return v;
    }
    // The owner dialog: the person of the next scripted choice, as role `rola`.
    void wlasciciel(obgui::SzukajKWCtrl&, const char* rola) {
        hook.Answer([rola](ui::Form& f) {
            auto& w = static_cast<T_WybWlascFRM&>(f);
            w.m_OsobaBT->Click();
            w.m_EditCD.Edit();
            w.m_EditCD.FieldByName("STATUS").SetAsString(rola);
            w.m_EditCD.Post();
            w.bbWrite->Click();
        });
    }
    // Besides reporting whether the person is listed, it leaves the cursor on that row. The edit
    // and remove buttons work on the current row, so tests call it just before clicking them. On
    // false the cursor stands at the end.
    static bool naWierszu(data::DataSet& ds, int osoba) {
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("ID_OSOBY").AsInteger() == osoba) return true;
        return false;
    }

    std::vector<std::string> bledy;
};

TEST_F(Edytor, TheLedgersOwnersAreEditableAnotherSystemsAreShownReadOnly) {
    obgui::SzukajKWCtrl c;
    T_EdycjaKWFRM& f = c.form();
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(f.Caption(), "Edycja konta wymiarowego");
        // Three owner rows are stored for 8/125, but the one with status 'US' is left out.
        EXPECT_EQ(f.m_WlascCD.RecordCount(), 2) << "the removed owner is not loaded";
        EXPECT_TRUE(naWierszu(f.m_WlascCD, 6));
        EXPECT_EQ(f.m_WlascCD.FieldByName("NAZWA").AsString(), "Spółka Beta");
        EXPECT_EQ(f.m_WlascCD.FieldByName("MIEJSCOWOSC").AsString(), "Gniezno");
        EXPECT_TRUE(f.m_DodajWlascSB->Enabled());
        EXPECT_TRUE(f.m_DBG->Enabled());
        EXPECT_TRUE(f.bbWrite->Enabled());
        EXPECT_EQ(f.m_StatusLCB->Caption(), "Zawieszone") << "the stored status";
        EXPECT_FALSE(f.m_KWTS->TabVisible());
        EXPECT_FALSE(f.m_IdSysLCB->Visible());
        zdjecieOkna(f, "T_EdycjaKWFRM_wlasciwosci");
        f.m_TopPC->SetActivePage(f.m_WlascTS);
        zdjecieOkna(f, "T_EdycjaKWFRM_wlasciciele");
        f.m_TopPC->SetActivePage(f.m_KontaKTS);
        zdjecieOkna(f, "T_EdycjaKWFRM_konta");
        f.bbCancel->Click();
    });
    // The result 2 means the editor was left with Cancel; a completed save gives 1.
    EXPECT_EQ(c.execute(konta::TIdKW(8, 125)), 2);

    hook.Answer([&](ui::Form&) {
        // A failing ASSERT leaves this lambda, not the test, so the checks after execute still
        // run.
        ASSERT_EQ(f.m_WlascCD.RecordCount(), 1);
        EXPECT_EQ(f.m_WlascCD.FieldByName("NAZWA").AsString(), "Firma Alfa z podatku");
        EXPECT_FALSE(f.m_DodajWlascSB->Enabled());
        EXPECT_FALSE(f.m_EdytujWlascSB->Enabled());
        EXPECT_FALSE(f.m_UsunWlascSB->Enabled());
        EXPECT_FALSE(f.m_DBG->Enabled());
        f.bbCancel->Click();
    });
    // The same controller and form serve three accounts in turn, so anything switched off for
    // system 4096 has to be switched on again for system 8.
    EXPECT_EQ(c.execute(konta::TIdKW(4096, 7)), 2);

    hook.Answer([&](ui::Form&) {
        EXPECT_TRUE(f.m_DodajWlascSB->Enabled()) << "enabled again for the ledger's account";
        f.bbCancel->Click();
    });
    c.execute(konta::TIdKW(8, 125));
    EXPECT_TRUE(bledy.empty());
}

TEST_F(Edytor, ANewMainOwnerDemotesTheOldOneAndBecomesTheAccountsOwner) {
    ekrany.wybory = {mng::PodmiotID(7, 70)};
    obgui::SzukajKWCtrl c;
    T_EdycjaKWFRM& f = c.form();
    // The first answer belongs to the editor. Its click on the add button opens the owner dialog
    // while this handler is still running, and that dialog takes the answer queued next.
    hook.Answer([&](ui::Form&) { f.m_DodajWlascSB->Click(); f.bbWrite->Click(); });
    wlasciciel(c, "G");
    EXPECT_EQ(c.execute(konta::TIdKW(8, 125)), 1);
    EXPECT_EQ(wlasciciele(), (std::vector<std::string>{"5/50 I", "6/60 I", "7/70 G", "7/70 US"}));
    // The account row takes over the new main owner: 6/60 becomes 7/70, ID_PODMIOTU goes from 0 to
    // -1 and ID_KATEG from 0 to NULL. Status and remarks stay. In SQL, joining text with NULL
    // gives NULL, so coalesce shows the empty category as -9 and keeps the rest readable.
    EXPECT_EQ(kolumna("select ID_OSOBY || '/' || ID_ADRESU || ' ' || ID_PODMIOTU || ' ' || coalesce(ID_KATEG, -9) || "
                          "' ' || STATUS || ' ' || UWAGI from VK_KONTA_W where ID_SYSTEMU = 8 and ID_KONTA_W = 125"),
              (std::vector<std::string>{"7/70 -1 -9 E cecha"}));
    EXPECT_EQ(count("OB_WL2KW", "ID_OSOBY = 5 and DATA_DO = '2030-06-30' and UDZIAL_L = 1 and UDZIAL_M = 2"), 1)
        << "an untouched co-owner keeps its end date";
}

TEST_F(Edytor, AChangedPersonUpdatesItsOldRowARemovedOwnerStaysAsUS) {
    ekrany.wybory = {mng::PodmiotID(7, 70)};
    obgui::SzukajKWCtrl c;
    T_EdycjaKWFRM& f = c.form();
    hook.Answer([&](ui::Form&) {
        ASSERT_TRUE(naWierszu(f.m_WlascCD, 5));
        f.m_EdytujWlascSB->Click();  // 5/50 becomes 7/70
        ASSERT_TRUE(naWierszu(f.m_WlascCD, 6));
        f.m_UsunWlascSB->Click();  // the main owner removed ...
        ASSERT_TRUE(naWierszu(f.m_WlascCD, 7));
        f.m_WlascCD.Edit();  // ... and the changed co-owner made the main owner
        f.m_WlascCD.FieldByName("STATUS").SetAsString("G");
        f.m_WlascCD.Post();
        f.bbWrite->Click();
    });
    // Answers the owner dialog opened by the edit button. It changes the person and leaves the
    // role alone, so the row is still a co-owner until the editor's handler sets it to G.
    hook.Answer([](ui::Form& w) {
        auto& d = static_cast<T_WybWlascFRM&>(w);
        d.m_OsobaBT->Click();
        d.bbWrite->Click();
    });
    EXPECT_EQ(c.execute(konta::TIdKW(8, 125)), 1);
    // No row for 5/50 remains, since it was rewritten as 7/70 and not replaced by a new one. Its
    // end date 2030-06-30 therefore moves along to the new main owner, as the count below checks.
    EXPECT_EQ(wlasciciele(), (std::vector<std::string>{"6/60 US", "7/70 G", "7/70 US"}));
    EXPECT_EQ(count("OB_WL2KW", "ID_OSOBY = 7 and STATUS = 'G' and DATA_DO = '2030-06-30'"), 1);
}

TEST_F(Edytor, AnOwnerChangedThenRemovedInOneEditingIsRemoved) {
    ekrany.wybory = {mng::PodmiotID(7, 70)};
    obgui::SzukajKWCtrl c;
    T_EdycjaKWFRM& f = c.form();
    hook.Answer([&](ui::Form&) {
        ASSERT_TRUE(naWierszu(f.m_WlascCD, 5));
        f.m_EdytujWlascSB->Click();
        ASSERT_TRUE(naWierszu(f.m_WlascCD, 7));
        f.m_UsunWlascSB->Click();
        f.bbWrite->Click();
    });
    hook.Answer([](ui::Form& w) {
        auto& d = static_cast<T_WybWlascFRM&>(w);
        d.m_OsobaBT->Click();
        d.bbWrite->Click();
    });
    EXPECT_EQ(c.execute(konta::TIdKW(8, 125)), 1);
    // The removal reaches the stored row of person 5, although the grid showed person 7 when the
    // button was clicked. The "7/70 US" entry is the seeded one, so the unsaved change to 7 leaves
    // no trace.
    EXPECT_EQ(wlasciciele(), (std::vector<std::string>{"5/50 US", "6/60 G", "7/70 US"}));
}

TEST_F(Edytor, WithoutOwnersThereIsNoSaveAndWithoutAMainOwnerNothingIsWritten) {
    obgui::SzukajKWCtrl c;
    T_EdycjaKWFRM& f = c.form();
    hook.Answer([&](ui::Form&) {
        EXPECT_FALSE(f.bbWrite->Enabled()) << "no owners";
        f.bbCancel->Click();
    });
    // Account 126 exists but has no owner rows, which is enough to keep the save button disabled.
    c.execute(konta::TIdKW(8, 126));

    hook.Answer([&](ui::Form&) {
        // Added before the failing save so the test can show that a sub-account is held back too.
        // It also takes a number from a counter, which must be returned when the editor closes.
        f.m_DodajKKSB->Click();  // a sub-account first
        ASSERT_EQ(f.m_KontaKCD.RecordCount(), 1);
        ASSERT_TRUE(naWierszu(f.m_WlascCD, 6));
        f.m_UsunWlascSB->Click();
        f.m_KontaWCD.Edit();
        f.m_KontaWCD.FieldByName("UWAGI").SetAsString("zmiana");
        f.m_KontaWCD.Post();
        // Removing person 6 leaves a co-owner but no G. The button is enabled, yet the save stops
        // at a warning before writing the changed remark, the owners or the sub-account.
        f.bbWrite->Click();
        EXPECT_TRUE(f.Visible()) << "the dialog stays open";
        f.bbCancel->Click();
    });
    hook.Answer([](ui::Form& k) {
        auto& d = static_cast<T_WybKontaKFRM&>(k);
        // The first liability offered is taken; the counter name and the conditions in these tests
        // expect it to be number 12.
        d.m_SlZobLCB->SelectItem(0);
        d.bbWrite->Click();
    });
    // Queued third because the warning appears third, after the editor and the sub-account dialog.
    hook.AnswerResult(1);  // the warning
    EXPECT_EQ(c.execute(konta::TIdKW(8, 125)), 2);
    EXPECT_EQ(komunikaty(), (std::vector<std::string>{"Uwaga!|Nie wybrano właściciela głównego!"}));
    EXPECT_EQ(wlasciciele(), (std::vector<std::string>{"5/50 I", "6/60 G", "7/70 US"}));
    EXPECT_EQ(count("VK_KONTA_W", "UWAGI = 'zmiana'"), 0);
    EXPECT_EQ(count("OB_KONTA_W", "ID_KONTA_W = 125"), 0) << "sub-accounts neither";
    EXPECT_EQ(count("LK_ODDANE", "KOD_LICZNIKA = 'OBIZ12'"), 1) << "closing gave the number back";
}

TEST_F(Edytor, ARefusedSaveWritesNothingAndASecondSaveInsertsNoSubAccountTwice) {
    exec("create exception E_KONTO 'konto odrzucone'");
    // Makes the database itself refuse the account's update when the remark is 'BŁĄD', so a save
    // can fail after other statements have been sent. Another remark lets the same save through.
    exec("create trigger VK_KONTA_W_TEST for VK_KONTA_W before update as begin "
         "if (NEW.UWAGI = 'BŁĄD') then exception E_KONTO; end");
    obgui::SzukajKWCtrl c;
    T_EdycjaKWFRM& f = c.form();
    auto uwagi = [&](const char* u) {
        f.m_KontaWCD.Edit();
        f.m_KontaWCD.FieldByName("UWAGI").SetAsString(u);
        f.m_KontaWCD.Post();
    };
    hook.Answer([&](ui::Form&) {
        f.m_DodajKKSB->Click();
        ASSERT_TRUE(naWierszu(f.m_WlascCD, 5));
        f.m_UsunWlascSB->Click();
        uwagi("BŁĄD");
        f.bbWrite->Click();
        ASSERT_EQ(bledy.size(), 1u);
        EXPECT_NE(bledy[0].find("konto odrzucone"), std::string::npos) << bledy[0];
        // The single row is the seeded 7/70. Had the removal of person 5 survived the refused
        // save, the count would be 2.
        EXPECT_EQ(count("OB_WL2KW", "STATUS = 'US'"), 1) << "the owners' statements rolled back";
        EXPECT_TRUE(f.Visible());
        // The form stays open with its edits, so changing the remark is enough to try again. The
        // sub-account and the removed owner are still pending and go in with this second save.
        uwagi("dobrze");
        f.bbWrite->Click();
    });
    hook.Answer([](ui::Form& k) {
        auto& d = static_cast<T_WybKontaKFRM&>(k);
        d.m_SlZobLCB->SelectItem(0);
        d.bbWrite->Click();
    });
    EXPECT_EQ(c.execute(konta::TIdKW(8, 125)), 1);
    EXPECT_EQ(bledy.size(), 1u);
    // Two save attempts must leave one sub-account and one link to it. A flag or key kept from the
    // refused attempt must neither skip the insert nor repeat it.
    EXPECT_EQ(count("OB_KONTA_K", "ID_ZOBOW = 12"), 1);
    EXPECT_EQ(count("OB_KONTA_W", "ID_KONTA_W = 125 and ID_ZOBOW = 12"), 1);
    EXPECT_EQ(wlasciciele(), (std::vector<std::string>{"5/50 US", "6/60 G", "7/70 US"}));
    EXPECT_EQ(count("VK_KONTA_W", "UWAGI = 'dobrze'"), 1);
}

TEST_F(Edytor, AMortgageAccountListsAddsAndRemovesItsLinksAtOnce) {
    obgui::SzukajKWCtrl c;
    T_EdycjaKWFRM& f = c.form();
    hook.Answer([&](ui::Form&) {
        EXPECT_TRUE(f.m_KWTS->TabVisible()) << "system 39";
        f.m_TopPC->SetActivePage(f.m_KWTS);
        // The list is loaded here if showing the page has not already filled it.
        if (f.m_HipCD.IsEmpty()) f.openHipoteki();
        ASSERT_EQ(f.m_HipCD.RecordCount(), 1);
        EXPECT_EQ(f.m_HipCD.FieldByName("NAZWA").AsString(), "Firma Alfa");
        EXPECT_EQ(f.m_HipCD.FieldByName("NAZ_SYSTEMU").AsString(), "PODATKI");
        zdjecieOkna(f, "T_EdycjaKWFRM_hipoteki");
        f.m_DodajHipSB->Click();
        EXPECT_TRUE(f.m_WybKWPA->Visible());
        // Saving is blocked while the panel for choosing an account is open, and addLink closes
        // that panel again.
        EXPECT_FALSE(f.bbWrite->Enabled());
        // Called directly in place of a choice made in the panel. The link is to 4096/8, whose
        // owner is person 6.
        c.addLink(mng::EntityID(mng::SysID(4096), 8));
        EXPECT_FALSE(f.m_WybKWPA->Visible());
        EXPECT_EQ(f.m_HipCD.RecordCount(), 2);
        // Puts the cursor on the original link, 4096/7, because the remove button deletes the
        // current row.
        ASSERT_TRUE(f.m_HipCD.Locate("ID_KONTA_W", core::Variant(7)));
        f.m_UsunHipSB->Click();
        EXPECT_EQ(f.m_HipCD.RecordCount(), 1);
        f.bbCancel->Click();
    });
    hook.AnswerResult(ui::mrYes);
    EXPECT_EQ(c.execute(konta::TIdKW(39, 900)), 2);
    EXPECT_EQ(komunikaty(), (std::vector<std::string>{"POTWIERDZENIE OPERACJI|Czy napewno usunąć to powiązanie?"}));
    // The seeded link to account 7 is gone and the new one to 8 remains: one link, plus one, minus
    // one.
    EXPECT_EQ(kolumna("select ID_SYSTEMU_H || '/' || ID_KONTA_W_H || ' ' || ID_SYSTEMU || '/' || ID_KONTA_W from "
                          "PG_KONTA_W"),
              (std::vector<std::string>{"39/900 4096/8"}))
        << "written at once, kept after the cancel";
}

}  // namespace

// A new account: only the ledger's own systems offered, a number already registered
// refused with nothing written, a free one registered with its owner and sub-account.
TEST_F(Edytor, ANewAccountIsRegisteredWithItsOwnerAndSubAccountUnderAFreeNumberOnly) {
    ekrany.wybory = {mng::PodmiotID(7, 70)};
    obgui::SzukajKWCtrl c;
    T_EdycjaKWFRM& f = c.form();
    // Enters the account number through the data set and posts it, so that the save reads a
    // finished record.
    auto numer = [&](int n) {
        f.m_KontaWCD.Edit();
        f.m_KontaWCD.FieldByName("ID_KONTA_W").SetAsInteger(n);
        f.m_KontaWCD.Post();
    };
    std::vector<std::string> systemy;
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(f.Caption(), "Zakładanie konta wymiarowego");
        EXPECT_TRUE(f.m_IdSysLCB->Visible());
        EXPECT_FALSE(f.m_IdKontaWDBE->ReadOnly());
        for (f.m_SysCD.First(); !f.m_SysCD.Eof(); f.m_SysCD.Next())
            systemy.push_back(f.m_SysCD.FieldByName("ID_SYSTEMU").AsString());
        EXPECT_FALSE(f.bbWrite->Enabled()) << "no number and no owner yet";
        f.m_DodajKKSB->Click();
        f.m_DodajWlascSB->Click();
        // Number 125 is taken in system 8, so the first save is refused and the form stays open.
        // The owner and sub-account entered before it are kept and saved under 130.
        numer(125);
        f.bbWrite->Click();
        EXPECT_TRUE(f.Visible());
        numer(130);
        f.bbWrite->Click();
    });
    hook.Answer([](ui::Form& k) {
        auto& d = static_cast<T_WybKontaKFRM&>(k);
        d.m_SlZobLCB->SelectItem(0);
        d.bbWrite->Click();
    });
    wlasciciel(c, "G");
    // The answers follow the clicks in the editor: sub-account dialog, owner dialog, then the
    // message about the taken number.
    hook.AnswerResult(ui::mrOk);  // the number is taken
    EXPECT_EQ(c.nowe(), 1);
    // System 4096 is registered as well but is not offered for a new account.
    EXPECT_EQ(systemy, (std::vector<std::string>{"8", "39"}));
    const std::vector<std::string> k = komunikaty();
    ASSERT_FALSE(k.empty());
    // rfind with position 0 tests whether the message starts with this text; the ending, which
    // follows the word "systemie", is left open.
    EXPECT_EQ(k.front().rfind("Uwaga!|Konto wymiarowe nr 125 już istnieje w systemie ", 0), 0u) << k.front();
    // The account row gets its person and address from the main owner, and a new account starts
    // with status A.
    EXPECT_EQ(kolumna("select ID_OSOBY || '/' || ID_ADRESU || ' ' || STATUS from VK_KONTA_W "
                      "where ID_SYSTEMU = 8 and ID_KONTA_W = 130"),
              (std::vector<std::string>{"7/70 A"}));
    EXPECT_EQ(wlasciciele(130), (std::vector<std::string>{"7/70 G"}));
    EXPECT_EQ(count("OB_KONTA_W", "ID_SYSTEMU = 8 and ID_KONTA_W = 130 and ID_ZOBOW = 12"), 1);
    EXPECT_EQ(count("VK_KONTA_W", "ID_SYSTEMU = 8 and ID_KONTA_W = 125 and STATUS = 'E'"), 1) << "left as it was";
}

// From the menu the editor asks for the account's number and shows the chosen account on
// the page asked for; the mortgage links only for an account of system 39.
TEST_F(Edytor, ChosenInNumberEntryTheAccountIsShownOnThePageAskedFor) {
    using Strona = obgui::SzukajKWCtrl::Strona;
    struct Przypadek {
        Strona strona;
        konta::TIdKW konto;
        const char* zakladka;
    };
    // The third case asks for the mortgage page on an account of system 8, where that page is
    // hidden, so the properties page is expected instead. The fourth asks for the same page on a
    // system-39 account and gets it.
    const Przypadek przypadki[] = {
        {Strona::Wlasciciele, konta::TIdKW(8, 125), "m_WlascTS"},
        {Strona::KontaKsiegowe, konta::TIdKW(8, 125), "m_KontaKTS"},
        {Strona::Hipoteki, konta::TIdKW(8, 125), "m_WlasciwosciTS"},
        {Strona::Hipoteki, konta::TIdKW(39, 900), "m_KWTS"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.zakladka);
        // A new controller for each case keeps the page left active by one case from deciding the
        // next.
        obgui::SzukajKWCtrl c;
        T_EdycjaKWFRM& f = c.form();
        std::string przedWyborem, zakladka;
        hook.Answer([&](ui::Form&) {
            // Records which parts are visible before an account is chosen: "numer" for the number
            // entry, with " strony" added if the pages show too. The expected plain "numer" thus
            // also proves that the pages are still hidden.
            przedWyborem = std::string(f.paNrKonta->Visible() ? "numer" : "") + (f.m_TopPC->Visible() ? " strony" : "");
            c.onSelect(p.konto);  // what the number frame's observer does
            zakladka = f.m_TopPC->ActivePage()->Name();
            f.bbCancel->Click();
        });
        c.wybierz(p.strona);
        EXPECT_EQ(przedWyborem, "numer");
        EXPECT_EQ(zakladka, p.zakladka);
    }
}
