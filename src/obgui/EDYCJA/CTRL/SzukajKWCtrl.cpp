/*
 * Runs the account editor form, from choosing or creating an account to saving it. execute() loads
 * a known account, wybierz() first shows the number frame and leaves loading to onSelect(), and
 * nowe() starts with an empty account. These paths fill the form's working datasets through
 * fillCD(), and the owner buttons change those datasets without touching the database. commit()
 * checks the data, writes the sub-accounts, then the account with or without its owners, and
 * closes the form with result 1. The system number decides where owners come from and whether they
 * can be edited.
 */
#include "obgui/EDYCJA/CTRL/SzukajKWCtrl.h"

#include "NOMARIS/PlatformNM.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "obgui/EDYCJA/CTRL/EdycjaKWCommit.h"
#include "obgui/EDYCJA/CTRL/PrzKontaKCtrl.h"
#include "obgui/EDYCJA/CTRL/WybWlascCtrl.h"
#include "obgui/EDYCJA/VIEW/ComboKategorie.h"
#include "obgui/EDYCJA/VIEW/T_EdycjaKWFRM.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "konta/OSOBY/OsobyDS.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/Manager.h"
#include "manager/config/SysID.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Edit.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

namespace obgui {

namespace {

const char* const szukajKWZrodlo = "konta\\EDYCJA\\CTRL\\SzukajKWCtrl";

// Picks the ledger systems. For 8, 33 and 39 owners are read from OB_WL2KW, can be edited and must
// include a main one; for another number, such as 12, they come from OsobyDS and are saved without
// changes to owners.
bool systemKsiegi(int idSystemu) { return idSystemu == 8 || idSystemu == 33 || idSystemu == 39; }

// Opens the current row for writing. A dataset already in insert or edit state is left alone, so
// its pending values are kept.
void doZmiany(data::DataSet& ds) {
    if (ds.State() == data::DataSetState::dsBrowse) ds.Edit();
}

}  // namespace

// Outer boundary for the form's events: a core::Exception is shown to the user and goes no
// further, so the form stays usable. Other exception types pass through.
template <class F>
void SzukajKWCtrl::akcja(F&& f) {
    try {
        f();
    } catch (const core::Exception&) {
        mng::Manager::getInstance().handleException(true);
    }
}

SzukajKWCtrl::SzukajKWCtrl()
    : form_(std::make_unique<T_EdycjaKWFRM>(false)),
      kontaK_(std::make_unique<PrzKontaKCtrl>()),
      wlasciciele_(std::make_unique<mng::QueryDB>()),
      osoby_(std::make_unique<konta::OsobyDS>()) {
    T_EdycjaKWFRM& f = *form_;
    f.SetCaption("Edycja konta wymiarowego");
    // The sub-account controller works directly on the form's datasets, so it gets them before any
    // button can reach it.
    kontaK_->setDataSets(&f.m_KontaWCD, &f.m_KontaKCD);
    frame_ = new T_WyborKontaFR(&f);
    frame_->SetName("m_WyborKontaFR");
    frame_->PlaceInto(f.paNrKonta, ui::Align::Left);
    frame_->SetLeft(5);
    szukajObs_ = std::make_unique<SzuakjKWObs<SzukajKWCtrl>>(*this);
    // The frames receive raw pointers while this object owns the observers, which is why the
    // destructor has to detach them.
    frame_->addObserver(szukajObs_.get());
    addObs_ = std::make_unique<AddKWObs<SzukajKWCtrl>>(*this);
    f.m_WybKWFR->addObserver(addObs_.get());
    // The text is set once; fillWlascCD() binds new key values and reopens the query for each
    // ledger account.
    wlasciciele_->setSQL("SELECT * FROM OB_WL2KW WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W");
    f.m_IdSysLCB->SetVisible(true);
    f.m_SysED->SetVisible(false);
    f.m_TopPC->SetActivePage(f.m_WlasciwosciTS);
    f.m_DodajWlascSB->OnClick = [this](ui::Component*) { akcja([&] { add(); }); };
    f.m_EdytujWlascSB->OnClick = [this](ui::Component*) { akcja([&] { edit(); }); };
    f.m_UsunWlascSB->OnClick = [this](ui::Component*) { akcja([&] { del(); }); };
    f.m_DodajKKSB->OnClick = [this](ui::Component*) { akcja([&] { kontaK_->add(); }); };
    f.bbWrite->OnClick = [this](ui::Component*) { akcja([&] { commit(); }); };
    // Form-wide key handling stays off until an account is on screen; onSelect() and nowe() switch
    // it on.
    f.OnKeyPress = nullptr;
    f.OnClose = [this](ui::Component*, ui::CloseAction&) { m_FormOnClose(); };
}

// Detaches the observers while the form and its frames still exist, so that neither frame keeps a
// pointer to a destroyed observer.
SzukajKWCtrl::~SzukajKWCtrl() {
    if (frame_) frame_->removeObserver(szukajObs_.get());
    form_->m_WybKWFR->removeObserver(addObs_.get());
}

// The form's datasets are opened before onSelect() fills them and closed after the dialog ends.
// The return value is the modal result, 1 after a completed save.
int SzukajKWCtrl::execute(const konta::TIdKW& konto) {
    form_->open();
    onSelect(konto);
    const int wynik = form_->ShowModal();
    form_->closeDataSets();
    return wynik;
}

// Shows the form with the number frame alone. The requested page is remembered in strona_ and
// applied by onSelect() once an account has been picked.
int SzukajKWCtrl::wybierz(Strona strona) {
    T_EdycjaKWFRM& f = *form_;
    strona_ = strona;
    f.open();
    f.m_TopPC->SetVisible(false);
    f.paNrKonta->SetVisible(true);
    frame_->SetVisible(true);
    // Nothing is loaded yet, so there is nothing to write.
    f.bbWrite->SetEnabled(false);
    f.OnKeyPress = nullptr;
    // Focus is set from OnShow because a control cannot take it before its window is visible.
    f.OnShow = [this](ui::Component*) { frame_->focusInput(); };
    const int wynik = f.ShowModal();
    f.OnShow = nullptr;
    f.closeDataSets();
    // Back to the default, so that a later execute() is not sent to the page requested this time.
    strona_ = Strona::Wlasciwosci;
    return wynik;
}

// Prepares the form for an account that does not exist yet. Changes that suit just this mode
// (caption, nowe_, writable number, OnShow) are undone after the dialog, because the same form
// serves the other modes.
int SzukajKWCtrl::nowe() {
    T_EdycjaKWFRM& f = *form_;
    const std::string tytul = f.Caption();
    // commit() reads this flag to run sprawdzNowe() and to have the account inserted instead of
    // updated.
    nowe_ = true;
    f.SetCaption("Zakładanie konta wymiarowego");
    // The system filter is needed just while the datasets are opened; it is switched off at once
    // so that later openings are unfiltered.
    f.setFiltrSystemow(true);
    f.open();
    f.setFiltrSystemow(false);
    // Reuses the normal loading to clear the lists and set the category box. System 8 is the
    // starting choice, and -1 is a placeholder number that is cleared again below, so the user
    // sees an empty field.
    fillCD(konta::TIdKW(8, -1));
    data::DataSet& k = f.m_KontaWCD;
    doZmiany(k);
    k.FieldByName("ID_KONTA_W").Clear();
    k.FieldByName("STATUS").SetAsString("A");
    // The status is set in the combo box as well as in the field, so that both show "A".
    f.m_StatusLCB->SetKeyValue(core::Variant(std::string("A")));
    f.m_IdSysLCB->SetVisible(true);
    f.m_SysED->SetVisible(false);
    f.m_IdKontaWDBE->SetReadOnly(false);
    frame_->SetVisible(false);
    f.paNrKonta->SetVisible(false);
    f.m_TopPC->SetVisible(true);
    f.m_DodajWlascSB->SetEnabled(true);
    f.m_DBG->SetEnabled(true);
    f.m_DodajKKSB->SetEnabled(true);
    f.OnKeyPress = [&f](ui::Component* s, char32_t& key) { f.FormKeyPress(s, key); };
    kontaK_->fillCD(fkdict::SlZob::instance().dataSet());
    f.ready2Commit();
    f.OnShow = [&f](ui::Component*) { f.m_IdKontaWDBE->SetFocus(); };
    const int wynik = f.ShowModal();
    f.OnShow = nullptr;
    f.closeDataSets();
    f.m_IdKontaWDBE->SetReadOnly(true);
    f.SetCaption(tytul);
    nowe_ = false;
    return wynik;
}

// Checks a new account before anything is written: a ledger system, a positive number, and a key
// not yet in VK_KONTA_W. A failed check shows a warning and returns false, on which commit() stops
// with the form still open. It must run before the sub-accounts are saved, because it also
// completes their keys.
bool SzukajKWCtrl::sprawdzNowe() {
    data::DataSet& k = form_->m_KontaWCD;
    const int system = k.FieldByName("ID_SYSTEMU").AsInteger();
    // An empty number becomes 0 and is caught by the same test as zero and negative input.
    const int numer = k.FieldByName("ID_KONTA_W").IsNull() ? 0 : k.FieldByName("ID_KONTA_W").AsInteger();
    if (!systemKsiegi(system)) {
        mng::showWarning("Nowe konto wymiarowe zakłada się w systemie księgowości (8, 33 lub 39).", "Uwaga!");
        return false;
    }
    if (numer <= 0) {
        mng::showWarning("Numer konta wymiarowego musi być liczbą większą od zera.", "Uwaga!");
        return false;
    }
    mng::QueryDB q;
    q.setSQL("SELECT COUNT(*) AS ILE FROM VK_KONTA_W WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W");
    q.prepare();
    q.paramByName("ID_SYSTEMU").SetAsInteger(system);
    q.paramByName("ID_KONTA_W").SetAsInteger(numer);
    q.open();
    const bool jest = q.fieldByName("ILE").AsInteger() > 0;
    q.close();
    if (jest) {
        mng::showWarning("Konto wymiarowe nr " + std::to_string(numer) + " już istnieje w systemie " +
                             mng::SysID(system).getCode() + ".",
                         "Uwaga!");
        return false;
    }
    // The sub-accounts added before the number was typed take the account's key.
    data::DataSet& kk = form_->m_KontaKCD;
    // PrzKontaKCommit copies both key fields from each row, so a row left without them would not
    // be linked to this account.
    for (kk.First(); !kk.Eof(); kk.Next()) {
        kk.Edit();
        kk.FieldByName("ID_SYSTEMU").SetAsInteger(system);
        kk.FieldByName("ID_KONTA_W").SetAsInteger(numer);
        kk.Post();
    }
    return true;
}

// Loads the chosen account and switches the form from choosing to editing. Loading comes first,
// because the button states depend on the owners found.
void SzukajKWCtrl::onSelect(const konta::TIdKW& konto) {
    mng::guardAsDefault(szukajKWZrodlo, "SzukajKWCtrl::onSelect", "void  SzukajKWCtrl::onSelect(void)", 120, [&] {
        T_EdycjaKWFRM& f = *form_;
        fillCD(konto);
        const bool edytowalni = systemKsiegi(konto.getId1());
        f.m_DodajWlascSB->SetEnabled(edytowalni);
        // Editing and removing need an owner to work on, so an empty list leaves just adding
        // enabled.
        f.m_EdytujWlascSB->SetEnabled(edytowalni && !f.m_WlascCD.IsEmpty());
        f.m_UsunWlascSB->SetEnabled(edytowalni && !f.m_WlascCD.IsEmpty());
        f.m_DBG->SetEnabled(edytowalni);
        f.m_IdSysLCB->SetVisible(false);
        f.m_DodajKKSB->SetEnabled(true);
        f.m_SysED->SetCaption(mng::SysID(konto.getId1()).getCode());
        f.m_SysED->SetVisible(true);
        frame_->SetVisible(false);
        f.paNrKonta->SetVisible(false);
        // execute() gets here before the form is shown, when it cannot take focus; after a choice
        // in wybierz() it can.
        if (f.Visible() && f.CanFocus()) f.SetFocus();
        f.m_TopPC->SetVisible(true);
        if (strona_ == Strona::Wlasciciele)
            f.m_TopPC->SetActivePage(f.m_WlascTS);
        else if (strona_ == Strona::KontaKsiegowe)
            f.m_TopPC->SetActivePage(f.m_KontaKTS);
        else if (strona_ == Strona::Hipoteki && konto.getId1() == 39) {
            // This page is opened for system 39, the same system addLink() writes as ID_SYSTEMU_H.
            // For another system the active page stays as it was.
            f.m_TopPC->SetActivePage(f.m_KWTS);
            f.openHipoteki();
        }
        f.OnKeyPress = [&f](ui::Component* s, char32_t& k) { f.FormKeyPress(s, k); };
        // Has to follow fillCD(konto), which empties the sub-account list and sets the account
        // key; this call appends to the list and queries by that key.
        kontaK_->fillCD(fkdict::SlZob::instance().dataSet());
        f.ready2Commit();
    });
}

// Pending rows are cancelled before the lists are emptied, so that a half-entered row of the
// previous account is not carried over. m_KontaWCD is not emptied, as fillKontaWCD() overwrites
// its fields.
void SzukajKWCtrl::fillCD(const konta::TIdKW& konto) {
    T_EdycjaKWFRM& f = *form_;
    for (data::ClientDataSet* ds : {&f.m_WlascCD, &f.m_KontaKCD, &f.m_HipCD}) {
        if (ds->State() != data::DataSetState::dsBrowse) ds->Cancel();
        ds->EmptyDataSet();
    }
    fillKontaWCD(konto);
    fillWlascCD(konto);
}

// Copies the account into the edited row. When VK_KONTA_W has no such row, the fields are set to
// null, which removes values left from the previous account, and the key is then put back from
// `konto`.
void SzukajKWCtrl::fillKontaWCD(const konta::TIdKW& konto) {
    mng::guardAsDefault(szukajKWZrodlo, "SzukajKWCtrl::fillKontaWCD", "void  SzukajKWCtrl::fillKontaWCD(const TIdKW& _IdKW)",
                        150, [&] {
                            T_EdycjaKWFRM& f = *form_;
                            mng::QueryDB q;
                            q.setSQL("SELECT * FROM VK_KONTA_W WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W");
                            q.prepare();
                            q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getId1());
                            q.paramByName("ID_KONTA_W").SetAsInteger(konto.getId2());
                            q.open();
                            data::DataSet& k = f.m_KontaWCD;
                            doZmiany(k);
                            for (const char* p : {"ID_SYSTEMU", "ID_KONTA_W", "UWAGI", "STATUS", "ID_PODMIOTU",
                                                  "UWAGI_KSG", "ID_OSOBY", "ID_ADRESU", "ID_KATEG"})
                                k.FieldByName(p).SetValue(q.isEmpty() ? core::Variant() : q.fieldByName(p).Value());
                            // The account being edited keeps its key even when it is not registered yet.
                            k.FieldByName("ID_SYSTEMU").SetAsInteger(konto.getId1());
                            k.FieldByName("ID_KONTA_W").SetAsInteger(konto.getId2());
                            q.close();
                            // The status is held in a local because the combo box is first cleared
                            // and then set. Writing it back to the field afterwards makes sure the
                            // loaded value remains, whatever the box did to the field.
                            const core::Variant status = k.FieldByName("STATUS").Value();
                            f.m_StatusLCB->SetKeyValue(core::Variant());
                            f.m_StatusLCB->SetKeyValue(status);
                            doZmiany(k);
                            k.FieldByName("STATUS").SetValue(status);
                            f.kategorie().setSysID(konto.getId1());
                            // A missing category is passed as -1.
                            f.kategorie().setIdKateg(k.FieldByName("ID_KATEG").IsNull() ? -1
                                                                                         : k.FieldByName("ID_KATEG").AsInteger());
                        });
}

