#include "obgui/KSIEG/T_SlZobFRM.h"

#include <set>
#include <string>

#include "core/Text.h"
#include "core/Variant.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/SLODSOBDC/SlOdsOBDC.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_SlZobFRM);

namespace obgui {

namespace {
const char* const kSlZobFrmTytul = "Słownik zobowiązań";
constexpr int kSlZobFrmSystem = 8;
}  // namespace

T_SlZobFRM::T_SlZobFRM(ui::Component* owner)
    : T_FEDITONE(owner), zobow_(std::make_unique<mng::StreamDB>()), stopy_(std::make_unique<mng::StreamDB>())
{
    ui::FormBinder b;
    b.member(dgrZobow, "dgrZobow")
        .member(gbZobow, "gbZobow")
        .member(edIdZobow, "edIdZobow")
        .member(edNazwa, "edNazwa")
        .member(edPelnaNazwa, "edPelnaNazwa")
        .member(cbOdsetki, "cbOdsetki")
        .member(edZaokr, "edZaokr")
        .member(edOdsetkiOd, "edOdsetkiOd")
        .member(ckVat, "ckVat")
        .member(bbDodaj, "bbDodaj")
        .source("dsZobow", &dsZobow)
        .source("dsStopy", &dsStopy)
        .handler("bbDodajClick", this, &T_SlZobFRM::bbDodajClick);
    ui::LoadForm(*this, velmora_forms::T_SlZobFRM, b);
    ckVat->ValueChecked = "T";
    ckVat->ValueUnchecked = "N";
}

T_SlZobFRM::~T_SlZobFRM()
{
    dsZobow.SetDataSet(nullptr);
    dsStopy.SetDataSet(nullptr);
}

int T_SlZobFRM::ShowModal()
{
    zobow_->openSQL("SELECT * FROM VK_ZOBOW ORDER BY ID_ZOBOW");
    stopy_->openSQL("SELECT KOD, NAZWA FROM VK_SLW_ODSETEK ORDER BY KOD");
    dsZobow.SetDataSet(&zobow_->dataSet());
    dsStopy.SetDataSet(&stopy_->dataSet());
    cbOdsetki->RefreshList();
    return T_FEDITONE::ShowModal();
}

void T_SlZobFRM::bbDodajClick(ui::Component*)
{
    if (stopy_->dataSet().IsEmpty()) {
        mng::showWarning(std::string("Nie ma jeszcze żadnej tabeli stóp procentowych, od której liczyłoby się "
                                     "odsetki zobowiązania.\n") +
                             fkdict::kGdzieTabeleStop,
                         kSlZobFrmTytul);
        return;
    }
    data::ClientDataSet& ds = zobow_->dataSet();
    ds.CheckBrowseMode();
    // Payments of liabilities from 10 up get their numbers and receipts: the proposal starts there.
    int nastepny = 10;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (!ds.FieldByName("ID_ZOBOW").IsNull() && ds.FieldByName("ID_ZOBOW").AsInteger() >= nastepny)
            nastepny = ds.FieldByName("ID_ZOBOW").AsInteger() + 1;
    stopy_->first();
    ds.Append();
    ds.FieldByName("ID_ZOBOW").SetAsInteger(nastepny);
    ds.FieldByName("ID_SYSTEMU").SetAsInteger(kSlZobFrmSystem);
    ds.FieldByName("ZAOKR").SetAsInteger(2);
    ds.FieldByName("ODSETKI_OD").SetAsCurrency(core::Currency());
    ds.FieldByName("ODSETKI").SetAsInteger(stopy_->fieldByName("KOD").AsInteger());
    ds.FieldByName("VAT").SetAsString("N");
    if (edNazwa->CanFocus())
        edNazwa->SetFocus();
}

bool T_SlZobFRM::sprawdz()
{
    data::ClientDataSet& ds = zobow_->dataSet();
    ds.CheckBrowseMode();
    std::set<int> ids;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const data::Field& id = ds.FieldByName("ID_ZOBOW");
        const data::Field& ods = ds.FieldByName("ODSETKI");
        const data::Field& zaokr = ds.FieldByName("ZAOKR");
        const data::Field& od = ds.FieldByName("ODSETKI_OD");
        std::string blad;
        if (id.IsNull() || id.AsInteger() <= 0)
            blad = "Identyfikator zobowiązania musi być liczbą większą od zera.";
        else if (!ids.insert(id.AsInteger()).second)
            blad = "Identyfikator " + std::to_string(id.AsInteger()) + " ma już inne zobowiązanie.";
        else if (core::Trim(ds.FieldByName("NAZWA").AsString()).empty())
            blad = "Podaj skrót nazwy zobowiązania.";
        else if (core::Trim(ds.FieldByName("PELNANAZWA").AsString()).empty())
            blad = "Podaj nazwę zobowiązania.";
        else if (ods.IsNull() || !stopy_->locate("KOD", core::Variant(ods.AsInteger())))
            blad = std::string("Wskaż tabelę stóp procentowych, od której liczy się odsetki zobowiązania.\n") +
                   fkdict::kGdzieTabeleStop;
        else if (zaokr.IsNull() || zaokr.AsInteger() < -4 || zaokr.AsInteger() > 4)
            blad = "Zaokrąglenie odsetek to liczba miejsc po przecinku od -4 do 4 (2: do 1 grosza).";
        else if (od.IsNull() || od.AsCurrency() < core::Currency())
            blad = "Kwota, od której pobiera się odsetki, nie może być ujemna.";
        if (!blad.empty()) {
            mng::showWarning(blad, kSlZobFrmTytul);
            return false;  // the faulty row stays the current one
        }
    }
    return true;
}

bool T_SlZobFRM::zmiany()
{
    data::ClientDataSet& ds = zobow_->dataSet();
    return ds.Active() && (ds.State() != data::DataSetState::dsBrowse || ds.ChangeCount() > 0);
}

bool T_SlZobFRM::save()
{
    if (!sprawdz())
        return false;
    zobow_->applyUpdates();
    // The ledger's windows read the liabilities from the process-wide dictionary.
    fkdict::SlZob::instance().odswiez();
    return true;
}

bool T_SlZobFRM::canCancel()
{
    data::ClientDataSet& ds = zobow_->dataSet();
    if (ds.Active()) {
        if (ds.State() != data::DataSetState::dsBrowse)
            ds.Cancel();
        zobow_->cancelUpdates();
    }
    return true;
}

bool T_SlZobFRM::canClose()
{
    if (ModalResult() == ui::mrOk || !zmiany())
        return true;
    if (mng::showQuestion("Część wprowadzonych zmian nie została zapisana.\nCzy zrezygnować z ich zapisania ?",
                          kSlZobFrmTytul) != ui::mrYes)
        return false;
    return canCancel();
}

}  // namespace obgui
