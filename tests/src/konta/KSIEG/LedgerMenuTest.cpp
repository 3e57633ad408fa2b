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
