// The old-method split of a joint-liability payment over the three taxes on a real database
// with the register's document open: the opening per instalment, the split (costs first),
// the interest shares per tax, the rows of the write, the refusals, a failed write and the
// window reached through the selector's older road.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "KsiegowyDb.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/T_FRozKsgWpl1.h"
#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "konta/DBCounter.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/TKonto.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/VKException.h"
#include "rdk/Interface.h"
#include "rdk/Master.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Label.h"
#include "utils/kyutils/TMyIni.h"

namespace {

using ksiegowy::T_FRozKsgWpl1;

// Accounts of system 8: 130 with the property and agricultural tax, 131 with all three
// taxes, 132 with the property and forest tax, 133 with none of them.
class StaraMetoda : public KsiegowyDb {
protected:
    StaraMetoda() {
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI) values "
             "(15, 'Z15', 'Podatek rolny', 2, 0, 0)");
        exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI) values "
             "(16, 'Z16', 'Podatek leśny', 2, 0, 0)");
        const std::vector<std::pair<int, std::vector<int>>> konta = {
            {130, {14, 15}}, {131, {14, 15, 16}}, {132, {14, 16}}, {133, {20}}};
        for (const auto& [konto, zobow] : konta) {
            exec("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NRB, UWAGI) values (8, " + std::to_string(konto) +
                 ", '" + std::to_string(konto) + "', 'Nowak')");
            for (int z : zobow) {
                const int kk = subkonto(konto, z);
                exec("insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, OPIS) values (" + std::to_string(z) + ", " +
                     std::to_string(kk) + ", 'K')");
                exec("insert into OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) values (8, " +
                     std::to_string(konto) + ", " + std::to_string(z) + ", " + std::to_string(kk) + ")");
            }
        }
        hvtools::DBCounter c;
        c.setRethrow(1);
        c.addCode(2010, mng::SysID(8), "OBNRWP", "Numery wpłat", 17);
        wpl.setIdKW(konta::TIdKW(8, 130));
        wpl.setIdKK(konta::TIdKK(-1, -1));
        wpl.setRazem("L");
        wpl.SetRok(2010);
        wpl.setBiezace(true);
        wpl.setTyp('W');
        wpl.setForma("G");
        wpl.SetOperator(3);
        wpl.SetUwagi("Kasa");
        wpl.SetDataKsg(core::EncodeDate(2010, 3, 20));
        wpl.SetDataWyk(core::EncodeDate(2010, 3, 20));
        // The register open on the same database, document 7.
        mng::Configuration::Link link;
        link.setId("R1");
        mng::ConnectionInfo ci = link.getConnectionInfo();
        ci.setKind(3);
        ci.setAlias(db_->path());
        ci.setUser("SYSDBA");
        EXPECT_TRUE(rdk::openConnection(ci));
        rdk::CurrentMaster::instance().get().setIdDok(7);
    }
    ~StaraMetoda() override {
        rdk::CurrentMaster::instance().get().setIdDok(0);
        rdk::resetConnection();
    }
    // Sub-account ids: the account's number times ten plus the tax's last digit.
    static int subkonto(int konto, int zobow) { return konto * 10 + zobow % 10; }
    // A charge of a joint-liability account.
    void nal(int id, int konto, int zobow, const char* kwota, const char* dataWyk, int rata) {
        exec("insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
             "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, ID_ZOBOW_W, ID_RATY) values (" +
             std::to_string(id) + ", " + std::to_string(subkonto(konto, zobow)) + ", " + std::to_string(konto) + ", " +
             std::to_string(zobow) + ", 2010, 'P', " + std::to_string(rata) + ", " + kwota + ", '2010-01-05', '" +
             dataWyk + "', 'T', 'N', 8, 0, 0)");
    }
    // The window over the payment, answered by fn; its modal result.
    int otworz(const std::function<void(T_FRozKsgWpl1&)>& fn) {
        T_FRozKsgWpl1 w;
        w.setKsg(wpl);
        hook.Answer([&](ui::Form&) {
            fn(w);
            if (w.ModalResult() == 0) w.bbCancel->Click();
        });
        return w.ShowModal();
    }
    static void ustaw(T_FRozKsgWpl1& w, const char* nier, const char* rolny, const char* las, const char* ods,
                      const char* koszty) {
        w.edWplNier->SetCurValue(zl(nier));
        w.edWplRolny->SetCurValue(zl(rolny));
        w.edWplLas->SetCurValue(zl(las));
        w.edWplOds->SetCurValue(zl(ods));
        w.edWplKoszty->SetCurValue(zl(koszty));
    }
    static void zdjecie(T_FRozKsgWpl1& w, const char* nazwa) {
        if (const char* d = std::getenv("VELMORA_FORM_SHOTS")) w.RenderToPng(std::string(d) + "/" + nazwa + ".png");
    }

    konta::TKsiegowanie wpl;
};

