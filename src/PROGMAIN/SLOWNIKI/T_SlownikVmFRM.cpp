#include "T_SlownikVmFRM.h"

#include "data/Field.h"
#include "manager/db/QueryDB.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_SlownikVmFRM);

T_SlownikVmFRM::T_SlownikVmFRM(ui::Component* owner) : ui::Form(owner)
{
    m_DS.SetDataSet(&m_Client);
    ui::FormBinder b;
    b.member(dgrData, "dgrData")
        .member(m_DodajBB, "m_DodajBB")
        .member(m_ZmienBB, "m_ZmienBB")
        .member(m_ZapiszBB, "m_ZapiszBB")
        .source("m_DS", &m_DS)
        .handler("dgrDataDblClick", this, &T_SlownikVmFRM::dgrDataDblClick)
        .handler("FormKeyDown", this, &T_SlownikVmFRM::FormKeyDown);
    ui::LoadForm(*this, velmora_forms::T_SlownikVmFRM, b);
    dgrData->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines |
                        ui::dgTabs | ui::dgRowSelect | ui::dgAlwaysShowSelection);
    m_DS.OnDataChange = [this](data::DataSource& s, data::Field* f) { m_DSDataChange(s, f); };
    m_ZmienBB->SetEnabled(false);
}

T_SlownikVmFRM::~T_SlownikVmFRM()
{
    m_DS.OnDataChange = nullptr;
    m_DS.SetDataSet(nullptr);
}

void T_SlownikVmFRM::defineKinds(data::ClientDataSet& kinds)
{
    using data::FieldType;
    kinds.Close();
    kinds.FieldDefs().clear();
    const data::FieldDef defs[] = {
        {"ID_OPLATY", FieldType::ftInteger}, {"NAZ_OPLATY", FieldType::ftString, 80},
        {"KWOTA", FieldType::ftCurrency},    {"ROZLICZ", FieldType::ftInteger},
        {"WEKSEL", FieldType::ftInteger},    {"KODKASY", FieldType::ftString, 2},
        {"STAN", FieldType::ftString, 2},
    };
    for (const auto& d : defs) kinds.FieldDefs().push_back(d);
    kinds.CreateDataSet();
}

void T_SlownikVmFRM::fill(mng::QueryDB& query)
{
    defineKinds(m_Client);
    m_Client.DisableControls();
    while (!query.isEof()) {
        m_Client.Append();
        for (const char* n : {"ID_OPLATY", "ROZLICZ", "WEKSEL"})
            m_Client.FieldByName(n).SetAsInteger(query.fieldByName(n).AsInteger());
        m_Client.FieldByName("KWOTA").SetAsCurrency(query.fieldByName("KWOTA").AsCurrency());
        for (const char* n : {"NAZ_OPLATY", "KODKASY"})
            m_Client.FieldByName(n).SetAsString(query.fieldByName(n).AsString());
        m_Client.FieldByName("STAN").SetAsString("");
        m_Client.Post();
        query.next();
    }
    m_Client.First();
    m_Client.EnableControls();
    m_DSDataChange(m_DS, nullptr);
}

void T_SlownikVmFRM::m_DSDataChange(data::DataSource&, data::Field*)
{
    m_ZmienBB->SetEnabled(m_Client.Active() && !m_Client.IsEmpty());
}

void T_SlownikVmFRM::dgrDataDblClick(ui::Component*)
{
    if (m_ZmienBB->Enabled() && m_ZmienBB->OnClick) m_ZmienBB->OnClick(m_ZmienBB);
}

void T_SlownikVmFRM::FormKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    if (key == ui::VK_ESCAPE) {
        key = 0;
        SetModalResult(ui::mrCancel);
    }
}
