/*
 * Edits a married couple as a name plus two persons taken from the register. The spouses are held
 * as ids: setMode() reads them from the dataset, loads each person and shows the name and address,
 * and a click on a select button replaces one through the grid. A choice goes into the dataset at
 * once, so the short frame has nothing left to store. bindData() must run before setMode(), as it
 * attaches the datasets and prepares the grid. The full frame adds contacts and an account, with
 * the account helpers of the natural-person frames.
 */
#include "NOMARIS/screens/TNMFrameMlz.h"

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/LoaderNM.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/RachunekBankowy.h"
#include "NOMARIS/Validator.h"
#include "NOMARIS/screens/TNMFrameFiz.h"
#include "NOMARIS/screens/TNMGridSelect.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TNMFrameMlzSimple);
VELMORA_FORM(TNMFrameMlzExtend);

namespace nms {

namespace {
using RO = mng::ControlSetterRO3D<ui::DBEdit>;
}  // namespace

// --- short frame ---------------------------------------------------------------------------

TNMFrameMlzSimple::TNMFrameMlzSimple(ui::Component* owner, Bare) : TNMFrameBase(owner) {}

TNMFrameMlzSimple::TNMFrameMlzSimple(ui::Component* owner) : TNMFrameBase(owner) {
    ui::FormBinder b;
    bindSimple(b);
    ui::LoadForm(*this, velmora_forms::TNMFrameMlzSimple, b);
    fillLists();
}

// The grid was built with a null owner, so this frame alone frees it, and does so before the
// sources let go of their datasets.
TNMFrameMlzSimple::~TNMFrameMlzSimple() {
    selectGrid.reset();
    dsMain.SetDataSet(nullptr);
    dsData.SetDataSet(nullptr);
}

// dsMain is not named here; the full frame registers it itself, along with on_key_press, for its
// own description.
void TNMFrameMlzSimple::bindSimple(ui::FormBinder& b) {
    b.member(dedNazwa, "dedNazwa")
        .member(gbDaneX, "gbDaneX")
        .member(sbSelectX, "sbSelectX")
        .member(edNazwaX, "edNazwaX")
        .member(edAdresX, "edAdresX")
        .member(gbDaneY, "gbDaneY")
        .member(sbSelectY, "sbSelectY")
        .member(edNazwaY, "edNazwaY")
        .member(edAdresY, "edAdresY")
        .source("dsData", &dsData)
        .handler("on_key_press_uc", static_cast<TNMFrameBase*>(this), &TNMFrameBase::on_key_press_uc)
        .handler("sbSelectXClick", this, &TNMFrameMlzSimple::sbSelectXClick)
        .handler("sbSelectYClick", this, &TNMFrameMlzSimple::sbSelectYClick);
}

void TNMFrameMlzSimple::fillLists() {
    modeControls.add<RO>(dedNazwa);
    caseControls.add<RO>(dedNazwa);
    // The spouses' boxes stay read-only in every mode.
    mng::ControlSetterVec once;
    for (ui::Edit* e : {edNazwaX, edAdresX, edNazwaY, edAdresY}) once.add<mng::ControlSetterRO3D<ui::Edit>>(e);
    // Applied once through a local list and kept out of modeControls, so a later setMode(true,
    // ...) doesn't open these boxes for typing.
    once.setMode('V');
    once.setTabStop(false);
}

void TNMFrameMlzSimple::SetFocus() { dedNazwa->SetFocus(); }

void TNMFrameMlzSimple::bindData() {
    bindSource(dsData, 1);
    bindSource(dsMain, 0);
    PodmiotDB* db = getPodmiotDB();
    if (!db) return;
    // The grid works on the connection it was built with. Binding an entity of another connection
    // drops it and builds a new one; on the same connection it is kept and reused.
    if (selectGrid && gridConnection_ != db->getConnection()) selectGrid.reset();
    if (!selectGrid) {
        selectGrid = std::make_unique<TNMGridSelect>(nullptr, db->getConnection());
        gridConnection_ = db->getConnection();
    }
}

std::string TNMFrameMlzSimple::getCaption(bool edit) {
    return edit ? "Edycja danych małżeństwa" : "Podgląd danych małżeństwa";
}

// A missing, null, zero or negative id all become an undefined PodmiotID. ID_OSOBY_X = 0 thus
// means no husband, and validate() reports -32.
mng::PodmiotID TNMFrameMlzSimple::spouseOf(data::DataSource& source, const char* field) {
    data::DataSet* ds = source.GetDataSet();
    data::Field* f = ds && ds->Active() ? ds->FindField(field) : nullptr;
    if (!f || f->IsNull() || f->AsInteger() <= 0) return mng::PodmiotID();
    return mng::PodmiotID(f->AsInteger());
}

void TNMFrameMlzSimple::setMode(bool edit, bool upperCase) {
    TNMFrameBase::setMode(edit, upperCase);
    // The spouses' boxes can't be typed in, so the buttons are the one way to change a spouse, and
    // view mode shuts it.
    sbSelectX->SetEnabled(edit);
    sbSelectY->SetEnabled(edit);
    // Both ids are taken afresh from the dataset, so calling this again also shows the spouses of
    // a newly bound couple.
    husbandID = spouseOf(dsData, "ID_OSOBY_X");
    wifeID = spouseOf(dsData, "ID_OSOBY_Y");
    showHusband(loadPodmiot(husbandID));
    showWife(loadPodmiot(wifeID));
}

// An undefined id or a missing PodmiotDB gives an empty Podmiot without any loading. The callers
// rely on this: a cancelled choice passes through here and comes out undefined.
Podmiot TNMFrameMlzSimple::loadPodmiot(const mng::PodmiotID& id) {
    if (!id.isDefined() || !getPodmiotDB()) return Podmiot();
    LoaderNM loader(getPodmiotDB()->getConnection()->getConnection());
    return loader.load(id, false);
}

void TNMFrameMlzSimple::showHusband(const Podmiot& p) {
    edNazwaX->SetCaption(p.getNazwa());
    edAdresX->SetCaption(p.getAdresText(true));
}

void TNMFrameMlzSimple::showWife(const Podmiot& p) {
    edNazwaY->SetCaption(p.getNazwa());
    edAdresY->SetCaption(p.getAdresText(true));
}

// Offers kind 'F', natural persons. Before bindData() has made the grid, the result is the same as
// a cancelled choice.
mng::PodmiotID TNMFrameMlzSimple::choosePerson() {
    if (!selectGrid) return mng::PodmiotID();
    return selectGrid->selectKind('F', true);
}

void TNMFrameMlzSimple::chooseSpouse(mng::PodmiotID& spouse, const char* field, bool husband) {
    const Podmiot p = loadPodmiot(choosePerson());
    // A cancelled choice, or the person who already is this spouse, changes nothing: the dataset
    // isn't put into edit and the observers aren't told.
    if (!p.isDefined() || p.getPodmiotID() == spouse) return;
    // The reference is husbandID or wifeID itself, so validate() sees the new spouse even when no
    // dataset is open to take the id.
    spouse = p.getPodmiotID();
    if (data::DataSet* ds = dsData.GetDataSet(); ds && ds->Active()) {
        dsData.Edit();
        ds->FieldByName(field).SetAsInteger(spouse.getIdOsoby());
    }
    if (husband)
        showHusband(p);
    else
        showWife(p);
    // Told last, when the id, the dataset and the boxes already agree, so an observer that looks
    // at the frame finds the new spouse.
    notifyObservers(p);
}

// Tests the ids and not the texts in the boxes, which merely display the persons. On a missing
// spouse the focus goes to that spouse's name box.
bool TNMFrameMlzSimple::validate() {
    if (core::Trim(dedNazwa->Caption()).empty()) return fail(dedNazwa, Errors::dataErrorText(-31));
    if (!husbandID.isDefined()) return fail(edNazwaX, Errors::dataErrorText(-32));
    if (!wifeID.isDefined()) return fail(edNazwaY, Errors::dataErrorText(-33));
    return true;
}

// --- full frame ----------------------------------------------------------------------------

TNMFrameMlzExtend::TNMFrameMlzExtend(ui::Component* owner) : TNMFrameMlzSimple(owner, Bare{}) {
    // The base was built with Bare and loaded no form, so the shared members are bound again here
    // for this frame's own description.
    ui::FormBinder b;
    bindSimple(b);
    b.member(dedTelefon, "dedTelefon")
        .member(dedAdresEl, "dedAdresEl")
        .member(dedUS, "dedUS")
        .member(edRachunekBank, "edRachunekBank")
        .source("dsMain", &dsMain)
        .handler("on_key_press", static_cast<TNMFrameBase*>(this), &TNMFrameBase::on_key_press);
    ui::LoadForm(*this, velmora_forms::TNMFrameMlzExtend, b);
    fillLists();
    for (ui::DBEdit* e : {dedTelefon, dedAdresEl, dedUS}) {
        modeControls.add<RO>(e);
    }
    modeControls.add<mng::ControlSetterRO3D<ui::Edit>>(edRachunekBank);
    for (ui::DBEdit* e : {dedTelefon, dedAdresEl, dedUS}) caseControls.add<RO>(e);
    caseControls.add<mng::ControlSetterRO3D<ui::Edit>>(edRachunekBank);
}

TNMFrameMlzExtend::~TNMFrameMlzExtend() = default;

// Puts the stored account back into the box on each call, over anything typed and not yet stored.
void TNMFrameMlzExtend::setMode(bool edit, bool upperCase) {
    loadAccount(edRachunekBank, dsMain);
    TNMFrameMlzSimple::setMode(edit, upperCase);
}

// The couple's own checks come first, then the account, where an empty box passes, then the
// contacts; the first failure ends it.
bool TNMFrameMlzExtend::validate() {
    if (!TNMFrameMlzSimple::validate()) return false;
    if (const int c = checkAccount(edRachunekBank)) return fail(edRachunekBank, RachunekBankowy::errorText(c));
    return checkContacts(dedTelefon, Find<ui::DBEdit>("dedAdresEl"));
}

// The account box is not data-aware, so its text reaches dsMain just here.
void TNMFrameMlzExtend::storeControls() {
    TNMFrameMlzSimple::storeControls();
    storeAccount(edRachunekBank, dsMain);
}

}  // namespace nms
