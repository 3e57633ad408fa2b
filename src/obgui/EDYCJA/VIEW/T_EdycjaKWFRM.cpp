/*
 * Shows one account with its owners, sub-accounts and mortgage links, each held in an in-memory
 * data set that the controls reach through data sources. open creates the sets and fills the
 * system and status lists, and showModal wraps it around the modal run and closes the sets
 * afterwards. Changes in the account or owners set decide, through ready2Commit and pokazHipoteki,
 * whether saving is possible and whether the mortgage page is shown. Mortgage links are the
 * exception to the in-memory work: this form reads them from the database and deletes them there
 * directly.
 */
#include "obgui/EDYCJA/VIEW/T_EdycjaKWFRM.h"

#include "core/Variant.h"
#include "data/Field.h"
#include "obgui/EDYCJA/VIEW/WlascRow.h"
#include "obgui/EDYCJA/VIEW/ComboKategorie.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

VELMORA_FORM(T_EdycjaKWFRM);

namespace {
const char* const edycjaKWFrmZrodlo = "konta\\EDYCJA\\VIEW\\EdycjaKWFRM";
using data::FieldType;
}  // namespace

T_EdycjaKWFRM::T_EdycjaKWFRM(bool filtrSystemow, ui::Component* owner)
    : ui::Form(owner), filtrSystemow_(filtrSystemow) {
    // The sources are tied to their data sets before loading, because the binder below hands them
    // by name to the controls that the form description creates.
    m_KontaWDS.SetDataSet(&m_KontaWCD);
    m_WlascDS.SetDataSet(&m_WlascCD);
    m_KontaKDS.SetDataSet(&m_KontaKCD);
    m_HipDS.SetDataSet(&m_HipCD);
    m_SysDS.SetDataSet(&m_SysCD);
    m_StatDS.SetDataSet(&m_StatCD);
    ui::FormBinder b;
    b.member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .member(paTop, "paTop")
        .member(paNrKonta, "paNrKonta")
        .member(m_TopPC, "m_TopPC")
        .member(m_WlasciwosciTS, "m_WlasciwosciTS")
        .member(m_WlascTS, "m_WlascTS")
        .member(m_KontaKTS, "m_KontaKTS")
        .member(m_KWTS, "m_KWTS")
        .member(m_IdSysLCB, "m_IdSysLCB")
        .member(m_SysED, "m_SysED")
        .member(m_IdKontaWDBE, "m_IdKontaWDBE")
        .member(m_UwagiDBE, "m_UwagiDBE")
        .member(m_StatusLCB, "m_StatusLCB")
        .member(m_IdPodmiotuDBE, "m_IdPodmiotuDBE")
        .member(m_UwagiKsgDBE, "m_UwagiKsgDBE")
        .member(m_KategCB, "m_KategCB")
        .member(m_DodajWlascSB, "m_DodajWlascSB")
        .member(m_EdytujWlascSB, "m_EdytujWlascSB")
        .member(m_UsunWlascSB, "m_UsunWlascSB")
        .member(m_DBG, "m_DBG")
        .member(m_DodajKKSB, "m_DodajKKSB")
        .member(m_KontaKDBG, "m_KontaKDBG")
        .member(m_DodajHipSB, "m_DodajHipSB")
        .member(m_UsunHipSB, "m_UsunHipSB")
        .member(m_WybKWPA, "m_WybKWPA")
        .member(m_HipDBG, "m_HipDBG")
        .source("m_KontaWDS", &m_KontaWDS)
        .source("m_WlascDS", &m_WlascDS)
        .source("m_KontaKDS", &m_KontaKDS)
        .source("m_HipDS", &m_HipDS)
        .source("m_SysDS", &m_SysDS)
        .source("m_StatDS", &m_StatDS)
        .handler("FormClose", this, &T_EdycjaKWFRM::FormClose)
        .handler("FormKeyPress", this, &T_EdycjaKWFRM::FormKeyPress)
        .handler("m_TopPCChange", this, &T_EdycjaKWFRM::m_TopPCChange)
        .handler("m_IdSysLCBCloseUp", this, &T_EdycjaKWFRM::m_IdSysLCBCloseUp)
        .handler("LookupKeyDown", this, &T_EdycjaKWFRM::LookupKeyDown)
        .handler("m_KategCBCloseUp", this, &T_EdycjaKWFRM::m_KategCBCloseUp)
        .handler("m_DodajHipSBClick", this, &T_EdycjaKWFRM::m_DodajHipSBClick)
        .handler("m_UsunHipSBClick", this, &T_EdycjaKWFRM::m_UsunHipSBClick);
    // The control members are filled in by this call. Code that uses them, such as the category
    // combo and the data change handlers below, has to come after it.
    ui::LoadForm(*this, velmora_forms::T_EdycjaKWFRM, b);
    kategorie_ = std::make_unique<ComboKategorie>(m_KategCB);
    m_WybKWFR = new obgui::T_WyborKontaFR(this);
    m_WybKWFR->SetName("m_WybKWFR");
    m_WybKWFR->PlaceInto(m_WybKWPA, ui::Align::Client);
    // The add button works as the switch for editing owners: while it is disabled, edit and remove
    // stay disabled too, even with rows in the list. They are recalculated only when the owners
    // data changes, not when the add button itself is switched.
    m_WlascDS.OnDataChange = [this](data::DataSource&, data::Field*) {
        ready2Commit();
        const bool sa = m_WlascCD.Active() && !m_WlascCD.IsEmpty();
        m_EdytujWlascSB->SetEnabled(sa && m_DodajWlascSB->Enabled());
        m_UsunWlascSB->SetEnabled(sa && m_DodajWlascSB->Enabled());
    };
    m_KontaWDS.OnDataChange = [this](data::DataSource&, data::Field*) {
        ready2Commit();
        pokazHipoteki();
    };
    // The system list's cursor matters as well, because for a new account pokazHipoteki looks at
    // the system picked there.
    m_SysDS.OnDataChange = [this](data::DataSource&, data::Field*) { pokazHipoteki(); };
    // A double click borrows the edit button's handler, so it obeys the same enabled state, and it
    // does nothing while no handler has been assigned.
    m_DBG->OnDblClick = [this](ui::Component*) {
        if (m_EdytujWlascSB->Enabled() && m_EdytujWlascSB->OnClick) m_EdytujWlascSB->OnClick(m_EdytujWlascSB);
    };
    m_KWTS->SetTabVisible(false);
    for (auto [pole, tytul] : {std::pair{"NAZWA", "Nazwa"}, std::pair{"STATUS", "Status"}, std::pair{"UDZIAL_L", "Udział"},
                               std::pair{"UDZIAL_M", "/"}, std::pair{"DATA_OD", "Od"}, std::pair{"DATA_DO", "Do"},
                               std::pair{"MIEJSCOWOSC", "Miasto"}, std::pair{"ULICA", "Ulica"}, std::pair{"DOM", "Dom"},
                               std::pair{"NAZWA_P", "Pełnomocnik"}})
        m_DBG->AddColumn(pole, tytul);
    for (auto [pole, tytul] : {std::pair{"ID_KONTA_K", "Nr. konta ksg."}, std::pair{"NAZ_ZOBOW", "Zobowiązanie"},
                               std::pair{"UDZ", "Udział"}, std::pair{"OPIS", "Opis"}})
        m_KontaKDBG->AddColumn(pole, tytul);
    for (auto [pole, tytul] : {std::pair{"NAZ_SYSTEMU", "System"}, std::pair{"ID_KONTA_W", "Numer konta"},
                               std::pair{"NAZWA", "Nazwa"}, std::pair{"OPIS", "Opis"}})
        m_HipDBG->AddColumn(pole, tytul);
}

