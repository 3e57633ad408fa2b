/*
 * Assembles a complete data-entry window in code: controls in a top panel and a grid below all
 * work on the same fees dataset through one DataSource, so moving in one moves the others. A
 * second source supplies the list of kinds. The button opens a modal child and keeps its result,
 * and public counters and control pointers let outside code drive the form and observe it.
 */
#pragma once
// The demonstration form: data-aware edit, lookup combo, radio group with values and a grid
// over the fees, with a modal child.
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBNavigator.h"
#include "ui/DBRadioGroup.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"

#include "data/DataSource.h"

namespace demo {
using namespace ui;

constexpr Color kStripeLight = 0xFDFDFD;
constexpr Color kStripeDark = 0xE9E9E9;

// The button closes the form by its ModalResult alone, without a click handler, and ShowModal
// returns mrOk. Its left edge of 105 centres it: (300 - 90) / 2.
class ChildForm : public Form {
public:
    explicit ChildForm(Component* owner) : Form(owner)
    {
        SetName("T_ChildFRM");
        SetCaption("Wielokrotna rejestracja opłaty");
        SetPosition(Position::OwnerFormCenter);
        SetBorderStyle(BorderStyle::Dialog);
        SetClientSize(300, 90);
        auto* ok = new Button(this, this);
        ok->SetName("BitBtn1");
        ok->SetCaption("Gotowe");
        ok->ModalResult = mrOk;
        ok->SetBounds(105, 50, 90, 27);
    }
};

class DemoForm : public Form {
public:
    data::DataSource dsFees{"m_OplataDS"};
    data::DataSource dsKinds{"m_RodzajDS"};
    DBEdit* edNazwa;
    DBLookupComboBox* cbRodzaj;
    DBRadioGroup* dbFormaWplaty;
    DBGrid* grid;
    Button* btChild;
    int activations = 0;
    // Counts cells painted in each stripe colour, not rows: a fully drawn unselected row of four
    // columns adds 4.
    int drawnLight = 0;
    int drawnDark = 0;

    // The datasets are only referenced, so the caller must keep them alive as long as the form is
    // in use.
    DemoForm(data::DataSet& fees, data::DataSet& kinds) : Form(nullptr)
    {
        SetName("T_DemoFRM");
        SetCaption("Rejestrowanie nowej opłaty");
        SetPosition(Position::ScreenCenter);
        SetClientSize(640, 480);
        KeyPreview = true;
        EnterAsTab = true;
        dsFees.SetDataSet(&fees);
        dsKinds.SetDataSet(&kinds);
        OnActivate = [this](Component*) { ++activations; };

        auto* top = new Panel(this, this);
        top->SetName("paTop");
        top->SetAlign(Align::Top);
        top->SetHeight(170);
        top->SetBevelOuter(BevelCut::None);

        auto* l1 = new Label(this, top);
        l1->SetCaption("Imię i nazwisko / Nazwa");
        l1->SetBounds(8, 10, 150, 15);
        edNazwa = new DBEdit(this, top);
        edNazwa->SetName("m_NazwiskoTE");
        edNazwa->SetBounds(160, 8, 220, 21);
        edNazwa->SetDataSource(&dsFees);
        edNazwa->SetDataField("NAZWA");

        auto* l2 = new Label(this, top);
        l2->SetCaption("Rodzaj opłaty");
        l2->SetBounds(8, 40, 150, 15);
        cbRodzaj = new DBLookupComboBox(this, top);
        cbRodzaj->SetName("cbRodzaj");
        cbRodzaj->SetBounds(160, 38, 220, 21);
        // Two sources meet here: ID_OPLATY of the current fee is matched against ID_OPLATY in the
        // kinds, and NAZ_OPLATY of the match is shown. A fee with key 2 shows "Zaświadczenie" with
        // the data of makeKinds.
        cbRodzaj->SetDataSource(&dsFees);
        cbRodzaj->SetDataField("ID_OPLATY");
        cbRodzaj->SetListSource(&dsKinds);
        cbRodzaj->SetKeyField("ID_OPLATY");
        cbRodzaj->SetListField("NAZ_OPLATY");
        cbRodzaj->SetDropDownRows(12);

        dbFormaWplaty = new DBRadioGroup(this, top);
        dbFormaWplaty->SetName("dbFormaWplaty");
        dbFormaWplaty->SetCaption("Forma wpłaty");
        dbFormaWplaty->SetBounds(390, 4, 240, 160);
        dbFormaWplaty->SetItems({"&Przelew bankowy", "&Wpłata pocztowa", "Wpłata w &kasie", "Wpłata w &banku",
                                 "&Znaki skarbowe", "&Nota", "&Inkasent"});
        // Values pair with the items by position, so "K" selects the third one, "Wpłata w &kasie".
        // Both lists must keep the same length and order.
        dbFormaWplaty->SetValues({"P", "W", "K", "B", "Z", "N", "I"});
        dbFormaWplaty->SetDataSource(&dsFees);
        dbFormaWplaty->SetDataField("DOKUMENT");

        auto* nav = new DBNavigator(this, top);
        nav->SetName("navOplaty");
        nav->SetBounds(8, 72, 160, 24);
        nav->SetVisibleButtons(nbMoveOnly);
        nav->SetDataSource(&dsFees);

        btChild = new Button(this, top);
        btChild->SetName("btZapiszWielokrotnie");
        btChild->SetCaption("Za&pisz...");
        btChild->SetHint("Wielokrotne rejestrowanie tej samej opłaty");
        btChild->SetBounds(8, 130, 110, 27);
        btChild->OnClick = [this](Component*) {
            // The child can live on the stack because ShowModal returns only after it has closed;
            // the result is stored before it is destroyed.
            ChildForm child(this);
            lastChildResult = child.ShowModal();
        };
        auto* bbCancel = new Button(this, top);
        bbCancel->SetName("bbCancel");
        bbCancel->SetCaption("&Anuluj");
        bbCancel->Cancel = true;
        bbCancel->ModalResult = mrCancel;
        bbCancel->SetBounds(126, 130, 90, 27);

        grid = new DBGrid(this, this);
        grid->SetName("dbgOplaty");
        // Takes what the top panel leaves: 480 - 170 = 310 of the client height.
        grid->SetAlign(Align::Client);
        grid->SetDataSource(&dsFees);
        grid->AddColumn("LP", "Lp.", 70);
        grid->AddColumn("NAZWA", "Płatnik", 220);
        grid->AddColumn("KWOTA", "Kwota", 100).SetAlignment(Alignment::Right);
        grid->AddColumn("DOKUMENT", "Forma", 60).TitleAlignment = Alignment::Center;
        // With default drawing off, the handler below is responsible for every cell and has to
        // call DefaultDrawColumnCell itself, or the text would not appear.
        grid->DefaultDrawing = false;
        grid->OnDrawColumnCell = [this](Component*, const Rect& r, int col, Column& c, GridDrawState st) {
            Canvas& cv = grid->GetCanvas();
            // Selected cells skip the stripe, keeping their highlight colour, and are left out of
            // the counters.
            if (!(st & gdSelected))
            {
                const bool odd = grid->DrawingRow() % 2 == 1;
                // The brush has to be set before DefaultDrawColumnCell, which paints the cell with
                // it.
                cv.Brush.Color = odd ? kStripeDark : kStripeLight;
                ++(odd ? drawnDark : drawnLight);
            }
            grid->DefaultDrawColumnCell(r, col, c, st);
        };
    }
    // Stays -1 until the child form has been closed once.
    int lastChildResult = -1;
};

}  // namespace demo
