// The identifier pane offscreen: the model's observers, stepping with the keypad, loading a
// typed id, replacing the input when the system changes, the key hook that loads a scanned
// account of another system, and the last account kept for the next start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DbSchema.h"
#include "core/Exception.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/db/ManagerDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "swm/Exceptions.h"
#include "swm/IdentInputerState.h"
#include "swm/Interfaces.h"
#include "swm/forms/IdentInputer.h"
#include "swm/forms/IdentInputerMakers.h"
#include "swm/forms/TSWMFrmIdentInputer.h"
#include "swm/forms/TSWMFrmIdentInputerFull.h"
#include "ui/Action.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"
#include "ui/UserInput.h"

namespace {

// Accounts of the test systems, in ascending order.
std::map<int, std::vector<int>>& accounts()
{
    static std::map<int, std::vector<int>> a{{8, {5, 7, 9}}, {33, {5, 12}}, {39, {4}}};
    return a;
}

// An input stepping over the lists above, as a system's input steps over its table.
class ListInput : public swm::TSWMFrmIdentInputer {
public:
    explicit ListInput(mng::SysID system) : system_(system) { ++alive; }
    ~ListInput() override { --alive; }
    swm::KontoID firstKontoID() override { return at(ids().empty() ? -1 : ids().front()); }
    swm::KontoID lastKontoID() override { return at(ids().empty() ? -1 : ids().back()); }
    swm::KontoID priorKontoID(const swm::KontoID& c) override
    {
        int best = -1;
        for (int id : ids())
            if (id < c.getElementID())
                best = id;
        return at(best);
    }
    swm::KontoID nextKontoID(const swm::KontoID& c) override
    {
        for (int id : ids())
            if (id > c.getElementID())
                return at(id);
        return at(-1);
    }
    swm::KontoID findKontoID() override
    {
        const swm::KontoID typed = getKontoID();
        if (std::count(ids().begin(), ids().end(), typed.getElementID()))
            return typed;
        showNotFound();
        focusInput();
        return at(-1);
    }
    mng::SysID getSysID() const override { return system_; }

    static int alive;

private:
    const std::vector<int>& ids() { return accounts()[system_.getID()]; }
    swm::KontoID at(int id) const { return swm::KontoID(system_, id); }
    mng::SysID system_;
};

int ListInput::alive = 0;

swm::TSWMFrmIdentInputer* makeListInput(mng::SysID system) { return new ListInput(system); }

// Writes down what it is told; its answers are set by the test.
struct Log {
    std::vector<std::string> events;
    int deleted = 0;
};

class Recorder : public swm::IdentInputer::Observer {
public:
    Recorder(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~Recorder() override { ++log_.deleted; }
    void kontoSelected(const swm::KontoID& k) override
    {
        log_.events.push_back(name_ + " selected " + std::to_string(k.getSysID().getID()) + "/" +
                              std::to_string(k.getElementID()));
    }
    void inputAttached(mng::SysID s) override { log_.events.push_back(name_ + " attached " + std::to_string(s.getID())); }
    void inputDetached(mng::SysID s) override { log_.events.push_back(name_ + " detached " + std::to_string(s.getID())); }
    bool translateKey(char32_t& key, std::string& text, mng::SysID& system) override
    {
        log_.events.push_back(name_ + " key");
        if (key == U'#' && !scanText.empty()) {
            text = scanText;
            system = scanSystem;
        }
        return takeKeys || key == U'#';
    }
    bool canLeave() override
    {
        log_.events.push_back(name_ + " leave");
        return leave;
    }

    bool takeKeys = false;
    bool leave = true;
    std::string scanText;
    mng::SysID scanSystem;

private:
    Log& log_;
    std::string name_;
};

class IdentPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store_ = std::filesystem::temp_directory_path() /
                 ("velmora_identpane_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(store_);
        std::filesystem::create_directories(store_);
        ::setenv("XDG_CONFIG_HOME", store_.c_str(), 1);
        mng::Manager::getInstance().init(512, 1, (store_ / "errors_log.xml").string());
        for (int s : {1, 8, 33, 39})
            swm::setIdentInputerMaker(mng::SysID(s), &makeListInput);
        form = std::make_unique<ui::Form>();
        form->SetClientSize(420, 160);
    }
    void TearDown() override
    {
        inputer.reset();
        form.reset();
        EXPECT_EQ(ListInput::alive, 0);
        // The screens' own inputs again for the tests after these.
        for (int s : {1, 8, 33, 39})
            swm::setIdentInputerMaker(mng::SysID(s), nullptr);
        swm::registerIdentInputerMakers();
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised())
            m.done();
        std::filesystem::remove_all(store_);
    }

