#include "ui/FontDialog.h"

#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/SpinEdit.h"
#include "ui/detail/QtBridge.h"

#include <QFontDatabase>

namespace ui {

bool FontDialog::Execute()
{
    Form f;
    f.SetName("FontDialog");
    f.SetCaption("Czcionka");
    f.SetBorderStyle(BorderStyle::Dialog);
    f.SetPosition(Position::OwnerFormCenter);
    f.SetClientSize(300, 150);
    auto* l1 = new Label(&f, &f);
    l1->SetCaption("Czcionka:");
    l1->SetBounds(10, 12, 70, 15);
    auto* name = new ComboBox(&f, &f);
    name->SetName("cbFontName");
    name->SetStyle(ComboStyle::DropDownList);
    for (const QString& fam : QFontDatabase::families())
        name->AddItem(detail::ss(fam));
    name->SetBounds(90, 10, 200, 21);
    name->SetItemIndex(name->IndexOf(Font.Name));
    auto* l2 = new Label(&f, &f);
    l2->SetCaption("Rozmiar:");
    l2->SetBounds(10, 42, 70, 15);
    auto* size = new SpinEdit(&f, &f);
    size->SetName("seSize");
    size->SetRange(4, 72);
    size->SetValue(Font.Size);
    size->SetBounds(90, 40, 60, 21);
    auto* bold = new CheckBox(&f, &f);
    bold->SetName("cbBold");
    bold->SetCaption("Pogrubiona");
    bold->SetChecked(Font.Bold);
    bold->SetBounds(90, 68, 100, 17);
    auto* italic = new CheckBox(&f, &f);
    italic->SetName("cbItalic");
    italic->SetCaption("Kursywa");
    italic->SetChecked(Font.Italic);
    italic->SetBounds(190, 68, 100, 17);
    auto* ok = new Button(&f, &f);
    ok->SetName("bbOk");
    ok->SetKind(ButtonKind::OK);
    ok->SetBounds(110, 112, 85, 27);
    auto* cancel = new Button(&f, &f);
    cancel->SetName("bbCancel");
    cancel->SetKind(ButtonKind::Cancel);
    cancel->SetBounds(205, 112, 85, 27);
    if (f.ShowModal() != mrOk)
        return false;
    if (name->ItemIndex() >= 0)
        Font.Name = name->Text();
    Font.Size = size->Value();
    Font.Bold = bold->Checked();
    Font.Italic = italic->Checked();
    return true;
}

}  // namespace ui