TEST_F(StaraMetoda, OpeningLoadsTheDuesOfTheInstalmentOrOfAll) {
    nal(1, 130, 14, "60.00", "2010-01-15", 1);
    nal(2, 130, 15, "50.00", "2010-02-15", 2);
    nal(3, 130, 14, "70.00", "2010-05-15", 3);
    ksiegowy::kosztyUpomnien() = [] { return zl("4.00"); };
    wpl.SetKwota(zl("100.00"));
    struct P { int rata; int od, do_; const char* nier; const char* rolny; const char* wplNier; const char* wplRolny; };
    for (P p : {P{2, 2, 2, "0", "50.00", "0", "50.00"}, P{0, 1, 3, "130.00", "50.00", "60.00", "40.00"}}) {
        SCOPED_TRACE(p.rata);
        wpl.SetRata(p.rata);
        otworz([&](T_FRozKsgWpl1& w) {
            EXPECT_EQ(w.Caption(), "Rozksięgowanie wpłaty na zobowiązania (STARA METODA!!!)");
            EXPECT_EQ(w.bbWrite->Caption(), "&Księguj");
            EXPECT_EQ(w.edRataOd->GetIntValue(), p.od);
            EXPECT_EQ(w.edRataDo->GetIntValue(), p.do_);
            EXPECT_EQ(w.edNalNier->GetCurValue(), zl(p.nier));
            EXPECT_EQ(w.edNalRolny->GetCurValue(), zl(p.rolny));
            EXPECT_TRUE(w.edNalLesny->GetCurValue().isZero());
            EXPECT_EQ(w.edNalKoszty->GetCurValue(), zl("4.00"));
            EXPECT_EQ(w.edWplNier->GetCurValue(), zl(p.wplNier));
            EXPECT_EQ(w.edWplRolny->GetCurValue(), zl(p.wplRolny));
            EXPECT_EQ(w.edWplKoszty->GetCurValue(), zl("4.00"));
            // No forest-tax sub-account: its field is shut and the list ends with the costs.
            EXPECT_TRUE(w.edWplNier->Enabled());
            EXPECT_FALSE(w.edWplLas->Enabled());
            EXPECT_FALSE(w.edNalNier->Enabled());
            ASSERT_EQ(w.listaIdKK().size(), 3u);
            EXPECT_EQ(w.listaIdKK()[0].getId2(), 1304);
            EXPECT_EQ(w.listaIdKK()[1].getId2(), 1305);
            EXPECT_EQ(w.listaIdKK()[2].getId1(), 2);
        });
    }
    // The interest box as left last time; a payment of past years says so.
    kyutils::TMyIni().writeBool("WARTOŚCI DOMYŚLNE", "Podpowiadanie odsetek", false);
    wpl.setBiezace(false);
    otworz([&](T_FRozKsgWpl1& w) {
        EXPECT_FALSE(w.cbOds->Checked());
        EXPECT_EQ(w.Caption(), "Rozksięgowanie wpłaty na zobowiązania z lat ubiegłych (STARA METODA!!!)");
        w.cbOds->SetChecked(true);
    });
    EXPECT_TRUE(kyutils::TMyIni().readBool("WARTOŚCI DOMYŚLNE", "Podpowiadanie odsetek", false));
}