// Chooses the source of owners by system and returns true when it was OB_WL2KW.
bool SzukajKWCtrl::fillWlascCD(const konta::TIdKW& konto) {
    const bool ksiega = systemKsiegi(konto.getId1());
    if (ksiega) {
        // Closed before the parameters change, so that open() runs the query for the new account.
        wlasciciele_->close();
        wlasciciele_->paramByName("ID_SYSTEMU").SetAsInteger(konto.getId1());
        wlasciciele_->paramByName("ID_KONTA_W").SetAsInteger(konto.getId2());
        wlasciciele_->open();
        fillWlascCD(wlasciciele_->dataSet(), true);
        wlasciciele_->close();
    } else {
        osoby_->open(konto, "GIP");
        fillWlascCD(*osoby_->getDataSet(), false);
    }
    return ksiega;
}

// Copies owners from the current position of `z` to its end, so `z` has to be freshly opened. With
// zRejestru set, the source holds identifiers only and names are looked up; otherwise names are
// copied along. The inner handler restores the dataset, the outer one adds the method to the
// message.
bool SzukajKWCtrl::fillWlascCD(data::DataSet& z, bool zRejestru) {
    try {
        data::DataSet& w = form_->m_WlascCD;
        w.DisableControls();
        try {
            for (; !z.Eof(); z.Next()) {
                // Owners already marked as removed are not shown, and so are not written again by
                // a save.
                if (z.FieldByName("STATUS").AsString() == "US") continue;
                w.Append();
                w.FieldByName("STAN").SetAsString("ED");
                for (const char* p : {"ID_OSOBY", "ID_ADRESU", "STATUS", "UDZIAL_L", "UDZIAL_M", "DATA_OD", "ID_OSOBY_P",
                                      "ID_ADRESU_P", "DATA_DO"})
                    w.FieldByName(p).SetValue(z.FieldByName(p).Value());
                // Remembers the key the row was stored under. If owner 100 with address 5 is
                // changed to 120 with address 7, the OLD_ fields still say 100 and 5, which is
                // what finds the row to update.
                w.FieldByName("OLD_ID_OSOBY").SetValue(z.FieldByName("ID_OSOBY").Value());
                w.FieldByName("OLD_ID_ADRESU").SetValue(z.FieldByName("ID_ADRESU").Value());
                if (zRejestru) {
                    // Reads the identifiers from the row being appended, so it has to come after
                    // they are copied and before Post.
                    fillPodmioty();
                } else {
                    for (const char* p : {"NAZWA", "ULICA", "DOM", "LOKAL", "KOD", "MIEJSCOWOSC", "NAZWA_P", "ULICA_P",
                                          "DOM_P", "LOKAL_P", "KOD_P", "MIEJSCOWOSC_P"})
                        w.FieldByName(p).SetAsString(z.FieldByName(p).AsString());
                }
                w.Post();
            }
        } catch (...) {
            // The unfinished row is dropped and the grid reconnected before the error travels on;
            // otherwise the list would stay frozen in insert state.
            if (w.State() != data::DataSetState::dsBrowse) w.Cancel();
            w.EnableControls();
            throw;
        }
        w.First();
        w.EnableControls();
    } catch (const core::Exception& e) {
        const std::string t = e.message() + "\rbool  SzukajKWCtrl::fillWlascCD(TDataSet* _DS, const bool _FillPDM)";
        throw mng::VKEDefault(t, t, szukajKWZrodlo, "SzukajKWCtrl::fillWlascCD", 230);
    }
    return zRejestru;
}

