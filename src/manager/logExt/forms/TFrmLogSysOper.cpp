#include "manager/logExt/forms/TFrmLogSysOper.h"

#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/formatki/SlwOperacje.h"
#include "manager/formatki/SlwSystemy.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Panel.h"

namespace mng::log {

namespace {
// Enter moves to the next control and is swallowed.
void enterMovesOn(ui::Control* c) {
    c->OnKeyPress = [c](ui::Component*, char32_t& key) {
        if (key != 13) return;
        key = 0;
        if (ui::Form* f = c->ParentForm()) f->SelectNext(c);
    };
}
}  // namespace

CheckState checkStateOf(const DictionaryChecks<int>& list) {
    CheckState s;
    s.itemCount = list.itemCount();
    for (int p = 0; p < s.itemCount; ++p)
        if (list.control()->Checked(p)) s.checked.push_back(list.keyAt(p));
    return s;
}

TFrmLogSysOperBase::TFrmLogSysOperBase(ui::Component* owner, ConnectionMan& connection)
    : ui::Frame(owner), connection_(connection) {}

TFrmLogSysOperBase::~TFrmLogSysOperBase() = default;

void TFrmLogSysOperBase::placeInto(ui::Control* panel) { PlaceInto(panel, ui::Align::Client); }
void TFrmLogSysOperBase::detach() { SetParent(nullptr); }

void TFrmLogSysOperBase::addFilter(Query& query) const {
    if (Predicate* p = condition()) {
        query.addWhereCopy(p);
        delete p;
    }
}

ui::ListBox* TFrmLogSysOperBase::checkGroup(const char* groupName, const char* caption, const char* listName,
                                            int left, int width, std::function<void(bool)> setAll) {
    auto* group = new ui::GroupBox(this, this);
    group->SetName(groupName);
    group->SetCaption(caption);
    group->SetBounds(left, 0, width, 176);
    auto* list = new ui::ListBox(this, group);
    list->SetName(listName);
    list->SetBounds(8, 20, width - 48, 148);
    enterMovesOn(list);
    auto button = [&](const char* name, const char* text, const char* hint, int top, bool on) {
        auto* b = new ui::SpeedButton(this, group);
        b->SetName(name);
        b->SetCaption(text);
        b->SetHint(hint);
        b->SetBounds(width - 34, top, 26, 24);
        b->OnClick = [setAll, on](ui::Component*) { setAll(on); };
    };
    const std::string base = listName;
    button((base + "Zazn").c_str(), "+", "Zaznacz wszystkie rodzaje operacji", 20, true);
    button((base + "Odzn").c_str(), "-", "Odznacz wszystkie rodzaje operacji", 48, false);
    return list;
}

TFrmLogSysOperOther::TFrmLogSysOperOther(ui::Component* owner, ConnectionMan& connection, SysID system)
    : TFrmLogSysOperBase(owner, connection), system_(system) {
    SetName("FrmLogSysOperOther");
    SetBounds(0, 0, 880, 176);
    cklRodzOperSel = checkGroup("gbRodzOperSel", " Rodzaje operacji wybranego systemu ", "cklRodzOperSel", 0, 436,
                                [this](bool on) { on ? own_->checkAll() : own_->uncheckAll(); });
    cklRodzOperAdm = checkGroup("gbRodzOperAdm", " Rodzaje operacji systemu Admin ", "cklRodzOperAdm", 444, 436,
                                [this](bool on) { on ? admin_->checkAll() : admin_->uncheckAll(); });
    own_ = std::make_unique<SlwOperacje::CheckList>(cklRodzOperSel, connection, system);
    admin_ = std::make_unique<SlwOperacje::CheckList>(cklRodzOperAdm, connection, SysID(1));
}

TFrmLogSysOperOther::~TFrmLogSysOperOther() = default;

Predicate* TFrmLogSysOperOther::condition() const {
    return otherSystemFilter(system_, checkStateOf(*own_), checkStateOf(*admin_));
}

TFrmLogSysOperAdmin::TFrmLogSysOperAdmin(ui::Component* owner, ConnectionMan& connection)
    : TFrmLogSysOperBase(owner, connection) {
    SetName("FrmLogSysOperAdmin");
    SetBounds(0, 0, 880, 176);
    auto* group = new ui::GroupBox(this, this);
    group->SetName("gbSystemy");
    group->SetCaption(" Systemy ");
    group->SetBounds(0, 0, 300, 176);
    lbSystemy = new ui::ListBox(this, group);
    lbSystemy->SetName("lbSystemy");
    lbSystemy->SetBounds(8, 20, 284, 148);
    enterMovesOn(lbSystemy);
    lbSystemy->OnClick = [this](ui::Component* s) { lbSystemyClick(s); };
    cklRodzOper = checkGroup("gbRodzOper", " Rodzaje operacji wybranego systemu ", "cklRodzOper", 308, 572,
                             [this](bool on) { on ? operations_->checkAll() : operations_->uncheckAll(); });
    systems_ = std::make_unique<SlwSystemy::ListBox>(lbSystemy, connection);
    operations_ = std::make_unique<SlwOperacje::CheckList>(cklRodzOper, connection, SysID(1));
    systems_->select(SysID(1));
}

TFrmLogSysOperAdmin::~TFrmLogSysOperAdmin() = default;

void TFrmLogSysOperAdmin::lbSystemyClick(ui::Component*) {
    operations_->setSystem(connection_, systems_->getSelected());
}

Predicate* TFrmLogSysOperAdmin::condition() const {
    return adminSystemFilter(systems_->getSelected(), checkStateOf(*operations_));
}

std::unique_ptr<TFrmLogSysOperBase> createSysOperFrame(ui::Component* owner, ConnectionMan& connection,
                                                       SysID system) {
    if (system.getID() == 1) return std::make_unique<TFrmLogSysOperAdmin>(owner, connection);
    return std::make_unique<TFrmLogSysOperOther>(owner, connection, system);
}

}  // namespace mng::log
