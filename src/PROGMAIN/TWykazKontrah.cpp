/*
 * Lists payers with their addresses, filters them, and opens the editing, fee list and printing
 * that start from the current row. Activation opens the categories and the payers and connects
 * both to their controls; the filter then narrows the open payers dataset without a new query.
 * Addresses are composed from their parts on demand by addressText, which the grid, the printed
 * list and the fee window share. The menu handlers check for an open payers query before they use
 * it.
 */
#include "TWykazKontrah.h"

#include "NOMARIS/Adres.h"
#include "NOMARIS/PlatformNM.h"
#include "TOpcjeWydrukow.h"
#include "TRP_ListaKtrh.h"
#include "TWykazDlaPlatnika.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/StreamDB.h"
#include "manager/user/PodmiotID.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/RadioGroup.h"
#include "ui/Screen.h"

VELMORA_FORM(TWykazKontrah);

// EXISTS keeps one row per entity and address however many fees there are: five fees at one
// address and one at another give two rows. ADRES is a blank placeholder that gives the grid a
// column to fill. ID_KATEG comes through an outer join, so entities without an NM_PRAWNE row stay
// in the list with a null category. The button's filter relies on OS_FIZYCZNA, NAZWA and ID_KATEG
// being selected.
const char* TWykazKontrah::payersSQL()
{
    // Each entity with each address at which it paid a fee.
    return "SELECT ' ' AS ADRES, bp.ID_KATEG, bm.ID_OSOBY, bm.OS_FIZYCZNA, ba.ID_ADRESU, bm.NAZWA, ba.MIASTO, "
           "ba.ULICA, ba.DOM, ba.LOKAL, ba.KOD, ba.POCZTA, ba.TYP_ADRESU FROM NM_MAIN bm "
           "INNER JOIN NM_ADRES ba ON (bm.ID_OSOBY = ba.ID_OSOBY) "
           "LEFT OUTER JOIN NM_PRAWNE bp ON (bm.ID_OSOBY = bp.ID_OSOBY) "
           "LEFT OUTER JOIN NM_FIZ bf ON (bm.ID_OSOBY = bf.ID_OSOBY) "
           "WHERE EXISTS(SELECT 1 FROM VM_REJESTR re WHERE re.ID_OSOBY = bm.ID_OSOBY AND re.ID_ADRESU = ba.ID_ADRESU) "
           "ORDER BY bm.NAZWA";
}

// Composes the address of the dataset's current row. The dataset must have all six fields named in
// the table below, as FieldByName is called for each.
std::string TWykazKontrah::addressText(data::DataSet& rows)
{
    nms::Adres a;
    const struct {
        const char* field;
        void (nms::Adres::*set)(const std::string&);
    } parts[] = {{"MIASTO", &nms::Adres::setMiasto}, {"ULICA", &nms::Adres::setUlica}, {"DOM", &nms::Adres::setDom},
                 {"LOKAL", &nms::Adres::setLokal},   {"KOD", &nms::Adres::setKod},       {"POCZTA", &nms::Adres::setPoczta}};
    for (const auto& p : parts) {
        const data::Field& f = rows.FieldByName(p.field);
        // A null part is skipped, so its setter is not called and the address object keeps its
        // initial value for it.
        if (!f.IsNull())
            (a.*p.set)(f.AsString());
    }
    return a.getAdresText(true);
}