// Fills the names of the owner and of the second person in the _P fields. If the owner cannot be
// found, the name fields stay unfilled and the second person is not looked up either.
void SzukajKWCtrl::fillPodmioty() {
    data::DataSet& w = form_->m_WlascCD;
    const nms::Podmiot p = getPodmiot(w.FieldByName("ID_OSOBY").AsInteger(), w.FieldByName("ID_ADRESU").AsInteger());
    if (!p.isDefined()) return;
    fillPodmiot(p, "");
    const nms::Podmiot r = getPodmiot(w.FieldByName("ID_OSOBY_P").AsInteger(), w.FieldByName("ID_ADRESU_P").AsInteger());
    if (r.isDefined()) fillPodmiot(r, "_P");
}

// A person identifier of 0 or less returns a default Podmiot without a lookup. An address of 0 or
// less is passed on as -1: person 15 with address 0 is loaded as 15 and -1.
nms::Podmiot SzukajKWCtrl::getPodmiot(int idOsoby, int idAdresu) {
    const mng::PodmiotID id(idOsoby <= 0 ? -1 : idOsoby, idAdresu <= 0 ? -1 : idAdresu);
    if (idOsoby <= 0) return nms::Podmiot();
    return nms::load(id, false);
}

// The suffix selects the group of columns: "" writes NAZWA, "_P" writes NAZWA_P. The row must
// already be in insert or edit state.
void SzukajKWCtrl::fillPodmiot(const nms::Podmiot& p, const char* sufiks) {
    data::DataSet& w = form_->m_WlascCD;
    const std::string s = sufiks;
    w.FieldByName("NAZWA" + s).SetAsString(p.getNazwa());
    w.FieldByName("ULICA" + s).SetAsString(p.getUlica().text());
    w.FieldByName("DOM" + s).SetAsString(p.getDom().text());
    w.FieldByName("LOKAL" + s).SetAsString(p.getLokal().text());
    w.FieldByName("KOD" + s).SetAsString(p.getKod().text());
    w.FieldByName("MIEJSCOWOSC" + s).SetAsString(p.getMiasto().text());
}

