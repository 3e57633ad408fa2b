// The preset posting window: the defaults take the posting, the window opens on its account
// (loaded at once) or in number entry, and the account is remembered after it closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../LedgerDb.h"
#include "baseforms/CustomPars.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "swm/IdentInputerState.h"
#include "obgui/GUI/KsgFrm.h"
#include "obgui/GUI/T_FWbKonta.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TKsiegowanie.h"
#include "ui/Form.h"
#include "ui/Panel.h"

namespace fs = std::filesystem;

namespace {

// Shows the preset posting window against a test ledger and checks what it displayed and what it
// left behind. The fixture seeds account 125 of system 8, points the program settings at a folder
// beside the database and records each written account in saved. In both tests a callback looks at
// the window while it is shown and closes it with mrOk, and the shared CustomPars and the saved
// record are compared afterwards.
struct Saved {
    int registrySystem;
    int system;
    int account;
    int frameSystem;
};

// CustomPars is a single shared instance, so it is released before and after each test to keep one
// test's amounts and dates out of the next.
struct PresetPosting : LedgerDb {
    PresetPosting() : clock(core::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0)), override(clock)
    {
        exec("INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) VALUES (8, 'OBLIGON', "
             "'Księgowość zobowiązań', '000001', 2026)");
        exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) VALUES (8, 125)");
        folder = fs::path(db_->folder()) / "ini";
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
        obgui::CustomPars::release();
        swm::setIdentInputerStateWriter([this](mng::SysID r, const mng::EntityID& id, mng::SysID f) {
            saved.push_back({r.getID(), id.getSysID().getID(), id.getElementID(), f.getID()});
        });
    }
    ~PresetPosting() override
    {
        // The writer captured this fixture, so it must be dropped before saved is destroyed.
        swm::setIdentInputerStateWriter(nullptr);
        obgui::CustomPars::release();
        core::SetProgramSettings({});
        fkdict::SlZob::zwolnij();
        fkdict::SlRejestr::zwolnij();
    }

    // Sets no posting date, so a caller that needs one adds it with SetDataKsg.
    static konta::TKsiegowanie posting(int system, int account, core::Currency kwota)
    {
        konta::TKsiegowanie k;
        k.setIdKW(konta::TIdKW(system, account));
        k.SetKwota(kwota);
        k.SetDataWyk(core::EncodeDate(2026, 3, 2));
        k.SetUwagi("Wyciąg 12/2026");
        k.setTyp('W');
        return k;
    }

    // Declared before override, which is built from it. The fixed 10 March 2026 is also the
    // posting date expected when the posting brings none.
    core::FixedClock clock;
    core::ClockOverride override;
    fs::path folder;
    std::vector<Saved> saved;
};

}  // namespace

TEST_F(PresetPosting, APostingWithAnAccountOpensOnItAndIsRemembered)
{
    ksg::KsgFrm frm;
    frm.setForma('B');
    // Both start at values the checks reject, so a callback that did not run fails the test.
    int loadedWhileShown = 0;
    bool numberEntry = true;
    hook.Answer([&](ui::Form& f) {
        auto& w = dynamic_cast<obgui::T_FWbKonta&>(f);
        loadedWhileShown = w.currentAccount();
        // Either sign of number entry counts here, so the window passes just with the account
        // panel up and the number panel hidden.
        numberEntry = w.paNrKonta->Visible() || !w.paMain->Visible();
        f.SetModalResult(ui::mrOk);
    });
    frm.show(posting(8, 125, core::Currency::fromInt(100)));

    EXPECT_EQ(loadedWhileShown, 125);
    EXPECT_FALSE(numberEntry);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].registrySystem, 8);
    EXPECT_EQ(saved[0].system, 8);
    EXPECT_EQ(saved[0].account, 125);
    EXPECT_EQ(saved[0].frameSystem, 0);

    obgui::CustomPars& p = obgui::CustomPars::instance();
    EXPECT_EQ(p.getKwota(), core::Currency::fromInt(100));
    EXPECT_EQ(p.getOstatniaKwota(), core::Currency::fromInt(100));
    EXPECT_EQ(p.getDataWyk(), core::EncodeDate(2026, 3, 2));
    EXPECT_EQ(p.getNotes(), "Wyciąg 12/2026");
    EXPECT_EQ(p.getTyp(), 'W');
    EXPECT_EQ(p.getForma(), 'B');
    EXPECT_EQ(p.getDataKsg(), core::EncodeDate(2026, 3, 10));  // no posting date given
}

TEST_F(PresetPosting, APostingWithoutASystemOpensNumberEntryAndTheNextOverwritesTheAmount)
{
    ksg::KsgFrm frm;
    bool numberEntry = false;
    hook.Answer([&](ui::Form& f) {
        auto& w = dynamic_cast<obgui::T_FWbKonta&>(f);
        numberEntry = w.paNrKonta->Visible() && !w.paMain->Visible();
        f.SetModalResult(ui::mrOk);
    });
    konta::TKsiegowanie k = posting(0, 0, core::Currency());
    k.SetDataKsg(core::EncodeDate(2026, 3, 6));
    // A leftover 100.00 is planted first, so the zero amount of the posting has to replace it and
    // not be skipped as empty.
    obgui::CustomPars::instance().setKwota(core::Currency::fromInt(100));
    frm.show(k);

    EXPECT_TRUE(numberEntry);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].system, 0);
    // The posting carried account 0, yet -1 is remembered: no account was loaded.
    EXPECT_EQ(saved[0].account, -1);
    EXPECT_EQ(obgui::CustomPars::instance().getKwota(), core::Currency());
    EXPECT_EQ(obgui::CustomPars::instance().getDataKsg(), core::EncodeDate(2026, 3, 6));
}
