// The posting window over a real embedded database: the refusals of its start and of an
// account without sub-accounts, a loaded account's sums, grid, warnings and preset row; the
// posting road with its numbers and hand-offs (recorded by a double); the entry's amounts;
// storno, the arrears filter and the refusals of the commands.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../LedgerDb.h"
#include "RealInput.h"
#include "baseforms/CustomPars.h"
#include "core/DateTimeFormat.h"
#include "core/Files.h"
#include "core/NumberFormat.h"
#include "data/ClientDataSet.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "obgui/GUI/KsgFrm.h"
#include "obgui/KSIEG/KsiegujUslugi.h"
#include "velmora/ledger/KsiegujUslugiProgramu.h"
#include "obgui/KSIEG/TFKsieguj.h"
#include "ui/Menu.h"
#include "obgui/KSIEG/T_FEdKsg.h"
#include "Obligon/DATA4KSG/DaneKonta.h"
#include "Obligon/DATA4KSG/SumatorKosztow.h"
#include "ui/DBGrid.h"
#include "ui/Memo.h"
#include "ui/Screen.h"
#include "konta/KWITY/Ob2Cx.h"
#include "printing/PrintOutput.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "printing/PrinterSetup.h"
#include "../../printing/text/TextPrintSupport.h"
#include "konta/BIEZACEOBDC/BiezaceOBDC.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/KORSALDAOBDC/KorsaldaOBDC.h"
#include "konta/SLODSOBDC/SlOdsOBDC.h"
#include "konta/SLOWOPEROPDC/SlowOperOPDC.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "konta/SLOWRODZDC/SlowRodzDC.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "konta/STATUSOBDC/StatusOBDC.h"
#include "konta/TYPYOBDC/TypyOBDC.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TObConfig.h"
#include "konta/DBCounter.h"
#include "konta/TKonto.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/TKsiegowanie.h"
#include "Obligon/TYTULY/TytulMan.h"
#include "ui/DBRadioGroup.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionMan.h"
#include "manager/logExt/forms/TLogInfoDlg.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/config/VKException.h"
#include "manager/db/User.h"
#include "components/NumEdit.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"
#include "ui/StringGrid.h"
#include "utils/kyutils/TMyIni.h"
#include "print/PageList.h"
#include "print/PreviewForm.h"
#include "swm/WlascReader.h"
#include "NOMARIS/PlatformNM.h"
#include "swm/IdentInputerState.h"
#include "swm/Interfaces.h"
#include "swm/forms/TSWMFrmIdentInputer.h"
#include "swm/forms/TSWMFrmIdentInputerFull.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/UserInput.h"
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr int kYes = 6;
constexpr int kNo = 7;

// The item of the combo's list at `row` picked with the mouse: a click opens the list, a
// click on the item chooses it.
void wybierzMysza(ui::Control& combo, int row)
{
    real::openList(combo);
    ASSERT_TRUE(real::listOpen(combo)) << "the list did not open";
    real::clickRow(combo, row);
}

// The position in the combo's list of the row whose `pole` is `wartosc` (-1: none).
int wierszListy(ui::DBLookupComboBox& combo, const char* pole, const std::string& wartosc)
{
    data::DataSet& lista = *combo.ListSource()->GetDataSet();
    int i = 0;
    for (lista.First(); !lista.Eof(); lista.Next(), ++i)
        if (!lista.FieldByName(pole).IsNull() && lista.FieldByName(pole).AsString() == wartosc)
            return i;
    return -1;
}
int wierszListy(ui::DBLookupComboBox& combo, const char* pole, int wartosc)
{
    return wierszListy(combo, pole, std::to_string(wartosc));
}

core::Currency gr(long long grosze) { return core::Currency::fromRaw(grosze * 100); }
std::string kwota(long long grosze) { return core::FormatCurr("###,###,##0.00", gr(grosze)); }

// Records what the window hands over.
struct Uslugi : obgui::KsiegujUslugi {
    int rozksieguj(const konta::TKsiegowanie& k, char, konta::TKonto&, kalk::KalkOdsetekKsg&) override
    {
        wykRozksiegowan.push_back(k.GetDataWyk());
        return ++rozksiegowania, wynikRozksiegowania;
    }
    int ksiegujOdsetki(const obgui::KsgOdsDane& d, data::DataSet&) override
    {
        odsetki.push_back(d);
        if (oknoOdsetek)
            oknoOdsetek(d);
        return wynikOdsetek;
    }
    int drukujKwit(const obgui::KwitDane& d, data::DataSet&) override
    {
        kwity.push_back(d);
        return wynikKwitu;
    }
    void rdkDodaj(int rok, int sys, int id) override { rdk.push_back({rok, sys, id}); }
    void rdkWyslij() override
    {
        ++wysylki;
        if (poWysylce)
            poWysylce();
    }
    void aktualizujWymiar(int, const obgui::WymiarKsg& w) override { wymiar.push_back(w); }
    void sprawdzUpomnienia(const konta::TIdKW&) override { ++upomnienia; }
    void kalkulator(core::Currency, core::TDateTime od, core::TDateTime d) override { kalk.push_back({od, d}); }
    // The menus' dialogs: each records its name and the header's current-year flag, runs
    // what the test gives (a write) and answers wynikDialogu.
    int dialog(const std::string& nazwa, const konta::TKsiegowanie& k)
    {
        dialogi.push_back(nazwa + (k.getBiezace() ? " T" : " N"));
        if (zapis)
            zapis();
        return wynikDialogu;
    }
    int wizardWplat(const konta::TKsiegowanie& k, const std::string&) override { return dialog("wizard", k); }
    int rozksiegujNaRaty(const konta::TKsiegowanie& k) override { return dialog("raty", k); }
    int odpisUmorzenie(const konta::TKsiegowanie& k) override { return dialog("odpis", k); }
    int odroczenie(const konta::TKsiegowanie& k) override { return dialog("odroczenie", k); }
    void przelewy(const konta::TKsiegowanie& k) override { dialog("przelew", k); }
    std::unique_ptr<obgui::OknoPrzeksiegowania> przeksiegowanie(const obgui::PrzeksiegowanieDane& d,
                                                                TDM_INTF&) override
    {
        przeks.push_back(d);
        return nullptr;
    }
    std::unique_ptr<obgui::OknoPrzeksiegowania> rozksiegujZobowiazania(const obgui::RozKsgZobDane& d,
                                                                       TDM_INTF&) override
    {
        zobow.push_back(d);
        if (zmienKonto)
            zmienKonto(*d.konto);
        return nullptr;
    }
    void edytujUpomnienie(TDM_INTF&) override { dialogi.push_back("upomnienie"); }
    void nowyTytul(const konta::TIdKW& konto, int rok) override
    {
        tytuly.push_back({konto.getId1(), konto.getId2(), rok});
        if (zapis)
            zapis();
    }
    std::vector<std::vector<int>> tytuly;
    int rozksiegowania = 0;
    std::vector<core::TDateTime> wykRozksiegowan;
    int wynikRozksiegowania = 0;
    std::vector<obgui::KsgOdsDane> odsetki;
    std::function<void(const obgui::KsgOdsDane&)> oknoOdsetek;  // what the dialog does
    int wynikOdsetek = 0;
    int wynikKwitu = 1;
    std::vector<obgui::KwitDane> kwity;
    std::vector<std::vector<int>> rdk;
    int wysylki = 0;
    std::function<void()> poWysylce;  // after a stored row is handed off, before the account is read again
    std::vector<obgui::WymiarKsg> wymiar;
    int upomnienia = 0;
    std::vector<std::pair<core::TDateTime, core::TDateTime>> kalk;
    std::vector<std::string> dialogi;
    std::function<void()> zapis;
    int wynikDialogu = 0;
    std::vector<obgui::PrzeksiegowanieDane> przeks;
    std::vector<obgui::RozKsgZobDane> zobow;
    std::function<void(konta::TKonto&)> zmienKonto;  // what the rebooking window does to the account
};

struct PostingWindow : LedgerDb {
    PostingWindow()
    {
        exec("INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) VALUES (8, 'OBLIGON', "
             "'Księgowość zobowiązań', '000001', 2011)");
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (12, 'PN', 'Podatek od nieruchomości')");
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (7, 'OP', 'Opłata targowa')");
        exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, UWAGI, STATUS) VALUES (8, 77, 'Działka 12/3', 'A')");
        exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) VALUES (8, 55, 'A')");
        exec("INSERT INTO OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) VALUES (12, 100012)");
        exec("INSERT INTO OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) VALUES (7, 100007)");
        exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 77, 12, 100012)");
        exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 77, 7, 100007)");
        // Instalment 1 overdue, instalment 2 due on the window's date.
        ksieguj(901, 'P', 12, 1, "20000", "2011-03-15");
        ksieguj(902, 'P', 12, 2, "15000", "2011-04-10");
        ksieguj(910, 'P', 7, 2, "100000", "2011-12-15");
        folder = fs::path(db_->folder()) / "ini";
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        obgui::CustomPars::release();
        obgui::CustomPars::instance().setDataKsg(core::EncodeDate(2011, 4, 10));
        obgui::CustomPars::instance().setTyp('W');
        uslugi = std::make_shared<Uslugi>();
        obgui::ustawKsiegujUslugi(uslugi);
        konta::TObConfig::instance(mng::SysID(8)).Rejestr.ID_SYSTEMU = mng::SysID(0);
    }
    ~PostingWindow() override
    {
        w.reset();
        obgui::ustawKsiegujUslugi(nullptr);
        obgui::CustomPars::release();
        core::SetProgramSettings({});
        fkdict::KorsaldaOBDC::zwolnij();
        fkdict::StatusOBDC::zwolnij();
        fkdict::BiezaceOBDC::zwolnij();
        fkdict::SlowOperOPDC::zwolnij();
        fkdict::TypyOBDC::zwolnij();
        fkdict::SlOdsOBDC::zwolnij();
        fkdict::FormyOBDC::zwolnij();
        fkdict::SlowRodzDC::zwolnij();
        fkdict::SlZob::zwolnij();
        fkdict::SlRejestr::zwolnij();
        fkdict::SlowPO::zwolnij();
        Data4Ksg::DKFactory::zwolnij();
        TytulMan::zwolnij();
    }

    void ksieguj(int id, char typ, int zob, int rata, const std::string& grosze, const std::string& wyk,
                 const std::string& status = "N", const std::string& obWym = "R", const std::string& ksg = "")
    {
        exec("INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
             "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) VALUES (" +
             std::to_string(id) + ", " + std::to_string(100000 + zob) + ", 77, " + std::to_string(zob) + ", 2011, '" +
             typ + "', " + std::to_string(rata) + ", " + grosze + "/100.0, '" + (ksg.empty() ? wyk : ksg) + "', '" +
             wyk + "', 'T', '" + status + "', 8, '" + obWym + "', " + std::to_string(zob) + ")");
    }

    void login(bool prawa)
    {
        exec("INSERT INTO OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) VALUES (10, 'KASJER', 'haslo', 'A')");
        if (prawa) {
            exec("INSERT INTO OP_OPFUN VALUES (10, 8, 'OBKSG')");
            exec("INSERT INTO OP_OPFUN VALUES (10, 8, 'OBUPT')");
        }
        mng::ManagerDB::instance().getConnectionMan()->login(mng::User("KASJER", "haslo"));
    }

    // The window shown (not modally) on account 77 at 2011-04-10.
    obgui::TFKsieguj& otworz(int konto = 77)
    {
        w = std::make_unique<obgui::TFKsieguj>(nullptr);
        w->setBiezacaData(core::EncodeDate(2011, 4, 10));
        w->Show();
        w->setBiezacaData(core::EncodeDate(2011, 4, 10));
        w->m_WyborKontaFR->setSystem(mng::SysID(8));
        try {
            w->onSelect(mng::EntityID(mng::SysID(8), konto));
        } catch (const mng::VKEDefault& e) {
            ADD_FAILURE() << e.getDetails();
            throw;
        }
        return *w;
    }

    std::vector<std::string> teksty() const
    {
        std::vector<std::string> t;
        for (const ui::ModalRecord& r : hook.Shown())
            t.push_back(r.text);
        return t;
    }
    bool pokazano(const std::string& tekst) const
    {
        for (const ui::ModalRecord& r : hook.Shown())
            if (r.text == tekst)
                return true;
        return false;
    }

    // The window shown on the window's date with account 77 typed into its number entry.
    void wpiszKonto()
    {
        w = std::make_unique<obgui::TFKsieguj>(nullptr);
        w->Show();
        w->setBiezacaData(core::EncodeDate(2011, 4, 10));
        w->m_WyborKontaFR->setSystem(mng::SysID(8));
        real::show(*w);
        w->m_WyborKontaFR->focusInput();
        ui::Edit& nr = *w->m_WyborKontaFR->inputer().frame()->input()->identEdit();
        real::key(nr, Qt::Key_A, Qt::ControlModifier);
        real::type(nr, "77");
        real::key(nr, Qt::Key_Return);
    }

    // Fills the entry row as the operator would.
    void wpisz(char typ, int zob, long long grosze, int rata = 1, core::TDateTime wyk = core::EncodeDate(2011, 3, 1))
    {
        data::ClientDataSet& k = w->ksieg();
        ASSERT_EQ(k.State(), data::DataSetState::dsInsert);
        k.FieldByName("TYP").SetAsString(std::string(1, typ));
        k.FieldByName("ID_ZOBOW").SetAsInteger(zob);
        k.FieldByName("ID_KONTA_K").SetAsInteger(100000 + zob);
        k.FieldByName("KWOTA").SetAsCurrency(gr(grosze));
        k.FieldByName("RATA").SetAsInteger(rata);
        k.FieldByName("DATA_WYK").SetAsDateTime(wyk);
    }

    // Opens a drop-down with a click and clicks the row whose first column says `kod`.
    static void wybierzKodMysza(ui::Control& box, const std::string& kod)
    {
        real::openList(box);
        ASSERT_TRUE(real::listOpen(box));
        QAbstractItemModel* m = real::combo(box)->model();
        int row = -1;
        for (int r = 0; r < m->rowCount() && row < 0; ++r)
            if (m->index(r, 0).data().toString().toStdString() == kod)
                row = r;
        ASSERT_GE(row, 0) << kod;
        real::clickRow(box, row);
        ASSERT_FALSE(real::listOpen(box));
    }

    // The window in front, as the clerk works it.
    void naWierzchu()
    {
        if (QApplication::activeWindow() != ui::detail::widgetOf(w.get()))
            real::show(*w);
    }
    // A click on a button (or any control), as the clerk gives it.
    void klik(ui::Control& c)
    {
        naWierzchu();
        ASSERT_TRUE(c.Visible() && c.Enabled()) << c.Name();
        real::click(c);
    }
    // Into a control with a click; a combo's list, opened by the click, closed with Escape.
    void wejdz(ui::Control& c)
    {
        naWierzchu();
        if (w->ActiveControl() == &c)
            real::tab(c);  // out first, to come back in
        real::click(c);
        if (real::combo(c) && real::listOpen(c)) {
            QTest::keyClick(real::list(c), Qt::Key_Escape);
            real::settle();
        }
        ASSERT_EQ(w->ActiveControl(), &c) << c.Name();
    }
    // Out of a control with Tab (into it first when the focus is elsewhere).
    void wyjdz(ui::Control& c)
    {
        if (w->ActiveControl() != &c)
            wejdz(c);
        real::tab(c);
    }
    // "Zaksięguj": the amount confirmed on the way out of its field, then the button clicked.
    void zaksieguj()
    {
        wyjdz(*w->edKwota);
        ASSERT_TRUE(w->btKsieguj->Enabled());
        real::click(*w->btKsieguj);
    }
    // A function key pressed in the window.
    void klawisz(Qt::Key k)
    {
        naWierzchu();
        real::key(*w->edKwota, k);
    }
    // A command of a view's "Operacje" menu: the button clicked, the item clicked in the menu.
    void zMenu(ui::Button& operacje, const char* pozycja)
    {
        klik(operacje);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "the menu did not open";
        QAction* a = nullptr;
        for (QAction* x : menu->actions())
            if (x->text().toStdString() == pozycja && x->isVisible())
                a = x;
        if (!a) {
            menu->close();
            real::settle();
            FAIL() << "no item " << pozycja;
        }
        const QPoint p = menu->actionGeometry(a).center();
        QTest::mouseMove(menu, p);
        QTest::mouseClick(menu, Qt::LeftButton, {}, p);
        real::settle();
    }
    // A double click on a grid's row (on the grid itself when it has no such row).
    void dwuklik(ui::DBGrid& g, int row)
    {
        naWierzchu();
        auto* v = static_cast<QTableView*>(ui::detail::widgetOf(&g));
        const QModelIndex i = v->model()->index(row, 0);
        const QPoint p = i.isValid() ? v->visualRect(i).center() : QPoint(10, 10);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
        real::settle();
    }
    // An item of a radio group clicked; the one already chosen is left for another and
    // chosen again, as the clerk shows a list again.
    void radio(ui::RadioGroup& g, int item)
    {
        naWierzchu();
        const QList<QRadioButton*> b = ui::detail::widgetOf(&g)->findChildren<QRadioButton*>();
        ASSERT_LT(item, b.size());
        if (b[item]->isChecked()) {
            QTest::mouseClick(b[item == 0 ? 1 : 0], Qt::LeftButton, {}, QPoint(8, b[0]->height() / 2));
            real::settle();
        }
        QTest::mouseClick(b[item], Qt::LeftButton, {}, QPoint(8, b[item]->height() / 2));
        real::settle();
    }

    fs::path folder;
    std::shared_ptr<Uslugi> uslugi;
    std::unique_ptr<obgui::TFKsieguj> w;
};

}  // namespace