// The dialog fills a pending row of the owner list. After acceptance checkG() must follow Post
// directly, since it judges the current row, which is the one just added.
void SzukajKWCtrl::add() {
    mng::guardAsDefault(szukajKWZrodlo, "SzukajKWCtrl::add", "void  SzukajKWCtrl::add(TObject* _obj)", 300, [&] {
        data::DataSet& w = form_->m_WlascCD;
        WybWlascCtrl c;
        c.setNew(true);
        c.setDS(&w);
        if (c.showModal() == 1) {
            w.Post();
            checkG();
        } else if (w.State() != data::DataSetState::dsBrowse) {
            w.Cancel();
        }
    });
}

void SzukajKWCtrl::edit() {
    mng::guardAsDefault(szukajKWZrodlo, "SzukajKWCtrl::edit", "void  SzukajKWCtrl::edit(TObject* _obj)", 320, [&] {
        data::DataSet& w = form_->m_WlascCD;
        if (w.IsEmpty()) return;
        WybWlascCtrl c;
        c.setNew(false);
        c.setDS(&w);
        if (c.showModal() == 1) {
            doZmiany(w);
            // A row added in this dialog stays a new row.
            if (!w.FieldByName("STAN").AsString().empty()) w.FieldByName("STAN").SetAsString("ED");
            w.Post();
            checkG();
        } else if (w.State() != data::DataSetState::dsBrowse) {
            w.Cancel();
        }
    });
}