T_EdycjaKWFRM::~T_EdycjaKWFRM() {
    // The handler is removed before the data set is detached. Detaching could otherwise report a
    // data change and run ready2Commit or pokazHipoteki on a form that is being destroyed.
    for (data::DataSource* s : {&m_KontaWDS, &m_WlascDS, &m_KontaKDS, &m_HipDS, &m_SysDS, &m_StatDS}) {
        s->OnDataChange = nullptr;
        s->SetDataSet(nullptr);
    }
}

void T_EdycjaKWFRM::utworz(data::ClientDataSet& ds, const std::vector<data::FieldDef>& pola) {
    // An open data set is kept with its rows, so calling open again does not discard an account
    // that has already been loaded. New field definitions take effect only after the set has been
    // closed.
    if (ds.Active()) return;
    ds.FieldDefs() = pola;
    ds.CreateDataSet();
}

void T_EdycjaKWFRM::open() {
    mng::guardAsDefault(edycjaKWFrmZrodlo, "T_EdycjaKWFRM::open", "void __fastcall T_EdycjaKWFRM::open(void)", 60, [&] {
        const FieldType t = FieldType::ftString, i = FieldType::ftInteger;
        utworz(m_KontaWCD, {{"ID_SYSTEMU", i}, {"ID_KONTA_W", i}, {"UWAGI", t, 100}, {"STATUS", t, 1},
                            {"ID_PODMIOTU", i}, {"UWAGI_KSG", t, 100}, {"ID_OSOBY", i}, {"ID_ADRESU", i},
                            {"ID_KATEG", i}, {"NRB", t, 26}});
        utworz(m_WlascCD, obgui::polaWlasciciela());
        utworz(m_KontaKCD, obgui::polaKontK());
        utworz(m_HipCD, {{"ID_SYSTEMU", i}, {"NAZ_SYSTEMU", t, 40}, {"ID_KONTA_W", i}, {"NAZWA", t, 160},
                         {"OPIS", t, 100}});
        // Labels are set on the field objects, which exist only once utworz has created the data
        // sets.
        for (auto [ds, pole, tytul] : {std::tuple{&m_WlascCD, "STATUS", "Status"}, std::tuple{&m_WlascCD, "NAZWA", "Nazwa"},
                                       std::tuple{&m_KontaKCD, "ID_KONTA_K", "Nr. konta ksg."},
                                       std::tuple{&m_KontaKCD, "NAZ_ZOBOW", "Zobowiązanie"},
                                       std::tuple{&m_KontaKCD, "UDZ", "Udział"}, std::tuple{&m_KontaKCD, "OPIS", "Opis"}})
            ds->FieldByName(pole).SetDisplayLabel(tytul);
        openSys();
        openStat();
        // The data controls need a current row to write to: an empty set gets a new one, a loaded
        // account is opened for editing.
        if (m_KontaWCD.IsEmpty())
            m_KontaWCD.Append();
        else
            m_KontaWCD.Edit();
        m_StatusLCB->SetKeyValue(core::Variant(std::string("A")));
        m_KontaWCD.FieldByName("STATUS").SetAsString("A");
        m_TopPC->SetActivePage(m_WlasciwosciTS);
        m_WybKWPA->SetVisible(false);
    });
}

