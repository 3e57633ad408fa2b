/*
 * Edits a legal person's data through data-aware controls bound to the data sources, in a short
 * form and in a full form that extends it. A constructor binds the member names, loads the form
 * and then registers the controls in the mode and case lists. After that, bindData attaches the
 * data, setMode applies the editing state, validate checks the input, and storeControls writes
 * back what the data-aware controls do not handle. The bank account is that exception: it sits in
 * a plain edit and is loaded and stored by explicit calls.
 */
#include "NOMARIS/screens/TNMFramePrw.h"

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/RachunekBankowy.h"
#include "NOMARIS/Validator.h"
#include "NOMARIS/screens/TNMFrameFiz.h"
#include "core/Text.h"
#include "manager/db/StreamDB.h"
#include "data/ClientDataSet.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TNMFramePrwSimple);
VELMORA_FORM(TNMFramePrwExtend);

namespace nms {

namespace {
using RO = mng::ControlSetterRO3D<ui::DBEdit>;

// Accepts ASCII digits only. An empty string gives true, so the caller has to check the length
// first.
bool isDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

// --- short frame ---------------------------------------------------------------------------

TNMFramePrwSimple::TNMFramePrwSimple(ui::Component* owner, Bare) : TNMFrameBase(owner) {}

// LoadForm must run between bindSimple and fillLists: it sets the bound pointers, and fillLists
// copies them into the control lists.
TNMFramePrwSimple::TNMFramePrwSimple(ui::Component* owner) : TNMFrameBase(owner) {
    ui::FormBinder b;
    bindSimple(b);
    ui::LoadForm(*this, velmora_forms::TNMFramePrwSimple, b);
    fillLists();
}

// The sources are detached here, while the whole object still exists, so that no data set keeps a
// link to a source that is about to be destroyed.
TNMFramePrwSimple::~TNMFramePrwSimple() {
    dsMain.SetDataSet(nullptr);
    dsData.SetDataSet(nullptr);
}

// Shared by both frames, so both form resources must contain these names. The key handlers are
// cast to TNMFrameBase because the methods belong to that class.
void TNMFramePrwSimple::bindSimple(ui::FormBinder& b) {
    b.member(dedNazwa, "dedNazwa")
        .member(dedSkrot, "dedSkrot")
        .member(dedRegon, "dedRegon")
        .member(dedNip, "dedNip")
        .member(dedKodKraju, "dedKodKraju")
        .source("dsData", &dsData)
        .source("dsMain", &dsMain)
        .handler("on_key_press", static_cast<TNMFrameBase*>(this), &TNMFrameBase::on_key_press)
        .handler("on_key_press_uc", static_cast<TNMFrameBase*>(this), &TNMFrameBase::on_key_press_uc);
}

void TNMFramePrwSimple::fillLists() {
    for (ui::DBEdit* e : {dedNazwa, dedSkrot, dedRegon, dedNip, dedKodKraju}) {
        modeControls.add<RO>(e);
        caseControls.add<RO>(e);
    }
}

void TNMFramePrwSimple::SetFocus() { dedNazwa->SetFocus(); }

void TNMFramePrwSimple::bindData() {
    bindSource(dsData, 1);
    bindSource(dsMain, 0);
}

std::string TNMFramePrwSimple::getCaption(bool edit) {
    return edit ? "Edycja danych osoby prawnej" : "Podgląd danych osoby prawnej";
}

// The country code is forced to upper case after the base call, whatever upperCase says, because
// validate compares it with the exact text "PL".
void TNMFramePrwSimple::setMode(bool edit, bool upperCase) {
    TNMFrameBase::setMode(edit, upperCase);
    dedKodKraju->SetCharCase(ui::CharCase::Upper);
}

// Stops at the first failing field, so the user gets one error at a time, in the order name, short
// name, NIP, REGON.
bool TNMFramePrwSimple::validate() {
    if (core::Trim(dedNazwa->Caption()).empty()) return fail(dedNazwa, Errors::dataErrorText(-21));
    if (core::Trim(dedSkrot->Caption()).empty()) return fail(dedSkrot, Errors::dataErrorText(-22));
    const Validator v(getPodmiotDB()->getConnection()->getParams());
    const std::string kraj = dedKodKraju->Caption();
    // NIP is checked only for a blank country or "PL": with "DE" the check is skipped, while REGON
    // below is still checked. A check result of 0 means no error.
    if (core::Trim(kraj).empty() || kraj == "PL")
        if (const int c = v.checkNip(dedNip->Caption())) return fail(dedNip, Errors::dataErrorText(c));
    if (const int c = v.checkRegon(dedRegon->Caption())) return fail(dedRegon, Errors::dataErrorText(c));
    return true;
}

// --- full frame ----------------------------------------------------------------------------

TNMFramePrwExtend::TNMFramePrwExtend(ui::Component* owner) : TNMFramePrwSimple(owner, Bare{}) {
    // The base was built with the Bare tag, so it has loaded no form. This single binder therefore
    // covers the inherited controls as well as the new ones.
    ui::FormBinder b;
    bindSimple(b);
    b.member(dedPKD, "dedPKD")
        .member(dedEKD, "dedEKD")
        .member(dedWWW, "dedWWW")
        .member(dlcbFormaPrw, "dlcbFormaPrw")
        .member(dedNumerKRS, "dedNumerKRS")
        .member(dedSad, "dedSad")
        .member(dedTelefon, "dedTelefon")
        .member(dedAdresEl, "dedAdresEl")
        .member(dedUS, "dedUS")
        .member(edRachunekBank, "edRachunekBank")
        .source("dsFormyPrw", &dsFormyPrw);
    ui::LoadForm(*this, velmora_forms::TNMFramePrwExtend, b);
    fillLists();
    for (ui::DBEdit* e : {dedPKD, dedEKD, dedWWW}) modeControls.add<RO>(e);
    modeControls.add<mng::ControlSetterRO3D<ui::DBLookupComboBox>>(dlcbFormaPrw);
    for (ui::DBEdit* e : {dedNumerKRS, dedSad, dedTelefon, dedAdresEl, dedUS}) modeControls.add<RO>(e);
    modeControls.add<mng::ControlSetterRO3D<ui::Edit>>(edRachunekBank);
    // The legal form combo is left out of the case list, since its value is picked from a list and
    // not typed.
    for (ui::DBEdit* e : {dedPKD, dedEKD, dedWWW, dedNumerKRS, dedSad, dedTelefon, dedAdresEl, dedUS})
        caseControls.add<RO>(e);
    caseControls.add<mng::ControlSetterRO3D<ui::Edit>>(edRachunekBank);
}

// Detaches just the source added by this class; the base destructor, which runs next, detaches the
// other two.
TNMFramePrwExtend::~TNMFramePrwExtend() { dsFormyPrw.SetDataSet(nullptr); }

// The legal forms come from a list held by the connection, so without a connection the lookup
// source is cleared rather than left on an old data set.
void TNMFramePrwExtend::bindData() {
    TNMFramePrwSimple::bindData();
    PodmiotDB* db = getPodmiotDB();
    if (db && db->getConnection())
        dsFormyPrw.SetDataSet(&db->getConnection()->getFormyPrawne()->dataSet());
    else
        dsFormyPrw.SetDataSet(nullptr);
}

// The account edit has no data source, so its text is loaded here, before the mode is applied to
// the controls.
void TNMFramePrwExtend::setMode(bool edit, bool upperCase) {
    loadAccount(edRachunekBank, dsMain);
    TNMFramePrwSimple::setMode(edit, upperCase);
}

bool TNMFramePrwExtend::validate() {
    if (!TNMFramePrwSimple::validate()) return false;
    const std::string krs = core::Trim(dedNumerKRS->Caption());
    // KRS is optional, but if given it must have 10 characters after trimming: "12345" gives error
    // -26, and "00001A2345" has the right length but gives -27.
    if (!krs.empty() && krs.size() != 10) return fail(dedNumerKRS, Errors::dataErrorText(-26));
    if (krs.size() == 10 && !isDigits(krs)) return fail(dedNumerKRS, Errors::dataErrorText(-27));
    if (const int c = checkAccount(edRachunekBank)) return fail(edRachunekBank, RachunekBankowy::errorText(c));
    return checkContacts(dedTelefon, Find<ui::DBEdit>("dedAdresEl"));
}

// Counterpart of the loadAccount call in setMode: without it an edited account number would stay
// in the control and never reach dsMain.
void TNMFramePrwExtend::storeControls() {
    TNMFramePrwSimple::storeControls();
    storeAccount(edRachunekBank, dsMain);
}

}  // namespace nms