TEST_F(PostingWindow, WithoutAnySubAccountTheWindowRefusesToShow)
{
    exec("DELETE FROM OB_KONTA_K");
    obgui::TFKsieguj okno(nullptr);
    hook.AnswerResult(ui::mrOk);
    EXPECT_EQ(okno.ShowModal(), 2);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "W systemie brak kont księgowych!\nAby rejestrować księgowania musi być założone "
                                    "chociaż jedno konto.");
    EXPECT_EQ(hook.Shown()[0].caption, "BŁĄD");
}

TEST_F(PostingWindow, AnAccountWithoutSubAccountsIsRefusedWithItsNumber)
{
    hook.AnswerResult(ui::mrOk);
    otworz(55);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Do konta wymiarowego o numerze: 55\nnie dołączono żadnego konta księgowego");
    EXPECT_EQ(hook.Shown()[0].caption, "OSTRZEŻENIE");
    EXPECT_FALSE(w->m_KontoHeaderPA->Visible());
}

TEST_F(PostingWindow, ALoadedAccountShowsItsSumsGridAndPresetRow)
{
    obgui::CustomPars::instance().setKwota(gr(5000));
    otworz();
    EXPECT_TRUE(hook.Shown().empty());  // no warning on this account
    EXPECT_EQ(w->lbPrzypisy->Caption(), kwota(20000 + 15000 + 100000));
    EXPECT_EQ(w->lbWplatyB->Caption(), kwota(0));
    // Nothing paid: both instalments remain; the day's balance is below 0 and red.
    EXPECT_EQ(w->lbSaldoDnia->GetFont().Color, ui::clRed);
    ASSERT_GE(w->tRaty->RowCount(), 8);
    EXPECT_EQ(w->tRaty->Cells(0, 1), "1");
    EXPECT_EQ(w->tRaty->Cells(0, 2), "2");
    EXPECT_EQ(w->tRaty->CellFontColor(9, 1), ui::clRed);   // overdue
    EXPECT_NE(w->tRaty->CellFontColor(9, 2), ui::clRed);   // due today
    EXPECT_EQ(w->tRaty->CellBackground(5, 1), w->tRaty->CellBackground(5, 2));

    data::ClientDataSet& k = w->ksieg();
    ASSERT_EQ(k.State(), data::DataSetState::dsInsert);
    EXPECT_EQ(k.FieldByName("ID_KSG").AsInteger(), -1);
    EXPECT_EQ(k.FieldByName("ROK").AsInteger(), 2011);
    EXPECT_EQ(k.FieldByName("ID_ZOBOW").AsInteger(), 0);  // two sub-accounts with dues
    EXPECT_EQ(k.FieldByName("ID_KONTA_K").AsInteger(), 0);
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(5000));
    EXPECT_EQ(k.FieldByName("TYP").AsString(), "W");
    EXPECT_EQ(k.FieldByName("BIEZACE").AsString(), "T");
    EXPECT_EQ(k.FieldByName("OB_WYM").AsString(), "R");

    // To look at: number entry and the four views.
    if (const char* shots = std::getenv("VELMORA_FORM_SHOTS")) {
        login(true);
        otworz();
        klik(*w->btRaty);
        w->RenderToPng(std::string(shots) + "/TFKsieguj_raty.png");
        klik(*w->btKsg);
        w->RenderToPng(std::string(shots) + "/TFKsieguj_ksiegowania.png");
        klik(*w->btZal);
        w->RenderToPng(std::string(shots) + "/TFKsieguj_zaleglosci.png");
        klik(*w->btUpom);
        w->RenderToPng(std::string(shots) + "/TFKsieguj_upomnienia.png");
        klik(*w->bbRefresh);
        w->RenderToPng(std::string(shots) + "/TFKsieguj_numer.png");
    }
}

TEST_F(PostingWindow, BothWarningsOfAnAccount)
{
    // A payment beyond the charge of liability 7 (overpayment) beside the overdue instalment
    // of liability 12, and a pending write-off.
    ksieguj(903, 'W', 7, 2, "112000", "2011-04-01");
    ksieguj(904, 'O', 12, 1, "1000", "2011-04-01", "O");
    hook.AnswerResult(ui::mrOk);
    hook.AnswerResult(ui::mrOk);
    otworz();
    const auto t = teksty();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], "Na koncie stwiedzono równocześnie zaległość i nadpłatę!");
    EXPECT_EQ(t[1], "Na koncie zarejstrowane są zarówno wpłaty jak i przypisy lub odpisy oczekujące!\nProszę "
                    "sprawdzić potwierdzenie odbioru w wymiarze.");
    EXPECT_EQ(w->tRaty->CellFontColor(4, 2), ui::clGreen);
    EXPECT_NE(w->tRaty->CellFontColor(4, 1), ui::clGreen);
    EXPECT_EQ(w->tRaty->CellFontColor(9, 1), ui::clRed);
}

TEST_F(PostingWindow, APaymentOfLiability12IsNumberedPrintedAndHandedOff)
{
    otworz();
    wpisz('W', 12, 12345);
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    ASSERT_EQ(teksty(), std::vector<std::string>{"Wpłata otrzymała nr: 1/2011"});
    ASSERT_EQ(count("OB_KSIEG", "TYP = 'W'"), 1);
    const int id = scalar("select ID_KSG from OB_KSIEG where TYP = 'W'").toInt();
    EXPECT_EQ(scalar("select NUMER_WPL from OB_KSIEG where TYP = 'W'").toInt(), 1);
    EXPECT_EQ(scalar("select cast(KWOTA * 100 as integer) from OB_KSIEG where TYP = 'W'").toInt(), 12345);
    ASSERT_EQ(uslugi->kwity.size(), 1u);
    ASSERT_EQ(uslugi->wymiar.size(), 1u);
    EXPECT_EQ(uslugi->wymiar[0].idZobow, 12);
    ASSERT_EQ(uslugi->rdk.size(), 1u);
    EXPECT_EQ(uslugi->rdk[0], (std::vector<int>{2011, 8, id}));
    EXPECT_EQ(uslugi->wysylki, 1);
    // Back to number entry with a new row; the next payment takes the next numbers.
    EXPECT_FALSE(w->m_KontoHeaderPA->Visible());
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    wpisz('W', 12, 1000);
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(), "Wpłata otrzymała nr: 2/2011");
    EXPECT_EQ(scalar("select ID_KSG from OB_KSIEG where TYP = 'W' and NUMER_WPL = 2").toInt(), id + 1);
}

// Read again after each of its writes or F8, the window's postings are those a fresh read
// gives, column by column in its order, whatever was written since its last read: its own
// payment, another connection's rows written between its write and its read again, changed,
// cancelled, removed and added rows, a row changed by a transaction older than the last read
// that commits after it, a row added into the place of a removed one, a row leaving the
// account's postings; a refused write keeps the row as typed. Its sums follow, against the
// amounts in grosze.
TEST_F(PostingWindow, ThePostingsReadAgainAreThoseOfAFreshReadWhateverWasWrittenMeanwhile)
{
    ksieguj(903, 'P', 12, 3, "9000", "2011-06-15");
    otworz();
    data::ClientDataSet& k = w->ksieg();
    auto zgodne = [&] {
        mng::QueryDB q;
        q.setSQL("select * from OB_KSIEG where ID_SYSTEMU = 8 and ID_KONTA_W = 77 and ROK = 2011 and "
                 "(STATUS = 'N' OR STATUS = 'O')");
        mng::TransactionMan<mng::QueryDB> t(q, 'D');
        q.open();
        data::DataSet& swiezy = q.dataSet();
        data::ClientDataSet okno;
        okno.CloneCursor(k, true);
        std::vector<std::string> ids;
        for (okno.First(), swiezy.First(); !swiezy.Eof(); okno.Next(), swiezy.Next()) {
            ASSERT_FALSE(okno.Eof()) << "missing " << swiezy.FieldByName("ID_KSG").AsString();
            ids.push_back(swiezy.FieldByName("ID_KSG").AsString());
            for (int c = 0; c < swiezy.FieldCount(); ++c) {
                const std::string pole = swiezy.Fields(c).FieldName();
                EXPECT_EQ(okno.FieldByName(pole).AsString(), swiezy.Fields(c).AsString())
                    << pole << " of " << ids.back();
            }
        }
        EXPECT_TRUE(okno.Eof()) << "a row too many after " << ids.size();
        q.close();
    };
    auto innym = [&](const std::string& sql) { uslugi->poWysylce = [this, sql] { exec(sql); }; };
    // Another connection's transaction begun before the window's first read: its numbers are
    // below those of the rows the window reads later.
    sql::Transaction starsza(db_->db());
    starsza.start();
    auto starszej = [&](const std::string& sql) {
        uslugi->poWysylce = [&, sql] {
            sql::Statement zapis(db_->db(), starsza);
            zapis.prepare(sql);
            zapis.execute();
            starsza.commit();
        };
    };
    const std::string dopisz = "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, "
                               "KWOTA, DATA_KSG, DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) values ";
    struct Krok {
        const char* co;
        std::string wTrakcie;   // another connection's, between the window's write and its read again
        std::string przedtem;   // another connection's, before the window's F8 or payment
        long long wplata = 0;   // the window's payment of liability 12 (grosze); 0: F8
        long long przypisy, wplaty;
        bool starszej = false;  // wTrakcie in the transaction begun before the first read
    };
    const std::vector<Krok> kroki = {
        {"the window's payment", "", "", 10000, 20000 + 15000 + 9000 + 100000, 10000},
        {"an older transaction's change committed while the window writes",
         "update OB_KSIEG set NOTES = 'starsza' where ID_KSG = 903", "", 500, 144000, 10000 + 500, true},
        {"another connection's payment while the window writes",
         dopisz + "(960, 100007, 77, 7, 2011, 'W', 2, 50, '2011-04-10', '2011-04-10', 'T', 'N', 8, 'R', 7)", "", 2000,
         144000, 10500 + 5000 + 2000},
        {"a charge changed and a payment cancelled meanwhile",
         "update OB_KSIEG set KWOTA = 160, NOTES = 'poprawka' where ID_KSG = 902", "", 3000,
         20000 + 16000 + 9000 + 100000, 10500 + 5000 + 2000 + 3000},
        {"the other payment cancelled, seen at F8", "", "update OB_KSIEG set STATUS = 'S' where ID_KSG = 960", 0,
         145000, 15500},
        {"a row removed and another added, seen at F8", "",
         "execute block as begin delete from OB_KSIEG where ID_KSG = 903; " + dopisz +
             "(904, 100012, 77, 12, 2011, 'P', 4, 70, '2011-09-15', '2011-09-15', 'T', 'N', 8, 'R', 12); end",
         0, 20000 + 16000 + 7000 + 100000, 15500},
        {"nothing written, F8 again", "", "", 0, 143000, 15500},
        // The removed row's space is reused: a row written now comes before the later ones.
        {"another connection's row in the removed one's place while the window writes",
         dopisz + "(905, 100012, 77, 12, 2011, 'P', 4, 20, '2011-09-15', '2011-09-15', 'T', 'N', 8, 'R', 12)", "",
         1000, 145000, 15500 + 1000},
        {"the cancelled payment back", "", "update OB_KSIEG set STATUS = 'N' where ID_KSG = 960", 1, 145000,
         16500 + 5000 + 1},
        {"a payment leaving the account's postings while the window writes",
         "update OB_KSIEG set STATUS = 'S' where ID_KSG = 960", "", 200, 145000, 16500 + 1 + 200},
    };
    for (const Krok& krok : kroki) {
        SCOPED_TRACE(krok.co);
        if (!w->m_KontoHeaderPA->Visible())
            w->onSelect(mng::EntityID(mng::SysID(8), 77));
        if (!krok.przedtem.empty())
            exec(krok.przedtem);
        if (krok.wplata) {
            wpisz('W', 12, krok.wplata);
            if (krok.starszej)
                starszej(krok.wTrakcie);
            else if (!krok.wTrakcie.empty())
                innym(krok.wTrakcie);
            hook.AnswerResult(ui::mrOk);
            zaksieguj();
            uslugi->poWysylce = nullptr;
            ASSERT_EQ(teksty().back().rfind("Wpłata otrzymała nr: ", 0), 0u) << teksty().back();
        } else {
            klawisz(Qt::Key_F8);
        }
        zgodne();
        EXPECT_EQ(w->lbPrzypisy->Caption(), kwota(krok.przypisy));
        EXPECT_EQ(w->lbWplatyB->Caption(), kwota(krok.wplaty));
    }

    // A write the server refuses reads nothing again: the row stays as typed, for correction.
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    wpisz('W', 12, 4321);
    k.FieldByName("ID_KONTA_W").Clear();
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(4321));
    EXPECT_EQ(k.FieldByName("ID_KSG").AsInteger(), -1);
    k.Edit();
    k.FieldByName("ID_KONTA_W").SetAsInteger(77);
    innym("update OB_KSIEG set KWOTA = 71 where ID_KSG = 904");
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    uslugi->poWysylce = nullptr;
    EXPECT_EQ(teksty().back().rfind("Wpłata otrzymała nr: ", 0), 0u) << teksty().back();
    zgodne();
    EXPECT_EQ(w->lbPrzypisy->Caption(), kwota(145100));
    EXPECT_EQ(w->lbWplatyB->Caption(), kwota(16701 + 4321));
}

