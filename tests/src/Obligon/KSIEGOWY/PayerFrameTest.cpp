// The payer of a transfer slip: the main owner's name, address and NIP (trimmed), the bank
// account from the entity register, another owner chosen, an owner without an account.
// The two slip windows: what reaches the order editor, the slip number, the record.
#include <gtest/gtest.h>

#include "KsiegowyDb.h"
#include "NOMARIS/PlatformNM.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/DaneOsobyCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_DaneOsobyFRA.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "ui/Edit.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzRozCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzFRM.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzRozFRM.h"
#include "components/NumEdit.h"
#include "core/Clock.h"
#include "payments/Przelew.h"
#include "payments/TfmPrzelew.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Types.h"
#include <cstdlib>

namespace {

// Adds two owners of account 120 in system 8 to the KsiegowyDb data, ids 5 and 15. Only owner 5
// has a NIP and a bank account number, so the pair covers both a filled and an empty account.
class PayerFrame : public KsiegowyDb {
protected:
    PayerFrame() {
        // Owner 5's name is stored with trailing spaces, which the first test expects to be gone
        // from the caption. The account number is split over two columns: RB_LK '61' goes in front
        // of the 24 digits of RB_NUMER, 26 characters together.
        for (const char* s : {
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP, RB_NUMER, RB_LK) values "
                 "(5, 'P', 'N', 'Firma Alfa   ', '777-000-11-22', '109010140000071219812874', '61')",
                 "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (5, 'Firma Alfa   ', 'FA')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                 "(6, 5, 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')",
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (15, 'P', 'N', 'Firma Beta')",
                 "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (15, 'Firma Beta', 'FB')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                 "(16, 15, 'Ełk', 'Polna', '2', '19-300', 'Ełk', 'M')",
                 // Co-owner first in the table, the main owner second: the main owner comes first.
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 120, 15, 16, 'I')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 120, 5, 6, 'G')",
             })
            exec(s);
        nms::init(true);
    }
    // Pairs with nms::init in the constructor. A derived destructor runs before its base's, so nms
    // is closed while the KsiegowyDb part still exists.
    ~PayerFrame() override { nms::close(); }
};

TEST_F(PayerFrame, MainOwnerFirstThenTheOwnerChosen) {
    ksiegowy::T_DaneOsobyFRA f(nullptr);
    f.setKsg(ksg);
    EXPECT_EQ(f.edNazwa->Caption(), "Firma Alfa");
    // Position 0 means the caption starts with street and house number; what follows them is left
    // open here.
    EXPECT_EQ(f.edAdres->Caption().find("Długa 5"), 0u) << f.edAdres->Caption();
    EXPECT_EQ(f.edNip->Caption(), "777-000-11-22");
    EXPECT_EQ(f.getRachunek(), "61109010140000071219812874");
    EXPECT_EQ(f.getRachunek().size(), 26u);

    // The co-owner from the drop-down: no account in the register gives an empty one.
    data::DataSet& os = *f.dsOsoby.GetDataSet();
    // Relies on the owner order: the main owner is current after setKsg, so one step forward must
    // reach 15. The ASSERT stops the test if it does not, since the checks below would then read
    // the wrong owner.
    os.Next();
    ASSERT_EQ(os.FieldByName("ID_OSOBY").AsInteger(), 15);
    f.cbOsobyCloseUp(nullptr);
    EXPECT_EQ(f.edNazwa->Caption(), "Firma Beta");
    EXPECT_EQ(f.getRachunek(), "");

    // What the operator typed is what the slip takes; a fresh setKsg shows the main owner again.
    f.edNazwa->SetText("Jan Wpłacający");
    EXPECT_EQ(f.edNazwa->Caption(), "Jan Wpłacający");
    // The same posting is set again, and the typed name must give way to the register's: text
    // typed by hand does not survive setKsg.
    f.setKsg(ksg);
    EXPECT_EQ(f.edNazwa->Caption(), "Firma Alfa");
    f.close();
}

