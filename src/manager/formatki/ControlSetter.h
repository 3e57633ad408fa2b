#pragma once
// Control setters switch a group of edit controls between the edit look and the view look
// (read-only, information background). A form fills a ControlSetterVec with one setter per
// control and applies a mode: 'E' edit, anything else view.
#include <memory>
#include <vector>

#include "ui/Types.h"

namespace mng {

class ControlSetterBase {
public:
    virtual ~ControlSetterBase() = default;
    virtual void setColor(ui::Color color) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void setCharCase(ui::CharCase charCase) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void set3D(bool readOnly) = 0;
    virtual void setTabStop(bool tabStop) = 0;
    // A new setter of the same class for the same control, with the same colour switch.
    virtual std::unique_ptr<ControlSetterBase> clone() const = 0;
};

// Colour (when the switch is on), letter case (controls that have one), enabled and tab
// stop; no read-only property.
template <class C>
class ControlSetter : public ControlSetterBase {
public:
    explicit ControlSetter(C* control, bool setColors = true) : control_(control), setColors_(setColors) {}

    void setColor(ui::Color color) override
    {
        if (setColors_)
            control_->SetColor(color);
    }
    void setReadOnly(bool) override {}
    void setCharCase(ui::CharCase charCase) override
    {
        if constexpr (requires(C* c) { c->SetCharCase(charCase); })
            control_->SetCharCase(charCase);
    }
    void setEnabled(bool enabled) override { control_->SetEnabled(enabled); }
    // The 3-D look followed the read-only state only on the oldest Windows versions, whose
    // flat controls told read-only fields apart; current looks stay as they are.
    void set3D(bool) override {}
    void setTabStop(bool tabStop) override { control_->SetTabStop(tabStop); }
    std::unique_ptr<ControlSetterBase> clone() const override
    {
        return std::make_unique<ControlSetter>(*this);
    }

    C* control() const { return control_; }
    bool setsColors() const { return setColors_; }

protected:
    C* control_;
    bool setColors_;
};

// Controls with a read-only property (edits, memos, data-aware edits and combos).
template <class C>
class ControlSetterRO : public ControlSetter<C> {
public:
    using ControlSetter<C>::ControlSetter;
    void setReadOnly(bool readOnly) override
    {
        // A data-aware edit keeps it apart from its field's state, which it follows too.
        if constexpr (requires(C* c) { c->ReadOnlyData; })
            this->control_->ReadOnlyData = readOnly;
        this->control_->SetReadOnly(readOnly);
    }
    std::unique_ptr<ControlSetterBase> clone() const override
    {
        return std::make_unique<ControlSetterRO>(*this);
    }
};

template <class C>
class ControlSetterRO3D : public ControlSetterRO<C> {
public:
    using ControlSetterRO<C>::ControlSetterRO;
    std::unique_ptr<ControlSetterBase> clone() const override
    {
        return std::make_unique<ControlSetterRO3D>(*this);
    }
};

// Controls without a read-only property (combo boxes): read-only disables them.
template <class C>
class ControlSetterEN : public ControlSetter<C> {
public:
    using ControlSetter<C>::ControlSetter;
    void setReadOnly(bool readOnly) override { this->control_->SetEnabled(!readOnly); }
    std::unique_ptr<ControlSetterBase> clone() const override
    {
        return std::make_unique<ControlSetterEN>(*this);
    }
};

template <class C>
class ControlSetterEN3D : public ControlSetterEN<C> {
public:
    using ControlSetterEN<C>::ControlSetterEN;
    std::unique_ptr<ControlSetterBase> clone() const override
    {
        return std::make_unique<ControlSetterEN3D>(*this);
    }
};

// An owning list of setters, filled by the form.
class ControlSetterVec : public std::vector<std::unique_ptr<ControlSetterBase>> {
public:
    template <class S, class C>
    S& add(C* control, bool setColors = true)
    {
        push_back(std::make_unique<S>(control, setColors));
        return static_cast<S&>(*back());
    }

    // 'E': window colour, enabled, editable; any other mode: information background,
    // read-only.
    void setMode(char mode);
    void setCharCase(ui::CharCase charCase);
    void setTabStop(bool tabStop);
};

}  // namespace mng
