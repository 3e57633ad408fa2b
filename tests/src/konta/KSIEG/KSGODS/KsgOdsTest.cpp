// The payment with interest and costs (one charge, OB_KSGODS) and over a range of
// instalments (OB_KSGZOB) on a real database: the split, the rows the procedures write,
// the parameters they get, a failing call tried again, and the roads that open the windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../../Obligon/KSIEGOWY/KsiegowyDb.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "obgui/KSIEG/KSGODS/T_FKsgOds.h"
#include "manager/db/TransactionDB.h"
#include "obgui/KSIEG/KsiegujUslugi.h"
#include "obgui/KSIEG/KSGODS/T_FKsgOdsR.h"
#include "velmora/ledger/KsiegujUslugiProgramu.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TKonto.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/StoredProcDB.h"
#include "rdk/Interface.h"
#include "rdk/Master.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Panel.h"
#include "utils/kyutils/TMyIni.h"
#include "ui/CheckBox.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"

namespace {

class KsgOds : public KsiegowyDb {
protected:
    KsgOds() { obgui::T_FKsgOds::setPauza(1); }
    ~KsgOds() override { obgui::T_FKsgOds::setPauza(1000); }

    // The rows of a payment number: "TYP KWOTA KONTRKSG RAZEM ID_ZOBOW_W RATA" per id.
    std::vector<std::string> wiersze(int numer) {
        std::vector<std::string> w;
        for (int id = 1000; id < 1010; ++id) {
            if (count("OB_KSIEG", "ID_KSG = " + std::to_string(id) + " and NUMER_WPL = " + std::to_string(numer)) == 0)
                continue;
            const std::string k = " from OB_KSIEG where ID_KSG = " + std::to_string(id);
            w.push_back(std::to_string(id) + " " + scalar("select TYP" + k).toString() + " " +
                        scalar("select CAST(KWOTA AS VARCHAR(20))" + k).toString() + " " + scalar("select KONTRKSG" + k).toString() + " " +
                        scalar("select RAZEM" + k).toString() + " " + scalar("select ID_ZOBOW_W" + k).toString() +
                        " " + scalar("select RATA" + k).toString());
        }
        return w;
    }
    // The register open on the same database, document 7.
    void rejestr() {
        mng::Configuration::Link link;
        link.setId("R1");
        mng::ConnectionInfo ci = link.getConnectionInfo();
        ci.setKind(3);
        ci.setAlias(db_->path());
        ci.setUser("SYSDBA");
        ASSERT_TRUE(rdk::openConnection(ci));
        rdk::CurrentMaster::instance().get().setIdDok(7);
        rejestrOtwarty_ = true;
    }
    void TearDown() override {
        if (rejestrOtwarty_) {
            rdk::CurrentMaster::instance().get().setIdDok(0);
            rdk::resetConnection();
        }
    }
    bool rejestrOtwarty_ = false;
    std::string parametr(obgui::T_FKsgOds& o, const char* nazwa) {
        return o.procedura().params().ParamByName(nazwa).AsString();
    }
    // The window on charge 1 (100.00, instalment 1), as the posting window presets it.
    void preset(obgui::T_FKsgOds& o) {
        o.setStatus("N");
        o.setDataKsg(ksg.GetDataKsg());
        o.setDataWyk(ksg.GetDataWyk());
        o.setDataOd(core::EncodeDate(2024, 2, 16));
        o.setNalKwota(zl("-100.00"));
        o.setForma("G");
        o.setKontrKsg(1);
        o.setIdKW(ksg.getIdKW());
    }
};

TEST_F(KsgOds, SplitsAPartPaymentAsTheTaxOrdinanceDoes) {
    struct P {
        const char *wplata, *koszty, *nalOds;
        bool podpowiedz;
        const char* ods;  // the operator's interest when the suggestion is off
        const char *naleznosc, *odsetki, *kosztyPo;
    };
    const P przypadki[] = {
        {"105.00", "0", "10.00", true, "0", "95.45", "9.55", "0.00"},       // not 9.13
        {"100.00", "50.00", "10.00", true, "0", "45.45", "4.55", "50.00"},  // not 8.33
        {"130.00", "5.00", "10.00", true, "0", "115.00", "10.00", "5.00"},  // the whole due covered
        {"40.00", "50.00", "10.00", true, "0", "0.00", "0.00", "40.00"},    // costs take everything
        {"105.00", "0", "10.00", false, "3.00", "102.00", "3.00", "0.00"},  // the operator's interest
        {"2.00", "0", "10.00", false, "3.00", "0.00", "2.00", "0.00"},      // never above the rest
    };
    for (const P& p : przypadki) {
        obgui::T_FKsgOds o;
        preset(o);
        o.edKwotaWpl->SetCurValue(zl(p.wplata));
        o.edKwotaK->SetCurValue(zl(p.koszty));
        o.edNalOds->SetCurValue(zl(p.nalOds));
        o.edKwotaOds->SetCurValue(zl(p.ods));
        o.cbOds->SetChecked(p.podpowiedz);
        o.bbRozKSg->Click();
        EXPECT_EQ(o.edKwotaWpl->GetCurValue(), zl(p.naleznosc)) << p.wplata << " " << p.koszty;
        EXPECT_EQ(o.edKwotaOds->GetCurValue(), zl(p.odsetki)) << p.wplata << " " << p.koszty;
        EXPECT_EQ(o.edKwotaK->GetCurValue(), zl(p.kosztyPo)) << p.wplata << " " << p.koszty;
        EXPECT_EQ(o.edRazem->GetCurValue(), zl(p.wplata)) << p.wplata;
    }
    // A second split asks first; No keeps the amounts.
    obgui::T_FKsgOds o;
    preset(o);
    o.edKwotaWpl->SetCurValue(zl("105.00"));
    o.edNalOds->SetCurValue(zl("10.00"));
    o.cbOds->SetChecked(true);
    o.bbRozKSg->Click();
    hook.AnswerResult(ui::mrNo);
    o.bbRozKSg->Click();
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "UWAGA...");
    EXPECT_EQ(hook.Shown()[0].style, 52);
    EXPECT_EQ(o.edKwotaWpl->GetCurValue(), zl("95.45"));
}

