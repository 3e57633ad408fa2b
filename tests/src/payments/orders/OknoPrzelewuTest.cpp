// The payment-order window through the manager, as the ledger uses it: an order in, the
// operator's answers, the id of the registered order out.
#include "PrzelewyDb.h"

#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "data/ClientDataSet.h"
#include "payments/Przelew.h"
#include "payments/PrzelewyMng.h"
#include "payments/TdmModul.h"
#include "payments/Params.h"
#include "payments/PrzekazEl.h"
#include "payments/TfmPrzelew.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/PrintPage.h"
#include "ui/UserInput.h"

#include <functional>

using przelewy::PrzelParams;
using przelewy::TfmPrzelew;
using przelewy::TPrzelew;

namespace {

// Tests run the real window against the base fixture's database, main_, and answer its forms and
// boxes through the base's hook. The manager and the PDF path are made anew for each test.
class Okno : public PrzDb {
protected:
    void SetUp() override {
        PrzDb::SetUp();
        main_->exec("delete from PRZ_NREJPRZEL");
        // With the register empty and the generator at 500, the first registered order gets id
        // 501, the number the tests below expect.
        main_->exec("set generator PRZ_GEN_PRZELEWY to 500");
        manager_ = std::make_unique<przelewy::PrzelewyMng>();
        // A failed login is fatal here, so the test body is skipped instead of running without a
        // logged-in operator.
        ASSERT_TRUE(manager_->login());
        // The printer is a PDF file.
        pdf_ = main_->folder() + "/przelew.pdf";
        // A PDF left from an earlier run would make wydrukowano() true without any printing.
        std::filesystem::remove(pdf_);
        ui::SetPrintToFile(pdf_);
    }
    void TearDown() override {
        ui::SetPrintToFile("");
        // The manager is released before the base fixture takes down what it works on.
        manager_.reset();
        PrzDb::TearDown();
    }
    // An order that passes the window's checks as it stands, check digits included; a test spoils
    // just the field whose refusal it wants to see.
    static TPrzelew zlecenie() {
        TPrzelew p;
        p.dluznik.setNazwa("Gmina Żółkiewka");
        p.dluznik.setRachunek("61", "10901014-0000071219812874");
        p.wierzyciel.setNazwa("Urząd Skarbowy");
        p.wierzyciel.setRachunek("09", "10101270-0008241391300000");
        p.kwota = 123.45;
        p.tytul = "czynsz";
        p.data = core::Date();
        return p;
    }
    // Runs the window for the order with the answer given to it.
    // answers: the boxes the window shows, in turn.
    int wystaw(TPrzelew& p, const std::function<void(TfmPrzelew&)>& fn, PrzelParams* opcje = nullptr,
               std::initializer_list<int> answers = {}) {
        // The window's answer is queued before those of its boxes, since the window opens first.
        // If fn leaves the window open, it is closed here, so the modal run ends also after a
        // failed assertion inside fn.
        hook.Answer([fn](ui::Form& f) {
            // A cast to a reference throws when another form takes this answer, so a wrong order
            // of forms does not pass silently.
            TfmPrzelew& w = dynamic_cast<TfmPrzelew&>(f);
            fn(w);
            if (w.ModalResult() == ui::mrNone) w.bbClose->Click();
        });
        // There must be one answer for each box, in the order the boxes appear. The result is the
        // registered id, or -1 when nothing was registered.
        for (int a : answers) hook.AnswerResult(a);
        return manager_->edytujPrzelew(p, opcje);
    }
    // Shown() lists windows as well as boxes, so filtering by the form name leaves just the
    // message texts, in the order shown.
    std::vector<std::string> teksty() const {
        std::vector<std::string> v;
        for (const auto& r : hook.Shown())
            if (r.formName == "MessageDlg") v.push_back(r.text);
        return v;
    }
    // The existence test must come first, because file_size throws for a missing file; an empty
    // file does not count as printed.
    bool wydrukowano() const { return std::filesystem::exists(pdf_) && std::filesystem::file_size(pdf_) > 0; }
    std::unique_ptr<przelewy::PrzelewyMng> manager_;
    std::string pdf_;
};

}  // namespace