// The account chosen again after each road shows what it shows when read and built anew (the
// account chosen after another one): sums, instalments grid, heading and colours; the
// payments and charges against an independent sum in grosze.
TEST_F(PostingWindow, TheAccountChosenAgainShowsWhatAFreshBuildShowsWhateverCameInBetween)
{
    login(true);
    ksieguj(920, 'W', 12, 1, "5000", "2011-03-01");
    ksieguj(921, 'W', 7, 2, "30000", "2011-04-01");
    exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) VALUES (8, 78, 'A')");
    exec("INSERT INTO OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) VALUES (12, 100078)");
    exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 78, 12, 100078)");
    otworz();
    // The number typed into the number entry ("Inne konto" first when an account is shown).
    auto wybierz = [&](int konto) {
        naWierzchu();
        if (w->bbEdit->Visible() && w->bbEdit->Enabled())
            real::click(*w->bbEdit);
        ASSERT_TRUE(w->paNrKonta->Visible());
        ui::Edit& nr = *w->m_WyborKontaFR->inputer().frame()->input()->identEdit();
        real::key(nr, Qt::Key_A, Qt::ControlModifier);
        real::type(nr, std::to_string(konto));
        real::key(nr, Qt::Key_Return);
        ASSERT_TRUE(w->m_KontoHeaderPA->Visible()) << konto;
    };
    auto widok = [&] {
        std::vector<std::string> v;
        for (ui::Label* l : {w->lbSaldoP, w->lbPrzypSalda, w->lbOdpSalda, w->lbUmZal, w->lbWplZal, w->lbZwrZal,
                             w->lbBilSalda, w->lbPrzypisy, w->lbPrzOcz, w->lbOdpisy, w->lbOdpOcz, w->lbUmBiez,
                             w->lbWplatyB, w->lbZwroty, w->lbOdsetki, w->lbKoszty, w->lbOplProl, w->lbSaldoDnia,
                             w->lbSaldoKon})
            v.push_back(l->Name() + " " + l->Caption() + " " + std::to_string(int(l->GetFont().Color)));
        v.push_back(w->paRatyNagl->Caption());
        const ui::StringGrid& g = *w->tRaty;
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 0; c < 11; ++c)
                v.push_back(std::to_string(r) + "," + std::to_string(c) + " " + g.Cells(c, r) + " " +
                            std::to_string(int(g.CellFontColor(c, r))));
        // What the entry row and the commands take from the account.
        const konta::TKonto& k = w->konto();
        for (const konta::TGrupyKsg* grupa : {&k.m_Zaleglosc, &k.m_Nadplata, &k.m_Naleznosci, &k.m_Wplaty})
            v.push_back(core::FormatCurr("0.00", grupa->Suma()));
        v.push_back("wiersze " + std::to_string(k.m_WierszeBiez.size()));
        v.push_back("KWOTA " + w->ksieg().FieldByName("KWOTA").AsString());
        return v;
    };
    struct Droga {
        const char* co;
        std::function<void()> wTrakcie;
        long long przypisy, wplaty;  // of the current year, grosze
    };
    const std::vector<Droga> drogi = {
        {"nothing in between", [] {}, 20000 + 15000 + 100000, 5000 + 30000},
        {"another connection lowers a charge", [&] { exec("update OB_KSIEG set KWOTA = 120 where ID_KSG = 902"); },
         20000 + 12000 + 100000, 5000 + 30000},
        {"another connection cancels a payment",
         [&] { exec("update OB_KSIEG set STATUS = 'S' where ID_KSG = 921"); }, 20000 + 12000 + 100000, 5000},
        {"the arrears view shown", [&] { klawisz(Qt::Key_F4); }, 132000, 5000},
        {"an amount typed and left unposted",
         [&] {
             wejdz(*w->edKwota);
             real::key(*w->edKwota, Qt::Key_A, Qt::ControlModifier);
             real::type(*w->edKwota, "777");
         },
         132000, 5000},
        {"the balance type chosen in the entry row",
         [&] {
             wybierzKodMysza(*w->cbTyp, "S");
             ASSERT_EQ(w->paRatyNagl->Caption(), "KSIĘGOWANIA Z LAT UBIEGŁYCH");
         },
         132000, 5000},
        {"the rebooking window changed the account",
         [&] {
             uslugi->zmienKonto = [](konta::TKonto& k) { k.Wyczysc(); };
             klik(*w->btKsg);
             zMenu(*w->m_OpKsgBT, "Rozksięgowanie wpłaty na kilka zobowiązań");
             uslugi->zmienKonto = nullptr;
         },
         132000, 5000},
        {"the current date a month back",
         [&] {
             wejdz(*w->dtpBiezData);
             real::type(*w->dtpBiezData, "10.03.2011");
             ASSERT_EQ(w->biezacaData(), core::EncodeDate(2011, 3, 10));
         },
         132000, 5000},
        {"the window's own payment", [&] {
             wpisz('W', 12, 2500);
             hook.AnswerResult(ui::mrOk);
             zaksieguj();
         },
         132000, 7500},
    };
    for (const Droga& d : drogi) {
        SCOPED_TRACE(d.co);
        if (!w->m_KontoHeaderPA->Visible())
            wybierz(77);
        d.wTrakcie();
        wybierz(77);
        const std::vector<std::string> ponownie = widok();
        EXPECT_EQ(w->lbPrzypisy->Caption(), kwota(d.przypisy));
        EXPECT_EQ(w->lbWplatyB->Caption(), kwota(d.wplaty));
        wybierz(78);
        wybierz(77);
        EXPECT_EQ(ponownie, widok());
    }
}

TEST_F(PostingWindow, PaymentsAndRefundsTakeTheirNumbersByLiabilityAndYear)
{
    otworz();
    wpisz('W', 7, 5000);  // liability below 10: no number, no message, no receipt
    zaksieguj();
    EXPECT_TRUE(hook.Shown().empty());
    EXPECT_EQ(scalar("select NUMER_WPL from OB_KSIEG where ID_ZOBOW = 7 and TYP = 'W'").toInt(), 0);
    EXPECT_TRUE(uslugi->kwity.empty());

    // A refund booked in 2012 shows the posting's year, a payment the booking date's.
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    wpisz('Z', 12, 3000);
    w->ksieg().FieldByName("DATA_KSG").SetAsDateTime(core::EncodeDate(2012, 1, 5));
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(), "Zwrot otrzymał nr: 1/2011");
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    wpisz('W', 12, 3000);
    w->ksieg().FieldByName("DATA_KSG").SetAsDateTime(core::EncodeDate(2012, 1, 5));
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(), "Wpłata otrzymała nr: 1/2012");

    // Costs (booked in 2011, the date remembered from the last entry put back): a number, a
    // receipt, then the reminder check.
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    wpisz('K', 12, 880);
    w->ksieg().FieldByName("DATA_KSG").SetAsDateTime(core::EncodeDate(2011, 4, 10));
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(), "Wpłata otrzymała nr: 1/2011");
    EXPECT_EQ(uslugi->upomnienia, 1);
}

TEST_F(PostingWindow, ARejectedWriteStoresNothingAndGivesItsNumbersBack)
{
    otworz();
    wpisz('W', 12, 12345);
    w->ksieg().FieldByName("TYP").SetAsString("W");
    w->ksieg().FieldByName("ID_KONTA_W").Clear();  // NOT NULL: the server refuses the row
    hook.AnswerResult(ui::mrOk);                    // the server's message
    zaksieguj();
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text.find("Wpłata otrzymała"), std::string::npos);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 0);
    EXPECT_TRUE(uslugi->kwity.empty());
    EXPECT_TRUE(uslugi->rdk.empty());
    EXPECT_TRUE(uslugi->wymiar.empty());
    // The row stays for correction; corrected, it takes the numbers given back.
    EXPECT_TRUE(w->m_KontoHeaderPA->Visible());
    EXPECT_EQ(w->ksieg().FieldByName("ID_KSG").AsInteger(), -1);
    w->ksieg().Edit();
    w->ksieg().FieldByName("ID_KONTA_W").SetAsInteger(77);
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(), "Wpłata otrzymała nr: 1/2011");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 1);
}

TEST_F(PostingWindow, RoadChecksKeepTheRow)
{
    ksieguj(915, 'O', 12, 1, "1000", "2011-04-01");
    otworz();
    struct Przypadek {
        char typ;
        int zob;
        long long grosze;
        int kontr;
        const char* tekst;
    };
    for (const Przypadek& p : {Przypadek{'W', 12, -100, 0, "Ujemna wpłata musi mieć kontrksięgowanie"},
                               Przypadek{'W', 12, -100, 902, "Nie można księgować ujewnej wpłaty do przypisu"},
                               Przypadek{'W', 12, 100, 915, "Odpis można korygować tylko ujemna wpłatą"},
                               Przypadek{'P', 0, 100, 0, "Należy podać konto księgowe"}}) {
        wpisz(p.typ, p.zob, p.grosze);
        w->ksieg().FieldByName("KONTRKSG").Clear();
        if (p.kontr) {
            wejdz(*w->cbKontrKsg);
            w->ksieg().FieldByName("KONTRKSG").SetAsInteger(p.kontr);
            // Leaving the combo takes the candidate's amount; the clerk types the one wanted.
            wejdz(*w->edKwota);
            real::type(*w->edKwota, kwota(p.grosze));
        }
        hook.AnswerResult(ui::mrOk);
        zaksieguj();
        EXPECT_EQ(teksty().back(), p.tekst);
        EXPECT_EQ(w->ksieg().State(), data::DataSetState::dsInsert);
    }
    // A payment without liability and sub-account goes to the settlement selector; its
    // dialog ends the road.
    uslugi->wynikRozksiegowania = 1;
    wpisz('W', 0, 100);
    w->ksieg().FieldByName("ID_KONTA_K").SetAsInteger(0);
    w->ksieg().FieldByName("FORMA").SetAsString("G");
    zaksieguj();
    EXPECT_EQ(uslugi->rozksiegowania, 1);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 0);
}

TEST_F(PostingWindow, TheProgramsServicesOpenTheWizardOfThePaymentForm)
{
    // As the program starts: the preset posting window is this window, and a payment without a
    // liability of a form whose method is S goes to the wizard; cancelled, it writes nothing.
    obgui::instalujKsiegowanie();
    struct Sprzatanie {
        ~Sprzatanie()
        {
            ksg::KsgFrm::setCreator(nullptr);
            ksiegowy::uslugi() = {};
            ksiegowy::oknaMetod().wizard = nullptr;
        }
    } sprzatanie;
    {
        ksg::KsgFrm frm;
        EXPECT_NE(dynamic_cast<obgui::TFKsieguj*>(&frm.window()), nullptr);
    }
    exec("INSERT INTO OB_FORMY (FORMA, NAZWA, WIZARD, KWIT) VALUES ('S', 'Lista należności', 'S', 'T')");
    otworz();
    wpisz('W', 0, 100);
    w->ksieg().FieldByName("ID_KONTA_K").SetAsInteger(0);
    w->ksieg().FieldByName("FORMA").SetAsString("S");
    hook.AnswerResult(ui::mrCancel);
    zaksieguj();
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Księgowanie listy należności");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 0);
}

TEST_F(PostingWindow, TheProgramsServicesOpenBothDistributionWindowsOfTheirForms)
{
    // Forms of methods R and K open the distribution over the dues; cancelled, nothing is written.
    obgui::instalujKsiegowanie();
    struct Sprzatanie {
        ~Sprzatanie()
        {
            ksg::KsgFrm::setCreator(nullptr);
            ksiegowy::uslugi() = {};
            ksiegowy::oknaMetod() = {};
        }
    } sprzatanie;
    exec("INSERT INTO VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) VALUES (1, 'Podatkowe', 'R', 'T', 365)");
    exec("INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (1, '2010-01-01', 13.00, 'R')");
    exec("INSERT INTO OB_FORMY (FORMA, NAZWA, WIZARD, KWIT) VALUES ('R', 'Raty', 'R', 'T')");
    exec("INSERT INTO OB_FORMY (FORMA, NAZWA, WIZARD, KWIT) VALUES ('K', 'Raty z nadpłatą', 'K', 'T')");
    for (const char* forma : {"R", "K"}) {
        SCOPED_TRACE(forma);
        otworz();
        const std::size_t przed = hook.Shown().size();
        wpisz('W', 0, 100);
        w->ksieg().FieldByName("ID_KONTA_K").SetAsInteger(0);
        w->ksieg().FieldByName("FORMA").SetAsString(forma);
        hook.AnswerResult(ui::mrCancel);
        zaksieguj();
        ASSERT_GT(hook.Shown().size(), przed);
        EXPECT_EQ(hook.Shown()[przed].caption, "Rozksięgowanie kwoty wpłaty na raty należności");
        EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 0);
    }
    // The menu's entry opens the method-1 window without a selector.
    obgui::ustawKsiegujUslugi(std::make_shared<obgui::KsiegujUslugiProgramu>());
    otworz();
    const std::size_t przed = hook.Shown().size();
    wpisz('W', 12, 100);
    hook.AnswerResult(ui::mrCancel);
    zMenu(*w->m_OpRatyBT, "Rozksięgowanie kwoty wpłaty na raty należności");
    ASSERT_EQ(hook.Shown().size(), przed + 1);
    EXPECT_EQ(hook.Shown()[przed].caption, "Rozksięgowanie kwoty wpłaty na raty należności");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 0);
}

TEST_F(PostingWindow, TheProgramsServicesOpenTheOldMethodForAJointPayment)
{
    // A joint-liability payment not yet on a sub-account, of a form of method O: the
    // selector's older road opens the per-tax window; cancelled, it writes nothing.
    obgui::instalujKsiegowanie();
    struct Sprzatanie {
        ~Sprzatanie()
        {
            ksg::KsgFrm::setCreator(nullptr);
            ksiegowy::oknaMetod() = {};
        }
    } sprzatanie;
    exec("UPDATE OR INSERT INTO OB_FORMY (FORMA, NAZWA, WIZARD, KWIT) VALUES ('O', 'Stara metoda', 'O', 'T') "
         "MATCHING (FORMA)");
    hvtools::DBCounter licznik;
    licznik.setRethrow(1);
    licznik.addCode(1, mng::SysID(8), "OBIDKS", "Identyfikatory", 1000);
    licznik.addCode(2011, mng::SysID(8), "OBNRWP", "Numery wpłat", 1);
    konta::TKsiegowanie k;
    k.setIdKW(konta::TIdKW(8, 77));
    k.setIdKK(konta::TIdKK(-1, -1));
    k.setRazem("L");
    k.setForma("O");
    k.setBiezace(true);
    k.SetRok(2011);
    k.SetKwota(gr(10000));
    k.SetDataKsg(core::EncodeDate(2011, 3, 1));
    k.SetDataWyk(core::EncodeDate(2011, 3, 1));
    konta::TKonto konto;
    kalk::KalkOdsetekKsg odsetki;
    obgui::KsiegujUslugiProgramu program;
    hook.AnswerResult(ui::mrCancel);
    EXPECT_EQ(program.rozksieguj(k, ' ', konto, odsetki), ui::mrCancel);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Rozksięgowanie wpłaty na zobowiązania (STARA METODA!!!)");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 0);
}

TEST_F(PostingWindow, CounterPostingAmounts)
{
    ksieguj(905, 'W', 7, 2, "112000", "2011-02-01");  // 120.00 paid beyond the charge of liability 7
    hook.AnswerResult(ui::mrOk);                      // arrears and overpayment together
    otworz();
    data::ClientDataSet& k = w->ksieg();
    // A payment against that payment reverses what is left of it: -120.00.
    k.FieldByName("TYP").SetAsString("W");
    obgui::CustomPars::instance().setKwota(core::Currency());
    auto doKontr = [&] { wejdz(*w->cbKontrKsg); };
    auto zKontr = [&] { wyjdz(*w->cbKontrKsg); };
    doKontr();
    k.FieldByName("KONTRKSG").SetAsInteger(905);
    zKontr();
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(-12000));
    EXPECT_EQ(k.FieldByName("ID_ZOBOW").AsInteger(), 7);
    // Against the charge of instalment 2: what remains of it.
    k.FieldByName("KONTRKSG").SetAsInteger(902);
    zKontr();
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(15000));
    // A write-off against the overdue charge: what is left of it, its due date and instalment.
    k.FieldByName("TYP").SetAsString("O");
    k.FieldByName("KONTRKSG").SetAsInteger(901);
    zKontr();
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(20000));
    EXPECT_EQ(k.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2011, 3, 15));
    EXPECT_EQ(k.FieldByName("RATA").AsInteger(), 1);
    EXPECT_EQ(k.FieldByName("ID_ZOBOW").AsInteger(), 12);
    k.FieldByName("TYP").SetAsString("W");
    // A preset amount beats the suggestion.
    obgui::CustomPars::instance().setKwota(gr(5000));
    k.FieldByName("KONTRKSG").Clear();
    doKontr();
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(5000));
    // Type S without a correction.
    k.FieldByName("TYP").SetAsString("S");
    hook.AnswerResult(ui::mrOk);
    doKontr();
    EXPECT_EQ(teksty().back(), "Należy ustawić korektę salda");
}

TEST_F(PostingWindow, CandidatesShowWhatIsLeftOfThemAndTheInterestOfTheWaitingOnes)
{
    // 0.1 % a day, counted from the day after the due date to the window's date (2011-04-10).
    exec("INSERT INTO VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) VALUES (2, 'Doba', 'R', 'T', 365)");
    exec("INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (2, '2010-01-01', 36.50, 'R')");
    exec("UPDATE VK_ZOBOW SET ODSETKI = 2, ZAOKR = 2");
    ksieguj(940, 'P', 12, 3, "30000", "2011-04-09", "O");  // waiting, due yesterday
    ksieguj(941, 'P', 12, 3, "30000", "2011-04-08", "O");  // waiting, due the day before
    ksieguj(942, 'P', 12, 4, "10000", "2011-03-01");       // paid in full
    ksieguj(943, 'W', 12, 4, "10000", "2011-03-01");
    exec("UPDATE OB_KSIEG SET KONTRKSG = 942 WHERE ID_KSG = 943");
    hook.AnswerResult(ui::mrOk);  // payments and waiting charges together
    otworz();
    wejdz(*w->cbKontrKsg);
    data::DataSet& kand = *w->dsKontrKsg.GetDataSet();
    struct Przypadek {
        int id;
        long long bilans;
        long long odsetki;  // -1: none computed
    };
    for (const Przypadek& p : {Przypadek{901, 20000, -1},   // overdue, left in the account's dues
                               Przypadek{902, 15000, -1},   // due today
                               Przypadek{940, 30000, -1},   // its interest would start today
                               Przypadek{941, 30000, 60},   // 2 days x 0.30
                               Przypadek{942, 0, 0}}) {     // nothing left: no interest either
        SCOPED_TRACE(p.id);
        ASSERT_TRUE(kand.Locate("ID_KSG", core::Variant(p.id)));
        EXPECT_EQ(kand.FieldByName("BILANS").AsCurrency(), gr(p.bilans));
        if (p.odsetki < 0)
            EXPECT_TRUE(kand.FieldByName("ODSETKI").IsNull());
        else
            EXPECT_EQ(kand.FieldByName("ODSETKI").AsCurrency(), gr(p.odsetki));
    }
}

