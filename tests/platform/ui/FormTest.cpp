#include "TestHook.h"

#include "ui/Action.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/Timer.h"
#include "ui/UserInput.h"

#include "core/Exception.h"

#include <gtest/gtest.h>
#include <memory>

using namespace ui;

namespace {

// A dialog with an edit in a panel, a second edit in a frame, and OK/Cancel buttons.
class Dialog : public Form {
public:
    Edit* edFirst;
    Edit* edSecond;
    Button* bbOk;
    Button* bbCancel;
    Frame* frame;

    explicit Dialog(Component* owner = nullptr) : Form(owner)
    {
        SetName("Dialog");
        SetCaption("Okno próbne");
        SetClientSize(300, 200);
        auto* top = new Panel(this, this);
        top->SetName("paTop");
        top->SetHeight(50);
        top->SetAlign(Align::Top);
        edFirst = new Edit(this, top);
        edFirst->SetName("edFirst");
        edFirst->SetBounds(8, 8, 120, 21);
        frame = new Frame(this);
        frame->SetName("frInner");
        frame->SetHeight(40);
        frame->PlaceInto(this, Align::Top);
        edSecond = new Edit(this, frame);
        edSecond->SetName("edSecond");
        edSecond->SetBounds(8, 8, 120, 21);
        bbOk = new Button(this, this);
        bbOk->SetName("bbOk");
        bbOk->SetKind(ButtonKind::OK);
        bbOk->SetBounds(60, 160, 90, 27);
        bbCancel = new Button(this, this);
        bbCancel->SetName("bbCancel");
        bbCancel->SetKind(ButtonKind::Cancel);
        bbCancel->SetBounds(160, 160, 90, 27);
    }
};

}  // namespace

TEST(Component, OwnerFreesAndNamesAreUniquePerOwner)
{
    auto form = std::make_unique<Form>();
    auto* a = new Edit(form.get(), form.get());
    a->SetName("_NewsFRA");
    auto* b = new Edit(form.get(), form.get());
    EXPECT_THROW(b->SetName("_newsfra"), core::Exception);
    EXPECT_EQ(form->FindComponent("_NEWSFRA"), a);
    // The same name under another owner is fine.
    Form other;
    auto* c = new Edit(&other, &other);
    EXPECT_NO_THROW(c->SetName("_NewsFRA"));
    delete a;
    EXPECT_EQ(form->FindComponent("_NewsFRA"), nullptr);
    EXPECT_EQ(form->ComponentCount(), 1);
}

TEST(Form, ModalChildAnsweredByTheHookReturnsItsResultAndReactivatesTheParent)
{
    TestHook hook;
    Dialog parent;
    int activations = 0;
    parent.OnActivate = [&](Component*) { ++activations; };
    parent.Show();
    EXPECT_EQ(activations, 1);

    hook.Answer([](Form& f) {
        auto* ed = f.Find<Edit>("edFirst");
        ASSERT_NE(ed, nullptr);
        TypeText(*ed, "Łódź");
        f.Find<Button>("bbOk")->Click();
    });
    Dialog child;
    const int r = child.ShowModal();
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(child.edFirst->Text(), "Łódź");
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(Screen::ActiveForm(), &parent);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].formName, "Dialog");
    EXPECT_EQ(hook.Shown()[0].caption, "Okno próbne");
    EXPECT_EQ(hook.Shown()[0].result, mrOk);
    EXPECT_FALSE(child.IsVisibleWindow());
    parent.Hide();
}

// A window shown while a modal one is open (a tool window, as the calculator over a print
// preview) takes its clicks though Qt blocks the windows under a modal one; hidden, it gives
// them back to the modal one.
TEST(Form, AWindowShownAboveAModalOneTakesItsClicks)
{
    TestHook hook;
    int clicks = 0;
    hook.Answer([&](Form& modal) {
        Form tool;
        tool.SetClientSize(120, 60);
        auto* button = new Button(&tool, &tool);
        button->SetBounds(10, 10, 80, 24);
        button->OnClick = [&](Component*) { ++clicks; };
        tool.Show();
        ClickMouseAt(*button, 5, 5);
        tool.Hide();
        ClickMouseAt(*static_cast<Dialog&>(modal).bbOk, 5, 5);
    });
    Dialog d;
    EXPECT_EQ(d.ShowModal(), mrOk);
    EXPECT_EQ(clicks, 1);
}

