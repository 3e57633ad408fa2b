#include "print/PrinterSetupDialog.h"

#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

#include <algorithm>

namespace prn {

bool PrinterSetupDialog::Execute()
{
    ui::Form f;
    f.SetName("PrinterSetupDialog");
    f.SetCaption("Ustawienia drukarki");
    f.SetBorderStyle(ui::BorderStyle::Dialog);
    f.SetPosition(ui::Position::OwnerFormCenter);
    f.SetClientSize(420, 255);
    auto label = [&f](const char* text, int x, int y, int w) {
        auto* l = new ui::Label(&f, &f);
        l->SetCaption(text);
        l->SetBounds(x, y, w, 17);
    };
    label("Drukarka:", 12, 15, 80);
    auto* printer = new ui::ComboBox(&f, &f);
    printer->SetName("cbPrinter");
    printer->SetStyle(ui::ComboStyle::DropDownList);
    const std::vector<std::string> printers = Printer::Printers();
    if (printers.empty())
        printer->AddItem("(brak zainstalowanych drukarek)");
    for (const std::string& p : printers)
        printer->AddItem(p);
    const std::string current = PrinterName.empty() ? Printer::DefaultPrinter() : PrinterName;
    printer->SetItemIndex(std::max(0, printer->IndexOf(current)));
    printer->SetBounds(100, 12, 305, 22);

    auto* orientation = new ui::RadioGroup(&f, &f);
    orientation->SetName("rgOrientation");
    orientation->SetCaption("Orientacja");
    orientation->SetItems({"Pionowa", "Pozioma"});
    orientation->SetItemIndex(Landscape ? 1 : 0);
    orientation->SetBounds(12, 45, 190, 75);

    label("Liczba kopii:", 220, 55, 90);
    auto* copies = new ui::SpinEdit(&f, &f);
    copies->SetName("seCopies");
    copies->SetRange(1, 999);
    copies->SetValue(Copies);
    copies->SetBounds(320, 52, 85, 22);
    label("Druk:", 220, 90, 50);
    auto* duplex = new ui::ComboBox(&f, &f);
    duplex->SetName("cbDuplex");
    duplex->SetStyle(ui::ComboStyle::DropDownList);
    duplex->SetItems({"Druk jednostronny", "Duplex wertykalny", "Duplex horyzontalny"});
    duplex->SetItemIndex(int(DuplexMode));
    duplex->SetBounds(260, 87, 145, 22);

    auto* range = new ui::RadioGroup(&f, &f);
    range->SetName("rgRange");
    range->SetCaption("Zakres stron");
    range->SetItems({"Wszystkie", "Strony od - do"});
    range->SetItemIndex(AllPages ? 0 : 1);
    range->SetBounds(12, 130, 190, 75);
    label("Od:", 220, 150, 30);
    auto* from = new ui::SpinEdit(&f, &f);
    from->SetName("seFrom");
    from->SetRange(1, std::max(1, MaxPage));
    from->SetValue(FromPage);
    from->SetBounds(250, 147, 60, 22);
    label("Do:", 320, 150, 30);
    auto* to = new ui::SpinEdit(&f, &f);
    to->SetName("seTo");
    to->SetRange(1, std::max(1, MaxPage));
    to->SetValue(MaxPage > 0 ? std::clamp(ToPage, 1, MaxPage) : ToPage);
    to->SetBounds(345, 147, 60, 22);
    if (MaxPage <= 0)
    {
        range->SetEnabled(false);
        from->SetEnabled(false);
        to->SetEnabled(false);
    }

    auto* ok = new ui::Button(&f, &f);
    ok->SetName("bbOk");
    ok->SetKind(ui::ButtonKind::OK);
    ok->SetBounds(225, 218, 85, 27);
    auto* cancel = new ui::Button(&f, &f);
    cancel->SetName("bbCancel");
    cancel->SetKind(ui::ButtonKind::Cancel);
    cancel->SetBounds(320, 218, 85, 27);
    if (f.ShowModal() != ui::mrOk)
        return false;
    PrinterName = printers.empty() ? std::string() : printer->Text();
    Landscape = orientation->ItemIndex() == 1;
    Copies = copies->Value();
    DuplexMode = Duplex(std::max(0, duplex->ItemIndex()));
    AllPages = MaxPage <= 0 || range->ItemIndex() != 1;
    FromPage = std::min(from->Value(), to->Value());
    ToPage = std::max(from->Value(), to->Value());
    return true;
}

}  // namespace prn