// Two workstations on one charge: a payment against it is written only while what is open
// of it is what the window showed. Paid in part elsewhere meanwhile, or being paid elsewhere
// at that moment, the payment is refused with nothing written and its number given back,
// and the window reads the account again.
TEST_F(PostingWindow, APaymentAgainstAChargeSettledElsewhereMeanwhileIsRefused)
{
    otworz();
    data::ClientDataSet& k = w->ksieg();
    obgui::CustomPars::instance().setKwota(core::Currency());
    // Against charge 902 (150.00), as the list suggests it.
    auto przeciw902 = [&] {
        wpisz('W', 12, 0, 2, core::EncodeDate(2011, 4, 10));
        wejdz(*w->cbKontrKsg);
        k.FieldByName("KONTRKSG").SetAsInteger(902);
        wyjdz(*w->cbKontrKsg);
        return k.FieldByName("KWOTA").AsCurrency();
    };
    // Another workstation's payment against 902 by another operator, committed.
    auto gdzieIndziej = [&](int id, const std::string& grosze) {
        ksieguj(id, 'W', 12, 2, grosze, "2011-04-10");
        exec("update OB_KSIEG set KONTRKSG = 902, OPERATOR = 11 where ID_KSG = " + std::to_string(id));
    };

    // Nothing changed: 100.00 of it is written.
    ASSERT_EQ(przeciw902(), gr(15000));
    k.FieldByName("KWOTA").SetAsCurrency(gr(10000));
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(), "Wpłata otrzymała nr: 1/2011");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 902 and KWOTA = 100"), 1);
    EXPECT_EQ(w->zapisaneKsiegowania(), 1);  // what a statement line booked through the window counts

    // 30.00 paid elsewhere after the window showed 50.00 open.
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    ASSERT_EQ(przeciw902(), gr(5000));
    gdzieIndziej(951, "3000");
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(),
              "Należność konta (księgowanie 902) zmieniła się od odczytania stanu konta: pozostaje z niej teraz "
              "20,00 zł zamiast 50,00 zł.\nNic nie zostało zaksięgowane. Stan konta zostanie odczytany ponownie: "
              "sprawdź go i zaksięguj jeszcze raz.");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 902"), 2);
    EXPECT_EQ(uslugi->kwity.size(), 1u);
    // Read again, the account has the other operator's payment: not this window's booking.
    EXPECT_EQ(w->zapisaneKsiegowania(), 0);
    // Read again, the window offers what is open now, and the number comes back.
    ASSERT_EQ(przeciw902(), gr(2000));

    // Being paid on another workstation at this moment (5.00, its charge locked): the window
    // waits for it and is refused when that commits.
    sql::Transaction inny(db_->db());
    inny.start();
    sql::Statement zapis(db_->db(), inny);
    zapis.prepare("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, "
                  "DATA_KSG, DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W, KONTRKSG) values (952, "
                  "100012, 77, 12, 2011, 'W', 2, 5, '2011-04-10', '2011-04-10', 'T', 'N', 8, 'R', 12, 902)");
    zapis.execute();
    sql::Statement blokada(db_->db(), inny);
    blokada.prepare("select ID_KSG from OB_KSIEG where ID_KSG = 902 with lock");
    blokada.open();
    ASSERT_TRUE(blokada.fetch());
    blokada.close();
    std::thread zatwierdz([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        inny.commit();
    });
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    zatwierdz.join();
    // Refused by the lock, or by the amount when the window reached the charge after the commit.
    const std::string odmowa = teksty().back();
    EXPECT_EQ(odmowa.rfind("Należność konta (księgowanie 902) zmieniła się od odczytania stanu konta: ", 0), 0u)
        << odmowa;
    EXPECT_NE(odmowa.find("\nNic nie zostało zaksięgowane."), std::string::npos) << odmowa;
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 902"), 3);

    // Paid after its date, the rest goes to the interest dialog, which runs the window's check
    // in its own write's transaction: 5.00 paid elsewhere meanwhile refuses it.
    ASSERT_EQ(przeciw902(), gr(1500));
    k.FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2011, 4, 12));
    uslugi->wynikOdsetek = ui::mrCancel;
    uslugi->oknoOdsetek = [&](const obgui::KsgOdsDane& d) {
        gdzieIndziej(953, "500");
        ASSERT_TRUE(d.sprawdz);
        std::unique_ptr<mng::TransactionDB> t = mng::ManagerDB::instance().createTransaction();
        t->startTransaction();
        try {
            d.sprawdz(*t);
            ADD_FAILURE() << "not refused";
        } catch (const obgui::ZmianaKontrKsg& e) {
            EXPECT_EQ(e.message(), "Należność konta (księgowanie 902) zmieniła się od odczytania stanu konta: "
                                   "pozostaje z niej teraz 10,00 zł zamiast 15,00 zł.");
        }
        t->rollback();
    };
    zaksieguj();
    EXPECT_EQ(uslugi->odsetki.size(), 1u);
    uslugi->oknoOdsetek = nullptr;

    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    ASSERT_EQ(przeciw902(), gr(1000));
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(), "Wpłata otrzymała nr: 2/2011");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' and KONTRKSG = 902"), 5);
    EXPECT_EQ(scalar("select sum(KWOTA) from OB_KSIEG where TYP = 'W' and KONTRKSG = 902").toDouble(), 150.0);
    EXPECT_EQ(hook.Pending(), 0u);
}

TEST_F(PostingWindow, PostingsAndRemindersNeedTheirRights)
{
    login(false);
    otworz();
    EXPECT_FALSE(w->btKsg->Enabled());
    EXPECT_FALSE(w->btUpom->Enabled());
    EXPECT_TRUE(w->btZal->Enabled());
}

TEST_F(PostingWindow, StornoAsksTwiceMarksTheRowAndLogsIt)
{
    login(true);
    ksieguj(906, 'W', 12, 1, "5000", "2011-02-01");
    ksieguj(907, 'S', 12, 1, "1000", "2011-01-01");
    ksieguj(908, 'P', 12, 1, "1000", "2011-01-01", "N", "A");
    ksieguj(909, 'W', 12, 1, "700", "2010-12-31", "N", "R", "2010-12-31");
    exec("UPDATE VK_REJESTR SET DATA_OKR = '2010-12-31' WHERE ID_SYSTEMU = 8");
    otworz();
    const long long logi = count("LZ_LOG");
    ASSERT_TRUE(w->btKsg->Enabled());
    klik(*w->btKsg);
    data::ClientDataSet& c = w->caleKsieg();
    struct Odmowa {
        int id;
        const char* tekst;
    };
    for (const Odmowa& o : {Odmowa{907, "Nie można stornować salda"},
                            Odmowa{908, "Nie można stornować przypisów zobowiązania!\nNależy wystornować dokument "
                                        "będący podstawą naliczenia tego przypisu."},
                            Odmowa{909, "Nie można stornować księgowań z zamkniętego okresu sprawozdawczego!"}}) {
        ASSERT_TRUE(c.Locate("ID_KSG", core::Variant(o.id)));
        hook.AnswerResult(ui::mrOk);
        zMenu(*w->m_OpKsgBT, "Storno zaznaczonego księgowania");
        EXPECT_EQ(teksty().back(), o.tekst);
        EXPECT_EQ(hook.Shown().back().caption, "NIEDOZWOLONA OPERACJA");
    }
    // No to the second question changes nothing.
    ASSERT_TRUE(c.Locate("ID_KSG", core::Variant(906)));
    hook.AnswerResult(kYes);
    hook.AnswerResult(kNo);
    zMenu(*w->m_OpKsgBT, "Storno zaznaczonego księgowania");
    EXPECT_EQ(scalar("select STATUS from OB_KSIEG where ID_KSG = 906").toString(), "N");
    EXPECT_EQ(count("LZ_LOG"), logi);

    ASSERT_TRUE(c.Locate("ID_KSG", core::Variant(906)));
    hook.AnswerResult(kYes);
    hook.AnswerResult(kYes);
    zMenu(*w->m_OpKsgBT, "Storno zaznaczonego księgowania");
    EXPECT_EQ(scalar("select STATUS from OB_KSIEG where ID_KSG = 906").toString(), "S");
    EXPECT_EQ(c.FieldByName("ID_KSG").AsInteger(), 906);
    EXPECT_EQ(c.FieldByName("STATUS").AsString(), "S");
    EXPECT_EQ(count("LZ_LOG"), logi + 1);
    EXPECT_EQ(count("LZ_LOG", "KOD_OPERACJI = 1 AND ID_DANYCH = 77 AND ID_SYSTEMU = 8"), 1);
    // The account's payments no longer count it.
    EXPECT_EQ(w->lbWplatyB->Caption(), kwota(700));
    // A reversed row asks nothing.
    const std::size_t przed = hook.Shown().size();
    zMenu(*w->m_OpKsgBT, "Storno zaznaczonego księgowania");
    EXPECT_EQ(hook.Shown().size(), przed);
}

// The storno and its change-log row are one commit: while the row waits, nothing of the
// storno is seen.
TEST_F(PostingWindow, AStornoAndItsLogRowAreCommittedTogether)
{
    login(true);
    ksieguj(906, 'W', 12, 1, "5000", "2011-02-01");
    otworz();
    klik(*w->btKsg);
    ASSERT_TRUE(w->caleKsieg().Locate("ID_KSG", core::Variant(906)));
    hook.AnswerResult(kYes);
    hook.AnswerResult(kYes);
    EXPECT_EQ(przyWstrzymanymLogu([&] { zMenu(*w->m_OpKsgBT, "Storno zaznaczonego księgowania"); },
                                  "select STATUS from OB_KSIEG where ID_KSG = 906"),
              "N");
    EXPECT_EQ(scalar("select STATUS from OB_KSIEG where ID_KSG = 906").toString(), "S");
    EXPECT_EQ(count("LZ_LOG", "KOD_OPERACJI = 1 AND ID_DANYCH = 77 AND ID_SYSTEMU = 8"), 1);
}

TEST_F(PostingWindow, ArrearsFilterAndTheJointLiability)
{
    otworz();
    klik(*w->btZal);
    data::ClientDataSet& z = w->zal();
    // The overdue instalment only (the one due today is not late yet).
    ASSERT_EQ(z.RecordCount(), 1);
    EXPECT_EQ(z.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2011, 3, 16));
    EXPECT_EQ(z.FieldByName("KWOTA").AsCurrency(), gr(20000));
    for (core::TDateTime d : {core::EncodeDate(2010, 12, 31), core::EncodeDate(2011, 1, 1)}) {
        z.Append();
        z.FieldByName("DATA_WYK").SetAsDateTime(d);
        z.FieldByName("ID_ZOBOW").SetAsInteger(0);
        z.FieldByName("KWOTA").SetAsCurrency(gr(100));
        z.Post();
    }
    radio(*w->rgWybZal, 1);
    ASSERT_EQ(z.RecordCount(), 1);
    EXPECT_EQ(z.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2010, 12, 31));
    hook.AnswerResult(ui::mrOk);
    klik(*w->bbKsgOds);
    EXPECT_EQ(teksty().back(), "Funkcja niedostępna dla zaległości z ŁZP!");
    radio(*w->rgWybZal, 2);
    EXPECT_EQ(z.RecordCount(), 2);
}

TEST_F(PostingWindow, TheEditCommandStoresTheFormsChangeAndLogsItOnce)
{
    login(true);
    otworz();
    klik(*w->btKsg);
    data::ClientDataSet& c = w->caleKsieg();
    const long long logi = count("LZ_LOG");
    auto edytuj = [&](bool zamknij) {
        ASSERT_TRUE(c.Locate("ID_KSG", core::Variant(902)));
        hook.Answer([&, zamknij](ui::Form& f) {
            auto& e = dynamic_cast<obgui::T_FEdKsg&>(f);
            // The chooser lists this account's sub-accounts, "Brak" first.
            EXPECT_EQ(e.cbWymiar->DataField(), "ID_ZOBOW");
            data::DataSet& kk = *e.cbWymiar->ListSource()->GetDataSet();
            kk.First();
            EXPECT_EQ(kk.FieldByName("CALEKONTO").AsString(), "Brak");
            EXPECT_EQ(kk.RecordCount(), 3);
            c.FieldByName("NOTES").SetAsString("poprawka");
            real::click(*(zamknij ? e.bbWrite : e.bbCancel));
        });
        zMenu(*w->m_OpKsgBT, "Edycja zaznaczonego księgowania");
    };
    edytuj(false);
    EXPECT_TRUE(scalar("select NOTES from OB_KSIEG where ID_KSG = 902").isNull());
    EXPECT_EQ(count("LZ_LOG"), logi);
    edytuj(true);
    EXPECT_EQ(scalar("select NOTES from OB_KSIEG where ID_KSG = 902").toString(), "poprawka");
    EXPECT_EQ(count("LZ_LOG"), logi + 1);
    EXPECT_EQ(count("LZ_LOG", "KOD_OPERACJI = 2"), 1);
    EXPECT_EQ(c.FieldByName("ID_KSG").AsInteger(), 902);
    EXPECT_TRUE(w->paKsg->Visible());
}

TEST_F(PostingWindow, FunctionKeysRunTheirEnabledButtonsOnly)
{
    otworz();
    // The keys that reach the focused field: those the window passed on.
    std::vector<int> doPola;
    auto sledz = [&doPola](ui::Control& pole) {
        pole.OnKeyDown = [&doPola, stary = pole.OnKeyDown](ui::Component* c, int& k, ui::ShiftState s) {
            doPola.push_back(k);
            if (stary)
                stary(c, k, s);
        };
    };
    sledz(*w->edNotes);
    wejdz(*w->edNotes);
    w->ksieg().FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2011, 3, 15));
    klawisz(Qt::Key_F7);
    ASSERT_EQ(uslugi->kalk.size(), 1u);
    EXPECT_EQ(uslugi->kalk[0].first, core::EncodeDate(2011, 3, 16));
    EXPECT_EQ(uslugi->kalk[0].second, core::EncodeDate(2011, 4, 10));
    // Another key passes on; in number entry F7 and F10 do nothing.
    doPola.clear();
    wejdz(*w->edNotes);
    real::key(*w->edNotes, Qt::Key_F11);
    EXPECT_EQ(doPola, std::vector<int>{ui::VK_F11});
    klik(*w->bbRefresh);
    ui::Edit& numer = *w->m_WyborKontaFR->inputer().frame()->input()->identEdit();
    ASSERT_EQ(w->ActiveControl(), &numer);
    doPola.clear();
    sledz(numer);
    for (Qt::Key k : {Qt::Key_F7, Qt::Key_F10})
        real::key(numer, k);
    EXPECT_TRUE(doPola.empty());
    EXPECT_EQ(uslugi->kalk.size(), 1u);
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(PostingWindow, NotesAreStoredOnTheAccountWhenConfirmed)
{
    otworz();
    for (int wynik : {ui::mrCancel, ui::mrOk})
        hook.Answer([wynik](ui::Form& f) {
            real::click(*f.Find<ui::Memo>("m_Notes"));
            real::type(*f.Find<ui::Memo>("m_Notes"), "Zapłaci w maju");
            f.SetModalResult(wynik);
        });
    klawisz(Qt::Key_F6);
    EXPECT_TRUE(scalar("select UWAGI_KSG from VK_KONTA_W where ID_KONTA_W = 77").isNull());
    klawisz(Qt::Key_F6);
    EXPECT_EQ(scalar("select UWAGI_KSG from VK_KONTA_W where ID_KONTA_W = 77").toString(), "Zapłaci w maju");
    EXPECT_TRUE(w->paRaty->Visible());
}

