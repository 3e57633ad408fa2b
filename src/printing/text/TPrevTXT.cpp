#include "printing/text/TPrevTXT.h"

#include "manager/Manager.h"
#include "printing/PrinterSetup.h"
#include "printing/text/DokText.h"
#include "printing/text/TSetupTXT.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Memo.h"

VELMORA_FORM(TPrevTXT);

namespace prn {

TPrevTXT::TPrevTXT(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(mPreview, "mPreview")
        .member(tbPrint, "tbPrint")
        .handler("tbCloseClick", this, &TPrevTXT::tbCloseClick)
        .handler("tbPrintClick", this, &TPrevTXT::tbPrintClick)
        .handler("tbPrnSetupClick", this, &TPrevTXT::tbPrnSetupClick)
        .handler("FormResize", this, &TPrevTXT::FormResize);
    ui::LoadForm(*this, velmora_forms::TPrevTXT, b);
}

void TPrevTXT::loadFile(const std::string& path) { mPreview->SetCaption(dok::loadFile(path)); }

void TPrevTXT::setLines(const core::StringList& lines)
{
    std::string t;
    for (const std::string& l : lines)
        t += l + "\n";
    mPreview->SetCaption(t);
}

void TPrevTXT::setText(const std::string& text) { mPreview->SetCaption(text); }

std::string TPrevTXT::text() const { return mPreview->RawText(); }

core::StringList TPrevTXT::lines() const { return core::StringList(dok::linesOf(text())); }

void TPrevTXT::cursorToStart() { mPreview->SetSelection(0, 0); }

void TPrevTXT::setWordWrap(bool on)
{
    wrap_ = on;
    mPreview->SetWordWrap(on);
    mPreview->SetScrollBars(on ? ui::ScrollBars::Vertical : ui::ScrollBars::Both);
}

void TPrevTXT::takeSettings(PrinterSetup* settings)
{
    settings_ = settings;
    setWordWrap(settings_->getWordWrap());
}

void TPrevTXT::printWith(PrinterSetup* settings)
{
    takeSettings(settings);
    tbPrint->Click();
}

int TPrevTXT::previewWith(PrinterSetup* settings)
{
    takeSettings(settings);
    return ShowModal();
}

void TPrevTXT::tbCloseClick(ui::Component*) { Close(); }

void TPrevTXT::tbPrintClick(ui::Component*)
{
    const core::StringList l = lines();
    settings_->printLines(l);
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

void TPrevTXT::tbPrnSetupClick(ui::Component*)
{
    TSetupTXT dlg;
    dlg.execute(settings_, false);
}

void TPrevTXT::FormResize(ui::Component*)
{
    mPreview->Invalidate();
    Invalidate();
}

}  // namespace prn
