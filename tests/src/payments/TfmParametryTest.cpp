// The settings dialog over a real settings file: what it shows, what "Zastosuj", "Zamknij"
// and "Anuluj" leave in memory and in the file, a change of sheet, the port and font
// sub-dialogs, and the test sheet (printed to PDF, refused, failing).
#include "payments/TfmParametry.h"

#include "../../platform/core/TempFolder.h"
#include "components/NumEdit.h"
#include "core/Files.h"
#include "core/PlConv.h"
#include "payments/Params.h"
#include "payments/PrzekazEl.h"
#include "payments/TfmKonfigLPT.h"
#include "payments/TfmSlwTytulem.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FontDialog.h"
#include "ui/MessageBox.h"
#include "ui/ModalHook.h"
#include "ui/PrintPage.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using przelewy::TfmParametry;
using przelewy::ustawienia;
using PL = core::PlConv;

// The dialog edits the global ustawienia directly, so each test starts from default settings tied
// to a file in its own temporary folder.
struct ParametryTest : ::testing::Test {
    TempFolder tmp;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};

    void SetUp() override
    {
        ustawienia = przelewy::params();
        // The path is set after the assignment, since assigning fresh params replaces plik as
        // well.
        ustawienia.plik = tmp.file("REMITTA.INI");
    }
    void TearDown() override
    {
        // The print target is global too; left set, it would send later print jobs to this test's
        // file.
        ui::SetPrintToFile("");
        ustawienia = przelewy::params();
    }
    // The settings as the file holds them now.
    static przelewy::params zPliku()
    {
        // A separate object is read, so the check sees what the file holds and leaves the settings
        // in memory as they are.
        przelewy::params p;
        p.plik = ustawienia.plik;
        EXPECT_TRUE(p.czytaj());
        return p;
    }
    // A user's choice of a list entry.
    static void wybierz(ui::ComboBox* cb, int entry)
    {
        cb->SetItemIndex(entry);
        // The handler is called by hand once the index is set, so the dialog reacts as it does to
        // a user's choice; a list without a handler is just set.
        if (cb->OnChange)
            cb->OnChange(cb);
    }
};

TEST_F(ParametryTest, ShowsTheSettingsAndAppliesThemUnchanged)
{
    ustawienia.setKodBazy(PL::PL_DHN);
    ustawienia.stronaKodowaPel = PL::PL_ISO;
    ustawienia.zlcRachDzielony = false;
    ustawienia.duzeLitery = true;
    ustawienia.fNazwa = "Courier New";
    ustawienia.fRozmiar = 12;
    ustawienia.plikPel = "przelewy.txt";
    ustawienia.dxPln = -1;
    ustawienia.formatPel = przelewy::PEL_ELIXIR;
    // Saving and reading back before the dialog opens means it shows values that have already been
    // through the file, including the negative dxPln.
    ASSERT_TRUE(ustawienia.zapisz());
    ASSERT_TRUE(ustawienia.czytaj());

    TfmParametry f(nullptr);
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(f.cbKodPL->Caption(), "DHN");
        EXPECT_EQ(f.cbKodPEL->Caption(), "ISO");
        // The box is the reverse of the flag: zlcRachDzielony is false, so ckZlecRach is ticked,
        // while odbRachDzielony keeps its default true and leaves ckOdbRach clear.
        EXPECT_TRUE(f.ckZlecRach->Checked());
        EXPECT_FALSE(f.ckOdbRach->Checked());
        EXPECT_TRUE(f.ckDuzeLitery->Checked());
        EXPECT_EQ(f.edFontName->Caption(), "Courier New [12]");
        EXPECT_EQ(f.edFilePEl->Caption(), "przelewy.txt");
        EXPECT_EQ(f.cbLbPrzel->Caption(), "Cztery przelewy (2X2)");
        EXPECT_EQ(f.cbFormatPEl->Count(), 15);
        EXPECT_EQ(f.cbFormatPEl->Caption(), "Elixir");
        EXPECT_EQ(f.nePWaluta->GetIntValue(), -1);
        EXPECT_EQ(f.nePSzerokosc->GetIntValue(), 1355);
        // Filling the controls on opening must not count as a change; "Zastosuj" becomes enabled
        // only with the edit of ckDataDruk below and is disabled again once that is applied.
        EXPECT_FALSE(f.btZastosuj->Enabled());
        EXPECT_FALSE(f.ckPortLPT->Visible());
        f.ckDataDruk->SetChecked(false);
        EXPECT_TRUE(f.btZastosuj->Enabled());
        f.btZastosuj->Click();
        EXPECT_FALSE(f.btZastosuj->Enabled());
        f.btOK->Click();
    });
    EXPECT_EQ(f.ShowModal(), ui::mrOk);
    // The fields never touched in the dialog are checked as well as dataDruk, because applying
    // writes the controls back and a badly mapped one would alter a setting unnoticed.
    const przelewy::params p = zPliku();
    EXPECT_EQ(p.getKodBazy(), PL::PL_DHN);
    EXPECT_EQ(p.stronaKodowaPel, PL::PL_ISO);
    EXPECT_FALSE(p.zlcRachDzielony);
    EXPECT_TRUE(p.odbRachDzielony);
    EXPECT_FALSE(p.dataDruk);
    EXPECT_EQ(p.fNazwa, "Courier New");
    EXPECT_EQ(p.fRozmiar, 12);
    EXPECT_EQ(p.dxPln, -1);
    EXPECT_EQ(p.rodzaj, 4);
    EXPECT_EQ(p.formatPel, przelewy::PEL_ELIXIR);
}