TEST_F(PostingWindow, MenuDialogsGetTheHeaderAndRecomputeOnlyAfterAWrite)
{
    otworz();
    obgui::CustomPars::instance().setTyp('W');
    struct Przypadek {
        const char* polecenie;
        const char* zapis;
    };
    const Przypadek przypadki[] = {
        {"Spłata listy należności  tegorocznych", "wizard T"},
        {"Spłata listy zaległości z lat ubiegłych", "wizard N"},
        {"Rozksięgowanie kwoty wpłaty na raty należności", "raty T"},
        {"Rozksięgowanie kwoty wpłaty na raty zaległości", "raty N"},
        {"Odpisywanie/Umarzanie należności", "odpis T"},
        {"Odpisywanie/Umarzanie zaległości z lat ubiegłych", "odpis N"},
        {"Odraczanie rat należności", "odroczenie T"},
        {"Odraczanie rat zaległości z lat ubiegłych", "odroczenie N"},
        {"Druk blankietu przelewu dla należności bieżących", "przelew T"},
        {"Druk blankietu przelewu dla zaległości", "przelew N"},
    };
    // Each dialog "writes" a payment of 1.00 and answers as the case says.
    int id = 950;
    uslugi->zapis = [&] { ksieguj(++id, 'W', 12, 1, "100", "2011-04-01"); };
    long long wplacono = 0;
    for (int wynik : {0, 1})
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(std::string(p.zapis) + " " + std::to_string(wynik));
            uslugi->wynikDialogu = wynik;
            wejdz(*w->edNotes);  // a field whose leaving remembers nothing
            w->cbTyp->SetKeyValue(core::Variant(std::string("P")));
            zMenu(*w->m_OpRatyBT, p.polecenie);
            EXPECT_EQ(uslugi->dialogi.back(), p.zapis);
            // A cancelled dialog and the transfer slips leave the sums as they were; the
            // remembered type comes back after every dialog but the slips.
            const bool przelew = std::string(p.zapis).rfind("przelew", 0) == 0;
            if (wynik == 1 && !przelew)
                wplacono = id - 950;
            EXPECT_EQ(w->lbWplatyB->Caption(), kwota(100 * wplacono));
            EXPECT_EQ(w->cbTyp->KeyValue().toString(), przelew ? "P" : "W");
        }
}

TEST_F(PostingWindow, RebookingCommandsCheckThePostingAndTheAccount)
{
    login(true);
    ksieguj(906, 'W', 12, 1, "5000", "2011-02-01");
    exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) VALUES (8, 56, 'A')");
    exec("INSERT INTO OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) VALUES (15, 100015)");
    exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (15, 'RR', 'Podatek rolny')");
    exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 56, 15, 100015)");
    otworz();
    klik(*w->btKsg);
    data::ClientDataSet& c = w->caleKsieg();
    // Balance <-> current: a charge is refused, a current payment opens the form on the
    // current line.
    ASSERT_TRUE(c.Locate("ID_KSG", core::Variant(901)));
    hook.AnswerResult(ui::mrOk);
    zMenu(*w->m_OpKsgBT, "Przeksięgowanie saldo <-> bieżące");
    EXPECT_EQ(teksty().back(), "Rozksięgować można tylko wpłatę!");
    EXPECT_TRUE(uslugi->przeks.empty());
    ASSERT_TRUE(c.Locate("ID_KSG", core::Variant(906)));
    zMenu(*w->m_OpKsgBT, "Przeksięgowanie saldo <-> bieżące");
    ASSERT_EQ(uslugi->przeks.size(), 1u);
    EXPECT_FALSE(uslugi->przeks[0].saldo);
    EXPECT_EQ(uslugi->przeks[0].dataKsg, core::EncodeDate(2011, 4, 10));
    EXPECT_EQ(c.FieldByName("ID_KSG").AsInteger(), 906);
    // Over several liabilities: the two sub-accounts of 77 fill no slot (neither 14, 15
    // nor 16); an account of one sub-account is refused.
    zMenu(*w->m_OpKsgBT, "Rozksięgowanie wpłaty na kilka zobowiązań");
    ASSERT_EQ(uslugi->zobow.size(), 1u);
    EXPECT_EQ(uslugi->zobow[0].kontoK15, 0);
    EXPECT_EQ(uslugi->zobow[0].konto, &w->konto());
    w->onSelect(mng::EntityID(mng::SysID(8), 56));
    hook.AnswerResult(ui::mrOk);
    zMenu(*w->m_OpKsgBT, "Rozksięgowanie wpłaty na kilka zobowiązań");
    EXPECT_EQ(teksty().back(), "To konto obsługuje tylko jedno zobowiązanie!\nFunkcja jest niedostępna.");
    EXPECT_EQ(hook.Shown().back().caption, "BŁĄD");
    EXPECT_EQ(uslugi->zobow.size(), 1u);
}

TEST_F(PostingWindow, RemindersEditNeedsAReminderAndRecomputesTheCosts)
{
    login(true);
    otworz();
    klik(*w->btUpom);
    radio(*w->rgUpTyt, 0);
    hook.AnswerResult(ui::mrOk);
    dwuklik(*w->gUpom, 0);
    EXPECT_EQ(teksty().back(), "Brak upomnienia do edycji");
    EXPECT_TRUE(uslugi->dialogi.empty());
    // A reminder of 20.00 costs: the edit (whatever it answers) recomputes them.
    exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS, KCZYW, KOSZTY_NAL, DATA_WYST) "
         "VALUES ('U', 2011, 1, 8, 77, 'O', 'W', 20.00, '2011-03-01')");
    radio(*w->rgUpTyt, 0);
    EXPECT_FALSE(w->gUpom->FindColumn("OSOBA") && w->gUpom->FindColumn("OSOBA")->Visible);
    dwuklik(*w->gUpom, 0);
    EXPECT_EQ(uslugi->dialogi, std::vector<std::string>{"upomnienie"});
    EXPECT_EQ(Data4Ksg::SumatorKosztow::instance().getKoszty(), gr(2000));
    // The titles hide the reminders and their reprint; their menu issues a new title.
    radio(*w->rgUpTyt, 1);
    EXPECT_FALSE(w->gUpom->Visible());
    EXPECT_TRUE(w->m_OpUpBT->Visible());
    EXPECT_FALSE(w->m_PrintOldUpomTMI->Visible());
    EXPECT_TRUE(w->m_PrintNewTytTMI->Visible());
}

TEST_F(PostingWindow, TitlesListedAndEditedWithTheMarkerFollowingTheActiveOnes)
{
    exec("INSERT INTO OB_TYTWYK (ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, DATA_WYST, STATUS, SYGNATURA) "
         "VALUES (8, 77, 1, 2011, '2011-04-01', 'D', '8/77/2011/1')");
    exec("INSERT INTO OB_TYTWYK (ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, DATA_WYST, STATUS, SYGNATURA) "
         "VALUES (8, 77, 2, 2011, '2011-04-02', 'A', '8/77/2011/2')");
    login(true);
    otworz();
    EXPECT_EQ(w->ed3Tyt->Text(), "TYTUŁ");
    klik(*w->btUpom);
    radio(*w->rgUpTyt, 1);
    ASSERT_TRUE(w->gTyt->Visible());
    ASSERT_EQ(w->gTyt->RowCount(), 2);
    int wiersz = w->gTyt->CellText(0, 1) == "8/77/2011/1" ? 0 : 1;
    EXPECT_EQ(w->gTyt->CellText(wiersz, 2), "Wydrukowany");
    EXPECT_EQ(w->gTyt->CellText(1 - wiersz, 2), "Anulowany");
    // The printed title cancelled: no active title is left.
    data::DataSet& ds = *w->gTyt->DataSource()->GetDataSet();
    ds.First();
    if (wiersz == 1)
        ds.Next();
    hook.Answer([](ui::Form& f) {
        f.Find<ui::DBRadioGroup>("rgStatus")->SetItemIndex(4);
        real::click(*f.Find<ui::Button>("bbWrite"));
    });
    dwuklik(*w->gTyt, wiersz);
    EXPECT_EQ(scalar("select STATUS from OB_TYTWYK where NUMER = 1").toString(), "A");
    EXPECT_EQ(w->gTyt->RowCount(), 2);
    EXPECT_EQ(w->gTyt->CellText(0, 2), "Anulowany");
    EXPECT_EQ(w->ed3Tyt->Text(), "");
}

TEST_F(PostingWindow, TheProgramsServicesEditAReminderAndCheckTheReceivedOnes)
{
    obgui::instalujKsiegowanie();
    struct Sprzatanie {
        ~Sprzatanie()
        {
            ksg::KsgFrm::setCreator(nullptr);
            ksiegowy::uslugi() = {};
            ksiegowy::oknaMetod().wizard = nullptr;
        }
    } sprzatanie;
    exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS, KCZYW, KOSZTY_NAL, DATA_WYST) "
         "VALUES ('U', 2011, 7, 8, 77, 'O', 'W', 20.00, '2011-03-01')");
    login(true);
    otworz();
    klik(*w->btUpom);
    radio(*w->rgUpTyt, 0);
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Edycja danych upomnienia");
        EXPECT_EQ(f.Find<ui::DBEdit>("edNrUp")->Text(), "0007/2011");
        EXPECT_EQ(f.Find<TNumEdit>("edSumKw")->GetCurValue(), core::Currency());  // no positions
        real::click(*f.Find<ui::Button>("bbCancel"));
    });
    dwuklik(*w->gUpom, 0);

    // A costs payment's check: the received reminder ticked and paid.
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Upomnienia");
        // The tick of the reminder's row clicked.
        auto* v = static_cast<QTableView*>(ui::detail::widgetOf(f.Find<ui::DBGrid>("m_UpomDG")));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 3)).center());
        real::settle();
        real::click(*f.Find<ui::Button>("bbWrite"));
    });
    obgui::ksiegujUslugi().sprawdzUpomnienia(konta::TIdKW(8, 77));
    EXPECT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(scalar("select STATUS from OB_REJUP where NUMER = 7").toString(), "P");
}

TEST_F(PostingWindow, StornoRefusedAtTheFirstQuestionAndTheReversedRowDrawnRed)
{
    login(true);
    ksieguj(906, 'W', 12, 1, "5000", "2011-02-01");
    otworz();
    klik(*w->btKsg);
    data::ClientDataSet& c = w->caleKsieg();
    // Red text pixels inside the postings grid, with the selection on the first row.
    auto czerwone = [&] {
        c.First();
        const fs::path png = folder / "ksg.png";
        EXPECT_TRUE(w->RenderToPng(png.string()));
        QImage obraz(QString::fromStdString(png.string()));
        int x0 = 0, y0 = 0;
        for (const ui::Control* k = w->gKsg; k && k != w.get(); k = k->Parent()) {
            x0 += k->Left();
            y0 += k->Top();
        }
        int n = 0;
        for (int y = y0; y < std::min(obraz.height(), y0 + w->gKsg->Height()); ++y)
            for (int x = x0; x < std::min(obraz.width(), x0 + w->gKsg->Width()); ++x)
                if (const QRgb p = obraz.pixel(x, y); qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90)
                    ++n;
        return n;
    };
    EXPECT_EQ(czerwone(), 0);
    ASSERT_TRUE(c.Locate("ID_KSG", core::Variant(906)));
    hook.AnswerResult(kNo);
    zMenu(*w->m_OpKsgBT, "Storno zaznaczonego księgowania");
    EXPECT_EQ(hook.Shown().size(), 1u);  // no second question
    EXPECT_EQ(scalar("select STATUS from OB_KSIEG where ID_KSG = 906").toString(), "N");
    // Reversed: the window stays on the postings, the row drawn red.
    ASSERT_TRUE(c.Locate("ID_KSG", core::Variant(906)));
    hook.AnswerResult(kYes);
    hook.AnswerResult(kYes);
    zMenu(*w->m_OpKsgBT, "Storno zaznaczonego księgowania");
    ASSERT_EQ(scalar("select STATUS from OB_KSIEG where ID_KSG = 906").toString(), "S");
    EXPECT_TRUE(w->paMain->Visible() && w->paKsg->Visible());
    EXPECT_GT(czerwone(), 20);
}

TEST_F(PostingWindow, ArrearsInterestAgainstTheMinimumWithAndWithoutPomijanie)
{
    // 0.1 % a day: the overdue 200.00 (due 2011-03-15) earns 5.20 over 2011-03-16..04-10.
    exec("INSERT INTO VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) VALUES (2, 'Doba', 'R', 'T', 365)");
    exec("INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (2, '2010-01-01', 36.50, 'R')");
    exec("UPDATE VK_ZOBOW SET ODSETKI = 2, ZAOKR = 2");
    // Reminder costs of 20.00 charged, 5.00 paid: 15.00 on every arrears row.
    exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS, KCZYW, KOSZTY_NAL) "
         "VALUES ('U', 2011, 1, 8, 77, 'O', 'W', 20.00)");
    ksieguj(930, 'K', 12, 0, "500", "2011-03-20");
    struct Przypadek {
        bool pomijanie;
        const char* minimum;
        long long odsetki;
    };
    for (const Przypadek& p : {Przypadek{false, "5.20", 0}, Przypadek{false, "5.19", 520},
                               Przypadek{true, "5.20", 520}, Przypadek{true, "6.00", 0}}) {
        SCOPED_TRACE(std::string(p.minimum) + (p.pomijanie ? " pomijanie" : ""));
        exec(std::string("UPDATE VK_ZOBOW SET ODSETKI_OD = ") + p.minimum);
        fkdict::SlZob::zwolnij();
        kyutils::TMyIni().writeBool("ZAAWANSOWANE", "Pomijanie odsetek", p.pomijanie);
        w.reset();
        otworz();
        klik(*w->btZal);
        data::ClientDataSet& z = w->zal();
        ASSERT_EQ(z.RecordCount(), 1);
        EXPECT_EQ(z.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2011, 3, 16));
        EXPECT_EQ(z.FieldByName("ODSETKI").AsCurrency(), gr(p.odsetki));
        EXPECT_EQ(z.FieldByName("KOSZTY").AsCurrency(), gr(1500));
        EXPECT_EQ(z.FieldByName("RAZEM_NAL").AsCurrency(), gr(20000 + p.odsetki));
    }
}

TEST_F(PostingWindow, TheProgramsReceiptWindowPrintsAndQueuesAKwitTPayment)
{
    // The program's services with the receipt window; the cash desk is a recording link and the
    // text printer writes to a print file.
    static std::vector<int> kasa;
    struct Kasa : kwity::IOb2Cx {
        bool init() override { return true; }
        void insKwit2Kol(const kwity::TKwit& k) override { kasa.push_back(k.Nr); }
        void insKwity2Kol(const kwity::TKwity& kw) override
        {
            for (const auto& [key, k] : kw)
                insKwit2Kol(k);
        }
    };
    kasa.clear();
    kwity::setOb2CxMaker(1, [] { return std::make_unique<Kasa>(); });
    prn::initPrintOutput();
    prn::PrinterSetup saved;
    saved.assign(prn::globalPrinterSetup());
    struct Sprzatanie {
        prn::PrinterSetup& saved;
        ~Sprzatanie()
        {
            obgui::ustawKsiegujUslugi(nullptr);
            kwity::setOb2CxMaker(1, {});
            prn::globalPrinterSetup().assign(saved);
        }
    } sprzatanie{saved};
    const std::string wzorzec = (folder / "K103.DOK").string(), wydruk = (folder / "wydruk.lpt").string();
    textprint::writeAll(wzorzec, "KWIT @CalyNr() @Razem(kw) @Rata(0)\r\n");
    textprint::writeAll((folder / "test.dru").string(),
                        "\x07\x07\x07" + textprint::record("EPSON LQ", textprint::testSequences(), 1024));
    textprint::writeAll((folder / "PrinterVK.INI").string(), "[Main]\r\nPrnDefsFile=" + (folder / "test.dru").string() +
                                                                 "\r\nLptPortNo=0\r\nOutputFile=" + wydruk +
                                                                 "\r\nLptPrnName=EPSON LQ\r\n");
    prn::globalPrinterSetup().assign(prn::PrinterSetup((folder / "PrinterVK.INI").string()));
    textprint::writeAll((folder / "VELMORA.INI").string(),
                        "[WYDRUK]\nK103 PATH=" + wzorzec + "\n[KOLEJKA]\nDo kolejki=1\n");
    obgui::ustawKsiegujUslugi(std::make_shared<obgui::KsiegujUslugiProgramu>());

    otworz();
    wpisz('W', 12, 12345, 2);
    w->ksieg().FieldByName("FORMA").SetAsString("G");   // KWIT T: printed and queued
    hook.AnswerResult(ui::mrOk);
    hook.Answer([](ui::Form& f) { real::click(*f.Find<ui::Button>("bbPrint")); });
    zaksieguj();
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[0].text, "Wpłata otrzymała nr: 1/2011");
    EXPECT_EQ(hook.Shown()[1].caption, "Pokwitowania do wydruku");
    const std::string druk = textprint::readAll(wydruk);
    EXPECT_NE(druk.find("/00001          123,45 RATA NR: 2"), std::string::npos) << druk;
    EXPECT_EQ(kasa, std::vector<int>{1});

    // "Druk ostatnio wystawionego kwitu" prints it again, with its number, and queues nothing.
    hook.Answer([](ui::Form& f) { real::click(*f.Find<ui::Button>("bbPrint")); });
    zMenu(*w->m_OpRatyBT, "Druk ostatnio wystawionego kwitu");
    EXPECT_EQ(textprint::readAll(wydruk), druk + druk);
    EXPECT_EQ(kasa, std::vector<int>{1});

    // A form whose KWIT is N gets no receipt window.
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    wpisz('W', 12, 1000);
    w->ksieg().FieldByName("FORMA").SetAsString("P");
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(hook.Shown().size(), 4u);
    EXPECT_EQ(kasa, std::vector<int>{1});
}