TEST_F(KsgOds, WritesThePartsThroughTheProcedureUnderOneNumberWithTheJointMark) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    rejestr();
    kyutils::TMyIni().writeBool("POR EDITOR", "Czy druk", true);
    ksiegowy::PostanowienieORoz decyzja;
    ksiegowy::uslugi().postanowienie = [&] { return &decyzja; };
    ksg.setRazem("L");
    obgui::T_FKsgOds o;
    preset(o);
    o.edNalKoszty->SetCurValue(zl("5.00"));
    int wynik = -1;
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(o.edKwotaK->GetCurValue(), zl("5.00"));
        o.edKwotaWpl->SetCurValue(zl("110.00"));
        o.cbOds->SetChecked(true);
        o.edNalOds->SetCurValue(zl("10.00"));
        o.bbRozKSg->Click();
        EXPECT_EQ(o.edNalOds->GetCurValue(), zl("10.00"));  // the split computes nothing again
        if (const char* d = std::getenv("VELMORA_FORM_SHOTS")) o.RenderToPng(std::string(d) + "/T_FKsgOds_split.png");
        hook.AnswerResult(ui::mrNo);
        o.bbRozKSg->Click();  // a second split asks, also on the shown window
        EXPECT_EQ(hook.Shown().back().caption, "UWAGA...");
        hook.AnswerResult(ui::mrOk);
        hook.AnswerResult(ui::mrYes);
        o.bbWrite->Click();
    });
    wynik = o.execute(ksg);
    EXPECT_EQ(wynik, 1);
    ASSERT_EQ(hook.Shown().size(), 4u);
    EXPECT_EQ(hook.Shown()[2].text, "Wpłata otrzymała nr: 7/2024");
    // The decision on the split: offered after the receipt, filled with the parts.
    EXPECT_EQ(hook.Shown()[3].text, "Czy wydrukować Postanowienie o rozksiegowaniu?");
    EXPECT_EQ(decyzja.wplata, zl("95.45"));
    EXPECT_EQ(decyzja.ods, zl("9.55"));
    EXPECT_EQ(decyzja.koszty, zl("5.00"));
    EXPECT_EQ(decyzja.zobow, 14);
    EXPECT_EQ(decyzja.okres, "2024-02-16 - 2024-03-20");
    EXPECT_EQ(wiersze(7), (std::vector<std::string>{"1000 W 95.45 1 L 0 1", "1001 D 9.55 1 L 0 1",
                                                    "1002 K 5.00 0 L 0 1"}));
    EXPECT_EQ(count("OB_KSIEG", "NUMER_WPL = 7 and ID_ZOBOW = 14 and ID_KONTA_K = 41 and ID_KONTA_W = 120 and "
                                "FORMA = 'G' and NOTES = 'Kasa' and DATA_KSG = '2024-03-20'"),
              3);
    // Confirmed: the counters go on after them.
    EXPECT_EQ(nastepny("OBIDKS", 1), 1003);
    EXPECT_EQ(nastepny("OBNRWP", 2024), 8);
    EXPECT_EQ(zapis->zdarzenia, (std::vector<std::string>{"kwity 1,1", "kontrola 8/120"}));
    EXPECT_EQ(zapis->liczbaKwitow, 1);
    // Each of the three postings handed to the open register document.
    EXPECT_EQ(count("OB_KSIEG k join RD_LINK l on l.ID_LINK2 = k.ID_KSG",
                    "k.ID_KSG between 1000 and 1002 and k.BUDZET = 'P' and l.ID_DOK = 7"),
              3);
}