// The export format by its entry, by a typed name, and kept for other typed text; the
// titles' dictionary from its button.
TEST_F(ParametryTest, ExportFormatAndTitles)
{
    TfmParametry f(nullptr);
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(f.cbFormatPEl->Caption(), "");
        wybierz(f.cbFormatPEl, f.cbFormatPEl->IndexOf("CityDirect"));
        f.btZastosuj->Click();
        EXPECT_EQ(ustawienia.formatPel, przelewy::PEL_CITYDIRECT);
        // Here only the text changes, not the selected entry, so applying has to find the format
        // by its name.
        f.cbFormatPEl->SetCaption("MultiCash");
        f.btZastosuj->Click();
        EXPECT_EQ(ustawienia.formatPel, przelewy::PEL_MULTICASH);
        // Text that matches no format keeps the last one, MultiCash, and applying still counts as
        // done, so the button goes off.
        f.cbFormatPEl->SetCaption("inny bank");
        f.btZastosuj->Click();
        EXPECT_EQ(ustawienia.formatPel, przelewy::PEL_MULTICASH);
        EXPECT_FALSE(f.btZastosuj->Enabled());
        // The click opens a second modal form inside this answer; it is served by the next queued
        // answer, which is why that one must be queued before ShowModal.
        f.bbSlwTytulem->Click();
        EXPECT_TRUE(f.btZastosuj->Enabled());
        f.btZastosuj->Click();
        f.btOK->Click();
    });
    hook.Answer([&](ui::Form& form) {
        // The cast relies on the order of the queue: the second form to open is the dictionary.
        auto& d = static_cast<przelewy::TfmSlwTytulem&>(form);
        d.edTytulem->SetCaption("Opłata skarbowa");
        d.btAdd->Click();
        d.bbWrite->Click();
    });
    f.ShowModal();
    EXPECT_EQ(zPliku().tytulem[0], "Opłata skarbowa");
    EXPECT_EQ(zPliku().formatPel, przelewy::PEL_MULTICASH);
}

TEST_F(ParametryTest, ATaxSheetShowsNoEntryAndIsStoredAsFourSlips)
{
    // Kind 14 has no entry in cbLbPrzel, so the index is -1; applying without a selection stores
    // kind 4.
    ustawienia.rodzaj = 14;
    TfmParametry f(nullptr);
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(f.cbLbPrzel->ItemIndex(), -1);
        f.btZastosuj->Click();
        f.btOK->Click();
    });
    f.ShowModal();
    EXPECT_EQ(ustawienia.rodzaj, 4);
    EXPECT_EQ(zPliku().rodzaj, 4);
}