TEST_F(StaraMetoda, SplitTakesTheCostsFirstAndAsksBeforeSplittingAgain) {
    nal(1, 130, 14, "60.00", "2010-01-15", 1);
    nal(2, 130, 15, "50.00", "2010-02-15", 2);
    ksiegowy::kosztyUpomnien() = [] { return zl("5.00"); };
    wpl.SetKwota(zl("100.00"));
    auto kolor = [](ui::Control* e) { return e->GetFont().Color; };
    otworz([&](T_FRozKsgWpl1& w) {
        // The whole payment on the taxes and the costs on top.
        EXPECT_EQ(w.edNadpl->GetCurValue(), zl("-5.00"));
        EXPECT_EQ(kolor(w.edNadpl), ui::clRed);
        zdjecie(w, "T_FRozKsgWpl1_refresh");
        w.bbRozKSg->Click();
        EXPECT_EQ(w.edWplKoszty->GetCurValue(), zl("5.00"));
        EXPECT_EQ(w.edWplNier->GetCurValue(), zl("60.00"));
        EXPECT_EQ(w.edWplRolny->GetCurValue(), zl("35.00"));
        EXPECT_TRUE(w.edWplOds->GetCurValue().isZero());
        EXPECT_EQ(w.edWplSuma->GetCurValue(), zl("100.00"));
        EXPECT_TRUE(w.edNadpl->GetCurValue().isZero());
        EXPECT_EQ(kolor(w.edNadpl), ui::clBlack);
        zdjecie(w, "T_FRozKsgWpl1_split");
        w.edWplRolny->SetCurValue(zl("30.00"));
        EXPECT_EQ(w.edNadpl->GetCurValue(), zl("5.00"));
        EXPECT_EQ(kolor(w.edNadpl), ui::clGreen);
        EXPECT_EQ(kolor(w.lbNadpl), ui::clGreen);
        zdjecie(w, "T_FRozKsgWpl1_left");
        // Again: asked first, and "No" keeps the corrected amounts.
        hook.AnswerResult(7);
        w.bbRozKSg->Click();
        EXPECT_EQ(w.edWplRolny->GetCurValue(), zl("30.00"));
        // A refresh clears the state: the next split asks nothing.
        w.bbRefresh->Click();
        w.bbRozKSg->Click();
        EXPECT_EQ(w.edWplRolny->GetCurValue(), zl("35.00"));
    });
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].caption, "UWAGA...");
    EXPECT_EQ(hook.Shown()[1].style, 0x34);
    // A payment below the outstanding costs goes to the costs alone.
    ksiegowy::kosztyUpomnien() = [] { return zl("80.00"); };
    wpl.SetKwota(zl("50.00"));
    otworz([&](T_FRozKsgWpl1& w) {
        w.bbRozKSg->Click();
        EXPECT_EQ(w.edWplKoszty->GetCurValue(), zl("50.00"));
        EXPECT_TRUE(w.edWplOds->GetCurValue().isZero());
        EXPECT_TRUE(w.edRazemNalWpl->GetCurValue().isZero());
        EXPECT_TRUE(w.edNadpl->GetCurValue().isZero());
    });
}

struct Udzialy {
    int konto;
    const char* nier;
    const char* rolny;
    const char* las;
    const char* ods;
    const char* d14;
    const char* d15;
    const char* d16;
};

TEST_F(StaraMetoda, InterestSharesFollowThePrincipalAndOnlyTaxesWithASubAccount) {
    for (const Udzialy& u : {
             Udzialy{131, "1.00", "1.00", "1.00", "1.00", "0.33", "0.34", "0.33"},
             Udzialy{130, "1.00", "1.00", "0", "0.02", "0.01", "0.01", "0"},
             Udzialy{131, "10.00", "20.00", "30.00", "0.60", "0.10", "0.20", "0.30"},
             // The rounded shares are 0.01 each, one grosz more than paid: it is taken off
             // the agricultural tax's share, so the shares add up to the interest.
             Udzialy{131, "1.00", "1.00", "1.00", "0.02", "0.01", "0", "0.01"},
             // No principal: the agricultural tax takes the interest, or, where the account
             // has no such sub-account, the first tax that has one.
             Udzialy{130, "0", "0", "0", "5.00", "0", "5.00", "0"},
             Udzialy{132, "0", "0", "0", "5.00", "5.00", "0", "0"},
             Udzialy{132, "2.00", "0", "1.00", "1.00", "0.67", "0", "0.33"},
         }) {
        SCOPED_TRACE(std::to_string(u.konto) + " " + u.ods + " " + u.nier);
        wpl.setIdKW(konta::TIdKW(8, u.konto));
        otworz([&](T_FRozKsgWpl1& w) {
            ustaw(w, u.nier, u.rolny, u.las, u.ods, "0");
            EXPECT_EQ(w.tabela().get(14, 'D'), zl(u.d14));
            EXPECT_EQ(w.tabela().get(15, 'D'), zl(u.d15));
            EXPECT_EQ(w.tabela().get(16, 'D'), zl(u.d16));
            EXPECT_EQ(w.tabela().get(14, 'W'), zl(u.nier));
        });
    }
}

