/*
 * Lets the user pick a liability for a new sub-account and fill in its details. The constructor
 * prepares the liabilities query and binds the controls, and showModal runs that query for the
 * system and account found in the edit row, so m_EditCD must hold a row before the call. Changes
 * in that row come back through m_EditDS to ready2Commit, which switches the write button.
 */
#include "obgui/EDYCJA/VIEW/T_WybKontaKFRM.h"

#include "core/DateTime.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/SysID.h"
#include "manager/config/VKException.h"
#include "manager/db/StreamDB.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_WybKontaKFRM);

namespace {
const char* const wybKontaKFrmZrodlo = "konta\\EDYCJA\\VIEW\\WybKontaKFRM";
}

T_WybKontaKFRM::T_WybKontaKFRM(ui::Component* owner) : ui::Form(owner), zob_(std::make_unique<mng::StreamDB>()) {
    // A liability is left out only if this same account already has a sub-account for it. If
    // account 5 has one for liability 10, then 10 is not offered for account 5 but still is for
    // account 6.
    zob_->setSQL("SELECT Z.* FROM VK_ZOBOW  Z WHERE Z.ID_SYSTEMU = :ID_SYSTEMU AND NOT EXISTS ( SELECT NULL FROM "
                 "OB_KONTA_W K WHERE K.ID_ZOBOW = Z.ID_ZOBOW AND K.ID_SYSTEMU = Z.ID_SYSTEMU AND K.ID_KONTA_W = "
                 ":ID_KONTA_W)",
                 false);
    m_EditDS.SetDataSet(&m_EditCD);
    zob_->attachDataSource(m_ZobDS);
    ui::FormBinder b;
    b.member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .member(m_SysED, "m_SysED")
        .member(m_KontoED, "m_KontoED")
        .member(m_SlZobLCB, "m_SlZobLCB")
        .member(m_UdzLDBE, "m_UdzLDBE")
        .member(m_UdzMDBE, "m_UdzMDBE")
        .member(m_OdDTP, "m_OdDTP")
        .member(m_DoDTP, "m_DoDTP")
        .member(m_OpisDBE, "m_OpisDBE")
        .source("m_EditDS", &m_EditDS)
        .source("m_ZobDS", &m_ZobDS)
        .handler("FormKeyPress", this, &T_WybKontaKFRM::FormKeyPress)
        .handler("m_SlZobLCBKeyDown", this, &T_WybKontaKFRM::m_SlZobLCBKeyDown);
    ui::LoadForm(*this, velmora_forms::T_WybKontaKFRM, b);
    // Attached after LoadForm because ready2Commit uses bbWrite, which has no value until the form
    // is loaded.
    m_EditDS.OnDataChange = [this](data::DataSource&, data::Field*) { ready2Commit(); };
    m_OdDTP->SetDate(core::Date());
    m_DoDTP->SetDate(core::Date());
    // The end date shows today but starts unticked, so a new sub-account has no end date unless
    // the user ticks it.
    m_DoDTP->SetChecked(false);
    ready2Commit();
}

// zob_ is declared last and so destroyed first, while m_ZobDS still exists; detaching here keeps
// the source from pointing at a destroyed dataset. m_ListaDS points at a dataset that belongs to
// another form.
T_WybKontaKFRM::~T_WybKontaKFRM() {
    m_EditDS.SetDataSet(nullptr);
    m_ZobDS.SetDataSet(nullptr);
    m_ListaDS.SetDataSet(nullptr);
}

void T_WybKontaKFRM::ready2Commit() {
    bool ok = false;
    // This can run before the edit row exists, so the dataset is checked before any field is read.
    if (m_EditCD.Active() && !m_EditCD.IsEmpty()) {
        data::Field& z = m_EditCD.FieldByName("ID_ZOBOW");
        // Null and 0 both count as no choice: an ID_ZOBOW of 0 keeps the button disabled, 15
        // enables it.
        ok = !z.IsNull() && z.AsInteger() != 0;
    }
    bbWrite->SetEnabled(ok);
}

int T_WybKontaKFRM::showModal() {
    int wynik = 2;
    mng::guardAsDefault(wybKontaKFrmZrodlo, "T_WybKontaKFRM::showModal", "int __fastcall T_WybKontaKFRM::showModal()", 41,
                        [&] {
                            m_KontoED->SetCaption(std::to_string(m_EditCD.FieldByName("ID_KONTA_W").AsInteger()));
                            m_SysED->SetCaption(mng::SysID(m_EditCD.FieldByName("ID_SYSTEMU").AsInteger()).getCode());
                            // The query is closed before its parameters change, so that opening it
                            // again fetches rows for the current account.
                            zob_->close();
                            zob_->paramByName("ID_SYSTEMU").SetAsInteger(m_EditCD.FieldByName("ID_SYSTEMU").AsInteger());
                            zob_->paramByName("ID_KONTA_W").SetAsInteger(m_EditCD.FieldByName("ID_KONTA_W").AsInteger());
                            zob_->open(-1);
                            // The lookup has to rebuild its list from the rows just opened.
                            m_SlZobLCB->RefreshList();
                            ready2Commit();
                            wynik = ShowModal();
                        });
    // The liabilities are closed once the dialog ends, so a caller that needs a row from
    // zobowiazania() must read it before showModal returns.
    zob_->close();
    return wynik;
}

void T_WybKontaKFRM::FormKeyPress(ui::Component*, char32_t& key) {
    mng::guardAsDefault(wybKontaKFrmZrodlo, "T_WybKontaKFRM::FormKeyPress",
                        "void __fastcall T_WybKontaKFRM::FormKeyPress(TObject *Sender, wchar_t &Key)", 86, [&] {
                            if (key != U'\r') return;
                            key = 0;
                            // Enter on the description goes straight to the write button, but only
                            // if it is enabled, since a disabled control cannot take focus.
                            // Otherwise Enter acts like Tab.
                            if (ActiveControl() == m_OpisDBE && bbWrite->Enabled())
                                bbWrite->SetFocus();
                            else
                                SelectNext(ActiveControl(), true, true);
                        });
}

void T_WybKontaKFRM::m_SlZobLCBKeyDown(ui::Component*, int& key, ui::ShiftState) {
    mng::guardAsDefault(wybKontaKFrmZrodlo, "T_WybKontaKFRM::m_SlZobLCBKeyDown",
                        "void __fastcall T_WybKontaKFRM::m_SlZobLCBKeyDown(TObject *Sender, WORD &Key, TShiftState Shift)",
                        105, [&] {
                            if (key == 40) m_SlZobLCB->DropDown();
                        });
}
