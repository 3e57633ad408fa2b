/*
 * Runs the fee form over a row that belongs to the caller's dataset. The dataset has to be set
 * before the form is run, because showing, saving, choosing a payer and cancelling all reach the
 * row through the form's data source. Changes gather in the row while it is in edit. Saving writes
 * them to the database through the model and then posts them, and cancelling drops them. The model
 * also supplies the list of fee kinds and decides whether a fee is already settled.
 */
#include "EdycjaVmCtrl.h"

#include "EdycjaVmModel.h"
#include "FeeDocument.h"
#include "utils/ptr/Pattern.h"
#include "NOMARIS/Podmiot.h"
#include "NowaVmCtrl.h"
#include "T_NowaVmFRM.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Label.h"

#include <string>

EdycjaVmCtrl::EdycjaVmCtrl() : form_(std::make_unique<T_NowaVmFRM>()), model_(std::make_unique<EdycjaVmModel>())
{
    // The form's data source points at a dataset owned by the model, so the model must outlive the
    // form.
    form_->m_RodzajDS.SetDataSet(&model_->getKinds());
    form_->m_ZapiszBB->OnClick = [this](ui::Component* s) { onSave(s); };
    form_->btWybOsobe->OnClick = [this](ui::Component* s) { onChoosePayer(s); };
    form_->bbCancel->OnClick = [this](ui::Component* s) { onCancel(s); };
    form_->btZapiszWielokrotnie->SetEnabled(false);
    form_->SetCaption("Edycja opłaty");
}

EdycjaVmCtrl::~EdycjaVmCtrl()
{
    // Members are destroyed in reverse order of declaration, which would free the model first.
    // Releasing the form here keeps its data source from pointing at a destroyed dataset.
    form_.reset();
}

data::DataSet& EdycjaVmCtrl::fee() { return *form_->m_OplataDS.GetDataSet(); }

void EdycjaVmCtrl::setDataSet(data::DataSet* dataSet)
{
    form_->m_OplataDS.SetDataSet(dataSet);
}

void EdycjaVmCtrl::run()
{
    showFee();
    form_->ShowModal();
}

void EdycjaVmCtrl::showFee()
{
    T_NowaVmFRM& f = *form_;
    data::DataSet& d = fee();
    data_ = d.FieldByName("DATA").AsDateTime();
    dataDok_ = d.FieldByName("DATA_DOK").AsDateTime();
    f.m_DataDTP->SetDate(data_);
    f.m_DataDokDTP->SetDate(dataDok_);
    T_NowaVmFRM::setAmount(*f.m_StawkaNE, d.FieldByName("STAWKA").AsCurrency());
    T_NowaVmFRM::setAmount(*f.m_PodstawaNE, d.FieldByName("PODSTAWA").AsCurrency());
    T_NowaVmFRM::setAmount(*f.m_NalNE, d.FieldByName("NAL_STAWKA").AsCurrency());
    T_NowaVmFRM::setAmount(*f.m_KwotaNE, d.FieldByName("KWOTA").AsCurrency());
    T_NowaVmFRM::setAmount(*f.m_OdsNE, d.FieldByName("ODSETKI").AsCurrency());
    f.lbOperator->SetCaption("Operator: " + d.FieldByName("OPERATOR").AsString());
    f.lbOstatnia->SetCaption("LP: " + d.FieldByName("LP").AsString() + ",  nr: " + d.FieldByName("NUMER_GEN").AsString());
    // A payer with a person id has name and address filled from the chosen person, so they can be
    // typed only when the id is 0.
    const bool fromRegister = d.FieldByName("ID_OSOBY").AsInteger() != 0;
    f.m_NazwiskoTE->SetEnabled(!fromRegister);
    f.m_AdresTE->SetEnabled(!fromRegister);
    // The amounts of a settled fee are locked, and the notice set below replaces the caption with
    // the fee's numbers.
    const bool settled = EdycjaVmModel::isSettled(d);
    f.m_KwotaNE->SetEnabled(!settled);
    f.m_OdsNE->SetEnabled(!settled);
    f.m_KwotaNE->SetFlat(settled);
    f.m_OdsNE->SetFlat(settled);
    if (settled) f.lbOstatnia->SetCaption("Opłata została już rozliczona");
}