// What reaches the order editor; the editor puts the prefix in front of the title.
struct Wywolanie {
    // One recorded call. The title is stored as it arrived, without the prefix, so both can be
    // checked apart.
    std::string tytul, prefiks;
    bool zachowaj = false, stala = false;
    double kwota = 0;
};
// Takes the place of the order editor without opening a window: login succeeds, each call is
// noted, and the result is whatever the test put in wynik.
struct EdytorZapisujacy : ksiegowy::PrzelewyDruk {
    bool login() override { return true; }
    int edytujPrzelew(przelewy::TPrzelew& p, przelewy::PrzelParams* par) override {
        // Copied before the next line changes p.tytul; recorded afterwards, the title would
        // already carry the prefix.
        wywolania.push_back({p.tytul, par->prefiks, par->zachowajWybory, par->stalaKwota, p.kwota});
        // The changed title goes back to the caller through the reference. That is why TYTULEM in
        // OB_PRZELEWY is later expected to start with "NR1VK <NIP:".
        p.tytul = par->prefiks + p.tytul;
        return wynik;
    }
    std::vector<Wywolanie> wywolania;
    // The answer given to the window. With 5 the slip is recorded; a test sets -1 to have it
    // recorded nowhere.
    int wynik = 5;
};

class SlipWindow : public PayerFrame {
protected:
    // The clock stands at 15 March 2011, and 0.4 of a day is 09:36. The override is built from
    // zegar, so zegar has to stay declared before it: members are built in declaration order and
    // destroyed in reverse.
    SlipWindow() : zegar(core::EncodeDate(2011, 3, 15) + 0.4), nadZegarem(zegar) {
        ksiegowy::kosztyUpomnien() = [] { return zl("10.00"); };
    }
    // Ticks by instalment number, so two dues of one instalment are chosen together. Rows not
    // named are set to "N", which makes an empty list clear every tick. The cursor is left past
    // the last row.
    static void wybierz(data::DataSet& t, std::initializer_list<int> raty) {
        for (t.First(); !t.Eof(); t.Next()) {
            t.Edit();
            bool w = false;
            for (int r : raty) w = w || t.FieldByName("RATA").AsInteger() == r;
            t.FieldByName("WYBOR").SetAsString(w ? "T" : "N");
            t.Post();
        }
    }
    static void pokaz(ui::Form& f, const char* nazwa) {
        if (const char* d = std::getenv("VELMORA_FORM_SHOTS")) f.RenderToPng(std::string(d) + "/" + nazwa + ".png");
    }
    // Gives slip id and amount in grosze as one string, so "1/3000" is slip 1 with 30.00. Whole
    // grosze keep the comparison free of decimal formatting.
    std::string det(int idKsg) {
        return scalar("select ID_PRZELEWY || '/' || cast(KWOTAOCZ * 100 as integer) from OB_PRZELEWYDET where ID_KSG = " +
                      std::to_string(idKsg))
            .toString();
    }

    core::FixedClock zegar;
    core::ClockOverride nadZegarem;
    EdytorZapisujacy edytor;
};

