/*
 * Edits one owner row: person, role, share, period and an optional representative. The constructor
 * binds the controls, collects the representative's controls in pel_ and fills the role
 * dictionary. On show, the dates and the representative section are set from the edit row, so
 * m_EditCD must already hold one. Later changes reach ready2Commit through the data sources, and
 * it enables the write button.
 */
#include "obgui/EDYCJA/VIEW/T_WybWlascFRM.h"

#include "core/DateTime.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"

#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(T_WybWlascFRM);

namespace {
const char* const wybWlascFrmZrodlo = "konta\\EDYCJA\\VIEW\\WybWlascFRM";
}

T_WybWlascFRM::T_WybWlascFRM(ui::Component* owner) : ui::Form(owner) {
    m_EditDS.SetDataSet(&m_EditCD);
    m_StatDS.SetDataSet(&m_StatCD);
    ui::FormBinder b;
    b.member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .member(m_NazwaDBE, "m_NazwaDBE")
        .member(m_OsobaBT, "m_OsobaBT")
        .member(m_StatLCB, "m_StatLCB")
        .member(m_UdzLDBE, "m_UdzLDBE")
        .member(m_UdzMDBE, "m_UdzMDBE")
        .member(m_OdDTP, "m_OdDTP")
        .member(m_DoDTP, "m_DoDTP")
        .member(gbPel, "gbPel")
        .member(m_PelCB, "m_PelCB")
        .member(m_PelBT, "m_PelBT")
        .source("m_EditDS", &m_EditDS)
        .source("m_StatDS", &m_StatDS)
        .handler("FormShow", this, &T_WybWlascFRM::FormShow)
        .handler("FormKeyPress", this, &T_WybWlascFRM::FormKeyPress)
        .handler("m_StatLCBKeyDown", this, &T_WybWlascFRM::m_StatLCBKeyDown);
    ui::LoadForm(*this, velmora_forms::T_WybWlascFRM, b);
    // Six label and edit pairs are looked up by name, which works only after LoadForm has created
    // them. Each name must match a control in the form, because enablePel calls every entry.
    // m_PelCB stays out of the list, so it remains usable when the rest is disabled.
    for (const char* n : {"lbNazwaP", "m_NazwaPDBE", "lbUlicaP", "m_UlicaPDBE", "lbDomP", "m_DomPDBE", "lbLokalP",
                          "m_LokalPDBE", "lbKodP", "m_KodPDBE", "lbMiastoP", "m_MiastoPDBE"})
        pel_.push_back(Find<ui::Control>(n));
    pel_.push_back(m_PelBT);
    // Attached after LoadForm, since ready2Commit needs bbWrite to be bound.
    m_EditDS.OnDataChange = [this](data::DataSource&, data::Field*) { ready2Commit(); };
    m_ListaDS.OnDataChange = [this](data::DataSource&, data::Field*) { ready2Commit(); };
    openStat();
}

// The sources are detached before the members go away. m_ListaDS is pointed at a dataset owned
// elsewhere, which must not be left with a link to this form.
T_WybWlascFRM::~T_WybWlascFRM() {
    m_EditDS.SetDataSet(nullptr);
    m_StatDS.SetDataSet(nullptr);
    m_ListaDS.SetDataSet(nullptr);
}

// Builds the role dictionary in memory, without a database query. STATUS holds the stored code and
// NAZWA the text for it, so a new role needs a row here with a code of at most two characters.
void T_WybWlascFRM::openStat() {
    mng::guardAsDefault(wybWlascFrmZrodlo, "T_WybWlascFRM::openStat",
                        "void __fastcall T_WybWlascFRM::FormShow(TObject *Sender)", 112, [&] {
                            m_StatCD.Close();
                            m_StatCD.FieldDefs().clear();
                            m_StatCD.FieldDefs().emplace_back("STATUS", data::FieldType::ftString, 2);
                            m_StatCD.FieldDefs().emplace_back("NAZWA", data::FieldType::ftString, 20);
                            m_StatCD.CreateDataSet();
                            for (auto [s, n] : {std::pair{"G", "Główny właściciel"}, std::pair{"I", "Współwłaściciel "},
                                                std::pair{"B", "Były właściciel"}})
                                m_StatCD.AppendRecord({core::Variant(std::string(s)), core::Variant(std::string(n))});
                            m_StatCD.First();
                        });
}