// The row is marked, not deleted, so that the save still knows which stored owner to mark.
// Overwriting STATUS also takes away a "G": after removing the sole main owner of a ledger
// account, commit() refuses to save until another is chosen.
void SzukajKWCtrl::del() {
    mng::guardAsDefault(szukajKWZrodlo, "SzukajKWCtrl::del", "void  SzukajKWCtrl::del(TObject* _obj)", 340, [&] {
        data::DataSet& w = form_->m_WlascCD;
        if (w.IsEmpty()) return;
        doZmiany(w);
        w.FieldByName("STATUS").SetAsString("US");
        w.FieldByName("STAN").SetAsString("US");
        w.Post();
    });
}

// Keeps a single main owner (STATUS "G") and tells whether there is one. A main owner on the
// current row wins: with A as "G" and B just edited to "G", A becomes "I" and the account takes
// B's person and address. If the current row is not "G", the list is just searched and nothing
// changes. An empty list gives false.
bool SzukajKWCtrl::checkG() {
    return mng::guardAsDefault(szukajKWZrodlo, "SzukajKWCtrl::checkG", "bool  SzukajKWCtrl::checkG(void)", 360, [&] {
        data::DataSet& w = form_->m_WlascCD;
        data::DataSet& k = form_->m_KontaWCD;
        if (w.IsEmpty()) return false;
        if (w.FieldByName("STATUS").AsString() == "G") {
            const data::Bookmark b = w.GetBookmark();
            // Taken before the loop moves the cursor away from the chosen owner.
            const core::Variant osoba = w.FieldByName("ID_OSOBY").Value();
            const core::Variant adres = w.FieldByName("ID_ADRESU").Value();
            w.DisableControls();
            for (w.First(); !w.Eof(); w.Next()) {
                // The bookmark protects the chosen row; without it the loop would demote that
                // owner too.
                if (w.GetBookmark() == b || w.FieldByName("STATUS").AsString() != "G") continue;
                w.Edit();
                w.FieldByName("STATUS").SetAsString("I");
                w.Post();
            }
            w.GotoBookmark(b);
            w.EnableControls();
            doZmiany(k);
            k.FieldByName("ID_OSOBY").SetValue(osoba);
            k.FieldByName("ID_ADRESU").SetValue(adres);
            return true;
        }
        bool jest = false;
        const data::Bookmark b = w.GetBookmark();
        w.DisableControls();
        for (w.First(); !w.Eof() && !jest; w.Next()) jest = w.FieldByName("STATUS").AsString() == "G";
        // The search moved the cursor, so the user's selected row is restored before the grid is
        // reconnected.
        w.GotoBookmark(b);
        w.EnableControls();
        return jest;
    });
}

