// The text windows offscreen: the setup dialog, the preview and the editor, driven by
// control names with modal boxes answered.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "../PrintingFixture.h"
#include "TextPrintSupport.h"
#include "core/Exception.h"
#include "core/StringList.h"
#include "core/Text.h"
#include "print/FindDialog.h"
#include "printing/PrinterBase.h"
#include "printing/text/DokText.h"
#include "printing/text/TPrevTXT.h"
#include "printing/text/TPrnTXT.h"
#include "printing/text/TSetupTXT.h"
#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Memo.h"
#include "ui/Menu.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"

#include <filesystem>

using namespace textprint;

namespace {

struct TextWindows : PrintingFixture {
    TextWindows()
    {
        writeAll(defs, "\x07\x07\x07" + record("EPSON LQ", testSequences(), 1024) + record("OKI 320", testSequences(), 1024));
        writeAll(other, record("oki 320", {}, 128) + record("STAR", {}, 128));
        writeAll(ini, "[Main]\r\nPrnDefsFile=" + defs + "\r\nLptPrnName=OKI 320\r\nLptPortNo=0\r\nOutputFile=" + out +
                          "\r\nCharsPerInch=0\r\nOutputCodePg=PL_WIN\r\n");
        setup = std::make_unique<prn::PrinterSetup>(ini);
        prn::PrinterBase::takeSettings(setup.get());
    }
    std::string defs = tmp.file("a.dru");
    std::string other = tmp.file("b.dru");
    std::string ini = tmp.file("PrinterVK.INI");
    std::string out = tmp.file("druk.lpt");
    std::unique_ptr<prn::PrinterSetup> setup;
};

}  // namespace

TEST_F(TextWindows, SetupDialogShowsStoresAndRefreshesTheModels)
{
    const std::string before = readAll(ini);
    prn::TSetupTXT dlg;
    dlg.arrange(false);
    EXPECT_EQ(dlg.Height(), 366);
    EXPECT_FALSE(dlg.gbWinPrinter->Visible());
    EXPECT_EQ(dlg.gbLptPrinter->Top(), 8);
    dlg.arrange(true);
    EXPECT_EQ(dlg.Height(), 482);
    EXPECT_EQ(dlg.gbLptPrinter->Top(), 124);

    // "Anuluj" after changes: settings and file untouched.
    hook.Answer([](ui::Form& f) {
        auto& d = static_cast<prn::TSetupTXT&>(f);
        EXPECT_EQ(d.cbPortNo->Caption(), "LPTFILE");
        EXPECT_EQ(d.rgCPI->ItemIndex(), -1);
        EXPECT_EQ(d.cbLptPrns->Items(), (std::vector<std::string>{"EPSON LQ", "OKI 320"}));
        EXPECT_EQ(d.cbLptPrns->Caption(), "OKI 320");
        d.cbPortNo->SetItemIndex(3);
        f.Find<ui::Button>("bbCancel")->Click();
    });
    EXPECT_EQ(dlg.execute(setup.get(), false), ui::mrCancel);
    EXPECT_EQ(readAll(ini), before);
    EXPECT_EQ(setup->getPort(), 0);

    prn::TSetupTXT dlg2;
    hook.Answer([&](ui::Form& f) {
        auto& d = static_cast<prn::TSetupTXT&>(f);
        // Another file: the list follows it and keeps the model chosen (letter case aside).
        d.edSetupFile->SetCaption(other);
        EXPECT_EQ(d.cbLptPrns->Items(), (std::vector<std::string>{"STAR", "oki 320"}));
        EXPECT_EQ(d.cbLptPrns->Caption(), "oki 320");
        d.edSetupFile->SetCaption("");
        EXPECT_EQ(d.cbLptPrns->Count(), 0);
        d.edSetupFile->SetCaption(other);
        EXPECT_EQ(d.cbLptPrns->Count(), 2);
        // The stored name typed back in other letters does not refresh the list.
        d.cbLptPrns->SetItemIndex(0);
        d.edSetupFile->SetCaption(core::UpperCase(defs));
        EXPECT_EQ(d.cbLptPrns->Items(), (std::vector<std::string>{"STAR", "oki 320"}));
        d.edSetupFile->SetCaption(other);
        d.cbPortNo->SetItemIndex(3);
        f.Find<ui::Button>("bbClose")->Click();
    });
    EXPECT_EQ(dlg2.execute(setup.get(), true), ui::mrOk);
    EXPECT_EQ(setup->getPort(), 3);
    EXPECT_EQ(setup->getCharsPerInch(), 0);
    EXPECT_EQ(setup->getLptPrnName(), "STAR");
    const prn::PrinterSetup reread(ini);
    EXPECT_EQ(reread.getPort(), 3);
    EXPECT_EQ(reread.getPrnDefsFile(), other);
    EXPECT_EQ(reread.getCharsPerInch(), 0);
}