TEST_F(SlipWindow, ListOfDuesPrintsTheTaggedTitleUnderItsMarkerAndRecordsIt) {
    // Instalment 1 consists of two dues, so choosing 1 and 3 later takes 30.00 + 10.00 + 7.00 =
    // 47.00 of principal and leaves out 503.
    przypis(501, "30.00", "2024-02-15", 1, 14);
    przypis(502, "10.00", "2024-02-15", 1, 20);
    przypis(503, "123.00", "2024-03-15", 2, 21);
    przypis(504, "7.00", "2024-03-18", 3, 14);
    ksiegowy::T_MakePrzFRM f;
    f.ctrl().setPrzelewyMng(&edytor);
    f.setKsg(ksg);
    f.przygotuj();
    data::DataSet& t = f.m_ListaNalFRA->m_WplCD;

    // Nothing chosen: the warning, no number drawn, the editor not called.
    wybierz(t, {});
    // The answer must be queued before the click, because the warning opens and waits inside it.
    hook.AnswerResult(ui::mrOk);
    f.bbWriteClick(nullptr);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Brak wpłat do zaksięgowania!");
    EXPECT_EQ(hook.Shown()[0].caption, "OSTRZEŻENIE");
    EXPECT_TRUE(edytor.wywolania.empty());
    // nastepny shows the next number without using it up: the slip printed below still gets 1.
    EXPECT_EQ(nastepny("OBPRZ", 1), 1);

    // Instalments 3 and 1 chosen, in list order; costs changed by the operator.
    wybierz(t, {1, 3});
    f.m_KosztyED->SetCurValue(zl("2.50"));
    f.showSumy();
    // Interest is added up from the chosen rows instead of being written here as a constant, so
    // the expected total follows what the list itself calculated.
    core::Currency ods;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("WYBOR").AsString() == "T") ods += t.FieldByName("ODSETKI").AsCurrency();
    const core::Currency razem = zl("47.00") + ods + zl("2.50");
    EXPECT_EQ(f.m_RazemED->GetCurValue(), razem);
    pokaz(f, "T_MakePrzFRM");
    f.bbWriteClick(nullptr);
    ASSERT_EQ(edytor.wywolania.size(), 1u);
    // A reference into the vector. The next recorded call pushes another element and may move the
    // storage, so w must not be used after the second bbWriteClick.
    const Wywolanie& w = edytor.wywolania[0];
    EXPECT_EQ(w.prefiks, "NR1VK ");
    EXPECT_TRUE(w.stala);
    EXPECT_TRUE(w.zachowaj);
    EXPECT_DOUBLE_EQ(w.kwota, razem.toDouble());
    EXPECT_EQ(w.tytul, "<NIP:777-000-11-22><SF:><TY:120 PODATEK OD NIERUCHOMOŚCI R 1 3><ID:N>"
                       "<IN:120 PODATEK OD NIERUCHOMOŚCI R 1 3><OK:11.K.01>");
    EXPECT_EQ(f.ModalResult(), ui::mrOk);
    // Currency's raw value counts ten-thousandths. RAZEM is compared in grosze, hence raw / 100;
    // ODSETKI is compared at full precision, so it uses raw as it is. Costs of 2.50 give 250 and
    // principal of 47.00 gives 4700.
    EXPECT_EQ(scalar("select cast(RAZEM * 100 as integer) || '/' || cast(KOSZTY * 100 as integer) || '/' || "
                     "cast(NALEZNOSC * 100 as integer) || '/' || cast(ODSETKI * 10000 as integer) || '|' || NAZWADL || "
                     "'|' || NRKONTADL from OB_PRZELEWY")
                  .toString(),
              std::to_string(razem.raw() / 100) + "/250/4700/" + std::to_string(ods.raw()) +
                  "|Firma Alfa Długa 5, 19-300 Ełk|61109010140000071219812874");
    EXPECT_EQ(det(501), "1/3000");
    EXPECT_EQ(det(502), "1/1000");
    EXPECT_EQ(det(504), "1/700");
    // One row for each due behind the chosen instalments: 501 and 502 for instalment 1, 504 for
    // instalment 3.
    EXPECT_EQ(count("OB_PRZELEWYDET"), 3);
    EXPECT_EQ(scalar("select TYTULEM from OB_PRZELEWY").toString().rfind("NR1VK <NIP:", 0), 0u);

    // Printed by hand: no marker, the amount free, nothing recorded; a number is still used.
    f.m_DrChB->SetChecked(true);
    f.bbWriteClick(nullptr);
    ASSERT_EQ(edytor.wywolania.size(), 2u);
    EXPECT_EQ(edytor.wywolania[1].prefiks, "");
    EXPECT_FALSE(edytor.wywolania[1].stala);
    // Nothing printed (-1): nothing recorded.
    f.m_DrChB->SetChecked(false);
    edytor.wynik = -1;
    f.bbWriteClick(nullptr);
    EXPECT_EQ(edytor.wywolania.back().prefiks, "NR3VK ");
    EXPECT_EQ(count("OB_PRZELEWY"), 1);
    // Three clicks reached the editor and used 1, 2 and 3, although only the first was recorded.
    EXPECT_EQ(nastepny("OBPRZ", 1), 4);
}