// With the register on this database the payment's rows and their links are one commit:
// while a link waits, no row of the payment is seen.
TEST_F(KsgOds, ThePaymentAndItsRegisterLinksAreCommittedTogether) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    rejestr();
    obgui::T_FKsgOds o;
    preset(o);
    hook.Answer([&](ui::Form&) {
        o.edKwotaWpl->SetCurValue(zl("100.00"));
        hook.AnswerResult(ui::mrOk);
        o.bbWrite->Click();
    });
    EXPECT_EQ(przyWstrzymanymZapisie("RD_LINK", [&] { EXPECT_EQ(o.execute(ksg), 1); },
                                     "select count(*) from OB_KSIEG where ID_KSG >= 1000"),
              "0");
    EXPECT_EQ(count("OB_KSIEG k join RD_LINK l on l.ID_LINK2 = k.ID_KSG", "k.ID_KSG >= 1000 and k.BUDZET = 'P'"), 1);
    EXPECT_EQ(count("OB_RDK_ZALEGLE"), 0);
}

// Interest is suggested only on an open charge; a payment covering the arrears gets the whole
// interest due as its suggestion.
TEST_F(KsgOds, InterestIsSuggestedOnlyOnAnOpenCharge) {
    exec("update VK_ZOBOW set ODSETKI = 1 where ID_ZOBOW = 14");
    przypis(1, "100.00", "2024-02-15", 1, 14);
    for (const char* status : {"N", "O"}) {
        obgui::T_FKsgOds o;
        preset(o);
        o.setStatus(status);
        hook.Answer([&](ui::Form&) {
            o.cbOds->SetChecked(true);
            o.edKwotaWpl->SetCurValue(zl("150.00"));
            if (std::string(status) == "N") {
                EXPECT_GT(o.edNalOds->GetCurValue(), core::Currency()) << status;
                EXPECT_EQ(o.edKwotaOds->GetCurValue(), o.edNalOds->GetCurValue());
                o.edKwotaWpl->SetCurValue(zl("50.00"));  // on half the arrears
                EXPECT_GT(o.edKwotaOds->GetCurValue(), core::Currency());
                EXPECT_LT(o.edKwotaOds->GetCurValue(), o.edNalOds->GetCurValue());
                o.cbOds->SetChecked(false);
                EXPECT_TRUE(o.edKwotaOds->GetCurValue().isZero());
            } else {
                EXPECT_TRUE(o.edNalOds->GetCurValue().isZero());
                EXPECT_TRUE(o.edKwotaOds->GetCurValue().isZero());
            }
            o.bbCancel->Click();
        });
        EXPECT_EQ(o.execute(ksg), ui::mrCancel);
    }
    EXPECT_EQ(count("OB_KSIEG", "TYP <> 'P'"), 0);
}