TEST_F(ParametryTest, SheetsEnableTheirEdgesAndTheFileComesBackOnCancel)
{
    // The one-slip sheet's layout differs from the four-slip sheet's in the file.
    ustawienia.rodzaj = 1;
    // zapisz writes the layout under the current rodzaj, so 1111 goes to sheet 1 and 1300 to sheet
    // 4. Sheet 4 is saved last, and reading the file therefore comes back to it.
    ustawienia.szerokosc = 1111;
    ASSERT_TRUE(ustawienia.zapisz());
    ustawienia.rodzaj = 4;
    ustawienia.szerokosc = 1300;
    ASSERT_TRUE(ustawienia.zapisz());
    ASSERT_TRUE(ustawienia.czytaj());

    TfmParametry f(nullptr);
    hook.Answer([&](ui::Form&) {
        EXPECT_TRUE(f.neMargLewy2->Enabled());
        EXPECT_TRUE(f.neMargGorny2->Enabled());
        EXPECT_FALSE(f.ckPortLPT->Enabled());
        // Entry 1 keeps only the second left margin, entry 2 only the second top margin, and entry
        // 5 neither; entry 5 is also the one that makes the LPT box available.
        wybierz(f.cbLbPrzel, 1);
        EXPECT_TRUE(f.neMargLewy2->Enabled());
        EXPECT_FALSE(f.neMargGorny2->Enabled());
        wybierz(f.cbLbPrzel, 2);
        EXPECT_FALSE(f.neMargLewy2->Enabled());
        EXPECT_TRUE(f.neMargGorny2->Enabled());
        wybierz(f.cbLbPrzel, 5);
        EXPECT_FALSE(f.neMargLewy2->Enabled());
        EXPECT_FALSE(f.neMargGorny2->Enabled());
        EXPECT_TRUE(f.ckPortLPT->Enabled());
        EXPECT_EQ(f.nePSzerokosc->GetIntValue(), 1111); // the sheet's own section, at once
        // A change of sheet goes into the global settings at once, before anything is applied.
        // "Anuluj" therefore has to read the file again to bring back kind 4 and width 1300.
        EXPECT_EQ(ustawienia.rodzaj, 1);
        EXPECT_TRUE(f.btZastosuj->Enabled());
        f.btAnuluj->Click();
    });
    EXPECT_EQ(f.ShowModal(), ui::mrCancel);
    EXPECT_EQ(ustawienia.rodzaj, 4);
    EXPECT_EQ(ustawienia.szerokosc, 1300);
}

TEST_F(ParametryTest, CloseKeepsUnappliedChangesInMemoryOnly)
{
    // The defaults are saved first, so the file has the left margin 65 to compare with the
    // unapplied 120.
    ASSERT_TRUE(ustawienia.zapisz());
    TfmParametry f(nullptr);
    hook.Answer([&](ui::Form&) {
        f.neMargLewy1->SetIntValue(120);
        EXPECT_TRUE(f.btZastosuj->Enabled());
        f.btOK->Click();
    });
    f.ShowModal();
    EXPECT_EQ(ustawienia.mrgLewy1, 120);
    EXPECT_EQ(zPliku().mrgLewy1, 65);
}

