/*
 * Runs the window in which an RTF document is edited, previewed and printed. The editor control
 * m_MainED holds the document and its state; the handlers pass commands to it and showFormatting
 * reads the result back into the tool bar. Documents come in through loadLines, loadFile or the
 * Open command, and each of these refills the style list, which belongs to the document. Saving
 * goes by the editor's LastFileName, where "0" means no file yet, while saveToTarget writes a
 * separate target file when one is set. Closing, New and Open first pass through canClose.
 */
#include "printing/TPrintWPTools.h"
#include "printing/TwpPageProp.h"
#include "printing/TwpParObr.h"
#include "printing/TwpParPkt.h"
#include "printing/TwpSymbol.h"
#include "printing/TwpTable.h"

#include "core/CodePage.h"
#include "core/Convert.h"
#include "core/Locale.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "manager/formatki/TMessageDlg.h"
#include "print/FindDialog.h"
#include "print/Printer.h"
#include "print/PrinterSetupDialog.h"
#include "print/PreviewForm.h"
#include "print/RichEditor.h"
#include "print/RtfDocument.h"
#include "print/Ruler.h"
#include "ui/ComboBox.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/Menu.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/SpinEdit.h"
#include "ui/StatusBar.h"
#include "ui/Screen.h"
#include "ui/Button.h"
#include "utils/ptr/Pattern.h"

#include <algorithm>
#include <cmath>

VELMORA_FORM(TPrintWPTools);

