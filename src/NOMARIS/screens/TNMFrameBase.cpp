/*
 * Gives the edit frames their shared behaviour: binding to an entity's data sets, switching
 * between view and edit, contact checks, observers and keyboard handling. setPodmiotDB is the
 * entry point for data; it stores the database object, prepares the contact checker and then calls
 * the frame's bindData, which goes back through bindSource. Key handlers build on one another,
 * with Enter moving the focus and the other keys possibly turned into capitals.
 */
#include "NOMARIS/screens/TNMFrameBase.h"

#include <algorithm>
#include <memory>

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/ManagerSMS.h"
#include "NOMARIS/PodmiotDB.h"
#include "core/Text.h"
#include "data/DataLink.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"

namespace nms {

const char* const kCheckCaption = "Kontrola poprawności danych osobowych";

TNMFrameBase::TNMFrameBase(ui::Component* owner) : ui::Frame(owner) { SetBounds(0, 0, 602, 147); }

TNMFrameBase::~TNMFrameBase() {
    // Observers registered as owned are deleted here; the others must be released by whoever
    // registered them.
    clearObservers();
    dsData.SetDataSet(nullptr);
}

void TNMFrameBase::setConnection(ConnectionNM* connection) {
    if (connection) upperCase_ = connection->getParams().useUpperCase();
}

void TNMFrameBase::setPodmiotDB(PodmiotDB* podmiotDB) {
    podmiotDB_ = podmiotDB;
    if (podmiotDB && podmiotDB->getConnection()) upperCase_ = podmiotDB->getConnection()->getParams().useUpperCase();
    // The checker belongs to the previous database's connection, so it is dropped before a new one
    // is considered.
    sms_.reset();
    if (ManagerSMS::isEnabled() && podmiotDB && podmiotDB->getConnection())
        sms_ = std::make_unique<ManagerSMS>(podmiotDB->getConnection()->getConnection());
    // Comes last because bindSource reads podmiotDB_; a null object detaches the sources.
    bindData();
}

// The upperCase argument affects only the controls in caseControls, while the key handlers follow
// upperCase_, taken from the connection's parameters.
void TNMFrameBase::setMode(bool edit, bool upperCase) {
    modeControls.setMode(edit ? 'E' : 'V');
    caseControls.setCharCase(upperCase ? ui::CharCase::Upper : ui::CharCase::Normal);
    modeControls.setTabStop(edit);
}

// Pushes text still held in the controls into the data sets. Each link list is copied first, so a
// change to it during updateData cannot disturb the loop.
void TNMFrameBase::flushEdits() {
    for (data::DataSource* s : sources())
        for (data::DataLink* l : std::vector<data::DataLink*>(s->Links())) l->updateData();
}

void TNMFrameBase::bindSource(data::DataSource& source, int index) {
    if (podmiotDB_)
        podmiotDB_->bindDataSource(index, source);
    else
        source.SetDataSet(nullptr);
}

std::string TNMFrameBase::fieldText(data::DataSource& source, const std::string& name) {
    data::DataSet* ds = source.GetDataSet();
    if (!ds || !ds->Active()) return {};
    data::Field* f = ds->FindField(name);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// Returns true when no checker is available, so contacts never block saving then. A null control
// is skipped, and the first wrong value stops the check with a warning and the focus on its
// control.
bool TNMFrameBase::checkContacts(ui::Control* phone, ui::Control* email) {
    if (!sms_ || !sms_->isAvailable()) return true;
    const struct {
        ui::Control* edit;
        int kind;
        const char* text;
    } checks[] = {{phone, ManagerSMS::kPhone, "Nieprawidłowy numer telefonu."},
                  {email, ManagerSMS::kEmail, "Nieprawidłowy adres e-mail."}};
    for (const auto& c : checks) {
        if (!c.edit || ManagerSMS::validate(c.kind, core::Trim(c.edit->Caption()))) continue;
        showCheckWarning("Kontrola poprawności danych osobowych", c.text);
        c.edit->SetFocus();
        return false;
    }
    return true;
}

void TNMFrameBase::showCheckWarning(const std::string& caption, const std::string& text) {
    mng::showWarning(text, caption);
}

// Always returns false, so a validation can warn, move the focus and report failure in one return
// statement.
bool TNMFrameBase::fail(ui::Control* focus, const std::string& text) {
    showCheckWarning(kCheckCaption, text);
    focus->SetFocus();
    return false;
}

// A second registration of the same observer is ignored, and the ownership given the first time
// stays in force.
void TNMFrameBase::addObserver(FrameObserver* observer, bool owned) {
    for (const auto& o : observers_)
        if (o.first == observer) return;
    observers_.emplace_back(observer, owned);
}

void TNMFrameBase::notifyObservers(const Podmiot& podmiot) {
    for (const auto& o : observers_) o.first->entityChosen(this, podmiot);
}

void TNMFrameBase::clearObservers() {
    for (const auto& o : observers_)
        if (o.second) delete o.first;
    observers_.clear();
}

// Returns true for Enter even when there is no form to move within, and zeroes the key so the
// control does not process it.
bool TNMFrameBase::moveOnEnter(ui::Component* sender, char32_t& key) {
    if (key != U'\r') return false;
    key = 0;
    auto* c = dynamic_cast<ui::Control*>(sender);
    ui::Form* f = ParentForm();
    if (f && c) f->SelectNext(c);
    return true;
}

void TNMFrameBase::on_key_press(ui::Component* sender, char32_t& key) { moveOnEnter(sender, key); }

void TNMFrameBase::on_key_press_uc(ui::Component* sender, char32_t& key) {
    // Codes below the space, such as Backspace, pass through unchanged.
    if (moveOnEnter(sender, key) || key < U' ') return;
    bool capital = false;
    if (auto* e = dynamic_cast<ui::Edit*>(sender)) {
        const std::string t = e->Caption();
        // The key starts the text when the box is empty or wholly selected: with "jan" and 3
        // characters selected, 3 >= 3, so a typed "a" becomes "A". With nothing selected it stays
        // small.
        capital = t.empty() || e->SelLength() >= int(core::charLength(t));
    } else if (auto* cb = dynamic_cast<ui::ComboBox*>(sender)) {
        const std::string t = cb->Caption();
        capital = t.empty() || cb->SelLength() >= int(core::charLength(t));
    }
    if (capital) key = core::upperChar(key);
}

void TNMFrameBase::on_key_press_uc_all(ui::Component* sender, char32_t& key) {
    // Enter is left to on_key_press_uc, which moves the focus; with upperCase_ off, only the first
    // letter is raised there.
    if (key != U'\r' && upperCase_) {
        key = core::upperChar(key);
        return;
    }
    on_key_press_uc(sender, key);
}

void TNMFramePodmiotBase::on_key_press(ui::Component* sender, char32_t& key) {
    if (key != U'\r') return;
    // Enter is consumed whether or not a next control can be found; other keys have already
    // returned untouched.
    key = 0;
    auto* c = dynamic_cast<ui::Control*>(sender);
    if (ui::Form* f = ParentForm(); f && c) f->SelectNext(c);
}

}  // namespace nms