// Checks first, writes afterwards; a failed check returns without a modal result, so the form
// stays open for correction.
void SzukajKWCtrl::commit() {
    mng::guardAsDefault(szukajKWZrodlo, "SzukajKWCtrl::commit", "void  SzukajKWCtrl::commit(TObject* _obj)", 400, [&] {
        T_EdycjaKWFRM& f = *form_;
        // Posts values still being typed, so that the checks and the save see them.
        f.m_KontaWCD.CheckBrowseMode();
        f.m_WlascCD.CheckBrowseMode();
        if (nowe_ && !sprawdzNowe()) return;
        const bool ksiega = systemKsiegi(f.m_KontaWCD.FieldByName("ID_SYSTEMU").AsInteger());
        const bool glowny = checkG();
        // A ledger account is not saved without its main owner: nothing is written.
        if (ksiega && !glowny) {
            mng::showWarning("Nie wybrano właściciela głównego!", "Uwaga!");
            return;
        }
        // Sub-accounts are saved in their own transaction. If the account write then throws, they
        // are already stored, and the next attempt does not insert them again because the
        // controller remembers them.
        kontaK_->commit();
        EdycjaKWCommit c;
        c.setNowe(nowe_);
        if (ksiega)
            c.editZWL(f.m_KontaWCD, f.m_WlascCD);
        else
            c.editBezWL(f.m_KontaWCD);
        // Reached after both writes have returned without an exception.
        f.SetModalResult(1);
    });
}