namespace prn {

namespace {

// Positions in this list serve as macro numbers: cbToolsChange hands the chosen index straight to
// macroCall, so the order must not be changed on the way to the combo box.
std::vector<std::string> macroList(const ptr::Pattern& p) { return p.selectMacro().lines(); }

std::string macroCall(const ptr::Pattern& p, int n) { return p.macroInsertText(n); }

// The editor's file name of a document that belongs to no file.
const std::string kNoFile(1, '0');

const char* kRtfFilter = "Dokumenty RTF (*.rtf)|*.RTF|Wszystkie pliki|*.*";

// The colours of the colour lists, in the order of their items.
constexpr ui::Color kColors[] = {
    ui::RGB(0, 0, 0),       ui::RGB(0, 0, 128),   ui::RGB(0, 128, 0),   ui::RGB(0, 128, 128),
    ui::RGB(128, 0, 0),     ui::RGB(128, 0, 128), ui::RGB(128, 128, 0), ui::RGB(128, 128, 128),
    ui::RGB(192, 192, 192), ui::RGB(255, 0, 0),   ui::RGB(0, 255, 0),   ui::RGB(255, 255, 0),
    ui::RGB(0, 0, 255),     ui::RGB(255, 0, 255), ui::RGB(0, 255, 255), ui::RGB(255, 255, 255)};
// Taken from the array, so the range checks follow when a colour is added; the items of the three
// colour lists have to be extended in the same order.
constexpr int kColorCount = int(sizeof(kColors) / sizeof(kColors[0]));

// Whether the tool bar's print icon writes the target file.
bool printIconSaves = false;

// Gives the position of an exactly equal colour. A colour outside the palette gives -1, which
// leaves the combo box with nothing selected.
int colorItem(ui::Color c)
{
    for (int i = 0; i < kColorCount; ++i)
        if (kColors[i] == c)
            return i;
    return -1;
}

// "10,5" and "10.5" alike; 0 when it is no size.
double fontSizeOf(std::string text)
{
    // The number is read with the Polish locale, whose decimal sign is a comma, so "10.5" becomes
    // "10,5" before conversion.
    for (char& ch : text)
        if (ch == '.')
            ch = ',';
    double v = 0;
    // The range test is written as a negation so that a NaN fails it too. As 0 lies outside the
    // range, it can stand for "no size" without being mistaken for a real one.
    if (!core::TryStrToFloat(text, v, &core::Locale::polish()) || !(v >= 1 && v <= 1638))
        return 0;
    return v;
}

std::string fontSizeText(double points)
{
    // Sizes are shown to the nearest half point: 10.5 becomes 21 halves and gives "10,5", while
    // 11.2 becomes 22 halves and gives "11".
    const int half = int(std::lround(points * 2));
    return std::to_string(half / 2) + (half % 2 ? ",5" : "");
}
}

TPrintWPTools::TPrintWPTools(ui::Component* owner)
    : ui::Form(owner), find_(std::make_unique<FindDialog>(this)), replace_(std::make_unique<ReplaceDialog>(this))
{
    // The editor and ruler kinds are registered first because LoadForm below creates controls of
    // these kinds.
    RichEditor::RegisterKind();
    Ruler::RegisterKind();
    ui::FormBinder b;
    // Ties the names used in the form to members and handlers. They are plain strings, so a
    // renamed control or event has to be changed here as well; the compiler will not notice a
    // mismatch. The members can be used only after LoadForm has run.
    b.member(m_MainED, "m_MainED")
        .member(WPToolBar2, "WPToolBar2")
        .member(cbTools, "cbTools")
        .member(wpZoom, "wpZoom")
        .member(WPRuler1, "WPRuler1")
        .member(WPVertRuler1, "WPVertRuler1")
        .member(tmiLinijka, "tmiLinijka")
        .member(StatusBar, "StatusBar")
        .member(cbFontName, "cbFontName")
        .member(cbFontSize, "cbFontSize")
        .member(cbColor, "cbColor")
        .member(cbBkColor, "cbBkColor")
        .member(cbStyle, "cbStyle")
        .member(cbParColor, "cbParColor")
        .member(tbBold, "tbBold")
        .member(tbItalic, "tbItalic")
        .member(tbUnderline, "tbUnderline")
        .member(tbLeft, "tbLeft")
        .member(tbCenter, "tbCenter")
        .member(tbRight, "tbRight")
        .member(tbJustify, "tbJustify")
        .member(tbBullets, "tbBullets")
        .member(tbNumbers, "tbNumbers")
        .member(tbProtect, "tbProtect")
        .member(tbKeep, "tbKeep")
        .handler("cbStyleChange", this, &TPrintWPTools::cbStyleChange)
        .handler("cbParColorChange", this, &TPrintWPTools::cbParColorChange)
        .handler("tbNormalClick", this, &TPrintWPTools::tbNormalClick)
        .handler("tbBulletsClick", this, &TPrintWPTools::tbBulletsClick)
        .handler("tbNumbersClick", this, &TPrintWPTools::tbNumbersClick)
        .handler("tbLevelClick", this, &TPrintWPTools::tbLevelClick)
        .handler("tbProtectClick", this, &TPrintWPTools::tbProtectClick)
        .handler("tbKeepClick", this, &TPrintWPTools::tbKeepClick)
        .handler("tbFindClick", this, &TPrintWPTools::tbFindClick)
        .handler("tbReplaceClick", this, &TPrintWPTools::tbReplaceClick)
        .handler("tbZoomInClick", this, &TPrintWPTools::tbZoomInClick)
        .handler("tbZoomOutClick", this, &TPrintWPTools::tbZoomOutClick)
        .handler("cbFontNameChange", this, &TPrintWPTools::cbFontNameChange)
        .handler("cbFontNameExit", this, &TPrintWPTools::cbFontNameExit)
        .handler("cbFontSizeChange", this, &TPrintWPTools::cbFontSizeChange)
        .handler("cbFontSizeExit", this, &TPrintWPTools::cbFontSizeExit)
        .handler("cbFontKeyDown", this, &TPrintWPTools::cbFontKeyDown)
        .handler("cbColorChange", this, &TPrintWPTools::cbColorChange)
        .handler("cbBkColorChange", this, &TPrintWPTools::cbBkColorChange)
        .handler("tbTableNewClick", this, &TPrintWPTools::tbTableNewClick)
        .handler("tbTableClick", this, &TPrintWPTools::tbTableClick)
        .handler("tbLinesClick", this, &TPrintWPTools::tbLinesClick)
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
    // Attached after the range and the first value are set, so that filling the box during
    // construction does not run setZoom.
    wpZoom->OnChange = [this](ui::Component*) { setZoom(wpZoom->Value()); };
    WPRuler1->SetEditor(m_MainED);
    WPVertRuler1->SetEditor(m_MainED);
    cbFontName->SetItems(Printer::Fonts());
    // The tool bar follows the cursor, also when a document has just been read.
    m_MainED->OnSelectionChange = [this](ui::Component*) { showFormatting(); };
    find_->Options.Down = true;
    // The search uses whatever text and options the dialog holds at that moment, and a search that
    // finds nothing ends with the message. The lambdas capture this, which holds because the
    // window owns both dialogs.
    find_->OnFind = [this](FindDialog& d) {
        if (!m_MainED->Find(d.FindText, d.Options))
            searchFinished();
    };
    replace_->OnFind = [this](ReplaceDialog& d) {
        if (!m_MainED->Find(d.FindText, d.Options))
            searchFinished();
    };
    // A single replacement stays silent; only "replace all" reports its end, whether or not
    // anything was replaced.
    replace_->OnReplace = [this](ReplaceDialog& d, bool all) {
        m_MainED->Replace(d.FindText, d.ReplaceText, d.Options, all);
        if (all)
            searchFinished();
    };
    listStyles();
    showFormatting();
}

TPrintWPTools::~TPrintWPTools() = default;

// There is one flag for the whole process, so a change also affects windows that already exist. It
// is read at each click of the print icon.
void TPrintWPTools::setPrintIconSaves(bool on) { printIconSaves = on; }

void TPrintWPTools::clearDocument()
{
    m_MainED->Clear();
    listStyles();
}

// The lines are joined and turned into CP1250 bytes before parsing, while loadFile leaves the
// reading to RtfDocument. Parsing finishes before the editor is touched, so an exception from it
// leaves the current document in place.
void TPrintWPTools::loadLines(const core::StringList& lines)
{
    m_MainED->LoadRtf(RtfDocument::parse(core::toCp1250(lines.text()), "dokument", true));
    listStyles();
}

void TPrintWPTools::setModified(bool on) { m_MainED->SetModified(on); }

void TPrintWPTools::loadFile(const std::string& path)
{
    m_MainED->LoadRtf(RtfDocument::load(path, true));
    listStyles();
}

// Only records the path; nothing is read or written. It decides where FileSaveClick will write,
// and the text "0" makes that command ask for a name.
void TPrintWPTools::setFileName(const std::string& path) { m_MainED->LastFileName = path; }

// Prints without a dialog on a newly made Printer, so the number of copies remembered in copies_
// and the choices made in printWithDialog play no part here.
void TPrintWPTools::printDocument()
{
    Printer printer;
    printer.PrintPages(m_MainED->Render(Caption()));
}

// Shows pages rendered at the moment of the call. The window is modal, so control returns here
// only after the preview is closed, and the preview object can live on the stack.
void TPrintWPTools::runPreview()
{
    PreviewForm preview(m_MainED->Render(Caption()), this);
    preview.SetCaption(Caption());
    preview.SetZoom(75);
    preview.ShowModal();
}

// The macro list is shown only when the document is edited with macros; without it the bar that
// carries it shrinks from 28 to 8.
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
    // Without a macro pattern the list is left alone. Otherwise it is refilled at each activation
    // and set to item 0, the one cbToolsChange ignores, so activation itself inserts nothing.
    if (macros_)
    {
        cbTools->SetItems(macroList(*macros_));
        cbTools->SetItemIndex(0);
    }
    m_MainED->SetFocus();
    // Any zoom chosen earlier is replaced by 90 each time this event runs.
    setZoom(90);
}

