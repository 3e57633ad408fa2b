/*
 * Offers a list of symbols with a large sample of the selected one; a double click on an entry
 * accepts it and closes the dialog.
 */
#include "printing/TwpSymbol.h"

#include "ui/ComboBox.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"

VELMORA_FORM(TwpSymbol);

namespace prn {

TwpSymbol::TwpSymbol(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(lbSymbols, "lbSymbols")
        .member(laSymbol, "laSymbol")
        .handler("lbSymbolsClick", this, &TwpSymbol::lbSymbolsClick)
        .handler("lbSymbolsDblClick", this, &TwpSymbol::lbSymbolsDblClick);
    ui::LoadForm(*this, velmora_forms::TwpSymbol, b);
    ui::Font big = laSymbol->GetFont();
    big.Size = 36;
    laSymbol->SetFont(big);
    // The handler is called directly after the first entry is selected, so the sample is filled
    // from the start.
    lbSymbols->SetItemIndex(0);
    lbSymbolsClick(this);
}

std::string TwpSymbol::symbol() const
{
    const int i = lbSymbols->ItemIndex();
    if (i < 0)
        return {};
    // The symbol is the item's text before the first space; without a space find returns npos and
    // substr gives the whole item.
    const std::string item = lbSymbols->Item(i);
    return item.substr(0, item.find(' '));
}

void TwpSymbol::lbSymbolsClick(ui::Component*) { laSymbol->SetCaption(symbol()); }

void TwpSymbol::lbSymbolsDblClick(ui::Component*)
{
    if (!symbol().empty())
        SetModalResult(ui::mrOk);
}

}  // namespace prn
