/*
 * Edits one natural person through two datasets, with most boxes tied to fields by the form and
 * the rest moved by hand. Constructors bind the members, load the form and register the controls
 * for the mode and letter-case switches. After that the order matters: bindData() attaches the
 * datasets, setMode() fills the combos and the account box from them, validate() checks, and
 * storeControls() writes the hand-moved values back. The full frame reuses the short one's steps
 * and adds its own around them. The account helpers are free functions because other full frames
 * use them too.
 */
#include "NOMARIS/screens/TNMFrameFiz.h"

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/RachunekBankowy.h"
#include "NOMARIS/Validator.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/ComboBox.h"
#include "ui/DBEdit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TNMFrameFizSimple);
VELMORA_FORM(TNMFrameFizExtend);

namespace nms {

namespace {

using RO = mng::ControlSetterRO3D<ui::DBEdit>;

// Folds three cases into one null: no dataset, a closed dataset, and a dataset without the field.
// Callers then test a single pointer.
data::Field* fieldOf(data::DataSource& s, const char* name) {
    data::DataSet* ds = s.GetDataSet();
    return ds && ds->Active() ? ds->FindField(name) : nullptr;
}

// Writes a letter code, or null for the list's empty key.
void storeLetter(data::DataSource& s, const char* name, char key, char emptyKey) {
    data::Field* f = fieldOf(s, name);
    if (!f) return;
    // The source is put into edit before its field changes; a missing field has already returned,
    // so it doesn't start an edit for nothing.
    s.Edit();
    if (key == emptyKey)
        f->Clear();
    else
        f->SetAsString(std::string(1, key));
}

}  // namespace

// Without an open dataset that has RB_NUMER the box is emptied, so the account of an entity shown
// before doesn't linger.
void loadAccount(ui::Edit* edit, data::DataSource& main) {
    data::DataSet* ds = main.GetDataSet();
    if (!ds || !ds->Active() || !ds->FindField("RB_NUMER")) {
        edit->SetCaption("");
        return;
    }
    RachunekBankowy rb(*ds, "RB_NUMER", "RB_LK");
    edit->SetCaption(rb.toText(" ", true));
}

// Builds the account anew from the box's text and saves it into both fields, with no check of its
// own: checkAccount() has to pass first. A dataset without RB_NUMER is left alone and not put into
// edit.
void storeAccount(ui::Edit* edit, data::DataSource& main) {
    data::DataSet* ds = main.GetDataSet();
    if (!ds || !ds->Active() || !ds->FindField("RB_NUMER")) return;
    main.Edit();
    RachunekBankowy(edit->Caption()).save(*ds, "RB_NUMER", "RB_LK");
}

// The account is optional: an empty box or one holding just spaces gives 0, the same as a correct
// number.
int checkAccount(ui::Edit* edit) {
    const std::string t = core::Trim(edit->Caption());
    return t.empty() ? 0 : RachunekBankowy::check(t);
}

// --- short frame ---------------------------------------------------------------------------

TNMFrameFizSimple::TNMFrameFizSimple(ui::Component* owner, Bare) : TNMFrameBase(owner) {}

// The binder must know the members, sources and handlers before LoadForm() runs, and fillLists()
// uses the control pointers, so it has to come last.
TNMFrameFizSimple::TNMFrameFizSimple(ui::Component* owner) : TNMFrameBase(owner) {
    ui::FormBinder b;
    bindSimple(b);
    ui::LoadForm(*this, velmora_forms::TNMFrameFizSimple, b);
    fillLists();
}

// Detached here because dsMain belongs to this class and is already destroyed when the base
// destructor runs.
TNMFrameFizSimple::~TNMFrameFizSimple() { dsMain.SetDataSet(nullptr); }

// Shared by both constructors, so a box added to the short frame is bound in the full one as well.
// The casts give the key handlers an object pointer of the class that declares them.
void TNMFrameFizSimple::bindSimple(ui::FormBinder& b) {
    b.member(dedNazwisko, "dedNazwisko")
        .member(dedImie, "dedImie")
        .member(dedImie2, "dedImie2")
        .member(dedImOjca, "dedImOjca")
        .member(dedPesel, "dedPesel")
        .member(dedNip, "dedNip")
        .member(dedKodKraju, "dedKodKraju")
        .member(dedRegon, "dedRegon")
        .member(dedPKD, "dedPKD")
        .member(cbPlec, "cbPlec")
        .source("dsData", &dsData)
        .source("dsMain", &dsMain)
        .handler("on_key_press", static_cast<TNMFrameBase*>(this), &TNMFrameBase::on_key_press)
        .handler("on_key_press_uc", static_cast<TNMFrameBase*>(this), &TNMFrameBase::on_key_press_uc)
        .handler("dedPeselExit", this, &TNMFrameFizSimple::dedPeselExit);
}

// Every data-aware box goes into both lists: modeControls for edit or view, caseControls for upper
// case. The sex combo joins just the first, as nothing is typed into it to be upper-cased. A new
// box missing from a list won't follow that switch.
void TNMFrameFizSimple::fillLists() {
    plec_ = std::make_unique<SlwRodzajePlci::Combo>(cbPlec, false);
    for (ui::DBEdit* e : {dedNazwisko, dedImie, dedImie2, dedImOjca, dedPesel, dedKodKraju, dedNip, dedRegon, dedPKD})
        modeControls.add<RO>(e);
    modeControls.add<mng::ControlSetterEN3D<ui::ComboBox>>(cbPlec);
    for (ui::DBEdit* e : {dedNazwisko, dedImie, dedImie2, dedImOjca, dedPesel, dedKodKraju, dedNip, dedRegon, dedPKD})
        caseControls.add<RO>(e);
}

void TNMFrameFizSimple::SetFocus() { dedNazwisko->SetFocus(); }

// The two indexes matter to the rest of the code: PLEC, PESEL, DATA_UR and TYP_DOK are looked up
// in dataset 1, the bank account in dataset 0.
void TNMFrameFizSimple::bindData() {
    bindSource(dsData, 1);
    bindSource(dsMain, 0);
}

std::string TNMFrameFizSimple::getCaption(bool edit) {
    return edit ? "Edycja danych osoby fizycznej" : "Podgląd danych osoby fizycznej";
}

void TNMFrameFizSimple::setMode(bool edit, bool upperCase) {
    TNMFrameBase::setMode(edit, upperCase);
    // Set after the base call because this box is among caseControls too: the country code stays
    // upper case even when upperCase is false, and validate() compares it with "PL".
    dedKodKraju->SetCharCase(ui::CharCase::Upper);
    // The combo is not data-aware, so its choice is read from the field on each call; a missing or
    // null PLEC arrives as an empty text.
    plec_->select(keyOfText(SlwRodzajePlci::dictionary(), fieldText(dsData, "PLEC"), Defines::rpBrak, Defines::rpBrak));
}

// Stops at the first failure, since fail() shows one warning and moves the focus. Needs
// setPodmiotDB() beforehand, because the validator takes its parameters from that connection.
bool TNMFrameFizSimple::validate() {
    if (core::Trim(dedNazwisko->Caption()).empty()) return fail(dedNazwisko, Errors::dataErrorText(-11));
    if (core::Trim(dedImie->Caption()).empty()) return fail(dedImie, Errors::dataErrorText(-12));
    const Validator v(getPodmiotDB()->getConnection()->getParams());
    const std::string kraj = dedKodKraju->Caption();
    // The NIP is checked for Polish persons, and a blank country counts as Poland. With "DE" the
    // NIP is skipped, while PESEL and REGON below are checked for any country.
    if (core::Trim(kraj).empty() || kraj == "PL")
        if (const int c = v.checkNip(dedNip->Caption())) return fail(dedNip, Errors::dataErrorText(c));
    if (const int c = v.checkPesel(dedPesel->Caption())) return fail(dedPesel, Errors::dataErrorText(c));
    if (const int c = v.checkRegon(dedRegon->Caption())) return fail(dedRegon, Errors::dataErrorText(c));
    return true;
}

void TNMFrameFizSimple::storeControls() { storeLetter(dsData, "PLEC", plec_->getSelected(), Defines::rpBrak); }

// Leaving the PESEL box fills in the birth date, replacing one already there: a correct number
// starting with 440514 gives 14 May 1944. Nothing is written while the dataset is closed or just
// browsed, or when the number fails its check.
void TNMFrameFizSimple::dedPeselExit(ui::Component*) {
    data::DataSet* ds = dsData.GetDataSet();
    if (!ds || ds->State() == data::DataSetState::dsBrowse || ds->State() == data::DataSetState::dsInactive) return;
    const std::string pesel = core::Trim(dedPesel->Caption());
    if (checkPeselText(pesel, false, true) != 0) return;
    if (data::Field* f = ds->FindField("DATA_UR")) DataPesel(pesel, 0).writeTo(*f);
}

// --- full frame ----------------------------------------------------------------------------

TNMFrameFizExtend::TNMFrameFizExtend(ui::Component* owner) : TNMFrameFizSimple(owner, Bare{}) {
    // One binder takes the shared members and this frame's own, since a single form description
    // holds them all.
    ui::FormBinder b;
    bindSimple(b);
    b.member(dedImMatki, "dedImMatki")
        .member(dedDataUr, "dedDataUr")
        .member(dedMiejsceUr, "dedMiejsceUr")
        .member(dedTelefon, "dedTelefon")
        .member(dedAdresEl, "dedAdresEl")
        .member(cbTypDok, "cbTypDok")
        .member(dedNumerDok, "dedNumerDok")
        .member(dedNazwRodowe, "dedNazwRodowe")
        .member(dedUS, "dedUS")
        .member(edRachunekBank, "edRachunekBank")
        .handler("dedDataUrExit", this, &TNMFrameFizExtend::dedDataUrExit);
    ui::LoadForm(*this, velmora_forms::TNMFrameFizExtend, b);
    fillLists();
    typDok_ = std::make_unique<SlwTypyDokum::Combo>(cbTypDok, false);
    modeControls.add<RO>(dedImMatki);
    modeControls.add<mng::ControlSetterEN3D<ui::ComboBox>>(cbTypDok);
    for (ui::DBEdit* e : {dedNumerDok, dedDataUr, dedMiejsceUr, dedTelefon, dedAdresEl, dedNazwRodowe, dedUS})
        modeControls.add<RO>(e);
    // The account box is a plain edit and not a DBEdit, hence a setter of another type here and in
    // caseControls below.
    modeControls.add<mng::ControlSetterRO3D<ui::Edit>>(edRachunekBank);
    for (ui::DBEdit* e :
         {dedImMatki, dedNumerDok, dedDataUr, dedMiejsceUr, dedTelefon, dedAdresEl, dedNazwRodowe, dedUS})
        caseControls.add<RO>(e);
    caseControls.add<mng::ControlSetterRO3D<ui::Edit>>(edRachunekBank);
}

TNMFrameFizExtend::~TNMFrameFizExtend() = default;

// The document type and account are reloaded on each call, so a choice or number not yet stored is
// replaced by what the datasets hold. bindData() must come first.
void TNMFrameFizExtend::setMode(bool edit, bool upperCase) {
    typDok_->select(keyOfText(SlwTypyDokum::dictionary(), fieldText(dsData, "TYP_DOK"), Defines::tdBrak, Defines::tdBrak));
    loadAccount(edRachunekBank, dsMain);
    TNMFrameFizSimple::setMode(edit, upperCase);
}

// True also when there is nothing to compare: no open dataset, an empty PESEL box, or no birth
// date. The date is compared with the PESEL field and not the box's text, so a typed number counts
// once it has reached the field.
bool TNMFrameFizExtend::checkBirthDate() {
    data::DataSet* ds = dsData.GetDataSet();
    if (!ds || !ds->Active()) return true;
    data::Field* ur = ds->FindField("DATA_UR");
    if (core::Trim(dedPesel->Caption()).empty() || !ur || ur->IsNull()) return true;
    const DataPesel fromPesel(fieldText(dsData, "PESEL"), 0);
    if (DataPesel(ur->AsDateTime()).equals(fromPesel)) return true;
    showCheckWarning(kCheckCaption, "Data urodzenia nie jest zgodna z numerem PESEL");
    return false;
}

bool TNMFrameFizExtend::validate() {
    if (!TNMFrameFizSimple::validate()) return false;
    // checkBirthDate() shows its warning but leaves the focus alone, because it also runs when the
    // date box is left; the focus is moved here instead.
    if (!checkBirthDate()) {
        dedDataUr->SetFocus();
        return false;
    }
    if (const int c = checkAccount(edRachunekBank)) return fail(edRachunekBank, RachunekBankowy::errorText(c));
    return checkContacts(dedTelefon, Find<ui::DBEdit>("dedAdresEl"));
}

// Writes to both datasets: the two letter codes to dsData, the account to dsMain.
void TNMFrameFizExtend::storeControls() {
    TNMFrameFizSimple::storeControls();
    storeLetter(dsData, "TYP_DOK", typDok_->getSelected(), Defines::tdBrak);
    storeAccount(edRachunekBank, dsMain);
}

}  // namespace nms