// Tells whether the current document may be dropped. An unchanged one may be, without a question;
// for a changed one, Cancel refuses, No agrees and loses the changes, and Yes runs FileSaveClick
// and then goes by the editor's modified flag. An exception while saving leaves this method, so
// the caller does not go on to drop the text.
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
    // The text is gone once closing is agreed to, so whoever needs the document must take it
    // earlier, as saveToTarget does when printing.
    if (close)
        m_MainED->Clear();
}

// Shows the bare file name: /dok/umowa.rtf gives "Edycja dokumentu do wydruku - umowa.rtf".
// Callers skip it for "0", which is a marker and not a name to show.
void TPrintWPTools::captionFromFile()
{
    SetCaption("Edycja dokumentu do wydruku - " + core::ExtractFileName(m_MainED->LastFileName));
}

void TPrintWPTools::FileNewClick(ui::Component*)
{
    if (!canClose())
        return;
    m_MainED->Clear();
    listStyles();
    // Makes the next save ask for a name instead of overwriting the file that was open before.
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
    m_MainED->LoadRtf(RtfDocument::load(dlg.FileName, true));
    listStyles();
    // Recorded only after loading has succeeded. If the load throws, the earlier name stays, and a
    // later save does not write the old text over the file that could not be read.
    m_MainED->LastFileName = dlg.FileName;
    if (m_MainED->LastFileName != kNoFile)
        captionFromFile();
}

