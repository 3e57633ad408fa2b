/*
 * Runs the entry of one address: most controls are bound to the address data set, while the
 * address type is an unbound combo copied by hand in both directions. setConnection creates the
 * completion lists and setMode fills them, so the connection must come first for completion to
 * work. Moving between fields drives the rest: entering the street reloads the streets of the
 * typed town, leaving the postcode formats it, and entering the post office looks it up if the
 * postcode has changed. Without a connection the completion steps are skipped.
 */
#include "NOMARIS/screens/TNMFrameAdres.h"

#include "NOMARIS/Adres.h"
#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/Podmiot.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/Slowniki.h"
#include "NOMARIS/Validator.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/ComboBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TNMFrameAdres);

namespace nms {

namespace {
std::string withoutDashes(const std::string& s) { return core::StringReplaceAll(s, "-", ""); }
}  // namespace

void replaceItems(ui::ComboBox* box, const std::vector<std::string>& items) {
    // The caption is saved and set again so that swapping the list does not lose what the operator
    // typed or the record supplied.
    const std::string text = box->Caption();
    box->SetItems(items);
    box->SetCaption(text);
}

TNMFrameAdres::TNMFrameAdres(ui::Component* owner) : TNMFrameBase(owner) {
    ui::FormBinder b;
    b.member(dcbMiejsc, "dcbMiejsc")
        .member(dcbTypUl, "dcbTypUl")
        .member(dcbUlica, "dcbUlica")
        .member(dedDom, "dedDom")
        .member(dedLokal, "dedLokal")
        .member(dedKodP, "dedKodP")
        .member(dedPoczta, "dedPoczta")
        .member(cbTypAdresu, "cbTypAdresu")
        .member(dedKraj, "dedKraj")
        .member(dcbWojew, "dcbWojew")
        .member(dedPowiat, "dedPowiat")
        .member(dedGmina, "dedGmina")
        .member(dedDzielnica, "dedDzielnica")
        .source("dsData", &dsData)
        .handler("on_key_press", static_cast<TNMFrameBase*>(this), &TNMFrameBase::on_key_press)
        .handler("on_key_press_uc", static_cast<TNMFrameBase*>(this), &TNMFrameBase::on_key_press_uc)
        .handler("on_key_press_uc_all", static_cast<TNMFrameBase*>(this), &TNMFrameBase::on_key_press_uc_all)
        .handler("dcbUlicaEnter", this, &TNMFrameAdres::dcbUlicaEnter)
        .handler("dedKodPEnter", this, &TNMFrameAdres::dedKodPEnter)
        .handler("dedKodPExit", this, &TNMFrameAdres::dedKodPExit)
        .handler("dedPocztaEnter", this, &TNMFrameAdres::dedPocztaEnter);
    ui::LoadForm(*this, velmora_forms::TNMFrameAdres, b);
    // Follows LoadForm, which binds the control pointers used from here on. Passing true leaves
    // the first dictionary line out of the combo.
    typAdresu_ = std::make_unique<SlwTypyAdresow::Combo>(cbTypAdresu, true);

    using ROC = mng::ControlSetterRO3D<ui::DBComboBox>;
    using ROE = mng::ControlSetterRO3D<ui::DBEdit>;
    modeControls.add<ROC>(dcbMiejsc);
    modeControls.add<ROC>(dcbTypUl);
    modeControls.add<ROC>(dcbUlica);
    for (ui::DBEdit* e : {dedDom, dedLokal, dedKodP, dedPoczta}) modeControls.add<ROE>(e);
    // This combo is switched by enabling and disabling, unlike the bound controls, which become
    // read-only.
    modeControls.add<mng::ControlSetterEN3D<ui::ComboBox>>(cbTypAdresu);
    modeControls.add<ROE>(dedKraj);
    modeControls.add<ROC>(dcbWojew);
    for (ui::DBEdit* e : {dedPowiat, dedGmina, dedDzielnica}) modeControls.add<ROE>(e);
    // The combo boxes are not in this set, so setCharCase reaches the edits only.
    for (ui::DBEdit* e : {dedDom, dedLokal, dedKodP, dedPoczta, dedKraj, dedPowiat, dedGmina, dedDzielnica})
        caseControls.add<ROE>(e);
}

TNMFrameAdres::~TNMFrameAdres() {
    dsData.SetDataSet(nullptr);
    kody_.reset();
    miasta_.reset();
    ulice_.reset();
}

void TNMFrameAdres::SetFocus() { dcbMiejsc->SetFocus(); }

// Data set 2 of the entity's database object holds the address.
void TNMFrameAdres::bindData() { bindSource(dsData, 2); }

void TNMFrameAdres::setConnection(ConnectionNM* connection) {
    TNMFrameBase::setConnection(connection);
    // The old lists are dropped even when the new connection is null; the other methods test the
    // pointers before using them.
    kody_.reset();
    miasta_.reset();
    ulice_.reset();
    if (!connection) return;
    ulice_ = std::make_unique<UliceSlw>(connection);
    miasta_ = std::make_unique<MiastaSlw>(connection);
    kody_ = std::make_unique<KodyPocztoweSlw>(connection);
    upperCase_ = connection->getParams().useUpperCase();
    std::vector<std::string> items;
    SlwWojewodztwa::fill(items, false, upperCase_);
    replaceItems(dcbWojew, items);
    SlwTypyUlic::fill(items, false, upperCase_);
    replaceItems(dcbTypUl, items);
}

void TNMFrameAdres::loadStreets() {
    if (!ulice_) return;
    // The list is narrowed to the town now in the box, so it has to be loaded again after the town
    // changes.
    ulice_->setMiasto(core::Trim(dcbMiejsc->Caption()));
    std::vector<std::string> items;
    ulice_->fill(items);
    replaceItems(dcbUlica, items);
}

void TNMFrameAdres::rememberPostcode() {
    // Kept without dashes so that formatting alone does not count as a change: 00950 and 00-950
    // compare equal.
    kodPoczt_ = withoutDashes(dedKodP->Caption());
}

void TNMFrameAdres::selectType() {
    // An empty or unknown code in the record is shown as taInny.
    typAdresu_->select(keyOfText(SlwTypyAdresow::dictionary(), fieldText(dsData, "TYP_ADRESU"), Defines::taInny,
                                 Defines::taBrak));
}

// Fills the completion lists and takes the record's state before the base class switches the
// controls, so the data source should already be bound.
void TNMFrameAdres::setMode(bool edit, bool upperCase) {
    if (miasta_) {
        miasta_->load();
        std::vector<std::string> items;
        miasta_->fill(items);
        replaceItems(dcbMiejsc, items);
    }
    loadStreets();
    if (kody_) kody_->load();
    rememberPostcode();
    selectType();
    TNMFrameBase::setMode(edit, upperCase);
}

void TNMFrameAdres::dcbUlicaEnter(ui::Component*) { loadStreets(); }

void TNMFrameAdres::dedKodPEnter(ui::Component*) { rememberPostcode(); }

void TNMFrameAdres::dedKodPExit(ui::Component*) {
    const std::string t = core::Trim(dedKodP->Caption());
    // Text that already has a dash, or is not exactly five characters long, stays as typed.
    if (t.find('-') != std::string::npos || core::charLength(t) != 5) return;
    // Five characters without a dash: the two and three of a Polish postcode.
    const std::string formatted = core::charLeft(t, 2) + "-" + core::charRight(t, 3);
    if (data::DataSet* ds = dsData.GetDataSet(); ds && ds->Active() && dsData.Edit()) {
        if (data::Field* f = ds->FindField("KOD")) f->SetAsString(formatted);
    }
    // The caption is set as well, so the formatted code shows even when there is no active data
    // set to take it.
    dedKodP->SetCaption(formatted);
}

void TNMFrameAdres::dedPocztaEnter(ui::Component*) {
    // An unchanged postcode keeps the post office already entered. If 00-950 was remembered as
    // 00950 and the box now holds 30-001, then 30001 differs and the lookup runs.
    if (!kody_ || withoutDashes(dedKodP->Caption()) == kodPoczt_) return;
    const std::string poczta = kody_->getPoczta(dedKodP->Caption());
    // With no match the present text is kept, not blanked.
    if (poczta.empty()) return;
    if (data::DataSet* ds = dsData.GetDataSet(); ds && ds->Active() && dsData.Edit()) {
        if (data::Field* f = ds->FindField("POCZTA")) f->SetAsString(poczta);
    }
    dedPoczta->SetCaption(poczta);
    // The proposed name is selected, so typing replaces it at once.
    dedPoczta->SelectAll();
}

// The town is the one required field; blanks alone count as empty.
bool TNMFrameAdres::validate() {
    if (!core::Trim(dcbMiejsc->Caption()).empty()) return true;
    showCheckWarning("Kontrola poprawności danych adresowych", Errors::dataErrorText(-41));
    dcbMiejsc->SetFocus();
    return false;
}

// The type combo has no data link, so its choice reaches the record only through this call. The
// key taBrak is stored as null.
void TNMFrameAdres::storeControls() {
    data::DataSet* ds = dsData.GetDataSet();
    data::Field* f = ds && ds->Active() ? ds->FindField("TYP_ADRESU") : nullptr;
    if (!f) return;
    dsData.Edit();
    const Defines::TypAdresu key = typAdresu_->getSelected();
    if (key == Defines::taBrak)
        f->Clear();
    else
        f->SetAsString(Defines::letterText(key));
}

void TNMFrameAdres::copyAddress(const Adres& adres) {
    data::DataSet* ds = dsData.GetDataSet();
    // Copying needs a record already in an edit or insert state; in browse state the call does
    // nothing.
    if (!ds || !ds->Active() || ds->State() == data::DataSetState::dsBrowse) return;
    data::Field& osoba = ds->FieldByName("ID_OSOBY");
    data::Field& adresId = ds->FieldByName("ID_ADRESU");
    // The ids identify the record being edited, not the address copied in, so they are set aside
    // before save writes to the data set and put back afterwards. Nulls are remembered separately,
    // or a new record would come back with the id 0.
    const bool osobaNull = osoba.IsNull(), adresNull = adresId.IsNull();
    const int osobaValue = osobaNull ? 0 : osoba.AsInteger();
    const int adresValue = adresNull ? 0 : adresId.AsInteger();
    adres.save(*ds);
    // The type combo is unbound and would otherwise still show the previous address's type.
    selectType();
    if (osobaNull)
        osoba.Clear();
    else
        osoba.SetAsInteger(osobaValue);
    if (adresNull)
        adresId.Clear();
    else
        adresId.SetAsInteger(adresValue);
}

void TNMFrameAdres::copyAddress(const Podmiot& podmiot) { copyAddress(podmiot.getAdres()); }

}  // namespace nms