struct Wiersze {
    const char* nazwa;
    int konto;
    std::vector<std::vector<std::string>> nal;  // id, liability, amount, due date, instalment
    const char* wplata;
    const char* koszty;
    std::vector<const char*> pola;  // property, agricultural, forest, interest
    std::vector<std::string> wiersze;  // conditions on the rows from id 1000 on, in order
};

class StaraMetodaZapis : public StaraMetoda, public ::testing::WithParamInterface<Wiersze> {};

TEST_P(StaraMetodaZapis, RowsUnderOneNumberThenTheMessage) {
    const Wiersze& p = GetParam();
    for (const auto& n : p.nal) nal(std::stoi(n[0]), p.konto, std::stoi(n[1]), n[2].c_str(), n[3].c_str(), std::stoi(n[4]));
    ksiegowy::kosztyUpomnien() = [k = zl(p.koszty)] { return k; };
    wpl.setIdKW(konta::TIdKW(8, p.konto));
    wpl.SetKwota(zl(p.wplata));
    std::string komunikat;
    const int wynik = otworz([&](T_FRozKsgWpl1& w) {
        ustaw(w, p.pola[0], p.pola[1], p.pola[2], p.pola[3], p.koszty);
        hook.Answer([&](ui::Form& m) {
            EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), (long long)p.wiersze.size());  // committed first
            m.SetModalResult(ui::mrOk);
        });
        w.bbWrite->Click();
        EXPECT_FALSE(w.bbWrite->Enabled());
    });
    EXPECT_EQ(wynik, 1);
    ASSERT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), (long long)p.wiersze.size());
    const std::string wspolne = " and NUMER_WPL = 17 and RAZEM = 'L' and FORMA = 'G' and DATA_KSG = '2010-03-20' and "
                                "ID_SYSTEMU = 8 and ID_KONTA_W = " + std::to_string(p.konto) +
                                " and ROK = 2010 and BIEZACE = 'T' and OPERATOR = 3 and NOTES = 'Kasa' and "
                                "KASA = 'N' and BUDZET = 'P' and STAWKA_VAT is null and KWOTA_VAT is null and "
                                "ID_RATY is null and ID_ZOBOW_W is null and OLD_ID_KSG = ID_KSG";
    for (std::size_t i = 0; i < p.wiersze.size(); ++i)
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG = " + std::to_string(1000 + i) + " and " + p.wiersze[i] + wspolne), 1)
            << p.wiersze[i];
    // Ids and the number confirmed; every row handed to the register's document (BUDZET 'P').
    EXPECT_EQ(nastepny("OBIDKS", 1), 1000 + int(p.wiersze.size()));
    EXPECT_EQ(nastepny("OBNRWP", 2010), 18);
    EXPECT_EQ(count("RD_LINK"), (long long)p.wiersze.size());
    ASSERT_GE(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, "Wpłata otrzymała numer:\nŁączne zobowiązanie pieniężne: 17/2010\n");
    EXPECT_EQ(zapis->liczbaKwitow, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, StaraMetodaZapis,
    ::testing::Values(
        // Costs first, on the property tax's sub-account; no agricultural rows.
        Wiersze{"KosztyWplataOdsetki",
                130,
                {{"1", "14", "100.00", "2010-01-15", "1"}, {"2", "15", "50.00", "2010-02-15", "1"}},
                "107.00",
                "5.00",
                {"100.00", "0", "0", "2.00"},
                {"TYP = 'K' and ID_ZOBOW = 14 and ID_KONTA_K = 1304 and KWOTA = 5 and KONTRKSG = 1 and RATA = 1",
                 "TYP = 'W' and ID_ZOBOW = 14 and ID_KONTA_K = 1304 and KWOTA = 100 and KONTRKSG = 1 and RATA = 1",
                 "TYP = 'D' and ID_ZOBOW = 14 and ID_KONTA_K = 1304 and KWOTA = 2 and KONTRKSG = 1"}},
        // Per tax its principal and interest; the instalment of each sub-account's dues.
        Wiersze{"TrzyPodatki",
                131,
                {{"1", "14", "10.00", "2010-01-15", "1"},
                 {"2", "15", "20.00", "2010-02-15", "2"},
                 {"3", "16", "30.00", "2010-02-15", "2"}},
                "60.60",
                "0",
                {"10.00", "20.00", "30.00", "0.60"},
                {"TYP = 'W' and ID_ZOBOW = 14 and ID_KONTA_K = 1314 and KWOTA = 10 and RATA = 1 and KONTRKSG = 1",
                 "TYP = 'D' and ID_ZOBOW = 14 and KWOTA = 0.10 and RATA = 1",
                 "TYP = 'W' and ID_ZOBOW = 15 and ID_KONTA_K = 1315 and KWOTA = 20 and RATA = 2 and KONTRKSG = 2",
                 "TYP = 'D' and ID_ZOBOW = 15 and KWOTA = 0.20",
                 "TYP = 'W' and ID_ZOBOW = 16 and ID_KONTA_K = 1316 and KWOTA = 30 and RATA = 2 and KONTRKSG = 3",
                 "TYP = 'D' and ID_ZOBOW = 16 and KWOTA = 0.30"}},
        // No tax sub-account: the costs on the costs key itself.
        Wiersze{"BezPodatkow",
                133,
                {},
                "5.00",
                "5.00",
                {"0", "0", "0", "0"},
                {"TYP = 'K' and ID_ZOBOW = 2 and ID_KONTA_K = 0 and KWOTA = 5 and KONTRKSG = 999999999 and RATA = 1"}}),
    [](const auto& i) { return std::string(i.param.nazwa); });