TWykazKontrah::TWykazKontrah(ui::Component* owner)
    : T_FGRID(owner),
      m_DS("m_DS"),
      dsKategorie("dsKategorie")
{
    ui::FormBinder b;
    b.member(rgOsoby, "rgOsoby")
        .member(edNazwa, "edNazwa")
        .member(lbKategoria, "lbKategoria")
        .member(cbKategoria, "cbKategoria")
        .member(btZastosuj, "btZastosuj")
        .member(cbBezOplat, "cbBezOplat")
        .member(PopupMenu1, "PopupMenu1")
        .member(Edycjadanych1, "Edycjadanych1")
        .member(miWykazoplat1, "miWykazoplat1")
        .member(miRaportDlaPlatnika, "miRaportDlaPlatnika")
        .member(Wydruklistykontrahentw1, "Wydruklistykontrahentw1")
        .source("m_DS", &m_DS)
        .source("dsKategorie", &dsKategorie)
        .handler("FormActivate", this, &TWykazKontrah::FormActivate)
        .handler("rgOsobyClick", this, &TWykazKontrah::rgOsobyClick)
        .handler("cbKategoriaClick", this, &TWykazKontrah::cbKategoriaClick)
        .handler("btZastosujClick", this, &TWykazKontrah::btZastosujClick)
        .handler("Edycjadanych1Click", this, &TWykazKontrah::Edycjadanych1Click)
        .handler("miWykazoplat1Click", this, &TWykazKontrah::miWykazoplat1Click)
        .handler("miRaportDlaPlatnikaClick", this, &TWykazKontrah::miRaportDlaPlatnikaClick)
        .handler("Wydruklistykontrahentw1Click", this, &TWykazKontrah::Wydruklistykontrahentw1Click)
        .handler("dgrDataGetCellText", this, &TWykazKontrah::dgrDataGetCellText);
    ui::LoadForm(*this, velmora_forms::TWykazKontrah, b);
}

// Creates the query object on first use without opening it; callers that need rows must still
// check isActive().
mng::StreamDB& TWykazKontrah::payers()
{
    if (!payers_) {
        payers_ = std::make_unique<mng::StreamDB>();
        payers_->setSQL(payersSQL());
    }
    return *payers_;
}

// Both sources let go of their datasets before the members that own these are destroyed.
TWykazKontrah::~TWykazKontrah()
{
    m_DS.SetDataSet(nullptr);
    dsKategorie.SetDataSet(nullptr);
}

// Puts the window back to its starting state each time: category controls hidden, name field
// emptied, both queries run again. The query objects themselves are kept, hence the close before
// each open.
void TWykazKontrah::FormActivate(ui::Component*)
{
    lbKategoria->SetVisible(false);
    cbKategoria->SetVisible(false);
    bbEdit->SetEnabled(true);
    bbWrite->SetEnabled(true);
    edNazwa->SetCaption("");
    // An empty variant leaves no category chosen.
    cbKategoria->SetKeyValue(core::Variant());
    if (!categories_) {
        categories_ = std::make_unique<mng::StreamDB>();
        categories_->setSQL("SELECT * FROM NM_SLKAT");
    }
    if (categories_->isActive())
        categories_->close();
    categories_->open();
    dsKategorie.SetDataSet(&categories_->dataSet());
    if (payers().isActive())
        payers_->close();
    payers_->open();
    m_DS.SetDataSet(&payers_->dataSet());
    // No kind of person is selected at the start; until the user picks one, the filter button sets
    // no new condition.
    rgOsoby->SetItemIndex(-1);
    cbBezOplat->SetChecked(false);
    category_ = 0;
}

// Replaces the blank ADRES value with the composed address. The text is taken from the dataset's
// current record, so it is right as long as the grid stands on the row it is asking about.
void TWykazKontrah::dgrDataGetCellText(ui::Component*, ui::Column& column, std::string& text)
{
    if (column.FieldName == "ADRES" && payers_ && payers_->isActive() && !payers_->isEmpty())
        text = addressText(payers_->dataSet());
}

void TWykazKontrah::rgOsobyClick(ui::Component*)
{
    // Item 0 stands for legal persons, as in the filter below; a category applies to them alone.
    const bool legal = rgOsoby->ItemIndex() == 0;
    lbKategoria->SetVisible(legal);
    cbKategoria->SetVisible(legal);
}

void TWykazKontrah::cbKategoriaClick(ui::Component*)
{
    // Zero means no category condition; an empty or non-positive key is brought down to it.
    category_ = cbKategoria->KeyValueInt() > 0 ? cbKategoria->KeyValueInt() : 0;
}

