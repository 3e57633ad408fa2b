#include "ui/Form.h"

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ModalHook.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/FormWidget.h"
#include "ui/detail/QtBridge.h"

#include "core/Exception.h"
#include "core/Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <memory>

namespace ui {

using detail::qs;
using detail::ss;

namespace detail {

FormWidget::FormWidget(Form* form) : form_(form)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void FormWidget::closeEvent(QCloseEvent* e)
{
    // The form decides: hiding, freeing or refusing happen through its own events.
    e->ignore();
    if (form_)
        form_->closeFromWindow();
}

void FormWidget::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && form_ && isActiveWindow())
        form_->activated();
    QWidget::changeEvent(e);
}

void realignTree(Control& c)
{
    ControlAccess::realign(c);
    for (Control* ch : c.Controls())
        realignTree(*ch);
}

}  // namespace detail

namespace {
std::vector<Form*>& modalStack()
{
    static std::vector<Form*> stack;
    return stack;
}
}  // namespace

Form::Form(Component* owner) : Control(owner)
{
    auto* w = new detail::FormWidget(this);
    detail::ControlAccess::setWidget(*this, w);
    impl()->visible = false;
    impl()->tabStop = false;
    w->setFocusPolicy(Qt::NoFocus);
    SetBounds(0, 0, 400, 300);
    applyWindowFlags();
}

Form::~Form()
{
    if (OnDestroy)
        detail::guarded(this, [&] { OnDestroy(this); });
    auto& st = modalStack();
    st.erase(std::remove(st.begin(), st.end(), this), st.end());
    Application::instance().formDestroyed(this);
    if (auto* w = static_cast<detail::FormWidget*>(impl()->widget.data()))
        w->detach();
}

void Form::SetCaption(const std::string& text)
{
    impl()->caption = text;
    if (impl()->widget)
        impl()->widget->setWindowTitle(qs(text));
}

std::string Form::Caption() const { return impl()->caption; }

void Form::SetVisible(bool v)
{
    if (v)
        Show();
    else
        Hide();
}

void Form::DoCreate()
{
    if (created_)
        return;
    created_ = true;
    if (OnCreate)
        detail::guarded(this, [&] { OnCreate(this); });
}

bool Form::Modal() const { return inModal_; }

bool Form::IsVisibleWindow() const
{
    return impl()->widget && impl()->widget->isVisible();
}

void Form::applyWindowFlags()
{
    QWidget* w = impl()->widget;
    const bool wasVisible = w->isVisible();
    Qt::WindowFlags f;
    switch (borderStyle_)
    {
    case BorderStyle::None:
        f = Qt::Window | Qt::FramelessWindowHint;
        break;
    case BorderStyle::Dialog:
        f = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        break;
    case BorderStyle::ToolWindow:
    case BorderStyle::SizeToolWin:
        f = Qt::Tool;
        break;
    default:
        f = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        break;
    }
    if (borderStyle_ != BorderStyle::None)
    {
        if (borderIcons_ & biSystemMenu)
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (borderStyle_ != BorderStyle::Dialog)
        {
            if (borderIcons_ & biMinimize)
                f |= Qt::WindowMinimizeButtonHint;
            if (borderIcons_ & biMaximize)
                f |= Qt::WindowMaximizeButtonHint;
        }
        if (borderIcons_ & biHelp)
            f |= Qt::WindowContextHelpButtonHint;
    }
    if (stayOnTop_)
        f |= Qt::WindowStaysOnTopHint;
    w->setWindowFlags(f);
    if (wasVisible)
        w->show();
}

void Form::SetBorderStyle(BorderStyle style)
{
    borderStyle_ = style;
    applyWindowFlags();
}

void Form::SetBorderIcons(BorderIcons icons)
{
    borderIcons_ = icons;
    applyWindowFlags();
}

void Form::SetStayOnTop(bool on)
{
    stayOnTop_ = on;
    applyWindowFlags();
}

WindowState Form::GetWindowState() const
{
    const auto s = impl()->widget->windowState();
    if (s & Qt::WindowMaximized)
        return WindowState::Maximized;
    if (s & Qt::WindowMinimized)
        return WindowState::Minimized;
    return WindowState::Normal;
}

void Form::SetWindowState(WindowState s)
{
    Qt::WindowStates st = Qt::WindowNoState;
    if (s == WindowState::Maximized)
        st = Qt::WindowMaximized;
    else if (s == WindowState::Minimized)
        st = Qt::WindowMinimized;
    impl()->widget->setWindowState(st);
}

int Form::ClientWidth() const { return impl()->widget->contentsRect().width(); }
int Form::ClientHeight() const { return impl()->widget->contentsRect().height(); }