TEST_F(Okno, ValidationInTableOrderWithTheFocus) {
    TPrzelew p;
    p.rodzaj = przelewy::PRZELEW;
    // Each step names the control that must get the focus, the value that then gets the order past
    // this check, and the refusal expected before it is filled in.
    struct Krok {
        const char* control;
        const char* value;
        const char* message;
    };
    // The order of rows is the order of the checks. A single space is enough to pass the payee
    // account's check for emptiness, and "1234" without check digits passes the payer's, so the
    // last row reaches the amount.
    const Krok kroki[] = {
        {"edWrzNazwa1", "Urząd", "Nazwa wierzyciela nie może być pusta!"},
        {"edWrzRachunek", " ", "Numer rachunku wierzyciela nie może być pusty"},
        {"edDlzNazwa1", "Gmina", "Nazwa dłużnika nie może być pusta"},
        {"edDlzRachunek", "1234", "Numer rachunku dłużnika nie może być pusty!"},
        {"nedKwota", "", "Kwota przelewu musi być większa od zera!"},
    };
    int shown = 0;
    EXPECT_EQ(wystaw(p,
                     [&](TfmPrzelew& w) {
                         for (const Krok& k : kroki) {
                             w.bbDrukuj->Click();
                             // Entry 0 is the window and each click adds one box: two entries
                             // after the first click, three after the second. A wrong count leaves
                             // the lambda, so later steps do not add misleading failures.
                             ASSERT_EQ(int(hook.Shown().size()), shown + 2) << k.message;
                             EXPECT_EQ(hook.Shown().back().text, k.message);
                             EXPECT_EQ(w.ActiveControl(), w.Find<ui::Control>(k.control)) << k.control;
                             ++shown;
                             // The amount row has an empty value and is the last step, so nothing
                             // is filled in for it.
                             if (auto* e = w.Find<ui::Edit>(k.control); e && *k.value)
                                 e->SetCaption(k.value);
                         }
                         EXPECT_EQ(w.ModalResult(), ui::mrNone);
                     },
                     nullptr, {ui::IDOK, ui::IDOK, ui::IDOK, ui::IDOK, ui::IDOK}),
              -1);
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL").toInt(), 0);
}

TEST_F(Okno, DepositNeedsNoPayerAccountAndAFixedAmountKeepsTheFocus) {
    TPrzelew p = zlecenie();
    p.dluznik.setRachunek("", "");
    // The payer's account is empty, yet the refusal below is about the amount: a deposit skips the
    // account check that stops a transfer.
    p.rodzaj = przelewy::WPLATA;
    p.kwota = 0;
    PrzelParams opcje;
    // A fixed amount disables its field, and a disabled field cannot take the focus. The focus is
    // set elsewhere first, to show that the refusal leaves it there.
    opcje.stalaKwota = true;
    wystaw(
        p,
        [&](TfmPrzelew& w) {
            EXPECT_FALSE(w.nedKwota->Enabled());
            w.edWrzBank->SetFocus();
            w.bbDrukuj->Click();
            EXPECT_EQ(hook.Shown().back().text, "Kwota przelewu musi być większa od zera!");
            EXPECT_EQ(w.ActiveControl(), w.edWrzBank);
        },
        &opcje, {ui::IDOK});
}

TEST_F(Okno, YesPrintsStoresWAndGivesTheId) {
    TPrzelew p = zlecenie();
    // Yes answers the print question and OK closes the note that the order was registered; there
    // is no separate question about storing once the order has been printed.
    const int id = wystaw(p, [](TfmPrzelew& w) {
        EXPECT_EQ(w.Caption(), "Wystawianie przelewu/wpłaty");
        EXPECT_FALSE(w.bbWrite->Visible());
        w.bbDrukuj->Click();
        EXPECT_EQ(w.ModalResult(), ui::mrOk);  // closed after the first order
    }, nullptr, {ui::IDYES, ui::IDOK});
    EXPECT_EQ(id, 501);
    EXPECT_TRUE(wydrukowano());
    EXPECT_EQ(teksty(), (std::vector<std::string>{"Czy drukować przelew ?", "Przelew został zarejestrowany w bazie"}));
    EXPECT_EQ(hook.Shown()[1].caption, "Drukowanie");
    // The first two letters are status W, for a printed order, followed by kind P.
    EXPECT_EQ(text(*main_, "select STATUS || RODZAJ || '|' || MA || '|' || P_TYTUL from PRZ_NREJPRZEL where ID_PRZEL = 501"),
              "WP|Urząd Skarbowy   |czynsz");
    EXPECT_EQ(p.status, "W");
    EXPECT_EQ(p.id, -1);  // the next registration adds a row
}

