// The write-off and method-2 writers on a real database, over a list of the account's
// dues: the rows per case, the overpayment, the interest and costs without VAT, the
// decision question, and a failed write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KsiegowyDb.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/ListaNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ODPUMNAL/OdpUmNalCommit.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL2/RozNal2Commit.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "ui/Types.h"
#include "utils/kyutils/TMyIni.h"

namespace {

class Zapisy : public KsiegowyDb {
protected:
    void wiersze(const std::vector<std::string>& warunki, const std::string& wspolne) {
        ASSERT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), (long long)warunki.size());
        for (std::size_t i = 0; i < warunki.size(); ++i)
            EXPECT_EQ(count("OB_KSIEG", "ID_KSG = " + std::to_string(1000 + i) + " and " + warunki[i] + wspolne), 1)
                << warunki[i];
    }
    void naNal(data::ClientDataSet& ds, std::vector<const char*> kwoty) {
        ds.First();
        for (const char* k : kwoty) {
            ds.Edit();
            ds.FieldByName("NA_NAL").SetAsCurrency(zl(k));
            if (zl(k).isZero()) ds.FieldByName("WYBOR").SetAsString("N");
            ds.Post();
            ds.Next();
        }
    }
    ksiegowy::ListaNalCtrl listaNal;
    data::ClientDataSet ds;
};

TEST_F(Zapisy, WriteOffRowsPerPartWithoutNumberOrForm) {
    przypis(1, "60.00", "2024-02-15", 1, 14, "N", "'A'");
    przypis(2, "40.00", "2024-02-15", 1, 20, "N", "'A'");  // the same due's second part
    przypis(3, "25.00", "2024-06-15", 2, 14);
    przypis(4, "30.00", "2024-07-15", 3, 14);
    lista(listaNal, ds);
    ds.Last();  // the due of 15 July stays unchosen
    ds.Edit();
    ds.FieldByName("WYBOR").SetAsString("N");
    ds.Post();
    ksg.setTyp('O');
    ksg.SetRodzajPO(-1);
    ksg.SetDataWyk(0);
    ksiegowy::OdpUmNalCommit c;
    EXPECT_TRUE(c.commit(ksg, ds, listaNal.getKalkKK()));
    const std::string wspolne = " and NUMER_WPL is null and FORMA is null and RODZAJ_PO is null and TYP = 'O'"
                                " and OLD_ID_KSG = ID_KSG and POTWODB = '1899-12-30' and DATA_KSG = '2024-03-20'";
    wiersze({"ID_ZOBOW = 14 and KWOTA = 60 and KONTRKSG = 1 and DATA_WYK = '2024-02-15' and STAWKA_VAT = 'A' and "
             "KWOTA_VAT = 10.82 and PROC_VAT = 22",
             "ID_ZOBOW = 20 and KWOTA = 40 and KONTRKSG = 2 and DATA_WYK = '2024-02-15' and KWOTA_VAT = 7.21",
             "ID_ZOBOW = 14 and KWOTA = 25 and KONTRKSG = 3 and DATA_WYK = '2024-06-15' and RATA = 2"},
            wspolne);
    EXPECT_EQ(nastepny("OBIDKS", 1), 1003);
    EXPECT_EQ(nastepny("OBNRWP", 2024), 7);  // no number taken

    // A remission of kind 3 with an execution date; nothing chosen writes nothing.
    exec("delete from OB_KSIEG where ID_KSG >= 1000");
    ksg.setTyp('M');
    ksg.SetRodzajPO(3);
    ksg.SetDataWyk(core::EncodeDate(2024, 3, 18));
    lista(listaNal, ds);
    ds.First();
    ds.Edit();
    ds.FieldByName("WYBOR").SetAsString("N");
    ds.Post();
    ksiegowy::OdpUmNalCommit m;
    EXPECT_TRUE(m.commit(ksg, ds, listaNal.getKalkKK()));
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1003 and TYP = 'M' and RODZAJ_PO = 3 and DATA_WYK = '2024-03-18'"), 2);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName("WYBOR").SetAsString("N");
        ds.Post();
    }
    EXPECT_TRUE(m.commit(ksg, ds, listaNal.getKalkKK()));
    EXPECT_EQ(nastepny("OBIDKS", 1), 1005);
}

