// The posting edit form offscreen over a real database: the edit restrictions by posting and
// rights, the administrator's unlock, the checks of a negative amount, and the edit's log
// row written only once the change is stored.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "KsiegDb.h"
#include "RealInput.h"
#include "core/DateTimeFormat.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/EDYCJA/MODEL/TDM_INTF.h"
#include "obgui/KSIEG/T_FEdKsg.h"
#include "manager/db/QueryDB.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBCheckBox.h"
#include "baseforms/CustomPars.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/UserInput.h"

namespace {

// The rows of the combo's list as a click opens it, each its cells joined by '|'; Escape
// closes the list again.
std::vector<std::string> listaPoKliknieciu(ui::Control& combo)
{
    std::vector<std::string> wiersze;
    ui::ClickMouse(combo);
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return {"(lista zamknięta)"};
    auto* view = popup->findChild<QAbstractItemView*>();
    const QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        std::string w;
        for (int c = 0; c < m->columnCount(); ++c)
            w += (c ? "|" : "") + m->index(r, c).data().toString().toStdString();
        wiersze.push_back(w);
    }
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &esc);
    QApplication::processEvents();
    return wiersze;
}

struct PostingEdit : KsiegDb {
    PostingEdit()
    {
        ksg(1, 'W', "10.00", "2011-02-01");
        ksg(2, 'W', "9.99", "2011-02-02");
        ksg(3, 'W', "30.00", "2011-03-01");
        ksg(4, 'P', "100.00", "2011-01-15");
        ksg(5, 'P', "50.00", "2011-01-15");
        exec("update OB_KSIEG set OB_WYM = 'A' where ID_KSG = 5");
        ksg(6, 'W', "5.00", "2010-12-31");
    }
    // The account's postings of 2011 with the row in edit, as the posting window hands it over.
    std::unique_ptr<obgui::T_FEdKsg> forma(int idKsg)
    {
        dm.reset(createDataModule());
        mng::QueryDB* q = dm->getQuCaleKsiegQuery();
        q->setSQL("select KK.*  from  OB_KSIEG KK WHERE KK.ROK = :ROK AND KK.ID_SYSTEMU = :ID_SYSTEMU AND "
                  "KK.ID_KONTA_W = :ID_KONTA_W ");
        q->paramByName("ROK").SetAsInteger(2011);
        q->paramByName("ID_SYSTEMU").SetAsInteger(8);
        q->paramByName("ID_KONTA_W").SetAsInteger(77);
        data::ClientDataSet& ds = *dm->getQuCaleKsieg();
        ds.Open();
        EXPECT_TRUE(ds.Locate("ID_KSG", core::Variant(idKsg)));
        ds.Edit();
        auto f = std::make_unique<obgui::T_FEdKsg>(dm.get());
        f->setSysId(8);
        return f;
    }
    data::ClientDataSet& cale() { return *dm->getQuCaleKsieg(); }
    std::unique_ptr<TDM_INTF> dm;
};

}  // namespace