// The opener's check refuses the write in its transaction (what the payment settles changed
// on another workstation): nothing is written, no second attempt is made, the reserved
// numbers go back, the operator is told, and the window closes without a result.
TEST_F(KsgOds, AWriteTheOpenersCheckRefusesWritesNothingAndGivesItsNumbersBack) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    obgui::T_FKsgOds o;
    preset(o);
    int proby = 0;
    o.setSprawdzenie([&](mng::TransactionDB& t) {
        ++proby;
        EXPECT_TRUE(t.isActive());
        throw obgui::ZmianaKontrKsg("Należność konta zmieniła się.");
    });
    hook.Answer([&](ui::Form&) {
        o.edKwotaWpl->SetCurValue(zl("60.00"));
        hook.AnswerResult(ui::mrOk);
        o.bbWrite->Click();
    });
    EXPECT_EQ(o.execute(ksg), ui::mrCancel);
    EXPECT_EQ(proby, 1);
    EXPECT_EQ(hook.Shown().back().text, "Należność konta zmieniła się.\nNic nie zostało zaksięgowane. Stan konta "
                                        "zostanie odczytany ponownie: sprawdź go i zaksięguj jeszcze raz.");
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 0);
    EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
    EXPECT_EQ(nastepny("OBNRWP", 2024), 7);
    EXPECT_TRUE(zapis->zdarzenia.empty());
}

TEST_F(KsgOds, WithoutInterestOrCostsOnlyThePrincipalIdIsReserved) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    zapis->wynikKwitow = 2;  // receipts switched off in the receipt window: the result stays 1
    obgui::T_FKsgOds o;
    preset(o);
    hook.Answer([&](ui::Form&) {
        o.cbOds->SetChecked(false);
        o.edKwotaWpl->SetCurValue(zl("60.00"));
        hook.AnswerResult(ui::mrOk);
        o.bbWrite->Click();
    });
    EXPECT_EQ(o.execute(ksg), 1);
    EXPECT_EQ(parametr(o, "ID_KSG_W"), "1000");
    EXPECT_EQ(parametr(o, "ID_KSG_O"), "0");
    EXPECT_EQ(parametr(o, "ID_KSG_K"), "0");
    EXPECT_EQ(parametr(o, "RAZEM"), " ");
    EXPECT_EQ(wiersze(7), (std::vector<std::string>{"1000 W 60.00 1   0 1"}));
    EXPECT_EQ(nastepny("OBIDKS", 1), 1001);
    EXPECT_EQ(zapis->zdarzenia, (std::vector<std::string>{"kwity 1,1"}));  // no costs: no reminder check
}