int T_EdycjaKWFRM::showModal() {
    open();
    // FormClose empties the sets while the dialog closes and closeDataSets then closes them, so
    // the caller gets only the modal result. Whatever is to be saved must be read while the dialog
    // is still open.
    const int wynik = ShowModal();
    closeDataSets();
    return wynik;
}

void T_EdycjaKWFRM::closeDataSets() {
    for (data::ClientDataSet* ds : {&m_KontaWCD, &m_KontaKCD, &m_WlascCD, &m_HipCD}) {
        // A row still being typed is cancelled first, so that closing does not have to deal with
        // unfinished changes. The system and status lists are not closed here; openSys and
        // openStat close them before refilling.
        if (ds->State() == data::DataSetState::dsEdit || ds->State() == data::DataSetState::dsInsert) ds->Cancel();
        ds->Close();
    }
}

void T_EdycjaKWFRM::openSys() {
    mng::guardAsDefault(edycjaKWFrmZrodlo, "T_EdycjaKWFRM::openSys", "void __fastcall T_EdycjaKWFRM::openSys(void)", 96, [&] {
        m_SysCD.Close();
        auto* rejestr = dynamic_cast<data::ClientDataSet*>(&fkdict::SlRejestr::instance().dataSet());
        if (!rejestr) throw core::Exception("Słownik systemów nie jest zbiorem w pamięci");
        // The clone shares the register's rows but has its own cursor and filter, so limiting the
        // list here does not narrow the register for other users of it. Cloning works only between
        // in-memory sets, hence the check of the type above.
        m_SysCD.CloneCursor(*rejestr, true);
        if (filtrSystemow_) {
            m_SysCD.SetFilter(" ID_SYSTEMU IN (8, 33, 39) ");
            m_SysCD.SetFiltered(true);
        } else {
            m_SysCD.SetFiltered(false);
        }
        m_IdSysLCB->RefreshList();
    });
}

