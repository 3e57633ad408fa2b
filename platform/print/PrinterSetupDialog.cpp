/*
 * Lets the user choose the printer, orientation, copies, duplex and page range in a modal form.
 * Execute fills the controls from the dialog's fields and writes them back only after OK, so
 * cancelling leaves the caller's values as they were.
 */
#include "print/PrinterSetupDialog.h"

#include "ui/ComboBox.h"
#include "ui/FormLoader.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

#include <algorithm>

VELMORA_FORM(PrinterSetupForm);

namespace prn {

PrinterSetupForm::PrinterSetupForm(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(cbPrinter, "cbPrinter")
        .member(rgOrientation, "rgOrientation")
        .member(seCopies, "seCopies")
        .member(cbDuplex, "cbDuplex")
        .member(rgRange, "rgRange")
        .member(seFrom, "seFrom")
        .member(seTo, "seTo");
    ui::LoadForm(*this, velmora_forms::PrinterSetupForm, b);
}

bool PrinterSetupDialog::Execute()
{
    PrinterSetupForm f;
    const std::vector<std::string> printers = Printer::Printers();
    if (printers.empty())
        f.cbPrinter->AddItem("(brak zainstalowanych drukarek)");
    for (const std::string& p : printers)
        f.cbPrinter->AddItem(p);
    const std::string current = PrinterName.empty() ? Printer::DefaultPrinter() : PrinterName;
    // A printer that is no longer installed is not found, and the first entry is selected instead.
    f.cbPrinter->SetItemIndex(std::max(0, f.cbPrinter->IndexOf(current)));
    f.rgOrientation->SetItemIndex(Landscape ? 1 : 0);
    f.seCopies->SetValue(Copies);
    f.cbDuplex->SetItemIndex(int(DuplexMode));
    f.rgRange->SetItemIndex(AllPages ? 0 : 1);
    // The upper bound is at least 1 even when there are no pages, which keeps the range valid.
    f.seFrom->SetRange(1, std::max(1, MaxPage));
    f.seFrom->SetValue(FromPage);
    f.seTo->SetRange(1, std::max(1, MaxPage));
    f.seTo->SetValue(MaxPage > 0 ? std::clamp(ToPage, 1, MaxPage) : ToPage);
    if (MaxPage <= 0)
    {
        f.rgRange->SetEnabled(false);
        f.seFrom->SetEnabled(false);
        f.seTo->SetEnabled(false);
    }
    if (f.ShowModal() != ui::mrOk)
        return false;
    // The placeholder entry must not be taken for a printer name.
    PrinterName = printers.empty() ? std::string() : f.cbPrinter->Text();
    Landscape = f.rgOrientation->ItemIndex() == 1;
    Copies = f.seCopies->Value();
    DuplexMode = Duplex(std::max(0, f.cbDuplex->ItemIndex()));
    AllPages = MaxPage <= 0 || f.rgRange->ItemIndex() != 1;
    // A range entered backwards is put in order: 7 to 3 becomes 3 to 7.
    FromPage = std::min(f.seFrom->Value(), f.seTo->Value());
    ToPage = std::max(f.seFrom->Value(), f.seTo->Value());
    return true;
}

}  // namespace prn
