/*
 * Shows a finished report in a preview window, or writes it to a PDF or RTF file and opens that,
 * as the INI file chooses at start-up. registerReportPreview installs one handler, which the print
 * layer later calls with the pages and the report. The standard handler may first whiten the
 * report and prepare it again, then builds the window. The window restores its settings when
 * constructed and writes them back on a duplex change and on destruction. Column setup, printing
 * and progress share one report pointer, which may be null.
 */
#include "printing/TfrmNetPrev.h"

#include "core/Files.h"
#include "core/Process.h"
#include "core/Text.h"
#include "print/Report.h"
#include "printing/PageFile.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"
#include "ui/ToolBar.h"
#include "utils/StrConv.h"
#include "utils/forms/Kolumny.h"
#include "utils/forms/TKALKULATOR.h"
#include "utils/forms/TfmColumner.h"
#include "utils/kyutils/TMyIni.h"

#include <algorithm>

VELMORA_FORM(TfrmNetPrev);

namespace kyutils {

namespace {
// The functions of namespace prn below spell this section name out themselves, so a change here
// must be made there too.
const char* kSection = "frmNetPrev";
}

// The report is kept but not owned: nothing here deletes it, and printing, column setup and
// progress go through it, so it must outlive the window. LoadForm has to come before the tool bar
// calls and loadSettings, which use the controls it fills in.
TfrmNetPrev::TfrmNetPrev(const prn::PageList& pages, prn::Report* report, ui::Component* owner)
    : prn::PreviewForm(pages, owner), report_(report)
{
    // Taken before LoadForm can bind FormKeyDown to the same event, so that FormKeyDown can still
    // pass keys on to the inherited handler.
    baseKeys_ = OnKeyDown;
    ui::FormBinder b;
    b.member(btnOpen, "btnOpen")
        .member(btnPageSetup, "btnPageSetup")
        .member(btnCalc, "btnCalc")
        .member(ProgressBar, "ProgressBar")
        .handler("btnSaveClick", this, &TfrmNetPrev::btnSaveClick)
        .handler("btnOpenClick", this, &TfrmNetPrev::btnOpenClick)
        .handler("btnPageSetupClick", this, &TfrmNetPrev::btnPageSetupClick)
        .handler("btnCalcClick", this, &TfrmNetPrev::btnCalcClick)
        .handler("cbDuplexChange", this, &TfrmNetPrev::cbDuplexChange)
        .handler("QRPreview1MouseDown", this, &TfrmNetPrev::QRPreview1MouseDown)
        .handler("QRPreview1MouseUp", this, &TfrmNetPrev::QRPreview1MouseUp)
        .handler("FormKeyDown", this, &TfrmNetPrev::FormKeyDown)
        .handler("FormActivate", this, &TfrmNetPrev::FormActivate);
    ui::LoadForm(*this, velmora_forms::TfrmNetPrev, b);
    SetMinSize(550, 400);
    ToolBar1->Insert(btnOpen, btnPrint);
    ToolBar1->Insert(btnPageSetup);
    ToolBar2->Insert(btnCalc, btnClose);
    // the duplex list after the last button
    int right = 0;
    for (ui::Control* c : {static_cast<ui::Control*>(btnPrinterSetup), static_cast<ui::Control*>(btnPageSetup)})
        if (c->Visible())
            right = std::max(right, c->Left() + c->Width());
    cbDuplex->SetLeft(right + 10);

    loadSettings();
    const ActiveRap& active = ActiveRap::getInstance();
    if (active.getColumns())
        columns_ = std::make_unique<Kolumny>(*active.getColumns());
    btnPageSetup->SetVisible(columns_ && columns_->count() > 0);
    ToolBar1->Arrange();
    expected_ = active.getValue();
}

TfrmNetPrev::~TfrmNetPrev()
{
    // A destructor is noexcept by default, so an exception from writing the INI file that escaped
    // here would end the program.
    try
    {
        saveSettings();
    }
    catch (...)
    {
        // the window closes whatever became of its settings
    }
}

void TfrmNetPrev::loadSettings()
{
    const TMyIni ini;
    SetBounds(ini.readInteger(kSection, "Left", 1), ini.readInteger(kSection, "Top", 1),
              ini.readInteger(kSection, "Width", 640), ini.readInteger(kSection, "Height", 480));
    SetZoom(ini.readInteger(kSection, "Zoom", 100));
    // A stored index outside the three choices is pulled back into range: 7 selects entry 2.
    cbDuplex->SetItemIndex(std::clamp(ini.readInteger(kSection, "Duplex2", 0), 0, 2));
}

void TfrmNetPrev::saveSettings()
{
    TMyIni ini;
    ini.writeInteger(kSection, "Top", Top());
    ini.writeInteger(kSection, "Left", Left());
    ini.writeInteger(kSection, "Height", Height());
    ini.writeInteger(kSection, "Width", Width());
    ini.writeInteger(kSection, "Zoom", Zoom());
    ini.writeInteger(kSection, "Duplex2", std::max(0, cbDuplex->ItemIndex()));
}

bool TfrmNetPrev::exportToFile(const std::string& path)
{
    if (core::UpperCase(core::ExtractFileExt(path)) == ".QRP")
    {
        prn::savePageFile(Pages(), path);
        return true;
    }
    return ExportToFile(path);
}

void TfrmNetPrev::PrintPages(int from, int to)
{
    const int d = std::max(0, cbDuplex->ItemIndex());
    if (report_)
    {
        // The list index becomes two settings, made before the inherited PrintPages runs: 0 gives
        // Duplex false and ExtendedDuplex 1, 1 gives true and 2, 2 gives true and 3.
        report_->PrinterSettings.Duplex = d > 0;
        report_->PrinterSettings.ExtendedDuplex = d + 1;
    }
    prn::PreviewForm::PrintPages(from, to);
}

int TfrmNetPrev::readPosition(bool& end) const
{
    end = false;
    if (!report_ || !report_->DataSet || !report_->DataSet->Active())
        return -1;
    end = report_->DataSet->Eof();
    return report_->DataSet->RecNo();
}

// Measures the data set's record number against expected_. Without an open data set or an expected
// count the given value goes back unchanged, and at the end of the data the answer is 100 whatever
// was expected. With 200 rows expected, record 50 gives 25.
int TfrmNetPrev::progressPercent(int value)
{
    bool end = false;
    const int n = readPosition(end);
    if (n <= -1 || expected_ <= 0)
        return value;
    if (end)
        return 100;
    // More rows came than expected, so the estimate grows and the answer stays below 100, which
    // would hide the bar: at record 200 of 200 it is 99 and expected_ becomes 210.
    if (n >= expected_)
    {
        expected_ += 10;
        return 99;
    }
    // The product is formed in long long because n * 100 overflows a 32-bit int above 21474836
    // rows.
    return int(static_cast<long long>(n) * 100 / expected_);
}

void TfrmNetPrev::QRPreview1ProgressUpdate(int value)
{
    const int p = progressPercent(value);
    StatusBar1->SetPanelText(0, std::to_string(p));
    ProgressBar->SetVisible(p < 100);
    // Clearing expected_ ends the counting by rows: from then on progressPercent hands back the
    // value it is given.
    if (p >= 100)
        expected_ = 0;
    else
        ProgressBar->SetPosition(p);
}

void TfrmNetPrev::btnSaveClick(ui::Component*)
{
    ui::FileDialog dlg(this, ui::FileDialog::Kind::Save);
    dlg.Title = "Zapisz";
    dlg.DefaultExt = "QRP";
    dlg.Filter = "Raporty (*.QRP)|*.QRP|Raporty tekstowy(*.TXT)|*.TXT|Raporty html(*.HTM)|*.HTM|"
                 "Raporty html(*.HTML)|*.HTML|MS Excel(*.XLS)|*.XLS|RTF(*.RTF)|*.RTF|"
                 "Acrobat Reader(*.PDF)|*.PDF|XML (*.XML)|*.XML";
    if (dlg.Execute() && !exportToFile(dlg.FileName))
        ui::MessageBox("Nie zapisano raportu: nieznany format pliku " + core::ExtractFileName(dlg.FileName) +
                           ".\nWybierz plik QRP, TXT, HTM, HTML, XLS, RTF, PDF lub XML.",
                       "Zapisz", ui::MB_OK | ui::MB_ICONWARNING);
}

void TfrmNetPrev::btnOpenClick(ui::Component*)
{
    ui::FileDialog dlg(this, ui::FileDialog::Kind::Open);
    dlg.Title = "Otwórz";
    dlg.DefaultExt = "QRP";
    dlg.Filter = "Raporty (*.QRP)|*.QRP";
    if (!dlg.Execute())
        return;
    SetPages(prn::loadPageFile(dlg.FileName));
    SetZoom(Zoom());
}

void TfrmNetPrev::btnPageSetupClick(ui::Component*)
{
    if (!columns_)
        return;
    {
        TfmColumner dlg(this, columns_.get());
        dlg.ShowModal();
    }
    columns_->save();
    if (report_)
    {
        // Read before SetPages replaces the pages, so that the reader can be put back on the same
        // page number.
        const int page = PageNumber();
        SetPages(report_->Prepare());
        SetPageNumber(page);
    }
}

void TfrmNetPrev::btnCalcClick(ui::Component*) { showCalculator(btnCalc); }

void TfrmNetPrev::cbDuplexChange(ui::Component*) { saveSettings(); }

void TfrmNetPrev::QRPreview1MouseDown(ui::Component*, ui::MouseButton, ui::ShiftState, int x, int y)
{
    dragging_ = true;
    dragX_ = x;
    dragY_ = y;
    PageView()->SetCursor(ui::crHandPoint);
}

// A release on the exact point of the press is a click and changes the zoom by 20, left button up
// and right button down. Any other release scrolls by the distance moved, so the page follows the
// pointer: pressed at x 300 and released at 250, the horizontal position grows by 50.
void TfrmNetPrev::QRPreview1MouseUp(ui::Component*, ui::MouseButton button, ui::ShiftState, int x, int y)
{
    if (x == dragX_ && y == dragY_)
    {
        if (button == ui::MouseButton::Left)
            SetZoom(Zoom() + 20);
        else if (button == ui::MouseButton::Right)
            SetZoom(Zoom() - 20);
    }
    if (dragging_)
    {
        SetScrollPos(false, ScrollPos(false) + dragX_ - x);
        SetScrollPos(true, ScrollPos(true) + dragY_ - y);
    }
    dragging_ = false;
    PageView()->SetCursor(ui::crDefault);
}

// Arrow keys scroll by one step and are used up by setting key to 0. The paging keys of the pad
// are rewritten to their main codes and, like all remaining keys, go to the inherited handler if
// there is one; key is a reference, so it receives the new code.
void TfrmNetPrev::FormKeyDown(ui::Component* sender, int& key, ui::ShiftState shift)
{
    int dx = 0, dy = 0;
    switch (key)
    {
    case 0x27: case 0x66: dx = 1; break;   // Right, pad 6
    case 0x25: case 0x64: dx = -1; break;  // Left, pad 4
    case 0x28: case 0x62: dy = 1; break;   // Down, pad 2
    case 0x26: case 0x68: dy = -1; break;  // Up, pad 8
    case 0x69: key = 0x21; break;          // pad 9: Page Up
    case 0x63: key = 0x22; break;          // pad 3: Page Down
    case 0x67: key = 0x24; break;          // pad 7: Home
    case 0x61: key = 0x23; break;          // pad 1: End
    default: break;
    }
    if (dx || dy)
    {
        if (dx)
            SetScrollPos(false, ScrollPos(false) + dx * ScrollStep(false));
        if (dy)
            SetScrollPos(true, ScrollPos(true) + dy * ScrollStep(true));
        key = 0;
        return;
    }
    if (baseKeys_)
        baseKeys_(sender, key, shift);
}

void TfrmNetPrev::FormActivate(ui::Component*)
{
    ZoomToWidth();
    SetActiveControl(nullptr);
}

bool TfrmNetPrev::applyShading(prn::Report& report)
{
    if (TMyIni().readBool("DRUK", "Cienie", true))
        return false;
    for (const auto& band : report.Bands())
    {
        band->Color = ui::clWhite;
        for (const auto& c : band->Controls())
            if (c->kind() != prn::ReportControl::Kind::Shape)
                c->Color = ui::clWhite;
    }
    return true;
}

}  // namespace kyutils