void T_WybWlascFRM::ready2Commit() {
    bool ok = false;
    // The state check comes first because data changes can arrive while the dataset is closed or
    // empty. A row with STATUS "G" and an empty NAZWA keeps the button disabled; both must be
    // filled.
    if (m_EditCD.Active() && !m_EditCD.IsEmpty())
        ok = !m_EditCD.FieldByName("STATUS").AsString().empty() && !m_EditCD.FieldByName("NAZWA").AsString().empty();
    bbWrite->SetEnabled(ok);
}

void T_WybWlascFRM::enablePel(bool on) {
    for (ui::Control* c : pel_) c->SetEnabled(on);
}

void T_WybWlascFRM::FormShow(ui::Component*) {
    mng::guardAsDefault(wybWlascFrmZrodlo, "T_WybWlascFRM::FormShow",
                        "void __fastcall T_WybWlascFRM::FormShow(TObject *Sender)", 67, [&] {
                            const core::TDateTime dzis = core::Date();
                            data::Field& od = m_EditCD.FieldByName("DATA_OD");
                            // The date pickers are filled by hand from the row. A null DATA_OD
                            // shows today's date, but the field itself stays null, as nothing is
                            // written to the row here.
                            m_OdDTP->SetDate(od.IsNull() ? dzis : od.AsDateTime());
                            data::Field& d = m_EditCD.FieldByName("DATA_DO");
                            // A row with an end date shows it ticked, so an edit that does
                            // not touch it keeps it.
                            m_DoDTP->SetDate(d.IsNull() ? dzis : d.AsDateTime());
                            // The tick is what tells an open-ended period from one ending today,
                            // because a null DATA_DO also shows today's date.
                            m_DoDTP->SetChecked(!d.IsNull());
                            // A representative counts as present when NAZWA_P is not empty;
                            // ID_OSOBY_P is not looked at.
                            const bool pel = !m_EditCD.FieldByName("NAZWA_P").AsString().empty();
                            m_PelCB->SetChecked(pel);
                            enablePel(pel);
                            ready2Commit();
                        });
}

void T_WybWlascFRM::FormKeyPress(ui::Component*, char32_t& key) {
    mng::guardAsDefault(wybWlascFrmZrodlo, "T_WybWlascFRM::FormKeyPress",
                        "void __fastcall T_WybWlascFRM::FormKeyPress(TObject *Sender, wchar_t &Key)", 149, [&] {
                            if (key != U'\r') return;
                            // Clearing the key keeps the focused control from handling the same
                            // Enter again.
                            key = 0;
                            // The end date is the step before writing: Enter there moves to the
                            // write button if it is enabled, and otherwise to the next control,
                            // since a disabled button cannot take focus.
                            if (ActiveControl() == m_DoDTP && bbWrite->Enabled())
                                bbWrite->SetFocus();
                            else
                                SelectNext(ActiveControl(), true, true);
                        });
}

void T_WybWlascFRM::m_StatLCBKeyDown(ui::Component*, int& key, ui::ShiftState) {
    mng::guardAsDefault(wybWlascFrmZrodlo, "T_WybWlascFRM::m_StatLCBKeyDown",
                        "void __fastcall T_WybWlascFRM::m_StatLCBKeyDown(TObject *Sender, WORD &Key,TShiftState Shift)",
                        168, [&] {
                            // The down arrow (key 40) opens the role list, so a role can be picked
                            // without the mouse.
                            if (key == 40) m_StatLCB->DropDown();
                        });
}