// The row is written to the database before it is posted in the list and before the
// printout: a failed update leaves the list's row in edit and prints nothing.
bool EdycjaVmCtrl::save()
{
    T_NowaVmFRM& f = *form_;
    // Amounts are checked before the row is touched, so a refusal here changes nothing in it.
    if (!f.checkAmounts()) return false;
    data::DataSet& d = fee();
    // The row may already be in edit, after a payer was chosen or an earlier save was refused.
    // Only a browsed row is switched over.
    if (d.State() == data::DataSetState::dsBrowse) d.Edit();
    data_ = f.m_DataDTP->Date();
    dataDok_ = f.m_DataDokDTP->Date();
    d.FieldByName("DATA").SetAsDateTime(data_);
    d.FieldByName("DATA_DOK").SetAsDateTime(dataDok_);
    d.FieldByName("STAWKA").SetAsCurrency(T_NowaVmFRM::amountOf(*f.m_StawkaNE));
    d.FieldByName("PODSTAWA").SetAsCurrency(T_NowaVmFRM::amountOf(*f.m_PodstawaNE));
    d.FieldByName("NAL_STAWKA").SetAsCurrency(T_NowaVmFRM::amountOf(*f.m_NalNE));
    d.FieldByName("KWOTA").SetAsCurrency(T_NowaVmFRM::amountOf(*f.m_KwotaNE));
    d.FieldByName("ODSETKI").SetAsCurrency(T_NowaVmFRM::amountOf(*f.m_OdsNE));
    const mng::User user = mng::ManagerDB::instance().getUser();
    d.FieldByName("OPERATOR").SetAsString(user.getName());
    d.FieldByName("ID_OPERATOR").SetAsInteger(user.getID());
    const bool kind = f.locateKind();
    // The kind's name is written only where the caller's dataset has that column and allows
    // writing. If the kind was not located, the name is emptied rather than left from the kind
    // before.
    if (data::Field* n = d.FindField("NAZ_OPLATY"); n && !n->ReadOnly())
        n->SetAsString(kind ? f.m_RodzajDS.GetDataSet()->FieldByName("NAZ_OPLATY").AsString() : std::string());
    // Validation runs after the fields are filled. On a refusal the form stays open and the row
    // stays in edit with the new values, which can be corrected or cancelled.
    if (!f.validate()) return false;
    // A settlement number is never overwritten: 7 stays 7. An unsettled fee gets its mark again
    // from the current kind, 1 when the kind's ROZLICZ is 1 and null otherwise, so a changed kind
    // also changes the mark.
    if (!EdycjaVmModel::isSettled(d)) {
        if (kind && f.m_RodzajDS.GetDataSet()->FieldByName("ROZLICZ").AsInteger() == 1)
            d.FieldByName("ID_ROZL").SetAsInteger(1);
        else
            d.FieldByName("ID_ROZL").Clear();
    }
    model_->update(d);
    d.Post();
    if (d.FieldByName("ZWROT").AsInteger() == 1)
        printDocument("ZWROT.RTF", "Wydrukować wniosek o zwrot opłaty ?");
    else
        printDocument("OPLATA.RTF", "Wydrukować potwierdzenie opłaty  ?");
    // The printout's result is ignored, because the fee is already stored: a declined question or
    // a missing template still closes the form as saved.
    f.SetModalResult(ui::mrOk);
    return true;
}

void EdycjaVmCtrl::choosePayer()
{
    T_NowaVmFRM& f = *form_;
    nms::Podmiot p = NowaVmCtrl::selectPayer();
    // When no payer was chosen, the row is left as it was and is not put into edit.
    if (!p.isDefined()) return;
    data::DataSet& d = fee();
    if (d.State() == data::DataSetState::dsBrowse) d.Edit();
    d.FieldByName("ID_OSOBY").SetAsInteger(p.getOsobaId().getValue());
    d.FieldByName("ID_ADRESU").SetAsInteger(p.getAdresId().getValue());
    d.FieldByName("NAZWA").SetAsString(p.getNazwa());
    // Postal code, town, street and house are joined in this order. The space goes in only once
    // there is some text, so an empty first part leaves no leading blank.
    std::string address;
    for (const mng::dbString& part : {p.getKod(), p.getMiasto(), p.getUlica(), p.getDom()}) {
        if (!address.empty()) address += ' ';
        address += part.text();
    }
    d.FieldByName("ADRES").SetAsString(address);
    f.m_NazwiskoTE->SetEnabled(false);
    f.m_AdresTE->SetEnabled(false);
}

ptr::Pattern& EdycjaVmCtrl::pattern()
{
    static ptr::Pattern p;  // made at the first printout, kept for the program's run
    return p;
}

ptr::Pattern& EdycjaVmCtrl::buildMacros()
{
    FeeDocument::buildMacros(pattern(), fee());
    return pattern();
}

bool EdycjaVmCtrl::printDocument(const std::string& templateName, const std::string& question)
{
    return FeeDocument::offer(pattern(), templateName, question, fee());
}

void EdycjaVmCtrl::onSave(ui::Component*) { save(); }
void EdycjaVmCtrl::onChoosePayer(ui::Component*) { choosePayer(); }

void EdycjaVmCtrl::onCancel(ui::Component*)
{
    data::DataSet& d = fee();
    // Cancelling the row's edit also takes back a payer chosen in this form. A row still in browse
    // has nothing to undo.
    if (d.State() == data::DataSetState::dsEdit) d.Cancel();
    form_->SetModalResult(ui::mrCancel);
}
