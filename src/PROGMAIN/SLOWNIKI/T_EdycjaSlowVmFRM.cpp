#include "T_EdycjaSlowVmFRM.h"

#include "ui/Button.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "components/NumEdit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_EdycjaSlowVmFRM);

T_EdycjaSlowVmFRM::T_EdycjaSlowVmFRM(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(edNazwa, "edNazwa")
        .member(m_KwotaOplNE, "m_KwotaOplNE")
        .member(DBCheckBox1, "DBCheckBox1")
        .member(DBCheckBox2, "DBCheckBox2")
        .member(edKodZobow, "edKodZobow")
        .member(m_AnulujBB, "m_AnulujBB")
        .member(m_ZapiszBB, "m_ZapiszBB")
        .source("m_DS", &m_DS);
    ui::LoadForm(*this, velmora_forms::T_EdycjaSlowVmFRM, b);
    // The flags are stored as 1 and 0.
    const std::string one = "1", zero = "0";
    for (ui::DBCheckBox* c : {DBCheckBox1, DBCheckBox2}) {
        c->ValueChecked = one;
        c->ValueUnchecked = zero;
    }
}

T_EdycjaSlowVmFRM::~T_EdycjaSlowVmFRM()
{
    m_DS.SetDataSet(nullptr);
}