void Form::SetClientSize(int w, int h)
{
    const QMargins m = impl()->widget->contentsMargins();
    SetBounds(Left(), Top(), w + m.left() + m.right(), h + m.top() + m.bottom());
    detail::realignTree(*this);
}
void Form::SetClientWidth(int w) { SetClientSize(w, ClientHeight()); }
void Form::SetClientHeight(int h) { SetClientSize(ClientWidth(), h); }

void Form::SetMinSize(int w, int h)
{
    // Kept apart too: sizing a described form to its content must not go below it.
    impl()->widget->setProperty("uiMinSize", QSize(w, h));
    impl()->widget->setMinimumSize(w, h);
    if (Width() < w || Height() < h)
        SetBounds(Left(), Top(), std::max(Width(), w), std::max(Height(), h));
}

void Form::placeOnScreen()
{
    QWidget* w = impl()->widget;
    QRect area;
    const Form* around = nullptr;
    switch (position_)
    {
    case Position::Designed:
        return;
    case Position::ScreenCenter:
        if (QScreen* s = QGuiApplication::primaryScreen())
            area = s->geometry();
        break;
    case Position::DesktopCenter:
        if (QScreen* s = QGuiApplication::primaryScreen())
            area = s->virtualGeometry();
        break;
    case Position::OwnerFormCenter:
        around = dynamic_cast<Form*>(Owner());
        if (!around)
            around = Application::instance().ActiveForm();
        [[fallthrough]];
    case Position::MainFormCenter:
        if (!around)
            around = Application::instance().MainForm();
        if (around && around != this && around->impl()->widget)
            area = around->impl()->widget->geometry();
        else if (QScreen* s = QGuiApplication::primaryScreen())
            area = s->geometry();
        break;
    }
    if (area.isValid())
    {
        const int x = area.left() + (area.width() - w->width()) / 2;
        const int y = area.top() + (area.height() - w->height()) / 2;
        w->move(x, y);
    }
}

static void focusFirst(Form& f)
{
    Control* target = f.ActiveControl();
    if (!target || !target->CanFocus())
        target = f.FindNextControl(nullptr, true, true);
    if (target)
        target->SetFocus();
}

void Form::Show()
{
    DoCreate();
    QWidget* w = impl()->widget;
    const bool wasVisible = w->isVisible();
    impl()->visible = true;
    if (!wasVisible)
    {
        if (detail::describedForm(*this))
            detail::fitContents(*this);
        placeOnScreen();
        detail::realignTree(*this);
        if (borderStyle_ == BorderStyle::Single || borderStyle_ == BorderStyle::Dialog)
            w->setFixedSize(w->size());
        // Shown while a modal form is open, it is modal above it: Qt gives no click and no
        // key to a window under a modal one.
        if (!inModal_)
            w->setWindowModality(modalStack().empty() ? Qt::NonModal : Qt::ApplicationModal);
        w->show();
    }
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    {
        w->raise();
        w->activateWindow();
    }
    if (!wasVisible && OnShow)
        detail::guarded(this, [&] { OnShow(this); });
    // Texts filled in OnShow must fit as well.
    if (!wasVisible && detail::describedForm(*this))
        detail::fitContents(*this);
    Application::instance().setActiveForm(this);
    if (!wasVisible)
        focusFirst(*this);
}

void Form::Hide()
{
    QWidget* w = impl()->widget;
    if (!w->isVisible())
        return;
    impl()->visible = false;
    w->hide();
    if (OnHide)
        detail::guarded(this, [&] { OnHide(this); });
    if (Application::instance().ActiveForm() == this)
        Application::instance().setActiveForm(nullptr);
}

