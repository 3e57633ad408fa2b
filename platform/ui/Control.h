#pragma once
// A visual control: placed in a parent control, aligned or at a position, with caption,
// colours, font, focus and per-instance events. Qt stays behind the private Impl.
#include "ui/Component.h"
#include "ui/Graphics.h"
#include "ui/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Form;
class PopupMenu;
namespace detail {
struct ControlAccess;
}

class Control : public Component {
public:
    ~Control() override;
    void SetName(const std::string& name) override;

    // --- placement ---
    Control* Parent() const;
    // A control without a parent is not shown. Parenting keeps the control's own
    // Left/Top; an alignment other than None places it by the parent's alignment.
    virtual void SetParent(Control* parent);
    const std::vector<Control*>& Controls() const;
    int ControlCount() const { return int(Controls().size()); }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int v);
    void SetTop(int v);
    virtual void SetWidth(int v);
    virtual void SetHeight(int v);
    void SetBounds(int left, int top, int width, int height);
    Rect BoundsRect() const;
    // A point of the control (its own pixels) on the screen, as popups and windows opened
    // at the control are placed.
    Point ClientToScreen(Point p) const;
    virtual int ClientWidth() const;
    virtual int ClientHeight() const;
    Align GetAlign() const;
    void SetAlign(Align a);

    bool Visible() const;
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // The control and all its parents are visible.
    bool Showing() const;
    bool Enabled() const;
    virtual void SetEnabled(bool v);
    void BringToFront();
    void SendToBack();

    // --- looks ---
    virtual std::string Caption() const;
    virtual void SetCaption(const std::string& text);
    // Text and Caption are the same property, as the forms use both names.
    std::string Text() const { return Caption(); }
    void SetText(const std::string& t) { SetCaption(t); }
    const std::string& Hint() const;
    void SetHint(const std::string& hint);
    bool ShowHint() const;
    void SetShowHint(bool v);
    Color GetColor() const;
    virtual void SetColor(Color c);
    ui::Font GetFont() const;
    virtual void SetFont(const ui::Font& f);
    void SetFontColor(Color c);
    void SetFontBold(bool b);
    // Screen cursor shown over the control (crDefault, crHandPoint, ...).
    void SetCursor(int cursor);
    void Invalidate();
    void Repaint();

    // --- focus ---
    bool TabStop() const;
    void SetTabStop(bool v);
    int TabOrder() const;
    void SetTabOrder(int order);
    virtual bool CanFocus() const;
    virtual void SetFocus();
    // This control (or, for containers, the control inside it) has the keyboard focus.
    bool Focused() const;
    bool ContainsFocus() const;
    // Outermost form holding the control (a frame's form, not the frame).
    Form* ParentForm() const;

    PopupMenu* GetPopupMenu() const;
    void SetPopupMenu(PopupMenu* menu);

    // Fires OnClick; buttons override it to do their whole click.
    virtual void Click();

    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    NotifyEvent OnResize;
    KeyEvent OnKeyDown;
    KeyEvent OnKeyUp;
    KeyPressEvent OnKeyPress;
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    MouseMoveEvent OnMouseMove;
    std::function<void(Component* sender, int wheelDelta, ShiftState shift, bool& handled)>
        OnMouseWheel;

    struct Impl;
    Impl* impl() const { return d_.get(); }

protected:
    explicit Control(Component* owner);
    // Re-lays out aligned children; containers call it when their size changes.
    void realign();
    // Which keys the control keeps for itself instead of the form's handling.
    virtual bool wantsReturn() const { return false; }
    virtual bool wantsTab() const { return false; }
    virtual bool wantsArrows() const { return false; }
    virtual void captionChanged() {}
    // The control's own part of focus and key handling; each fires the matching event
    // slot first. Data-aware controls write their value on exit (an exception keeps the
    // focus in the control).
    virtual void doEnter();
    virtual void doExit();
    virtual void doKeyDown(int& key, ShiftState shift);
    virtual void doKeyPress(char32_t& key);

private:
    friend struct detail::ControlAccess;
    std::unique_ptr<Impl> d_;
};

}  // namespace ui