TEST_F(StaraMetoda, RefusesWhatWouldNotBeBookedWhole) {
    nal(1, 130, 14, "100.00", "2010-01-15", 1);
    struct P { int konto; const char* wplata; std::vector<const char*> pola; const char* tekst; };
    for (const P& p : {
             P{130, "100.00", {"0", "0", "0", "0", "0"}, "Brak wpłat do zaksięgowania!"},
             P{130, "100.00", {"90.00", "0", "0", "0", "0"},
               "Kwota wpłaty nie jest rozksięgowana w całości.\nPozostało do rozksięgowania: 10,00"},
             P{130, "100.00", {"90.00", "0", "0", "12.50", "0"},
               "Kwota wpłaty nie jest rozksięgowana w całości.\nPozostało do rozksięgowania: -2,50"},
             P{133, "7.00", {"0", "0", "0", "2.00", "5.00"},
               "Konto nie ma subkonta podatku, na które można zaksięgować odsetki: 2,00"},
         }) {
        SCOPED_TRACE(p.tekst);
        wpl.setIdKW(konta::TIdKW(8, p.konto));
        wpl.SetKwota(zl(p.wplata));
        const std::size_t przed = hook.Shown().size();
        otworz([&](T_FRozKsgWpl1& w) {
            ustaw(w, p.pola[0], p.pola[1], p.pola[2], p.pola[3], p.pola[4]);
            hook.AnswerResult(ui::mrOk);
            w.bbWrite->Click();
            EXPECT_EQ(w.ModalResult(), 0);
            EXPECT_TRUE(w.bbWrite->Enabled());
        });
        ASSERT_EQ(hook.Shown().size(), przed + 2);
        EXPECT_EQ(hook.Shown()[przed + 1].text, p.tekst);
        EXPECT_EQ(hook.Shown()[przed + 1].caption, "OSTRZEŻENIE");
    }
    EXPECT_EQ(count("OB_KSIEG"), 1);
    EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
}