// Asks for a name and writes the document there. On Cancel it returns false with nothing changed.
// The new name is recorded after the write, so an exception while writing keeps the old one. The
// caption and the modified flag are left to the callers.
bool TPrintWPTools::saveAs()
{
    ui::FileDialog dlg(this, ui::FileDialog::Kind::Save);
    dlg.Title = "Zapisz jako";
    dlg.Filter = kRtfFilter;
    dlg.DefaultExt = "rtf";
    if (!dlg.Execute())
        return false;
    core::writeFileBytes(dlg.FileName, m_MainED->Rtf());
    m_MainED->LastFileName = dlg.FileName;
    return true;
}

void TPrintWPTools::FileSaveClick(ui::Component*)
{
    // A document without a file gets its name from the dialog, and the caption follows it; one
    // with a file is written over that file without asking.
    if (m_MainED->LastFileName == kNoFile)
    {
        if (saveAs())
            captionFromFile();
    }
    else
        core::writeFileBytes(m_MainED->LastFileName, m_MainED->Rtf());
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
    // Rendered before the dialog opens, because the page count sets its upper limit and the preset
    // last page. The same pages are then printed, so the range chosen in the dialog fits what is
    // sent.
    const PageList pages = m_MainED->Render(Caption());
    PrinterSetupDialog dlg(this);
    dlg.MaxPage = pages.Count();
    dlg.ToPage = pages.Count();
    dlg.Copies = copies_;
    if (!dlg.Execute())
        return;
    // Kept after OK only, so that the next print or printer setup dialog starts with the same
    // number; Cancel leaves the old one.
    copies_ = dlg.Copies;
    Printer printer;
    printer.SetPrinterName(dlg.PrinterName);
    printer.SetCopies(dlg.Copies);
    printer.SetDuplex(dlg.DuplexMode);
    printer.SetLandscape(dlg.Landscape);
    // All pages are passed as the range 1 to 0, not 1 to the count; a chosen range, such as 2 to
    // 3, is passed as it stands.
    printer.PrintPages(pages, dlg.AllPages ? 1 : dlg.FromPage, dlg.AllPages ? 0 : dlg.ToPage);
}

// Writes the document to the target file of an edit that has to hand back its result; with no
// target it does nothing. saved_ is set after the write, so a failed write does not set it. The
// failure is reported here and not passed on, so tbPrintClick still goes on to print.
void TPrintWPTools::saveToTarget()
{
    if (targetFile_.empty())
        return;
    try
    {
        core::writeFileBytes(targetFile_, m_MainED->Rtf());
        saved_ = true;
    }
    catch (...)
    {
        mng::Manager::getInstance().handleExceptionEx(
            "Błąd formatu RTF: Błąd podczas zapisywania pliku " + targetFile_, "", true);
    }
}

// Printing comes first, yet the target is written in every case: after a print, after Cancel in
// the dialog, and after a printing error, which is thrown on once the text has been stored.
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
    // Unlike the menu command, the icon stores the target only when the flag is on, and does so
    // before printing, so an error in printing cannot prevent it.
    if (printIconSaves)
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
    // OK with no symbol picked gives an empty text, and then the document is not touched.
    if (dlg.ShowModal() == ui::mrOk && !dlg.symbol().empty())
        m_MainED->InsertText(dlg.symbol());
}

