/*
 * Binds the dialog's controls, data sources and show handler to its layout by name, and puts the
 * focus on the status when shown. The sources start without datasets; the owner attaches them
 * before showing the dialog.
 */
#include "obgui/UPOM/T_EdTytForm.h"

#include "ui/DBGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBRadioGroup.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_EdTytForm);

T_EdTytForm::T_EdTytForm() : T_FEDITONE(nullptr)
{
    ui::FormBinder b;
    b.member(m_SygnPA, "m_SygnPA")
        .member(rgStatus, "rgStatus")
        .member(m_NalGR, "m_NalGR")
        .member(m_WspGR, "m_WspGR")
        .member(m_UwagiED, "m_UwagiED")
        .source("m_TytDs", &m_TytDs)
        .source("m_GlWlDS", &m_GlWlDS)
        .source("m_NalDS", &m_NalDS)
        .source("m_WspDS", &m_WspDS)
        .handler("FormShow", this, &T_EdTytForm::FormShow);
    ui::LoadForm(*this, velmora_forms::T_EdTytForm, b);
}

// The datasets belong to the dialog's owner, so they are only detached here, and must still exist
// at this point.
T_EdTytForm::~T_EdTytForm()
{
    m_TytDs.SetDataSet(nullptr);
    m_GlWlDS.SetDataSet(nullptr);
    m_NalDS.SetDataSet(nullptr);
    m_WspDS.SetDataSet(nullptr);
}

void T_EdTytForm::setTytDataSet(data::DataSet* dataSet) { m_TytDs.SetDataSet(dataSet); }

void T_EdTytForm::FormShow(ui::Component*) { rgStatus->SetFocus(); }