TEST_F(KsgOds, AFailingCallIsTriedTenTimesAndTheErrorListsEveryParameter) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    psujInsert(-1);
    obgui::T_FKsgOds o;
    preset(o);
    hook.Answer([&](ui::Form&) {
        o.cbOds->SetChecked(false);
        o.edKwotaWpl->SetCurValue(zl("60.00"));
        o.bbWrite->Click();
        EXPECT_EQ(o.ModalResult(), 0);  // stays open
        EXPECT_EQ(scalar("select GEN_ID(G_PSUJ, 0) from RDB$DATABASE").toInt64(), 1000000 - 10);
        ASSERT_EQ(bledy.size(), 1u);
        const std::string& b = bledy[0];
        EXPECT_EQ(b.find("void __fastcall T_FKsgOds::save2DB(void)\rvoid __fastcall T_FKsgOds::execProc(void)\r"
                         "Parametry zapytania: \n\r"),
                  b.find("void __fastcall T_FKsgOds::save2DB")) << b;
        data::Params& p = o.procedura().params();
        for (int i = 0; i < p.Count(); ++i)
            EXPECT_NE(b.find("\r\n" + p.Items(i).Name() + "\t-\t" + p.Items(i).AsString()), std::string::npos)
                << p.Items(i).Name();
        EXPECT_NE(b.find("\r\nKWOTA_WPL\t-\t60"), std::string::npos) << b;
        EXPECT_NE(b.find("Zapis odrzucony"), std::string::npos) << b;
        EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 0);
        // Nine failures: the tenth attempt writes, with the ids reserved the first time.
        exec("SET GENERATOR G_PSUJ TO 9");
        hook.AnswerResult(ui::mrOk);
        o.bbWrite->Click();
    });
    EXPECT_EQ(o.execute(ksg), 1);
    EXPECT_EQ(wiersze(7), (std::vector<std::string>{"1000 W 60.00 1   0 1"}));
    EXPECT_EQ(nastepny("OBIDKS", 1), 1001);
}

// A write that failed keeps its numbers for the next try; the window closed instead gives
// them back, so the next payment takes the same number.
TEST_F(KsgOds, AWindowCancelledAfterAFailedWriteGivesItsNumbersBack) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    psujInsert(-1);
    obgui::T_FKsgOds o;
    preset(o);
    hook.Answer([&](ui::Form&) {
        o.edKwotaWpl->SetCurValue(zl("60.00"));
        o.edKwotaK->SetCurValue(zl("5.00"));
        o.bbWrite->Click();
        EXPECT_EQ(o.ModalResult(), 0);  // stays open, its numbers held
        o.bbCancel->Click();
    });
    EXPECT_EQ(o.execute(ksg), ui::mrCancel);
    EXPECT_EQ(count("OB_KSIEG", "TYP <> 'P'"), 0);
    EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
    EXPECT_EQ(nastepny("OBNRWP", 2024), 7);
}

// Without a payment-number counter for the booking year the booking is refused: nothing is
// written, no posting id is reserved and no number comes from another counter.
TEST_F(KsgOds, WithoutAPaymentNumberCounterTheBookingIsRefusedAndNumbersNothing) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    exec("delete from LK_LICZNIKI where KOD_LICZNIKA = 'OBNRWP' and ROK = 2024");
    obgui::T_FKsgOds o;
    preset(o);
    hook.Answer([&](ui::Form&) {
        o.cbOds->SetChecked(false);
        o.edKwotaWpl->SetCurValue(zl("60.00"));
        hook.AnswerResult(ui::mrOk);  // the counter not found
        o.bbWrite->Click();
        EXPECT_EQ(o.ModalResult(), 0);
        o.bbCancel->Click();
    });
    o.execute(ksg);
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_NE(hook.Shown()[1].text.find("Kod: OBNRWP"), std::string::npos) << hook.Shown()[1].text;
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("Nie znaleziono licznika OBNRWP"), std::string::npos) << bledy[0];
    EXPECT_EQ(count("OB_KSIEG", "TYP <> 'P'"), 0);
    EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
    EXPECT_TRUE(zapis->zdarzenia.empty());
}

// A failed write keeps its ids for the next one, but a part that is 0 by then gives its id
// back: the register is handed only the postings written.
TEST_F(KsgOds, APartDroppedAfterAFailedWriteHandsNoIdToTheRegister) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    rejestr();
    psujInsert(-1);
    obgui::T_FKsgOds o;
    preset(o);
    hook.Answer([&](ui::Form&) {
        o.cbOds->SetChecked(false);
        o.edKwotaWpl->SetCurValue(zl("60.00"));
        o.edKwotaK->SetCurValue(zl("5.00"));
        o.bbWrite->Click();
        EXPECT_EQ(o.ModalResult(), 0);
        exec("SET GENERATOR G_PSUJ TO 0");
        o.edKwotaK->SetCurValue(core::Currency());
        hook.AnswerResult(ui::mrOk);
        o.bbWrite->Click();
    });
    EXPECT_EQ(o.execute(ksg), 1);
    ASSERT_EQ(wiersze(7), (std::vector<std::string>{"1000 W 60.00 1   0 1"}));
    EXPECT_EQ(count("RD_LINK", "ID_DOK = 7"), 1);
    EXPECT_EQ(count("RD_LINK l left join OB_KSIEG k on k.ID_KSG = l.ID_LINK2", "l.ID_DOK = 7 and k.ID_KSG is null"), 0);
}