    // The model on the form, with one recorder.
    Recorder& make()
    {
        inputer = std::make_unique<swm::IdentInputer>(form.get(), 0, 0);
        auto* r = new Recorder(log, "A");
        inputer->addObserver(r);
        form->Show();
        return *r;
    }
    swm::TSWMFrmIdentInputerFull& pane() { return *inputer->frame(); }
    swm::TSWMFrmIdentInputer& input() { return *pane().input(); }
    ui::Edit& edit() { return *input().identEdit(); }
    ui::Action& action(const char* name) { return *input().Find<ui::Action>(name); }

    std::filesystem::path store_;
    std::unique_ptr<ui::Form> form;
    std::unique_ptr<swm::IdentInputer> inputer;
    Log log;
};

}  // namespace

TEST_F(IdentPaneTest, ObserversAreOwnedOnceKeysStopAtTheFirstTakerLeavingAsksAll)
{
    Recorder& a = make();
    inputer->addObserver(&a);  // the same pointer again: still one entry
    auto* b = new Recorder(log, "B");
    inputer->addObserver(b);
    swm::SelectIdentEvent event(inputer.get());

    a.takeKeys = b->takeKeys = true;
    char32_t key = U'x';
    std::string text;
    mng::SysID system;
    EXPECT_TRUE(event.translateKey(key, text, system));
    EXPECT_EQ(log.events, (std::vector<std::string>{"A key"}));

    log.events.clear();
    a.leave = false;
    EXPECT_FALSE(event.canLeave());
    EXPECT_EQ(log.events, (std::vector<std::string>{"A leave", "B leave"}));
    a.leave = true;
    EXPECT_TRUE(event.canLeave());

    inputer.reset();
    EXPECT_EQ(log.deleted, 2);
}

TEST_F(IdentPaneTest, KeypadStepsDisableAtTheEndsAndTheirCharactersNeverReachTheEdit)
{
    make();
    pane().setSystem(mng::SysID(8), false);

    // Prior with an empty edit shows the first id.
    ui::SendKey(edit(), ui::VK_SUBTRACT);
    EXPECT_EQ(edit().Caption(), "5");
    EXPECT_FALSE(action("aciPrior").Enabled());
    EXPECT_FALSE(action("aciFirst").Enabled());

    ui::SendKey(edit(), ui::VK_ADD);
    ui::SendKey(edit(), ui::VK_ADD);
    EXPECT_EQ(edit().Caption(), "9");
    EXPECT_TRUE(action("aciNext").Enabled());
    ui::SendKey(edit(), ui::VK_ADD);  // nothing above 9
    EXPECT_EQ(edit().Caption(), "9");
    EXPECT_FALSE(action("aciNext").Enabled());
    EXPECT_FALSE(action("aciLast").Enabled());
    ui::SendKey(edit(), ui::VK_ADD);  // disabled: still no '+' in the edit
    EXPECT_EQ(edit().Caption(), "9");

    // Ctrl with minus goes to the first; a typed id does not enable the backward steps.
    ui::SendKey(edit(), ui::VK_SUBTRACT, ui::ssCtrl);
    EXPECT_EQ(edit().Caption(), "5");
    EXPECT_FALSE(action("aciPrior").Enabled());
    EXPECT_TRUE(action("aciLast").Enabled());
    edit().SetCaption("9");
    ui::SendKey(edit(), ui::VK_SUBTRACT);
    EXPECT_EQ(edit().Caption(), "9");
    ui::SendKey(edit(), ui::VK_ADD, ui::ssCtrl);
    EXPECT_EQ(edit().Caption(), "9");
    ui::SendKey(edit(), ui::VK_SUBTRACT);
    EXPECT_EQ(edit().Caption(), "7");
    // Steps tell nobody.
    EXPECT_TRUE(std::none_of(log.events.begin(), log.events.end(),
                             [](const std::string& e) { return e.find("selected") != std::string::npos; }));
}

