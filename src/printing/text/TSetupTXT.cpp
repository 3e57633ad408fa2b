/*
 * Moves text-printer settings between a PrinterSetup and the controls of a dialog. Showing the
 * form fills the controls from setup_, and bbCloseClick copies them back and then saves, so setup_
 * has to be set first, by execute or setSetup. The system printer is kept apart from this: it
 * lives in one value shared by all instances and changes as soon as another is picked. While code
 * fills the controls, loading_ keeps the change handlers from reacting as if the operator had
 * typed.
 */
#include "printing/text/TSetupTXT.h"

#include "core/Text.h"
#include "print/Printer.h"
#include "print/PrinterSetupDialog.h"
#include "printing/PrinterSetup.h"
#include "printing/text/VkorPrinters.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"
#include "utils/forms/TfmOpenDir.h"

VELMORA_FORM(TSetupTXT);

namespace prn {

namespace {

// The default printer is asked for once, on first use. The reference lets callers assign a new
// choice, which then lasts until the program ends.
std::string& chosenWindowsPrinter()
{
    static std::string name = Printer::DefaultPrinter();
    return name;
}

// Returns the first match, or -1, which the callers pass on to the combo box as "nothing
// selected".
int indexIgnoringCase(const std::vector<std::string>& items, const std::string& name)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (core::SameText(items[i], name))
            return int(i);
    return -1;
}

}  // namespace

std::string TSetupTXT::currentWindowsPrinter() { return chosenWindowsPrinter(); }

TSetupTXT::TSetupTXT(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(gbLptPrinter, "gbLptPrinter")
        .member(gbWinPrinter, "gbWinPrinter")
        .member(edSetupFile, "edSetupFile")
        .member(cbLptPrns, "cbLptPrns")
        .member(cbPortNo, "cbPortNo")
        .member(edPrnFile, "edPrnFile")
        .member(cbPrnCodePg, "cbPrnCodePg")
        .member(rgPage, "rgPage")
        .member(rgLPI, "rgLPI")
        .member(rgCPI, "rgCPI")
        .member(cbWinPrinters, "cbWinPrinters")
        .member(edTempDir, "edTempDir")
        .member(odgSetupFile, "odgSetupFile")
        .handler("FormShow", this, &TSetupTXT::FormShow)
        .handler("edSetupFileChange", this, &TSetupTXT::edSetupFileChange)
        .handler("cbWinPrintersChange", this, &TSetupTXT::cbWinPrintersChange)
        .handler("sbSetupFileClick", this, &TSetupTXT::sbSetupFileClick)
        .handler("sbPrnSetupClick", this, &TSetupTXT::sbPrnSetupClick)
        .handler("sbTempDirClick", this, &TSetupTXT::sbTempDirClick)
        .handler("bbCloseClick", this, &TSetupTXT::bbCloseClick)
        .handler("on_key_press", this, &TSetupTXT::on_key_press);
    ui::LoadForm(*this, velmora_forms::TSetupTXT, b);

    // Without the flag, setting the index could run cbWinPrintersChange and be taken for a choice
    // by the operator.
    loading_ = true;
    winPrinters_ = Printer::Printers();
    cbWinPrinters->SetItems(winPrinters_);
    cbWinPrinters->SetItemIndex(indexIgnoringCase(winPrinters_, chosenWindowsPrinter()));
    loading_ = false;
}

// Hiding the system printer group moves the LPT group up by 116 (124 to 8) and shortens the form
// by the same 116 (482 to 366). Change these numbers together.
void TSetupTXT::arrange(bool showWindowsPrinter)
{
    gbWinPrinter->SetVisible(showWindowsPrinter);
    gbLptPrinter->SetTop(showWindowsPrinter ? 124 : 8);
    SetHeight(showWindowsPrinter ? 482 : 366);
}

int TSetupTXT::execute(PrinterSetup* setup, bool showWindowsPrinter)
{
    arrange(showWindowsPrinter);
    // Set before ShowModal, because FormShow loads the controls from it.
    setup_ = setup;
    return ShowModal();
}

void TSetupTXT::FormShow(ui::Component*) { loadFromSetup(); }