// After the commit each step reports its own error and the next one still runs: a
// confirmation the counters refuse leaves the rows, the result and the reminder check.
TEST_F(KsgOds, AFailedConfirmationAfterTheCommitIsReportedAloneAndTheRestRuns) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    db_->runSql("SET TERM ^ ;\n"
                "CREATE EXCEPTION E_ZATW 'Potwierdzenie odrzucone'^\n"
                "CREATE TRIGGER LK_LICZNIKI_ZATW FOR LK_LICZNIKI BEFORE UPDATE AS\n"
                "BEGIN IF (NEW.ZATWIERDZONA IS DISTINCT FROM OLD.ZATWIERDZONA) THEN EXCEPTION E_ZATW; END^\n"
                "SET TERM ; ^\n");
    obgui::T_FKsgOds o;
    preset(o);
    hook.Answer([&](ui::Form&) {
        o.cbOds->SetChecked(false);
        o.edKwotaWpl->SetCurValue(zl("60.00"));
        o.edKwotaK->SetCurValue(zl("5.00"));
        hook.AnswerResult(ui::mrOk);
        o.bbWrite->Click();
    });
    EXPECT_EQ(o.execute(ksg), 1);
    EXPECT_EQ(wiersze(7), (std::vector<std::string>{"1000 W 60.00 1   0 1", "1001 K 5.00 0   0 1"}));
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("Potwierdzenie odrzucone"), std::string::npos) << bledy[0];
    EXPECT_EQ(zapis->zdarzenia, (std::vector<std::string>{"kwity 1,1", "kontrola 8/120"}));
}

// The older method: the selector opens the window over instalments for a payment of form
// 'O' that is on a sub-account.
TEST_F(KsgOds, TheSelectorsOlderMethodBooksOverTheInstalmentRange) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    przypis(2, "200.00", "2024-03-15", 2, 14);
    exec("update OB_FORMY set WIZARD = 'O' where FORMA = 'G'");
    obgui::instalujKsgOdsR();
    konta::TKonto konto;
    kalk::KalkOdsetekKsg odsetki;
    ksiegowy::RozKsgW s(konto, odsetki);
    struct P {
        int rata;
        const char* razem;
        const char *etykieta, *zakres, *kwota, *naleznosc;
        std::vector<std::string> wiersze;
    };
    const P przypadki[] = {
        {1, " ", "Zaległa rata nr", "1 z tego roku", "80.00", "100.00", {"1000 W 80.00 0   14 1"}},
        // instalment 1 less the 80.00 booked on it above
        {0, "L", "Zaległe raty", "od 1 do 2 z tego roku", "250.00", "220.00", {"1001 W 250.00 0 L 0 0"}},
    };
    int numer = 7;
    for (const P& p : przypadki) {
        ksg.SetRata(p.rata);
        ksg.setRazem(p.razem);
        ksg.SetKwota(zl(p.kwota));
        hook.Answer([&](ui::Form& f) {
            auto& o = dynamic_cast<obgui::T_FKsgOdsR&>(f);
            EXPECT_EQ(o.Caption(), "Księgowanie raty z odsetkami (STARA METODA!!!!)");
            EXPECT_EQ(o.lDataKsg->Caption(), p.etykieta);
            EXPECT_EQ(o.edDataOd->Caption(), p.zakres);
            EXPECT_EQ(o.edNalKwota->GetCurValue(), zl(p.naleznosc));
            if (const char* d = std::getenv("VELMORA_FORM_SHOTS"))
                o.RenderToPng(std::string(d) + "/T_FKsgOdsR_" + std::to_string(p.rata) + ".png");
            o.bbRozKSg->Click();  // no interest: the whole rest is principal
            EXPECT_EQ(o.edKwotaWpl->GetCurValue(), zl(p.kwota));
            EXPECT_TRUE(o.edKwotaOds->GetCurValue().isZero());
            hook.AnswerResult(ui::mrOk);
            o.bbWrite->Click();
        });
        EXPECT_EQ(s.rozksieguj(ksg, ' '), 1) << p.rata;
        EXPECT_EQ(wiersze(numer), p.wiersze) << p.rata;
        EXPECT_EQ(count("OB_KSIEG", "NUMER_WPL = " + std::to_string(numer) + " and ID_ZOBOW = 14 and ID_KONTA_K = 41"),
                  1);
        ++numer;
    }
}