TEST(Form, UnansweredModalFailsInsteadOfWaiting)
{
    std::vector<std::string> failures;
    ModalHook hook([&](const std::string& m) { failures.push_back(m); });
    Dialog d;
    EXPECT_EQ(d.ShowModal(), mrCancel);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Okno próbne"), std::string::npos);

    // An answer that leaves the form open is a failure as well, and does not hang.
    hook.Answer([](Form&) {});
    EXPECT_EQ(d.ShowModal(), mrCancel);
    EXPECT_EQ(failures.size(), 2u);
}

TEST(Form, CloseQueryAndClickHandlersMayKeepTheFormOpen)
{
    TestHook hook;
    Dialog d;
    int clicks = 0;
    d.bbOk->OnClick = [&](Component*) {
        // The first click is refused by validation: the result goes back to none.
        if (++clicks == 1)
            d.SetModalResult(mrNone);
    };
    hook.Answer([&](Form& f) {
        f.Find<Button>("bbOk")->Click();
        Application::instance().ProcessMessages();
        EXPECT_TRUE(f.IsVisibleWindow());
        EXPECT_EQ(f.ModalResult(), mrNone);
        f.Find<Button>("bbOk")->Click();
    });
    EXPECT_EQ(d.ShowModal(), mrOk);
    EXPECT_EQ(clicks, 2);

    // A refusing close query keeps a shown form open; OnClose may free or keep it.
    bool allow = false;
    d.OnCloseQuery = [&](Component*, bool& can) { can = allow; };
    d.Show();
    d.Close();
    EXPECT_TRUE(d.IsVisibleWindow());
    allow = true;
    d.Close();
    EXPECT_FALSE(d.IsVisibleWindow());
}

TEST(Form, ClosingAndOpeningAnotherModalInOneHandlerGivesCancel)
{
    TestHook hook;
    Dialog first;
    Dialog second;
    first.bbOk->OnClick = [&](Component*) {
        first.Close();
        second.ShowModal();
    };
    hook.Answer([](Form& f) { f.Find<Button>("bbOk")->Click(); });
    hook.AnswerResult(mrYes);
    EXPECT_EQ(first.ShowModal(), mrCancel);
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].result, mrYes);
}

TEST(Form, EnterMovesThroughPanelsAndFramesAndWraps)
{
    Dialog d;
    d.EnterAsTab = true;
    d.bbOk->Default = false;
    d.Show();
    d.edFirst->SetFocus();
    SendKey(d, VK_RETURN);
    EXPECT_EQ(d.ActiveControl(), d.edSecond);
    SendKey(d, VK_RETURN);
    EXPECT_EQ(d.ActiveControl(), d.bbOk);
    SendKey(d, VK_TAB);
    EXPECT_EQ(d.ActiveControl(), d.bbCancel);
    SendKey(d, VK_TAB);
    EXPECT_EQ(d.ActiveControl(), d.edFirst);
    SendKey(d, VK_TAB, ssShift);
    EXPECT_EQ(d.ActiveControl(), d.bbCancel);
    // Enter in an edit inserted nothing.
    EXPECT_EQ(d.edFirst->Text(), "");
    d.Hide();
}

TEST(Form, FrameEnterAndExitFollowTheFocus)
{
    Dialog d;
    std::vector<std::string> log;
    d.frame->OnEnter = [&](Component*) { log.push_back("enter"); };
    d.frame->OnExit = [&](Component*) { log.push_back("exit"); };
    d.Show();
    d.edFirst->SetFocus();
    d.edSecond->SetFocus();
    d.bbOk->SetFocus();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
    d.Hide();
}

TEST(Form, AnExitThatTakesTheFocusBackStopsTheMove)
{
    // The first field refuses a value and keeps the focus: the second is neither entered nor
    // left, and the first is not entered again.
    Dialog d;
    std::vector<std::string> log;
    d.edFirst->OnExit = [&](Component*) {
        log.push_back("exit first");
        d.edFirst->SetFocus();
    };
    d.edSecond->OnEnter = [&](Component*) { log.push_back("enter second"); };
    d.edSecond->OnExit = [&](Component*) { log.push_back("exit second"); };
    d.edFirst->OnEnter = [&](Component*) { log.push_back("enter first"); };
    d.Show();
    d.edFirst->SetFocus();
    log.clear();
    d.edSecond->SetFocus();
    EXPECT_EQ(d.ActiveControl(), d.edFirst);
    EXPECT_EQ(log, std::vector<std::string>{"exit first"});
    // An exit that sends the focus on to a third control enters that one.
    d.edFirst->OnExit = [&](Component*) {
        log.push_back("exit first");
        d.bbOk->SetFocus();
    };
    log.clear();
    d.edSecond->SetFocus();
    EXPECT_EQ(d.ActiveControl(), d.bbOk);
    EXPECT_EQ(log, std::vector<std::string>{"exit first"});
    d.Hide();
}

