#include "ui/FontDialog.h"

#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/FormLoader.h"
#include "ui/SpinEdit.h"
#include "ui/detail/QtBridge.h"

#include <QFontDatabase>

VELMORA_FORM(FontForm);

namespace ui {

FontForm::FontForm(Component* owner) : Form(owner)
{
    FormBinder b;
    b.member(cbFontName, "cbFontName").member(seSize, "seSize").member(cbBold, "cbBold").member(cbItalic, "cbItalic");
    LoadForm(*this, velmora_forms::FontForm, b);
    for (const QString& fam : QFontDatabase::families())
        cbFontName->AddItem(detail::ss(fam));
}

bool FontDialog::Execute()
{
    FontForm f;
    f.cbFontName->SetItemIndex(f.cbFontName->IndexOf(Font.Name));
    f.seSize->SetValue(Font.Size);
    f.cbBold->SetChecked(Font.Bold);
    f.cbItalic->SetChecked(Font.Italic);
    if (f.ShowModal() != mrOk)
        return false;
    if (f.cbFontName->ItemIndex() >= 0)
        Font.Name = f.cbFontName->Text();
    Font.Size = f.seSize->Value();
    Font.Bold = f.cbBold->Checked();
    Font.Italic = f.cbItalic->Checked();
    return true;
}

}  // namespace ui
