#pragma once
// A top-level window with modal results, the form events, key preview, Enter moving the
// focus, default and cancel buttons, positions and border styles. Forms derive from it in
// C++ (base forms add their own virtual operations).
#include "ui/Control.h"

#include <vector>
#include <string>

namespace ui {

class Button;
struct ModalRecord;

enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum class Position { Designed, ScreenCenter, DesktopCenter, OwnerFormCenter, MainFormCenter };
enum class WindowState { Normal, Minimized, Maximized };
using BorderIcons = unsigned;
constexpr BorderIcons biSystemMenu = 1;
constexpr BorderIcons biMinimize = 2;
constexpr BorderIcons biMaximize = 4;
constexpr BorderIcons biHelp = 8;

class Form : public Control {
public:
    // A form with an owner is destroyed with it; without one the caller owns it
    // (usually through std::unique_ptr).
    explicit Form(Component* owner = nullptr);
    ~Form() override;

    void SetCaption(const std::string& text) override;
    std::string Caption() const override;
    // Visible = true shows the form (non-modally), false hides it.
    void SetVisible(bool v) override;

    // --- showing ---
    // Shows the form modally and returns its modal result. Overridable: a form may fill
    // its data first, or return without showing. In a test, the modal hook answers it.
    virtual int ShowModal();
    void Show();
    void Hide();
    // Asks to close: OnCloseQuery may refuse; OnClose decides hide or free.
    // A modal form closed this way returns mrCancel.
    void Close();
    // Deletes the form once the current event has been handled.
    void Release();
    bool Modal() const;
    bool IsVisibleWindow() const;

    int ModalResult() const { return modalResult_; }
    // Non-zero closes a modal form (after OnCloseQuery, which may keep it open).
    void SetModalResult(int result);

    // --- window properties ---
    BorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BorderStyle style);
    BorderIcons GetBorderIcons() const { return borderIcons_; }
    void SetBorderIcons(BorderIcons icons);
    Position GetPosition() const { return position_; }
    void SetPosition(Position p) { position_ = p; }
    WindowState GetWindowState() const;
    void SetWindowState(WindowState s);
    bool StayOnTop() const { return stayOnTop_; }
    void SetStayOnTop(bool on);
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int w);
    void SetClientHeight(int h);
    void SetClientSize(int w, int h);
    void SetMinSize(int w, int h);

    // --- keyboard ---
    bool KeyPreview = false;
    // Enter moves to the next control in tab order (buttons are clicked, memos and grids
    // keep their Enter, a default button takes it).
    bool EnterAsTab = false;
    // The close box asks OnCloseQuery first (true) or closes with mrCancel at once.
    bool CloseBoxQueries = true;

    Control* ActiveControl() const { return activeControl_; }
    void SetActiveControl(Control* c);
    // Moves the focus from `current` to the next (or previous) focusable control in tab
    // order, across panels and frames, wrapping around.
    void SelectNext(Control* current, bool forward = true, bool checkTabStop = true);
    // The next focusable control after `current`, without moving; null when none.
    Control* FindNextControl(Control* current, bool forward = true, bool checkTabStop = true) const;

    Button* DefaultButton() const;
    Button* CancelButton() const;
    // Esc on the form: the cancel button; without one the window's close button (one that
    // says "Zamknij", "Anuluj", "Koniec" or "Wyjdź", or gives mrCancel); without
    // that, when the window's one button with a modal result does nothing else, the window
    // closes as its close box closes it. False when the form has none of these. A key
    // handler that takes Esc for something else sets the key to 0.
    bool EscapePressed();

    // Renders the form (shown or not) into a PNG file; false when it cannot be written.
    bool RenderToPng(const std::string& path);

    // --- events ---
    NotifyEvent OnCreate;
    NotifyEvent OnShow;
    NotifyEvent OnHide;
    NotifyEvent OnActivate;
    NotifyEvent OnDeactivate;
    NotifyEvent OnDestroy;
    CloseQueryEvent OnCloseQuery;
    CloseEvent OnClose;
    // Fires OnCreate once; ShowModal and Show call it when the constructor of the
    // derived form did not.
    void DoCreate();

    // Internal: called by the layer's event routing.
    void setActiveControlTracked(Control* c);
    // The controls entered when the focus goes from one control to another, outermost first.
    std::vector<Control*> enteredGoingTo(const Control* from, Control* to) const;
    bool closeFromWindow();
    void activated();
    void deactivated();

protected:
    // Default close query; derived forms may override instead of using the slot.
    virtual bool CloseQuery();
    // Adds what the test hook records about this form (message boxes add their text).
    virtual void describeModal(ModalRecord& record) const;

private:
    void placeOnScreen();
    bool tryCloseModal();
    void applyWindowFlags();

    int modalResult_ = mrNone;
    bool created_ = false;
    bool inModal_ = false;
    bool closing_ = false;
    bool freeAfterModal_ = false;
    bool forceClose_ = false;
    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    BorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    Position position_ = Position::Designed;
    bool stayOnTop_ = false;
    Control* activeControl_ = nullptr;
    Control* pendingFocus_ = nullptr;
    // While the controls left run their OnExit: where the focus came from, and whether an
    // OnExit sent it elsewhere.
    Control* leaving_ = nullptr;
    bool redirected_ = false;
};

}  // namespace ui