TEST_F(Okno, NoThenYesStoresXAndNoTwiceDoesNothing) {
    TPrzelew p = zlecenie();
    // In the first round both questions get No: the window stays open and the session count is 0.
    // The second round refuses only the print, so the order is stored with status X and counted.
    const int id = wystaw(p, [&](TfmPrzelew& w) {
        w.bbDrukuj->Click();
        EXPECT_EQ(w.ModalResult(), ui::mrNone);
        EXPECT_EQ(w.licznikSesji(), 0);
        w.bbDrukuj->Click();
        EXPECT_EQ(w.licznikSesji(), 1);
        // The raw value counts ten-thousandths, so 123.45 is 1234500.
        EXPECT_EQ(w.sumaSesji(), core::Currency::fromRaw(1234500));
    }, nullptr, {ui::IDNO, ui::IDNO, ui::IDNO, ui::IDYES, ui::IDOK});
    EXPECT_EQ(id, 501);
    EXPECT_FALSE(wydrukowano());
    EXPECT_EQ(teksty(), (std::vector<std::string>{"Czy drukować przelew ?", "Czy zapisać przelew do bazy ?",
                                                  "Czy drukować przelew ?", "Czy zapisać przelew do bazy ?",
                                                  "Przelew został zarejestrowany w bazie"}));
    EXPECT_EQ(text(*main_, "select STATUS from PRZ_NREJPRZEL where ID_PRZEL = 501"), "X");
}

TEST_F(Okno, AFailedPrintOrRegistrationGivesNoId) {
    ui::SetPrintToFile(main_->folder() + "/nie_ma/przelew.pdf");  // cannot be opened
    TPrzelew p = zlecenie();
    // Yes starts the print and OK closes the failure message. Registration comes only after a
    // successful print, so the row count stays 0, the session count too, and the window remains
    // open for another try.
    EXPECT_EQ(wystaw(p, [](TfmPrzelew& w) {
                  w.bbDrukuj->Click();
                  EXPECT_EQ(w.ModalResult(), ui::mrNone);
                  EXPECT_EQ(w.licznikSesji(), 0);
              }, nullptr, {ui::IDYES, ui::IDOK}),
              -1);
    ui::SetPrintToFile(pdf_);
    // rfind with position 0 tests only the start of the text, so details of the failure may
    // follow.
    EXPECT_EQ(teksty().back().rfind("Przelew nie został wydrukowany!", 0), 0u);
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL").toInt(), 0);

    // The register refuses the row: the warning, counted, the window closes, no id.
    p.tytul = "odmowa";
    EXPECT_EQ(wystaw(p, [](TfmPrzelew& w) {
                  w.bbDrukuj->Click();
                  // Unlike a failed print, a refused row still counts in the session, although the
                  // result is -1 and the table stays empty.
                  EXPECT_EQ(w.licznikSesji(), 1);
              }, nullptr, {ui::IDNO, ui::IDYES, ui::IDOK, ui::IDOK}),
              -1);
    EXPECT_EQ(teksty().back(), "Błąd przy próbie zapisania przelewu w bazie!");
    EXPECT_EQ(hook.Shown().back().caption, "Rejestrowanie przelewu");
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL").toInt(), 0);
}

