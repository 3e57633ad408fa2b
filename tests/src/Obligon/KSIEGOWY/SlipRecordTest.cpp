// Slip records: header and one row per part of each chosen due, the 0.01 spreading of a
// distributed slip, the marker read back, and a failure that stores none of it.
#include <gtest/gtest.h>

#include "ImportManager/Ob2Vxl.h"
#include "KsiegowyDb.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/ListaNalCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzIns.h"
#include "core/Text.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "payments/Przelew.h"
#include "ui/Types.h"

namespace {

class SlipRecord : public KsiegowyDb {
protected:
    SlipRecord() {
        // Instalment 1: parts of 30.00 (liability 14) and 10.00 (liability 20); instalment 2:
        // 123.00 with VAT letter "D".
        przypis(501, "30.00", "2024-02-15", 1, 14);
        przypis(502, "10.00", "2024-02-15", 1, 20);
        przypis(503, "123.00", "2024-03-15", 2, 21, "N", "'D'");
        lista(listaNal, ds);
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ds.Edit();
            ds.FieldByName("WYBOR").SetAsString("T");
            ds.Post();
        }
        prz.kwota = 173.10;
        prz.tytul = "NR57VK <NIP:123><TY:120 Z14 R 1 2>";
        prz.dluznik.setNazwa(std::string(120, 'x'));
        prz.dluznik.setRachunek("61", "109010140000071219812874");
        prz.dluznik.bank = "Bank Dłużnika";
        prz.wierzyciel.setNazwa("Urząd Gminy Łęka");
        prz.wierzyciel.setRachunek("12", "1020 1026 0000 0502 0000 1234");
        prz.wierzyciel.bank = "PKO BP";
        prz.data = core::EncodeDate(2024, 3, 20) + 0.5;
    }

    void naglowek(ksiegowy::MakePrzIns& w, int nr) {
        w.setNrPrz(nr);
        w.setKoszty(zl("10.00"));
        w.setNal(zl("163.00"));
        w.setOds(zl("0.10"));
    }

    std::string det(int idKsg) {
        return scalar("select cast(KWOTAOCZ * 100 as integer) || '/' || cast(KWOTA_VAT * 100 as integer) || '/' || "
                      "coalesce(STAWKA_VAT, '-') from OB_PRZELEWYDET where ID_KSG = " +
                      std::to_string(idKsg))
            .toString();
    }

    ksiegowy::ListaNalCtrl listaNal;
    data::ClientDataSet ds;
    przelewy::TPrzelew prz;
};

TEST_F(SlipRecord, HeaderAndOneRowPerPartOfEachChosenDue) {
    ksiegowy::MakePrzIns w;
    naglowek(w, 57);
    w.insert(ds, prz, listaNal.getKalkKK(), ksg);

    EXPECT_EQ(scalar("select RAZEM || '/' || KOSZTY || '/' || NALEZNOSC || '/' || ODSETKI from OB_PRZELEWY "
                     "where ID_PRZELEWY = 57")
                  .toString(),
              "173.1000/10.0000/163.0000/0.1000");
    EXPECT_EQ(scalar("select char_length(NAZWADL) from OB_PRZELEWY").toInt(), 99);
    EXPECT_EQ(scalar("select NRKONTADL || '|' || BANKDL || '|' || NAZWAWI || '|' || NRKONTAWI || '|' || BANKWI || "
                     "'|' || extract(day from DATAPRZ) || '.' || extract(month from DATAPRZ) || '.' || "
                     "extract(year from DATAPRZ) || ' ' || extract(hour from DATAPRZ) from OB_PRZELEWY")
                  .toString(),
              "61109010140000071219812874|Bank Dłużnika|Urząd Gminy Łęka|12102010260000050200001234|PKO BP|20.3.2024 0");
    EXPECT_EQ(count("OB_PRZELEWYDET", "ID_PRZELEWY = 57 and ID_SYSTEMU = 8 and ROK = 2024"), 3);
    // A due without a VAT letter is listed with the key's default "U".
    EXPECT_EQ(det(501), "3000/0/U");
    EXPECT_EQ(det(502), "1000/0/U");
    EXPECT_EQ(det(503), "12300/2300/D");
    // The import finds the slip by its title's marker and the dues through the join.
    vxl::Ob2Vxl imp;
    const int nr = imp.findNrVk(scalar("select TYTULEM from OB_PRZELEWY").toString());
    EXPECT_EQ(nr, 57);
    EXPECT_EQ(scalar("select cast(sum(k.KWOTA) * 100 as integer) from OB_PRZELEWYDET d join OB_KSIEG k on k.ID_KSG = d.ID_KSG and "
                     "k.ROK = d.ROK and k.ID_SYSTEMU = d.ID_SYSTEMU where d.ID_PRZELEWY = " +
                     std::to_string(nr))
                  .toString(),
              "16300");
}

TEST_F(SlipRecord, DistributedSlipSpreadsNalrInStepsOfOneGrosz) {
    struct Przypadek {
        const char* nalr;
        const char* pierwsza;
        const char* druga;
    };
    // Instalment 1 has parts of 30.00 and 10.00 (KWOTA 40.00).
    const Przypadek przypadki[] = {{"25.00", "1500", "1000"}, {"0.03", "2", "1"}, {"0.00", "0", "0"},
                                   {"40.00", "3000", "1000"}};
    int nr = 60;
    for (const Przypadek& p : przypadki) {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ds.Edit();
            ds.FieldByName("WYBOR").SetAsString(ds.FieldByName("RATA").AsInteger() == 1 ? "T" : "N");
            ds.FieldByName("NALR").SetAsCurrency(zl(p.nalr));
            ds.Post();
        }
        ksiegowy::MakePrzRozIns w;
        naglowek(w, ++nr);
        w.insert(ds, prz, listaNal.getKalkKK(), ksg);
        EXPECT_EQ(count("OB_PRZELEWYDET", "ID_PRZELEWY = " + std::to_string(nr)), 2) << p.nalr;
        EXPECT_EQ(det(501), std::string(p.pierwsza) + "/0/U") << p.nalr;
        EXPECT_EQ(det(502), std::string(p.druga) + "/0/U") << p.nalr;
        exec("delete from OB_PRZELEWYDET");
    }
}

