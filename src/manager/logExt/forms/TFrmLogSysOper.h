#pragma once
// The viewer's system/operation frames: another system's own operations beside the
// administration operations that concern it, or (for system 1) any system with its
// operations.
#include <memory>

#include "manager/config/SysID.h"
#include "manager/logExt/LogFilter.h"
#include "ui/Frame.h"

namespace ui {
class Button;
class GroupBox;
class ListBox;
}  // namespace ui

namespace mng {
class ConnectionMan;
class Query;
template <class Key>
class DictionaryChecks;
}  // namespace mng

namespace mng::log {

namespace SlwOperacje {
class CheckList;
}
namespace SlwSystemy {
class ListBox;
}

// The checked keys of a check list.
CheckState checkStateOf(const DictionaryChecks<int>& list);

class TFrmLogSysOperBase : public ui::Frame {
public:
    TFrmLogSysOperBase(ui::Component* owner, ConnectionMan& connection);
    ~TFrmLogSysOperBase() override;
    void placeInto(ui::Control* panel);
    void detach();
    // The frame's WHERE condition (null when none), and adding it to a query.
    virtual Predicate* condition() const = 0;
    void addFilter(Query& query) const;
    // The list of the viewed system's operations (preset by other modules).
    virtual SlwOperacje::CheckList& viewedOperations() = 0;

protected:
    // Enter in a list moves to the next control and is swallowed.
    void ListKeyPress(ui::Component* sender, char32_t& key);
    ConnectionMan& connection_;
};

class TFrmLogSysOperOther : public TFrmLogSysOperBase {
public:
    TFrmLogSysOperOther(ui::Component* owner, ConnectionMan& connection, SysID system);
    ~TFrmLogSysOperOther() override;
    Predicate* condition() const override;
    SlwOperacje::CheckList& viewedOperations() override { return *own_; }
    SlwOperacje::CheckList& adminOperations() { return *admin_; }

    ui::ListBox* cklRodzOperSel;
    ui::ListBox* cklRodzOperAdm;

private:
    void SelCheckAllClick(ui::Component*);
    void SelUncheckAllClick(ui::Component*);
    void AdmCheckAllClick(ui::Component*);
    void AdmUncheckAllClick(ui::Component*);

    SysID system_;
    std::unique_ptr<SlwOperacje::CheckList> own_;
    std::unique_ptr<SlwOperacje::CheckList> admin_;
};

class TFrmLogSysOperAdmin : public TFrmLogSysOperBase {
public:
    TFrmLogSysOperAdmin(ui::Component* owner, ConnectionMan& connection);
    ~TFrmLogSysOperAdmin() override;
    Predicate* condition() const override;
    SlwOperacje::CheckList& viewedOperations() override { return *operations_; }
    SlwSystemy::ListBox& systems() { return *systems_; }
    void lbSystemyClick(ui::Component* sender);

    ui::ListBox* lbSystemy;
    ui::ListBox* cklRodzOper;

private:
    void CheckAllClick(ui::Component*);
    void UncheckAllClick(ui::Component*);

    std::unique_ptr<SlwSystemy::ListBox> systems_;
    std::unique_ptr<SlwOperacje::CheckList> operations_;
};

// The frame for a system: the administration frame for system 1.
std::unique_ptr<TFrmLogSysOperBase> createSysOperFrame(ui::Component* owner, ConnectionMan& connection,
                                                       SysID system);

}  // namespace mng::log
