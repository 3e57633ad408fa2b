#include "EdycjaSlowVmCtrl.h"

#include "SlownikVmModel.h"
#include "T_EdycjaSlowVmFRM.h"
#include "components/NumEdit.h"
#include "core/NumberFormat.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/Edit.h"

EdycjaSlowVmCtrl::EdycjaSlowVmCtrl(data::DataSet& kinds, ui::Component* owner)
    : kinds_(kinds), form_(std::make_unique<T_EdycjaSlowVmFRM>(owner))
{
    form_->m_DS.SetDataSet(&kinds_);
    form_->m_ZapiszBB->OnClick = [this](ui::Component* s) { onSave(s); };
    form_->m_AnulujBB->OnClick = [this](ui::Component* s) { onCancel(s); };
}

EdycjaSlowVmCtrl::~EdycjaSlowVmCtrl() = default;

void EdycjaSlowVmCtrl::add()
{
    adding_ = true;
    form_->SetCaption("Dodanie rodzaju Velmora");
    kinds_.Append();
    kinds_.FieldByName("ROZLICZ").SetAsInteger(0);
    kinds_.FieldByName("WEKSEL").SetAsInteger(0);
    kinds_.FieldByName("STAN").SetAsString("IN");
    form_->m_KwotaOplNE->SetCurValue(core::Currency());
    show();
}

void EdycjaSlowVmCtrl::change()
{
    adding_ = false;
    form_->SetCaption("Edycja rodzaju Velmora");
    kinds_.Edit();
    form_->m_KwotaOplNE->SetCurValue(kinds_.FieldByName("KWOTA").AsCurrency());
    if (kinds_.FieldByName("STAN").AsString() != "IN") kinds_.FieldByName("STAN").SetAsString("ED");
    show();
}

void EdycjaSlowVmCtrl::show()
{
    form_->ShowModal();
    // Any close but "Zapisz" drops the row's change.
    if (kinds_.State() == data::DataSetState::dsInsert || kinds_.State() == data::DataSetState::dsEdit)
        kinds_.Cancel();
}

void EdycjaSlowVmCtrl::onSave(ui::Component*)
{
    const core::Currency amount = form_->m_KwotaOplNE->GetCurValue();
    if (adding_) kinds_.FieldByName("ID_OPLATY").SetAsInteger(SlownikVmModel::newId());
    kinds_.FieldByName("KWOTA").SetAsCurrency(amount.roundHalfEven(2));
    kinds_.Post();
    form_->SetModalResult(ui::mrOk);
}

void EdycjaSlowVmCtrl::onCancel(ui::Component*)
{
    if (kinds_.State() == data::DataSetState::dsInsert || kinds_.State() == data::DataSetState::dsEdit)
        kinds_.Cancel();
    form_->SetModalResult(ui::mrCancel);
}