TEST_F(ParametryTest, PortFontAndFileChoices)
{
    // Kind 1 is needed here because the LPT box is disabled for the four-slip sheet.
    ustawienia.rodzaj = 1;
    ASSERT_TRUE(ustawienia.zapisz());
    TfmParametry f(nullptr);
    hook.Answer([&](ui::Form&) {
        EXPECT_FALSE(f.btPortLPT->Enabled());
        f.ckPortLPT->SetChecked(true);
        EXPECT_TRUE(f.btPortLPT->Enabled());
        // Ticking the box has already counted as a change, so the button is switched off by hand;
        // its return then proves that saving the port dialog reports a change of its own.
        f.btZastosuj->SetEnabled(false);
        f.btPortLPT->Click();
        EXPECT_TRUE(f.btZastosuj->Enabled());
        f.sbSelectFont->Click();
        f.sbFilePEl->Click();
        EXPECT_EQ(f.edFilePEl->Caption(), "/tmp/eksport.txt");
        f.btZastosuj->Click();
        f.btOK->Click();
    });
    // The queue follows the clicks above: the settings form, the port dialog, the font dialog and
    // then the path for the file choice. Reordering the clicks means reordering these answers.
    hook.Answer([&](ui::Form& port) {
        auto& lpt = static_cast<przelewy::TfmKonfigLPT&>(port);
        EXPECT_EQ(lpt.Caption(), "Konfiguracja portu drukarki (LPT)");
        lpt.rgPort->SetItemIndex(2);
        lpt.rgEmulacja->SetItemIndex(0);
        lpt.rgStrKodowa->SetItemIndex(3);
        lpt.btZapisz->Click();
    });
    hook.Answer([&](ui::Form& font) {
        auto& ff = static_cast<ui::FontForm&>(font);
        // The test needs the Liberation Serif font on the machine; if it is absent, the assertion
        // leaves this answer before an index of -1 is used.
        ASSERT_GE(ff.cbFontName->IndexOf("Liberation Serif"), 0);
        ff.cbFontName->SetItemIndex(ff.cbFontName->IndexOf("Liberation Serif"));
        ff.seSize->SetValue(14);
        ff.SetModalResult(ui::mrOk);
    });
    hook.AnswerPath("/tmp/eksport.txt");
    f.ShowModal();
    // The form object outlives its modal run, so its controls can still be read here.
    EXPECT_EQ(f.edFontName->Caption(), "Liberation Serif [14]");
    const przelewy::params p = zPliku();
    EXPECT_EQ(p.getLptNo(), 2);
    EXPECT_EQ(p.getLptTryb(), 0);
    EXPECT_EQ(p.getLptPln(), 3);
    EXPECT_EQ(p.fNazwa, "Liberation Serif");
    EXPECT_EQ(p.fRozmiar, 14);
    EXPECT_EQ(p.plikPel, "/tmp/eksport.txt");
}

TEST_F(ParametryTest, TestSheetAskedPrintedAndItsFailureReported)
{
    const std::string pdf = tmp.file("formularz.pdf");
    // Printing goes to a file, so the file's presence shows whether a job really ran.
    ui::SetPrintToFile(pdf);
    TfmParametry f(nullptr);
    hook.Answer([&](ui::Form&) {
        f.btFormularz->Click(); // No
        EXPECT_FALSE(core::FileExists(pdf));
        f.btFormularz->Click(); // Yes
        EXPECT_TRUE(core::FileExists(pdf));
        // The folder "brak" is never created, so the output file cannot be opened and the job
        // fails at its start.
        ui::SetPrintToFile(tmp.file("brak/formularz.pdf"));
        f.btFormularz->Click(); // Yes, and the job cannot start
        f.btOK->Click();
    });
    // The first three answers belong to the three questions, No, Yes and Yes; the last closes the
    // failure message.
    hook.AnswerResult(ui::IDNO);
    hook.AnswerResult(ui::IDYES);
    hook.AnswerResult(ui::IDYES);
    hook.AnswerResult(ui::IDOK);
    f.ShowModal();
    // Entry 0 is the settings form, 1 to 3 are the questions and 4 is the failure message.
    ASSERT_EQ(hook.Shown().size(), 5u);
    EXPECT_EQ(hook.Shown()[1].text, "Na pewno wydrukować formularz?");
    EXPECT_EQ(hook.Shown()[1].caption, "Pytanie");
    EXPECT_EQ(hook.Shown()[4].caption, "Przelewy");
    // Only a part of the text is looked for, so the message may carry further details.
    EXPECT_NE(hook.Shown()[4].text.find("Formularz nie został wydrukowany"), std::string::npos);
}

} // namespace