TEST_F(IdentPaneTest, EnterLoadsAKnownIdAndAnswersAnEmptyOrUnknownOneWithItsBox)
{
    make();
    pane().setSystem(mng::SysID(8), false);
    log.events.clear();
    ui::ModalHook hook;
    hook.AnswerResult(ui::mrOk);
    hook.AnswerResult(ui::mrOk);

    ui::SendKey(edit(), ui::VK_RETURN);
    edit().SetFocus();
    ui::TypeText(edit(), "6");
    ui::SendKey(edit(), ui::VK_RETURN);
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[0].caption, "Określanie identyfikatora konta");
    EXPECT_EQ(hook.Shown()[0].text,
              "Wyszukiwanie konta nie zostanie przeprowadzone, ponieważ nie wprowadzono żadnego identyfikatora");
    EXPECT_EQ(hook.Shown()[1].caption, "Określanie identyfikatora konta");
    EXPECT_EQ(hook.Shown()[1].text, "Nie zostało znalezione żadne konto o podanym identyfikatorze");
    EXPECT_TRUE(edit().Focused());
    // Every key (Enter, '6', Enter) went by the hook; nothing was chosen.
    EXPECT_EQ(log.events, (std::vector<std::string>{"A key", "A key", "A key"}));
    EXPECT_FALSE(pane().remembered().isDefined());

    log.events.clear();
    edit().SetCaption(" 7 ");
    ui::SendKey(edit(), ui::VK_RETURN);
    EXPECT_EQ(log.events, (std::vector<std::string>{"A key", "A selected 8/7"}));
    EXPECT_EQ(pane().remembered(), swm::KontoID(mng::SysID(8), 7));
    EXPECT_EQ(inputer->getKontoID(), swm::KontoID(mng::SysID(8), 7));
}

TEST_F(IdentPaneTest, AnotherSystemReplacesTheInputDetachingTheOldBeforeAttachingTheNew)
{
    make();
    pane().setSystem(mng::SysID(8), false);
    edit().SetCaption("7");
    if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
        form->RenderToPng(std::string(shots) + "/TSWMFrmIdentInputerFull_8.png");
    log.events.clear();

    ui::ComboBox& combo = *pane().systemCombo();
    combo.SetItemIndex(combo.Items().size() - 1);  // as the operator picks it
    pane().cbSystemChange(&combo);
    const int now = pane().selectedSystem().getID();
    if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
        form->RenderToPng(std::string(shots) + "/TSWMFrmIdentInputerFull_" + std::to_string(now) + ".png");
    ASSERT_NE(now, 8);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"A detached 8", "A attached " + std::to_string(now)}));
    EXPECT_EQ(ListInput::alive, 1);
    EXPECT_EQ(edit().Caption(), "");  // the typed text went with the old input

    // The same system again changes nothing.
    log.events.clear();
    pane().setSystem(mng::SysID(now), false);
    EXPECT_TRUE(log.events.empty());
}