TEST_F(Zapisy, FailedWriteOffGivesTheIdsBack) {
    przypis(1, "60.00", "2024-02-15", 1, 14);
    przypis(2, "25.00", "2024-06-15", 2, 14);
    lista(listaNal, ds);
    ds.Last();
    ds.Edit();
    ds.FieldByName("RATA").SetAsInteger(7);  // no longer in the calculator under this key
    ds.Post();
    ksg.setTyp('O');
    ksiegowy::OdpUmNalCommit c;
    try {
        c.commit(ksg, ds, listaNal.getKalkKK());
        ADD_FAILURE() << "no error";
    } catch (const mng::VKException& e) {
        EXPECT_NE(e.message().find("Błąd zakresu raty w KalkKK\rvoid  OdpUmNalCommit::ksiegujRate(TDataSet * _WplCD)\r"
                                   "bool  OdpUmNalCommit::commit("),
                  std::string::npos)
            << e.message();
    }
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 0);
    EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
}

struct Metoda2 {
    const char* nazwa;
    std::vector<std::string> przypisy;  // id, amount, due date, instalment, liability, VAT
    std::vector<const char*> naNal;     // per list row
    const char* nadplata;               // on liability 21
    const char* odsetki;
    const char* koszty;
    std::vector<std::string> wiersze;
};

class Metoda2Zapis : public Zapisy, public ::testing::WithParamInterface<Metoda2> {};

TEST_P(Metoda2Zapis, RowsOfTheWrite) {
    const Metoda2& p = GetParam();
    for (std::size_t i = 0; i < p.przypisy.size(); i += 6)
        przypis(std::stoi(p.przypisy[i]), p.przypisy[i + 1], p.przypisy[i + 2], std::stoi(p.przypisy[i + 3]),
                std::stoi(p.przypisy[i + 4]), "N", p.przypisy[i + 5]);
    lista(listaNal, ds);
    naNal(ds, p.naNal);
    core::Currency suma, sumaNa;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName("WYBOR").AsString() == "T") {
            suma += ds.FieldByName("KWOTA").AsCurrency();
            sumaNa += ds.FieldByName("NA_NAL").AsCurrency();
        }
    konta::TKsiegowanie k = ksg;
    k.SetKwota(zl(p.nadplata));
    if (!k.GetKwota().isZero()) k.setIdKK(konta::TIdKK(21, 43));
    ksiegowy::RozNal2Commit c;
    c.setSumaNal(suma);
    c.setSumaNaNal(sumaNa);
    c.setOdsetki(zl(p.odsetki));
    c.setKoszty(zl(p.koszty));
    hook.AnswerResult(ui::mrOk);  // the numbers message
    if (!c.getOdsetki().isZero() || !c.getKoszty().isZero()) hook.AnswerResult(7);  // no decision
    EXPECT_EQ(c.commit(k, ds, listaNal.getKalkKK()), 1);
    wiersze(p.wiersze, " and NUMER_WPL = 7 and FORMA = 'G'");
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, Metoda2Zapis,
    ::testing::Values(
        // 70.00 spread as 50.00 and 20.00 by the window: the second due is paid in part.
        Metoda2{"CzescDrugiej",
                {"1", "50.00", "2024-02-15", "1", "14", "NULL", "2", "40.00", "2024-03-15", "2", "14", "NULL"},
                {"50.00", "20.00"},
                "0",
                "0",
                "0",
                {"TYP = 'W' and KWOTA = 50 and KONTRKSG = 1", "TYP = 'W' and KWOTA = 20 and KONTRKSG = 2 and RATA = 2"}},
        // Two parts of 150.00 and 50.00 share 100.00 as 75.00 and 25.00, each its own VAT.
        Metoda2{"DwieCzesci",
                {"1", "150.00", "2024-02-15", "1", "14", "'D'", "2", "50.00", "2024-02-15", "1", "20", "'D'"},
                {"100.00"},
                "0",
                "0",
                "0",
                {"TYP = 'W' and ID_ZOBOW = 14 and KWOTA = 75 and KWOTA_VAT = 14.02 and KONTRKSG = 1",
                 "TYP = 'W' and ID_ZOBOW = 20 and KWOTA = 25 and KWOTA_VAT = 4.67 and KONTRKSG = 2"}},
        // Overpayment, interest and costs carry no VAT; 0.01 of interest over three
        // liabilities: one row, the last; costs on the last principal row's liability.
        Metoda2{"NadplataOdsetkiKoszty",
                {"1", "1.00", "2024-02-15", "1", "14", "'A'", "2", "1.00", "2024-02-15", "1", "21", "'A'", "3", "1.00",
                 "2024-02-15", "1", "20", "'A'"},
                {"3.00"},
                "22.00",
                "0.01",
                "8.18",
                {"TYP = 'W' and ID_ZOBOW = 14 and STAWKA_VAT = 'A' and KWOTA_VAT = 0.18", "TYP = 'W' and ID_ZOBOW = 21",
                 "TYP = 'W' and ID_ZOBOW = 20 and KWOTA_VAT = 0.18",
                 "TYP = 'W' and ID_ZOBOW = 21 and ID_KONTA_K = 43 and KWOTA = 22 and RATA = 1 and KONTRKSG = 0 and "
                 "STAWKA_VAT is null and KWOTA_VAT is null and PROC_VAT = 22",
                 "TYP = 'D' and ID_ZOBOW = 21 and KWOTA = 0.01 and STAWKA_VAT is null and KWOTA_VAT is null",
                 "TYP = 'K' and ID_ZOBOW = 20 and KWOTA = 8.18 and STAWKA_VAT is null and KWOTA_VAT is null"}},
        // Nothing booked on a due: no interest row, the costs on the overpayment's liability.
        Metoda2{"BezNaleznosci",
                {"1", "50.00", "2024-02-15", "1", "14", "NULL"},
                {"0"},
                "15.00",
                "3.00",
                "5.00",
                {"TYP = 'W' and ID_ZOBOW = 21 and KWOTA = 15", "TYP = 'K' and ID_ZOBOW = 21 and ID_KONTA_K = 43 and KWOTA = 5"}}),
    [](const auto& i) { return std::string(i.param.nazwa); });