int Form::ShowModal()
{
    if (inModal_)
        throw core::Exception("Okno \"" + Caption() + "\" jest już otwarte");
    DoCreate();
    Application& app = Application::instance();
    Form* previous = app.ActiveForm();

    ModalRecord rec;
    rec.formName = Name();
    rec.caption = Caption();
    describeModal(rec);
    ModalHook* hook = ModalHook::current();
    ModalHook::Turn turn;
    if (hook)
    {
        turn = hook->begin(rec);
        if (!turn.answered)
        {
            hook->fail("okno modalne \"" + Caption() + "\" (" + Name() +
                       ") pokazane bez odpowiedzi testu");
            hook->finish(turn.record, mrCancel);
            return mrCancel;
        }
    }

    modalResult_ = mrNone;
    closing_ = false;
    inModal_ = true;
    modalStack().push_back(this);
    QWidget* w = impl()->widget;
    w->setWindowModality(Qt::ApplicationModal);
    Show();

    // The modal loop: like the class library's, it checks the modal result after each
    // batch of events, so a click handler may still reset it to mrNone.
    auto answerDone = std::make_shared<bool>(!hook);
    if (hook)
    {
        QTimer::singleShot(0, w, [this, hook, fn = turn.fn, answerDone] {
            if (!inModal_)
                return;
            try
            {
                if (fn)
                    fn(*this);
            }
            catch (const std::exception& e)
            {
                hook->fail(std::string("odpowiedź testu dla \"") + Caption() +
                           "\" zgłosiła wyjątek: " + e.what());
            }
            *answerDone = true;
        });
    }
    while (true)
    {
        if (modalResult_ != mrNone)
        {
            if (forceClose_ || tryCloseModal())
                break;
        }
        else if (*answerDone && hook)
        {
            hook->fail("odpowiedź testu zostawiła okno \"" + Caption() + "\" otwarte");
            modalResult_ = mrCancel;
            break;
        }
        if (app.Terminated())
        {
            modalResult_ = mrCancel;
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    forceClose_ = false;
    inModal_ = false;
    auto& st = modalStack();
    st.erase(std::remove(st.begin(), st.end(), this), st.end());

    // Hidden first: Qt keeps a visible window in its modal list whatever the flag says.
    impl()->visible = false;
    w->hide();
    w->setWindowModality(Qt::NonModal);
    if (OnHide)
        detail::guarded(this, [&] { OnHide(this); });
    // The form that was active before gets OnActivate again.
    if (previous == this)
        previous = nullptr;
    app.setActiveForm(previous);
    if (hook)
        hook->finish(turn.record, modalResult_);
    const int result = modalResult_;
    if (freeAfterModal_)
        Release();
    return result;
}

void Form::SetModalResult(int result)
{
    modalResult_ = result;
}

bool Form::CloseQuery()
{
    bool can = true;
    if (OnCloseQuery)
        detail::guarded(this, [&] { OnCloseQuery(this, can); });
    return can;
}

bool Form::tryCloseModal()
{
    if (closing_)
        return true;
    closing_ = true;
    if (!CloseQuery())
    {
        modalResult_ = mrNone;
        closing_ = false;
        return false;
    }
    CloseAction action = CloseAction::Hide;
    if (OnClose)
        detail::guarded(this, [&] { OnClose(this, action); });
    if (action == CloseAction::None)
    {
        modalResult_ = mrNone;
        closing_ = false;
        return false;
    }
    if (action == CloseAction::Free)
        freeAfterModal_ = true;
    closing_ = false;
    return true;
}

void Form::Close()
{
    if (inModal_)
    {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    CloseAction action = CloseAction::Hide;
    if (OnClose)
        detail::guarded(this, [&] { OnClose(this, action); });
    if (action == CloseAction::None)
        return;
    Application& app = Application::instance();
    if (app.MainForm() == this)
    {
        Hide();
        app.Terminate();
        return;
    }
    if (action == CloseAction::Minimize)
        SetWindowState(WindowState::Minimized);
    else
        Hide();
    if (action == CloseAction::Free)
        Release();
}

bool Form::closeFromWindow()
{
    if (inModal_ && !CloseBoxQueries)
    {
        modalResult_ = mrCancel;
        forceClose_ = true;
        return true;
    }
    Close();
    return !IsVisibleWindow();
}

void Form::Release()
{
    QTimer::singleShot(0, [guard = impl()->widget, this] {
        if (guard)
            delete this;
    });
}

void Form::activated()
{
    const auto& st = modalStack();
    if (!st.empty() && st.back() != this)
        return;
    Application::instance().setActiveForm(this);
}

void Form::deactivated() {}

void Form::SetActiveControl(Control* c)
{
    if (c && c->CanFocus() && IsVisibleWindow())
        c->SetFocus();
    else
        activeControl_ = c;
}

static bool isAncestor(const Control* a, const Control* c)
{
    for (; c; c = c->Parent())
        if (c == a)
            return true;
    return false;
}

void Form::setActiveControlTracked(Control* c)
{
    if (leaving_)
    {
        // An OnExit moves the focus (back to the control it leaves, or on): the change under
        // way stops, and the control it was going to is neither left nor entered.
        redirected_ = true;
        const Control* from = leaving_;
        activeControl_ = c;
        if (c != from)
            for (Control* x : enteredGoingTo(from, c))
                detail::guarded(x, [&] { detail::ControlAccess::enter(*x); });
        return;
    }
    if (c == activeControl_)
        return;
    Control* old = activeControl_;
    activeControl_ = c;
    // Exits from the old control up to the common parent, then enters down to the new
    // one, so frames and panels see their OnEnter/OnExit.
    std::vector<Control*> exits;
    for (Control* x = old; x && !isAncestor(x, c); x = x->Parent())
        exits.push_back(x);
    leaving_ = old;
    redirected_ = false;
    for (Control* x : exits)
    {
        if (x == this)
            continue;
        const bool left = detail::guarded(x, [&] { detail::ControlAccess::exit(*x); });
        if (!left)
        {
            // An exception on exit keeps the focus where it was.
            leaving_ = nullptr;
            activeControl_ = old;
            if (QWidget* w = detail::widgetOf(old))
                w->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (redirected_)
            break;
    }
    leaving_ = nullptr;
    if (redirected_)
        return;
    for (Control* x : enteredGoingTo(old, c))
        detail::guarded(x, [&] { detail::ControlAccess::enter(*x); });
}

std::vector<Control*> Form::enteredGoingTo(const Control* from, Control* to) const
{
    std::vector<Control*> enters;
    for (Control* x = to; x && x != this && !isAncestor(x, from); x = x->Parent())
        enters.insert(enters.begin(), x);
    return enters;
}

static void collectFocusable(Control* c, bool checkTabStop, std::vector<Control*>& out)
{
    for (Control* ch : c->Controls())
    {
        if (!ch->Visible() || !ch->Enabled())
            continue;
        QWidget* w = detail::widgetOf(ch);
        const bool focusable =
            w && (w->focusPolicy() & Qt::TabFocus) && (!checkTabStop || ch->TabStop());
        if (focusable)
            out.push_back(ch);
        if (!ch->Controls().empty() && !focusable)
            collectFocusable(ch, checkTabStop, out);
    }
}

Control* Form::FindNextControl(Control* current, bool forward, bool checkTabStop) const
{
    std::vector<Control*> list;
    collectFocusable(const_cast<Form*>(this), checkTabStop, list);
    if (list.empty())
        return nullptr;
    auto it = std::find(list.begin(), list.end(), current);
    if (it == list.end())
        return forward ? list.front() : list.back();
    const std::size_t i = std::size_t(it - list.begin());
    const std::size_t n = list.size();
    return list[forward ? (i + 1) % n : (i + n - 1) % n];
}

void Form::SelectNext(Control* current, bool forward, bool checkTabStop)
{
    if (Control* next = FindNextControl(current, forward, checkTabStop))
        next->SetFocus();
}

static Button* findButton(const Control* c, bool wantDefault)
{
    for (Control* ch : c->Controls())
    {
        if (auto* b = dynamic_cast<Button*>(ch))
            if ((wantDefault ? b->Default : b->Cancel) && b->Visible() && b->Enabled())
                return b;
        if (Button* b = findButton(ch, wantDefault))
            return b;
    }
    return nullptr;
}

Button* Form::DefaultButton() const { return findButton(this, true); }
Button* Form::CancelButton() const { return findButton(this, false); }

static void usableButtons(const Control* c, std::vector<Button*>& out)
{
    for (Control* ch : c->Controls())
    {
        if (!ch->Visible() || !ch->Enabled())
            continue;
        if (auto* b = dynamic_cast<Button*>(ch))
            out.push_back(b);
        usableButtons(ch, out);
    }
}

bool Form::EscapePressed()
{
    if (Button* cancel = CancelButton())
    {
        cancel->Click();
        return true;
    }
    std::vector<Button*> buttons;
    usableButtons(this, buttons);
    for (Button* b : buttons)
    {
        std::string cap;
        for (char ch : b->Caption())
            if (ch != '&')
                cap += ch;
        cap = core::Trim(cap);
        if (b->ModalResult == mrCancel || b->Kind() == ButtonKind::Cancel || b->Kind() == ButtonKind::Close ||
            cap == "Zamknij" || cap == "Anuluj" || cap == "Koniec" || cap == "Wyjdź")
        {
            b->Click();
            return true;
        }
    }
    Button* only = nullptr;
    int closing = 0;
    for (Button* b : buttons)
        if (b->ModalResult != mrNone)
        {
            ++closing;
            only = b;
        }
    if (closing == 1 && !only->OnClick && !only->GetAction())
    {
        Close();
        return true;
    }
    return false;
}

bool Form::RenderToPng(const std::string& path)
{
    QWidget* w = impl()->widget;
    w->ensurePolished();
    if (detail::describedForm(*this))
        detail::fitContents(*this);
    detail::realignTree(*this);
    QApplication::sendPostedEvents();
    const QPixmap pm = w->grab();
    return pm.save(qs(path), "PNG");
}

void Form::describeModal(ModalRecord&) const {}

}  // namespace ui
