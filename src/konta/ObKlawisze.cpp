/*
 * Turns key presses into focus moves, cancelling and edits of a lookup key. KlawiszFormy handles
 * the characters a form receives, KlawiszLookup the key-down codes of a combo box, and setting a
 * key to 0 tells the caller that it has been dealt with.
 */
#include "konta/ObKlawisze.h"

#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Form.h"

namespace konta {

void KlawiszFormy(ui::Form* forma, char32_t& klawisz) {
    if (klawisz == 13) {
        forma->SelectNext(forma->ActiveControl(), true, true);
        klawisz = 0;
    } else if (klawisz == 27) {
        // The deactivate handler runs before the cancel button or the close, while the form is
        // still open.
        if (forma->OnDeactivate) forma->OnDeactivate(forma->ActiveControl());
        if (auto* anuluj = dynamic_cast<ui::Button*>(forma->FindComponent("bbCancel")))
            anuluj->Click();
        else
            forma->Close();
        klawisz = 0;
    }
}

namespace {

// Sets the combo box and, when it is bound to a data set, the field behind it, so both hold the
// same key. A browsing data set is switched to editing first; nothing here posts the row.
void ustawKlucz(ui::DBLookupComboBox& c, const core::Variant& klucz) {
    c.SetKeyValue(klucz);
    data::DataSource* zrodlo = c.DataSource();
    if (!zrodlo || !zrodlo->GetDataSet() || c.DataField().empty()) return;
    data::DataSet& ds = *zrodlo->GetDataSet();
    if (ds.State() == data::DataSetState::dsBrowse) ds.Edit();
    ds.FieldByName(c.DataField()).SetValue(klucz);
}

}  // namespace

void KlawiszLookup(ui::Control* kontrolka, int& klawisz, ui::ShiftState, const ui::NotifyEvent& naEsc) {
    auto* c = dynamic_cast<ui::DBLookupComboBox*>(kontrolka);
    if (!c) return;
    ui::Form* forma = c->ParentForm();
    switch (klawisz) {
        // Backspace drops the last character of the key: 123 becomes "12", while 5 or a null key
        // ends as 0.
        case 8: {
            const core::Variant v = c->KeyValue();
            std::string t = v.isNull() ? std::string() : v.toString();
            if (!t.empty()) t.pop_back();
            ustawKlucz(*c, t.empty() ? core::Variant(0) : core::Variant(t));
            break;
        }
        case 46:
            ustawKlucz(*c, core::Variant(0));
            c->SetFocus();
            break;
        // Enter and the right arrow move on and clear the key; the left arrow below moves back but
        // leaves the key set.
        case 13:
        case 39:
            if (forma) forma->SelectNext(c, true, true);
            klawisz = 0;
            break;
        case 37:
            if (forma) forma->SelectNext(c, false, true);
            break;
        case 40:
            // With the list already open, the down arrow is left to the list.
            if (!c->ListVisible()) c->DropDown();
            break;
        case 27:
            if (naEsc) naEsc(c);
            break;
        default:
            break;
    }
}

}  // namespace konta