TEST_F(StaraMetoda, AFailedWriteLeavesNoRowNoReceiptLineAndNoHandOff) {
    nal(1, 130, 14, "100.00", "2010-01-15", 1);
    // Interest rows refused while the generator says so.
    exec("CREATE GENERATOR G_BEZ_ODSETEK");
    exec("SET GENERATOR G_BEZ_ODSETEK TO 1");
    db_->runSql("SET TERM ^ ;\n"
                "CREATE EXCEPTION E_BEZ_ODSETEK 'Odsetki odrzucone'^\n"
                "CREATE TRIGGER OB_KSIEG_BEZ_ODSETEK FOR OB_KSIEG BEFORE INSERT AS\n"
                "BEGIN IF (NEW.TYP = 'D' AND GEN_ID(G_BEZ_ODSETEK, 0) = 1) THEN EXCEPTION E_BEZ_ODSETEK; END^\n"
                "SET TERM ; ^\n");
    ksiegowy::kosztyUpomnien() = [] { return zl("5.00"); };
    wpl.SetKwota(zl("107.00"));
    std::string blad;
    int liczbaLinii = -1;
    T_FRozKsgWpl1 w;
    w.setKsg(wpl);
    hook.Answer([&](ui::Form&) {
        ustaw(w, "100.00", "0", "0", "2.00", "5.00");
        try {
            w.bbWrite->Click();
        } catch (const mng::VKException& e) {
            blad = e.message();
        }
        EXPECT_EQ(w.ModalResult(), 0);
        // The costs and principal rows were inserted before the interest row failed.
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 0);
        EXPECT_EQ(count("RD_LINK"), 0);
        EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
        EXPECT_EQ(nastepny("OBNRWP", 2010), 17);
        liczbaLinii = 0;
        for (const auto& k : w.pokwitowania().kwity) liczbaLinii += int(k.linie.size());
        EXPECT_EQ(liczbaLinii, 0);
        // Written again once the interest is accepted: its rows and lines only.
        exec("SET GENERATOR G_BEZ_ODSETEK TO 0");
        hook.AnswerResult(ui::mrOk);
        w.bbWrite->Click();
        EXPECT_EQ(w.ModalResult(), 1);
    });
    EXPECT_EQ(w.ShowModal(), 1);
    const std::string koniec = "\rvoid __fastcall KsgZapis::send2DB()\rbool __fastcall T_FRozKsgWpl::on_write(void)";
    ASSERT_GE(blad.size(), koniec.size());
    EXPECT_EQ(blad.substr(blad.size() - koniec.size()), koniec);
    EXPECT_NE(blad.find("Odsetki odrzucone"), std::string::npos) << blad;
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 3);
    EXPECT_EQ(count("RD_LINK"), 3);
    EXPECT_EQ(zapis->liczbaKwitow, 1);
    EXPECT_EQ(zapis->zdarzenia, (std::vector<std::string>{"kwity 1,1", "kontrola 8/130"}));
}

TEST_F(StaraMetoda, AfterTheCommitAnErrorIsReportedAloneAndNoSecondWrite) {
    nal(1, 130, 14, "100.00", "2010-01-15", 1);
    struct Kwity : ksiegowy::Pokwitowania {
        int execute(int, int) override { throw core::Exception("Drukarka niedostępna"); }
    };
    ksiegowy::uslugi().pokwitowania = [] { return std::make_unique<Kwity>(); };
    wpl.SetKwota(zl("100.00"));
    T_FRozKsgWpl1 w;
    w.setKsg(wpl);
    hook.Answer([&](ui::Form&) {
        hook.AnswerResult(ui::mrOk);  // the numbers message
        w.bbWrite->Click();
        EXPECT_FALSE(w.bbWrite->Enabled());
        EXPECT_EQ(w.write(), 0);
    });
    EXPECT_EQ(w.ShowModal(), 1);
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("Drukarka niedostępna"), std::string::npos) << bledy[0];
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 1);
    EXPECT_EQ(nastepny("OBIDKS", 1), 1001);
    EXPECT_EQ(nastepny("OBNRWP", 2010), 18);
}