TEST_F(Okno, TaxSlipPrefixOnceAndThePeriodNumber) {
    TPrzelew p = zlecenie();
    // A title of this form switches the window to its tax fields: the kind NIP goes to the list,
    // the number to the edit field, and the usual title list is hidden.
    p.tytul = "<NIP:1234567890>";
    PrzelParams opcje;
    opcje.prefiks = "==2011_1_5==";
    const int id = wystaw(
        p,
        [](TfmPrzelew& w) {
            EXPECT_TRUE(w.podatkowy());
            EXPECT_TRUE(w.edPodatID->Visible());
            EXPECT_FALSE(w.cbTytulem->Visible());
            EXPECT_EQ(w.laTytul->Caption(), "Ident. podatnika");
            EXPECT_EQ(w.edPodatID->Caption(), "1234567890");
            EXPECT_EQ(w.cbIdTyp->Caption(), "NIP");
            EXPECT_EQ(w.cbOkresTyp->Caption(), "Miesiąc");
            // The field takes digits only, so the "x" is dropped and "11" remains.
            ui::TypeText(*w.edOkresRok, "1x1");
            EXPECT_EQ(w.edOkresRok->Caption(), "11");
            w.cbOkresTyp->SetItemIndex(3);
            // The number is formatted when the focus leaves the field, so the field needs the
            // focus before the typing: "1234" then becomes "12.34" on the move to edZobow.
            w.edOkresNr->SetFocus();
            ui::TypeText(*w.edOkresNr, "1234");
            w.edZobow->SetFocus();  // leaving the field
            EXPECT_EQ(w.edOkresNr->Caption(), "12.34");
            w.edSymbol->SetCaption("PIT-4");
            w.edZobow->SetCaption("ZOB 7");
            w.bbDrukuj->Click();
            // The second click is the point of the test: the first round is refused twice, so an
            // order is built from the same fields again. The prefix must neither reach the edit
            // field nor be added a second time to the stored title.
            w.bbDrukuj->Click();
            EXPECT_EQ(w.edZobow->Caption(), "ZOB 7");
        },
        &opcje, {ui::IDNO, ui::IDNO, ui::IDNO, ui::IDYES, ui::IDOK});
    // The checks below read row 501, so the test stops here if it was not stored.
    ASSERT_EQ(id, 501);
    const std::string tytul = text(*main_, "select P_TYTUL from PRZ_NREJPRZEL where ID_PRZEL = 501");
    EXPECT_EQ(przelewy::getTag(tytul, "TY"), "==2011_1_5==ZOB 7");
    // The period joins the year 11, the letter K that entry 3 of the list stands for, and the
    // formatted number 12.34.
    EXPECT_EQ(przelewy::getTag(tytul, "OK"), "11.K.12.34");
    EXPECT_EQ(przelewy::getTag(tytul, "ID"), "N");
    EXPECT_EQ(przelewy::getTag(tytul, "SF"), "PIT-4");
}

TEST_F(Okno, StatisticsFromTodaysRows) {
    // core::Date() counts days from 1899-12-30, so adding the whole number to that date in SQL
    // gives today.
    const int dzis = int(core::Date());
    for (int i = 0; i < 3; ++i)
        main_->exec("insert into PRZ_NREJPRZEL (ID_PRZEL, DATA, P_KWOTA) values (" + std::to_string(10 + i) +
                    ", cast('1899-12-30' as date) + " + std::to_string(dzis) + ", 1000.5)");
    // A row from yesterday must stay out of the day's figures: three rows of 1000.50 make 3
    // 001,50, without its 7.
    main_->exec("insert into PRZ_NREJPRZEL (ID_PRZEL, DATA, P_KWOTA) values (20, cast('1899-12-30' as date) + " +
                std::to_string(dzis - 1) + ", 7)");
    TPrzelew p = zlecenie();
    p.kwota = 0.55;
    wystaw(p, [](TfmPrzelew& w) {
        EXPECT_EQ(w.lbID->Caption(), "3");
        EXPECT_EQ(w.lbSD->Caption(), "3 001,50");
        EXPECT_EQ(w.lbIS->Caption(), "0");
        // Registering 0.55 updates both pairs of labels at once: the day goes from 3 to 4 orders
        // and to 3 002,05, the session from 0 to 1 and to 0,55.
        w.bbDrukuj->Click();
        EXPECT_EQ(w.lbID->Caption(), "4");
        EXPECT_EQ(w.lbSD->Caption(), "3 002,05");
        EXPECT_EQ(w.lbIS->Caption(), "1");
        EXPECT_EQ(w.lbSS->Caption(), "0,55");
    }, nullptr, {ui::IDNO, ui::IDYES, ui::IDOK});
}