void TWykazKontrah::btZastosujClick(ui::Component*)
{
    const std::string text = edNazwa->Caption();
    // The text is used as a LIKE pattern as typed, in upper case to match UPPER(NAZWA). Thus abc%
    // finds names beginning with ABC, while abc finds only a name that is exactly ABC. An empty
    // field becomes %, and quoting keeps an apostrophe in a name from ending the literal.
    const std::string pattern = core::QuotedStr(text.empty() ? std::string("%") : core::AnsiUpperCase(text));
    if (!payers_)
        return;
    try {
        switch (rgOsoby->ItemIndex()) {
        case 0: {
            std::string f = "OS_FIZYCZNA = 'N' AND UPPER(NAZWA) LIKE " + pattern;
            // The category narrows legal persons only; the branch for natural persons does not
            // look at it.
            if (category_ != 0)
                f += " AND ID_KATEG = " + std::to_string(category_);
            payers_->setFilter(f, true);
            break;
        }
        case 1:
            payers_->setFilter("OS_FIZYCZNA = 'T' AND UPPER(NAZWA) LIKE " + pattern, true);
            break;
        default:
            break;  // the condition in force stays
        }
        payers_->setFiltered(true);
    } catch (...) {
        // A filter that cannot be applied leaves the rows as they were.
    }
    category_ = 0;
}

bool TWykazKontrah::edit()
{
    // The editor needs both keys, since the same entity appears once for each address at which it
    // paid. The result is true even when there was no row to edit.
    if (payers_ && payers_->isActive() && !payers_->isEmpty())
        nms::edit(mng::PodmiotID(payers_->fieldByName("ID_OSOBY").AsInteger(),
                                 payers_->fieldByName("ID_ADRESU").AsInteger()));
    return true;
}

void TWykazKontrah::Edycjadanych1Click(ui::Component*)
{
    edit();
}

void TWykazKontrah::miWykazoplat1Click(ui::Component*)
{
    if (!payers_ || !payers_->isActive() || payers_->isEmpty())
        return;
    TWykazDlaPlatnika fees;
    // Name and address are passed as ready text, but the window selects by ID_OSOBY alone: it
    // lists the person's fees from all addresses, not just the one shown.
    fees.setPayer(payers_->fieldByName("ID_OSOBY").AsInteger(), payers_->fieldByName("NAZWA").AsString(),
                  addressText(payers_->dataSet()));
    fees.ShowModal();
}

void TWykazKontrah::miRaportDlaPlatnikaClick(ui::Component*)
{
    if (!payers_ || !payers_->isActive() || payers_->isEmpty())
        return;
    // Declared before the dialog, so it outlives it: the dialog is given a pointer to this query's
    // dataset.
    mng::StreamDB fees;
    {
        // Confined to the inner block, so the wait cursor ends before the dialog opens.
        ui::CursorGuard hourglass;
        fees.setSQL("SELECT * FROM VM_REJESTR RO INNER JOIN VM_SLOW SO ON (RO.ID_OPLATY = SO.ID_OPLATY) "
                    "WHERE RO.ID_OSOBY = :ID_OSOBY AND RO.ID_ADRESU = :ID_ADRESU ORDER BY RO.DATA");
        fees.paramByName("ID_OSOBY").SetAsInteger(payers_->fieldByName("ID_OSOBY").AsInteger());
        fees.paramByName("ID_ADRESU").SetAsInteger(payers_->fieldByName("ID_ADRESU").AsInteger());
        fees.open();
    }
    TOpcjeWydrukow dialog;
    // The rows come in date order, which does not keep fees of one kind together, so the choice by
    // kind is switched off.
    dialog.rbWgRodzajow->SetEnabled(false);
    dialog.setData(&fees.dataSet());
    dialog.ShowModal();
}

// Prints from the same dataset as the grid, so a filter in force applies to the printout as well.
// An empty list is still previewed, as only a closed query is turned away.
void TWykazKontrah::Wydruklistykontrahentw1Click(ui::Component*)
{
    if (!payers_ || !payers_->isActive())
        return;
    TRP_ListaKtrh report;
    report.setData(&payers_->dataSet());
    report.preview();
}