TEST(Form, KeyPreviewSwallowsAndReplacesKeys)
{
    Dialog d;
    d.KeyPreview = true;
    d.OnKeyPress = [](Component*, char32_t& key) {
        if (key == U'x')
            key = 0;  // swallowed
        else if (key == U'ą')
            key = U'Ą';
    };
    std::vector<int> downs;
    d.OnKeyDown = [&](Component*, int& key, ShiftState) {
        downs.push_back(key);
        if (key == VK_F2)
            key = 0;
    };
    d.Show();
    d.edFirst->SetFocus();
    TypeText(d, "axą");
    EXPECT_EQ(d.edFirst->Text(), "aĄ");
    SendKey(d, VK_F2);
    EXPECT_EQ(downs.back(), VK_F2);
    d.Hide();
}

TEST(Form, EscClicksCancelAndEnterClicksDefault)
{
    TestHook hook;
    hook.Answer([](Form& f) {
        f.Find<Edit>("edFirst")->SetFocus();
        SendKey(f, VK_ESCAPE);
    });
    hook.Answer([](Form& f) {
        f.Find<Edit>("edFirst")->SetFocus();
        SendKey(f, VK_RETURN);
    });
    Dialog d;
    EXPECT_EQ(d.ShowModal(), mrCancel);
    EXPECT_EQ(d.ShowModal(), mrOk);  // a dialog object is shown more than once
}

TEST(Form, DefaultButtonTakesEnterBeforeTheMoveToTheNextControl)
{
    TestHook hook;
    hook.Answer([](Form& f) {
        f.Find<Edit>("edSecond")->SetFocus();
        SendKey(f, VK_RETURN);
    });
    Dialog d;
    d.EnterAsTab = true;
    EXPECT_EQ(d.ShowModal(), mrOk);
}

TEST(Form, FrameSetsTheModalResultOfItsForm)
{
    TestHook hook;
    Dialog d;
    auto* b = new Button(&d, d.frame);
    b->SetName("btInFrame");
    b->ModalResult = 3;  // a custom result closes the form too
    hook.Answer([](Form& f) { f.Find<Button>("btInFrame")->Click(); });
    EXPECT_EQ(d.ShowModal(), 3);
}

TEST(Form, FramesMoveBetweenParentsAndAlign)
{
    Form host;
    host.SetClientSize(400, 300);
    auto* left = new Panel(&host, &host);
    left->SetWidth(150);
    left->SetAlign(Align::Left);
    auto* right = new Panel(&host, &host);
    right->SetAlign(Align::Client);
    auto* f = new Frame(&host);
    f->SetHeight(60);
    f->PlaceInto(left, Align::Top);
    host.Show();
    EXPECT_EQ(f->Parent(), left);
    EXPECT_EQ(f->Width(), left->ClientWidth());
    f->SetParent(nullptr);
    EXPECT_EQ(left->ControlCount(), 0);
    f->PlaceInto(right, Align::Bottom);
    EXPECT_EQ(f->Parent(), right);
    EXPECT_EQ(f->Top() + f->Height(), right->ClientHeight() + (right->Height() - right->ClientHeight()) / 2);
    // Destroying the parent destroys the frame.
    delete right;
    EXPECT_EQ(host.FindComponent(""), nullptr);
    EXPECT_EQ(host.ComponentCount(), 1);
    host.Hide();
}

TEST(Form, HandlerExceptionsReachTheApplicationHandler)
{
    Dialog d;
    std::string seen;
    Application::instance().OnException = [&](Component* sender, std::exception_ptr e) {
        try
        {
            std::rethrow_exception(e);
        }
        catch (const core::Exception& ex)
        {
            seen = sender->Name() + ": " + ex.message();
        }
    };
    d.bbCancel->OnClick = [](Component*) { throw core::Exception("Błąd zapisu"); };
    d.Show();
    ClickMouse(*d.bbCancel);
    EXPECT_EQ(seen, "bbCancel: Błąd zapisu");
    Application::instance().OnException = nullptr;

    // Without a handler the error is shown in a message box.
    TestHook hook;
    hook.AnswerResult(IDOK);
    ClickMouse(*d.bbCancel);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Błąd !");
    EXPECT_EQ(hook.Shown()[0].text, "Błąd zapisu");
    d.Hide();
}