void T_EdycjaKWFRM::openStat() {
    mng::guardAsDefault(edycjaKWFrmZrodlo, "T_EdycjaKWFRM::openStat", "void __fastcall T_EdycjaKWFRM::openStat(void)", 120, [&] {
        m_StatCD.Close();
        // The one-character codes fit the account's STATUS field, which is also one character
        // wide. A code added here needs no other change in this form to appear in the combo.
        m_StatCD.FieldDefs() = {{"STATUS", FieldType::ftString, 1}, {"NAZWA", FieldType::ftString, 40}};
        m_StatCD.CreateDataSet();
        for (auto [s, n] : {std::pair{"A", "Aktywne"}, std::pair{"E", "Zawieszone"}, std::pair{"W", "Wierzytelności"},
                            std::pair{"Z", "Zamknięte"}})
            m_StatCD.AppendRecord({core::Variant(std::string(s)), core::Variant(std::string(n))});
        m_StatCD.First();
        m_StatusLCB->RefreshList();
    });
}

void T_EdycjaKWFRM::openHipoteki() {
    mng::guardAsDefault(edycjaKWFrmZrodlo, "T_EdycjaKWFRM::openHipoteki", "void __fastcall T_EdycjaKWFRM::openHipoteki(void)",
                        140, [&] {
                            mng::QueryDB q;
                            // The columns ending in _H hold the mortgage account, the others the
                            // account linked to it. The joins are inner ones, so a link is left
                            // out of the list when its system, its account or that account's owner
                            // cannot be found.
                            q.setSQL("SELECT IR.ID_SYSTEMU, IR.NAZWA AS NAZ_SYSTEMU, IK.ID_KONTA_W, BM.NAZWA, IK.UWAGI AS "
                                     "OPIS FROM  PG_KONTA_W HK  INNER JOIN VK_REJESTR IR ON (IR.ID_SYSTEMU = "
                                     "HK.ID_SYSTEMU )  INNER JOIN VK_KONTA_W IK ON(IK.ID_SYSTEMU = HK.ID_SYSTEMU AND "
                                     "IK.ID_KONTA_W = HK.ID_KONTA_W )  INNER JOIN NM_MAIN BM ON ( BM.ID_OSOBY = "
                                     "IK.ID_OSOBY ) WHERE  HK.ID_SYSTEMU_H  = :ID_SYSTEMU_H AND  HK.ID_KONTA_W_H  = "
                                     ":ID_KONTA_W_H");
                            q.paramByName("ID_SYSTEMU_H").SetAsInteger(m_KontaWCD.FieldByName("ID_SYSTEMU").AsInteger());
                            q.paramByName("ID_KONTA_W_H").SetAsInteger(m_KontaWCD.FieldByName("ID_KONTA_W").AsInteger());
                            q.open();
                            m_HipCD.DisableControls();
                            // The page is read again each time it is selected, so the old rows go
                            // first; otherwise the links would be listed twice.
                            m_HipCD.EmptyDataSet();
                            for (; !q.isEof(); q.dataSet().Next())
                                m_HipCD.AppendRecord({q.fieldByName("ID_SYSTEMU").Value(), q.fieldByName("NAZ_SYSTEMU").Value(),
                                                      q.fieldByName("ID_KONTA_W").Value(), q.fieldByName("NAZWA").Value(),
                                                      q.fieldByName("OPIS").Value()});
                            q.close();
                            m_HipCD.First();
                            m_HipCD.EnableControls();
                        });
}

