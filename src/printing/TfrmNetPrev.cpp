#include "printing/TfrmNetPrev.h"

#include "core/Files.h"
#include "core/Process.h"
#include "core/Text.h"
#include "print/Report.h"
#include "ui/ComboBox.h"
#include "utils/StrConv.h"
#include "utils/kyutils/TMyIni.h"

#include <algorithm>

namespace kyutils {

namespace {
const char* kSection = "frmNetPrev";
}

TfrmNetPrev::TfrmNetPrev(const prn::PageList& pages, ui::Component* owner) : prn::PreviewForm(pages, owner)
{
    loadSettings();
    cbDuplex->OnChange = [this](ui::Component*) { saveSettings(); };
}

TfrmNetPrev::~TfrmNetPrev()
{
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

}  // namespace kyutils

namespace prn {

namespace {

std::string tempFolder() { return core::nativePath(kyutils::TMyIni().getDir() + "TEMP\\"); }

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
    PreviewForm::SetPreviewHandler([](const PageList& pages, Report*, bool modal) {
        auto* f = new kyutils::TfrmNetPrev(pages);
        f->SetCaption("Podgląd wydruku " + pages.Title);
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
