#pragma once
// A window timer: OnTimer every Interval milliseconds while Enabled.
#include "ui/Component.h"
#include "ui/Types.h"

#include <memory>

namespace ui {

class Timer : public Component {
public:
    explicit Timer(Component* owner);
    ~Timer() override;
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    NotifyEvent OnTimer;

private:
    void apply();
    struct Impl;
    std::unique_ptr<Impl> d_;
    int interval_ = 1000;
    bool enabled_ = false;
};

}  // namespace ui