void T_EdycjaKWFRM::ready2Commit() {
    // Saving needs at least one owner and a status, system and number in the account row. An
    // account with its number typed but an empty owners list keeps the button disabled. The fields
    // are examined only when both sets are open.
    bool ok = m_KontaWCD.Active() && m_WlascCD.Active() && !m_WlascCD.IsEmpty();
    if (ok)
        for (const char* f : {"STATUS", "ID_SYSTEMU", "ID_KONTA_W"}) ok = ok && !m_KontaWCD.FieldByName(f).AsString().empty();
    bbWrite->SetEnabled(ok);
}

void T_EdycjaKWFRM::pokazHipoteki() {
    // The mortgage page belongs to the mortgage register's accounts only.
    bool hip = m_KontaWCD.Active() && m_KontaWCD.FieldByName("ID_SYSTEMU").AsInteger() == 39;
    // For a new account the system may be picked in the combo before it reaches the account row.
    // With ID_SYSTEMU still null and the picker on 39 the page appears; once the row holds 8, the
    // picker no longer counts and the page is hidden.
    if (!hip && m_SysCD.Active() && !m_SysCD.IsEmpty() && m_IdSysLCB->Visible())
        hip = m_SysCD.FieldByName("ID_SYSTEMU").AsInteger() == 39 && m_KontaWCD.Active() &&
              m_KontaWCD.FieldByName("ID_SYSTEMU").IsNull();
    m_KWTS->SetTabVisible(hip);
}

void T_EdycjaKWFRM::m_TopPCChange(ui::Component* sender) {
    // Also fired while the description loads, before the members are bound.
    auto* pc = dynamic_cast<ui::PageControl*>(sender);
    // The page is recognised by its name through the sender, so this works even when m_KWTS has
    // not been set yet. The links are looked up by the account row, which is why that set must be
    // open.
    if (pc && pc->ActivePage() && pc->ActivePage()->Name() == "m_KWTS" && m_KontaWCD.Active()) openHipoteki();
}

void T_EdycjaKWFRM::m_IdSysLCBCloseUp(ui::Component*) {
    mng::guardAsDefault(edycjaKWFrmZrodlo, "T_EdycjaKWFRM::m_IdSysLCBCloseUp",
                        "void __fastcall T_EdycjaKWFRM::m_IdSysLCBCloseUp(TObject *Sender)", 180, [&] {
                            // Categories belong to a system, so they are reloaded for the one just
                            // picked, which leaves no category chosen in the combo.
                            kategorie_->setSysID(m_IdSysLCB->KeyValueInt());
                            m_KategCB->SetEnabled(true);
                        });
}

void T_EdycjaKWFRM::m_KategCBCloseUp(ui::Component*) {
    mng::guardAsDefault(edycjaKWFrmZrodlo, "T_EdycjaKWFRM::m_KategCBCloseUp",
                        "void __fastcall T_EdycjaKWFRM::m_KategCBCloseUp(TObject *Sender)", 190, [&] {
                            // Edit is called only from browse state, so a row already being
                            // inserted or edited carries on. With no category chosen, -1 is stored
                            // rather than null.
                            if (m_KontaWCD.State() == data::DataSetState::dsBrowse) m_KontaWCD.Edit();
                            m_KontaWCD.FieldByName("ID_KATEG").SetAsInteger(kategorie_->getIdKateg());
                        });
}

void T_EdycjaKWFRM::LookupKeyDown(ui::Component* sender, int& key, ui::ShiftState) {
    if (key != 40) return;
    // The combo is taken from the sender, so one handler can serve several lookup combos; a sender
    // of another type is ignored.
    if (auto* l = dynamic_cast<ui::DBLookupComboBox*>(sender)) l->DropDown();
}

