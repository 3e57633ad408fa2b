// The interest calculator and the rate-table editor, created offscreen over a real embedded
// database with one rate table: the worked example, the keys that close the calculator,
// the date-range warning; the editor's refusals, writes and close question.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "../../konta/LedgerDb.h"
#include "kalk/GUI/KalkOdsetekGUI.h"
#include "kalk/GUI/TKalkOdsetekFrm.h"
#include "kalk/GUI/TStopyProcDlg.h"
#include "kalk/TStopyProcDM.h"
#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Label.h"
#include "ui/Button.h"
#include "ui/UserInput.h"

namespace {

core::TDateTime d(int y, int m, int dd) { return core::EncodeDate(y, m, dd); }
core::Currency zl(const char* t) { return core::Currency::parse(t); }
// Whole grosze of a currency value.
long long gr(core::Currency c) { return c.raw() / 100; }

struct Calculator : LedgerDb {
    Calculator()
    {
        exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG, MIES_ST, MIES_DLG, ZMST_ZAOKR) "
             "values (1, 'Ustawowe', 'R', 'N', 365, 'N', 30, 'N')");
        exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (1, '2009-01-01', 13, 'R')");
        exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (1, '2010-07-01', 10, 'R')");
    }
    std::vector<std::string> shown() const
    {
        std::vector<std::string> v;
        for (const ui::ModalRecord& r : hook.Shown())
            if (!r.text.empty()) v.push_back(r.caption + "|" + r.text);
        return v;
    }
};

kalk::TKalkOdsetekExt& frame(ui::Form& f) { return *static_cast<kalk::TKalkOdsetekPelny&>(f).frmKalkOds; }

}  // namespace

TEST_F(Calculator, TheWorkedExampleShowsInterestPercentAndASecondEnterClosesWithOk)
{
    kalk::KalkOdsetekGUI gui;
    long long odsetki = -1, naZal = -1, naOds = -1;
    double procent = -1;
    int dni = -1;
    int wynik = -1;
    hook.Answer([&](ui::Form& f) {
        kalk::TKalkOdsetekExt& k = frame(f);
        odsetki = gr(k.neOdsetki->GetCurValue());
        procent = k.neProcent->GetNumValue();
        dni = k.neLbDni->GetIntValue();
        naZal = gr(k.neNaZaleglosc->GetCurValue());
        naOds = gr(k.neNaOdsetki->GetCurValue());
        EXPECT_EQ(k.cbSelector->Items(), std::vector<std::string>{"Ustawowe"});
        EXPECT_EQ(k.cbZaokr->Caption(), "1 gr");
        if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))  // to look at
            f.RenderToPng(std::string(shots) + "/TKalkOdsetekPelny_przyklad.png");
        k.neKwota->SetFocus();
        ui::SendKey(*k.neKwota, ui::VK_RETURN);
        EXPECT_EQ(f.ModalResult(), 0);  // the first Enter recomputes
        ui::SendKey(*k.neKwota, ui::VK_RETURN);
        wynik = f.ModalResult();
    });
    const kalk::KalkOdsetek::Odsetki o = gui.pokazPelny(zl("1234.56"), d(2010, 3, 15), d(2010, 9, 14), true, false);
    // 1234.56 x (0.13 x 108 / 365 + 0.10 x 76 / 365) = 73.1941...
    EXPECT_EQ(odsetki, 7319);
    EXPECT_EQ(std::llround(procent * 10000), 59284);  // 73.19 / 1234.56 x 100
    EXPECT_EQ(dni, 184);
    EXPECT_EQ(naZal, 116547);  // 1234.56 / 1.0592843... = 1165.466...
    EXPECT_EQ(naOds, 123456 - 116547);
    EXPECT_EQ(wynik, ui::mrOk);
    EXPECT_EQ(gr(o.getKwota()), 7319);
    ASSERT_NE(o.getWyliczenia(), nullptr);
    EXPECT_EQ(o.getWyliczenia()->items().size(), 2u);
    EXPECT_FALSE(gui.getDataModule().isActive());  // closed again after the showing
}

TEST_F(Calculator, EscReturnsTheResultOfTheInputsShownAndOblicz_WarnsOfAReversedRange)
{
    kalk::KalkOdsetekGUI gui;
    EXPECT_TRUE(gui.setZaokraglenie(1));
    EXPECT_EQ(gui.pelny().frmKalkOds->cbZaokr->Caption(), "10 gr");
    EXPECT_EQ(gui.prosty().frmKalkOds->cbZaokr->Caption(), "10 gr");
    EXPECT_FALSE(gui.setZaokraglenie(3));
    EXPECT_EQ(gui.pelny().frmKalkOds->silnik().getZaokr(), 3);
    EXPECT_TRUE(gui.setZaokraglenie(2));
    int wynik = -1;
    hook.Answer([&](ui::Form& f) {
        kalk::TKalkOdsetekExt& k = frame(f);
        k.dtDataPocz->SetDate(d(2010, 9, 15));
        k.sbCount->Click();  // start after the end
        k.dtDataPocz->SetDate(d(2010, 3, 15));
        k.neKwota->SetFocus();
        k.neKwota->SetNEText("1000");
        ui::SendKey(*k.neKwota, ui::VK_ESCAPE);
        wynik = f.ModalResult();
    });
    hook.AnswerResult(ui::mrOk);
    const kalk::KalkOdsetek::Odsetki o = gui.pokazPelny(zl("1234.56"), d(2010, 3, 15), d(2010, 9, 14), true, false);
    EXPECT_EQ(wynik, ui::mrCancel);
    EXPECT_EQ(shown(), std::vector<std::string>{"Kalkulator odsetek|Niepoprawny zakres dat!"});
    EXPECT_EQ(gr(o.getZaleglosc()), 100000);
    // 1000 x 0.0592876712... = 59.2876... -> 59.29
    EXPECT_EQ(gr(o.getKwota()), 5929);
    EXPECT_NE(o.getWyliczenia(), nullptr);
}

