/*
 * Edits rate tables and their rates through two data sources over the rate data module. An add or
 * edit button puts one of the module's data sets into editing and setTryb opens the controls of
 * that record alone; posting or cancelling returns to browsing. Units, lengths and the percentage
 * sit in controls that are not data-bound: pokazSlownik and pokazStope fill them from the fields,
 * and the post handlers copy them back. Posted records wait in the module until bbWrite applies
 * them, or bbCancel or a confirmed close gives them up. setDataModule has to be called before any
 * editing.
 */
#include "kalk/GUI/TStopyProcDlg.h"

#include "kalk/TStopyProcDM.h"
#include "components/NumEdit.h"
#include "core/Locale.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "ui/Button.h"

VELMORA_FORM(TStopyProcDlg);

namespace kalk {

namespace {
// These numbers tell the module's calls which data set is meant, the tables or the rates, so they
// must agree with the numbering the module uses.
constexpr int kSlowniki = 1;
constexpr int kStopy = 2;
}  // namespace

TStopyProcDlg::TStopyProcDlg(ui::Component* owner) : TBaseForm(owner)
{
    ui::FormBinder b;
    b.member(paBottom, "paBottom").member(paLeft, "paLeft").member(paRight, "paRight");
    b.member(bbWrite, "bbWrite").member(bbCancel, "bbCancel").member(dnaNavi, "dnaNavi");
    b.member(sbSlowAdd, "sbSlowAdd").member(sbSlowEdit, "sbSlowEdit").member(sbSlowDel, "sbSlowDel");
    b.member(sbSlowCancel, "sbSlowCancel").member(sbSlowPost, "sbSlowPost");
    b.member(sbStpAdd, "sbStpAdd").member(sbStpEdit, "sbStpEdit").member(sbStpDel, "sbStpDel");
    b.member(sbStpCancel, "sbStpCancel").member(sbStpPost, "sbStpPost");
    b.member(dgrSlowniki, "dgrSlowniki").member(dgrStopy, "dgrStopy");
    b.member(dedKod, "dedKod").member(dedNazwa, "dedNazwa").member(dedData, "dedData");
    b.member(cbSkala, "cbSkala").member(cbSkalaSt, "cbSkalaSt");
    b.member(dckZmStZaokr, "dckZmStZaokr").member(dckStalaDlgRok, "dckStalaDlgRok");
    b.member(dckStalaDlgMsc, "dckStalaDlgMsc");
    b.member(neRokDlg, "neRokDlg").member(neMiesDlg, "neMiesDlg").member(neProcent, "neProcent");
    b.source("dsSlowniki", &dsSlowniki).source("dsStopy", &dsStopy);
    b.handler("FormShow", this, &TStopyProcDlg::FormShow)
        .handler("FormKeyPress", this, &TStopyProcDlg::FormKeyPress)
        .handler("paLeftEnter", this, &TStopyProcDlg::paLeftEnter)
        .handler("paRightEnter", this, &TStopyProcDlg::paRightEnter)
        .handler("dckStalaDlgRokClick", this, &TStopyProcDlg::dckStalaDlgRokClick)
        .handler("dckStalaDlgMscClick", this, &TStopyProcDlg::dckStalaDlgMscClick)
        .handler("dedDataChange", this, &TStopyProcDlg::dedDataChange)
        .handler("sbSlowAddClick", this, &TStopyProcDlg::sbSlowAddClick)
        .handler("sbSlowEditClick", this, &TStopyProcDlg::sbSlowEditClick)
        .handler("sbSlowDelClick", this, &TStopyProcDlg::sbSlowDelClick)
        .handler("sbSlowCancelClick", this, &TStopyProcDlg::sbSlowCancelClick)
        .handler("sbSlowPostClick", this, &TStopyProcDlg::sbSlowPostClick)
        .handler("dckZmStZaokrKeyPress", this, &TStopyProcDlg::dckZmStZaokrKeyPress)
        .handler("sbStpAddClick", this, &TStopyProcDlg::sbStpAddClick)
        .handler("sbStpEditClick", this, &TStopyProcDlg::sbStpEditClick)
        .handler("sbStpDelClick", this, &TStopyProcDlg::sbStpDelClick)
        .handler("sbStpCancelClick", this, &TStopyProcDlg::sbStpCancelClick)
        .handler("sbStpPostClick", this, &TStopyProcDlg::sbStpPostClick)
        .handler("cbSkalaStKeyPress", this, &TStopyProcDlg::cbSkalaStKeyPress)
        .handler("bbWriteClick", this, &TStopyProcDlg::bbWriteClick)
        .handler("bbCancelClick", this, &TStopyProcDlg::bbCancelClick);
    ui::LoadForm(*this, velmora_forms::TStopyProcDlg, b);
    // The fields behind these boxes hold the texts "T" and "N", so the boxes must be told which
    // text means checked.
    for (ui::DBCheckBox* c : {dckZmStZaokr, dckStalaDlgRok, dckStalaDlgMsc}) {
        c->ValueChecked = "T";
        c->ValueUnchecked = "N";
    }
    // Editing must start from the buttons, which also call setTryb; if typing could start it, the
    // record would be in editing while the dialog still looked like browsing.
    dsSlowniki.SetAutoEdit(false);
    dsStopy.SetAutoEdit(false);
    dsSlowniki.OnDataChange = [this](data::DataSource& s, data::Field* f) { dsSlownikiDataChange(s, f); };
    // A change of state is passed on without a field, which makes it reload the unbound controls
    // just as a change of the whole record does.
    dsSlowniki.OnStateChange = [this](data::DataSource& s) { dsSlownikiDataChange(s, nullptr); };
    dsStopy.OnDataChange = [this](data::DataSource& s, data::Field* f) { dsStopyDataChange(s, f); };
    dsStopy.OnStateChange = [this](data::DataSource& s) { dsStopyDataChange(s, nullptr); };
    skala_ = std::make_unique<SlwSkalaOds::Combo>(cbSkala);
    skalaSt_ = std::make_unique<SlwSkalaOds::Combo>(cbSkalaSt);
    // A refused close question keeps the dialog open.
    checkOnClose = true;
    setTryb(false, false);
}

TStopyProcDlg::~TStopyProcDlg()
{
    // The handlers go first, so that a notification sent while the data sets are detached cannot
    // reach pokazSlownik or pokazStope during destruction.
    dsSlowniki.OnDataChange = nullptr;
    dsSlowniki.OnStateChange = nullptr;
    dsStopy.OnDataChange = nullptr;
    dsStopy.OnStateChange = nullptr;
    dsSlowniki.SetDataSet(nullptr);
    dsStopy.SetDataSet(nullptr);
}

void TStopyProcDlg::setDataModule(TStopyProcDM* dm)
{
    // The module is borrowed, not owned; null detaches both sources.
    dm_ = dm;
    dsSlowniki.SetDataSet(dm ? &dm->cdsSlowniki() : nullptr);
    dsStopy.SetDataSet(dm ? &dm->cdsStopy() : nullptr);
}

// Three modes come out of the two flags: browsing when edycja is false, whatever slownik says; a
// table being edited with both true; a rate being edited with edycja alone. In both editing modes
// the grids, the navigator, bbWrite and bbCancel are off, so an open record has to be posted or
// cancelled before the dialog's changes can be written or dropped.
void TStopyProcDlg::setTryb(bool edycja, bool slownik)
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{dgrSlowniki, sbSlowAdd, sbSlowEdit, sbSlowDel, dgrStopy,
                                                              sbStpAdd, sbStpEdit, sbStpDel, dnaNavi, bbWrite, bbCancel})
        c->SetEnabled(!edycja);
    const bool tabela = edycja && slownik;
    for (ui::Control* c : std::initializer_list<ui::Control*>{sbSlowCancel, sbSlowPost, dedKod, dedNazwa, cbSkala,
                                                              dckStalaDlgRok, dckStalaDlgMsc, dckZmStZaokr})
        c->SetEnabled(tabela);
    // A length can be typed only while its box is checked. The boxes are read here, so setTryb has
    // to run after the data set has moved to the record being edited.
    neRokDlg->SetEnabled(tabela && dckStalaDlgRok->Checked());
    neMiesDlg->SetEnabled(tabela && dckStalaDlgMsc->Checked());
    const bool stopa = edycja && !slownik;
    for (ui::Control* c : std::initializer_list<ui::Control*>{sbStpCancel, sbStpPost, dedData, neProcent, cbSkalaSt})
        c->SetEnabled(stopa);
}