// The receipt takes its current-instalment flag with the lines: a payment that also paid
// costs is no current instalment, even on dues not yet overdue.
TEST_F(StaraMetoda, TheReceiptLinesCarryTheCurrentInstalmentFlagOfTheirPayment) {
    struct KwityPrzyLinii : ksiegowy::Pokwitowania {
        explicit KwityPrzyLinii(std::vector<bool>& f) : flagi(f) {}
        void AddKwit(const ksiegowy::LiniaKwitu& l) override {
            flagi.push_back(rataBiezaca);
            Pokwitowania::AddKwit(l);
        }
        std::vector<bool>& flagi;
    };
    nal(1, 130, 14, "100.00", "2010-03-31", 1);
    const struct {
        const char* wplata;
        const char* koszty;
        bool biezaca;
    } przypadki[] = {{"105.00", "5.00", false}, {"40.00", "0.00", true}};
    for (const auto& p : przypadki) {
        std::vector<bool> flagi;
        ksiegowy::uslugi().pokwitowania = [&] { return std::make_unique<KwityPrzyLinii>(flagi); };
        ksiegowy::kosztyUpomnien() = [k = zl(p.koszty)] { return k; };
        wpl.SetKwota(zl(p.wplata));
        otworz([&](T_FRozKsgWpl1& w) {
            const core::Currency n = zl(p.wplata) - zl(p.koszty);
            w.edWplNier->SetCurValue(n);
            w.edWplRolny->SetCurValue(core::Currency());
            w.edWplLas->SetCurValue(core::Currency());
            w.edWplOds->SetCurValue(core::Currency());
            w.edWplKoszty->SetCurValue(zl(p.koszty));
            hook.AnswerResult(ui::mrOk);
            w.bbWrite->Click();
        });
        ASSERT_FALSE(flagi.empty()) << p.wplata;
        for (bool f : flagi) EXPECT_EQ(f, p.biezaca) << p.wplata;
    }
}

TEST_F(StaraMetoda, TheDecisionIsOfferedWhenPartWentToInterestOrCosts) {
    nal(1, 130, 14, "100.00", "2010-01-15", 1);
    struct Decyzja : ksiegowy::PostanowienieORoz {
        void drukuj() override { ++wydruki; }
        int wydruki = 0;
    } decyzja;
    ksiegowy::uslugi().postanowienie = [&]() -> ksiegowy::PostanowienieORoz* { return &decyzja; };
    kyutils::TMyIni().writeBool("POR EDITOR", "Czy druk", true);
    wpl.SetKwota(zl("103.00"));
    otworz([&](T_FRozKsgWpl1& w) {
        ustaw(w, "100.00", "0", "0", "3.00", "0");
        hook.AnswerResult(ui::mrOk);  // the numbers message
        hook.AnswerResult(6);         // print the decision
        w.bbWrite->Click();
    });
    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(hook.Shown()[2].text, "Czy wydrukować Postanowienie o rozksiegowaniu?");
    EXPECT_EQ(decyzja.wydruki, 1);
    EXPECT_EQ(decyzja.wplata, zl("100.00"));
    EXPECT_EQ(decyzja.ods, zl("3.00"));
    EXPECT_EQ(decyzja.zobow, 0);
    EXPECT_EQ(decyzja.okres, "Raty: 1 - 1/2010");
    // The whole payment on the taxes: not offered.
    wpl.SetKwota(zl("100.00"));
    otworz([&](T_FRozKsgWpl1& w) {
        ustaw(w, "100.00", "0", "0", "0", "0");
        hook.AnswerResult(ui::mrOk);
        w.bbWrite->Click();
    });
    EXPECT_EQ(hook.Shown().size(), 5u);
    EXPECT_EQ(decyzja.wydruki, 1);
}

TEST_F(StaraMetoda, TheSelectorsOlderRoadOpensTheWindowForAJointPayment) {
    nal(1, 130, 14, "100.00", "2010-01-15", 1);
    exec("update OB_FORMY set WIZARD = 'O' where FORMA = 'G'");
    ksiegowy::instalujRozKsgWpl1();
    konta::TKonto konto;
    kalk::KalkOdsetekKsg odsetki;
    ksiegowy::RozKsgW s(konto, odsetki);
    wpl.SetKwota(zl("100.00"));
    hook.Answer([&](ui::Form& f) {
        auto& w = dynamic_cast<T_FRozKsgWpl1&>(f);
        EXPECT_EQ(w.edNalNier->GetCurValue(), zl("100.00"));
        zdjecie(w, "T_FRozKsgWpl1");
        hook.AnswerResult(ui::mrOk);
        w.bbWrite->Click();
    });
    EXPECT_EQ(s.rozksieguj(wpl, ' '), 1);
    EXPECT_EQ(hook.Shown()[0].caption, "Rozksięgowanie wpłaty na zobowiązania (STARA METODA!!!)");
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and TYP = 'W' and KWOTA = 100 and ID_ZOBOW = 14"), 1);
}

}  // namespace
