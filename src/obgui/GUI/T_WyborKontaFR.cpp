/*
 * Hosts the identifier pane and stands between it and the windows that want its events. The pane
 * knows a single observer, Forward, which relays each event to the frame's own list, so windows
 * can join or leave without touching the pane. In the other direction the frame converts between
 * the pane's entity id and the ledger's account id and passes the focus on to the pane.
 */
#include "obgui/GUI/T_WyborKontaFR.h"

#include <algorithm>

#include "ui/FormLoader.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(T_WyborKontaFR);

namespace obgui {

// The pane's one observer: each event goes to the frame's observers in their order; a key
// stops at the first that takes it, leaving asks them all.
class T_WyborKontaFR::Forward : public swm::IdentInputer::Observer {
public:
    explicit Forward(T_WyborKontaFR& frame) : frame_(frame) {}
    void kontoSelected(const swm::KontoID& konto) override
    {
        for (auto* o : list())
            o->kontoSelected(konto);
    }
    void inputAttached(mng::SysID system) override
    {
        for (auto* o : list())
            o->inputAttached(system);
    }
    void inputDetached(mng::SysID system) override
    {
        for (auto* o : list())
            o->inputDetached(system);
    }
    bool translateKey(char32_t& key, std::string& text, mng::SysID& system) override
    {
        for (auto* o : list())
            if (o->translateKey(key, text, system))
                return true;
        return false;
    }
    bool canLeave() override
    {
        bool leave = true;
        // The call stands to the left of &&, so an observer is asked even after an earlier one has
        // refused.
        for (auto* o : list())
            leave = o->canLeave() && leave;
        return leave;
    }

private:
    // Returns a copy, so an observer that adds or removes one during an event does not invalidate
    // the loop that is running.
    std::vector<swm::IdentInputer::Observer*> list() const { return frame_.observers_; }
    T_WyborKontaFR& frame_;
};

T_WyborKontaFR::T_WyborKontaFR(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    b.handler("FrameEnter", this, &T_WyborKontaFR::FrameEnter);
    ui::LoadForm(*this, velmora_forms::T_WyborKontaFR, b);
    ini_ = std::make_unique<kyutils::TMyIni>();
    inputer_ = std::make_unique<swm::IdentInputer>(this, 0, 0);
    // The pane takes ownership of the Forward, which refers back to this frame; the frame must
    // therefore outlive the pane.
    inputer_->addObserver(new Forward(*this));
    // The frame only grows to the pane's size: a side that is already larger stays as the form set
    // it.
    if (swm::TSWMFrmIdentInputerFull* pane = inputer_->frame())
        SetBounds(Left(), Top(), std::max(Width(), pane->Width()), std::max(Height(), pane->Height()));
}

T_WyborKontaFR::~T_WyborKontaFR()
{
    // The pane's last events (it saves the account it had) reach no window any more.
    observers_.clear();
    inputer_.reset();
}

void T_WyborKontaFR::show() { SetVisible(true); }

void T_WyborKontaFR::addObserver(swm::IdentInputer::Observer* observer)
{
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void T_WyborKontaFR::removeObserver(swm::IdentInputer::Observer* observer)
{
    // Removing an observer that is not listed changes nothing.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

konta::TIdKW T_WyborKontaFR::getIdKW()
{
    const mng::EntityID id = inputer_->getKontoID();
    if (!id.isDefined())
        return konta::TIdKW(-1, -1);
    return konta::TIdKW(id.getSysID().getID(), id.getElementID());
}

void T_WyborKontaFR::focusInput()
{
    if (!inputer_->hasFocus())
        inputer_->setFocus();
}

void T_WyborKontaFR::setSystem(mng::SysID system) { inputer_->setSystem(system, false); }

void T_WyborKontaFR::setIdKW(const konta::TIdK& id)
{
    inputer_->setKontoID(mng::EntityID(mng::SysID(id.getId1()), id.getId2()), true);
}

void T_WyborKontaFR::FrameEnter(ui::Component*)
{
    if (!inputer_->hasFocus())
        inputer_->setFocus();
}

}  // namespace obgui
