#include "printing/TPrintWPTools.h"
#include "printing/TwpPageProp.h"
#include "printing/TwpParObr.h"
#include "printing/TwpParPkt.h"
#include "printing/TwpSymbol.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "print/Printer.h"
#include "print/PrinterSetupDialog.h"
#include "print/PreviewForm.h"
#include "print/RichEditor.h"
#include "print/RtfDocument.h"
#include "ui/ComboBox.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/Menu.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/SpinEdit.h"
#include "ui/StatusBar.h"
#include "ui/Screen.h"
#include "utils/ptr/Pattern.h"

VELMORA_FORM(TPrintWPTools);

namespace prn {

namespace {

std::vector<std::string> macroList(const ptr::Pattern& p) { return p.selectMacro().lines(); }

std::string macroCall(const ptr::Pattern& p, int n) { return p.macroInsertText(n); }

// The editor's file name of a document that belongs to no file.
const std::string kNoFile(1, '0');

const char* kRtfFilter = "Dokumenty RTF (*.rtf)|*.RTF|Wszystkie pliki|*.*";
}

TPrintWPTools::TPrintWPTools(ui::Component* owner) : ui::Form(owner)
{
    RichEditor::RegisterKind();
    ui::FormBinder b;
    b.member(m_MainED, "m_MainED")
        .member(WPToolBar2, "WPToolBar2")
        .member(cbTools, "cbTools")
        .member(wpZoom, "wpZoom")
        .member(WPRuler1, "WPRuler1")
        .member(WPVertRuler1, "WPVertRuler1")
        .member(tmiLinijka, "tmiLinijka")
        .member(StatusBar, "StatusBar")
        .handler("FormActivate", this, &TPrintWPTools::FormActivate)
        .handler("FormCloseQuery", this, &TPrintWPTools::FormCloseQuery)
        .handler("FileNewClick", this, &TPrintWPTools::FileNewClick)
        .handler("FileOpenClick", this, &TPrintWPTools::FileOpenClick)
        .handler("FileSaveClick", this, &TPrintWPTools::FileSaveClick)
        .handler("FileSaveAsClick", this, &TPrintWPTools::FileSaveAsClick)
        .handler("tmiPrintClick", this, &TPrintWPTools::tmiPrintClick)
        .handler("tbPrintClick", this, &TPrintWPTools::tbPrintClick)
        .handler("tmiUstStrClick", this, &TPrintWPTools::tmiUstStrClick)
        .handler("EditFontClick", this, &TPrintWPTools::EditFontClick)
        .handler("tmiPktClick", this, &TPrintWPTools::tmiPktClick)
        .handler("tmiObrClick", this, &TPrintWPTools::tmiObrClick)
        .handler("tmiUstDruClick", this, &TPrintWPTools::tmiUstDruClick)
        .handler("FileExitClick", this, &TPrintWPTools::FileExitClick)
        .handler("EditUndoClick", this, &TPrintWPTools::EditUndoClick)
        .handler("EditCutClick", this, &TPrintWPTools::EditCutClick)
        .handler("EditCopyClick", this, &TPrintWPTools::EditCopyClick)
        .handler("EditPasteClick", this, &TPrintWPTools::EditPasteClick)
        .handler("EditPictureClick", this, &TPrintWPTools::EditPictureClick)
        .handler("NewPageClick", this, &TPrintWPTools::NewPageClick)
        .handler("tmiNormalClick", this, &TPrintWPTools::tmiNormalClick)
        .handler("tmiUklStrClick", this, &TPrintWPTools::tmiUklStrClick)
        .handler("tmiKonsClick", this, &TPrintWPTools::tmiKonsClick)
        .handler("tmiPrintPrewClick", this, &TPrintWPTools::tmiPrintPrewClick)
        .handler("tmiLinijkaClick", this, &TPrintWPTools::tmiLinijkaClick)
        .handler("cbToolsChange", this, &TPrintWPTools::cbToolsChange)
        .handler("tbBoldClick", this, &TPrintWPTools::tbBoldClick)
        .handler("tbItalicClick", this, &TPrintWPTools::tbItalicClick)
        .handler("tbUnderlineClick", this, &TPrintWPTools::tbUnderlineClick)
        .handler("tbLeftClick", this, &TPrintWPTools::tbLeftClick)
        .handler("tbCenterClick", this, &TPrintWPTools::tbCenterClick)
        .handler("tbRightClick", this, &TPrintWPTools::tbRightClick)
        .handler("tbJustifyClick", this, &TPrintWPTools::tbJustifyClick);
    ui::LoadForm(*this, velmora_forms::TPrintWPTools, b);
    wpZoom->SetRange(10, 500);
    wpZoom->SetValue(m_MainED->Zoom());
    wpZoom->OnChange = [this](ui::Component*) { m_MainED->SetZoom(wpZoom->Value()); };
}

TPrintWPTools::~TPrintWPTools() = default;

void TPrintWPTools::clearDocument() { m_MainED->Clear(); }

void TPrintWPTools::loadLines(const core::StringList& lines)
{
    m_MainED->LoadRtf(RtfDocument::parse(core::toCp1250(lines.text()), "dokument"));
}

void TPrintWPTools::setModified(bool on) { m_MainED->SetModified(on); }

void TPrintWPTools::loadFile(const std::string& path) { m_MainED->LoadRtf(RtfDocument::load(path)); }

void TPrintWPTools::setFileName(const std::string& path) { m_MainED->LastFileName = path; }

void TPrintWPTools::printDocument()
{
    Printer printer;
    printer.PrintPages(m_MainED->Render(Caption()));
}

void TPrintWPTools::runPreview()
{
    PreviewForm preview(m_MainED->Render(Caption()), this);
    preview.SetCaption(Caption());
    preview.ShowModal();
}

void TPrintWPTools::arrangeTools(bool withMacros)
{
    cbTools->SetLeft(4);
    cbTools->SetVisible(withMacros);
    WPToolBar2->SetHeight(withMacros ? 28 : 8);
    WPToolBar2->SetAlign(ui::Align::Top);
}

// ---------------------------------------------------------------- events

void TPrintWPTools::FormActivate(ui::Component*)
{
    if (macros_)
    {
        cbTools->SetItems(macroList(*macros_));
        cbTools->SetItemIndex(0);
    }
    m_MainED->SetFocus();
    m_MainED->SetZoom(90);
    wpZoom->SetValue(m_MainED->Zoom());
}

bool TPrintWPTools::canClose()
{
    if (!m_MainED->Modified())
        return true;
    const int answer = ui::MessageBox("Dokument został zmieniony. Zapisać zmiany?", Caption(),
                                      ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION);
    if (answer == ui::IDCANCEL)
        return false;
    if (answer == ui::IDYES)
    {
        FileSaveClick(this);
        return !m_MainED->Modified();
    }
    return true;
}

void TPrintWPTools::FormCloseQuery(ui::Component*, bool& close)
{
    close = canClose();
    if (close)
        m_MainED->Clear();
}

void TPrintWPTools::captionFromFile()
{
    SetCaption("Edycja dokumentu do wydruku - " + core::ExtractFileName(m_MainED->LastFileName));
}

void TPrintWPTools::FileNewClick(ui::Component*)
{
    if (!canClose())
        return;
    m_MainED->Clear();
    m_MainED->LastFileName = kNoFile;
    SetCaption("Nowy dokument");
}

void TPrintWPTools::FileOpenClick(ui::Component*)
{
    if (!canClose())
        return;
    ui::FileDialog dlg(this, ui::FileDialog::Kind::Open);
    dlg.Title = "Otwórz";
    dlg.Filter = kRtfFilter;
    dlg.DefaultExt = "rtf";
    if (!dlg.Execute())
        return;
    m_MainED->LoadRtf(RtfDocument::load(dlg.FileName));
    m_MainED->LastFileName = dlg.FileName;
    if (m_MainED->LastFileName != kNoFile)
        captionFromFile();
}

bool TPrintWPTools::saveAs()
{
    ui::FileDialog dlg(this, ui::FileDialog::Kind::Save);
    dlg.Title = "Zapisz jako";
    dlg.Filter = kRtfFilter;
    dlg.DefaultExt = "rtf";
    if (!dlg.Execute())
        return false;
    m_MainED->Document().save(dlg.FileName);
    m_MainED->LastFileName = dlg.FileName;
    return true;
}

void TPrintWPTools::FileSaveClick(ui::Component*)
{
    if (m_MainED->LastFileName == kNoFile)
    {
        if (saveAs())
            captionFromFile();
    }
    else
        m_MainED->Document().save(m_MainED->LastFileName);
    m_MainED->SetModified(false);
}

void TPrintWPTools::FileSaveAsClick(ui::Component*)
{
    saveAs();
    if (m_MainED->LastFileName != kNoFile)
        captionFromFile();
    m_MainED->SetModified(false);
}

void TPrintWPTools::printWithDialog()
{
    const PageList pages = m_MainED->Render(Caption());
    PrinterSetupDialog dlg(this);
    dlg.MaxPage = pages.Count();
    dlg.ToPage = pages.Count();
    dlg.Copies = copies_;
    if (!dlg.Execute())
        return;
    copies_ = dlg.Copies;
    Printer printer;
    printer.SetPrinterName(dlg.PrinterName);
    printer.SetCopies(dlg.Copies);
    printer.SetDuplex(dlg.DuplexMode);
    printer.SetLandscape(dlg.Landscape);
    printer.PrintPages(pages, dlg.AllPages ? 1 : dlg.FromPage, dlg.AllPages ? 0 : dlg.ToPage);
}

void TPrintWPTools::saveToTarget()
{
    if (targetFile_.empty())
        return;
    try
    {
        m_MainED->Document().save(targetFile_);
        saved_ = true;
    }
    catch (...)
    {
        mng::Manager::getInstance().handleExceptionEx(
            "Błąd formatu RTF: Błąd podczas zapisywania pliku " + targetFile_, "", true);
    }
}

void TPrintWPTools::tmiPrintClick(ui::Component*)
{
    try
    {
        printWithDialog();
    }
    catch (...)
    {
        saveToTarget();
        throw;
    }
    saveToTarget();
}

void TPrintWPTools::tbPrintClick(ui::Component*)
{
    saveToTarget();
    printWithDialog();
}

void TPrintWPTools::tmiUstStrClick(ui::Component*)
{
    TwpPageProp dlg(this);
    dlg.setPage(m_MainED->Page());
    if (dlg.ShowModal() == ui::mrOk)
        m_MainED->SetPage(dlg.page());
}

void TPrintWPTools::EditFontClick(ui::Component*)
{
    TwpSymbol dlg(this);
    if (dlg.ShowModal() == ui::mrOk && !dlg.symbol().empty())
        m_MainED->InsertText(dlg.symbol());
}

void TPrintWPTools::tmiObrClick(ui::Component*)
{
    TwpParObr dlg(this);
    dlg.setFrame(m_MainED->ParagraphBorders(), m_MainED->ParagraphShading());
    if (dlg.ShowModal() == ui::mrOk)
        m_MainED->SetParagraphFrame(dlg.sides(), dlg.shading());
}

void TPrintWPTools::tmiPktClick(ui::Component*)
{
    TwpParPkt dlg(this);
    if (dlg.ShowModal() == ui::mrOk)
        m_MainED->SetListStyle(dlg.style());
}

void TPrintWPTools::tmiUstDruClick(ui::Component*)
{
    PrinterSetupDialog dlg(this);
    dlg.Copies = copies_;
    if (dlg.Execute())
        copies_ = dlg.Copies;
}

void TPrintWPTools::FileExitClick(ui::Component*) { Close(); }
void TPrintWPTools::EditUndoClick(ui::Component*) { m_MainED->Undo(); }
void TPrintWPTools::EditCutClick(ui::Component*) { m_MainED->Cut(); }
void TPrintWPTools::EditCopyClick(ui::Component*) { m_MainED->Copy(); }
void TPrintWPTools::EditPasteClick(ui::Component*) { m_MainED->Paste(); }

void TPrintWPTools::EditPictureClick(ui::Component*)
{
    ui::FileDialog dlg(this, ui::FileDialog::Kind::Open);
    dlg.Filter = "Obrazy (*.png, *.jpg, *.bmp)|*.PNG;*.JPG;*.JPEG;*.BMP|Wszystkie pliki|*.*";
    if (!dlg.Execute())
        return;
    m_MainED->SetFocus();
    m_MainED->InsertPicture(dlg.FileName);
}

void TPrintWPTools::NewPageClick(ui::Component*) { m_MainED->InsertPageBreak(); }

void TPrintWPTools::tmiNormalClick(ui::Component*) { m_MainED->SetPageLayout(false); }
void TPrintWPTools::tmiUklStrClick(ui::Component*) { m_MainED->SetPageLayout(true); }
void TPrintWPTools::tmiKonsClick(ui::Component*) { m_MainED->SetPageLayout(true); }
void TPrintWPTools::tmiPrintPrewClick(ui::Component*) { runPreview(); }

void TPrintWPTools::tmiLinijkaClick(ui::Component*)
{
    tmiLinijka->SetChecked(!tmiLinijka->Checked());
    WPRuler1->SetVisible(tmiLinijka->Checked());
    WPVertRuler1->SetVisible(tmiLinijka->Checked());
}


void TPrintWPTools::cbToolsChange(ui::Component*)
{
    const int i = cbTools->ItemIndex();
    if (i <= 0 || !macros_)
        return;
    ui::Clipboard::SetAsText(macroCall(*macros_, i));
    m_MainED->Paste();
}

void TPrintWPTools::tbBoldClick(ui::Component*) { m_MainED->ToggleBold(); }
void TPrintWPTools::tbItalicClick(ui::Component*) { m_MainED->ToggleItalic(); }
void TPrintWPTools::tbUnderlineClick(ui::Component*) { m_MainED->ToggleUnderline(); }
void TPrintWPTools::tbLeftClick(ui::Component*) { m_MainED->SetParagraphAlignment(ui::Alignment::Left); }
void TPrintWPTools::tbCenterClick(ui::Component*) { m_MainED->SetParagraphAlignment(ui::Alignment::Center); }
void TPrintWPTools::tbRightClick(ui::Component*) { m_MainED->SetParagraphAlignment(ui::Alignment::Right); }
void TPrintWPTools::tbJustifyClick(ui::Component*) { m_MainED->SetParagraphAlignment(ui::Alignment::Left, true); }

}  // namespace prn