// Gives back numbers reserved for sub-accounts that were not saved. An error is shown by akcja()
// instead of leaving the close handler.
void SzukajKWCtrl::m_FormOnClose() {
    akcja([&] { kontaK_->cancelCounters(); });
}

// Links the open account, as the system 39 side, with the account in `id`. With account 1200 open
// and `id` 345 of system 8, the row is 39, 1200, 8, 345. The link is committed at once,
// independently of the form's write button.
void SzukajKWCtrl::addLink(const mng::EntityID& id) {
    akcja([&] {
        mng::guardAsDefault(szukajKWZrodlo, "SzukajKWCtrl::addLink", "void  SzukajKWCtrl::addLink(const entity_id& _id)", 450,
                            [&] {
                                T_EdycjaKWFRM& f = *form_;
                                mng::TransactionDB t;
                                std::unique_ptr<mng::QueryDB> q = t.newQuery();
                                q->setSQL("INSERT INTO PG_KONTA_W(ID_SYSTEMU_H, ID_KONTA_W_H,ID_SYSTEMU,ID_KONTA_W) VALUES "
                                          "(:ID_SYSTEMU_H, :ID_KONTA_W_H, :ID_SYSTEMU, :ID_KONTA_W)");
                                t.startTransaction();
                                try {
                                    q->paramByName("ID_SYSTEMU_H").SetAsInteger(39);
                                    q->paramByName("ID_KONTA_W_H").SetAsInteger(f.m_KontaWCD.FieldByName("ID_KONTA_W").AsInteger());
                                    q->paramByName("ID_SYSTEMU").SetAsInteger(id.getSysID().getID());
                                    q->paramByName("ID_KONTA_W").SetAsInteger(id.getElementID());
                                    q->execute();
                                    t.commit();
                                } catch (...) {
                                    // The transaction may already have ended if commit() itself
                                    // failed, so it is rolled back just while active. The original
                                    // error is then passed on for akcja() to show.
                                    if (t.isActive()) t.rollback();
                                    throw;
                                }
                                // Runs after a successful commit: the choosing panel is closed,
                                // writing is allowed again and the list is reopened to include the
                                // new link.
                                f.m_WybKWPA->SetVisible(false);
                                f.bbWrite->SetEnabled(true);
                                f.openHipoteki();
                            });
    });
}

}  // namespace obgui