namespace prn {

namespace {

std::string tempFolder() { return core::nativePath(kyutils::TMyIni().getDir() + "TEMP\\"); }

// Runs while a preview is being installed, so errors are swallowed and cannot stop that. The first
// file that cannot be deleted ends the sweep, and the rest stay for a later start.
void removeStale(const std::string& mask)
{
    try
    {
        for (const core::FileEntry& f : core::FindFiles(tempFolder() + mask))
            if (!core::DeleteFile(f.path))
                return;
    }
    catch (...)
    {
    }
}

// Writes the pages, opens the file and keeps the report from printing afterwards.
void exportPreview(const PageList& pages, Report* report, const std::string& prefix, const std::string& ext)
{
    const std::string file = tempFolder() + prefix + kyutils::timeStampName("") + ext;
    if (ext == ".pdf")
        SavePdf(pages, file);
    else
        core::writeFileBytes(file, PagesToRtf(pages));
    core::ShellOpen(file, core::ShowMode::Normal);
    if (report)
        report->BeforePrint = [](Report&, bool& print) { print = false; };
}

void useStandard()
{
    PreviewForm::SetPreviewHandler([](const PageList& pages, Report* report, bool modal) {
        // The pages passed in were prepared with the old colours, so a whitened report has to be
        // prepared again before it is shown.
        const bool shaded = report && kyutils::TfrmNetPrev::applyShading(*report);
        auto* f = new kyutils::TfrmNetPrev(shaded ? report->Prepare() : pages, report);
        f->showsReportPreview = true;
        f->btnPrint->SetEnabled(true);
        f->SetCaption("Podgląd wydruku " + pages.Title);
        // Each mode needs its own way to free the window: ShowModal returns after closing and the
        // window is deleted here, while a modeless one outlives this call and is freed by its
        // close action.
        if (modal)
        {
            f->ShowModal();
            delete f;
        }
        else
        {
            f->OnClose = [](ui::Component*, ui::CloseAction& a) { a = ui::CloseAction::Free; };
            f->ui::Form::Show();
        }
    });
}

void usePdf()
{
    PreviewForm::SetPreviewHandler(
        [](const PageList& pages, Report* report, bool) { exportPreview(pages, report, "prnpdf", ".pdf"); });
    removeStale("prnpdf*.pdf");
}

void useRtf()
{
    PreviewForm::SetPreviewHandler(
        [](const PageList& pages, Report* report, bool) { exportPreview(pages, report, "prnrtf", ".rtf"); });
    removeStale("prnrtf*.rtf");
}

}  // namespace

void applyDuplexSetting(Report& report)
{
    // This is the key "Duplex", not the "Duplex2" index the preview window stores, so a choice
    // made there leaves this default alone.
    report.PrinterSettings.Duplex = kyutils::TMyIni().readBool("frmNetPrev", "Duplex", false);
    report.PrinterSettings.ExtendedDuplex = 0;
}

void registerReportPreview()
{
    kyutils::TMyIni ini;
    const std::string view = core::UpperCase(ini.readString("frmNetPrev", "VIEW", ""));
    if (view == "PDF")
        usePdf();
    else if (view == "RTF")
        useRtf();
    else if (view == "STD")
        useStandard();
    else if (view.empty())
    {
        // Either branch fills in VIEW, so from the next start on the older key is no longer
        // consulted.
        if (core::UpperCase(ini.readString("frmNetPrev", "PDF", "nie")) == "TAK")
        {
            usePdf();
            ini.writeString("frmNetPrev", "VIEW", "PDF");
        }
        else
        {
            useStandard();
            ini.writeString("frmNetPrev", "VIEW", "STD");
        }
    }
}

}  // namespace prn