TEST_F(Okno, ExportChoiceDepositAndRememberedChoices) {
    przelewy::ustawienia.formatPel = 3;
    TPrzelew p = zlecenie();
    wystaw(p, [](TfmPrzelew& w) {
        EXPECT_TRUE(w.ckPrzekEl->Checked());
        w.cbWplata->SetItemIndex(przelewy::WPLATA);
        // A deposit and the electronic form exclude each other. Choosing the deposit clears the
        // box, and ticking the box turns the kind back to a transfer.
        w.cbWplata->OnChange(w.cbWplata);
        EXPECT_FALSE(w.ckPrzekEl->Checked());
        w.ckPrzekEl->SetChecked(true);
        EXPECT_EQ(w.cbWplata->ItemIndex(), przelewy::PRZELEW);
        // The index is set without calling the handler, so the box stays ticked; closing the
        // window then writes both choices to the settings file.
        w.cbWplata->SetItemIndex(przelewy::PRZELEW_US);
    });
    const core::IniFile ini(przelewy::ustawienia.plik);
    EXPECT_EQ(ini.readInteger("Ogólne", "cbWplata", -1), 3);
    EXPECT_TRUE(ini.readBool("Ogólne", "ckPrzekEl", false));
    // Kept choices: the order's kind does not replace the remembered one.
    PrzelParams opcje;
    opcje.zachowajWybory = true;
    // Format 0 offers no reason to tick the box, so the tick seen below comes from the remembered
    // choice.
    przelewy::ustawienia.formatPel = 0;
    wystaw(
        p,
        [](TfmPrzelew& w) {
            EXPECT_EQ(w.cbWplata->ItemIndex(), przelewy::PRZELEW_US);
            EXPECT_TRUE(w.ckPrzekEl->Checked());
        },
        &opcje);
}

TEST_F(Okno, RightsOfTheWindowAndItsSettingsButton) {
    TPrzelew p = zlecenie();
    // The settings dialog's "Anuluj" reads the file again: what was changed only in memory goes.
    core::IniFile(przelewy::ustawienia.plik).writeInteger("Ogólne", "FORMAT_PEL", 2);
    // The file holds 2 and the memory 7, so reading 2 after the cancel proves that the file was
    // read again.
    przelewy::ustawienia.formatPel = 7;
    wystaw(p, [&](TfmPrzelew& w) {
        // The answer is queued just before the click that opens the settings, as the window's own
        // answer is already running.
        hook.Answer([](ui::Form& f) { f.Find<ui::Button>("btAnuluj")->Click(); });
        w.sbKonfig->Click();
        EXPECT_EQ(hook.Shown().back().formName, "TfmParametry");
        EXPECT_EQ(przelewy::ustawienia.formatPel, 2);
    });
    main_->exec("delete from OP_OPFUN where KOD_OPER = 41 and KOD_FUNSYS in ('PRZAD', 'PRZDO')");
    // Deleting the rows is not enough by itself: the operator's rights are loaded again here
    // before the checks that depend on them.
    mainMan()->refreshUser();
    {
        // The window is built directly because the manager refuses to open it without the right,
        // as shown further down, and the settings button's own check could not be reached through
        // it.
        TfmPrzelew w(nullptr);
        hook.AnswerResult(ui::IDOK);
        w.sbKonfig->Click();
        EXPECT_EQ(hook.Shown().back().text, "Brak dostępu do opcji programu!");
    }
    // Without the right to the window: -1 and nothing shown but the refusal.
    hook.AnswerResult(ui::IDOK);
    // The count is taken before the call, so exactly one new entry proves that only the refusal
    // appeared and the window never did.
    const std::size_t before = hook.Shown().size();
    EXPECT_EQ(manager_->edytujPrzelew(p, nullptr), -1);
    ASSERT_EQ(hook.Shown().size(), before + 1);
    EXPECT_EQ(hook.Shown().back().text, "Brak dostępu do opcji programu!");
    // The deleted rights are put back, since the tests that follow open the window as the same
    // operator.
    main_->exec("insert into OP_OPFUN values (41, 27, 'PRZAD')");
    main_->exec("insert into OP_OPFUN values (41, 27, 'PRZDO')");
}