// Tells whether a date text holds nothing besides separators and blanks. With '.' as the
// separator, "  .  .    " leaves blanks and counts as empty, while "01.  .    " leaves "01" and
// does not.
bool TStopyProcDlg::pustaData(const std::string& tekst)
{
    std::string s;
    const char sep = core::Locale::current().dateSeparator;
    for (char c : tekst)
        if (c != sep) s += c;
    return core::Trim(s).empty();
}

bool TStopyProcDlg::przegladanie() const
{
    data::DataSet* d = dsSlowniki.GetDataSet();
    // A missing or inactive data set counts as browsing, so callers need no check of their own.
    return !d || d->State() == data::DataSetState::dsBrowse || d->State() == data::DataSetState::dsInactive;
}

void TStopyProcDlg::FormShow(ui::Component*)
{
    setTryb(false, false);
    if (dgrSlowniki->CanFocus()) dgrSlowniki->SetFocus();
    dnaNavi->SetDataSource(&dsSlowniki);
}

// The navigator serves whichever side was entered last, tables on the left and rates on the right.
void TStopyProcDlg::paLeftEnter(ui::Component*) { dnaNavi->SetDataSource(&dsSlowniki); }
void TStopyProcDlg::paRightEnter(ui::Component*) { dnaNavi->SetDataSource(&dsStopy); }

