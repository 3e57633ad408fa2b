#pragma once
// The identifier pane: a combo of the registered systems and, below it, the identifier
// input of the chosen system, made by that system's factory. It comes back on the last
// account at its next creation and tells its owner through FrmIdentInputerFullEvent.
// Controls: TSWMFrmIdentInputerFull.form.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/formatki/ControlSetter.h"
#include "swm/InterfacesMan.h"
#include "swm/Konto.h"
#include "ui/Frame.h"

namespace ui {
class ComboBox;
class GroupBox;
}  // namespace ui

namespace swm {

class TSWMFrmIdentInputer;

class FrmIdentInputerFullEvent {
public:
    virtual ~FrmIdentInputerFullEvent() = default;
    virtual void kontoSelected(const KontoID& konto) = 0;
    virtual void inputAttached(mng::SysID system) = 0;
    virtual void inputDetached(mng::SysID system) = 0;
    // A typed character; true swallows it, and a text given back is typed into the input
    // of the system given back and loaded.
    virtual bool translateKey(char32_t& key, std::string& text, mng::SysID& system) = 0;
    // False keeps the focus in the pane.
    virtual bool canLeave() = 0;
};

class TSWMFrmIdentInputerFull : public ui::Frame {
public:
    explicit TSWMFrmIdentInputerFull(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputerFull() override;

    // Moves the pane into the parent at (left, top), the input detached and attached again.
    void place(ui::Control* parent, int left, int top);
    void setEvent(FrmIdentInputerFullEvent* event, bool owns);
    KontoID getKontoID();
    void setSystem(mng::SysID system, bool locked);
    void setKontoID(const KontoID& konto, bool remember);
    bool isFocused() const;
    void focusControl();
    void kontoSelected(const KontoID& konto);
    // The event's key hook; true when it took the character (then swallowed).
    bool handleKey(char32_t& key);

    TSWMFrmIdentInputer* input() const { return input_; }
    mng::SysID selectedSystem() const;
    const KontoID& remembered() const { return remembered_; }
    bool isLocked() const { return locked_; }
    ui::ComboBox* systemCombo() const { return cbSystem; }
    // Called once when the pane goes (its owner model forgets it then).
    void setDestroyedHook(std::function<void()> hook) { destroyedHook_ = std::move(hook); }

    void cbSystemChange(ui::Component* sender);
    void cbSystemKeyPress(ui::Component* sender, char32_t& key);
    void FrameExit(ui::Component* sender);

private:
    void selectSystem(mng::SysID system);
    void replaceInput();
    void detachInput();
    void attachInput();
    void dropRetired();

    ui::GroupBox* gbSystem = nullptr;
    ui::GroupBox* gbKonto = nullptr;
    ui::ComboBox* cbSystem = nullptr;

    std::unique_ptr<SysInterfaces::Combo> combo_;
    mng::ControlSetterVec setters_;
    KontoID remembered_;
    TSWMFrmIdentInputer* input_ = nullptr;
    FrmIdentInputerFullEvent* event_ = nullptr;
    bool ownsEvent_ = false;
    bool locked_ = false;
    // Inputs replaced while their own edit handled a key, deleted at the next safe point.
    std::vector<TSWMFrmIdentInputer*> retired_;
    bool inKey_ = false;
    std::function<void()> destroyedHook_;
};

}  // namespace swm
