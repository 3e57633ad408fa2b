/*
 * Sets up the e-transfer window: the dues dataset gets its columns and its data source, the binder
 * ties control names and handlers to members, and the loader then builds the controls from the
 * form's description. The dataset is public and is not filled here. The window's own handlers
 * close it, put the focus on the booking date and make Enter move between controls.
 */
#include "KsiegManager/T_KsiegEPrzOBLIGFRM.h"

#include "KsiegManager/KsiegEPrzOBLIGCommit.h"
#include "components/NumEdit.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_KsiegEPrzOBLIGFRM);

namespace vxl {

T_KsiegEPrzOBLIGFRM::T_KsiegEPrzOBLIGFRM(ui::Component* owner) : ui::Form(owner) {
    definiujEPrzelew(m_EPrzCD);
    m_EPrzDS.SetDataSet(&m_EPrzCD);
    ui::FormBinder b;
    b.member(paTop, "paTop")
        .member(paMain, "paMain")
        .member(paBottom, "paBottom")
        .member(m_DataKsgDTP, "m_DataKsgDTP")
        .member(m_DataWykED, "m_DataWykED")
        .member(m_OdsetkiNE, "m_OdsetkiNE")
        .member(m_KosztyNE, "m_KosztyNE")
        .member(m_RazemNE, "m_RazemNE")
        .member(m_ListaGR, "m_ListaGR")
        .member(bbCancel, "bbCancel")
        .member(bbWrite, "bbWrite")
        .member(BitBtn1, "BitBtn1")
        .source("m_EPrzDS", &m_EPrzDS)
        .handler("bbCancelClick", this, &T_KsiegEPrzOBLIGFRM::bbCancelClick)
        .handler("FormActivate", this, &T_KsiegEPrzOBLIGFRM::FormActivate)
        .handler("FormKeyPress", this, &T_KsiegEPrzOBLIGFRM::FormKeyPress);
    ui::LoadForm(*this, velmora_forms::T_KsiegEPrzOBLIGFRM, b);
    SetActiveControl(m_DataKsgDTP);
}

// Detaches the source while both members still exist, so it does not point at a dataset that is
// being destroyed.
T_KsiegEPrzOBLIGFRM::~T_KsiegEPrzOBLIGFRM() { m_EPrzDS.SetDataSet(nullptr); }

void T_KsiegEPrzOBLIGFRM::bbCancelClick(ui::Component*) { Close(); }

void T_KsiegEPrzOBLIGFRM::FormActivate(ui::Component*) { SetActiveControl(m_DataKsgDTP); }

void T_KsiegEPrzOBLIGFRM::FormKeyPress(ui::Component*, char32_t& key) {
    if (key != U'\r') return;
    // Zero marks the key as handled; keys other than Enter leave the handler unchanged.
    key = 0;
    // From the booking date Enter goes straight to bbWrite, passing over the controls between;
    // elsewhere it moves to the next one. It only moves the focus and presses nothing.
    if (ActiveControl() == m_DataKsgDTP)
        SetActiveControl(bbWrite);
    else
        SelectNext(ActiveControl());
}

}  // namespace vxl