void TStopyProcDlg::pokazSlownik()
{
    data::DataSet* d = dsSlowniki.GetDataSet();
    // Fields can be read only from an active data set, and notifications may also come while it is
    // closed or detached.
    if (!d || !d->Active()) return;
    skala_->select(skalaZTekstu(d->FieldByName("SKALA").AsString()));
    neRokDlg->SetIntValue(d->FieldByName("ROK_DLG").AsInteger());
    neMiesDlg->SetIntValue(d->FieldByName("MIES_DLG").AsInteger());
}

void TStopyProcDlg::pokazStope()
{
    data::DataSet* d = dsStopy.GetDataSet();
    if (!d || !d->Active()) return;
    neProcent->SetNumValue(d->FieldByName("PROCENT").AsFloat());
    skalaSt_->select(skalaZTekstu(d->FieldByName("SKALA").AsString()));
}

void TStopyProcDlg::dsSlownikiDataChange(data::DataSource&, data::Field* field)
{
    // A change of one named field is passed over: reloading then would overwrite a unit or length
    // that was chosen in the unbound controls but not yet posted.
    if (!field) pokazSlownik();
}

void TStopyProcDlg::dsStopyDataChange(data::DataSource&, data::Field* field)
{
    if (!field) pokazStope();
}

void TStopyProcDlg::dckStalaDlgRokClick(ui::Component*)
{
    // While browsing, the box just follows the current record, so a checked box must not open the
    // length for typing.
    neRokDlg->SetEnabled(dckStalaDlgRok->Checked() && !przegladanie());
}

void TStopyProcDlg::dckStalaDlgMscClick(ui::Component*)
{
    neMiesDlg->SetEnabled(dckStalaDlgMsc->Checked() && !przegladanie());
}

void TStopyProcDlg::dedDataChange(ui::Component* sender)
{
    auto* e = dynamic_cast<ui::DBEdit*>(sender);
    // A date wiped down to its separators is stored as null instead of being left as text that is
    // no date. The field is touched only in edit or insert state, because a data set outside them
    // does not accept writes.
    if (!e || !pustaData(e->Text())) return;
    data::DataSet* d = dsStopy.GetDataSet();
    if (d && (d->State() == data::DataSetState::dsEdit || d->State() == data::DataSetState::dsInsert))
        d->FieldByName("DATA").Clear();
}

void TStopyProcDlg::sbSlowAddClick(ui::Component*)
{
    dm_->insert(kSlowniki);
    // The unbound controls still show the previous table and are reloaded from the new record
    // before they are opened.
    pokazSlownik();
    setTryb(true, true);
    dedKod->SetFocus();
}

void TStopyProcDlg::sbSlowEditClick(ui::Component*)
{
    if (!dm_ || dm_->cdsSlowniki().IsEmpty()) return;
    dm_->edit(kSlowniki);
    setTryb(true, true);
    dedNazwa->SetFocus();
}

void TStopyProcDlg::sbSlowDelClick(ui::Component*)
{
    if (!dm_ || dm_->cdsSlowniki().IsEmpty()) return;
    if (mng::messageBox("Czy na pewno usunąć wskazany słownik stóp procentowych ?", Caption(), 36) == 6)
        dm_->remove(kSlowniki);
}

void TStopyProcDlg::sbSlowCancelClick(ui::Component*)
{
    dm_->cancel(kSlowniki);
    setTryb(false, false);
}

