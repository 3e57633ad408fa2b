// The booking managers over the real database: the rights of the three managers, the
// liabilities posting prepared from the line and the posting window it opens, the markers
// whose number the database does not know, the links of what was posted tied to the split,
// and the factory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ImportManager/Wyciag.h"
#include "KsiegManager/KsiegMng.h"
#include "KsiegManager/KsiegPrzOBLIGCtrl.h"
#include "KsiegManager/T_KsiegPrzOBLIGFRM.h"
#include "KsiegPrzDb.h"
#include "baseforms/CustomPars.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "obgui/GUI/T_FWbKonta.h"
#include "manager/db/User.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "rdk/Master.h"
#include "ui/Button.h"
#include "ui/Types.h"
#include "utils/kyutils/TMyIni.h"

namespace {

// Stored on account 120 and set on the line as well; this match is what leads a line without
// markers to that account.
constexpr const char* kNrb = "12102010260000050200001234";

// Fixture for the managers: an operator whose rights each test sets, a line paid to account 120
// and a fixed clock for the cases that expect today's date.
class KsiegMngTest : public KsiegPrzDb {
protected:
    // Today is 10 March 2026 here, far from the line's dates in 2024, so a date taken from the
    // wrong source is noticed.
    KsiegMngTest() : clock(core::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0)), override(clock) {
        db_->runScript(std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/tests/src/KsiegManager/eprz_fixture.sql");
        exec(std::string("update VK_KONTA_W set NRB = '") + kNrb + "' where ID_KONTA_W = 120");
        exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (7, 'JAN', 'haslo', 'A')");
        // The posting window's presets live in a shared object; they are dropped here and again in
        // the destructor so that no test starts with another's values.
        obgui::CustomPars::release();
        line.setNwk(kNrb);
        line.setZnacObc("C");
        line.setTytulem("opłata za wodę");
        line.setDataWal(core::EncodeDate(2024, 4, 4));
        line.setDataKsieg(core::EncodeDate(2024, 4, 5));
        split(zl("100.00"), zl("30.00"));
    }
    ~KsiegMngTest() override {
        vxl::KsiegMngFact::zwolnij();
        rdk::LinkBufor::instance().clear();
        obgui::CustomPars::release();
    }

    // The operator logged in again holding exactly these rights of the program's system.
    void prawa(std::initializer_list<const char*> kody) {
        // The old rights go first, so a later call replaces them and doesn't add to them.
        exec("delete from OP_OPFUN where KOD_OPER = 7");
        // Granted on each call, even with an empty list, so the first test lacks the booking
        // rights alone.
        exec("insert into OP_OPFUN values (7, 9999, '$NMAM')");
        for (const char* k : kody) exec(std::string("insert into OP_OPFUN values (7, 512, '") + k + "')");
        // A fatal assertion needs a function returning void. It leaves this helper, not the test
        // that called it.
        ASSERT_TRUE(mng::ManagerDB::instance().man().login(mng::User("JAN", "haslo")));
    }
    // Replaces the details with a single one, so the line has one split with id 55, its amount and
    // the part already booked.
    void split(core::Currency kwota, core::Currency zaks) {
        line.clearDets();
        vxl::PrzelewDet det(vxl::kSysOblig, 'T');
        det.setId(55);
        det.setKwota(kwota);
        det.setKwotaZaks(zaks);
        line.addDet(det);
    }
    // Passes 2 April 2024 as the posting date, which differs from both dates of the line. The
    // system must be one the factory knows, since the manager is used without a check.
    void ksieguj(int system) {
        vxl::KsiegWynik w;
        vxl::KsiegMngFact::get(system)->ksieguj(line, core::EncodeDate(2024, 4, 2), w);
    }

    // The clock stands before the override because members are built in this order and the
    // override takes the clock.
    core::FixedClock clock;
    core::ClockOverride override;
    vxl::Przelew line;
};

// Runs the three managers without their rights, then one with its right, and ends with the
// factory's answers for known and unknown ids.
TEST_F(KsiegMngTest, WithoutItsRightEachManagerSaysSoAndWritesNothing) {
    prawa({});
    struct Przypadek {
        int system;
        const char* tekst;
    };
    for (const Przypadek& p : {Przypadek{8, "Brak uprawnień do księgowania w Obligon!\n"},
                               Przypadek{128, "Brak uprawnień do księgowania w Tallaro!\n"},
                               Przypadek{512, "Brak uprawnień do księgowania w Velmora!\n"}}) {
        SCOPED_TRACE(p.system);
        // Shown keeps growing over the loop, so each case compares with the count before its own
        // call.
        const std::size_t przed = hook.Shown().size();
        hook.AnswerResult(ui::mrOk);
        ksieguj(p.system);
        ASSERT_EQ(hook.Shown().size(), przed + 1);
        EXPECT_EQ(hook.Shown().back().text, p.tekst);
        EXPECT_EQ(hook.Shown().back().caption, "Uwaga");
    }
    EXPECT_EQ(count("VXL_PRZELEW2RDK"), 0);
    EXPECT_EQ(count("OB_KSIEG"), 0);

    // With its right the stamp-duty manager does nothing at all.
    prawa({"VXLVM"});
    // No answer is queued for this call, as no message is expected.
    const std::size_t przed = hook.Shown().size();
    ksieguj(512);
    EXPECT_EQ(hook.Shown().size(), przed);

    // One manager per system, none for another id.
    EXPECT_EQ(vxl::KsiegMngFact::get(8), vxl::KsiegMngFact::get(8));
    EXPECT_NE(vxl::KsiegMngFact::get(128), nullptr);
    // Ids without a manager give a null pointer and not some default manager.
    for (int inny : {0, 1, 37, 33}) EXPECT_EQ(vxl::KsiegMngFact::get(inny), nullptr) << inny;
}

// Runs three cases through the posting window and reads the presets afterwards. Each case sets the
// program's settings and the line, and the handler closes the window without posting.
TEST_F(KsiegMngTest, ALineWithoutMarkersOpensThePostingWindowPresetFromTheLine) {
    prawa({"VXLOB"});
    struct Przypadek {
        const char* nazwa;
        const char* znak;
        core::Currency kwota, zaks;
        // The setting chooses the posting date: 1 gives the date passed by the caller, 2 April
        // 2024, and 2 gives today. With 0 the window's own date is expected, which is also today
        // under the fixed clock.
        int dataKsg;
        const char* forma;
        bool tyt2Note;
        // The amount still to book: 100.00 - 30.00 = 70.00. For -20.00 with 5.00 booked it stays
        // -20.00.
        core::Currency oczekKwota;
        // A credit line gives 'W', a debit line 'Z'.
        char oczekTyp;
        core::TDateTime oczekData;
    };
    const core::TDateTime dzis = core::EncodeDate(2026, 3, 10);
    // FORMA: absent (so "B"), then set.
    const Przypadek przypadki[] = {
        {"wpłata, część zaksięgowana", "C", zl("100.00"), zl("30.00"), 1, "", true, zl("70.00"), 'W',
         core::EncodeDate(2024, 4, 2)},
        {"obciążenie, data dzisiejsza", "D", zl("100.00"), zl("30.00"), 2, "B", true, zl("70.00"), 'Z', dzis},
        // Not above zero: the booked part is not taken off; the window's own date.
        {"kwota ujemna", "C", zl("-20.00"), zl("5.00"), 0, "G", false, zl("-20.00"), 'W', dzis},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        kyutils::TMyIni ini;
        ini.writeInteger("OBLIG", "DataKsg", p.dataKsg);
        ini.writeBool("OBLIG", "Tyt2Note", p.tyt2Note);
        // An empty form means the key isn't written. That case has to run first, since a value
        // written by a later one would stay.
        if (*p.forma) ini.writeString("OBLIG", "FORMA", p.forma);
        line.setZnacObc(p.znak);
        split(p.kwota, p.zaks);
        // Start values that fail the checks below, in case the window never opens.
        int konto = 0;
        bool detale = false;
        hook.Answer([&](ui::Form& f) {
            // A cast to a reference throws if another kind of window was opened, so this also
            // checks which one it is.
            auto& w = dynamic_cast<obgui::T_FWbKonta&>(f);
            konto = w.currentAccount();
            // One picture is enough, so it's taken in the case with setting 1.
            if (const char* dir = std::getenv("VELMORA_FORM_SHOTS"); dir && p.dataKsg == 1)
                f.RenderToPng(std::string(dir) + "/KsiegOBLIG_KsgFrm.png");
            detale = vxl::KsiegMngFact::get(8) &&
                     static_cast<vxl::KsiegOBLIG*>(vxl::KsiegMngFact::get(8))->detale().Visible();
            f.SetModalResult(ui::mrOk);
        });
        ksieguj(8);
        obgui::CustomPars& c = obgui::CustomPars::instance();
        EXPECT_EQ(konto, 120);
        EXPECT_TRUE(detale);
        EXPECT_EQ(c.getKwota(), p.oczekKwota);
        EXPECT_EQ(c.getTyp(), p.oczekTyp);
        // Without a stored form the preset falls back to 'B'.
        EXPECT_EQ(c.getForma(), *p.forma ? p.forma[0] : 'B');
        EXPECT_EQ(c.getDataKsg(), p.oczekData);
        // The execution date is the line's value date in each case, whatever the setting says
        // about the posting date.
        EXPECT_EQ(c.getDataWyk(), core::EncodeDate(2024, 4, 4));
        EXPECT_EQ(c.getNotes(), p.tyt2Note ? "opłata za wodę" : "");
    }
}

// First two markers with unknown numbers, each answered by a message and no window, then the same
// two kinds of marker with numbers that exist.
TEST_F(KsiegMngTest, MarkersTheDatabaseDoesNotKnowAreNamedAndOpenNothing) {
    prawa({"VXLOB"});
    // The message repeats the number without its leading zeros: N00000123S is reported as N123S.
    for (auto [tytul, tekst] : {std::pair{"NR123VK podatek", "Brak identyfikatora w bazie o podanym NR123VK!\n"},
                                std::pair{"N00000123S opłaty", "Brak identyfikatora w bazie o podanym N123S!\n"}}) {
        SCOPED_TRACE(tytul);
        line.setTytulem(tytul);
        rdk::LinkBufor::instance().add(rdk::RLink());   // left from an earlier booking
        hook.AnswerResult(ui::mrOk);
        ksieguj(8);
        EXPECT_EQ(hook.Shown().back().text, tekst);
        EXPECT_EQ(hook.Shown().back().caption, "Uwaga");
    }
    // One message for each marker and nothing else, so no window was opened.
    EXPECT_EQ(hook.Shown().size(), 2u);
    // The link put into the buffer before each call wasn't tied to the split.
    EXPECT_EQ(count("VXL_PRZELEW2RDK"), 0);

    // A known form opens "Ksiegowanie Przelewu".
    przypis(101, "100.00", "2024-03-15", 1, 14);
    blankiet(1, "100.00");
    pozycja(11, 1, 101, "100.00");
    line.setTytulem("NR1VK podatek");
    std::string tytulOkna;
    hook.Answer([&](ui::Form& f) {
        tytulOkna = f.Caption();
        // The cast confirms that the marker opened the transfer dialog; its Cancel ends the call
        // without a booking.
        dynamic_cast<vxl::T_KsiegPrzOBLIGFRM&>(f).bbCancel->Click();
    });
    ksieguj(8);
    EXPECT_EQ(tytulOkna, "Ksiegowanie Przelewu");

    // A known e-transfer opens "Księgowanie E-Płatności".
    exec("insert into OB_EPRZELEWY values (7, 100.00, 0, 0, 100.00)");
    // The number 7 in the marker, padded with zeros, is the id of the e-transfer just inserted.
    line.setTytulem("N00000007S opłaty");
    hook.Answer([&](ui::Form& f) {
        tytulOkna = f.Caption();
        f.Close();
    });
    ksieguj(8);
    EXPECT_EQ(tytulOkna, "Księgowanie E-Płatności");
}

// The handler stands in for a posting: it puts two links into the buffer and closes with OK, and
// the manager must then write one row for each.
TEST_F(KsiegMngTest, EveryLinkOfWhatWasPostedIsTiedToTheSplit) {
    prawa({"VXLOB"});
    hook.Answer([&](ui::Form& f) {
        for (int n = 1; n <= 2; ++n) {
            rdk::RLink l;
            l.setIdLink(900 + n);
            // Multiples of 10 and 20 keep the two ids apart: 10 and 20 for the first link, 20 and
            // 40 for the second.
            l.setIdLink1(10 * n);
            l.setIdLink2(20 * n);
            l.setRok(2024);
            rdk::LinkBufor::instance().add(l);
        }
        f.SetModalResult(ui::mrOk);
    });
    ksieguj(8);
    std::vector<std::string> wiersze;
    // The lowest id is read and not assumed, so the test doesn't depend on where the counter
    // starts.
    const int mr = scalar("select min(ID_PRZELEW2RDK) from VXL_PRZELEW2RDK").toInt();
    for (int i = 0; i < 2; ++i)
        wiersze.push_back(scalar("select ID_PRZELEWDET || '|' || ID_LINK || '|' || ID_LINK1 || '|' || ID_LINK2 || '|' || "
                                 "ROK from VXL_PRZELEW2RDK where ID_PRZELEW2RDK = " + std::to_string(mr + i))
                              .toString());
    EXPECT_EQ(wiersze, (std::vector<std::string>{"55|901|10|20|2024", "55|902|20|40|2024"}));
    EXPECT_EQ(count("VXL_PRZELEW2RDK"), 2);
    // The buffer is empty after the call, so the next booking can't tie these links again.
    EXPECT_EQ(rdk::LinkBufor::instance().begin(), rdk::LinkBufor::instance().end());
    // The statements as they stand, blanks included.
    EXPECT_EQ(std::string(vxl::KsiegPrzOBLIGCtrl::kSqlLink),
              "INSERT INTO VXL_PRZELEW2RDK(ID_PRZELEW2RDK,ID_PRZELEWDET,ID_LINK,ID_LINK1,ID_LINK2,ROK)" +
                  std::string(19, ' ') + "VALUES(:ID_PRZELEW2RDK,:ID_PRZELEWDET,:ID_LINK,:ID_LINK1,:ID_LINK2,:ROK)");
    const std::string b(20, ' ');
    // Compared character by character with the runs of 20 blanks, so even a change of spacing in
    // the statement fails here.
    EXPECT_EQ(std::string(vxl::KsiegOBLIG::kSqlPrzelewy),
              "SELECT p.*,d.*,k.*" + b + "FROM OB_PRZELEWY p, OB_PRZELEWYDET d, OB_KSIEG k" + b +
                  "WHERE p.ID_PRZELEWY=d.ID_PRZELEWY AND d.ID_KSG=k.ID_KSG" + b +
                  "AND d.ROK=k.ROK AND d.ID_SYSTEMU=k.ID_SYSTEMU AND p.ID_PRZELEWY=:ID_PRZELEWY");
}

}  // namespace