// A liability with VAT shows the VAT pane; the payment's VAT is the gross amount's part at the
// chosen rate and goes with the principal only.
TEST_F(KsgOds, TheVatOfAPaymentGoesWithThePrincipal) {
    przypis(1, "200.00", "2024-02-15", 1, 14);
    {
        obgui::T_FKsgOds o;
        preset(o);
        hook.Answer([&](ui::Form&) {
            EXPECT_FALSE(o.paVat->Visible());
            EXPECT_EQ(o.Width(), 600);
            o.bbCancel->Click();
        });
        o.execute(ksg);
    }
    exec("update VK_ZOBOW set VAT = 'T' where ID_ZOBOW = 14");
    fkdict::SlZob::zwolnij();
    ksg.setStawkaVAT('D');
    obgui::T_FKsgOds o;
    preset(o);
    o.edNalKoszty->SetCurValue(zl("2.00"));
    hook.Answer([&](ui::Form&) {
        EXPECT_TRUE(o.paVat->Visible());
        EXPECT_GE(o.Width(), 740);
        EXPECT_EQ(o.edProcVat->Text(), "23%");
        o.cbOds->SetChecked(false);
        o.edKwotaWpl->SetCurValue(zl("123.00"));
        EXPECT_EQ(o.edKwotaVat->GetCurValue(), zl("23.00"));  // 123.00 * 23 / 123
        if (const char* d = std::getenv("VELMORA_FORM_SHOTS")) o.RenderToPng(std::string(d) + "/T_FKsgOds_vat.png");
        hook.AnswerResult(ui::mrOk);
        o.bbWrite->Click();
    });
    EXPECT_EQ(o.execute(ksg), 1);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG = 1000 and TYP = 'W' and STAWKA_VAT = 'D' and PROC_VAT = 23 and KWOTA_VAT = 23"), 1);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG = 1001 and TYP = 'K' and STAWKA_VAT is null and KWOTA_VAT is null"), 1);
}

// Leaving the range's upper bound recomputes the dues; leaving the lower bound for Cancel
// does not.
TEST_F(KsgOds, TheRangeRecomputesWhenABoundIsLeft) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    przypis(2, "200.00", "2024-03-15", 2, 14);
    przypis(3, "400.00", "2024-03-16", 3, 14);
    obgui::T_FKsgOdsR o;
    ksg.SetRata(0);
    ksg.SetKwota(zl("10.00"));
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(o.edNalKwota->GetCurValue(), zl("700.00"));
        o.edRataDo->SetFocus();
        o.edRataDo->SetIntValue(2);
        o.edRataOd->SetFocus();
        EXPECT_EQ(o.edNalKwota->GetCurValue(), zl("300.00"));
        EXPECT_EQ(o.edDataOd->Caption(), "od 1 do 2 z tego roku");
        o.edRataOd->SetIntValue(2);
        o.bbCancel->SetFocus();
        EXPECT_EQ(o.edNalKwota->GetCurValue(), zl("300.00"));
        // Left for another control it recomputes: the range 0..2 reads back as 1..2.
        o.edRataOd->SetFocus();
        o.edRataOd->SetIntValue(0);
        o.edKwotaWpl->SetFocus();
        EXPECT_EQ(o.edRataOd->GetIntValue(), 1);
        EXPECT_EQ(o.edNalKwota->GetCurValue(), zl("300.00"));
        o.bbCancel->Click();
    });
    EXPECT_EQ(o.execute(ksg), ui::mrCancel);
}