struct PostanowienieZapis : ksiegowy::PostanowienieORoz {
    void edytuj() override { co += "edycja;"; }
    void drukuj() override { co += "druk;"; }
    std::string co;
};

TEST_F(Zapisy, DecisionOnlyWithInterestOrCostsEditedOrPrinted) {
    przypis(1, "50.00", "2024-02-15", 1, 14);
    przypis(2, "40.00", "2024-03-15", 3, 14);
    PostanowienieZapis post;
    ksiegowy::uslugi().postanowienie = [&] { return &post; };
    struct Przyp {
        const char* ods;
        const char* koszty;
        bool edycja;
        int odpowiedz;  // 0: no question expected
        const char* co;
    };
    int n = 0;
    for (const Przyp& p : {Przyp{"0", "0", false, 0, ""}, Przyp{"1.00", "0", false, 6, "druk;"},
                           Przyp{"0", "2.00", true, 6, "edycja;"}, Przyp{"1.00", "2.00", false, 7, ""}}) {
        post.co.clear();
        kyutils::TMyIni().writeBool("POR EDITOR", "Edycja", p.edycja);
        lista(listaNal, ds);
        naNal(ds, {"50.00", "40.00"});
        ksiegowy::RozNal2Commit c;
        c.setSumaNal(zl("90.00"));
        c.setSumaNaNal(zl("90.00"));
        c.setOdsetki(zl(p.ods));
        c.setKoszty(zl(p.koszty));
        const std::size_t przed = hook.Shown().size();
        hook.AnswerResult(ui::mrOk);
        if (p.odpowiedz) hook.AnswerResult(p.odpowiedz);
        EXPECT_EQ(c.commit(ksg, ds, listaNal.getKalkKK()), 1);
        ASSERT_EQ(hook.Shown().size(), przed + (p.odpowiedz ? 2 : 1));
        if (p.odpowiedz) {
            EXPECT_EQ(hook.Shown().back().text, "Czy wydrukować Postanowienie o rozksiegowaniu?");
            EXPECT_EQ(hook.Shown().back().caption, "POTWIERDZENIE");
        }
        EXPECT_EQ(post.co, p.co) << n;
        if (p.odpowiedz == 6) {
            EXPECT_EQ(post.okres, "Raty: 1 - 3/2024");
            EXPECT_EQ(post.wplata, zl("90.00"));
        }
        exec("delete from OB_KSIEG where ID_KSG >= 1000");
        ++n;
    }
}

TEST_F(Zapisy, NothingToPostWarnsAndTakesNoValue) {
    przypis(1, "50.00", "2024-02-15", 1, 14);
    lista(listaNal, ds);
    ksiegowy::RozNal2Commit c;
    hook.AnswerResult(ui::mrOk);
    EXPECT_EQ(c.commit(ksg, ds, listaNal.getKalkKK()), 0);
    EXPECT_EQ(hook.Shown().back().text, "Brak wpłat do zaksięgowania!");
    EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 0);
}

}  // namespace