// A system whose input cannot be made (its tables are not in this database) picked with the
// arrow on the closed combo: a plain message names it, and the combo and the input stay on
// the system shown, with what was typed.
TEST_F(IdentPaneTest, ASystemWhoseInputCannotBeMadeIsRefusedPlainly)
{
    make();
    pane().setSystem(mng::SysID(8), false);
    edit().SetCaption("7");
    ui::ComboBox& combo = *pane().systemCombo();
    const int at8 = combo.ItemIndex();
    ASSERT_GE(at8, 0);
    const bool down = at8 + 1 < int(combo.Items().size());
    const std::string name = combo.Items()[down ? at8 + 1 : at8 - 1];
    mng::SysID neighbour;
    const mng::Dictionary<mng::SysID> systems = swm::dictionarySysID();
    for (int i = 0; i < systems.count(); ++i)
        if (systems.textAt(i) == name)
            neighbour = systems.keyAt(i);
    ASSERT_TRUE(neighbour.isDefined());
    swm::setIdentInputerMaker(neighbour, [](mng::SysID) -> swm::TSWMFrmIdentInputer* {
        throw core::Exception("Table unknown CF_KONFIG");
    });
    log.events.clear();
    ui::ModalHook hook([](const std::string& m) { ADD_FAILURE() << m; });
    hook.AnswerResult(ui::mrOk);
    combo.SetFocus();
    ui::SendKey(combo, down ? ui::VK_DOWN : ui::VK_UP);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Konta systemu \"" + name + "\" nie są dostępne w tej bazie danych.");
    EXPECT_EQ(combo.ItemIndex(), at8);
    EXPECT_EQ(pane().selectedSystem().getID(), 8);
    EXPECT_EQ(input().getSysID().getID(), 8);
    EXPECT_EQ(edit().Caption(), "7");
    EXPECT_TRUE(log.events.empty());
    swm::setIdentInputerMaker(neighbour, nullptr);
}

TEST_F(IdentPaneTest, SetKontoIDWritesTheIdAndLockingGreysTheCombo)
{
    make();
    inputer->setKontoID(swm::KontoID(mng::SysID(33), -1), false);
    EXPECT_EQ(pane().selectedSystem().getID(), 33);
    EXPECT_EQ(edit().Caption(), "-1");
    EXPECT_FALSE(pane().remembered().isDefined());

    inputer->setSystem(mng::SysID(39), true);
    EXPECT_FALSE(pane().systemCombo()->Enabled());
    inputer->setKontoID(swm::KontoID(mng::SysID(8), 12), true);
    EXPECT_FALSE(pane().systemCombo()->Enabled());  // the lock stays
    EXPECT_EQ(edit().Caption(), "12");
    EXPECT_EQ(pane().remembered(), swm::KontoID(mng::SysID(8), 12));
    inputer->setSystem(mng::SysID(8), false);
    EXPECT_TRUE(pane().systemCombo()->Enabled());

    // A system the combo does not list takes system 8's input away and puts none in its
    // place (a window asking for a system without screens gets an empty pane, no error).
    EXPECT_NO_THROW(pane().setSystem(mng::SysID(0), false));
    EXPECT_EQ(pane().input(), nullptr);
}

TEST_F(IdentPaneTest, AScannedTextForAnotherSystemSwitchesTheComboAndLoadsAtOnce)
{
    Recorder& a = make();
    pane().setSystem(mng::SysID(39), false);
    a.scanText = "12";
    a.scanSystem = mng::SysID(33);
    edit().SetFocus();
    log.events.clear();

    ui::TypeText(edit(), "#");  // typed into system 39's input, which goes with it
    EXPECT_EQ(pane().selectedSystem().getID(), 33);
    EXPECT_EQ(edit().Caption(), "12");
    EXPECT_EQ(log.events, (std::vector<std::string>{"A key", "A detached 39", "A attached 33", "A selected 33/12"}));

    // A taken key without a text only drops the character.
    a.scanText.clear();
    ui::TypeText(edit(), "#");
    EXPECT_EQ(edit().Caption(), "12");
}

TEST_F(IdentPaneTest, TheLastAccountComesBackAtTheNextStartAndAFirstStartShowsTheCrossSystemView)
{
    make();
    EXPECT_EQ(pane().selectedSystem().getID(), 1);  // nothing stored yet

    pane().setSystem(mng::SysID(8), false);
    edit().SetCaption("7");
    ui::SendKey(edit(), ui::VK_RETURN);
    inputer.reset();

    make();
    EXPECT_EQ(pane().selectedSystem().getID(), 8);
    EXPECT_EQ(edit().Caption(), "7");
    EXPECT_EQ(inputer->getKontoID(), swm::KontoID(mng::SysID(8), 7));

    // Nothing chosen in this pane: the stored account stays as it was.
    pane().setSystem(mng::SysID(33), false);
    inputer.reset();
    const swm::IdentInputerState s = swm::loadIdentInputerState(mng::SysID(512));
    EXPECT_EQ(s.getKontoID(), swm::KontoID(mng::SysID(8), 7));
    EXPECT_EQ(s.getFrameSysID().getID(), 8);
}