TEST_F(KsgOds, APaymentNotAboveItsCostsIsAllCostsOverInstalments) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    obgui::T_FKsgOdsR o;
    o.edNalKoszty->SetCurValue(zl("30.00"));
    ksg.SetRata(1);
    ksg.SetKwota(zl("20.00"));
    hook.Answer([&](ui::Form&) {
        o.bbRozKSg->Click();
        EXPECT_TRUE(o.edKwotaWpl->GetCurValue().isZero());
        EXPECT_EQ(o.edKwotaK->GetCurValue(), zl("20.00"));
        hook.AnswerResult(ui::mrOk);
        o.bbWrite->Click();
    });
    EXPECT_EQ(o.execute(ksg), 1);
    EXPECT_EQ(wiersze(7), (std::vector<std::string>{"1000 K 20.00 0   14 1"}));
    EXPECT_EQ(zapis->zdarzenia, (std::vector<std::string>{"kwity 1,1", "kontrola 8/120"}));
}

// The posting window's interest entry opens the window with its presets over its row.
TEST_F(KsgOds, ThePostingWindowsInterestEntryOpensTheWindow) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    data::ClientDataSet ds;
    for (const char* pole : {"ID_SYSTEMU", "ID_KONTA_W", "ID_ZOBOW", "ID_KONTA_K", "ROK", "RATA"})
        ds.FieldDefs().push_back({pole, data::FieldType::ftInteger});
    ds.FieldDefs().push_back({"KWOTA", data::FieldType::ftCurrency});
    ds.FieldDefs().push_back({"NOTES", data::FieldType::ftString, 100});
    ds.CreateDataSet();
    ds.Append();
    for (auto [pole, v] : {std::pair{"ID_SYSTEMU", 8}, {"ID_KONTA_W", 120}, {"ID_ZOBOW", 14}, {"ID_KONTA_K", 41},
                           {"ROK", 2024}, {"RATA", 1}})
        ds.FieldByName(pole).SetAsInteger(v);
    ds.FieldByName("KWOTA").SetAsCurrency(zl("100.00"));
    ds.FieldByName("NOTES").SetAsString("Z zaległości");
    ds.Post();
    obgui::KsgOdsDane d;
    d.status = "N";
    d.dataKsg = d.dataWyk = ksg.GetDataKsg();
    d.odsetkiOd = core::EncodeDate(2024, 2, 16);
    d.naleznosc = zl("100.00");
    d.nalKoszty = d.kosztyDoKsiegowania = zl("4.00");
    d.kwotaWplaty = zl("104.00");
    d.forma = "G";
    d.kontrKsg = 1;
    d.konto = ksg.getIdKW();
    d.zZaleglosci = true;
    hook.Answer([&](ui::Form& f) {
        auto& o = dynamic_cast<obgui::T_FKsgOds&>(f);
        EXPECT_EQ(o.edKwotaWpl->GetCurValue(), zl("104.00"));
        EXPECT_EQ(o.edKwotaK->GetCurValue(), zl("4.00"));
        EXPECT_EQ(o.edSumaNal->GetCurValue(), zl("104.00"));
        EXPECT_EQ(o.edDataOd->Caption(), "2024/02/16");
        o.bbRozKSg->Click();
        hook.AnswerResult(ui::mrOk);
        o.bbWrite->Click();
    });
    obgui::KsiegujUslugiProgramu u;
    EXPECT_EQ(u.ksiegujOdsetki(d, ds), 1);
    EXPECT_EQ(wiersze(7), (std::vector<std::string>{"1000 W 100.00 1   0 1", "1001 K 4.00 0   0 1"}));
    EXPECT_EQ(count("OB_KSIEG", "NUMER_WPL = 7 and NOTES = 'Z zaległości'"), 2);
}

}  // namespace
