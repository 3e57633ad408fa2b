#pragma once
// Push buttons (with glyph kinds and modal results) and speed buttons.
#include "ui/Action.h"
#include "ui/Control.h"

namespace ui {

enum class ButtonKind { Custom, OK, Cancel, Yes, No, Close, Abort, Retry, Ignore, Help, All };

class Button : public Control, public ActionClient {
public:
    explicit Button(Component* owner, Control* parent = nullptr);
    ~Button() override;
    void SetCaption(const std::string& text) override;

    // Enter on the form clicks the default button; Esc clicks the cancel button.
    bool Default = false;
    bool Cancel = false;
    // Given to the parent form on a click (a frame's button sets its form's result).
    int ModalResult = mrNone;

    // Sets caption, modal result, default/cancel and the glyph of a standard kind.
    void SetKind(ButtonKind kind);
    ButtonKind Kind() const { return kind_; }
    // A picture from a file, shown left of the caption.
    void LoadGlyph(const std::string& path);

    Action* GetAction() const { return action_; }
    // Caption, hint, enabled and visible follow the action; a click executes it.
    void SetAction(Action* action);
    void actionChanged() override;
    void actionDestroyed() override { action_ = nullptr; }

    // Sets the form's modal result, then runs OnClick (or the action).
    void Click() override;

private:
    ButtonKind kind_ = ButtonKind::Custom;
    Action* action_ = nullptr;
};

// A flat tool button; with a GroupIndex the buttons of one group toggle like radio buttons.
class SpeedButton : public Button {
public:
    explicit SpeedButton(Component* owner, Control* parent = nullptr);
    void SetFlat(bool flat);
    int GroupIndex = 0;
    bool AllowAllUp = false;
    bool Down() const;
    void SetDown(bool down);
    void Click() override;

private:
    bool down_ = false;
};

}  // namespace ui