TEST_F(TextWindows, PreviewPrintsWithoutShowingAndSavesToTheTarget)
{
    const std::string target = tmp.file("kopia.dok");
    {
        prn::TPrevTXT p;
        p.setLines(core::StringList({"Zażółć <B>gęślą</B>", "jaźń"}));
        p.setTargetFile(target);
        p.printWith(&prn::globalPrinterSetup());
        EXPECT_TRUE(p.isSaved());
    }
    EXPECT_TRUE(hook.Shown().empty());
    const std::string first = "Za\xbf\xf3\xb3\xe6 \x1bmg\xea\x9cl\xb9\x1bl\r\nja\x9f\xf1\r\n";
    EXPECT_EQ(readAll(out), first);
    EXPECT_EQ(readAll(target), "Za\xbf\xf3\xb3\xe6 <B>g\xea\x9cl\xb9</B>\r\nja\x9f\xf1\r\n");
    {
        prn::TPrevTXT p;
        p.setLines(core::StringList({"x"}));
        p.printWith(&prn::globalPrinterSetup());
        EXPECT_FALSE(p.isSaved());
    }
    EXPECT_EQ(readAll(out), first + "x\r\n");
}

TEST_F(TextWindows, EditLinesSavedReturnsANameOnlyAfterPrintingFromTheEditor)
{
    auto target = prn::PrinterBase::createForFormat(3);
    const std::string folder = tmp.file("") ;
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Edycja dokumentu");
        f.Find<ui::Action>("alClose")->Execute();
    });
    EXPECT_EQ(target->editLinesSaved(core::StringList({"a"}), folder, nullptr), "");

    hook.Answer([](ui::Form& f) {
        f.Find<ui::Action>("alPrint")->Execute();
        f.Find<ui::Action>("alClose")->Execute();
    });
    const std::string made = target->editLinesSaved(core::StringList({"<B>a</B>"}), folder, nullptr);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.rfind(folder, 0), 0u);
    EXPECT_EQ(made.substr(made.size() - 4), ".DOK");
    EXPECT_EQ(readAll(made), "<B>a</B>\r\n");
    EXPECT_EQ(readAll(out), "\x1bma\x1bl\r\n");
}

TEST_F(TextWindows, FindAndReplace)
{
    prn::TPrnTXT e;
    e.setLines(core::StringList({"ABC x abc", "y Abc"}));
    e.cursorToStart();
    prn::FindOptions o;
    ASSERT_TRUE(e.findNext("abc", o));
    EXPECT_EQ(e.mPrint->SelStart(), 0);
    ASSERT_TRUE(e.findNext("abc", o));
    EXPECT_EQ(e.mPrint->SelStart(), 6);
    e.finddNote->FindText = "abc";
    e.finddNote->OnFind(*e.finddNote);  // the later Abc
    EXPECT_EQ(e.mPrint->SelStart(), 12);
    hook.AnswerResult(1);
    e.finddNote->OnFind(*e.finddNote);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption + "|" + hook.Shown()[0].text, "Informacja|Wyszukiwanie zakończone");

    // Nothing selected: replace all only selects the first match.
    e.cursorToStart();
    e.rdNote->FindText = "abc";
    e.rdNote->ReplaceText = "Żółć";
    e.rdNote->OnReplace(*e.rdNote, true);
    EXPECT_EQ(e.text(), "ABC x abc\ny Abc\n");
    EXPECT_EQ(e.mPrint->SelText(), "ABC");
    // With the first match selected every later one is replaced too.
    hook.AnswerResult(1);
    e.rdNote->OnReplace(*e.rdNote, true);
    EXPECT_EQ(e.text(), "Żółć x Żółć\ny Żółć\n");
    EXPECT_EQ(hook.Shown().back().text, "Wyszukiwanie zakończone");
}

TEST_F(TextWindows, CancelledSaveKeepsTheEditsAndTheWindowOpen)
{
    prn::TPrnTXT e;
    int boxes = 0;
    // "Nowy": "Zapisać zmiany?" -> Tak -> "Zapisz jako" cancelled -> the edits stay.
    hook.Answer([&](ui::Form& f) {
        auto& ed = static_cast<prn::TPrnTXT&>(f);
        ed.mPrint->SetSelText("nowy tekst");
        EXPECT_TRUE(ed.mPrint->Modified());
        hook.AnswerResult(6);
        hook.AnswerPath("");
        ed.Find<ui::Action>("alNew")->Execute();
        boxes = int(hook.Shown().size());
        EXPECT_TRUE(ed.mPrint->Modified());
        EXPECT_EQ(ed.text(), "nowy tekst");
        hook.AnswerResult(7);
        ed.Find<ui::Action>("alClose")->Execute();
    });
    e.editWith(setup.get());
    ASSERT_GE(hook.Shown().size(), 3u);
    EXPECT_EQ(boxes, 3);
    EXPECT_EQ(hook.Shown()[1].caption + "|" + hook.Shown()[1].text, "Dane zostały zmodyfikowane|Zapisać zmiany?");
}

