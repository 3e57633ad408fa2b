/*
 * Lets the user pick one entity and returns its ID, or an undefined ID if none was picked. The
 * outcome is gathered in chosenId_, which is set by a choice in the grid, by appending, or by
 * confirming a single match, and cleared on cancel. A first query decides whether the grid has to
 * be shown at all. If it does, the full search is run and the form is shown modally until a button
 * or hook sets the modal result.
 */
#include "NOMARIS/screens/TNMGridSelect.h"

#include <memory>

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/screens/PodmiotGUI.h"
#include "NOMARIS/screens/TNMSelectDlg.h"
#include "data/Field.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TNMGridSelect);

namespace nms {

TNMGridSelect::TNMGridSelect(ui::Component* owner, ConnectionNM* connection) : TNMGridBase(owner, connection) {
    ui::FormBinder b;
    b.member(bbSelect, "bbSelect")
        .member(bbCancel, "bbCancel")
        .member(bbAppend, "bbAppend")
        .member(bbAddAdr, "bbAddAdr")
        .handler("bbSelectClick", this, &TNMGridSelect::bbSelectClick)
        .handler("bbCancelClick", this, &TNMGridSelect::bbCancelClick)
        .handler("bbAppendClick", this, &TNMGridSelect::bbAppendClick);
    // The base constructor has already loaded its own form; this call adds the controls of the
    // selection form to the same object.
    ui::LoadForm(*this, velmora_forms::TNMGridSelect, b);
}

mng::PodmiotID TNMGridSelect::run(const Messenger& criteria, char kind, int sortKind, bool allowAdd, bool showFrame) {
    // The criteria must be in the search frame before preSearch and search, as both take their
    // conditions from it.
    queryEd()->setCriteria(Podmiot(criteria), kind, sortKind);
    prepare(kind, allowAdd, showFrame);
    if (preSearch(!hasDetailHandler())) {
        search();
        ShowModal();
    }
    return chosenId_;
}

mng::PodmiotID TNMGridSelect::select(const Messenger& criteria, char kind, int sortKind, bool allowAdd) {
    return run(criteria, kind, sortKind, allowAdd, false);
}

mng::PodmiotID TNMGridSelect::selectWithFrame(const Messenger& criteria, char kind, bool allowAdd) {
    return run(criteria, kind, Defines::rsNazwa, allowAdd, true);
}

// Skips the first query: there are no criteria yet, so the form opens with the search frame for
// the user to fill in.
mng::PodmiotID TNMGridSelect::selectKind(char kind, bool allowAdd) {
    queryEd()->setKind(kind, Defines::rsNazwa);
    prepare(kind, allowAdd, true);
    ShowModal();
    return chosenId_;
}

// Clears the previous choice, so a grid used again cannot return the ID of an earlier run.
void TNMGridSelect::prepare(char kind, bool allowAdd, bool showFrame) {
    showQueryFrame(showFrame);
    setAllowAdd(allowAdd, kind);
    bbCancel->SetEnabled(true);
    bbSelect->SetEnabled(false);
    chosenId_ = mng::PodmiotID();
}

// Returns true if the grid should be shown. On false, chosenId_ already holds the final answer,
// which may be undefined.
bool TNMGridSelect::preSearch(bool confirmSingle) {
    chosenId_ = mng::PodmiotID();
    bool found = false;
    bool several = false;
    {
        mng::Query q;
        queryEd()->addConditions(q);
        std::unique_ptr<mng::QueryDB> db = getConnection()->createQuery();
        db->openQuery(q);
        if (!db->isEmpty()) {
            found = true;
            const data::Field& adr = db->fieldByName("ID_ADRESU");
            chosenId_ = mng::PodmiotID(db->fieldByName("ID_OSOBY").AsInteger(), adr.IsNull() ? -1 : adr.AsInteger());
            // A second row is enough to know that the match is not unique, so the rest is neither
            // read nor counted.
            several = db->next();
        }
        db->close();
    }
    if (!found) {
        // When adding is not allowed, the empty grid is shown so that the user sees that nothing
        // was found.
        if (!getAllowAdd()) return true;
        const char k = chooseNewKind(queryEd()->getAllowedKind());
        // 'N' means that no kind was chosen. Otherwise appendPodmiot sets chosenId_ through
        // afterAppend if an entity was added.
        if (k != 'N') appendPodmiot(k);
        return false;
    }
    // The first row was noted only in case it was the sole one. With a detail handler even a
    // single match goes to the grid, where its details can be seen.
    if (several || !confirmSingle) {
        chosenId_ = mng::PodmiotID();
        return true;
    }
    if (TNMSelectDlg::confirm(chosenId_, getConnection())) return false;
    chosenId_ = mng::PodmiotID();
    // After a refused match the grid opens only if there is something more to do in it:
    // selectWithFrame lets the user change the criteria, while select ends with an undefined ID.
    return isQueryFrameVisible() || hasDetailHandler();
}

void TNMGridSelect::afterShow() {
    bbCancel->SetEnabled(true);
    bbSelect->SetEnabled(!isStreamEmpty());
    // An active stream means a search was made before showing, so the focus goes to the rows, or
    // to Cancel if there are none. Without a search it goes to the search frame if that is
    // visible.
    if (isStreamActive()) {
        if (isStreamEmpty())
            bbCancel->SetFocus();
        else
            dgrData->SetFocus();
    } else if (isQueryFrameVisible()) {
        queryEd()->SetFocus();
    } else {
        bbCancel->SetFocus();
    }
}

void TNMGridSelect::afterSearch() {
    bbSelect->SetEnabled(!isStreamEmpty());
    SetCaption("Wybór podmiotu (liczba odczytanych rekordów: " + std::to_string(getRecordCount()) + ")");
    if (isStreamEmpty() && getAllowAdd()) {
        const char k = chooseNewKind(queryEd()->getAllowedKind());
        if (k != 'N') appendPodmiot(k);
    }
}

// An undefined ID means nothing was added, and the grid stays open. Otherwise the new entity
// counts as the choice and closes the form.
void TNMGridSelect::afterAppend(const mng::PodmiotID& id, char) {
    if (!id.isDefined()) return;
    chosenId_ = id;
    SetModalResult(ui::mrOk);
}

void TNMGridSelect::chooseCurrent() {
    // The choice is stored before the handler is told and the form closes, because run and
    // selectKind return chosenId_ after ShowModal.
    chosenId_ = currentPodmiotID(true);
    notifySelected();
    SetModalResult(ui::mrOk);
}

// Enter only moves the focus to the button, so a second key press is needed to confirm; with no
// rows the focus goes to appending instead.
void TNMGridSelect::enterInGrid() {
    if (bbSelect->Enabled())
        bbSelect->SetFocus();
    else
        bbAppend->SetFocus();
}

void TNMGridSelect::bbCancelClick(ui::Component*) {
    // Drops any choice made so far, so that cancelling returns an undefined ID.
    chosenId_ = mng::PodmiotID();
    notifyCancelled();
    SetModalResult(ui::mrCancel);
}

}  // namespace nms
