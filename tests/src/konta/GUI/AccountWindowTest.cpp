// The base of the ledger's windows on one account, created offscreen over a real embedded
// database: an account chosen in the frame (typed or scanned) opens its system and loads;
// the frame's account compared with the loaded one; the editor's scanner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../LedgerDb.h"
#include "core/Exception.h"
#include "konta/EDYCJA/MODEL/TDM_INTF.h"
#include "obgui/GUI/T_FWbKonta.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "obgui/GUI/WBObserver.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TObConfig.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Panel.h"
#include "swm/IdentInputerState.h"
#include "swm/Interfaces.h"
#include "swm/forms/IdentInputerMakers.h"
#include "swm/forms/TSWMFrmIdentInputer.h"
#include "swm/forms/TSWMFrmIdentInputerFull.h"
#include "ui/UserInput.h"

namespace {

// The identifier input of the ledger's systems as far as the window needs it: a typed
// number is the account.
class NumberInput : public swm::TSWMFrmIdentInputer {
public:
    explicit NumberInput(mng::SysID system) : system_(system) {}
    // The four navigation calls answer with account -1, so the only way to a real account is
    // findKontoID, which passes on what getKontoID reads from the input.
    swm::KontoID firstKontoID() override { return swm::KontoID(system_, -1); }
    swm::KontoID priorKontoID(const swm::KontoID&) override { return swm::KontoID(system_, -1); }
    swm::KontoID nextKontoID(const swm::KontoID&) override { return swm::KontoID(system_, -1); }
    swm::KontoID lastKontoID() override { return swm::KontoID(system_, -1); }
    swm::KontoID findKontoID() override { return getKontoID(); }
    mng::SysID getSysID() const override { return system_; }

private:
    mng::SysID system_;
};

swm::TSWMFrmIdentInputer* makeNumberInput(mng::SysID system) { return new NumberInput(system); }

class TestWindow : public obgui::T_FWbKonta {
public:
    using obgui::T_FWbKonta::T_FWbKonta;
    // The account is recorded before the possible throw, so a load that fails still leaves its
    // entry in loaded.
    void accountLoaded() override
    {
        loaded.push_back(currentAccount());
        if (fail)
            throw core::Exception("Brak konta w rejestrze");
    }
    std::vector<int> loaded;
    bool fail = false;
};

// Only system 8 gets a register row here, with accounts 77 and 125. Systems 33 and 39 receive just
// an input maker, enough for the frame to be switched to them but not a register entry of their
// own.
struct AccountWindow : LedgerDb {
    AccountWindow()
    {
        exec("INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) VALUES (8, 'OBLIGON', "
             "'Księgowość zobowiązań', '000001', 2026)");
        exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) VALUES (8, 77)");
        exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) VALUES (8, 125)");
        // The configuration is reached through a static call and can carry an id over from an
        // earlier test. Zeroing it means that a later 8 proves the window opened the system.
        konta::TObConfig::instance(mng::SysID(8)).Rejestr.ID_SYSTEMU = mng::SysID(0);
        for (int s : {8, 33, 39})
            swm::setIdentInputerMaker(mng::SysID(s), &makeNumberInput);
        // The pane keeps its last account in the registry: not the operator's here.
        swm::setIdentInputerStateWriter([](mng::SysID, const mng::EntityID&, mng::SysID) {});
    }
    ~AccountWindow() override
    {
        swm::setIdentInputerStateWriter(nullptr);
        // The makers are held outside the fixture, so the test ones must be taken out. The
        // clearing comes before registerIdentInputerMakers; in the reverse order it would wipe any
        // maker that call had set for 8, 33 or 39.
        for (int s : {8, 33, 39})
            swm::setIdentInputerMaker(mng::SysID(s), nullptr);
        swm::registerIdentInputerMakers();
        fkdict::SlZob::zwolnij();
        fkdict::SlRejestr::zwolnij();
    }

    // Walks from the window through the frame to the edit of the current input. The pointers are
    // followed unchecked, so a system's input must already be in place. The tests ask for it again
    // at each use instead of keeping the reference across a change of system.
    static ui::Edit& input(obgui::T_FWbKonta& w)
    {
        return *w.m_WyborKontaFR->inputer().frame()->input()->identEdit();
    }
    static int paneSystem(obgui::T_FWbKonta& w)
    {
        return w.m_WyborKontaFR->inputer().frame()->selectedSystem().getID();
    }
    // The window shown (not modally) in number entry on system 8.
    std::unique_ptr<TestWindow> shown()
    {
        auto w = std::make_unique<TestWindow>(nullptr);
        // The handler captures the fixture, which outlives the window because the window is a
        // local of the test body.
        w->setOnSelect([this](ui::Component* sender) { selectedBy.push_back(sender); });
        w->Show();
        w->showNumberEntry();
        // The system is chosen before the focus is set, so the focus goes to the input that
        // belongs to system 8.
        w->m_WyborKontaFR->setSystem(mng::SysID(8));
        w->m_WyborKontaFR->focusInput();
        return w;
    }

    std::vector<ui::Component*> selectedBy;
};

}  // namespace