void TPrintWPTools::tmiObrClick(ui::Component*)
{
    TwpParObr dlg(this);
    // The dialog starts from the frame and shading the paragraph has now, so OK without changes
    // hands the same values back.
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

// Opens the printer dialog without printing. The number of copies is the only choice taken from it
// here, shared with printWithDialog through copies_.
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

// The first of these three turns the page layout off; tmiUklStrClick and tmiKonsClick both turn it
// on, with the same effect.
void TPrintWPTools::tmiNormalClick(ui::Component*) { m_MainED->SetPageLayout(false); }
void TPrintWPTools::tmiUklStrClick(ui::Component*) { m_MainED->SetPageLayout(true); }
void TPrintWPTools::tmiKonsClick(ui::Component*) { m_MainED->SetPageLayout(true); }
void TPrintWPTools::tmiPrintPrewClick(ui::Component*) { runPreview(); }

void TPrintWPTools::tmiLinijkaClick(ui::Component*)
{
    // The menu mark is flipped first because both rulers take their visibility from it; this keeps
    // the mark and the two rulers in step.
    tmiLinijka->SetChecked(!tmiLinijka->Checked());
    WPRuler1->SetVisible(tmiLinijka->Checked());
    WPVertRuler1->SetVisible(tmiLinijka->Checked());
}


void TPrintWPTools::cbToolsChange(ui::Component*)
{
    const int i = cbTools->ItemIndex();
    // Item 0 is the resting position and inserts nothing; -1 means that no item is selected.
    if (i <= 0 || !macros_)
        return;
    // The macro text reaches the document through the clipboard, so it is inserted by the editor's
    // ordinary paste and the former clipboard contents are replaced.
    ui::Clipboard::SetAsText(macroCall(*macros_, i));
    m_MainED->Paste();
}

// The command need not move the cursor, so the selection event cannot be relied on to refresh the
// buttons. This handler and those for italics, underline and alignment therefore call
// showFormatting themselves, which sets each button from the editor's real state.
void TPrintWPTools::tbBoldClick(ui::Component*)
{
    m_MainED->ToggleBold();
    showFormatting();
}
void TPrintWPTools::tbItalicClick(ui::Component*)
{
    m_MainED->ToggleItalic();
    showFormatting();
}
void TPrintWPTools::tbUnderlineClick(ui::Component*)
{
    m_MainED->ToggleUnderline();
    showFormatting();
}
void TPrintWPTools::tbLeftClick(ui::Component*)
{
    m_MainED->SetParagraphAlignment(ui::Alignment::Left);
    showFormatting();
}
void TPrintWPTools::tbCenterClick(ui::Component*)
{
    m_MainED->SetParagraphAlignment(ui::Alignment::Center);
    showFormatting();
}
void TPrintWPTools::tbRightClick(ui::Component*)
{
    m_MainED->SetParagraphAlignment(ui::Alignment::Right);
    showFormatting();
}
void TPrintWPTools::tbJustifyClick(ui::Component*)
{
    // Justified text is requested as left alignment with the extra flag set; showFormatting
    // recognises it afterwards by the letter 'j'.
    m_MainED->SetParagraphAlignment(ui::Alignment::Left, true);
    showFormatting();
}

// ---------------------------------------------------------------- tool bar

void TPrintWPTools::listStyles()
{
    // Only the names are shown, in the order of Styles(). That order has to be kept, because
    // cbStyleChange turns the item's position back into a style. With no styles the box is
    // disabled.
    std::vector<std::string> names;
    for (const auto& [number, name] : m_MainED->Styles())
        names.push_back(name);
    cbStyle->SetItems(names);
    cbStyle->SetEnabled(!names.empty());
    showFormatting();
}

// Copies the formatting at the cursor into the tool bar and changes nothing in the document. It
// runs on each selection change and after commands, and has to tolerate a call during loading,
// before the controls are bound.
void TPrintWPTools::showFormatting()
{
    if (!cbStyle)
        return;   // the form is still being read
    cbFontName->SetCaption(m_MainED->FontName());
    cbFontSize->SetCaption(fontSizeText(m_MainED->FontSize()));
    cbColor->SetItemIndex(colorItem(m_MainED->TextColor()));
    // These two lists begin with a "no colour" item, so palette positions move up by one: no
    // colour gives 0, palette entry 1 gives item 2, and a colour outside the palette gives -1. The
    // text colour list has no such item and uses colorItem directly.
    auto colorList = [](std::optional<ui::Color> c) { return c ? (colorItem(*c) < 0 ? -1 : colorItem(*c) + 1) : 0; };
    cbBkColor->SetItemIndex(colorList(m_MainED->TextBackground()));
    cbParColor->SetItemIndex(colorList(m_MainED->ParagraphShading()));
    const auto styles = m_MainED->Styles();
    // A style's number is not its place in the list, so the place is searched for. A paragraph
    // whose style is not listed leaves the box with nothing selected.
    const auto style = std::find_if(styles.begin(), styles.end(),
                                    [&](const auto& st) { return st.first == m_MainED->ParagraphStyle(); });
    cbStyle->SetItemIndex(style == styles.end() ? -1 : int(style - styles.begin()));
    tbBold->SetDown(m_MainED->Bold());
    tbItalic->SetDown(m_MainED->Italic());
    tbUnderline->SetDown(m_MainED->Underline());
    const char align = m_MainED->ParagraphAlignment();
    tbLeft->SetDown(align == 'l');
    tbCenter->SetDown(align == 'c');
    tbRight->SetDown(align == 'r');
    tbJustify->SetDown(align == 'j');
    // List style 1 means bullets and 2 numbers, so at most one of the two buttons is down;
    // tbBulletsClick and tbNumbersClick use the same numbers, with 0 for no list.
    tbBullets->SetDown(m_MainED->ListStyle() == 1);
    tbNumbers->SetDown(m_MainED->ListStyle() == 2);
    tbProtect->SetDown(m_MainED->ParagraphProtected());
    tbKeep->SetDown(m_MainED->KeepTogether());
}

void TPrintWPTools::applyFontName()
{
    // An empty box or the name already in force is ignored, so just passing through the box does
    // not alter the document.
    if (!cbFontName->Caption().empty() && cbFontName->Caption() != m_MainED->FontName())
        m_MainED->SetFontName(cbFontName->Caption());
}

void TPrintWPTools::applyFontSize()
{
    // Only a size that differs from the one shown: leaving the box changes nothing by itself.
    const double size = fontSizeOf(cbFontSize->Caption());
    // Sizes are compared as shown, to the half point: with 11 in force, a typed 11.2 also reads
    // "11" and is not applied.
    if (size > 0 && fontSizeText(size) != fontSizeText(m_MainED->FontSize()))
        m_MainED->SetFontSize(size);
    // The box is rewritten from the editor in every case, so a text that is no size, such as
    // "abc", gives way to the size in force.
    cbFontSize->SetCaption(fontSizeText(m_MainED->FontSize()));
}

// A name or size picked from the list applies at once; a typed one with Enter or on
// leaving the box.
void TPrintWPTools::cbFontNameChange(ui::Component*)
{
    if (cbFontName->IndexOf(cbFontName->Caption()) >= 0)
        applyFontName();
}

void TPrintWPTools::cbFontNameExit(ui::Component*) { applyFontName(); }

void TPrintWPTools::cbFontSizeChange(ui::Component*)
{
    if (cbFontSize->IndexOf(cbFontSize->Caption()) >= 0)
        applyFontSize();
}

void TPrintWPTools::cbFontSizeExit(ui::Component*) { applyFontSize(); }

void TPrintWPTools::cbFontKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    if (key != ui::VK_RETURN)
        return;
    if (sender == cbFontName)
        applyFontName();
    else
        applyFontSize();
    // Moving the focus makes the box run its exit handler, which then finds the value already
    // applied. Clearing key marks Enter as used up, so it is not handled any further.
    m_MainED->SetFocus();
    key = 0;
}

