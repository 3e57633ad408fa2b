/*
 * Lets the operator enter or change one owner in a one-row working copy and then moves it into the
 * owners list of the account editor. setNew must be called before setDS, since setDS decides by it
 * whether to load the list's current row, and commit decides by it whether to append or edit.
 * Persons picked from the register go into the working copy only. The list is written once, by
 * commit through writeDS, and the row is left open there.
 */
#include "obgui/EDYCJA/CTRL/WybWlascCtrl.h"

#include "NOMARIS/PlatformNM.h"
#include "data/Field.h"
#include "obgui/EDYCJA/VIEW/WlascRow.h"
#include "obgui/EDYCJA/VIEW/T_WybWlascFRM.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"

namespace obgui {

namespace {

const char* const wybWlascZrodlo = "konta\\EDYCJA\\CTRL\\WybWlascCtrl";

// Text fields copied as texts, number fields as numbers (an empty one arrives as 0).
void kopiujTekst(data::DataSet& z, data::DataSet& do_, const char* pole) {
    do_.FieldByName(pole).SetAsString(z.FieldByName(pole).AsString());
}
// The empty value does not survive this copy: a null ID_OSOBY_P reaches the target as 0, so code
// reading the copy must treat 0 as no person.
void kopiujLiczbe(data::DataSet& z, data::DataSet& do_, const char* pole) {
    do_.FieldByName(pole).SetAsInteger(z.FieldByName(pole).AsInteger());
}
// Unlike the numbers, a null date stays null, which keeps a period without an end open on its way
// to the form and back.
void kopiujDate(data::DataSet& z, data::DataSet& do_, const char* pole) {
    data::Field& f = z.FieldByName(pole);
    if (f.IsNull())
        do_.FieldByName(pole).Clear();
    else
        do_.FieldByName(pole).SetAsDateTime(f.AsDateTime());
}

// The suffix selects the group of fields: "" writes the owner (NAZWA, ID_OSOBY), "_P" the
// representative (NAZWA_P, ID_OSOBY_P). The data set must already be in insert or edit state, and
// posting is left to the caller.
void ustawPodmiot(data::DataSet& ds, const nms::Podmiot& p, const char* sufiks) {
    const std::string s = sufiks;
    ds.FieldByName("NAZWA" + s).SetAsString(p.getNazwa());
    ds.FieldByName("ULICA" + s).SetAsString(p.getUlica().text());
    ds.FieldByName("DOM" + s).SetAsString(p.getDom().text());
    ds.FieldByName("LOKAL" + s).SetAsString(p.getLokal().text());
    ds.FieldByName("KOD" + s).SetAsString(p.getKod().text());
    ds.FieldByName("MIEJSCOWOSC" + s).SetAsString(p.getMiasto().text());
    ds.FieldByName("ID_OSOBY" + s).SetAsInteger(p.getOsobaId().getValue());
    ds.FieldByName("ID_ADRESU" + s).SetAsInteger(p.getAdresId().getValue());
}

// Clears to null the same eight fields that ustawPodmiot fills, so the two lists of names have to
// be changed together.
void wyczyscPodmiot(data::DataSet& ds, const char* sufiks) {
    const std::string s = sufiks;
    for (const char* f : {"NAZWA", "ULICA", "DOM", "LOKAL", "KOD", "MIEJSCOWOSC", "ID_OSOBY", "ID_ADRESU"})
        ds.FieldByName(f + s).Clear();
}

// Whether the list holds a main owner not removed.
bool maGlownego(data::DataSet& lista) {
    // The scan moves the list's own cursor, and the row being edited is that cursor's row, so the
    // bookmark brings it back before readDS or commit could use a wrong one. Controls are disabled
    // meanwhile to keep the bound grid from following the scan. An owner with STAN "US" does not
    // count, so after the main owner is removed "G" is offered again.
    bool jest = false;
    const data::Bookmark b = lista.GetBookmark();
    lista.DisableControls();
    for (lista.First(); !lista.Eof() && !jest; lista.Next())
        jest = lista.FieldByName("STATUS").AsString() == "G" && lista.FieldByName("STAN").AsString() != "US";
    if (lista.BookmarkValid(b)) lista.GotoBookmark(b);
    lista.EnableControls();
    return jest;
}

}  // namespace

// The handlers capture this, which holds because the controller owns the form and cannot be
// copied.
WybWlascCtrl::WybWlascCtrl() : form_(std::make_unique<T_WybWlascFRM>()) {
    form_->m_OsobaBT->OnClick = [this](ui::Component*) { choseOsG(); };
    form_->m_PelBT->OnClick = [this](ui::Component*) { choseOsP(); };
    form_->bbWrite->OnClick = [this](ui::Component*) { commit(); };
    // The box reacts to the mouse and to the keyboard alike.
    form_->m_PelCB->OnClick = [this](ui::Component*) { onMouse(); };
}

WybWlascCtrl::~WybWlascCtrl() = default;

void WybWlascCtrl::setDS(data::DataSet* wlascCD) {
    mng::guardAsDefault(wybWlascZrodlo, "WybWlascCtrl::setDS", "void WybWlascCtrl::setDS(TDataSet * _WlascCD)", 62, [&] {
        lista_ = wlascCD;
        form_->m_ListaDS.SetDataSet(wlascCD);
        data::ClientDataSet& e = form_->m_EditCD;
        e.Close();
        e.FieldDefs() = polaWlasciciela();
        e.CreateDataSet();
        e.Append();
        // For an existing owner the copy starts from the list's current row, so the caller must
        // have placed the cursor on it. A new owner starts with empty fields.
        if (!nowy_) readDS();
        // A role read from the list is kept; the default is worked out only when there is none.
        if (e.FieldByName("STATUS").AsString().empty()) {
            // A second main owner is not offered by default: "I" when the list has one.
            const std::string rola = maGlownego(*lista_) ? "I" : "G";
            e.FieldByName("STATUS").SetAsString(rola);
        }
        e.Post();
        form_->m_StatLCB->SetKeyValue(core::Variant(e.FieldByName("STATUS").AsString()));
        form_->ready2Commit();
    });
}

int WybWlascCtrl::showModal() { return form_->ShowModal(); }

// Runs between Append and Post in setDS, so the working copy is already writable. UDZIAL_L travels
// as a number but UDZIAL_M as text, and writeDS has to use the same kinds on the way back.
void WybWlascCtrl::readDS() {
    mng::guardAsDefault(wybWlascZrodlo, "WybWlascCtrl::readDS", "void __fastcall WybWlascCtrl::readDS(void)", 296, [&] {
        data::DataSet& z = *lista_;
        data::DataSet& e = form_->m_EditCD;
        kopiujTekst(z, e, "STATUS");
        kopiujLiczbe(z, e, "UDZIAL_L");
        kopiujTekst(z, e, "UDZIAL_M");
        kopiujTekst(z, e, "STAN");
        for (const char* f : {"NAZWA", "ULICA", "DOM", "LOKAL", "KOD", "MIEJSCOWOSC"}) kopiujTekst(z, e, f);
        kopiujLiczbe(z, e, "ID_OSOBY");
        kopiujLiczbe(z, e, "ID_ADRESU");
        for (const char* f : {"NAZWA_P", "ULICA_P", "DOM_P", "LOKAL_P", "KOD_P", "MIEJSCOWOSC_P"}) kopiujTekst(z, e, f);
        kopiujLiczbe(z, e, "ID_OSOBY_P");
        kopiujLiczbe(z, e, "ID_ADRESU_P");
        kopiujDate(z, e, "DATA_OD");
        kopiujDate(z, e, "DATA_DO");
    });
}

// The reverse of readDS. It expects commit to have put the list row into insert or edit state.
void WybWlascCtrl::writeDS() {
    mng::guardAsDefault(wybWlascZrodlo, "WybWlascCtrl::writeDS", "void __fastcall WybWlascCtrl::writeDS(void)", 255, [&] {
        data::DataSet& e = form_->m_EditCD;
        data::DataSet& l = *lista_;
        kopiujTekst(e, l, "STATUS");
        kopiujLiczbe(e, l, "UDZIAL_L");
        kopiujTekst(e, l, "UDZIAL_M");
        kopiujTekst(e, l, "STAN");
        kopiujLiczbe(e, l, "ID_OSOBY_P");
        kopiujLiczbe(e, l, "ID_ADRESU_P");
        for (const char* f : {"NAZWA", "ULICA", "DOM", "LOKAL", "KOD", "MIEJSCOWOSC"}) kopiujTekst(e, l, f);
        kopiujLiczbe(e, l, "ID_OSOBY");
        kopiujLiczbe(e, l, "ID_ADRESU");
        for (const char* f : {"NAZWA_P", "ULICA_P", "DOM_P", "LOKAL_P", "KOD_P", "MIEJSCOWOSC_P"}) kopiujTekst(e, l, f);
        kopiujLiczbe(e, l, "ID_OSOBY_P");
        kopiujLiczbe(e, l, "ID_ADRESU_P");
        kopiujDate(e, l, "DATA_OD");
        kopiujDate(e, l, "DATA_DO");
        // The check box has the last word on the representative. When it is off, the fields just
        // copied are cleared, which also turns the identifiers that arrived as 0 into nulls.
        const bool pel = form_->m_PelCB->Checked();
        form_->enablePel(pel);
        if (!pel) wyczyscPodmiot(l, "_P");
    });
}

// Compares the pair of person and address, so person 5 at address 7 and person 5 at address 9 are
// two different owners. The new pick sits only in the working copy until commit, therefore one
// match in the list is enough.
bool WybWlascCtrl::isDuplId() {
    return mng::guardAsDefault(wybWlascZrodlo, "WybWlascCtrl::isDuplId", "bool __fastcall WybWlascCtrl::isDuplId(void)",
                               331, [&] {
                                   data::DataSet& l = *lista_;
                                   data::DataSet& e = form_->m_EditCD;
                                   const int os = e.FieldByName("ID_OSOBY").AsInteger();
                                   const int ad = e.FieldByName("ID_ADRESU").AsInteger();
                                   int n = 0;
                                   const data::Bookmark b = l.GetBookmark();
                                   l.DisableControls();
                                   for (l.First(); !l.Eof(); l.Next())
                                       if (l.FieldByName("ID_OSOBY").AsInteger() == os &&
                                           l.FieldByName("ID_ADRESU").AsInteger() == ad)
                                           ++n;
                                   if (l.BookmarkValid(b)) l.GotoBookmark(b);
                                   l.EnableControls();
                                   return n != 0;
                               });
}

void WybWlascCtrl::choseOsG() {
    mng::guardAsDefault(wybWlascZrodlo, "WybWlascCtrl::choseOsG", "void __fastcall WybWlascCtrl::choseOsG(TObject* _obj)",
                        145, [&] {
                            const nms::Podmiot p = nms::selectKind('N', true);
                            // Leaving the register without a choice gives an undefined entity, and
                            // the working copy stays as it was.
                            if (!p.isDefined()) return;
                            data::DataSet& e = form_->m_EditCD;
                            doEdycji(e);
                            ustawPodmiot(e, p, "");
                            e.Post();
                            // The check reads the identifiers from the working copy, so it has to
                            // follow ustawPodmiot. On a duplicate the person's fields are emptied
                            // again and the operator has to pick another.
                            if (isDuplId()) {
                                mng::showWarning("Ten właściciel jest już przypisany do konta wymiarowego!", "Uwaga!");
                                doEdycji(e);
                                wyczyscPodmiot(e, "");
                                e.Post();
                            }
                        });
}

// Works like choseOsG on the "_P" fields but without the duplicate check, so one person may
// represent several owners.
void WybWlascCtrl::choseOsP() {
    mng::guardAsDefault(wybWlascZrodlo, "WybWlascCtrl::choseOsP", "void __fastcall WybWlascCtrl::choseOsP(TObject* _obj)",
                        173, [&] {
                            const nms::Podmiot p = nms::selectKind('N', true);
                            if (!p.isDefined()) return;
                            data::DataSet& e = form_->m_EditCD;
                            doEdycji(e);
                            ustawPodmiot(e, p, "_P");
                            e.Post();
                        });
}

void WybWlascCtrl::onMouse() {
    mng::guardAsDefault(
        wybWlascZrodlo, "WybWlascCtrl::onMouse",
        "void __fastcall WybWlascCtrl::onMouse(TObject* _obj, TMouseButton Button, TShiftState Shift, int X, int Y)", 202,
        [&] {
            const bool pel = form_->m_PelCB->Checked();
            form_->enablePel(pel);
            // Switching the box off drops the representative from the working copy at once;
            // switching it on only enables the controls, and the person is picked by choseOsP.
            if (!pel) {
                data::DataSet& e = form_->m_EditCD;
                doEdycji(e);
                wyczyscPodmiot(e, "_P");
                e.Post();
            }
        });
}

void WybWlascCtrl::commit() {
    mng::guardAsDefault(wybWlascZrodlo, "WybWlascCtrl::commit", "void __fastcall WybWlascCtrl::commit(TObject* _obj)", 100,
                        [&] {
                            data::DataSet& e = form_->m_EditCD;
                            // The dates are taken from the pickers here, so the copy must be
                            // complete and posted before writeDS reads it.
                            e.CheckBrowseMode();
                            doEdycji(e);
                            e.FieldByName("DATA_OD").SetAsDateTime(form_->m_OdDTP->Date());
                            if (form_->m_DoDTP->Checked())
                                e.FieldByName("DATA_DO").SetAsDateTime(form_->m_DoDTP->Date());
                            else
                                e.FieldByName("DATA_DO").Clear();
                            e.Post();
                            if (nowy_)
                                lista_->Append();
                            else
                                lista_->Edit();
                            writeDS();
                            // Set as the last step, so an error in any step before it does not
                            // give the dialog the result of a save.
                            form_->SetModalResult(1);
                        });
}

}  // namespace obgui
