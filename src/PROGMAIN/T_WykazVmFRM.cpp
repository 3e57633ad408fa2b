#include "T_WykazVmFRM.h"

#include "data/DataSet.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_WykazVmFRM);

T_WykazVmFRM::T_WykazVmFRM(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(dtDataPocz, "dtDataPocz")
        .member(dtDataKon, "dtDataKon")
        .member(cbPorzadek, "cbPorzadek")
        .member(cbWyciag, "cbWyciag")
        .member(m_FiltrBB, "m_FiltrBB")
        .member(m_DodOpcjeBB, "m_DodOpcjeBB")
        .member(dgrData, "dgrData")
        .member(m_ZmienBB, "m_ZmienBB")
        .member(m_UsunBB, "m_UsunBB")
        .member(m_RozliczBB, "m_RozliczBB")
        .member(m_ZestawieniaBB, "m_ZestawieniaBB")
        .member(m_ZakonczBB, "m_ZakonczBB")
        .source("m_DS", &m_DS);
    ui::LoadForm(*this, velmora_forms::T_WykazVmFRM, b);
    m_DS.OnDataChange = [this](data::DataSource&, data::Field*) { m_DSDataChange(); };
}

T_WykazVmFRM::~T_WykazVmFRM()
{
    m_DS.OnDataChange = nullptr;
    m_DS.SetDataSet(nullptr);
    m_WyciagDS.SetDataSet(nullptr);
}

void T_WykazVmFRM::m_DSDataChange()
{
    data::DataSet* d = m_DS.GetDataSet();
    const bool rows = d && d->Active() && !d->IsEmpty();
    m_ZmienBB->SetEnabled(rows);
    m_UsunBB->SetEnabled(rows);
}