TEST_F(PostingWindow, RemindersAreColouredByTheirStatus)
{
    login(true);
    // The open reminder selected, the one with status R drawn unselected.
    exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS, KCZYW, KOSZTY_NAL, DATA_WYST) "
         "VALUES ('U', 2011, 1, 8, 77, 'R', 'W', 8.80, '2011-02-01')");
    exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS, KCZYW, KOSZTY_NAL, DATA_WYST) "
         "VALUES ('U', 2011, 2, 8, 77, 'O', 'W', 8.80, '2011-01-01')");
    otworz();
    klik(*w->btUpom);
    ASSERT_EQ(w->dsUpom.GetDataSet()->RecordCount(), 2);
    w->dsUpom.GetDataSet()->Locate("NUMER", core::Variant(2));
    const fs::path png = folder / "upom.png";
    ASSERT_TRUE(w->RenderToPng(png.string()));
    QImage obraz(QString::fromStdString(png.string()));
    int rozowe = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            if (obraz.pixel(x, y) == qRgb(227, 193, 193))
                ++rozowe;
    EXPECT_GT(rozowe, 500);
}

TEST_F(PostingWindow, AClosedPeriodDateIsRefusedOnLeavingTheFieldAndByEveryRoad)
{
    exec("UPDATE VK_REJESTR SET DATA_OKR = '2011-03-31' WHERE ID_SYSTEMU = 8");
    otworz();
    wpisz('W', 12, 5000);
    wyjdz(*w->edKwota);  // the amount confirmed first: "Zaksięguj" is offered
    const std::string blad = "Data księgowania spoza aktywnego okresu sprawozdawczego";
    // Leaving the booking date: the error, the field again, the remembered date unchanged.
    wejdz(*w->edDataKsieg);
    real::type(*w->edDataKsieg, "31.03.2011");
    hook.AnswerResult(ui::mrOk);
    real::click(*w->edKwota);
    EXPECT_EQ(teksty().back(), blad);
    EXPECT_EQ(hook.Shown().back().caption, "BŁĄD");
    EXPECT_EQ(w->ActiveControl(), w->edDataKsieg);
    EXPECT_EQ(obgui::CustomPars::instance().getDataKsg(), core::EncodeDate(2011, 4, 10));
    // "Zaksięguj" refuses it too, before a number is drawn or a settlement dialog opens; the
    // same for a payment left to the settlement selector.
    // (The date's own error comes first each time the clerk leaves the date for the button.)
    for (int zob : {0, 12}) {
        w->ksieg().FieldByName("ID_ZOBOW").SetAsInteger(zob);
        w->ksieg().FieldByName("ID_KONTA_K").SetAsInteger(zob ? 100012 : 0);
        ASSERT_EQ(w->ActiveControl(), w->edDataKsieg);
        const std::size_t przed = hook.Shown().size();
        hook.AnswerResult(ui::mrOk);
        hook.AnswerResult(ui::mrOk);
        klik(*w->btKsieguj);
        ASSERT_EQ(hook.Shown().size(), przed + 2);
        EXPECT_EQ(teksty().back(), blad);
        EXPECT_EQ(w->ksieg().State(), data::DataSetState::dsInsert);
    }
    EXPECT_EQ(uslugi->rozksiegowania, 0);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 0);
    // The day after the closing date: stored with the first number of the year.
    w->ksieg().FieldByName("DATA_KSG").SetAsDateTime(core::EncodeDate(2011, 4, 1));
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(), "Wpłata otrzymała nr: 1/2011");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W' AND DATA_KSG = '2011-04-01'"), 1);
}

TEST_F(PostingWindow, APartPaymentOfACounterPostingTakesTheVatOfWhatItPays)
{
    // A charge of 150.00 at 23 %: VAT 150 x 23 / 123 = 28.05.
    exec("UPDATE VK_ZOBOW SET VAT = 'T' WHERE ID_ZOBOW = 12");
    ksieguj(920, 'P', 12, 3, "15000", "2011-04-20");
    exec("UPDATE OB_KSIEG SET STAWKA_VAT = 'D', PROC_VAT = 23, KWOTA_VAT = 28.05 WHERE ID_KSG = 920");
    otworz();
    data::ClientDataSet& k = w->ksieg();
    k.FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2011, 4, 20));
    wejdz(*w->cbKontrKsg);
    k.FieldByName("KONTRKSG").SetAsInteger(920);
    wyjdz(*w->cbKontrKsg);
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(15000));
    EXPECT_EQ(k.FieldByName("KWOTA_VAT").AsCurrency(), gr(2805));
    EXPECT_TRUE(w->paVAT->Visible());
    EXPECT_EQ(w->edProcVat->ItemIndex(), 0);  // "23%"
    // 50.00 typed: 50 x 23 / 123 = 9.3496, rounded 9.35.
    wejdz(*w->edKwota);
    real::type(*w->edKwota, "50");
    wejdz(*w->edNotes);
    EXPECT_EQ(k.FieldByName("KWOTA_VAT").AsCurrency(), gr(935));
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(), "Wpłata otrzymała nr: 1/2011");
    EXPECT_EQ(scalar("select cast(KWOTA_VAT * 100 as integer) from OB_KSIEG where TYP = 'W'").toInt(), 935);
    EXPECT_EQ(scalar("select STAWKA_VAT || PROC_VAT from OB_KSIEG where TYP = 'W'").toString(), "D23");
}

TEST_F(PostingWindow, TheEntriesAreRememberedForTheNextAccountAndTheNextStart)
{
    otworz();
    EXPECT_EQ(kyutils::TMyIni().readInteger("ksg", "numer", 0), 77);
    data::ClientDataSet& k = w->ksieg();
    k.FieldByName("DATA_KSG").SetAsDateTime(core::EncodeDate(2011, 4, 5));
    k.FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2011, 4, 2));
    k.FieldByName("FORMA").SetAsString("P");
    k.FieldByName("RATA").SetAsInteger(2);
    k.FieldByName("TYP").SetAsString("Z");
    wyjdz(*w->edDataWyk);
    // The next account's row starts from them.
    w->NoweKonto();
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    EXPECT_EQ(k.FieldByName("DATA_KSG").AsDateTime(), core::EncodeDate(2011, 4, 5));
    EXPECT_EQ(k.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2011, 4, 2));
    EXPECT_EQ(k.FieldByName("FORMA").AsString(), "P");
    EXPECT_EQ(k.FieldByName("TYP").AsString(), "Z");
    // The program's end writes them, its next start reads them back.
    w.reset();
    obgui::CustomPars::release();
    kyutils::TMyIni ini;
    EXPECT_EQ(ini.readInteger("WARTOŚCI DOMYŚLNE", "Rata", 0), 2);
    const obgui::CustomPars& p = obgui::CustomPars::instance();
    EXPECT_EQ(p.getDataKsg(), core::EncodeDate(2011, 4, 5));
    EXPECT_EQ(p.getDataWyk(), core::EncodeDate(2011, 4, 2));
    EXPECT_EQ(p.getTyp(), 'Z');
    EXPECT_EQ(p.getForma(), 'P');
}

TEST_F(PostingWindow, TheTypeLaysThePanelOutAndARepaymentOfArrearsSuggestsTheirSum)
{
    // Earlier years: arrears of 300.00 carried as the balance and a charge of 50.00.
    for (const char* wiersz : {"930, 'S', -300.00", "931, 'P', 50.00"})
        exec(std::string("INSERT INTO OB_KSIEG (ID_KSG, TYP, KWOTA, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, RATA, "
                         "DATA_KSG, DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) VALUES (") +
             wiersz + ", 100012, 77, 12, 2011, 1, '2011-01-01', '2010-03-15', 'N', 'N', 8, 'R', 12)");
    obgui::CustomPars::instance().setKorekta('O');
    otworz();
    data::ClientDataSet& k = w->ksieg();
    // Picked with the mouse from the open list, as the operator picks it.
    auto typ = [&](const char* t) { wybierzKodMysza(*w->cbTyp, t); };
    struct Przypadek {
        const char* typ;
        const char* etykieta;
        bool rodzaj;  // the notification kind in place of the payment form
    };
    for (const Przypadek& p : {Przypadek{"P", "Typ przypisu", true}, Przypadek{"O", "Typ odpisu", true},
                               Przypadek{"W", "Forma", false}}) {
        SCOPED_TRACE(p.typ);
        typ(p.typ);
        EXPECT_EQ(w->lbForma->Caption(), p.etykieta);
        EXPECT_EQ(w->cbPrzOdp->Visible(), p.rodzaj);
        EXPECT_EQ(w->cbForma->Visible(), !p.rodzaj);
        EXPECT_FALSE(w->cbKorSalda->Visible());
    }
    // A charge leaving the type combo drops the payment form, a write-off the notification kind.
    k.FieldByName("FORMA").SetAsString("G");
    k.FieldByName("RODZAJ_PO").SetAsInteger(1);
    k.FieldByName("TYP").SetAsString("O");
    wyjdz(*w->cbTyp);
    EXPECT_EQ(k.FieldByName("FORMA").AsString(), "G");
    EXPECT_TRUE(k.FieldByName("RODZAJ_PO").IsNull());
    k.FieldByName("TYP").SetAsString("P");
    wyjdz(*w->cbTyp);
    EXPECT_TRUE(k.FieldByName("FORMA").IsNull());

    // A balance posting shows the correction last used; a repayment suggests what the earlier
    // years leave to pay, 300.00 + 50.00, unless an amount is preset.
    typ("S");
    ASSERT_TRUE(w->cbKorSalda->Visible());
    EXPECT_EQ(w->cbKorSalda->KeyValue().toString(), "O");
    wybierzKodMysza(*w->cbKorSalda, "W");
    EXPECT_TRUE(w->cbForma->Visible());
    wyjdz(*w->cbKorSalda);
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(35000));
    EXPECT_EQ(obgui::CustomPars::instance().getKorekta(), 'W');
    obgui::CustomPars::instance().setKwota(gr(2000));
    wyjdz(*w->cbKorSalda);
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(2000));
    typ("W");
    EXPECT_FALSE(w->cbKorSalda->Visible());
}

TEST_F(PostingWindow, AStoredPaymentKeepsItsNumberReceiptAndHandOffsWhenACounterFails)
{
    // Confirming a payment number fails (as on a conflict of two workstations); so, in the second
    // part, does drawing one. Each failure: one error dialog, one entry of the error log.
    auto zawodzi = [&](const char* procedura, const char* parametry, const char* zwraca) {
        db_->runSql(std::string("SET TERM ^ ;\nCREATE OR ALTER PROCEDURE ") + procedura + " (" + parametry + ")" +
                    zwraca + " AS\nBEGIN IF (KODLICZNIKA = 'OBNRWP') THEN EXCEPTION E_BRAK_LICZNIKA; END^\n" +
                    "SET TERM ; ^\n");
    };
    std::vector<std::string> okna;
    mng::Manager::getInstance().setErrorDialog(
        [&](const mng::VKException::Info& info, const std::string*, const std::string*) {
            okna.push_back(info.getExceptionMessage());
        });
    struct Sprzatanie {
        ~Sprzatanie() { mng::Manager::getInstance().setErrorDialog({}); }
    } sprzatanie;
    auto wpisy = [&] {
        std::ifstream in(fs::path(db_->folder()) / "errors_log.xml");
        const std::string s((std::istreambuf_iterator<char>(in)), {});
        int n = 0;
        for (auto i = s.find("<exception "); i != std::string::npos; i = s.find("<exception ", i + 1))
            ++n;
        return n;
    };
    zawodzi("LK_APPLY_VALUE",
            "IDSYSTEMU INTEGER, ROK INTEGER, KODLICZNIKA VARCHAR(20), WARTOSC INTEGER, ID_SYSTEMU INTEGER = NULL", "");
    otworz();
    wpisz('W', 12, 12345);
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty(), std::vector<std::string>{"Wpłata otrzymała nr: 1/2011"});
    EXPECT_EQ(okna.size(), 1u);
    EXPECT_EQ(wpisy(), 1);
    EXPECT_EQ(scalar("select NUMER_WPL from OB_KSIEG where TYP = 'W'").toInt(), 1);
    EXPECT_EQ(uslugi->kwity.size(), 1u);
    EXPECT_EQ(uslugi->wymiar.size(), 1u);
    EXPECT_EQ(uslugi->rdk.size(), 1u);
    EXPECT_FALSE(w->m_KontoHeaderPA->Visible());  // done: back to number entry

    zawodzi("LK_GET_VALUE", "IDSYSTEMU INTEGER, ROK INTEGER, KODLICZNIKA VARCHAR(20), ID_SYSTEMU INTEGER = NULL",
            " RETURNS (WARTOSC INTEGER)");
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    wpisz('W', 12, 1000);
    zaksieguj();
    EXPECT_EQ(okna.size(), 2u);
    EXPECT_EQ(wpisy(), 2);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 1);
    EXPECT_EQ(w->ksieg().State(), data::DataSetState::dsInsert);  // kept for another try
}

TEST_F(PostingWindow, APaymentAgainstAChargeGoesToTheInterestDialogOnlyWhenLate)
{
    // The charge of 150.00 of instalment 2 is due on 2011-04-10: 100.00 paid on 04-11 is written
    // directly, what is left, paid on 04-12, goes to the interest dialog with the charge's values.
    otworz();
    for (const int dzien : {11, 12}) {
        SCOPED_TRACE(dzien);
        wpisz('W', 12, 0, 2, core::EncodeDate(2011, 4, dzien));
        wejdz(*w->cbKontrKsg);
        w->ksieg().FieldByName("KONTRKSG").SetAsInteger(902);
        // Leaving the combo takes what is left of the charge; the clerk types 100,00.
        wejdz(*w->edKwota);
        real::type(*w->edKwota, kwota(10000));
        uslugi->wynikOdsetek = 1;
        if (dzien == 11)
            hook.AnswerResult(ui::mrOk);  // its number
        zaksieguj();
        w->onSelect(mng::EntityID(mng::SysID(8), 77));
    }
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 1);  // the first only
    ASSERT_EQ(uslugi->odsetki.size(), 1u);
    const obgui::KsgOdsDane& d = uslugi->odsetki[0];
    EXPECT_EQ(d.dataWyk, core::EncodeDate(2011, 4, 12));
    EXPECT_EQ(d.odsetkiOd, core::EncodeDate(2011, 4, 11));
    EXPECT_EQ(d.naleznosc, gr(5000));
    EXPECT_EQ(d.kontrKsg, 902);
    EXPECT_EQ(d.status, "N");
    EXPECT_EQ(uslugi->wymiar.size(), 2u);  // the written payment and the dialog's
}

