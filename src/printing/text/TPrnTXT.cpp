/*
 * Runs a text editing window built around one memo, which holds the document and its modified
 * flag. New, Open and closing first pass through askToSave, which may save through saveTo or, when
 * no file name is known, through saveAs. Printing sends the current lines to settings_ and then
 * copies the text to the target file; the preview works on its own copy and reports back whether
 * it saved. Printing, preview and printer setup all use settings_, which editWith sets before it
 * shows the window. Searching compares UTF-32 copies of the text and uses the positions found as
 * memo selections.
 */
#include "printing/text/TPrnTXT.h"

#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Files.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/formatki/TMessageDlg.h"
#include "print/FindDialog.h"
#include "printing/PrinterSetup.h"
#include "printing/text/DokText.h"
#include "printing/text/TPrevTXT.h"
#include "printing/text/TSetupTXT.h"
#include "ui/Action.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/Memo.h"
#include "ui/Menu.h"

VELMORA_FORM(TPrnTXT);

namespace prn {

namespace {

// Upper-casing replaces one code point by one code point, so the length stays the same and an
// index found in the folded copy also fits the unfolded text.
std::u32string folded(std::string_view text, bool matchCase)
{
    std::u32string s = core::toU32(text);
    if (!matchCase)
        for (char32_t& c : s)
            c = core::upperChar(c);
    return s;
}

}  // namespace

TPrnTXT::TPrnTXT(ui::Component* owner)
    : ui::Form(owner), finddNote(std::make_unique<FindDialog>(this)), rdNote(std::make_unique<ReplaceDialog>(this))
{
    // The binder ties names in the form description to the pointers and handlers here. The control
    // pointers are null until LoadForm has run, so code that touches the controls has to come
    // after it.
    ui::FormBinder b;
    b.member(mPrint, "mPrint")
        .member(alUndo, "alUndo")
        .member(alCut, "alCut")
        .member(alCopy, "alCopy")
        .member(mmDelete, "mmDelete")
        .member(mmWordWrap, "mmWordWrap")
        .member(odNote, "odNote")
        .member(sdNote, "sdNote")
        .handler("alNewExecute", this, &TPrnTXT::alNewExecute)
        .handler("alOpenExecute", this, &TPrnTXT::alOpenExecute)
        .handler("alSaveExecute", this, &TPrnTXT::alSaveExecute)
        .handler("mmSaveAsClick", this, &TPrnTXT::mmSaveAsClick)
        .handler("mmPrinterSetupClick", this, &TPrnTXT::mmPrinterSetupClick)
        .handler("alPreviewExecute", this, &TPrnTXT::alPreviewExecute)
        .handler("alPrintExecute", this, &TPrnTXT::alPrintExecute)
        .handler("alCloseExecute", this, &TPrnTXT::alCloseExecute)
        .handler("alUndoExecute", this, &TPrnTXT::alUndoExecute)
        .handler("alCutExecute", this, &TPrnTXT::alCutExecute)
        .handler("alCopyExecute", this, &TPrnTXT::alCopyExecute)
        .handler("alPasteExecute", this, &TPrnTXT::alPasteExecute)
        .handler("mmDeleteClick", this, &TPrnTXT::mmDeleteClick)
        .handler("alFindExecute", this, &TPrnTXT::alFindExecute)
        .handler("mmFindNextClick", this, &TPrnTXT::mmFindNextClick)
        .handler("mmReplaceClick", this, &TPrnTXT::mmReplaceClick)
        .handler("mmSelectAllClick", this, &TPrnTXT::mmSelectAllClick)
        .handler("mmTimeDateClick", this, &TPrnTXT::mmTimeDateClick)
        .handler("mmWordWrapClick", this, &TPrnTXT::mmWordWrapClick)
        .handler("mPrintChange", this, &TPrnTXT::mPrintChange)
        .handler("mPrintClick", this, &TPrnTXT::mPrintClick)
        .handler("mPrintKeyUp", this, &TPrnTXT::mPrintKeyUp)
        .handler("FormCloseQuery", this, &TPrnTXT::FormCloseQuery)
        .handler("FormResize", this, &TPrnTXT::FormResize);
    ui::LoadForm(*this, velmora_forms::TPrnTXT, b);

    finddNote->Options.Down = true;
    // The callbacks capture this; that holds because the form owns both dialogs through unique_ptr
    // members.
    finddNote->OnFind = [this](FindDialog& d) {
        if (!findNext(d.FindText, d.Options))
            finished();
    };
    rdNote->OnFind = [this](ReplaceDialog& d) {
        if (!findNext(d.FindText, d.Options))
            finished();
    };
    rdNote->OnReplace = [this](ReplaceDialog& d, bool all) { replace(d, all); };
    // Cut, Copy and Delete start disabled and are set again from the selection by mPrintClick.
    alCut->SetEnabled(false);
    alCopy->SetEnabled(false);
    mmDelete->SetEnabled(false);
    alUndo->SetEnabled(true);
}

// Defined here because the header only forward-declares FindDialog and ReplaceDialog, and
// unique_ptr needs the complete types to delete them.
TPrnTXT::~TPrnTXT() = default;

// ---------------------------------------------------------------- document

void TPrnTXT::loadFile(const std::string& path) { mPrint->SetCaption(dok::loadFile(path)); }

// Each line gets a line break, the last one too: "a" and "b" become "a\nb\n". An empty list gives
// an empty text.
void TPrnTXT::setLines(const core::StringList& lines)
{
    std::string t;
    for (const std::string& l : lines)
        t += l + "\n";
    mPrint->SetCaption(t);
}

std::string TPrnTXT::text() const { return mPrint->RawText(); }

core::StringList TPrnTXT::lines() const { return core::StringList(dok::linesOf(text())); }

void TPrnTXT::cursorToStart() { mPrint->SetSelection(0, 0); }

void TPrnTXT::setModified(bool on) { mPrint->SetModified(on); }

// Keeps the menu tick, the wrapping and the scroll bars in step. Wrapped lines need no horizontal
// bar. The settings are not written here; mmWordWrapClick does that.
void TPrnTXT::setWordWrap(bool on)
{
    mmWordWrap->SetChecked(on);
    mPrint->SetWordWrap(on);
    mPrint->SetScrollBars(on ? ui::ScrollBars::Vertical : ui::ScrollBars::Both);
}

// The settings must not be null, as they are read before the window shows. Only the pointer is
// kept, so the object has to live as long as the window can print or preview.
int TPrnTXT::editWith(PrinterSetup* settings)
{
    settings_ = settings;
    setWordWrap(settings_->getWordWrap());
    return ShowModal();
}

void TPrnTXT::captionFromFile() { SetCaption("Edycja dokumentu - " + core::ExtractFileName(fileName_)); }

// ---------------------------------------------------------------- saving

bool TPrnTXT::askToSave()
{
    if (!mPrint->Modified())
        return true;
    // Answer 2 stops the calling action and 6 saves first. Any other answer returns true with
    // nothing written, so the caller goes on and the edits are given up.
    const int answer = mng::showMessageDlg("Zapisać zmiany?", "Dane zostały zmodyfikowane", 'Q', 3);
    if (answer == 2)
        return false;
    // A save that did not write (dialog cancelled, write failed) keeps the edits: as Cancel.
    if (answer == 6)
        return saveTo(fileName_);
    return true;
}

// An empty name goes to saveAs, which calls back here with the name picked in the dialog. The
// modified flag is cleared only after a successful write, so after a failure askToSave will still
// ask.
bool TPrnTXT::saveTo(const std::string& name)
{
    if (name.empty())
        return saveAs();
    fileName_ = name;
    try
    {
        dok::saveFile(fileName_, text());
    }
    catch (...)
    {
        mng::Manager::getInstance().handleExceptionMsg("Błąd formatu DOK: Błąd podczas zapisywania pliku ");
        return false;
    }
    mPrint->SetModified(false);
    return true;
}

bool TPrnTXT::saveAs()
{
    if (!sdNote->Execute())
        return false;
    // saveTo takes over the name before it writes, so the caption is refreshed whatever the
    // result.
    const bool ok = saveTo(sdNote->FileName);
    captionFromFile();
    return ok;
}

void TPrnTXT::alSaveExecute(ui::Component*) { saveTo(fileName_); }

void TPrnTXT::mmSaveAsClick(ui::Component*) { saveAs(); }

void TPrnTXT::alNewExecute(ui::Component*)
{
    if (!askToSave())
        return;
    mPrint->Clear();
    // The flag is reset after the text is cleared, since mPrintChange rewrites it whenever it
    // runs.
    mPrint->SetModified(false);
    fileName_.clear();
    SetCaption("Nowy dokument");
}

void TPrnTXT::alOpenExecute(ui::Component*)
{
    if (!askToSave())
        return;
    if (!odNote->Execute())
        return;
    // The file name and caption change only after loading returns; if loadFile throws, fileName_
    // still names the earlier document.
    loadFile(odNote->FileName);
    mPrint->SetModified(false);
    fileName_ = odNote->FileName;
    captionFromFile();
}

void TPrnTXT::FormCloseQuery(ui::Component*, bool& canClose) { canClose = askToSave(); }

void TPrnTXT::alCloseExecute(ui::Component*) { Close(); }

// ---------------------------------------------------------------- printing

void TPrnTXT::mmPrinterSetupClick(ui::Component*)
{
    TSetupTXT dlg;
    // Passing false selects the short layout without the system printer. The dialog edits the same
    // settings object that printing uses.
    dlg.execute(settings_, false);
}

void TPrnTXT::alPreviewExecute(ui::Component*)
{
    try
    {
        TPrevTXT preview;
        preview.setText(text());
        preview.cursorToStart();
        preview.setTargetFile(targetFile_);
        preview.previewWith(settings_);
        // The preview can only raise saved_; closing it without saving does not undo an earlier
        // save.
        if (preview.isSaved())
            saved_ = true;
    }
    catch (...)
    {
        mng::Manager::getInstance().handleExceptionMsg("Błąd formatu DOK: Błąd podczas tworzenia aplikacji ");
    }
}

// Writes a copy only: fileName_ and the modified flag stay as they are, so closing still asks
// about unsaved edits. A failed write is reported and leaves saved_ unchanged.
void TPrnTXT::saveToTarget()
{
    if (targetFile_.empty())
        return;
    try
    {
        dok::saveFile(targetFile_, text());
        saved_ = true;
    }
    catch (...)
    {
        mng::Manager::getInstance().handleExceptionEx(
            "Błąd formatu DOK: Błąd podczas zapisywania pliku " + targetFile_, "", true);
    }
}

void TPrnTXT::alPrintExecute(ui::Component*)
{
    // The lines come from the memo, so edits not yet saved are printed too. The target copy is
    // written only once printLines has returned.
    settings_->printLines(lines());
    saveToTarget();
}

// ---------------------------------------------------------------- editing

void TPrnTXT::alUndoExecute(ui::Component*) { mPrint->Undo(); }
void TPrnTXT::alCutExecute(ui::Component*) { mPrint->CutToClipboard(); }
void TPrnTXT::alCopyExecute(ui::Component*) { mPrint->CopyToClipboard(); }
void TPrnTXT::alPasteExecute(ui::Component*) { mPrint->PasteFromClipboard(); }
void TPrnTXT::mmDeleteClick(ui::Component*) { mPrint->SetSelText(""); }
void TPrnTXT::mmSelectAllClick(ui::Component*) { mPrint->SelectAll(); }

void TPrnTXT::mmTimeDateClick(ui::Component*) { mPrint->SetSelText(core::DateTimeToStr(core::Now())); }

void TPrnTXT::mmWordWrapClick(ui::Component*)
{
    const bool on = !mmWordWrap->Checked();
    setWordWrap(on);
    // The menu can be used without editWith having set the settings, hence the test. Storing the
    // choice lets the next editWith with these settings open with the same wrapping.
    if (settings_)
        settings_->setWordWrap(on);
}

void TPrnTXT::mPrintChange(ui::Component*)
{
    alUndo->SetEnabled(mPrint->CanUndo());
    // The flag is recomputed from the undo state on each change, so code that loads new text as
    // unmodified must reset the flag afterwards.
    mPrint->SetModified(mPrint->CanUndo());
}

void TPrnTXT::mPrintClick(ui::Component*)
{
    const bool any = mPrint->SelLength() > 0;
    alCut->SetEnabled(any);
    alCopy->SetEnabled(any);
    mmDelete->SetEnabled(any);
}

// The selection can also change from the keyboard, so key releases refresh the same three
// commands.
void TPrnTXT::mPrintKeyUp(ui::Component* sender, int&, ui::ShiftState) { mPrintClick(sender); }

void TPrnTXT::FormResize(ui::Component*)
{
    mPrint->Invalidate();
    Invalidate();
}

// ---------------------------------------------------------------- find and replace

void TPrnTXT::finished() { mng::showMessageDlg("Wyszukiwanie zakończone", "Informacja", 'I', 0); }

// Searches forward from the end of the selection and does not wrap round. In "abcabc" with the
// first "abc" selected, the search starts at 3 and selects 3 to 6; the next call starts at 6,
// finds nothing and returns false with the selection unchanged.
bool TPrnTXT::findNext(const std::string& what, const FindOptions& options)
{
    const std::u32string all = folded(text(), options.MatchCase);
    const std::u32string key = folded(what, options.MatchCase);
    const std::size_t start = std::size_t(mPrint->SelStart() + mPrint->SelLength());
    // An empty key would match right at the start position without selecting anything, so it
    // counts as not found.
    if (key.empty() || start > all.size())
        return false;
    const std::size_t k = all.find(key, start);
    if (k == std::u32string::npos)
        return false;
    mPrint->SetFocus();
    mPrint->SetSelection(int(k), int(key.size()));
    return true;
}

void TPrnTXT::alFindExecute(ui::Component*) { finddNote->Execute(); }

void TPrnTXT::mmFindNextClick(ui::Component*)
{
    if (!findNext(finddNote->FindText, finddNote->Options))
        finished();
}

void TPrnTXT::mmReplaceClick(ui::Component*) { rdNote->Execute(); }

// Replaces only when the selection already equals the search text under the same case rule as
// findNext. Otherwise the call just selects the next match, and a further call can replace it.
void TPrnTXT::replace(ReplaceDialog& dlg, bool all)
{
    const auto matches = [&] {
        const std::string sel = mPrint->SelText();
        return !sel.empty() && folded(sel, dlg.Options.MatchCase) == folded(dlg.FindText, dlg.Options.MatchCase);
    };
    if (!matches())
    {
        if (!findNext(dlg.FindText, dlg.Options))
            finished();
        return;
    }
    mPrint->SetSelText(dlg.ReplaceText);
    if (!all)
        return;
    // Relies on the caret standing behind the inserted text: when "a" becomes "aa", a search from
    // before it would find the replacement again and never end.
    while (findNext(dlg.FindText, dlg.Options))
        mPrint->SetSelText(dlg.ReplaceText);
    finished();
}

}  // namespace prn
