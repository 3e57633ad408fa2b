#include "T_NowaVmFRM.h"

#include "NowaVmModel.h"
#include "components/NumEdit.h"
#include "core/Currency.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/Field.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBRadioGroup.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(T_NowaVmFRM);

T_NowaVmFRM::T_NowaVmFRM(ui::Component* owner) : ui::Form(owner)
{
    m_OplataDS.SetDataSet(&m_OplataCD);
    ui::FormBinder b;
    b.member(m_DataDTP, "m_DataDTP")
        .member(m_DataDokDTP, "m_DataDokDTP")
        .member(m_NazwiskoTE, "m_NazwiskoTE")
        .member(m_AdresTE, "m_AdresTE")
        .member(btWybOsobe, "btWybOsobe")
        .member(cbRodzaj, "cbRodzaj")
        .member(m_ZwrotDBCB, "m_ZwrotDBCB")
        .member(dbFormaWplaty, "dbFormaWplaty")
        .member(DBEdit3, "DBEdit3")
        .member(m_WekselTP, "m_WekselTP")
        .member(m_PodstawaNE, "m_PodstawaNE")
        .member(m_StawkaNE, "m_StawkaNE")
        .member(m_NalNE, "m_NalNE")
        .member(m_KwotaNE, "m_KwotaNE")
        .member(m_OdsNE, "m_OdsNE")
        .member(DBEdit4, "DBEdit4")
        .member(lbOperator, "lbOperator")
        .member(lbOstatnia, "lbOstatnia")
        .member(bbCancel, "bbCancel")
        .member(btZapiszWielokrotnie, "btZapiszWielokrotnie")
        .member(m_ZapiszBB, "m_ZapiszBB")
        .source("m_OplataDS", &m_OplataDS)
        .source("m_RodzajDS", &m_RodzajDS)
        .handler("m_DataDTPChange", this, &T_NowaVmFRM::m_DataDTPChange)
        .handler("cbRodzajClick", this, &T_NowaVmFRM::cbRodzajClick)
        .handler("m_StawkaNEExit", this, &T_NowaVmFRM::m_StawkaNEExit)
        .handler("bbCancelClick", this, &T_NowaVmFRM::bbCancelClick);
    ui::LoadForm(*this, velmora_forms::T_NowaVmFRM, b);
    m_ZwrotDBCB->ValueChecked = "1";
    m_ZwrotDBCB->ValueUnchecked = "0";
}

T_NowaVmFRM::~T_NowaVmFRM()
{
    // The controls' links go before the data sources they point at.
    m_OplataDS.SetDataSet(nullptr);
    m_RodzajDS.SetDataSet(nullptr);
}

core::Currency T_NowaVmFRM::amountOf(TNumEdit& edit)
{
    return edit.GetCurValue().roundHalfEven(2);
}

void T_NowaVmFRM::setAmount(TNumEdit& edit, core::Currency value)
{
    edit.SetCurValue(value);
}

bool T_NowaVmFRM::checkAmounts()
{
    for (TNumEdit* e : {m_PodstawaNE, m_StawkaNE, m_NalNE, m_KwotaNE, m_OdsNE}) {
        try {
            e->StrToDouble(e->Caption());
        } catch (const std::exception&) {
            mng::showWarning("Niepoprawna wartość liczbowa: " + e->Caption(), "Błąd");
            if (e->Visible()) SetActiveControl(e);
            return false;
        }
    }
    return true;
}

bool T_NowaVmFRM::validate()
{
    data::DataSet* fee = m_OplataDS.GetDataSet();
    const int check = NowaVmModel::checkFee(*fee);
    if (check == 0) return true;
    mng::showWarning(NowaVmModel::checkText(check), "Błąd");
    SetActiveControl(check == NowaVmModel::kCheckNoKind ? static_cast<ui::Control*>(cbRodzaj) : m_KwotaNE);
    return false;
}

bool T_NowaVmFRM::locateKind()
{
    data::DataSet* kinds = m_RodzajDS.GetDataSet();
    data::DataSet* fee = m_OplataDS.GetDataSet();
    if (!kinds || !fee || !kinds->Active()) return false;
    data::Field& id = fee->FieldByName("ID_OPLATY");
    if (id.IsNull()) return false;
    return kinds->Locate("ID_OPLATY", core::Variant(id.AsInteger()));
}

void T_NowaVmFRM::showWeksel(bool on)
{
    m_WekselTP->SetVisible(on);
    m_PodstawaNE->SetVisible(on);
    m_StawkaNE->SetVisible(on);
}

void T_NowaVmFRM::m_DataDTPChange(ui::Component*)
{
    m_DataDokDTP->SetDate(m_DataDTP->Date());
}

void T_NowaVmFRM::cbRodzajClick(ui::Component*)
{
    data::DataSet* fee = m_OplataDS.GetDataSet();
    if (!fee || !locateKind()) return;
    data::DataSet& kinds = *m_RodzajDS.GetDataSet();
    core::Currency amount = kinds.FieldByName("KWOTA").AsCurrency();
    if (fee->FieldByName("ZWROT").AsInteger() == 1) amount = -amount;
    if (fee->State() == data::DataSetState::dsBrowse) fee->Edit();
    fee->FieldByName("KWOTA").SetAsCurrency(amount);
    setAmount(*m_KwotaNE, amount);
    showWeksel(kinds.FieldByName("WEKSEL").AsInteger() == 1);
}

void T_NowaVmFRM::m_StawkaNEExit(ui::Component*)
{
    const core::Currency rate = amountOf(*m_StawkaNE);
    const core::Currency base = amountOf(*m_PodstawaNE);
    if (rate.isZero() || base.isZero()) return;
    const core::Currency amount = rate * base;
    setAmount(*m_KwotaNE, amount);
    setAmount(*m_NalNE, amount);
    data::DataSet* fee = m_OplataDS.GetDataSet();
    if (!fee) return;
    if (fee->State() == data::DataSetState::dsBrowse) fee->Edit();
    fee->FieldByName("KWOTA").SetAsCurrency(amount);
    fee->FieldByName("NAL_STAWKA").SetAsCurrency(amount);
}

void T_NowaVmFRM::bbCancelClick(ui::Component*)
{
    SetModalResult(ui::mrCancel);
}