TEST_F(PostingWindow, APaymentWithoutCounterPostingIsWrittenDirectlyOnlyBeforeItsInstalmentIsDue)
{
    // Instalment 1 of liability 12 was due on 03-15, instalment 2 on 04-10; instalment 2 of
    // liability 7 falls due on 12-15.
    otworz();
    uslugi->wynikRozksiegowania = 1;
    struct Przypadek {
        int zob, rata;
        core::TDateTime wyk;
        bool selektor;
    };
    for (const Przypadek& p : {Przypadek{12, 2, core::EncodeDate(2011, 4, 10), false},
                               Przypadek{12, 1, core::EncodeDate(2011, 4, 10), true},
                               Przypadek{12, 0, core::EncodeDate(2011, 3, 1), true},
                               Przypadek{7, 2, core::EncodeDate(2011, 6, 1), false}}) {
        SCOPED_TRACE(std::to_string(p.zob) + "/" + std::to_string(p.rata));
        const int przed = uslugi->rozksiegowania;
        const long long zapisane = count("OB_KSIEG", "TYP = 'W'");
        wpisz('W', p.zob, 1000, p.rata, p.wyk);
        w->ksieg().FieldByName("FORMA").SetAsString("G");
        if (!p.selektor && p.zob > 9)
            hook.AnswerResult(ui::mrOk);
        zaksieguj();
        EXPECT_EQ(uslugi->rozksiegowania - przed, p.selektor ? 1 : 0);
        EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'") - zapisane, p.selektor ? 0 : 1);
        w->onSelect(mng::EntityID(mng::SysID(8), 77));
    }
}

// The dues the decision sees are the database's at the click: a charge of the instalment
// another connection adds after the account was read sends the payment to its split.
TEST_F(PostingWindow, AChargeOfTheInstalmentAddedElsewhereAfterTheAccountWasReadSplitsThePayment)
{
    otworz();
    uslugi->wynikRozksiegowania = 1;
    struct Przypadek {
        const char* zmiana;
        const char* wyk;  // of the charge added (an SQL value), none when null
        int rata;
        bool selektor;
    };
    long long wplacone = 0;
    for (const Przypadek& p : {Przypadek{"nothing written meanwhile", nullptr, 2, false},
                               Przypadek{"a charge due before the payment", "'2011-04-05'", 2, true},
                               Przypadek{"a charge without its due date", "NULL", 2, true},
                               Przypadek{"a charge of another instalment", "'2011-04-05'", 3, false},
                               Przypadek{"a charge due on the payment's day", "'2011-04-10'", 2, false}}) {
        SCOPED_TRACE(p.zmiana);
        if (p.wyk)
            exec("INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                 "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) VALUES (920, 100012, 77, 12, 2011, 'P', " +
                 std::to_string(p.rata) + ", 50, '2011-04-01', " + p.wyk + ", 'T', 'N', 8, 'R', 12)");
        const int przed = uslugi->rozksiegowania;
        const long long zapisane = count("OB_KSIEG", "TYP = 'W'");
        wpisz('W', 12, 1234, 2, core::EncodeDate(2011, 4, 10));
        w->ksieg().FieldByName("FORMA").SetAsString("G");
        if (!p.selektor)
            hook.AnswerResult(ui::mrOk);  // its number
        zaksieguj();
        EXPECT_EQ(uslugi->rozksiegowania - przed, p.selektor ? 1 : 0);
        EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'") - zapisane, p.selektor ? 0 : 1);
        if (!p.selektor)
            wplacone += 1234;
        EXPECT_EQ(scalar("select coalesce(sum(cast(KWOTA * 100 as integer)), 0) from OB_KSIEG where TYP = 'W'").toInt(),
                  wplacone);
        exec("DELETE FROM OB_KSIEG WHERE ID_KSG = 920");
        w->onSelect(mng::EntityID(mng::SysID(8), 77));
    }
}

TEST_F(PostingWindow, APaymentWithoutInstalmentIsStoredOnTheLowestOneAndReceiptedAsEntered)
{
    otworz();
    wpisz('W', 12, 15000, 0, core::EncodeDate(2011, 4, 10));
    wejdz(*w->cbKontrKsg);
    w->ksieg().FieldByName("KONTRKSG").SetAsInteger(902);
    // Leaving the combo takes the charge's instalment; the clerk puts 0 back.
    wejdz(*w->edRata);
    real::type(*w->edRata, "0");
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    // The candidates of a payment carry instalments 1 and 2.
    EXPECT_EQ(scalar("select RATA from OB_KSIEG where TYP = 'W'").toInt(), 1);
    ASSERT_EQ(uslugi->kwity.size(), 1u);
    EXPECT_EQ(uslugi->kwity[0].rataOd, 0);
    EXPECT_EQ(uslugi->kwity[0].rataDo, 0);
}

TEST_F(PostingWindow, TheWindowsCommandsOpenTheirDialogs)
{
    exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (15, 'PR', 'Podatek rolny')");
    exec("INSERT INTO OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) VALUES (15, 100015)");
    login(true);
    otworz();
    // F8 from the postings view: back to number entry with that view opened again.
    klik(*w->btKsg);
    klawisz(Qt::Key_F8);
    EXPECT_TRUE(w->paNrKonta->Visible());
    EXPECT_TRUE(w->paKsg->Visible());
    EXPECT_TRUE(w->caleKsieg().Active());
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    // The change log of the account's postings: its removals and edits, of no other account.
    for (const char* wiersz : {"901, 77, 1", "902, 77, 2", "903, 77, 3", "904, 55, 1", "905, 770, 2"})
        exec(std::string("INSERT INTO LZ_LOG (ID_LOG, ID_DANYCH, KOD_OPERACJI, DATA, KOD_OPERATORA, ID_SYSTEMU, OPIS) "
                         "VALUES (") + wiersz + ", '2011-04-10 10:00', 0, 8, 'Id ksg:  1, ')" );
    std::vector<std::string> wpisy;
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Lista zmian księgowań");
        EXPECT_EQ(f.Find<ui::Edit>("edDaneOD")->Text(), "77");
        EXPECT_EQ(f.Find<ui::Edit>("edDaneDO")->Text(), "77");
        data::DataSet& d = dynamic_cast<mng::log::TLogInfoDlg&>(f).stream().dataSet();
        for (d.First(); !d.Eof(); d.Next())
            wpisy.push_back(d.FieldByName("ID_LOG").AsString());
        f.SetModalResult(ui::mrCancel);
    });
    zMenu(*w->m_OpKsgBT, "Dziennik zdarzeń");
    std::sort(wpisy.begin(), wpisy.end());
    EXPECT_EQ(wpisy, (std::vector<std::string>{"901", "902"}));
    // The account card of each list, in the preview.
    std::vector<int> strony;
    prn::PreviewForm::SetPreviewHandler([&](const prn::PageList& p, prn::Report*, bool) { strony.push_back(p.Count()); });
    struct Podglad {
        ~Podglad() { prn::PreviewForm::SetPreviewHandler(nullptr); }
    } podglad;
    struct Druk {
        ui::Button* widok;
        ui::Button* operacje;
        const char* pozycja;
    };
    for (const Druk& d : {Druk{w->btRaty, w->m_OpRatyBT, "Druk wykazu rat"},
                          Druk{w->btKsg, w->m_OpKsgBT, "Druk listy księgowań"},
                          Druk{w->btZal, w->m_OpZalBT, "Druk listy zaległości"}}) {
        klik(*d.widok);
        zMenu(*d.operacje, d.pozycja);
    }
    ASSERT_EQ(strony.size(), 3u);
    for (int n : strony)
        EXPECT_GE(n, 2);  // the list and the summary at least
    // F10: the account editor; a sub-account added meanwhile is listed afterwards.
    hook.Answer([&](ui::Form& f) {
        exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 77, 15, 100015)");
        f.SetModalResult(ui::mrCancel);
    });
    klawisz(Qt::Key_F10);
    EXPECT_NE(w->mListaKK->Text().find("15-100015"), std::string::npos);
    EXPECT_EQ(w->ksieg().State(), data::DataSetState::dsInsert);
    // F9: the account in its own system (the ledger's shows nothing).
    klawisz(Qt::Key_F9);
    EXPECT_EQ(hook.Shown().size(), 2u);  // the change log and the editor
}

TEST_F(PostingWindow, ALoadedAccountListsItsOwnersAndMortgageLinksAndInneKontoLeavesIt)
{
    exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) VALUES (39, 900, 'A')");
    exec("INSERT INTO PG_KONTA_W (ID_SYSTEMU_H, ID_KONTA_W_H, ID_SYSTEMU, ID_KONTA_W) VALUES (39, 900, 8, 77)");
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Konta hipoteczne powiązane z tym kontem");
        f.SetModalResult(ui::mrOk);
    });
    otworz();
    EXPECT_EQ(hook.Shown().size(), 1u);
    EXPECT_TRUE(w->dsListaOsob.GetDataSet()->Active());
    EXPECT_EQ(w->bbEdit->Caption(), "&Inne konto");
    ASSERT_TRUE(w->bbEdit->Visible() && w->bbEdit->Enabled());
    klik(*w->bbEdit);
    EXPECT_TRUE(w->paNrKonta->Visible());
    EXPECT_FALSE(w->bbEdit->Enabled());
    // Esc goes back one field, from the booking date back to number entry.
    hook.AnswerResult(ui::mrOk);
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    wejdz(*w->edKwota);
    real::key(*w->edKwota, Qt::Key_Escape);
    EXPECT_NE(w->ActiveControl(), w->edKwota);
    EXPECT_FALSE(w->paNrKonta->Visible());
    wejdz(*w->edDataKsieg);
    real::key(*w->edDataKsieg, Qt::Key_Escape);
    EXPECT_TRUE(w->paNrKonta->Visible());
}

TEST_F(PostingWindow, TheInstalmentTypedSuggestsWhatItsChargesLeaveToPay)
{
    // Instalment 2: 150.00 of liability 12 and 1 000.00 of liability 7.
    otworz();
    obgui::CustomPars::instance().setKwota(core::Currency());
    for (const auto& [zob, grosze] : {std::pair{12, 15000LL}, std::pair{0, 115000LL}}) {
        SCOPED_TRACE(zob);
        wpisz('W', zob, 0, 0);
        w->ksieg().FieldByName("KONTRKSG").Clear();
        wejdz(*w->edRata);
        real::type(*w->edRata, "2");
        EXPECT_EQ(w->ksieg().FieldByName("KWOTA").AsCurrency(), gr(grosze));
    }
}

TEST_F(PostingWindow, AFailureWhileReadingTheOwnersNamesItsStage)
{
    struct Zawodzi : swm::CzytnikWlascicieli {
        swm::Wlasciciele read(const swm::KontoID&, int) override { throw core::Exception("brak właścicieli"); }
    };
    swm::rejestrujCzytnikWlascicieli(8, [] { return std::make_unique<Zawodzi>(); });
    struct Sprzatanie {
        ~Sprzatanie() { swm::rejestrujCzytnikWlascicieli(8, {}); }
    } sprzatanie;
    w = std::make_unique<obgui::TFKsieguj>(nullptr);
    w->Show();
    EXPECT_THROW(w->onSelect(mng::EntityID(mng::SysID(8), 77)), mng::VKEDefault);
    try {
        w->OpenDataSets();
        ADD_FAILURE() << "opened";
    } catch (const mng::VKEDefault& e) {
        const std::string s = e.getDetails();
        EXPECT_NE(s.find("brak właścicieli"), std::string::npos) << s;
        const std::string koniec = "\r\n\tTFKsieguj::OpenDataSets(8,77) );wlasciciele konta";
        EXPECT_EQ(s.substr(s.size() - std::min(s.size(), koniec.size())), koniec);
    }
}

TEST_F(PostingWindow, TheProgramsCalculatorOpensOnThePaymentDateAndGivesTheFocusBack)
{
    obgui::ustawKsiegujUslugi(std::make_shared<obgui::KsiegujUslugiProgramu>());
    otworz();
    w->ksieg().FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2011, 3, 15));
    wejdz(*w->cbForma);
    core::TDateTime od = 0, do_ = 0;
    std::string zaleglosc;
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Kalkulator odsetek");
        od = core::DateOf(f.Find<ui::DateTimePicker>("dtDataPocz")->Date());
        do_ = core::DateOf(f.Find<ui::DateTimePicker>("dtDataKon")->Date());
        zaleglosc = f.Find<ui::Control>("neKwota")->Caption();
        f.SetModalResult(ui::mrCancel);
    });
    real::key(*w->cbForma, Qt::Key_F7);
    // The account's arrears: instalment 1 (200.00, due 03-15); instalment 2 is due today.
    EXPECT_EQ(od, core::EncodeDate(2011, 3, 16));
    EXPECT_EQ(do_, core::EncodeDate(2011, 4, 10));
    EXPECT_EQ(zaleglosc, kwota(20000) + " zł");
    EXPECT_EQ(w->ActiveControl(), w->cbForma);
}

// "Operacje" of the titles issues a new title for the account and lists it; the command is
// offered only with the titles' right.
TEST_F(PostingWindow, ANewTitleIsIssuedFromTheTitleListUnderTheTitlesRight)
{
    login(true);
    otworz();
    klik(*w->btUpom);
    radio(*w->rgUpTyt, 1);
    ASSERT_EQ(w->gTyt->RowCount(), 0);
    ASSERT_TRUE(w->m_PrintNewTytTMI->Visible());
    uslugi->zapis = [this] {
        exec("INSERT INTO OB_TYTWYK (ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, DATA_WYST, STATUS, SYGNATURA) "
             "VALUES (8, 77, 1, 2011, '2011-04-10', 'D', '8/77/2011/1')");
    };
    zMenu(*w->m_OpUpBT, "Wystawienie nowego tytułu wykonawczego");
    EXPECT_EQ(uslugi->tytuly, (std::vector<std::vector<int>>{{8, 77, 2011}}));
    ASSERT_EQ(w->gTyt->RowCount(), 1);
    EXPECT_EQ(w->gTyt->CellText(0, 1), "8/77/2011/1");
    EXPECT_EQ(w->ed3Tyt->Text(), "TYTUŁ");
}

TEST_F(PostingWindow, WithoutTheTitlesRightNoNewTitleIsOffered)
{
    exec("INSERT INTO OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) VALUES (10, 'KASJER', 'haslo', 'A')");
    exec("INSERT INTO OP_OPFUN VALUES (10, 8, 'OBKSG')");
    mng::ManagerDB::instance().getConnectionMan()->login(mng::User("KASJER", "haslo"));
    otworz();
    // Without it F5 does not open the reminders and titles, nor their "Operacje".
    EXPECT_FALSE(w->btUpom->Enabled());
    klawisz(Qt::Key_F5);
    EXPECT_FALSE(w->paUpom->Visible());
    EXPECT_FALSE(w->m_PrintNewTytTMI->Visible());
    EXPECT_FALSE(w->m_OpUpBT->Visible() && w->paUpom->Visible());
    EXPECT_TRUE(uslugi->tytuly.empty());
}

// A payment that goes to the distribution needs its form: without one the window says so
// and keeps the entry; nothing is distributed or written.
TEST_F(PostingWindow, APaymentToDistributeWithoutAFormIsRefusedAndKept)
{
    otworz();
    wpisz('W', 0, 100);
    w->ksieg().FieldByName("ID_KONTA_K").SetAsInteger(0);
    w->ksieg().FieldByName("FORMA").Clear();
    hook.AnswerResult(ui::mrOk);
    zaksieguj();
    EXPECT_EQ(teksty().back(), "Należy podać formę wpłaty");
    EXPECT_EQ(uslugi->rozksiegowania, 0);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 0);
    EXPECT_EQ(w->ksieg().FieldByName("KWOTA").AsCurrency(), gr(100));
}

