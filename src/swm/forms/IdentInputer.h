#pragma once
// The model behind the ledger's account-number frame: it owns the identifier pane
// (TSWMFrmIdentInputerFull), places it on a parent control and passes the pane's events on
// to its observers, which it owns.
#include <memory>
#include <string>
#include <vector>

#include "swm/Konto.h"
#include "swm/forms/TSWMFrmIdentInputerFull.h"

namespace ui {
class Control;
}

namespace swm {

class IdentInputer;

// The pane's events, forwarded to the observers of one IdentInputer.
class SelectIdentEvent : public FrmIdentInputerFullEvent {
public:
    explicit SelectIdentEvent(IdentInputer* inputer) : inputer_(inputer) {}
    void kontoSelected(const KontoID& konto) override;
    void inputAttached(mng::SysID system) override;
    void inputDetached(mng::SysID system) override;
    bool translateKey(char32_t& key, std::string& text, mng::SysID& system) override;
    bool canLeave() override;

private:
    IdentInputer* inputer_;
};

class IdentInputer {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void kontoSelected(const KontoID& konto) = 0;
        virtual void inputAttached(mng::SysID system) = 0;
        virtual void inputDetached(mng::SysID system) = 0;
        // True takes the key: later observers are not asked.
        virtual bool translateKey(char32_t& key, std::string& text, mng::SysID& system) = 0;
        virtual bool canLeave() = 0;
    };

    IdentInputer(ui::Control* parent, int left, int top);
    ~IdentInputer();
    IdentInputer(const IdentInputer&) = delete;
    IdentInputer& operator=(const IdentInputer&) = delete;

    // Takes the observer; one already listed is not added again.
    void addObserver(Observer* observer);
    KontoID getKontoID();
    bool hasFocus() const;
    void setFocus();
    void setSystem(mng::SysID system, bool lockSystem);
    void setKontoID(const KontoID& konto, bool remember);

    // The pane (null once its parent control has destroyed it).
    TSWMFrmIdentInputerFull* frame() const { return frame_; }

private:
    friend class SelectIdentEvent;

    TSWMFrmIdentInputerFull* frame_ = nullptr;
    std::unique_ptr<SelectIdentEvent> event_;
    std::vector<std::unique_ptr<Observer>> observers_;
};

}  // namespace swm
