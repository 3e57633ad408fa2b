#pragma once
// The demonstration form: data-aware edit, lookup combo, radio group with values and a grid
// over the fees, with a modal child. Controls: DemoForm.form, ChildForm.form.
#include "ui/DBGrid.h"
#include "ui/Form.h"

#include "data/DataSource.h"

namespace ui {
class Button;
class DBEdit;
class DBLookupComboBox;
class DBRadioGroup;
}  // namespace ui

namespace demo {

constexpr ui::Color kStripeLight = 0xFDFDFD;
constexpr ui::Color kStripeDark = 0xE9E9E9;

class ChildForm : public ui::Form {
public:
    explicit ChildForm(ui::Component* owner);
};

class DemoForm : public ui::Form {
public:
    DemoForm(data::DataSet& fees, data::DataSet& kinds);

    data::DataSource dsFees{"m_OplataDS"};
    data::DataSource dsKinds{"m_RodzajDS"};
    ui::DBEdit* edNazwa = nullptr;
    ui::DBLookupComboBox* cbRodzaj = nullptr;
    ui::DBRadioGroup* dbFormaWplaty = nullptr;
    ui::DBGrid* grid = nullptr;
    ui::Button* btChild = nullptr;
    int activations = 0;
    int drawnLight = 0;
    int drawnDark = 0;
    int lastChildResult = -1;

private:
    void FormActivate(ui::Component* sender);
    void btChildClick(ui::Component* sender);
    void gridDrawColumnCell(ui::Component* sender, const ui::Rect& r, int col, ui::Column& c, ui::GridDrawState st);
};

}  // namespace demo