void TSetupTXT::loadFromSetup()
{
    if (!setup_)
        return;
    loading_ = true;
    edTempDir->SetCaption(setup_->getTempDir());
    rgPage->SetItemIndex(setup_->getPortrait() ? 0 : 1);
    // Two choices only: 56 is the first item, and any other value shows as the second, which
    // storeToSetup writes back as 54.
    rgLPI->SetItemIndex(setup_->getLinesPerInch() == 56 ? 0 : 1);
    // The setting counts from 1 and the radio items from 0; storeToSetup adds the 1 back.
    rgCPI->SetItemIndex(PrinterSetup::normalizeCharsPerInch(setup_->getCharsPerInch()) - 1);
    edSetupFile->SetCaption(setup_->getPrnDefsFile());
    edPrnFile->SetCaption(setup_->getOutputFile());
    cbPortNo->SetItemIndex(PrinterSetup::normalizePort(setup_->getPort()));
    cbPrnCodePg->SetItemIndex(PrinterSetup::normalizeCodePage(setup_->getOutputCodePage()));
    // Has to stay the last step: fillLptPrinters clears loading_ at its end, which also ends the
    // loading begun above.
    fillLptPrinters(setup_->getPrnDefsFile(), setup_->getLptPrnName());
}

// Rebuilds the model list from the definition file. An empty file name leaves the list empty; an
// empty or unlisted printer name leaves nothing selected.
void TSetupTXT::fillLptPrinters(const std::string& fileName, const std::string& printerName)
{
    loading_ = true;
    cbLptPrns->ClearItems();
    if (!fileName.empty())
    {
        const vkor_printers list(fileName);
        const std::vector<std::string> names = list.names();
        cbLptPrns->SetItems(names);
        cbLptPrns->SetItemIndex(printerName.empty() ? -1 : indexIgnoringCase(names, printerName));
    }
    loading_ = false;
}

void TSetupTXT::edSetupFileChange(ui::Component*)
{
    if (loading_ || !setup_)
        return;
    // The path is compared with the stored one, ignoring case. The current model name is passed
    // along, so it stays selected if the other file lists it too.
    if (!core::SameText(edSetupFile->Caption(), setup_->getPrnDefsFile()))
        fillLptPrinters(edSetupFile->Caption(), cbLptPrns->Caption());
}

// An unknown name clears the selection in the list but keeps the printer chosen before. A known
// one is stored in the spelling of the system list.
void TSetupTXT::selectWindowsPrinter(const std::string& name)
{
    loading_ = true;
    const int i = indexIgnoringCase(winPrinters_, name);
    if (i >= 0)
        chosenWindowsPrinter() = winPrinters_[std::size_t(i)];
    cbWinPrinters->SetItemIndex(i);
    loading_ = false;
}

void TSetupTXT::cbWinPrintersChange(ui::Component*)
{
    if (!loading_)
        selectWindowsPrinter(cbWinPrinters->Caption());
}

void TSetupTXT::sbPrnSetupClick(ui::Component*)
{
    PrinterSetupDialog dlg(this);
    dlg.PrinterName = chosenWindowsPrinter();
    if (dlg.Execute() && !dlg.PrinterName.empty())
        chosenWindowsPrinter() = dlg.PrinterName;
    loading_ = true;
    // The dialog may return a printer missing from the list read at construction; the choice still
    // holds, and the combo box then shows nothing selected.
    cbWinPrinters->SetItemIndex(indexIgnoringCase(winPrinters_, chosenWindowsPrinter()));
    loading_ = false;
}

void TSetupTXT::sbSetupFileClick(ui::Component*)
{
    if (odgSetupFile->Execute())
        edSetupFile->SetCaption(odgSetupFile->FileName);
}

void TSetupTXT::sbTempDirClick(ui::Component*)
{
    edTempDir->SetCaption(kyutils::chooseFolder(edTempDir->Caption(), false));
}

void TSetupTXT::on_key_press(ui::Component* sender, char32_t& key)
{
    if (key != U'\r')
        return;
    // Enter moves to the next control, and zeroing the key marks it as used up.
    key = 0;
    SelectNext(dynamic_cast<ui::Control*>(sender), true, true);
}

void TSetupTXT::bbCloseClick(ui::Component*)
{
    // The controls are copied before save, so that the settings file gets the new values.
    storeToSetup();
    if (setup_)
        setup_->save();
    SetModalResult(ui::mrOk);
}

void TSetupTXT::storeToSetup()
{
    if (!setup_)
        return;
    loading_ = true;
    setup_->setTempDir(edTempDir->Caption());
    setup_->setPortrait(rgPage->ItemIndex() == 0);
    setup_->setLinesPerInch(rgLPI->ItemIndex() == 0 ? 56 : 54);
    setup_->setCharsPerInch(PrinterSetup::normalizeCharsPerInch(rgCPI->ItemIndex() + 1));
    setup_->setPort(PrinterSetup::normalizePort(cbPortNo->ItemIndex()));
    setup_->setPrnDefsFile(edSetupFile->Caption());
    setup_->setLptPrnName(cbLptPrns->Caption());
    setup_->setOutputFile(edPrnFile->Caption());
    setup_->setOutputCodePage(PrinterSetup::normalizeCodePage(cbPrnCodePg->ItemIndex()));
    loading_ = false;
}

}  // namespace prn
