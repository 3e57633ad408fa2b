#include "DemoForm.h"

#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBRadioGroup.h"
#include "ui/FormLoader.h"

VELMORA_FORM(ChildForm);
VELMORA_FORM(DemoForm);

namespace demo {

ChildForm::ChildForm(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::ChildForm, b);
}

DemoForm::DemoForm(data::DataSet& fees, data::DataSet& kinds) : ui::Form(nullptr)
{
    dsFees.SetDataSet(&fees);
    dsKinds.SetDataSet(&kinds);
    ui::FormBinder b;
    b.source("dsFees", &dsFees)
        .source("dsKinds", &dsKinds)
        .member(edNazwa, "m_NazwiskoTE")
        .member(cbRodzaj, "cbRodzaj")
        .member(dbFormaWplaty, "dbFormaWplaty")
        .member(grid, "dbgOplaty")
        .member(btChild, "btZapiszWielokrotnie")
        .handler("FormActivate", this, &DemoForm::FormActivate)
        .handler("btChildClick", this, &DemoForm::btChildClick)
        .handler("gridDrawColumnCell", this, &DemoForm::gridDrawColumnCell);
    ui::LoadForm(*this, velmora_forms::DemoForm, b);
}

void DemoForm::FormActivate(ui::Component*) { ++activations; }

void DemoForm::btChildClick(ui::Component*)
{
    ChildForm child(this);
    lastChildResult = child.ShowModal();
}

void DemoForm::gridDrawColumnCell(ui::Component*, const ui::Rect& r, int col, ui::Column& c, ui::GridDrawState st)
{
    ui::Canvas& cv = grid->GetCanvas();
    if (!(st & ui::gdSelected))
    {
        const bool odd = grid->DrawingRow() % 2 == 1;
        cv.Brush.Color = odd ? kStripeDark : kStripeLight;
        ++(odd ? drawnDark : drawnLight);
    }
    grid->DefaultDrawColumnCell(r, col, c, st);
}

}  // namespace demo