TEST_F(PostingEdit, RestrictionsLeaveTheNotesOnlyAndF12WithOBADMUnlocks)
{
    const std::string notes = "\nW takim przypadku możliwa jest tylko edycja notesu.";
    struct Case {
        int idKsg;
        std::initializer_list<const char*> prawa;
        int poziom;
        std::string ostrzezenie;
    };
    const Case cases[] = {
        {5, {"OBADM"}, 4, "Próba modyfikacji księgowania generowanego automatycznie przez system!" + notes},
        {6, {}, 4, "Próba modyfikacji księgowania z zamkniętego okresu sprawozdawczego!" + notes},
        {4, {"OBNED"}, 4, "Brak uprawnień do edycji należności!" + notes},
        {3, {"OBNET"}, 4, "Brak uprawnień do edycji obrotów!" + notes},
        {3, {"OBNED"}, 1, ""},
        {4, {"OBNET"}, 1, ""},
        {1, {"OBKSG", "OBUPT"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idKsg);
        prawa(c.prawa);
        auto f = forma(c.idKsg);
        const std::size_t przed = hook.Shown().size();
        int poziom = 0;
        bool kwota = false, notesy = false, status = false, poF12 = false;
        hook.Answer([&](ui::Form&) {
            poziom = f->poziomEdycji();
            kwota = f->edKwota->Enabled();
            notesy = f->edNotes->Enabled();
            status = f->cbStatus->Visible();
            if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"); shots && c.idKsg == 5)  // to look at
                f->RenderToPng(std::string(shots) + "/T_FEdKsg_notes.png");
            ui::SendKey(*f->edNotes, ui::VK_F12);
            poF12 = f->edKwota->Enabled() && f->cbStatus->Visible() && f->edProcVat->Enabled();
            f->bbCancel->Click();
        });
        if (!c.ostrzezenie.empty()) hook.AnswerResult(ui::mrOk);
        EXPECT_EQ(f->ShowModal(), ui::mrCancel);
        EXPECT_EQ(poziom, c.poziom);
        EXPECT_EQ(kwota, c.poziom == 1);
        EXPECT_TRUE(notesy);
        EXPECT_EQ(status, c.poziom == 1);
        bool admin = false;
        for (const char* p : c.prawa) admin = admin || std::string(p) == "OBADM";
        if (c.poziom == 4) {
            EXPECT_EQ(poF12, admin);
        }
        std::vector<std::string> nowe;
        for (std::size_t i = przed; i < hook.Shown().size(); ++i)
            if (!hook.Shown()[i].text.empty()) nowe.push_back(hook.Shown()[i].caption + "|" + hook.Shown()[i].text);
        EXPECT_EQ(nowe, c.ostrzezenie.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{"NIEDOZWOLONA OPERACJA|" + c.ostrzezenie});
        f.reset();
        dm.reset();
    }
}

TEST_F(PostingEdit, ANegativeAmountNeedsACoveringCounterPostingAndOnlyTurnoverKinds)
{
    prawa({});
    const std::string zaDuzo =
        "BŁĄD EDYCJI|Ujemna wpłata musi wskazywać poprzez kontrksięgownie wpłatę, odpis lub saldo dodatnie.\n Nie może "
        "jej też przekraczać.";
    struct Case {
        int idKsg;
        const char* kwota;
        int kontr;
        int wynik;
        std::string blad;
    };
    const Case cases[] = {
        {3, "-10.00", 1, ui::mrOk, ""},     // against a payment of 10.00
        {3, "-10.00", 2, ui::mrCancel, zaDuzo},  // of 9.99
        {4, "-5.00", 0, ui::mrCancel,
         "BŁĄD EDYCJI|Ujemna kwota dopuszcalna jest tylko we wpłacie, odsetkach, kosztach i opłatach!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kwota + std::to_string(c.kontr));
        auto f = forma(c.idKsg);
        const std::size_t przed = hook.Shown().size();
        hook.Answer([&](ui::Form& form) {
            cale().FieldByName("KWOTA").SetAsCurrency(core::Currency::parse(c.kwota));
            if (c.kontr) cale().FieldByName("KONTRKSG").SetAsInteger(c.kontr);
            f->bbWrite->Click();
            if (form.ModalResult() == 0) f->bbCancel->Click();
        });
        if (!c.blad.empty()) hook.AnswerResult(ui::mrOk);
        EXPECT_EQ(f->ShowModal(), c.wynik);
        std::vector<std::string> nowe;
        for (std::size_t i = przed; i < hook.Shown().size(); ++i)
            if (!hook.Shown()[i].text.empty()) nowe.push_back(hook.Shown()[i].caption + "|" + hook.Shown()[i].text);
        EXPECT_EQ(nowe, c.blad.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.blad});
        f.reset();
        dm.reset();
    }
}

TEST_F(PostingEdit, AnEditIsLoggedOnceStoredAndARefusedApplyLogsNothing)
{
    prawa({});
    exec("ALTER TABLE OB_KSIEG ADD CONSTRAINT OB_KSIEG_TEST CHECK (KWOTA <> 777)");
    {
        auto f = forma(3);
        hook.Answer([&](ui::Form&) {
            cale().FieldByName("KWOTA").SetAsCurrency(core::Currency::parse("777"));
            f->bbWrite->Click();
        });
        ASSERT_EQ(f->ShowModal(), ui::mrOk);
        EXPECT_TRUE(f->oczekujacyLog().has_value());
        EXPECT_EQ(count("LZ_LOG", "ID_SYSTEMU = 8"), 0);  // nothing before the apply
        hook.AnswerResult(ui::mrOk);    // the server's refusal
        EXPECT_FALSE(f->zastosujZmiany());
        ASSERT_FALSE(hook.Shown().empty());
        EXPECT_NE(hook.Shown().back().text.find("Błąd modyfikacji"), std::string::npos);
        EXPECT_EQ(count("LZ_LOG", "ID_SYSTEMU = 8"), 0);
        EXPECT_EQ(scalar("select KWOTA from OB_KSIEG where ID_KSG = 3").toDouble(), 30.0);
        f.reset();
        dm.reset();
    }
    auto f = forma(3);
    hook.Answer([&](ui::Form&) {
        cale().FieldByName("KWOTA").SetAsCurrency(core::Currency::parse("31"));
        cale().FieldByName("NOTES").SetAsString("poprawka");
        f->bbWrite->Click();
    });
    ASSERT_EQ(f->ShowModal(), ui::mrOk);
    EXPECT_TRUE(f->zastosujZmiany());
    EXPECT_EQ(scalar("select KWOTA from OB_KSIEG where ID_KSG = 3").toDouble(), 31.0);
    EXPECT_EQ(count("LZ_LOG", "ID_SYSTEMU = 8"), 1);
    EXPECT_EQ(count("LZ_LOG", "KOD_OPERACJI = 2 and ID_DANYCH = 77 and ID_SYSTEMU = 8"), 1);
    EXPECT_EQ(scalar("select OPIS from LZ_LOG where ID_SYSTEMU = 8").toString(),
              "Id ksg:  3, Poprzednie wartości: data ksg.:" + core::DateTimeToStr(core::EncodeDate(2011, 3, 1)) +
                  ", typ: W, kwota: 30, PO: , forma: G, data wyk.: " + core::DateTimeToStr(core::EncodeDate(2011, 3, 15)) +
                  ", konto ksg.: 12-100001, ŁZP: L, kontrksg: , dotyczy:T, status: N, ");
}

TEST_F(PostingEdit, TheVatCloseUpWritesCodePercentAndTheVatPartOfTheGrossAmount)
{
    prawa({});
    exec("update OB_KSIEG set KWOTA = 123.00, STAWKA_VAT = 'Z' where ID_KSG = 3");
    auto f = forma(3);
    struct Case {
        int linia;
        const char* stawka;
        int proc;
        long long vat;  // grosze of 123.00 x p / (100 + p)
    };
    std::vector<std::string> wyniki;
    bool razem = false;
    int zaczyna = -2;
    hook.Answer([&](ui::Form&) {
        zaczyna = f->edProcVat->ItemIndex();
        razem = f->DBCheckBox1->Checked();
        for (const Case& c : {Case{0, "D", 23, 2300}, Case{7, "Z", 0, 0}, Case{6, "N", 0, 0}, Case{2, "E", 8, 911}}) {
            f->edProcVat->SetItemIndex(c.linia);
            f->edProcVat->OnCloseUp(f->edProcVat);
            EXPECT_EQ(cale().FieldByName("STAWKA_VAT").AsString(), c.stawka);
            EXPECT_EQ(cale().FieldByName("PROC_VAT").AsInteger(), c.proc);
            EXPECT_EQ(cale().FieldByName("KWOTA_VAT").AsCurrency().raw() / 100, c.vat);
        }
        f->bbCancel->Click();
    });
    EXPECT_EQ(f->ShowModal(), ui::mrCancel);
    EXPECT_EQ(zaczyna, 7);  // "zw." of the stored code
    EXPECT_TRUE(razem);     // RAZEM "L"
}

TEST_F(PostingEdit, ABookingDateInTheClosedPeriodIsRefusedOnLeavingTheField)
{
    prawa({});
    auto f = forma(3);
    bool wrocil = false;
    hook.Answer([&](ui::Form&) {
        f->edDataKsieg->SetFocus();
        f->edDataKsieg->SetText(core::DateToStr(core::EncodeDate(2010, 12, 31)));
        f->edKwota->SetFocus();
        wrocil = f->ActiveControl() == f->edDataKsieg;
        f->bbCancel->Click();
    });
    hook.AnswerResult(ui::mrOk);
    EXPECT_EQ(f->ShowModal(), ui::mrCancel);
    EXPECT_EQ(komunikaty(), std::vector<std::string>{"BŁĄD EDYCJI|Data księgowania spoza aktywnego okresu sprawozdawczego"});
    EXPECT_TRUE(wrocil);
}

TEST_F(PostingEdit, EnterOnAWrongValueWarnsAndKeepsTheField)
{
    auto f = forma(3);
    std::string ostrzezenie, tytul, zaDuzo;
    bool zostal = false;
    int rata = 0, przed = 0;
    hook.Answer([&](ui::Form&) {
        przed = cale().FieldByName("RATA").AsInteger();
        f->edRata->SetFocus();
        f->edRata->SetText("dwa");
        hook.AnswerResult(ui::mrOk);
        ui::SendKey(*f->edRata, ui::VK_RETURN);
        ostrzezenie = hook.Shown().back().text;
        tytul = hook.Shown().back().caption;
        zostal = f->ActiveControl() == f->edRata;
        // A number too large for the instalment is no value of it either.
        f->edRata->SetText("99999999999");
        hook.AnswerResult(ui::mrOk);
        ui::SendKey(*f->edRata, ui::VK_RETURN);
        zaDuzo = hook.Shown().back().text;
        // A good value goes into the field and Enter moves on.
        f->edRata->SetText("2");
        ui::SendKey(*f->edRata, ui::VK_RETURN);
        rata = cale().FieldByName("RATA").AsInteger();
        f->bbCancel->Click();
    });
    obgui::CustomPars::instance().setKwota(core::Currency::fromRaw(500000));
    f->ShowModal();
    // The opened posting's instalment and amount are remembered; the preset amount stays.
    EXPECT_EQ(obgui::CustomPars::instance().getRataEd(), przed);
    EXPECT_EQ(obgui::CustomPars::instance().getOstatniaKwota(), core::Currency::fromRaw(300000));
    EXPECT_EQ(obgui::CustomPars::instance().getKwota(), core::Currency::fromRaw(500000));
    EXPECT_EQ(ostrzezenie, "dwa nie jest poprawną wartością dla pola: Rata");
    EXPECT_EQ(zaDuzo, "99999999999 nie jest poprawną wartością dla pola: Rata");
    EXPECT_EQ(tytul, "BŁĄD EDYCJI");
    EXPECT_TRUE(zostal);
    EXPECT_NE(przed, 2);
    EXPECT_EQ(rata, 2);
}

// The edit and its change-log row are one commit: while the row waits, the old amount stands.
TEST_F(PostingEdit, AnEditAndItsLogRowAreCommittedTogether)
{
    prawa({});
    auto f = forma(3);
    hook.Answer([&](ui::Form&) {
        cale().FieldByName("KWOTA").SetAsCurrency(core::Currency::parse("31"));
        f->bbWrite->Click();
    });
    ASSERT_EQ(f->ShowModal(), ui::mrOk);
    bool zapisane = false;
    EXPECT_EQ(przyWstrzymanymLogu([&] { zapisane = f->zastosujZmiany(); },
                                  "select cast(KWOTA as integer) from OB_KSIEG where ID_KSG = 3"),
              "30");
    EXPECT_TRUE(zapisane);
    EXPECT_EQ(scalar("select KWOTA from OB_KSIEG where ID_KSG = 3").toDouble(), 31.0);
    EXPECT_EQ(count("LZ_LOG", "KOD_OPERACJI = 2 and ID_DANYCH = 77 and ID_SYSTEMU = 8"), 1);
}

// The combos list their columns: a counter-posting by liability, type, instalment, due date,
// amount, notes and id (its amount in the box), the status and the current/balance mark by
// letter and name.
TEST_F(PostingEdit, TheCombosListTheirColumnsAndTheCounterPostingShowsItsAmount)
{
    prawa({});
    exec("update OB_KSIEG set KONTRKSG = 4, RATA = 1 where ID_KSG = 3");
    exec("update OB_KSIEG set NOTES = 'decyzja 7', RATA = 1 where ID_KSG = 4");
    auto f = forma(3);
    std::vector<std::string> kontr, status, biezace;
    std::string pole;
    hook.Answer([&](ui::Form&) {
        kontr = listaPoKliknieciu(*f->cbKontrKsg);
        pole = f->cbKontrKsg->Caption();
        status = listaPoKliknieciu(*f->cbStatus);
        biezace = listaPoKliknieciu(*f->cbBiezace);
        f->bbCancel->Click();
    });
    f->ShowModal();
    EXPECT_NE(std::find(kontr.begin(), kontr.end(), "PN|P|1|2011-03-15|100,00|decyzja 7|4"), kontr.end())
        << ::testing::PrintToString(kontr);
    EXPECT_EQ(pole, "100,00");
    EXPECT_NE(std::find(status.begin(), status.end(), std::string("N|Normalne")),
              status.end()) << ::testing::PrintToString(status);
    ASSERT_EQ(biezace.size(), 2u);
    for (const std::string& b : biezace)
        EXPECT_TRUE(b.rfind("T|", 0) == 0 || b.rfind("N|", 0) == 0) << b;
}

// The sub-account chooser as the posting window sets it up: another sub-account picked by
// mouse moves the posting to it, its number and its liability, stored with "Zamknij".
TEST_F(PostingEdit, AnotherSubAccountPickedByMouseIsStoredWithItsLiability)
{
    prawa({});
    exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 77, 15, 100002)");
    exec("update OB_KSIEG set ID_ZOBOW_W = 12 where ID_KSG = 3");
    auto f = forma(3);
    ui::DBLookupComboBox& cb = *f->cbWymiar;
    cb.SetListSource(&f->dsKK2KW);
    cb.SetDataField("ID_ZOBOW");
    cb.SetKeyField("ID_ZOBOW");
    cb.SetListField("CALEKONTO;NAZWA");
    std::string wybrany;
    hook.Answer([&](ui::Form&) {
        real::show(*f);
        real::openList(cb);
        ASSERT_TRUE(real::listOpen(cb));
        const QAbstractItemModel* m = real::list(cb)->model();
        int wiersz = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == "15-100002") wiersz = r;
        ASSERT_GE(wiersz, 0);
        real::clickRow(cb, wiersz);
        wybrany = cale().FieldByName("ID_ZOBOW").AsString();
        real::click(*f->bbWrite);
    });
    ASSERT_EQ(f->ShowModal(), ui::mrOk);
    EXPECT_EQ(wybrany, "15");
    ASSERT_TRUE(f->zastosujZmiany());
    EXPECT_EQ(scalar("select ID_ZOBOW || '|' || ID_ZOBOW_W || '|' || ID_KONTA_K from OB_KSIEG where ID_KSG = 3")
                  .toString(),
              "15|15|100002");
}
