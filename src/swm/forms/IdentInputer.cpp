#include "swm/forms/IdentInputer.h"

#include <algorithm>

#include "swm/forms/TSWMFrmIdentInputer.h"

namespace swm {

void SelectIdentEvent::kontoSelected(const KontoID& konto)
{
    for (auto& o : inputer_->observers_)
        o->kontoSelected(konto);
}

void SelectIdentEvent::inputAttached(mng::SysID system)
{
    for (auto& o : inputer_->observers_)
        o->inputAttached(system);
}

void SelectIdentEvent::inputDetached(mng::SysID system)
{
    for (auto& o : inputer_->observers_)
        o->inputDetached(system);
}

bool SelectIdentEvent::translateKey(char32_t& key, std::string& text, mng::SysID& system)
{
    for (auto& o : inputer_->observers_)
        if (o->translateKey(key, text, system))
            return true;
    return false;
}

bool SelectIdentEvent::canLeave()
{
    bool leave = true;
    for (auto& o : inputer_->observers_)
        leave = o->canLeave() && leave;
    return leave;
}

IdentInputer::IdentInputer(ui::Control* parent, int left, int top)
{
    std::unique_ptr<TSWMFrmIdentInputerFull> frame(new TSWMFrmIdentInputerFull(nullptr));
    event_ = std::make_unique<SelectIdentEvent>(this);
    frame->place(parent, left, top);
    frame->setEvent(event_.get(), false);
    frame_ = frame.release();
    frame_->setDestroyedHook([this] { frame_ = nullptr; });
}

IdentInputer::~IdentInputer()
{
    observers_.clear();
    if (frame_) {
        frame_->setDestroyedHook(nullptr);
        frame_->setEvent(nullptr, false);
        delete frame_;
    }
}

void IdentInputer::addObserver(Observer* observer)
{
    if (!observer)
        return;
    auto same = [observer](const std::unique_ptr<Observer>& o) { return o.get() == observer; };
    if (std::none_of(observers_.begin(), observers_.end(), same))
        observers_.emplace_back(observer);
}

KontoID IdentInputer::getKontoID() { return frame_ ? frame_->getKontoID() : KontoID(); }

bool IdentInputer::hasFocus() const { return frame_ && frame_->isFocused(); }

void IdentInputer::setFocus()
{
    if (frame_ && frame_->Parent() && frame_->input())
        frame_->input()->focusInput();
}

void IdentInputer::setSystem(mng::SysID system, bool lockSystem)
{
    if (frame_)
        frame_->setSystem(system, lockSystem);
}

void IdentInputer::setKontoID(const KontoID& konto, bool remember)
{
    if (frame_)
        frame_->setKontoID(konto, remember);
}

}  // namespace swm