TEST_F(Okno, PayerAndPayeeFromTheirListsWithTheAccountInGroups) {
    // Spaces are removed and groups of four are counted from the right, so a short group comes
    // first: 123456789 gives "1 2345 6789". A dash is kept and counts as a character, hence "270-"
    // in the next line.
    EXPECT_EQ(przelewy::grupujRachunek("12 3456789"), "1 2345 6789");
    EXPECT_EQ(przelewy::grupujRachunek("10101270-00082413"), "1 0101 270- 0008 2413");
    // The list is emptied so that each side has a single entry, payer under D and payee under W,
    // and "bbSelect" can pick nothing else.
    main_->exec("delete from PRZ_PRZELEWY");
    main_->exec("insert into PRZ_PRZELEWY (NUMER_DW, KOD, NAZWA, RACHUNEK, LK, BANK) values "
                "(1, 'D', 'Gmina Ełk', '101012700008241391300000', '09', 'NBP')");
    main_->exec("insert into PRZ_PRZELEWY (NUMER_DW, KOD, NAZWA, RACHUNEK, LK, BANK) values "
                "(2, 'W', 'ZUS', '60000002026', '83', 'NBP')");
    TPrzelew p;
    wystaw(p, [&](TfmPrzelew& w) {
        w.edDlzNazwa1->SetCaption("ełk");
        hook.Answer([](ui::Form& f) { f.Find<ui::Button>("bbSelect")->Click(); });
        w.sbDlzWybierz->Click();
        EXPECT_EQ(w.edDlzNazwa1->Caption(), "Gmina Ełk   ");
        EXPECT_EQ(w.edDlzLK->Caption(), "09");
        EXPECT_EQ(w.edDlzRachunek->Caption(), "1010 1270 0008 2413 9130 0000");
        EXPECT_EQ(w.edDlzBank->Caption(), "NBP");
        hook.Answer([](ui::Form& f) { f.Find<ui::Button>("bbSelect")->Click(); });
        w.sbWrzWybierz->Click();
        EXPECT_EQ(w.edWrzNazwa1->Caption(), "ZUS   ");
        // Eleven digits make groups of three, four and four, while the payer's 24 digits above
        // fill six groups exactly.
        EXPECT_EQ(w.edWrzRachunek->Caption(), "600 0000 2026");
        // After the payee is chosen the focus moves on to the amount, the next thing to enter.
        EXPECT_EQ(w.ActiveControl(), w.nedKwota);
        // Cancelled: nothing changes.
        hook.Answer([](ui::Form& f) { f.Find<ui::Button>("bbAnuluj")->Click(); });
        w.sbWrzWybierz->Click();
        EXPECT_EQ(w.edWrzNazwa1->Caption(), "ZUS   ");
    });
}

TEST_F(Okno, EditModeSavesTheRegistersCurrentRow) {
    TPrzelew p = zlecenie();
    przelewy::TdmModul& dm = *przelewy::dmModul();
    // The order is stored before the dataset is opened, so the dataset contains it. It is the only
    // row and therefore the current one, which is the row the window saves.
    ASSERT_TRUE(dm.zapiszPrzelew(p));
    dm.cdsRejPrzel().Open();
    TfmPrzelew w(nullptr);
    // The order is loaded directly into a window made without the manager, which gives the edit
    // caption and a visible write button. Loading must not count as a change, so the button starts
    // disabled.
    w.zPrzelewu(p);
    hook.Answer([](ui::Form& f) {
        TfmPrzelew& w = dynamic_cast<TfmPrzelew&>(f);
        EXPECT_EQ(w.Caption(), "Edycja przelewu/wpłaty");
        EXPECT_TRUE(w.bbWrite->Visible());
        EXPECT_FALSE(w.bbWrite->Enabled());
        w.edWrzBank->SetCaption("PKO BP");
        EXPECT_TRUE(w.bbWrite->Enabled());
        w.bbWrite->Click();
    });
    EXPECT_EQ(w.ShowModal(), ui::mrOk);
    // Saving also records the operator, 41, in OPER_CHNG; the count below shows that the row was
    // updated and no second one added.
    EXPECT_EQ(text(*main_, "select MA_BANK || '|' || OPER_CHNG from PRZ_NREJPRZEL where ID_PRZEL = " +
                               std::to_string(p.id)),
              "PKO BP|41");
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL").toInt(), 1);
}