TEST(SlipSpreading, StopsWhenNoPartCanTakeMore) {
    using C = core::Currency;
    auto z = [](const char* t) { return C::parse(t); };
    struct Przypadek {
        const char* nalr;
        std::vector<C> wlasne;
        std::vector<C> oczekiwane;
    };
    const Przypadek przypadki[] = {
        {"25.00", {z("30.00"), z("10.00")}, {z("15.00"), z("10.00")}},
        {"0.03", {z("30.00"), z("10.00")}, {z("0.02"), z("0.01")}},
        {"0.05", {z("0.01"), z("1.00"), z("0.02")}, {z("0.01"), z("0.02"), z("0.02")}},
        // More than the parts hold, or not a whole grosz: what cannot be placed stays unplaced.
        {"50.00", {z("30.00"), z("10.00")}, {z("30.00"), z("10.00")}},
        {"0.015", {z("1.00")}, {z("0.01")}},
        {"5.00", {}, {}},
        // A part whose own amount is not a whole grosz is filled to it, not beyond; the
        // half grosz left over stays unplaced.
        {"1.00", {z("0.005"), z("5.00")}, {z("0.005"), z("0.99")}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(ksiegowy::MakePrzIns::rozloz(z(p.nalr), p.wlasne), p.oczekiwane) << p.nalr;
}

TEST(SlipTitle, MarkerPeriodAndJointName) {
    struct Przypadek {
        int r, m, d;
        const char* okres;
    };
    const Przypadek przypadki[] = {{2011, 3, 15, "11.K.01"}, {2011, 4, 1, "11.K.02"}, {2011, 9, 30, "11.K.03"},
                                   {2011, 10, 1, "11.K.04"}, {2011, 12, 31, "11.K.04"}, {2012, 1, 1, "12.K.01"}};
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(ksiegowy::okresPrzelewu(core::EncodeDate(p.r, p.m, p.d)), p.okres) << p.r << "-" << p.m;
    EXPECT_EQ(ksiegowy::prefiksPrzelewu(57), "NR57VK ");
    EXPECT_EQ(ksiegowy::prefiksPrzelewu(7), "NR7VK ");
    EXPECT_EQ(vxl::Ob2Vxl().findNrVk(ksiegowy::prefiksPrzelewu(7) + "<TY:1234 ŁĄCZNE R 1 2>"), 7);
    EXPECT_EQ("1234 " + core::AnsiUpperCase("Łączne") + " R 1 2", "1234 ŁĄCZNE R 1 2");
}

TEST_F(SlipRecord, AFailureStoresNothingAndNamesThePrintedSlip) {
    struct Przypadek {
        const char* opis;
        std::vector<std::string> psuj, napraw;
    };
    db_->runSql("CREATE EXCEPTION E_SLIP 'Zapis odrzucony';\n");
    const Przypadek przypadki[] = {
        // The detail counter is missing: no id is reserved, nothing may be written.
        {"counter",
         {"delete from LK_LICZNIKI where KOD_LICZNIKA = 'OBPRZD'"},
         {"insert into LK_LICZNIKI (ID_SYSTEMU, ROK, KOD_LICZNIKA, WARTOSC) values (8, 1, 'OBPRZD', 0)"}},
        // The third detail row is refused after the header and two rows went in.
        {"row",
         {"SET TERM ^ ;\nCREATE TRIGGER PSUJ_DET FOR OB_PRZELEWYDET BEFORE INSERT AS "
          "BEGIN IF (NEW.ID_KSG = 503) THEN EXCEPTION E_SLIP; END^\nSET TERM ; ^\n"},
         {"DROP TRIGGER PSUJ_DET"}},
    };
    for (const Przypadek& p : przypadki) {
        for (const std::string& q : p.psuj) db_->runSql(q + (q.back() == '\n' ? "" : ";\n"));
        // The counter reports a missing counter itself.
        if (p.opis[0] == 'c') hook.AnswerResult(ui::mrOk);
        ksiegowy::MakePrzIns w;
        naglowek(w, 57);
        try {
            w.insert(ds, prz, listaNal.getKalkKK(), ksg);
            ADD_FAILURE() << p.opis;
        } catch (const mng::VKEDefault& e) {
            EXPECT_NE(e.getTitle().find("Blankiet przelewu nr 57 został wydrukowany, ale nie został zapisany."),
                      std::string::npos)
                << e.getTitle();
        }
        EXPECT_EQ(count("OB_PRZELEWY"), 0) << p.opis;
        EXPECT_EQ(count("OB_PRZELEWYDET"), 0) << p.opis;
        for (const std::string& q : p.napraw) db_->runSql(q + ";\n");
    }
    // The ids of the refused rows were given back; the slip is recorded whole once the
    // fault is gone.
    EXPECT_EQ(nastepny("OBPRZD", 1), 1);
    ksiegowy::MakePrzIns w;
    naglowek(w, 57);
    w.insert(ds, prz, listaNal.getKalkKK(), ksg);
    EXPECT_EQ(count("OB_PRZELEWYDET", "ID_PRZELEWY = 57"), 3);
}

}  // namespace
