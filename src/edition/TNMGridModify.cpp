#include "edition/TNMGridModify.h"

#include <utility>

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/LoaderNM.h"
#include "NOMARIS/PlatformNM.h"
#include "NOMARIS/screens/PodmiotGUI.h"
#include "core/Variant.h"
#include "data/Field.h"
#include "edition/TfmRapUdost.h"
#include "manager/Manager.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TNMGridModify);

namespace nms {

namespace {
const char* kRowError = "Błąd podczas próby zaktualizowania danych wyświetlanych w oknie";
}

void TNMGridModify::changeRow(const char* errorTitle, const std::function<void()>& change) {
    try {
        change();
    } catch (...) {
        try {
            stream().cancel();
        } catch (...) {
        }
        mng::Manager::getInstance().handleExceptionEx(errorTitle, "", true);
    }
}

TNMGridModify::TNMGridModify(ui::Component* owner, ConnectionNM* connection) : TNMGridBase(owner, connection) {
    ui::FormBinder b;
    b.member(bbAddAdr, "bbAddAdr")
        .member(bbAppend, "bbAppend")
        .member(bbEdit, "bbEdit")
        .member(bbErase, "bbErase")
        .member(bbClose, "bbClose")
        .member(osbEdit, "osbEdit")
        .member(osbErase, "osbErase")
        .member(osbUdostepnienia, "osbUdostepnienia")
        .member(osbAppend, "osbAppend")
        .handler("osbEditExecute", this, &TNMGridModify::osbEditExecute)
        .handler("osbEraseExecute", this, &TNMGridModify::osbEraseExecute)
        .handler("osbUdostepnieniaExecute", this, &TNMGridModify::osbUdostepnieniaExecute)
        .handler("osbAppendExecute", this, &TNMGridModify::osbAppendExecute)
        .handler("bbCloseClick", this, &TNMGridModify::bbCloseClick)
        .handler("bbAddAdrClick", this, &TNMGridModify::bbAddAdrClick)
        .handler("bbAppendClick", this, &TNMGridModify::bbAppendClick)
        .handler("bbEditClick", this, &TNMGridModify::bbEditClick)
        .handler("bbEraseClick", this, &TNMGridModify::bbEraseClick);
    ui::LoadForm(*this, velmora_forms::TNMGridModify, b);
    for (ui::Action* a : {osbEdit, osbErase, osbUdostepnienia, osbAppend}) a->Category = "Osoby";
    showQueryFrame(true);
}

void TNMGridModify::showModify() {
    modifyAllowed = true;
    appendAllowed = true;
    searchOnShow = false;
    ShowModal();
}

void TNMGridModify::setupActions() {
    setAllowAdd(appendAllowed && getConnection()->hasRight(rkAdd), 'N');
    for (ui::Action* a : {osbAppend, osbAddFiz, osbAddPrw, osbAddMlz, osbAddAdr}) a->SetVisible(appendAllowed);
    osbEdit->SetVisible(modifyAllowed);
    osbErase->SetVisible(modifyAllowed);
}

void TNMGridModify::updateModifyActions() {
    updateActions();
    const bool rows = !isStreamEmpty();
    osbAppend->SetEnabled(appendAllowed && isStreamActive());
    osbEdit->SetEnabled(modifyAllowed && rows);
    osbErase->SetEnabled(modifyAllowed && rows);
    osbUdostepnienia->SetEnabled(rows);
    for (auto [button, action] : {std::pair{bbAddAdr, osbAddAdr}, {bbAppend, osbAppend}, {bbEdit, osbEdit},
                                  {bbErase, osbErase}}) {
        button->SetVisible(action->Visible());
        button->SetEnabled(action->Enabled());
    }
}

void TNMGridModify::setCaptionCount() {
    SetCaption(std::string(modifyAllowed ? "Modyfikowanie zawartości Nomaris" : "Przeglądanie zawartości Nomaris") +
               " (liczba odczytanych rekordów: " + std::to_string(getRecordCount()) + ")");
}

void TNMGridModify::afterShow() {
    setupActions();
    if (searchOnShow) search();
    updateModifyActions();
    setCaptionCount();
    queryEd()->SetFocus();
}

void TNMGridModify::afterSearch() {
    updateModifyActions();
    setCaptionCount();
}

void TNMGridModify::writeRow(const Podmiot& p) {
    mng::StreamDB& st = stream();
    auto put = [&](const char* name, const mng::dbString& v) {
        if (data::Field* f = st.findField(name)) {
            if (v.isNull())
                f->Clear();
            else
                f->SetAsString(v.value());
        }
    };
    st.fieldByName("ID_OSOBY").SetAsInteger(p.getOsobaId().getValue());
    if (p.getAdresId().isDefined())
        st.fieldByName("ID_ADRESU").SetAsInteger(p.getAdresId().getValue());
    else
        st.fieldByName("ID_ADRESU").Clear();
    st.fieldByName("RODZAJ_OSB").SetAsString(std::string(1, p.getRodzaj()));
    st.fieldByName("NAZWA").SetAsString(p.getNazwa());
    put("NIP", p.getNip());
    put("REGON", p.getRegon());
    put("MIASTO", p.getMiasto());
    put("ULICA", p.getUlica());
    put("DOM", p.getDom());
    put("LOKAL", p.getLokal());
    put("KOD", p.getKod());
    put("POCZTA", p.getPoczta());
    put("GMINA", p.getGmina());
    if (st.findField("PESEL"))
        put("PESEL", p.getRodzajObslugiwany() == 'F' ? p.getOsobaFiz().getPesel() : mng::dbString());
}

void TNMGridModify::osbEditExecute(ui::Component*) {
    if (isStreamEmpty()) return;
    const mng::PodmiotID id = currentPodmiotID(true);
    if (!gui().edit(id, !getConnection()->getParams().showDetails())) return;
    changeRow(kRowError, [&] {
        const Podmiot p = LoaderNM(getConnection()->getConnection()).load(id, false);
        stream().edit();
        writeRow(p);
        stream().post();
    });
    updateModifyActions();
}

void TNMGridModify::osbEraseExecute(ui::Component*) {
    if (isStreamEmpty()) return;
    if (!gui().erase(currentPodmiotID(true))) return;
    changeRow(kRowError, [&] { stream().erase(); });
    updateModifyActions();
}

void TNMGridModify::afterAppend(const mng::PodmiotID& id, char) {
    // Before the first search there is no result to show the stored person in.
    if (id.isDefined() && isStreamActive()) {
        changeRow("Nieudana próba dopisania dodanej osoby do wyświetlanych danych", [&] {
            const Podmiot p = LoaderNM(getConnection()->getConnection()).load(id, false);
            stream().append();
            writeRow(p);
            stream().post();
        });
    }
    updateModifyActions();
}

void TNMGridModify::osbAppendExecute(ui::Component*) { popupAppendMenu(bbAppend); }

void TNMGridModify::osbUdostepnieniaExecute(ui::Component*) {
    const mng::PodmiotID id = currentPodmiotID(true);
    if (id.getIdOsoby() <= 0) {
        mng::showWarning("Nie wybrano żadnej osoby", Caption());
        return;
    }
    RaportMan(getConnection()).showDisclosures(id.getIdOsoby());
}

void TNMGridModify::chooseCurrent() {
    if (modifyAllowed)
        osbEditExecute(this);
    else
        osbInfo->Execute();
}

void TNMGridModify::enterInGrid() {
    if (modifyAllowed)
        (bbEdit->Enabled() ? bbEdit : bbAppend)->SetFocus();
    else
        bbInfo->SetFocus();
}

void TNMGridModify::bbCloseClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void modify(ConnectionNM* connection) {
    if (!connection->checkRights(rkView, true)) return;
    TNMGridModify grid(nullptr, connection);
    grid.showModify();
}

void modify() {
    ManagerNM* m = Platform::instance().getManager();
    if (!m) return;
    modify(m->impl().getConnectionNM());
}

}  // namespace nms