TEST_F(TextWindows, AWriteThatFailsIsAFailedSaveAndKeepsTheEdits)
{
    prn::TPrnTXT e;
    e.setFileName(tmp.file("brak/dokument.dok"));   // its folder does not exist
    std::size_t errorsAfterSave = 0, errorsAfterNew = 0;
    bool modifiedAfterSave = false;
    std::string textAfterNew;
    hook.Answer([&](ui::Form& f) {
        auto& ed = static_cast<prn::TPrnTXT&>(f);
        ed.mPrint->SetSelText("ważny tekst");
        // "Zapisz": the write fails, the text still counts as not saved.
        ed.Find<ui::Action>("alSave")->Execute();
        errorsAfterSave = errors.size();
        modifiedAfterSave = ed.mPrint->Modified();
        // "Nowy": "Zapisać zmiany?" -> Tak -> the write fails -> the edits stay.
        hook.AnswerResult(6);
        ed.Find<ui::Action>("alNew")->Execute();
        errorsAfterNew = errors.size();
        textAfterNew = ed.text();
        hook.AnswerResult(7);
        ed.Find<ui::Action>("alClose")->Execute();
    });
    e.editWith(setup.get());
    EXPECT_EQ(errorsAfterSave, 1u);
    EXPECT_TRUE(modifiedAfterSave);
    EXPECT_EQ(errorsAfterNew, 2u);
    EXPECT_EQ(textAfterNew, "ważny tekst");
    EXPECT_FALSE(std::filesystem::exists(tmp.file("brak")));
}

TEST_F(TextWindows, WordWrapOffInTheEditorReachesTheNextPreview)
{
    prn::TPrnTXT e;
    bool previewWraps = true;
    hook.Answer([&](ui::Form& f) {
        auto& ed = static_cast<prn::TPrnTXT&>(f);
        EXPECT_TRUE(ed.mmWordWrap->Checked());
        ed.mmWordWrap->Click();
        EXPECT_FALSE(ed.mmWordWrap->Checked());
        hook.Answer([&](ui::Form& p) {
            previewWraps = static_cast<prn::TPrevTXT&>(p).wordWrap();
            p.Find<ui::Button>("tbClose")->Click();
        });
        ed.Find<ui::Action>("alPreview")->Execute();
        ed.Find<ui::Action>("alClose")->Execute();
    });
    e.editWith(setup.get());
    EXPECT_FALSE(previewWraps);
    EXPECT_FALSE(setup->getWordWrap());
}

TEST_F(TextWindows, DokFileOpenedAndSavedUnchangedIsTheSameFile)
{
    const std::string f = tmp.file("bajty.dok");
    std::string bytes = "<B>Za\xbf\xf3\xb3\xe6</B>\x1b@\x0c\x01\x7f\r\n";
    bytes += std::string("\x81\x83\x88\x90\x98 \xa0nbsp\r\n", 12);
    bytes += std::string("nul\0cr\rlf\nkoniec", 16);
    writeAll(f, bytes);
    auto target = prn::PrinterBase::createForFormat(3);
    hook.Answer([](ui::Form& form) {
        EXPECT_EQ(form.Caption(), "Edycja dokumentu - bajty.dok");
        form.Find<ui::Action>("alSave")->Execute();
        form.Find<ui::Action>("alClose")->Execute();
    });
    EXPECT_TRUE(target->editFile(f, nullptr));
    EXPECT_TRUE(readAll(f) == bytes);
}

// A save that fails part way (here the file size limit) keeps the old text whole.
TEST_F(TextWindows, AFailedSaveKeepsTheOldText)
{
    const std::string f = tmp.file("stary.dok");
    const std::string old = "stary tekst\r\n";
    writeAll(f, old);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{4096, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        try {
            prn::dok::saveFile(f, std::string(1 << 16, 'x'));
        } catch (const core::EInOutError&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readAll(f), old);
}

// With VELMORA_FORM_SHOTS set, the windows as the operator sees them: both forms of the
// setup dialog, the preview with Polish letters and the editor.
TEST_F(TextWindows, Screens)
{
    const char* dir = std::getenv("VELMORA_FORM_SHOTS");
    if (!dir || !*dir)
        GTEST_SKIP() << "VELMORA_FORM_SHOTS not set";
    const std::string d = dir;
    for (bool longForm : {true, false})
    {
        prn::TSetupTXT dlg;
        dlg.arrange(longForm);
        dlg.setSetup(setup.get());
        dlg.loadFromSetup();
        EXPECT_TRUE(dlg.RenderToPng(d + (longForm ? "/TSetupTXT_long.png" : "/TSetupTXT_short.png")));
    }
    const core::StringList doc({"<B>POKWITOWANIE WPŁATY nr 12/2026</B>", "", "Wpłacający: Łucja Żółkiewska-Ślęzak",
                                "Adres:      ul. Źródlana 5, 21-040 Świdnik", "Tytułem:    opłata skarbowa",
                                "Kwota:      125,00 zł (sto dwadzieścia pięć złotych 00/100)", "<EJECT>"});
    prn::TPrevTXT p;
    p.setLines(doc);
    EXPECT_TRUE(p.RenderToPng(d + "/TPrevTXT.png"));
    prn::TPrnTXT e;
    e.SetCaption("Edycja dokumentu - KWIT.DOK");
    e.setLines(doc);
    EXPECT_TRUE(e.RenderToPng(d + "/TPrnTXT.png"));
}