TEST_F(SlipWindow, DistributedAmountCostsFirstThenDuesTheLastSplitOverItsParts) {
    // 602 and 603 share date and instalment and appear as one 40.00 row in the list, B below,
    // while the slip details still name them separately.
    przypis(601, "50.00", "2024-02-15", 1, 14);
    przypis(602, "30.00", "2024-03-15", 2, 14);
    przypis(603, "10.00", "2024-03-15", 2, 20);
    przypis(604, "20.00", "2024-03-18", 3, 14);
    // Declared before the form, which receives its address, so it is destroyed after the form.
    przelewy::TPrzelew prz;
    ksiegowy::T_MakePrzRozFRM f;
    f.setKsg(ksg);
    f.setPrzelewyMng(&edytor);
    f.setPrzelew(&prz);
    f.przygotuj();
    data::DataSet& t = f.m_ListaNalFRA->m_WplCD;
    // A (50.00 + 5.00), B (40.00 + 4.00), C: all chosen.
    for (t.First(); !t.Eof(); t.Next()) {
        const int r = t.FieldByName("RATA").AsInteger();
        t.Edit();
        t.FieldByName("WYBOR").SetAsString("T");
        t.FieldByName("ODSETKI").SetAsCurrency(r == 1 ? zl("5.00") : r == 2 ? zl("4.00") : zl("0"));
        t.Post();
    }
    // Of 100.00, costs take 10.00 and A takes 55.00. The 35.00 left does not cover B's 44.00, so B
    // is paid in part and C gets nothing.
    f.m_RozNalNE->SetCurValue(zl("100.00"));
    f.m_KosztyED->SetCurValue(zl("10.00"));
    f.rozksieguj(true);
    core::Currency nalrB, odsrB;
    for (t.First(); !t.Eof(); t.Next()) {
        const int r = t.FieldByName("RATA").AsInteger();
        if (r == 2) {
            nalrB = t.FieldByName("NALR").AsCurrency();
            odsrB = t.FieldByName("ODSR").AsCurrency();
        }
        // C was ticked above; the split itself has to take the tick off a due that received no
        // money.
        if (r == 3) {
            EXPECT_EQ(t.FieldByName("WYBOR").AsString(), "N");
            EXPECT_TRUE(t.FieldByName("KWWPL").AsCurrency().isZero());
        }
    }
    EXPECT_EQ(nalrB + odsrB, zl("35.00"));
    EXPECT_EQ(f.m_RazemWplNE->GetCurValue(), zl("100.00"));
    EXPECT_TRUE(f.bbWrite->Enabled());
    pokaz(f, "T_MakePrzRozFRM");

    f.bbWriteClick(nullptr);
    ASSERT_EQ(edytor.wywolania.size(), 1u);
    // The window for a list of dues passes true here; this one passes false, with the amount fixed
    // in both.
    EXPECT_FALSE(edytor.wywolania[0].zachowaj);
    EXPECT_TRUE(edytor.wywolania[0].stala);
    EXPECT_DOUBLE_EQ(edytor.wywolania[0].kwota, 100.0);
    EXPECT_NE(edytor.wywolania[0].tytul.find("<TY:120 Z14 R 1 2>"), std::string::npos) << edytor.wywolania[0].tytul;
    // A's full 50.00 and 5.00 plus whatever part of B was paid, which must match the slip's
    // header.
    const core::Currency nal = zl("50.00") + nalrB, ods = zl("5.00") + odsrB;
    EXPECT_EQ(scalar("select cast(RAZEM * 100 as integer) || '/' || cast(KOSZTY * 100 as integer) || '/' || "
                     "cast(NALEZNOSC * 10000 as integer) || '/' || cast(ODSETKI * 10000 as integer) from OB_PRZELEWY")
                  .toString(),
              "10000/1000/" + std::to_string(nal.raw()) + "/" + std::to_string(ods.raw()));
    // A paid in full keeps its own amount; B's principal spread over 30.00 and 10.00 in steps
    // of 0.01 (not in proportion).
    EXPECT_EQ(det(601), "1/5000");
    EXPECT_EQ(nalrB, zl("35.00")) << "no interest table: the split leaves no interest";
    // B's 35.00 falls 5.00 short of 40.00, and the whole shortage lands on the 30.00 part: 25.00
    // and 10.00. A proportional split would give 26.25 and 8.75.
    EXPECT_EQ(det(602), "1/2500");
    EXPECT_EQ(det(603), "1/1000");
    EXPECT_EQ(count("OB_PRZELEWYDET", "ID_KSG = 604"), 0);
}

}  // namespace