TEST(Form, ShortcutsRunActions)
{
    Dialog d;
    auto* list = new ActionList(&d);
    auto* ac = new Action(list);
    ac->SetShortCut(VK_F5);
    int runs = 0;
    ac->OnExecute = [&](Component*) { ++runs; };
    auto* alt = new Action(list);
    alt->SetShortCut(TextToShortCut("Alt+X"));
    alt->OnExecute = [&](Component*) { runs += 10; };
    d.Show();
    d.edFirst->SetFocus();
    SendKey(d, VK_F5);
    SendKey(d, 'X', ssAlt);
    EXPECT_EQ(runs, 11);
    ac->SetVisible(false);  // hidden by rights: the key does nothing
    SendKey(d, VK_F5);
    EXPECT_EQ(runs, 11);
    d.Hide();
}

TEST(Screen, CursorGuardRestoresOnce)
{
    EXPECT_EQ(Screen::Cursor(), crDefault);
    {
        CursorGuard g(crSQLWait);
        EXPECT_EQ(Screen::Cursor(), crSQLWait);
        g.Restore();
        Screen::SetCursor(crHandPoint);
    }
    EXPECT_EQ(Screen::Cursor(), crHandPoint);  // the restored guard does not touch it again
    Screen::SetCursor(crDefault);
    Clipboard::SetAsText("Zażółć");
    EXPECT_EQ(Clipboard::AsText(), "Zażółć");
    BusyGuard first("import");
    BusyGuard second("import");
    EXPECT_TRUE(first.Acquired());
    EXPECT_FALSE(second.Acquired());
}

namespace {

// A base edit form with its own virtual operations, as the base forms have.
class BaseEditForm : public Form {
public:
    Button* bbWrite;
    Button* bbCancel;
    explicit BaseEditForm(Component* owner = nullptr) : Form(owner)
    {
        SetName("T_FEDITONE");
        bbWrite = new Button(this, this);
        bbWrite->SetName("bbWrite");
        bbWrite->SetCaption("Zapisz");
        bbWrite->OnClick = [this](Component*) { bbWriteClick(); };
        bbCancel = new Button(this, this);
        bbCancel->SetName("bbCancel");
        bbCancel->SetKind(ButtonKind::Cancel);
        bbCancel->SetCaption("Anuluj");
    }
    virtual bool save() { return true; }
    virtual void bbWriteClick()
    {
        if (save())
            SetModalResult(mrOk);
    }
};

class DerivedForm : public BaseEditForm {
public:
    int saves = 0;
    using BaseEditForm::BaseEditForm;
    bool save() override { return ++saves > 1; }  // the first save is refused
};

}  // namespace

TEST(Form, DerivedFormsReplaceOperationsAndHandlersAreSwappedAtRunTime)
{
    TestHook hook;
    DerivedForm f;
    hook.Answer([](Form& form) {
        form.Find<Button>("bbWrite")->Click();
        Application::instance().ProcessMessages();
        form.Find<Button>("bbWrite")->Click();
    });
    EXPECT_EQ(f.ShowModal(), mrOk);
    EXPECT_EQ(f.saves, 2);

    // A handler is rerouted and later restored.
    NotifyEvent saved = f.bbWrite->OnClick;
    bool rerouted = false;
    f.bbWrite->OnClick = [&](Component*) {
        rerouted = true;
        f.SetModalResult(mrCancel);
    };
    hook.Answer([](Form& form) { form.Find<Button>("bbWrite")->Click(); });
    EXPECT_EQ(f.ShowModal(), mrCancel);
    EXPECT_TRUE(rerouted);
    f.bbWrite->OnClick = saved;
    hook.Answer([](Form& form) { form.Find<Button>("bbWrite")->Click(); });
    EXPECT_EQ(f.ShowModal(), mrOk);
    EXPECT_EQ(f.saves, 3);
}

TEST(Form, WithoutAHookAnOffscreenModalWaitsForThePersonAsOnAScreen)
{
    // Offscreen alone arms nothing: the form waits until closed, here by a timer standing
    // in for the person, and the program goes on (no abort).
    ASSERT_EQ(ui::ModalHook::current(), nullptr);
    ui::Form f;
    f.SetCaption("Okno bez odpowiedzi testu");
    ui::Timer t(&f);
    t.SetInterval(50);
    int ticks = 0;
    t.OnTimer = [&](ui::Component*) {
        if (++ticks == 2)
            f.SetModalResult(ui::mrYes);
    };
    t.SetEnabled(true);
    EXPECT_EQ(f.ShowModal(), ui::mrYes);
    EXPECT_EQ(ticks, 2);
}
