/*
 * Lets the user edit the payment titles kept in the settings through a modal window. The editing
 * works on the list box alone: edytuj loads the settings' titles into it, shows the window and
 * writes the list back only after an mrOk close, so any other close leaves the settings as they
 * were. The click handlers change the list and then call ustawPrzyciski, whose flag says whether
 * the edit box was changed since the last list action.
 */
#include "TfmSlwTytulem.h"

#include "core/Text.h"
#include "payments/Params.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/MessageBox.h"

#include <algorithm>

VELMORA_FORM(TfmSlwTytulem);

namespace przelewy {

TfmSlwTytulem::TfmSlwTytulem(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(lbSlownik, "lbSlownik")
        .member(edTytulem, "edTytulem")
        .member(btAdd, "btAdd")
        .member(btReplace, "btReplace")
        .member(btDelete, "btDelete")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .handler("FormShow", this, &TfmSlwTytulem::FormShow)
        .handler("lbSlownikClick", this, &TfmSlwTytulem::lbSlownikClick)
        .handler("edTytulemChange", this, &TfmSlwTytulem::edTytulemChange)
        .handler("btAddClick", this, &TfmSlwTytulem::btAddClick)
        .handler("btReplaceClick", this, &TfmSlwTytulem::btReplaceClick)
        .handler("btDeleteClick", this, &TfmSlwTytulem::btDeleteClick);
    ui::LoadForm(*this, velmora_forms::TfmSlwTytulem, b);
}

bool TfmSlwTytulem::edytuj()
{
    auto& u = ustawienia;
    std::vector<std::string> tytuly;
    u.wypelnijTytuly(tytuly);
    lbSlownik->SetItems(tytuly);
    if (ShowModal() != ui::mrOk)
        return false;
    // All slots are emptied first, because the list may have become shorter: with five titles
    // stored and three left, slots 3 and 4 would otherwise keep their old text.
    u.tytulem.fill(std::string());
    const int n = std::min(lbSlownik->Count(), LICZBA_TYTULOW);
    for (int i = 0; i < n; ++i)
        u.tytulem[static_cast<std::size_t>(i)] = lbSlownik->Item(i);
    return true;
}

void TfmSlwTytulem::ustawPrzyciski(bool edited)
{
    // Only a non-empty list is asked for here; btReplaceClick checks for itself that an entry is
    // selected.
    btReplace->SetEnabled(edited && lbSlownik->Count() > 0);
    btAdd->SetEnabled(edited);
    btDelete->SetEnabled(lbSlownik->ItemIndex() >= 0);
}

void TfmSlwTytulem::FormShow(ui::Component*)
{
    lbSlownik->SetItemIndex(lbSlownik->Count() > 0 ? 0 : -1);
    ustawPrzyciski(false);
}

void TfmSlwTytulem::lbSlownikClick(ui::Component*)
{
    const int i = lbSlownik->ItemIndex();
    edTytulem->SetCaption(i >= 0 ? lbSlownik->Item(i) : std::string());
    // Comes after SetCaption so that the buttons end in the unedited state even if setting the
    // text fires edTytulemChange.
    ustawPrzyciski(false);
}

void TfmSlwTytulem::edTytulemChange(ui::Component*)
{
    ustawPrzyciski(true);
}

void TfmSlwTytulem::btAddClick(ui::Component*)
{
    if (lbSlownik->Count() >= LICZBA_TYTULOW) {
        ui::MessageBox("Do słownika nie można dodać więcej niż " + std::to_string(LICZBA_TYTULOW) +
                           " pozycji",
                       "Przelewy", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // A title of blanks alone would be read back from the file as an empty one.
    if (core::Trim(edTytulem->Caption()).empty())
        return;
    lbSlownik->AddItem(edTytulem->Caption());
    lbSlownik->SetItemIndex(lbSlownik->Count() - 1);
    ustawPrzyciski(false);
}

void TfmSlwTytulem::btReplaceClick(ui::Component*)
{
    const int i = lbSlownik->ItemIndex();
    if (core::Trim(edTytulem->Caption()).empty() || i < 0)
        return;
    // The entry is changed in a copy and the whole list is set again, so the selection is put back
    // explicitly afterwards.
    std::vector<std::string> items = lbSlownik->Items();
    items[static_cast<std::size_t>(i)] = edTytulem->Caption();
    lbSlownik->SetItems(items);
    lbSlownik->SetItemIndex(i);
    ustawPrzyciski(false);
}

void TfmSlwTytulem::btDeleteClick(ui::Component*)
{
    const int i = lbSlownik->ItemIndex();
    if (i >= 0) {
        std::vector<std::string> items = lbSlownik->Items();
        items.erase(items.begin() + i);
        lbSlownik->SetItems(items);
    }
    // Selects the last remaining entry; for an emptied list this gives -1, no selection, and
    // ustawPrzyciski then disables btDelete.
    lbSlownik->SetItemIndex(lbSlownik->Count() - 1);
    ustawPrzyciski(false);
}

} // namespace przelewy