TEST_F(Okno, ElectronicTransferAppendsToTheFileOrRegistersNothing) {
    const std::string plik = main_->folder() + "/przelewy.txt";
    std::filesystem::remove(plik);
    przelewy::ustawienia.formatPel = przelewy::PEL_ELIXIR;
    przelewy::ustawienia.plikPel = plik;
    TPrzelew p = zlecenie();
    // With an export format set, the first question is about the electronic form instead of
    // printing. Yes writes the file and registers the order with status W, the same as for a
    // printed one.
    EXPECT_EQ(wystaw(p, [](TfmPrzelew& w) {
                  EXPECT_TRUE(w.ckPrzekEl->Checked());
                  w.bbDrukuj->Click();
              }, nullptr, {ui::IDYES, ui::IDOK}),
              501);
    EXPECT_EQ(teksty().front(), "Czy zapisać przelew w postaci elektronicznej ?");
    EXPECT_FALSE(wydrukowano());
    EXPECT_TRUE(std::filesystem::exists(plik) && std::filesystem::file_size(plik) > 0);
    EXPECT_EQ(text(*main_, "select STATUS from PRZ_NREJPRZEL where ID_PRZEL = 501"), "W");

    // A file that cannot be written: the writer says so, nothing is registered or counted.
    przelewy::ustawienia.plikPel = main_->folder() + "/nie_ma/przelewy.txt";
    // The order of work matters: the file is written before the order is registered, so a failed
    // write leaves the count at the one row from the first part and the window open.
    EXPECT_EQ(wystaw(p, [](TfmPrzelew& w) {
                  w.bbDrukuj->Click();
                  EXPECT_EQ(w.licznikSesji(), 0);
                  EXPECT_EQ(w.ModalResult(), ui::mrNone);
              }, nullptr, {ui::IDYES, ui::IDOK}),
              -1);
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL").toInt(), 1);
}

// The editor refuses check digits that do not agree with the account (NRB, mod 97-10) and a
// line break pasted into a field; an export registers the order under the id its record
// carries (CityDirect's is never the closing line's -1).
TEST_F(Okno, WrongCheckDigitsOrALineBreakAreRefusedAndTheExportCarriesTheRegisteredId) {
    const std::string plik = main_->folder() + "/city.txt";
    std::filesystem::remove(plik);
    przelewy::ustawienia.formatPel = przelewy::PEL_CITYDIRECT;
    przelewy::ustawienia.plikPel = plik;
    TPrzelew p = zlecenie();
    EXPECT_EQ(wystaw(p,
                     [](TfmPrzelew& w) {
                         // 83 does not fit this account, while 09 does. The focus goes to the
                         // account field, not to the check digits that were changed.
                         w.edWrzLK->SetCaption("83");
                         w.bbDrukuj->Click();
                         EXPECT_EQ(w.ActiveControl(), w.edWrzRachunek);
                         w.edWrzLK->SetCaption("09");
                         // The line break is tried after the digits are put right, because each
                         // click stops at the first refusal.
                         w.edDlzNazwa1->SetCaption("Gmina\r\nŻółkiewka");
                         w.bbDrukuj->Click();
                         EXPECT_EQ(w.ActiveControl(), w.edDlzNazwa1);
                         EXPECT_EQ(w.ModalResult(), ui::mrNone);
                         w.edDlzNazwa1->SetCaption("Gmina Żółkiewka");
                         w.bbDrukuj->Click();
                     },
                     nullptr, {ui::IDOK, ui::IDOK, ui::IDYES, ui::IDOK}),
              501);
    const std::vector<std::string> t = teksty();
    // At least two texts must exist before they are indexed.
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0], "Numer rachunku wierzyciela: Nieprawidłowa liczba kontrolna w numerze rachunku bankowego!");
    EXPECT_EQ(t[1], "Pole nie może zawierać znaków sterujących (np. końca wiersza)!");
    const std::string rekord = core::readFileBytes(plik);
    // The fourth line of the record is the id, 501, the same as that of the row checked below, so
    // the id has to be known before the record is written.
    EXPECT_EQ(rekord.rfind("0\n11\n1\n501\n2\n", 0), 0u) << rekord;
    EXPECT_EQ(text(*main_, "select STATUS from PRZ_NREJPRZEL where ID_PRZEL = 501"), "W");
    EXPECT_EQ(main_->scalar("select count(*) from PRZ_NREJPRZEL").toInt(), 1);
}