void TPrintWPTools::cbColorChange(ui::Component*)
{
    const int i = cbColor->ItemIndex();
    // The index is -1 when the current colour is not in the palette; it must not reach the array.
    if (i >= 0 && i < kColorCount)
        m_MainED->SetTextColor(kColors[i]);
}

void TPrintWPTools::cbBkColorChange(ui::Component*)
{
    const int i = cbBkColor->ItemIndex();
    // Item 0 removes the background; the others lie one above their palette position, so item 1 is
    // kColors[0], black. This mirrors the shift made in showFormatting, and cbParColorChange does
    // the same for paragraph shading.
    if (i == 0)
        m_MainED->SetTextBackground(std::nullopt);
    else if (i > 0 && i <= kColorCount)
        m_MainED->SetTextBackground(kColors[i - 1]);
}

void TPrintWPTools::cbParColorChange(ui::Component*)
{
    const int i = cbParColor->ItemIndex();
    if (i == 0)
        m_MainED->SetParagraphShading(std::nullopt);
    else if (i > 0 && i <= kColorCount)
        m_MainED->SetParagraphShading(kColors[i - 1]);
}

void TPrintWPTools::cbStyleChange(ui::Component*)
{
    const auto styles = m_MainED->Styles();
    const int i = cbStyle->ItemIndex();
    // The style is applied by its number, found at the item's position in a freshly read list; the
    // bounds check covers both no selection and a list that has become shorter.
    if (i >= 0 && i < int(styles.size()))
        m_MainED->ApplyStyle(styles[std::size_t(i)].first);
    // A style can change the font and the paragraph settings together, so the whole tool bar is
    // read again.
    showFormatting();
}

void TPrintWPTools::tbNormalClick(ui::Component*) { m_MainED->SetNormal(); }