TEST_F(AccountWindow, ATypedAccountOpensItsSystemLoadsAndFiresOnSelect)
{
    auto w = shown();
    EXPECT_TRUE(w->paNrKonta->Visible());
    EXPECT_FALSE(w->paMain->Visible());
    ui::TypeText(input(*w), "77");
    ui::SendKey(input(*w), ui::VK_RETURN);

    EXPECT_EQ(w->loaded, std::vector<int>{77});
    EXPECT_EQ(w->currentSystem(), 8);
    // The constructor left 0 here, so the 8 was written while the account was being opened.
    EXPECT_EQ(konta::TObConfig::instance(mng::SysID(8)).Rejestr.ID_SYSTEMU, mng::SysID(8));
    ASSERT_EQ(selectedBy.size(), 1u);
    // The sender passed to the handler is the account frame, not the window itself.
    EXPECT_EQ(selectedBy[0], w->m_WyborKontaFR);
    EXPECT_TRUE(w->paMain->Visible());
    EXPECT_TRUE(w->paDaneKonta->Visible());
    EXPECT_FALSE(w->paNrKonta->Visible());
}

TEST_F(AccountWindow, AFailedLoadIsTheOpeningErrorNamingTheAccount)
{
    auto w = shown();
    w->fail = true;
    try {
        // Called directly, without typing, so that the exception reaches the test instead of
        // passing through key handling.
        w->onSelect(mng::EntityID(mng::SysID(8), 77));
        // FAIL returns from the test and does not throw, so the catch below cannot swallow it.
        FAIL() << "no error";
    } catch (const mng::VKEDefault& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas otwierania konta wymiarowego!");
        // The details keep the text of the inner exception and add the call with its arguments on
        // a new, indented line: system 8, account 77.
        EXPECT_EQ(e.getDetails(), "Brak konta w rejestrze\r\n\tT_WbKonta::onSelect( entity_id(8,77) );");
        EXPECT_EQ(e.getSourceFile(), "konta\\FWbKonta");
        EXPECT_EQ(e.getFunction(), "T_FWbKonta::onSelect");
    }
    // The select handler is fired only after a successful load; a failed one leaves it uncalled.
    EXPECT_TRUE(selectedBy.empty());
}

TEST_F(AccountWindow, TheFrameNamesTheLoadedAccountOnlyWithBothIdsEqual)
{
    auto w = shown();
    EXPECT_TRUE(w->isSameAccount());  // nothing loaded yet
    w->onSelect(mng::EntityID(mng::SysID(8), 77));
    struct Case {
        int system;
        int account;
        bool same;
    };
    // With 8/77 loaded, 8/78 differs in the account alone and 33/77 in the system alone; either
    // difference is enough for a mismatch. The observer's canLeave gives the same answer as the
    // window in all three cases.
    for (const Case& c : {Case{8, 77, true}, Case{8, 78, false}, Case{33, 77, false}}) {
        SCOPED_TRACE(std::to_string(c.system) + "/" + std::to_string(c.account));
        w->m_WyborKontaFR->setIdKW(konta::TIdKW(c.system, c.account));
        EXPECT_EQ(w->isSameAccount(), c.same);
        EXPECT_EQ(w->observer().canLeave(), c.same);
    }
    // The frame still names 33/77 from the last case, which was a mismatch. The answer turns to
    // true only because bbWrite is now the active control.
    w->SetActiveControl(w->bbWrite);
    EXPECT_TRUE(w->isSameAccount());  // Close is on its way
}