TEST_F(IdentPaneTest, LeavingThePaneAsksTheObserversAndARefusalKeepsTheFocusInTheInput)
{
    Recorder& a = make();
    auto* other = new ui::Edit(form.get(), form.get());
    other->SetBounds(10, 130, 100, 24);
    pane().setSystem(mng::SysID(8), false);
    edit().SetFocus();
    ASSERT_TRUE(inputer->hasFocus());
    log.events.clear();

    a.leave = false;
    other->SetFocus();
    EXPECT_EQ(log.events, (std::vector<std::string>{"A leave"}));
    EXPECT_TRUE(edit().Focused());

    a.leave = true;
    other->SetFocus();
    EXPECT_TRUE(other->Focused());
    EXPECT_FALSE(inputer->hasFocus());
}

namespace {

// The pane with the screens' own inputs over a real database: system 8's accounts 5 and 7.
class RealPaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = std::make_unique<TestDatabase>();
        buildSchema(*db_);
        for (const char* sql : {"insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI) values (8, 5, 'A', 'Łąka')",
                                "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, UWAGI) values (8, 7, 'A', 'Dom')",
                                "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (33, 9, 'A')"})
            db_->exec(sql);
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", db_->folder().c_str(), 1);
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db_->folder()) / "errors_log.xml").string());
        connectManagerToTestLink(m, *db_);
        form = std::make_unique<ui::Form>();
        form->SetClientSize(400, 140);
    }
    void TearDown() override
    {
        inputer.reset();
        form.reset();
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
        auto& mdb = mng::ManagerDB::instance();
        while (mdb.useCount() > 0)
            mdb.done();
    }
    void shot(const std::string& name)
    {
        if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))
            form->RenderToPng(std::string(shots) + "/" + name + ".png");
    }

    static std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ui::Form> form;
    std::unique_ptr<swm::IdentInputer> inputer;
};

std::unique_ptr<TestDatabase> RealPaneTest::db_;

}  // namespace

TEST_F(RealPaneTest, TheLedgersInputStepsToTheEndsAndAnUnknownNumberKeepsTheFocus)
{
    inputer = std::make_unique<swm::IdentInputer>(form.get(), 0, 0);
    form->Show();
    EXPECT_EQ(inputer->frame()->selectedSystem().getID(), 1);
    ASSERT_NE(inputer->frame()->input(), nullptr);
    shot("TSWMFrmIdentInputerFull_system1");

    inputer->setSystem(mng::SysID(8), false);
    inputer->setFocus();
    ui::Edit& edit = *inputer->frame()->input()->identEdit();
    ui::SendKey(edit, ui::VK_ADD);  // an empty edit steps to the last
    EXPECT_EQ(edit.Caption(), "7");
    ui::SendKey(edit, ui::VK_ADD);
    EXPECT_EQ(edit.Caption(), "7");
    EXPECT_FALSE(inputer->frame()->input()->Find<ui::Action>("aciNext")->Enabled());
    ui::SendKey(edit, ui::VK_SUBTRACT);
    EXPECT_EQ(edit.Caption(), "5");
    shot("TSWMFrmIdentInputerFull_system8");

    ui::ModalHook hook;
    hook.AnswerResult(ui::mrOk);
    edit.SetCaption("9");  // an account of system 33, not of 8
    ui::SendKey(edit, ui::VK_RETURN);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Nie zostało znalezione żadne konto o podanym identyfikatorze");
    EXPECT_TRUE(edit.Focused());
    EXPECT_FALSE(inputer->frame()->remembered().isDefined());
}