TEST_F(Calculator, ADueDateComputesFromTheNextDay)
{
    kalk::TKalkOdsetekFrm f;
    EXPECT_EQ(f.cbZaokr->Caption(), "1 gr");
    EXPECT_EQ(f.dtDataPocz->Date(), core::Date());
    f.ustaw(zl("1234.56"), d(2010, 3, 14), true, d(2010, 9, 14));
    EXPECT_EQ(f.laDataPocz->Caption(), "Termin płat.");
    EXPECT_EQ(f.laDataKon->Caption(), "Data zapłaty");
    const kalk::KalkOdsetek::Odsetki o = f.oblicz(false);
    EXPECT_EQ(o.getDataOd(), d(2010, 3, 15));
    EXPECT_EQ(gr(o.getKwota()), 0);  // no table given yet
}

struct RateEditor : Calculator {
    RateEditor()
    {
        dm.open();
        dlg.setDataModule(&dm);
    }
    long long rows(const char* table) { return count(table); }
    kalk::TStopyProcDM dm;
    kalk::TStopyProcDlg dlg;
};

TEST_F(RateEditor, ARateOfZeroIsRefusedAndZapiszWritesTablesAndRates)
{
    hook.Answer([&](ui::Form&) {
        dlg.sbStpAdd->Click();
        dlg.neProcent->SetNumValue(0);
        dlg.sbStpPost->Click();
        EXPECT_EQ(dm.cdsStopy().State(), data::DataSetState::dsInsert);
        dlg.sbStpCancel->Click();
        dlg.sbSlowAdd->Click();
        EXPECT_EQ(dlg.neRokDlg->GetIntValue(), 365);
        EXPECT_EQ(dlg.neMiesDlg->GetIntValue(), 30);
        EXPECT_FALSE(dlg.neRokDlg->Enabled());
        dm.fieldByName(1, "KOD").SetAsInteger(2);
        dm.fieldByName(1, "NAZWA").SetAsString("Podatkowe");
        dlg.cbSkala->SetItemIndex(1);
        dlg.sbSlowPost->Click();
        dlg.sbStpAdd->Click();
        EXPECT_EQ(dlg.cbSkalaSt->Caption(), "Miesięczna");
        dm.fieldByName(2, "DATA").SetAsDateTime(d(2011, 1, 1));
        dlg.neProcent->SetNumValue(1.5);
        dlg.sbStpPost->Click();
        if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))  // to look at
            dlg.RenderToPng(std::string(shots) + "/TStopyProcDlg_tabele.png");
        dlg.bbWrite->Click();
    });
    hook.AnswerResult(ui::mrOk);
    EXPECT_EQ(dlg.ShowModal(), ui::mrOk);
    EXPECT_EQ(shown(), std::vector<std::string>{dlg.Caption() + "|Wysokość stopy procentowej musi być większa od zera"});
    EXPECT_EQ(scalar("select NAZWA || SKALA from VK_SLW_ODSETEK where KOD = 2").toString(), "PodatkoweM");
    EXPECT_EQ(scalar("select PROCENT from VK_STOPY_PROC where KOD = 2 and DATA = '2011-01-01'").toDouble(), 1.5);
    EXPECT_EQ(scalar("select SKALA from VK_STOPY_PROC where KOD = 2").toString(), "M");
}

TEST_F(RateEditor, AnulujWritesNothing)
{
    hook.Answer([&](ui::Form&) {
        dlg.sbSlowAdd->Click();
        dm.fieldByName(1, "KOD").SetAsInteger(3);
        dlg.sbSlowPost->Click();
        dlg.bbCancel->Click();
    });
    EXPECT_EQ(dlg.ShowModal(), ui::mrCancel);
    EXPECT_EQ(rows("VK_SLW_ODSETEK"), 1);
    EXPECT_FALSE(dm.isModified());
}

TEST_F(RateEditor, ARefusedZapiszIsReportedAndTheDialogStaysOpenAsDoesNoToTheCloseQuestion)
{
    exec("insert into VK_SLW_ODSETEK (KOD, NAZWA) values (2, 'Obca')");  // after the module read
    bool otwarty = false, poPytaniu = false;
    hook.Answer([&](ui::Form& f) {
        dlg.sbSlowAdd->Click();
        dm.fieldByName(1, "KOD").SetAsInteger(2);
        dlg.sbSlowPost->Click();
        dlg.bbWrite->Click();
        otwarty = f.ModalResult() == 0;
        EXPECT_TRUE(dm.isModified());
        bool mozna = true;
        f.OnCloseQuery(&f, mozna);  // the close question: No
        poPytaniu = !mozna && dm.isModified();
        dlg.bbCancel->Click();
    });
    hook.AnswerResult(ui::mrOk);   // the error box
    hook.AnswerResult(ui::mrNo);   // the close question
    EXPECT_EQ(dlg.ShowModal(), ui::mrCancel);
    EXPECT_TRUE(otwarty);
    EXPECT_TRUE(poPytaniu);
    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(hook.Shown()[1].text.rfind("Próba zapisu zmian zakończona niepowodzeniem\n", 0), 0u);
    EXPECT_EQ(hook.Shown()[2].text, "Część wprowadzonych zmian nie została zapisana\nCzy zrezygnować z ich zapisania ?");
    EXPECT_EQ(rows("VK_SLW_ODSETEK"), 2);
}