void T_EdycjaKWFRM::FormKeyPress(ui::Component*, char32_t& key) {
    mng::guardAsDefault(edycjaKWFrmZrodlo, "T_EdycjaKWFRM::FormKeyPress",
                        "void __fastcall T_EdycjaKWFRM::FormKeyPress(TObject *Sender, wchar_t &Key)", 210, [&] {
                            if (key != U'\r') return;
                            // The key is cleared so that Enter only moves the focus and is not
                            // passed on to the control. From m_UwagiKsgDBE it goes to the save
                            // button when that is enabled, but does not press it; otherwise the
                            // next control in order is taken.
                            key = 0;
                            if (ActiveControl() == m_UwagiKsgDBE && bbWrite->Enabled())
                                bbWrite->SetFocus();
                            else
                                SelectNext(ActiveControl(), true, true);
                        });
}

void T_EdycjaKWFRM::FormClose(ui::Component*, ui::CloseAction&) {
    for (data::ClientDataSet* ds : {&m_KontaWCD, &m_KontaKCD, &m_WlascCD, &m_HipCD})
        if (ds->Active()) {
            // Unposted changes are dropped before the rows are removed. The sets themselves stay
            // open here and are closed by closeDataSets once ShowModal has returned.
            if (ds->State() != data::DataSetState::dsBrowse) ds->Cancel();
            ds->EmptyDataSet();
        }
}

void T_EdycjaKWFRM::m_DodajHipSBClick(ui::Component*) {
    m_WybKWPA->SetVisible(true);
    // Saving is blocked when the account picker opens for a new link. Dismissing the picker with
    // the remove button brings the save button back through ready2Commit.
    bbWrite->SetEnabled(false);
    m_WybKWFR->setSystem(mng::SysID(4096));
}

void T_EdycjaKWFRM::m_UsunHipSBClick(ui::Component*) {
    mng::guardAsDefault(edycjaKWFrmZrodlo, "T_EdycjaKWFRM::m_UsunHipSBClick",
                        "void __fastcall T_EdycjaKWFRM::m_UsunHipSBClick(TObject *Sender)", 250, [&] {
                            // The button has two roles: with the account picker open it only
                            // dismisses the picker, and otherwise it deletes the selected link.
                            if (m_WybKWPA->Visible()) {
                                m_WybKWPA->SetVisible(false);
                                ready2Commit();
                                return;
                            }
                            if (m_HipCD.IsEmpty()) return;
                            if (mng::showQuestion("Czy napewno usunąć to powiązanie?", "POTWIERDZENIE OPERACJI") !=
                                ui::mrYes)
                                return;
                            mng::QueryDB q;
                            // The system 39 is fixed because the page is shown for accounts of
                            // that system. With account 120 open and a row for system 8, account
                            // 45 selected, exactly the link from 39/120 to 8/45 is addressed. The
                            // deletion is committed at once, so cancelling the dialog later does
                            // not bring the link back.
                            q.setSQL("DELETE FROM PG_KONTA_W WHERE ID_SYSTEMU_H = 39 AND ID_KONTA_W_H = :ID_KONTA_W_H "
                                     "AND ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W");
                            q.paramByName("ID_KONTA_W_H").SetAsInteger(m_KontaWCD.FieldByName("ID_KONTA_W").AsInteger());
                            q.paramByName("ID_SYSTEMU").SetAsInteger(m_HipCD.FieldByName("ID_SYSTEMU").AsInteger());
                            q.paramByName("ID_KONTA_W").SetAsInteger(m_HipCD.FieldByName("ID_KONTA_W").AsInteger());
                            q.startTransaction();
                            try {
                                q.execute();
                                q.commit();
                            } catch (...) {
                                // The transaction may already have ended when the error arrives,
                                // so it is rolled back only if still open. The error is then
                                // passed on to the surrounding guard.
                                if (q.inTransaction()) q.rollback();
                                throw;
                            }
                            // The row leaves the list only after the commit, so a failed deletion
                            // leaves the link visible.
                            m_HipCD.Delete();
                        });
}
