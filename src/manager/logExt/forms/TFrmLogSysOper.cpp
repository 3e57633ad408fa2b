/*
 * Provides the two frames in which the operator picks systems and operations, and turns their
 * lists into a condition through the filter functions. createSysOperFrame chooses the class from
 * the system id. Each constructor first lets the form loader create the controls, then wraps the
 * raw list boxes in dictionary lists that fill and read them. The condition is worked out afresh
 * from the checked items on every call, so no filter state is stored.
 */
#include "manager/logExt/forms/TFrmLogSysOper.h"

#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/formatki/SlwOperacje.h"
#include "manager/formatki/SlwSystemy.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TFrmLogSysOperBase);
VELMORA_FORM(TFrmLogSysOperOther);
VELMORA_FORM(TFrmLogSysOperAdmin);

namespace mng::log {

// Goes through positions from top to bottom, so the keys keep list order. The item count is taken
// along because the filters must tell "everything checked" from a partial choice.
CheckState checkStateOf(const DictionaryChecks<int>& list) {
    CheckState s;
    s.itemCount = list.itemCount();
    for (int p = 0; p < s.itemCount; ++p)
        if (list.control()->Checked(p)) s.checked.push_back(list.keyAt(p));
    return s;
}

// Loads the base layout first; a derived constructor then loads its own form onto the same frame.
TFrmLogSysOperBase::TFrmLogSysOperBase(ui::Component* owner, ConnectionMan& connection)
    : ui::Frame(owner), connection_(connection) {
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TFrmLogSysOperBase, b);
}

TFrmLogSysOperBase::~TFrmLogSysOperBase() = default;

void TFrmLogSysOperBase::placeInto(ui::Control* panel) { PlaceInto(panel, ui::Align::Client); }
// Without a parent the frame is no longer tied to the panel, so its holder can destroy it while
// the panel still exists.
void TFrmLogSysOperBase::detach() { SetParent(nullptr); }

// The query receives a copy, so the predicate made by condition() still belongs to this method and
// is deleted here. A null condition leaves the query unchanged.
void TFrmLogSysOperBase::addFilter(Query& query) const {
    if (Predicate* p = condition()) {
        query.addWhereCopy(p);
        delete p;
    }
}

void TFrmLogSysOperBase::ListKeyPress(ui::Component* sender, char32_t& key) {
    if (key != 13) return;
    // Zeroing the key stops further handling of Enter, even when no form is found to move the
    // focus in.
    key = 0;
    auto* c = dynamic_cast<ui::Control*>(sender);
    if (ui::Form* f = c ? c->ParentForm() : nullptr) f->SelectNext(c);
}

TFrmLogSysOperOther::TFrmLogSysOperOther(ui::Component* owner, ConnectionMan& connection, SysID system)
    : TFrmLogSysOperBase(owner, connection), system_(system) {
    ui::FormBinder b;
    // The names must match those in the form data, and the members must be registered before
    // LoadForm, which resolves them.
    b.member(cklRodzOperSel, "cklRodzOperSel")
        .member(cklRodzOperAdm, "cklRodzOperAdm")
        .handler("ListKeyPress", this, &TFrmLogSysOperOther::ListKeyPress)
        .handler("SelCheckAllClick", this, &TFrmLogSysOperOther::SelCheckAllClick)
        .handler("SelUncheckAllClick", this, &TFrmLogSysOperOther::SelUncheckAllClick)
        .handler("AdmCheckAllClick", this, &TFrmLogSysOperOther::AdmCheckAllClick)
        .handler("AdmUncheckAllClick", this, &TFrmLogSysOperOther::AdmUncheckAllClick);
    ui::LoadForm(*this, velmora_forms::TFrmLogSysOperOther, b);
    // The wrappers need the list boxes that LoadForm has just set, so they can't be created
    // earlier. The second list always shows the operations of system 1.
    own_ = std::make_unique<SlwOperacje::CheckList>(cklRodzOperSel, connection, system);
    admin_ = std::make_unique<SlwOperacje::CheckList>(cklRodzOperAdm, connection, SysID(1));
}

TFrmLogSysOperOther::~TFrmLogSysOperOther() = default;

void TFrmLogSysOperOther::SelCheckAllClick(ui::Component*) { own_->checkAll(); }
void TFrmLogSysOperOther::SelUncheckAllClick(ui::Component*) { own_->uncheckAll(); }
void TFrmLogSysOperOther::AdmCheckAllClick(ui::Component*) { admin_->checkAll(); }
void TFrmLogSysOperOther::AdmUncheckAllClick(ui::Component*) { admin_->uncheckAll(); }

// Gives a group even when both lists are empty; the condition then holds only the system.
Predicate* TFrmLogSysOperOther::condition() const {
    return otherSystemFilter(system_, checkStateOf(*own_), checkStateOf(*admin_));
}

TFrmLogSysOperAdmin::TFrmLogSysOperAdmin(ui::Component* owner, ConnectionMan& connection)
    : TFrmLogSysOperBase(owner, connection) {
    ui::FormBinder b;
    b.member(lbSystemy, "lbSystemy")
        .member(cklRodzOper, "cklRodzOper")
        .handler("ListKeyPress", this, &TFrmLogSysOperAdmin::ListKeyPress)
        .handler("lbSystemyClick", this, &TFrmLogSysOperAdmin::lbSystemyClick)
        .handler("CheckAllClick", this, &TFrmLogSysOperAdmin::CheckAllClick)
        .handler("UncheckAllClick", this, &TFrmLogSysOperAdmin::UncheckAllClick);
    ui::LoadForm(*this, velmora_forms::TFrmLogSysOperAdmin, b);
    systems_ = std::make_unique<SlwSystemy::ListBox>(lbSystemy, connection);
    operations_ = std::make_unique<SlwOperacje::CheckList>(cklRodzOper, connection, SysID(1));
    // The operations list was just filled for system 1, so selecting the same system makes both
    // lists agree from the start.
    systems_->select(SysID(1));
}

TFrmLogSysOperAdmin::~TFrmLogSysOperAdmin() = default;

void TFrmLogSysOperAdmin::CheckAllClick(ui::Component*) { operations_->checkAll(); }
void TFrmLogSysOperAdmin::UncheckAllClick(ui::Component*) { operations_->uncheckAll(); }

// Operations belong to a system, so another selection needs the list loaded again. The checked
// keys used by condition() must come from the system now selected.
void TFrmLogSysOperAdmin::lbSystemyClick(ui::Component*) {
    operations_->setSystem(connection_, systems_->getSelected());
}

Predicate* TFrmLogSysOperAdmin::condition() const {
    return adminSystemFilter(systems_->getSelected(), checkStateOf(*operations_));
}

// Only id 1 gets the frame with a system list; any other system is fixed for the life of its
// frame.
std::unique_ptr<TFrmLogSysOperBase> createSysOperFrame(ui::Component* owner, ConnectionMan& connection,
                                                       SysID system) {
    if (system.getID() == 1) return std::make_unique<TFrmLogSysOperAdmin>(owner, connection);
    return std::make_unique<TFrmLogSysOperOther>(owner, connection, system);
}

}  // namespace mng::log
