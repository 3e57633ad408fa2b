// The settings form (what a save stores and logs, a refused value, the fee counter with its
// right, question and lower bound) and the database statistics, over a real database.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PROGMAIN/TStatystyki.h"
#include "PROGMAIN/T_UstawieniaFRM.h"
#include "ProgramDb.h"
#include "components/NumEdit.h"
#include "core/Files.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/SystemInfo.h"
#include "core/IniFile.h"
#include "ui/CheckBox.h"
#include "ui/Label.h"

namespace {

// Runs the settings form and the statistics window over a real database and checks three places
// after each step: the controls, the settings file and the tables. Form tests queue their steps
// with inside(), then queue answers for the boxes those steps will open, and call ShowModal()
// last, which uses the answers up in that order. logRows() and generator() read the log and the
// fee counter directly, so a refused or declined action can be shown to have changed nothing.
struct SettingsForm : ProgramDb {
    long long logRows(const std::string& text)
    {
        return db.scalar("select count(*) from LZ_LOG where ID_SYSTEMU = 512 and KOD_OPERACJI = 25 and OPIS = '" +
                         text + "'")
            .toInt64();
    }
    // A step of 0 returns the current value and does not use up a number.
    long long generator() { return db.scalar("select gen_id(GEN_ID_UNO, 0) from rdb$database").toInt64(); }
    // Queues the steps run inside the form's next modal showing; the boxes the steps
    // open are answered by what the test queues after this.
    void inside(T_UstawieniaFRM& f, std::function<void(T_UstawieniaFRM&)> steps)
    {
        // The form is captured by reference and must outlive its ShowModal(), while the steps are
        // copied because the caller's function object may be gone by then.
        hook.Answer([&f, steps](ui::Form&) {
            steps(f);
            // If the steps did not close the form, it is ended with mrAbort. A test can so tell a
            // refused save, which keeps the form open, from a successful one, which gives mrOk.
            if (f.ModalResult() == ui::mrNone)
                f.SetModalResult(ui::mrAbort);
        });
    }
};

}  // namespace

TEST_F(SettingsForm, ASaveStoresTheSwitchesAsTAKOrNIEAndIsLoggedARefusedValueKeepsTheFormOpen)
{
    // Neither "tak" nor "Tak" counts as switched on; the two spellings let the test see which
    // values a save rewrites.
    std::ofstream(settings) << "[PLIKI]\r\nZapisDoKolejki=tak\r\nEdycjaWzorca=Tak\r\nKodWyciagu=5\r\n";
    loginWith({});
    T_UstawieniaFRM f;
    inside(f, [](T_UstawieniaFRM& x) {
        EXPECT_FALSE(x.cbZapisKolejki->Checked()) << "\"tak\" is not on";
        EXPECT_FALSE(x.edSciezkaKolejki->Enabled());
        x.cbZapisKolejki->Click();
        EXPECT_TRUE(x.edSciezkaKolejki->Enabled());
        x.edKodWyc->SetCaption("siedem");
        x.bbWrite->Click();
    });
    hook.AnswerResult(ui::mrOk);  // the "Błędne dane" box
    EXPECT_EQ(f.ShowModal(), ui::mrAbort);
    EXPECT_EQ(hook.Shown().back().caption, "Błędne dane");
    // The refused code stops the whole save: the switch ticked in the same showing is not stored
    // and the hand-written spelling stays.
    EXPECT_EQ(core::IniFile(settings.string()).readString("PLIKI", "ZapisDoKolejki", ""), "tak");
    EXPECT_EQ(logRows("Ustawienia programu"), 0);

    // The same form is shown again and the tick made in the first showing is still there, so
    // correcting the code is enough for TAK to be stored.
    inside(f, [](T_UstawieniaFRM& x) {
        x.edKodWyc->SetCaption("7");
        x.bbWrite->Click();
    });
    EXPECT_EQ(f.ShowModal(), ui::mrOk);
    const core::IniFile ini(settings.string());
    EXPECT_EQ(ini.readString("PLIKI", "ZapisDoKolejki", ""), "TAK");
    // The untouched "Tak" was read as off, so the save replaces it with NIE.
    EXPECT_EQ(ini.readString("PLIKI", "EdycjaWzorca", ""), "NIE");
    EXPECT_EQ(ini.readString("PLIKI", "KodWyciagu", ""), "7");
    EXPECT_EQ(logRows("Ustawienia programu"), 1);
}

// Both queue folders: the cash desk's (VM_KOL.DBF) and the reduced edition's. A chosen
// folder ends with the separator the file names follow.
TEST_F(SettingsForm, TheFolderDialogsSetTheQueueFoldersOnlyWhenConfirmedAndASaveStoresThem)
{
    loginWith({});
    T_UstawieniaFRM f;
    inside(f, [](T_UstawieniaFRM& x) {
        EXPECT_EQ(x.edSciezkaBazy->Caption(), (std::filesystem::path(core::programFolder()) / "").string()) << "the default";
        x.edSciezkaKolejki->SetCaption("/stara");
        x.SpeedButton1->Click();
        EXPECT_EQ(x.edSciezkaKolejki->Caption(), "/stara");
        x.SpeedButton1->Click();
        EXPECT_EQ(x.edSciezkaKolejki->Caption(), "/srv/kasa/");
        x.sbSciezkaBazy->Click();
        EXPECT_EQ(x.edSciezkaBazy->Caption(), "/srv/torv/");
        x.bbWrite->Click();
    });
    // The paths are used in the order of the three clicks above. The empty one stands for a
    // cancelled dialog and leaves "/stara" in place.
    hook.AnswerPath("");
    hook.AnswerPath("/srv/kasa");
    hook.AnswerPath("/srv/torv");
    EXPECT_EQ(f.ShowModal(), ui::mrOk);
    const core::IniFile ini(settings.string());
    EXPECT_EQ(ini.readString("PLIKI", "SciezkaBazyDanych", ""), "/srv/torv/");
    EXPECT_EQ(ini.readString("PLIKI", "SciezkaDoKolejki", ""), "/srv/kasa/");
}