void TStopyProcDlg::sbSlowPostClick(ui::Component*)
{
    try {
        // These values are not data-bound and would be missing from the record if they were not
        // copied before the post. When a copy or the post throws, setTryb is not reached, so the
        // record stays open for correction or cancelling.
        dm_->fieldByName(kSlowniki, "SKALA").SetAsString(tekstSkali(skala_->getSelected()));
        dm_->fieldByName(kSlowniki, "ROK_DLG").SetAsInteger(neRokDlg->GetIntValue());
        dm_->fieldByName(kSlowniki, "MIES_DLG").SetAsInteger(neMiesDlg->GetIntValue());
        dm_->post(kSlowniki);
        setTryb(false, false);
    } catch (const std::exception& e) {
        reportError(e, 5);
    }
}

void TStopyProcDlg::dckZmStZaokrKeyPress(ui::Component*, char32_t& key)
{
    if (key != U'\r') return;
    key = 0;
    sbSlowPostClick(this);
    // After a failed post the dialog is still in editing and the rates grid disabled, so the focus
    // is not moved there.
    if (dgrStopy->CanFocus()) dgrStopy->SetFocus();
}

void TStopyProcDlg::sbStpAddClick(ui::Component*)
{
    dm_->insert(kStopy);
    // The unit offered first is whatever SKALA holds in the newly inserted record.
    skalaSt_->select(skalaZTekstu(dm_->fieldByName(kStopy, "SKALA").AsString()));
    setTryb(true, false);
    dedData->SetFocus();
}

void TStopyProcDlg::sbStpEditClick(ui::Component*)
{
    if (!dm_ || !dm_->cdsStopy().Active() || dm_->cdsStopy().IsEmpty()) return;
    dm_->edit(kStopy);
    setTryb(true, false);
    dedData->SetFocus();
}

void TStopyProcDlg::sbStpDelClick(ui::Component*)
{
    if (!dm_ || !dm_->cdsStopy().Active() || dm_->cdsStopy().IsEmpty()) return;
    if (mng::messageBox("Czy na pewno usunąć wskazaną stopę procentową ?", Caption(), 36) == 6)
        dm_->remove(kStopy);
}

void TStopyProcDlg::sbStpCancelClick(ui::Component*)
{
    dm_->cancel(kStopy);
    setTryb(false, false);
}

void TStopyProcDlg::sbStpPostClick(ui::Component*) { zapiszStope(); }

void TStopyProcDlg::cbSkalaStKeyPress(ui::Component*, char32_t& key)
{
    if (key != U'\r') return;
    key = 0;
    // The focus goes to the grid after a successful save; otherwise it stays for the correction.
    if (zapiszStope() && dgrStopy->CanFocus()) dgrStopy->SetFocus();
}

// Saves the edited rate and returns true once it is posted; both the button and Enter in the unit
// combo come here.
bool TStopyProcDlg::zapiszStope()
{
    // Checked before any field is written: 0 and negative rates are refused, 0.5 passes, and the
    // record stays in editing.
    if (neProcent->GetNumValue() <= 0) {
        mng::showWarning("Wysokość stopy procentowej musi być większa od zera", Caption());
        if (neProcent->CanFocus()) neProcent->SetFocus();
        return false;
    }
    try {
        dm_->fieldByName(kStopy, "PROCENT").SetAsFloat(neProcent->GetNumValue());
        dm_->fieldByName(kStopy, "SKALA").SetAsString(tekstSkali(skalaSt_->getSelected()));
        dm_->post(kStopy);
        setTryb(false, false);
        return true;
    } catch (const std::exception& e) {
        reportError(e, 5);
        return false;
    }
}

void TStopyProcDlg::bbWriteClick(ui::Component*)
{
    // A refusal of the server is reported and the dialog stays open with its changes.
    try {
        dm_->applyUpdates();
    } catch (const std::exception& e) {
        reportError(e, 4);
        return;
    }
    // Reached only when the updates went through, so an OK result means that they were applied.
    SetModalResult(ui::mrOk);
}

void TStopyProcDlg::bbCancelClick(ui::Component*)
{
    // Dropped before the result is set, so that canClose has no pending changes to ask about.
    dm_->cancelUpdates();
    SetModalResult(ui::mrCancel);
}

bool TStopyProcDlg::canClose()
{
    // Without a module or pending changes the dialog closes with no question.
    if (!dm_ || !dm_->isModified()) return true;
    if (mng::messageBox("Część wprowadzonych zmian nie została zapisana\nCzy zrezygnować z ich zapisania ?", Caption(),
                        36 | 0x100) != 6)
        return false;
    // The module outlives the dialog's showing, so changes given up here must be cancelled in it
    // or they would still be pending the next time.
    dm_->cancelUpdates();
    return true;
}

}  // namespace kalk
