#include "ui/Timer.h"

#include "ui/detail/QtBridge.h"

#include <QTimer>

namespace ui {

struct Timer::Impl {
    QTimer timer;
};

Timer::Timer(Component* owner) : Component(owner), d_(std::make_unique<Impl>())
{
    QObject::connect(&d_->timer, &QTimer::timeout, &d_->timer, [this] {
        if (OnTimer)
            detail::guarded(this, [&] { OnTimer(this); });
    });
}

Timer::~Timer() = default;

void Timer::SetInterval(int ms)
{
    interval_ = ms;
    apply();
}

void Timer::SetEnabled(bool on)
{
    enabled_ = on;
    apply();
}

void Timer::apply()
{
    if (enabled_ && interval_ > 0)
        d_->timer.start(interval_);
    else
        d_->timer.stop();
}

}  // namespace ui