TEST_F(SettingsForm, TheNextNumberNeedsTheRightAConfirmationAndANumberAboveTheStoredOnes)
{
    db.exec("insert into VM_REJESTR (LP, NUMER_GEN) values (1, 120)");
    db.exec("set generator GEN_ID_UNO to 120");
    // The number typed and "Ustaw numer" pressed; the box that follows gets `answer`.
    auto setNumber = [this](const std::string& number, int answer) {
        // A new form for each attempt makes it read the counter again, so the number it offers is
        // always the generator's value plus one.
        T_UstawieniaFRM f;
        inside(f, [&](T_UstawieniaFRM& x) {
            EXPECT_EQ(x.edNumer->Caption(), std::to_string(generator() + 1));
            x.edNumer->SetCaption(number);
            x.BitBtn2->Click();
        });
        // This answers whichever box the button opens: a refusal, or the question that a number
        // within the limits brings up.
        hook.AnswerResult(answer);
        f.ShowModal();
    };

    loginWith({{512, "VMREJ"}});
    setNumber("150", ui::mrOk);
    EXPECT_EQ(hook.Shown().back().text, "Operator nie posiada uprawnień do ustawiania numeru opłat.");
    EXPECT_EQ(generator(), 120);

    loginWith({{512, "ADM"}});
    // 120 equals the highest stored number and 5 and 0 lie below it. 32768 is above it and still
    // refused, so the accepted range has an upper end too.
    for (const char* refused : {"120", "5", "0", "32768"}) {
        setNumber(refused, ui::mrOk);
        EXPECT_EQ(hook.Shown().back().caption, "Błędne dane") << refused;
        EXPECT_EQ(generator(), 120) << refused;
    }
    setNumber("150", ui::mrNo);
    EXPECT_EQ(generator(), 120) << "the question was answered no";

    setNumber("121", ui::mrYes);
    EXPECT_EQ(hook.Shown().back().caption, "Pytanie");
    // The generator holds the last number used, so asking for 121 stores 120 and the value does
    // not move.
    EXPECT_EQ(generator(), 120) << "121 is the very next number";
    setNumber("200", ui::mrYes);
    // The stored value is one less than the number asked for: 200 gives 199, and the next step of
    // 1 yields 200.
    EXPECT_EQ(generator(), 199);
    // The two confirmed settings, 121 and 200, are logged. The refused numbers and the declined
    // 150 leave no entry.
    EXPECT_EQ(db.scalar("select count(*) from LZ_LOG where KOD_OPERACJI = 25 and OPIS starting with "
                        "'Ustawienie numeru kolejnej opłaty: '")
                  .toInt64(),
              2);
}

TEST_F(ProgramDb, StatisticsCountTheRegisterAndAreReadAgainAtEachActivation)
{
    loginWith({{512, "VMZST"}});
    TStatystyki f;
    // A new installation: no parameters text, no owner in the configuration.
    db.exec("update VK_REJESTR set PARAMS = NULL where ID_SYSTEMU = 512");
    // A reference to the live connection settings: the owner set through it below is what the next
    // activation shows.
    mng::ConnectionInfo& link = mng::Manager::getInstance().getSystemInfo()->getConnectionInfo();
    ASSERT_EQ(mng::Manager::getInstance().getSystemInfo()->getOwner(), "");
    f.OnActivate(&f);
    EXPECT_EQ(f.lbDBWersja->Caption(), "Velmora " + mng::Manager::getInstance().getProgramVersion());
    EXPECT_EQ(f.lbUser->Caption(), "(nie podano w pliku konfiguracji)");
    link.setOwner("Gmina Ełk");

    db.exec("update VK_REJESTR set PARAMS = '  parametry 512  ' where ID_SYSTEMU = 512");
    f.OnActivate(&f);
    EXPECT_EQ(f.lbUser->Caption(), "Gmina Ełk");
    EXPECT_EQ(f.lbOplaty->Caption() + f.lbNierozliczone->Caption() + f.lbRozliczenia->Caption(), "000")
        << "an empty register";
    // The parameters text is trimmed and added after a comma; with NULL, as above, the caption
    // ends at the version.
    EXPECT_EQ(f.lbDBWersja->Caption(), "Velmora " + mng::Manager::getInstance().getProgramVersion() + ", parametry 512");
    EXPECT_EQ(f.lbBaza->Caption(), db.path());

    db.exec("insert into VM_ROZL (ID_ROZL, OPERATOR, KWOTA, CNT) values (2, 'VELMORA', 10, 1)");
    db.exec("insert into VM_REJESTR (LP, NUMER_GEN, ID_ROZL) values (1, 1, 2)");
    db.exec("insert into VM_REJESTR (LP, NUMER_GEN, ID_ROZL) values (2, 2, 1)");
    db.exec("insert into VM_REJESTR (LP, NUMER_GEN) values (3, 3)");
    f.OnActivate(&f);
    EXPECT_EQ(f.lbOplaty->Caption(), "3");
    // Only LP 3 has no settlement. LP 2 refers to settlement 1, which makes it settled but does
    // not add to the settlements counted, so that label shows 1 for settlement 2 alone.
    EXPECT_EQ(f.lbNierozliczone->Caption(), "1");
    EXPECT_EQ(f.lbRozliczenia->Caption(), "1");
    EXPECT_EQ(f.lbFizyczne->Caption(), "0");
    EXPECT_EQ(f.lbPrawne->Caption(), "0");
}