// A list button takes its list away from paragraphs that have it, else gives it.
void TPrintWPTools::tbBulletsClick(ui::Component*) { m_MainED->SetListStyle(m_MainED->ListStyle() == 1 ? 0 : 1); }
void TPrintWPTools::tbNumbersClick(ui::Component*) { m_MainED->SetListStyle(m_MainED->ListStyle() == 2 ? 0 : 2); }

void TPrintWPTools::tbLevelClick(ui::Component* sender)
{
    // One handler serves both level buttons: "tbNextLevel" moves by +1 and any other sender by -1.
    // A renamed button would therefore silently change direction.
    m_MainED->ChangeLevel(sender->Name() == "tbNextLevel" ? 1 : -1);
    WPRuler1->Invalidate();
}

void TPrintWPTools::tbProtectClick(ui::Component*)
{
    // The new state is the opposite of what the editor reports, not of how the button looks, so a
    // stale button cannot turn the command round. tbKeepClick works the same way.
    m_MainED->SetParagraphProtected(!m_MainED->ParagraphProtected());
    showFormatting();
}

void TPrintWPTools::tbKeepClick(ui::Component*)
{
    m_MainED->SetKeepTogether(!m_MainED->KeepTogether());
    showFormatting();
}

void TPrintWPTools::searchFinished() { mng::showMessageDlg("Wyszukiwanie zakończone", "Informacja", 'I', 0); }

void TPrintWPTools::tbFindClick(ui::Component*) { find_->Execute(); }
void TPrintWPTools::tbReplaceClick(ui::Component*) { replace_->Execute(); }

// The common route for the spin box, the zoom buttons and window activation. The zoom is read back
// from the editor, so the box shows the value really in force. It is written only when it differs,
// which ends the circle: at 90, a request for 100 sets the box to 100, and the setZoom(100) that
// this may start finds both equal.
void TPrintWPTools::setZoom(int percent)
{
    m_MainED->SetZoom(percent);
    if (wpZoom->Value() != m_MainED->Zoom())
        wpZoom->SetValue(m_MainED->Zoom());
    WPRuler1->Invalidate();
    WPVertRuler1->Invalidate();
}

// Steps count from the editor's zoom, not from the text in the box: 90 becomes 100 or 80.
void TPrintWPTools::tbZoomInClick(ui::Component*) { setZoom(m_MainED->Zoom() + 10); }
void TPrintWPTools::tbZoomOutClick(ui::Component*) { setZoom(m_MainED->Zoom() - 10); }

void TPrintWPTools::tbTableNewClick(ui::Component*)
{
    TwpTable dlg(this);
    if (dlg.ShowModal() == ui::mrOk)
        m_MainED->InsertTable(dlg.rows(), dlg.columns());
}

void TPrintWPTools::tbTableClick(ui::Component* sender)
{
    // The button's name selects the table command, so the names here must match those in the form;
    // a sender with another name does nothing.
    const std::string& n = sender->Name();
    if (n == "tbSelRow") m_MainED->SelectRow();
    else if (n == "tbSelCol") m_MainED->SelectColumn();
    else if (n == "tbInsRow") m_MainED->InsertRow();
    else if (n == "tbInsCol") m_MainED->InsertColumn();
    else if (n == "tbDelRow") m_MainED->DeleteRow();
    else if (n == "tbDelCol") m_MainED->DeleteColumn();
    else if (n == "tbCombine") m_MainED->CombineCells();
    else if (n == "tbSplit") m_MainED->SplitCells();
}

// Each line button turns its lines off when all of them are drawn, else on.
void TPrintWPTools::tbLinesClick(ui::Component* sender)
{
    const std::string& n = sender->Name();
    // Picks the group of lines by the button's name. Any name not listed falls through to all
    // lines, so a new line button needs its own entry here.
    const int lines = n == "tbLinesInner"   ? RichEditor::LinesInner
                      : n == "tbLinesOuter" ? RichEditor::LinesOuter
                      : n == "tbLineLeft"   ? RichEditor::LineLeft
                      : n == "tbLineRight"  ? RichEditor::LineRight
                      : n == "tbLineTop"    ? RichEditor::LineTop
                      : n == "tbLineBottom" ? RichEditor::LineBottom
                                            : RichEditor::LinesAll;
    m_MainED->SetTableLines(lines, !m_MainED->HasTableLines(lines));
}

}  // namespace prn