// An account of two sub-accounts with dues: the row starts without a liability; the one the
// clerk picks brings its sub-account and liability entry, and the VAT panel of a VAT
// liability. Dues stored without their liability entry are listed by F4 under their liability.
TEST_F(PostingWindow, ThePickedSubAccountGoesIntoTheRowWithItsVatPanel)
{
    exec("UPDATE VK_ZOBOW SET VAT = 'T' WHERE ID_ZOBOW = 7");
    exec("UPDATE OB_KSIEG SET ID_ZOBOW_W = 0 WHERE ID_KSG = 901");
    login(true);
    wpiszKonto();
    ASSERT_TRUE(w->m_KontoHeaderPA->Visible()) << ::testing::PrintToString(teksty());
    data::ClientDataSet& k = w->ksieg();
    ASSERT_EQ(k.State(), data::DataSetState::dsInsert);
    EXPECT_EQ(k.FieldByName("ID_ZOBOW").AsInteger(), 0);
    EXPECT_FALSE(w->paVAT->Visible());

    struct Case {
        int zob;
        int kk;
        bool vat;
    };
    for (const Case c : {Case{7, 100007, true}, Case{12, 100012, false}}) {
        SCOPED_TRACE(c.zob);
        wybierzMysza(*w->cbWymiar, wierszListy(*w->cbWymiar, "ID_ZOBOW", c.zob));
        EXPECT_EQ(k.FieldByName("ID_ZOBOW").AsInteger(), c.zob);
        EXPECT_EQ(k.FieldByName("ID_KONTA_K").AsInteger(), c.kk);
        EXPECT_EQ(k.FieldByName("ID_ZOBOW_W").AsInteger(), c.zob);
        EXPECT_EQ(w->paVAT->Visible(), c.vat);
    }

    klawisz(Qt::Key_F4);
    EXPECT_TRUE(w->paZal->Visible());
    for (const std::string& t : teksty())
        EXPECT_EQ(t.find("Nie znaleziono"), std::string::npos) << t;
    data::ClientDataSet& z = w->zal();
    ASSERT_TRUE(z.Active());
    std::vector<std::string> zal;
    for (z.First(); !z.Eof(); z.Next())
        zal.push_back(z.FieldByName("NAZ_ZOBOW").AsString() + " " + z.FieldByName("Rata").AsString() + " " +
                      kwota(z.FieldByName("KWOTA").AsCurrency().raw() / 100));
    EXPECT_EQ(zal, std::vector<std::string>{"PN 1 " + kwota(20000)});
}

TEST_F(PostingWindow, AVatRatePickedWithTheMouseIsTheOneStored)
{
    // A charge of 150.00 stored without VAT; the payment against it takes 23 % picked with
    // the mouse: 150.00 x 23 / 123 = 28.0488, 28.05.
    exec("UPDATE VK_ZOBOW SET VAT = 'T' WHERE ID_ZOBOW = 12");
    ksieguj(920, 'P', 12, 3, "15000", "2011-04-20");
    exec("UPDATE OB_KSIEG SET STAWKA_VAT = 'N', PROC_VAT = 0, KWOTA_VAT = 0 WHERE ID_KSG = 920");
    otworz();
    real::show(*w);
    data::ClientDataSet& k = w->ksieg();
    k.FieldByName("DATA_WYK").SetAsDateTime(core::EncodeDate(2011, 4, 20));
    wejdz(*w->cbKontrKsg);  // entered, it lists the candidates
    wybierzMysza(*w->cbKontrKsg, wierszListy(*w->cbKontrKsg, "ID_KSG", 920));
    ASSERT_EQ(k.FieldByName("KONTRKSG").AsInteger(), 920);
    wejdz(*w->edNotes);
    ASSERT_TRUE(w->paVAT->Visible());
    ASSERT_NE(w->edProcVat->Item(w->edProcVat->ItemIndex()), "23%");
    real::openList(*w->edProcVat);
    real::clickRow(*w->edProcVat, w->edProcVat->IndexOf("23%"));
    EXPECT_EQ(w->edProcVat->Item(w->edProcVat->ItemIndex()), "23%");
    const long long vat = (15000 * 23 * 2 + 123) / (123 * 2);  // rounded half up
    EXPECT_EQ(k.FieldByName("KWOTA_VAT").AsCurrency(), gr(vat));
    // The amount checked on the way out of its field ("Zaksięguj" follows it).
    wyjdz(*w->edKwota);
    EXPECT_EQ(k.FieldByName("KWOTA_VAT").AsCurrency(), gr(vat));
    hook.AnswerResult(ui::mrOk);
    real::click(*w->btKsieguj);
    ASSERT_EQ(count("OB_KSIEG", "TYP = 'W'"), 1) << ::testing::PrintToString(teksty());
    EXPECT_EQ(scalar("select STAWKA_VAT || PROC_VAT from OB_KSIEG where TYP = 'W'").toString(), "D23");
    EXPECT_EQ(scalar("select cast(KWOTA_VAT * 100 as integer) from OB_KSIEG where TYP = 'W'").toInt(), vat);
}

TEST_F(PostingWindow, ADateTypedAsAClerkWritesItIsTakenAndOneThatDoesNotExistIsSaidPlainly)
{
    otworz();
    real::show(*w);
    wpisz('W', 12, 5000);
    data::ClientDataSet& k = w->ksieg();
    wejdz(*w->edDataWyk);
    real::type(*w->edDataWyk, "01.04.2011");
    real::tab(*w->edDataWyk);
    EXPECT_EQ(k.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2011, 4, 1));
    EXPECT_TRUE(hook.Shown().empty());
    // 31 February: a plain box naming the field, the field again to mend it.
    wejdz(*w->edDataWyk);
    hook.AnswerResult(ui::mrOk);
    real::type(*w->edDataWyk, "31.02.2011");
    real::tab(*w->edDataWyk);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].formName, "MessageDlg");
    EXPECT_EQ(hook.Shown()[0].caption, "Uwaga");
    EXPECT_NE(hook.Shown()[0].text.find("Pole „Data wykonania”"), std::string::npos) << hook.Shown()[0].text;
    EXPECT_EQ(w->ActiveControl(), w->edDataWyk);
    EXPECT_EQ(k.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2011, 4, 1));
}

TEST_F(PostingWindow, TheAmountTakesTwoDecimalsTypedAndNeverAThird)
{
    otworz();
    real::show(*w);
    wpisz('W', 12, 5000);
    data::ClientDataSet& k = w->ksieg();
    // The dialect-1 NUMERIC(15,2) amount keeps two decimals: "14,50" is 14 zł 50 gr.
    w->edKwota->SetFocus();
    real::type(*w->edKwota, "14,50");
    real::tab(*w->edKwota);
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(14 * 100 + 50));
    EXPECT_TRUE(hook.Shown().empty());
    // A third decimal typed is refused with the beep; pasted, it is said plainly.
    w->edKwota->SetFocus();
    const int beeps = ui::BeepCount();
    real::type(*w->edKwota, "12,345");
    EXPECT_EQ(ui::BeepCount() - beeps, 1);
    EXPECT_EQ(w->edKwota->Caption(), "12,34");
    QApplication::clipboard()->setText(QStringLiteral("0,001"));
    auto* line = qobject_cast<QLineEdit*>(real::widget(*w->edKwota));
    line->selectAll();
    line->paste();
    hook.AnswerResult(ui::mrOk);
    real::tab(*w->edKwota);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].formName, "MessageDlg");
    EXPECT_NE(hook.Shown()[0].text.find("Pole „Kwota”: „0,001” nie jest poprawną kwotą"), std::string::npos)
        << hook.Shown()[0].text;
    EXPECT_EQ(w->ActiveControl(), w->edKwota);
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(14 * 100 + 50));
}

TEST_F(PostingWindow, TheNumberEntryTakesTheTypedNumberInPlaceOfTheLastOne)
{
    otworz();
    real::show(*w);
    // "Inne konto": back at the number entry, which the program fills with the last
    // account's number; entered again by Shift+Tab, "55" typed is account 55, not "7755".
    real::click(*w->bbEdit);
    ASSERT_TRUE(w->paNrKonta->Visible());
    swm::TSWMFrmIdentInputer& wejscie = *w->m_WyborKontaFR->inputer().frame()->input();
    ui::Edit& numer = *wejscie.identEdit();
    ASSERT_EQ(w->ActiveControl(), &numer);
    wejscie.setIdentText("77", false);
    real::tab(numer);
    ASSERT_NE(w->ActiveControl(), &numer);
    real::tab(*w, true);
    ASSERT_EQ(w->ActiveControl(), &numer);
    real::type(numer, "55");
    EXPECT_EQ(numer.Text(), "55");
    // The entry holding 77 with the caret after it: the program showing 77 again selects it.
    wejscie.setIdentText("77", false);
    real::clickAt(numer, QPoint(numer.Width() - 4, numer.Height() / 2));
    ASSERT_EQ(numer.SelLength(), 0);
    wejscie.setIdentText("77", false);
    real::type(numer, "55");
    EXPECT_EQ(numer.Text(), "55");
}

// The program's transfer slips without the transfers system in the configuration: a warning
// that says what is missing and where; no window and no program error.
TEST_F(PostingWindow, TheTransferSlipsWithoutRemittaSayWhereItIsSet)
{
    obgui::ustawKsiegujUslugi(std::make_shared<obgui::KsiegujUslugiProgramu>());
    otworz();
    hook.AnswerResult(ui::mrOk);
    const std::size_t przed = hook.Shown().size();
    zMenu(*w->m_OpRatyBT, "Druk blankietu przelewu dla należności bieżących");
    ASSERT_EQ(hook.Shown().size(), przed + 1);
    EXPECT_EQ(hook.Shown().back().caption, "Polecenia przelewu");
    EXPECT_EQ(hook.Shown().back().text,
              "W pliku konfiguracyjnym nie jest zdefiniowany system REMITTA!\nPolecenia przelewu zapisuje system "
              "REMITTA w swojej bazie danych: w pliku konfiguracyjnym programu należy dopisać jego aplikację "
              "(system 27) z łączem do tej bazy.");
}

// After a charge due on 03-15 the window presets the next row with that due date; the clerk
// picks a payment: it is dated on its booking day, so instalment 1, overdue since 03-15, goes
// to the distribution with its interest instead of being written as paid on time.
TEST_F(PostingWindow, APaymentAfterAChargeIsNotDatedOnTheChargesDueDate)
{
    obgui::CustomPars& p = obgui::CustomPars::instance();
    p.setTyp('P');
    p.setDataWyk(core::EncodeDate(2011, 3, 15));
    login(true);
    uslugi->wynikRozksiegowania = 1;
    wpiszKonto();
    data::ClientDataSet& k = w->ksieg();
    ASSERT_EQ(k.State(), data::DataSetState::dsInsert) << ::testing::PrintToString(teksty());
    EXPECT_EQ(k.FieldByName("TYP").AsString(), "P");
    EXPECT_EQ(k.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2011, 3, 15));

    real::clickAt(*w->edDataKsieg, QPoint(5, 5));
    real::tab(*w->edDataKsieg);
    ASSERT_EQ(w->ActiveControl(), w->cbTyp);
    real::type(*w->cbTyp, "W");
    EXPECT_EQ(k.FieldByName("TYP").AsString(), "W");
    EXPECT_EQ(k.FieldByName("DATA_WYK").AsDateTime(), core::EncodeDate(2011, 4, 10));
    wybierzMysza(*w->cbWymiar, wierszListy(*w->cbWymiar, "ID_ZOBOW", 12));
    // Instalment 1 typed: what it leaves to pay is suggested.
    wejdz(*w->edRata);
    real::type(*w->edRata, "1");
    real::tab(*w->edRata);
    EXPECT_EQ(k.FieldByName("RATA").AsInteger(), 1);
    EXPECT_EQ(k.FieldByName("KWOTA").AsCurrency(), gr(20000));
    wybierzMysza(*w->cbForma, wierszListy(*w->cbForma, "FORMA", "G"));
    // The amount confirmed: "Zaksięguj" is offered.
    wyjdz(*w->edKwota);
    ASSERT_TRUE(w->btKsieguj->Enabled());
    real::click(*w->btKsieguj);
    ASSERT_EQ(uslugi->wykRozksiegowan.size(), 1u) << ::testing::PrintToString(teksty());
    EXPECT_EQ(uslugi->wykRozksiegowan[0], core::EncodeDate(2011, 4, 10));
}

// F3: the account's postings under their Polish headings, their amounts as money.
TEST_F(PostingWindow, F3ListsThePostingsUnderTheirHeadingsWithFormattedAmounts)
{
    login(true);
    wpiszKonto();
    klawisz(Qt::Key_F3);
    ASSERT_TRUE(w->paKsg->Visible());
    ui::DBGrid& g = *w->gKsg;
    std::vector<std::string> naglowki;
    for (int i = 0; i < g.ColumnCount(); ++i)
        naglowki.push_back(g.Columns(i).Title());
    EXPECT_EQ(naglowki, (std::vector<std::string>{"Typ", "Rata", "Data księgowania", "Data wykonania", "Kwota",
                                                  "Forma/Rodzaj", "Nr wpłaty", "Status", "Dotyczy",
                                                  "Kontrksięgowanie", "Operator", "Notes", "Nr księgowania"}));
    ASSERT_GE(g.RowCount(), 3);
    std::vector<std::string> kwoty;
    for (int r = 0; r < 3; ++r)
        kwoty.push_back(g.CellText(r, 4) + " " + g.CellText(r, 12));
    EXPECT_EQ(kwoty, (std::vector<std::string>{kwota(20000) + " 901", kwota(15000) + " 902", kwota(100000) + " 910"}));
}

// The owners under the account's header with the shares their rows keep.
TEST_F(PostingWindow, TheOwnersGridShowsTheirShares)
{
    for (const char* s : {
             "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NAZWA_UP) values "
             "(1, 'F', 'T', 'Kowalski Jan', 'KOWALSKI JAN')",
             "insert into NM_FIZ (ID_OSOBY, NAZWISKO, NAZWISKO_UP, IMIE, IMIE_UP) values "
             "(1, 'Kowalski', 'KOWALSKI', 'Jan', 'JAN')",
             "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, TYP_ADRESU, MIASTO, MIASTO_UP, ULICA, DOM, KOD, POCZTA) "
             "values (1, 1, 'M', 'Ełk', 'EŁK', 'Wojska Polskiego', '7', '19-300', 'Ełk')",
             "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS, UDZIAL_L, UDZIAL_M) values "
             "(8, 77, 1, 1, 'G', 1, 2)",
         })
        exec(s);
    nms::init(true);
    struct Zamknij {
        ~Zamknij() { nms::close(); }
    } rejestr;
    wpiszKonto();
    ui::DBGrid& g = *w->gOsoby;
    ASSERT_GE(g.RowCount(), 1);
    EXPECT_EQ(g.CellText(0, 1), "Kowalski Jan");
    EXPECT_EQ(g.CellText(0, 3), "1/2");
}

// Every posting type picked from the open list with the mouse closes the list and is the
// row's type; Escape in an open list closes only the list: the focus stays (it went back one
// field, and from the booking date Escape leaves the window).
TEST_F(PostingWindow, EachTypeClickedInTheListClosesItAndEscapeClosesOnlyTheList)
{
    otworz();
    real::show(*w);
    data::ClientDataSet& k = w->ksieg();
    QAbstractItemModel* m = real::combo(*w->cbTyp)->model();
    ASSERT_GE(m->rowCount(), 8);
    for (int r = 0; r < m->rowCount(); ++r) {
        const std::string kod = m->index(r, 0).data().toString().toStdString();
        SCOPED_TRACE(kod);
        real::openList(*w->cbTyp);
        ASSERT_TRUE(real::listOpen(*w->cbTyp));
        real::clickRow(*w->cbTyp, r);
        EXPECT_FALSE(real::listOpen(*w->cbTyp));
        EXPECT_EQ(k.FieldByName("TYP").AsString(), kod);
        real::openList(*w->cbTyp);
        ASSERT_TRUE(real::listOpen(*w->cbTyp));
        QTest::keyClick(real::list(*w->cbTyp), Qt::Key_Escape);
        real::settle();
        EXPECT_FALSE(real::listOpen(*w->cbTyp));
        ASSERT_TRUE(w->Visible());
        EXPECT_EQ(w->ActiveControl(), w->cbTyp);
        EXPECT_EQ(k.FieldByName("TYP").AsString(), kod);
    }
}

// The type list opened with the mouse and walked with the arrows: Return takes the row the
// arrows reached.
TEST_F(PostingWindow, TheTypeListWalkedWithTheArrowsTakesTheRowReached)
{
    otworz();
    real::show(*w);
    QAbstractItemModel* m = real::combo(*w->cbTyp)->model();
    real::openList(*w->cbTyp);
    ASSERT_TRUE(real::listOpen(*w->cbTyp));
    QAbstractItemView* v = real::list(*w->cbTyp);
    QTest::keyClick(v, Qt::Key_Home);
    QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(v->currentIndex().row(), 2);
    QTest::keyClick(v, Qt::Key_Return);
    real::settle();
    EXPECT_FALSE(real::listOpen(*w->cbTyp));
    EXPECT_EQ(w->ksieg().FieldByName("TYP").AsString(), m->index(2, 0).data().toString().toStdString());
}
