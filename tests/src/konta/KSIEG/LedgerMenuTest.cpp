// The ledger as the full edition composes it, over a real database: each function of the
// main window's ledger menu opens its window (the payment orders and the budget ledger say
// what is missing where the configuration names no database of theirs), and the statement
// window offers the booking of its lines only to an operator holding a booking right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KsiegDb.h"
#include "PROGMAIN/KsiegowanieWyciagu.h"
#include "PROGMAIN/MenuActions.h"
#include "PROGMAIN/Rights.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"
#include "velmora/ledger/Ksiegowosc.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "obgui/KSIEG/TFKsieguj.h"
#include "print/PreviewForm.h"
#include "swm/IdentInputerState.h"
#include "swm/Interfaces.h"
#include "swm/forms/IdentInputerMakers.h"
#include "swm/forms/TSWMFrmIdentInputer.h"
#include "swm/forms/TSWMFrmIdentInputerFull.h"
#include "ui/Edit.h"
#include "ui/UserInput.h"

namespace {

struct LedgerMenu : KsiegDb {
    LedgerMenu() { exec("INSERT INTO OB_KONTA_K (ID_ZOBOW, ID_KONTA_K) VALUES (12, 100001)"); }
    // Operator 7 logged in again holding exactly these rights, each in its own system.
    void prawa(const std::vector<rights::Prawo>& kody)
    {
        exec("delete from OP_OPFUN where KOD_OPER = 7");
        exec("insert into OP_OPFUN values (7, 9999, '$NMAM')");
        for (const rights::Prawo& p : kody)
            exec("insert into OP_OPFUN values (7, " + std::to_string(p.system) + ", '" + std::string(p.kod) + "')");
        ASSERT_TRUE(mng::ManagerDB::instance().man().login(mng::User("JAN", "haslo")));
    }
};

}  // namespace

TEST_F(LedgerMenu, EachLedgerFunctionOpensItsWindow)
{
    prawa({std::begin(rights::kPrawaKsiegowosci), std::end(rights::kPrawaKsiegowosci)});
    velmora::ledger::Ksiegowosc ksiegowosc;
    struct Case {
        const char* action;
        const char* caption;
    };
    const Case cases[] = {
        {"acKsgKsieguj", "Księgowanie"},
        {"acKsgUpomnienia", "Księgowanie"},
        {"acKsgTytuly", "Księgowanie"},
        {"acKsgNoweKonto", "Zakładanie konta wymiarowego"},
        {"acKsgEdycjaKonta", "Edycja konta wymiarowego"},
        {"acKsgWlasciciele", "Edycja konta wymiarowego"},
        {"acKsgKontaKsg", "Edycja konta wymiarowego"},
        {"acKsgHipoteki", "Edycja konta wymiarowego"},
        {"acKsgKarta", "Księgowanie"},
        {"acKsgKontaSystemow", "Konta wymiarowe wszystkich systemów"},
        {"acKsgKalkulator", "Kalkulator odsetek"},
        {"acKsgStopy", "Zakładanie i edycja słowników stóp procentowych"},
        {"acKsgZobowiazania", "Słownik zobowiązań"},
        {"acKsgOkres", "Zamykanie okresu sprawozdawczego"},
        // Systems of their own: without them in the configuration the operator is told so.
        // Without system 27 in the configuration: a warning, not the program-error box.
        {"acKsgPrzelewy", "Polecenia przelewu"},
        {"acKsgDekretacja", "Księga budżetowa"},
        {"acKsgKontrahenci", "Księga budżetowa"},
        {"acKsgPlanKont", "Księga budżetowa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const menu::Handler* otworz = menu::find(c.action);
        ASSERT_NE(otworz, nullptr);
        // A hook of its own: every window shown is recorded and cancelled.
        std::vector<std::string> captions;
        ui::ModalHook h([&captions](const std::string& m) { captions.push_back("? " + m); });
        for (int i = 0; i < 4; ++i)
            h.Answer([&captions](ui::Form& f) {
                captions.push_back(f.Caption());
                f.SetModalResult(ui::mrCancel);
            });
        try {
            (*otworz)();
        } catch (const std::exception& e) {
            captions.push_back(std::string("! ") + e.what());
        }
        ASSERT_FALSE(captions.empty());
        EXPECT_EQ(captions.front(), c.caption);
    }
}

// "Karta konta": the account typed in the posting window's number entry gives its card in
// the preview, with the postings and arrears of the account read for it.
TEST_F(LedgerMenu, TheAccountCardOfATypedAccountIsPreviewed)
{
    ksg(1, 'P', "120.00", "2011-03-01");
    ksg(2, 'W', "20.00", "2011-03-10");
    prawa({std::begin(rights::kPrawaKsiegowosci), std::end(rights::kPrawaKsiegowosci)});
    velmora::ledger::Ksiegowosc ksiegowosc;
    std::vector<std::string> errors;
    ui::ModalHook h([&errors](const std::string& m) { errors.push_back(m); });
    std::string caption;
    std::size_t pages = 0;
    h.Answer([&](ui::Form& f) {
        auto* w = dynamic_cast<obgui::TFKsieguj*>(&f);
        ASSERT_NE(w, nullptr) << f.Caption();
        w->m_WyborKontaFR->setSystem(mng::SysID(8));
        ui::Edit& nr = *w->m_WyborKontaFR->inputer().frame()->input()->identEdit();
        ui::SendKey(nr, 'A', ui::ssCtrl);  // the last account's number, if shown, is typed over
        ui::TypeText(nr, "77");
        ui::SendKey(nr, ui::VK_RETURN);
        if (f.ModalResult() == 0)
            f.SetModalResult(ui::mrCancel);
    });
    h.Answer([&](ui::Form& f) {
        caption = f.Caption();
        if (auto* p = dynamic_cast<prn::PreviewForm*>(&f))
            pages = p->Pages().Pages.size();
        f.SetModalResult(ui::mrCancel);
    });
    (*menu::find("acKsgKarta"))();
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const ui::ModalRecord& r : h.Shown())
        EXPECT_NE(r.formName, "MessageDlg") << r.caption << ": " << r.text;
    EXPECT_EQ(caption, "Podgląd wydruku Karta konta");
    EXPECT_GT(pages, 0u);
}

TEST_F(LedgerMenu, TheStatementsBookingIsOfferedToAHolderOfABookingRight)
{
    velmora::ledger::Ksiegowosc ksiegowosc;
    const wyciagi::Ksiegowanie* k = wyciagi::ksiegowanie();
    ASSERT_NE(k, nullptr);
    prawa({rights::OBKSG, rights::OBADM, rights::PRZDO, rights::TLTL});
    EXPECT_FALSE(k->dostepne());
    for (const rights::Prawo& p : {rights::VXLOB, rights::VXLTL, rights::VXLVM}) {
        prawa({p});
        EXPECT_TRUE(k->dostepne()) << p.kod;
    }
}
