/*
 * Shows the marked statement lines in an in-memory dataset and books the selected one through
 * LinieWyciagu, which owns the lines and their booked state. ShowModal refreshes the marks from
 * the tables before wypelnij builds the rows, and each booking attempt is followed by a rebuild.
 * The rows are only a view: the LP column, the line's index plus one, is what leads from a row
 * back to its line, so the two must keep the same order.
 */
#include "KsiegManager/T_KsiegWyciagFRM.h"

#include <algorithm>

#include "KsiegManager/LinieWyciagu.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/Field.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"

VELMORA_FORM(T_KsiegWyciagFRM);

namespace vxl {

namespace {

// The text for the SYSTEM column; a number other than the three known ones gives an empty string.
const char* ksiegWyciagSystem(int system)
{
    switch (system) {
    case kSysOblig: return "Obligon";
    case kSysBudget: return "Tallaro";
    case kSysVelmora: return "Velmora";
    default: return "";
    }
}

}  // namespace

T_KsiegWyciagFRM::T_KsiegWyciagFRM(const Wyciag& wyciag, ui::Component* owner)
    : ui::Form(owner), linie_(std::make_unique<LinieWyciagu>(wyciag))
{
    ui::FormBinder b;
    b.member(dgrLinie, "dgrLinie")
        .member(lbOpis, "lbOpis")
        .member(bbKsieguj, "bbKsieguj")
        .member(bbZamknij, "bbZamknij")
        .source("dsLinie", &dsLinie)
        .handler("bbKsiegujClick", this, &T_KsiegWyciagFRM::bbKsiegujClick)
        .handler("bbZamknijClick", this, &T_KsiegWyciagFRM::bbZamknijClick);
    ui::LoadForm(*this, velmora_forms::T_KsiegWyciagFRM, b);
    using data::FieldType;
    cdsLinie.FieldDefs() = {{"LP", FieldType::ftInteger},          {"DATA", FieldType::ftDate},
                            {"KWOTA", FieldType::ftCurrency},      {"KONTRAHENT", FieldType::ftString, 500},
                            {"TYTUL", FieldType::ftString, 1000},  {"SYSTEM", FieldType::ftString, 20},
                            {"STAN", FieldType::ftString, 40}};
    // The columns must be defined before the dataset is created, and the source is attached only
    // once it is open.
    cdsLinie.CreateDataSet();
    dsLinie.SetDataSet(&cdsLinie);
}

T_KsiegWyciagFRM::~T_KsiegWyciagFRM() { dsLinie.SetDataSet(nullptr); }

void T_KsiegWyciagFRM::wypelnij()
{
    // The position is taken before the rows are emptied, so the user stays on the same line after
    // a booking. It is capped at the row count: position 5 with 3 rows left becomes 3.
    const int biezacy = cdsLinie.IsEmpty() ? 1 : cdsLinie.RecNo();
    // Keeps the grid from following every append while the rows are rebuilt.
    cdsLinie.DisableControls();
    cdsLinie.EmptyDataSet();
    int lp = 0;
    int doZaksiegowania = 0;
    for (const LinieWyciagu::Linia& l : linie_->linie()) {
        cdsLinie.Append();
        cdsLinie.FieldByName("LP").SetAsInteger(++lp);
        cdsLinie.FieldByName("DATA").SetValue(core::Variant::fromDateTime(core::DateOf(l.przelew.getDataKsieg())));
        cdsLinie.FieldByName("KWOTA").SetAsCurrency(l.przelew.getKwota());
        cdsLinie.FieldByName("KONTRAHENT").SetAsString(core::Trim(l.przelew.getNazwaAdresKontr()));
        cdsLinie.FieldByName("TYTUL").SetAsString(core::Trim(l.przelew.getTytulem()));
        cdsLinie.FieldByName("SYSTEM").SetAsString(ksiegWyciagSystem(l.system));
        cdsLinie.FieldByName("STAN").SetAsString(l.zaksiegowana ? "Zaksięgowana" : "Do zaksięgowania");
        cdsLinie.Post();
        if (!l.zaksiegowana)
            ++doZaksiegowania;
    }
    cdsLinie.EnableControls();
    if (!cdsLinie.IsEmpty())
        cdsLinie.SetRecNo(std::min(biezacy, cdsLinie.RecordCount()));
    lbOpis->SetCaption("Linii przydzielonych do systemów: " + std::to_string(lp) + ", do zaksięgowania: " +
                       std::to_string(doZaksiegowania));
}

int T_KsiegWyciagFRM::ShowModal()
{
    // Nothing to book: the message replaces the window, and the caller gets the same result as
    // from closing it.
    if (linie_->linie().empty()) {
        mng::showInfo("Żadna linia wczytanego wyciągu nie została przydzielona do systemu księgowości "
                      "(Obligon, Tallaro, Velmora).",
                      Caption());
        return ui::mrCancel;
    }
    // Has to come before wypelnij, which takes STAN and the count of lines to book from these
    // marks.
    linie_->odswiez();
    wypelnij();
    return ui::Form::ShowModal();
}

void T_KsiegWyciagFRM::bbKsiegujClick(ui::Component*)
{
    if (cdsLinie.IsEmpty())
        return;
    // LP counts from 1 and the vector from 0, so LP 3 books index 2. The smallest LP is 1, so the
    // subtraction does not go below zero before the cast to an unsigned type.
    const std::size_t n = static_cast<std::size_t>(cdsLinie.FieldByName("LP").AsInteger() - 1);
    // The result is not needed: a refusal is reported by ksieguj itself, and the list is rebuilt
    // either way. After an exception it is rebuilt too, as the line's state may have changed
    // before the failure, and the same exception then goes on to the caller.
    try {
        linie_->ksieguj(n);
    } catch (...) {
        wypelnij();
        throw;
    }
    wypelnij();
}

void T_KsiegWyciagFRM::bbZamknijClick(ui::Component*) { SetModalResult(ui::mrCancel); }

}  // namespace vxl