TEST_F(AccountWindow, AScanThenEnterLoadsTheScannedAccountAndTheEnterIsSwallowed)
{
    auto w = shown();
    w->m_WyborKontaFR->setSystem(mng::SysID(39));
    // The code carries the system in its first part and the account in its third: 8 and 77. The
    // frame stands on 39, so reaching 8 later must come from the code. After the closing dollar
    // sign the account is only pending: nothing is loaded and none of the characters stay in the
    // input.
    ui::TypeText(input(*w), "$8-3-77-AB-5$");
    EXPECT_TRUE(w->loaded.empty());
    EXPECT_EQ(input(*w).Caption(), "");
    EXPECT_EQ(w->observer().pendingText(), "77");

    // This Enter hands the pending 77 over. If it also reached the input as an ordinary Enter, the
    // account would be chosen twice and selectedBy would hold two entries.
    ui::SendKey(input(*w), ui::VK_RETURN);
    EXPECT_EQ(w->loaded, std::vector<int>{77});
    EXPECT_EQ(w->currentSystem(), 8);
    EXPECT_EQ(paneSystem(*w), 8);
    EXPECT_EQ(selectedBy.size(), 1u);  // the Enter did not choose a second time
    EXPECT_EQ(w->observer().pendingText(), "");

    // Any key after a scan hands it over and is dropped, also from another system's input.
    w->m_WyborKontaFR->setSystem(mng::SysID(33));
    // The trailing x plays the part of the Enter above. It triggers the load of 125 and is
    // dropped, so the caption is 125 and not 125x, and the frame moves from 33 to 8.
    ui::TypeText(input(*w), "$8-3-125-AB-5$x");
    EXPECT_EQ(paneSystem(*w), 8);
    EXPECT_EQ((w->loaded), (std::vector<int>{77, 125}));
    EXPECT_EQ(input(*w).Caption(), "125");
}

TEST_F(AccountWindow, AWindowOnAGivenDataModuleNeverShowsTheAccountPanel)
{
    // Declared before the window, so it is destroyed after it; the window works on a plain pointer
    // to this module.
    std::unique_ptr<TDM_INTF> dm(createDataModule());
    TestWindow w(dm.get(), nullptr);
    w.Show();
    w.onSelect(mng::EntityID(mng::SysID(8), 125));
    EXPECT_TRUE(w.paMain->Visible());
    // In the typed-account test, where no module is given, the same panel becomes visible after
    // the load.
    EXPECT_FALSE(w.paDaneKonta->Visible());
    EXPECT_EQ(w.loaded, std::vector<int>{125});
}

TEST_F(AccountWindow, TheFrameGivesTheAccountItWasSetOrNone)
{
    auto w = shown();
    w->m_WyborKontaFR->setIdKW(konta::TIdKW(8, 125));
    EXPECT_EQ(paneSystem(*w), 8);
    EXPECT_EQ(input(*w).Caption(), "125");
    EXPECT_EQ(w->m_WyborKontaFR->getIdKW(), konta::TIdKW(8, 125));
    // Empty, partly numeric and negative texts all give the pair -1/-1. The leading digits of 12a
    // are not taken as 12, and the system is dropped too although the frame still stands on 8.
    for (const char* text : {"", "12a", "-3"}) {
        input(*w).SetCaption(text);
        EXPECT_EQ(w->m_WyborKontaFR->getIdKW(), konta::TIdKW(-1, -1)) << text;
    }
}

namespace {

// Stands in for the search form behind both observer templates, which need only these two methods
// from it. Each method records its argument, so a test can tell which one was called and with
// what.
struct SearchDouble {
    void onSelect(const konta::TIdKW& id) { chosen.push_back(id); }
    void addLink(const mng::EntityID& id) { links.push_back(id); }
    std::vector<konta::TIdKW> chosen;
    std::vector<mng::EntityID> links;
};

}  // namespace

TEST(AccountSearchObservers, TheEditorsScannerOpensSystem4096WhateverTheCode)
{
    SearchDouble search;
    obgui::SzuakjKWObs<SearchDouble> obs(search);
    std::string text;
    mng::SysID system;
    for (char32_t c : std::u32string(U"$8-3-77-AB-5$")) {
        char32_t key = c;
        // Every character of the code is consumed, both dollar signs included. Once the code is
        // closed, the plain 7 below is refused and left to the input.
        EXPECT_TRUE(obs.translateKey(key, text, system));
    }
    char32_t other = U'7';
    EXPECT_FALSE(obs.translateKey(other, text, system));
    ASSERT_EQ(search.chosen.size(), 1u);
    // The code names system 8, yet the search is given 4096; only the account 77 is taken from it.
    EXPECT_EQ(search.chosen[0], konta::TIdKW(4096, 77));
    EXPECT_TRUE(text.empty());

    obs.kontoSelected(mng::EntityID(mng::SysID(33), -1));
    // An account of -1 means no choice: system 33 is not passed on, and both parts become -1.
    EXPECT_EQ(search.chosen[1], konta::TIdKW(-1, -1));
    obgui::AddKWObs<SearchDouble> links(search);
    // This observer sends the same event to addLink, so the selection lands in links.
    links.kontoSelected(mng::EntityID(mng::SysID(39), 5));
    ASSERT_EQ(search.links.size(), 1u);
    EXPECT_EQ(search.links[0].getElementID(), 5);
}
