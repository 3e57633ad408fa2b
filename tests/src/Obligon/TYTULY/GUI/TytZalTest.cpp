// The arrears pane over a real ledger database: which items get a row, their interest at a
// daily rate of 0.1 % (amount x days counted both ends / 1000), the reminder and title
// states by the right posting, the date filter, the ticks, and the minimum interest under
// "Pomijanie odsetek".
#include <gtest/gtest.h>

#include "../TytulyDb.h"
#include "Obligon/TYTULY/GUI/TWYKZALTYT.h"
#include "core/DateTime.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"

namespace {

core::TDateTime dzien(int r, int m, int d) { return core::EncodeDate(r, m, d); }

class TytZal : public TytulyDb {
protected:
    TytZal()
    {
        exec("INSERT INTO VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) VALUES (71, 'Dzienna', 'D', 'N', 365)");
        exec("INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (71, '2000-01-01', 0.1, 'D')");
        exec("UPDATE VK_ZOBOW SET ODSETKI = 71 WHERE ID_ZOBOW IN (12, 14, 15)");
        tytul.setId(TytulID(mng::SysID(8), 1234, 2011, dzien(2011, 6, 30)));
        tytul.setDataWyst(dzien(2011, 6, 30));
    }

    // An item of principal `kwota` grosze due on `data`; kind 'S' looked up by (rok, idKsg),
    // others by (rokObr, oldIdKsg).
    static TytulItem pozycjaZal(int idZobow, core::TDateTime data, long long kwota, char typ, int rok, int idKsg,
                                int rokObr = 0, int oldIdKsg = 0, const char* laczne = "0")
    {
        TytulItem i = pozycja(idZobow, data, 1, kwota, 0, laczne);
        i.setTyp(typ);
        i.setRok(rok);
        i.setIdKsg(idKsg);
        i.setRokObr(rokObr);
        i.setOldIdKsg(oldIdKsg);
        return i;
    }
    void upomnienie(int numer, const char* status, int rokKsg, int idKsg, int konto = 1234)
    {
        const std::string n = std::to_string(numer);
        exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS) VALUES ('U', 2011, " + n + ", 8, " +
             std::to_string(konto) + ", '" + status + "')");
        exec("INSERT INTO OB_ZALUP (ID_ZALUP, RODZAJ, ROK, NUMER, ID_KSG, DATA_ODS, RATA, KWOTA, ODSETKI, ID_SYSTEMU, "
             "ROK_KSG) VALUES (" + n + ", 'U', 2011, " + n + ", " + std::to_string(idKsg) + ", '2011-01-01', 1, 1, 0, 8, " +
             std::to_string(rokKsg) + ")");
    }
    void dawnyTytul(int numer, const char* status, int rokKsg, int idKsg)
    {
        const std::string n = std::to_string(numer);
        exec("INSERT INTO OB_TYTWYK (ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, STATUS) VALUES (8, 1234, " + n + ", 2010, '" +
             status + "')");
        exec("INSERT INTO OB_TYT2KSIEG (ID_KSG, ROK_KSG, NUMER, ROK_TYT, ID_SYSTEMU, ID_KONTA_W) VALUES (" +
             std::to_string(idKsg) + ", " + std::to_string(rokKsg) + ", " + n + ", 2010, 8, 1234)");
    }
    static std::vector<std::string> kolumna(data::DataSet& d, const char* pole)
    {
        std::vector<std::string> w;
        for (d.First(); !d.Eof(); d.Next()) w.push_back(d.FieldByName(pole).AsString());
        return w;
    }
    TWYKZALTYT* ramka()
    {
        auto* f = new TWYKZALTYT(&okno);
        f->PlaceInto(&okno);
        return f;
    }

    ui::Form okno;
    Tytul tytul;
};

TEST_F(TytZal, RowsForPositivePrincipalWithInterestAndStates)
{
    // (2011, 501): received reminder; also held by a cancelled title only.
    upomnienie(1, "O", 2011, 501);
    dawnyTytul(1, "A", 2011, 501);
    // (2010, 400), the posting item 502 derives from: archived and cancelled reminders, a sent title.
    upomnienie(2, "R", 2010, 400);
    upomnienie(3, "A", 2010, 400);
    dawnyTytul(2, "W", 2010, 400);
    // Its own posting (2011, 502) is held by a paid reminder, which must not be asked.
    upomnienie(4, "P", 2011, 502);
    // Another account's reminder of posting (2011, 503).
    upomnienie(5, "T", 2011, 503, 999);
    tytul.addItem(pozycjaZal(12, dzien(2011, 6, 1), 100000, 'S', 2011, 501));            // 30 days: 30.00
    tytul.addItem(pozycjaZal(15, dzien(2011, 6, 21), 0, 'S', 2011, 504));                 // no row
    tytul.addItem(pozycjaZal(15, dzien(2011, 6, 21), -5000, 'S', 2011, 505));             // no row
    tytul.addItem(pozycjaZal(15, dzien(2011, 6, 21), 25000, 'N', 2011, 502, 2010, 400));  // 10 days: 2.50
    tytul.addItem(pozycjaZal(14, dzien(2011, 6, 29), 500, 'S', 2011, 503));               // 2 days: 0.01
    TWYKZALTYT* f = ramka();
    f->readTytul(tytul);
    data::DataSet& d = f->cdsZal;
    ASSERT_EQ(d.RecordCount(), 3);
    EXPECT_EQ(kolumna(d, "ID_KSG"), (std::vector<std::string>{"501", "502", "503"}));
    EXPECT_EQ(kolumna(d, "UPOM"), (std::vector<std::string>{"Odebrane", "Brak upomnienia", "Brak upomnienia"}));
    EXPECT_EQ(kolumna(d, "TYT"), (std::vector<std::string>{"Brak tytułu", "Wysłany", "Brak tytułu"}));
    EXPECT_EQ(kolumna(d, "NAZ_ZOBOW"), (std::vector<std::string>{"PN", "PR", "ŁZP"}));
    EXPECT_EQ(kolumna(d, "WYBOR"), (std::vector<std::string>{"T", "T", "T"}));
    d.First();
    EXPECT_EQ(d.FieldByName("ODSETKI").AsCurrency(), gr(3000));
    EXPECT_EQ(d.FieldByName("RAZEM").AsCurrency(), gr(103000));
    d.Next();
    EXPECT_EQ(d.FieldByName("ODSETKI").AsCurrency(), gr(250));
    d.Next();
    EXPECT_EQ(d.FieldByName("ODSETKI").AsCurrency(), gr(1));
    EXPECT_EQ(f->getSumaOdsetek(), gr(3251));
    EXPECT_EQ(f->dtpDataOds->Date(), dzien(2011, 6, 30));

    // The reminder becomes a title's: the next reading shows it.
    exec("UPDATE OB_REJUP SET STATUS = 'T' WHERE NUMER = 1");
    f->readTytul(tytul);
    d.First();
    EXPECT_EQ(d.FieldByName("UPOM").AsString(), "Tytuł wykonawczy");
}

TEST_F(TytZal, DateFilterHidesRowsAndTicksOnlyTheShownOnes)
{
    tytul.addItem(pozycjaZal(12, dzien(2011, 3, 15), 10000, 'S', 2011, 1));
    tytul.addItem(pozycjaZal(12, dzien(2011, 5, 31), 10000, 'S', 2011, 2));
    tytul.addItem(pozycjaZal(12, dzien(2011, 6, 10), 10000, 'S', 2011, 3));
    TWYKZALTYT* f = ramka();
    f->readTytul(tytul);
    data::DataSet& d = f->cdsZal;
    const std::vector<std::string> odsetki = kolumna(d, "ODSETKI");
    ASSERT_EQ(odsetki.size(), 3u);

    // Due on the chosen day or later: hidden; nothing recomputed.
    f->dtpDataOds->SetDate(dzien(2011, 5, 31));
    f->dtpDataOds->OnChange(f->dtpDataOds);
    EXPECT_EQ(kolumna(d, "ID_KSG"), (std::vector<std::string>{"1"}));
    f->sbWykZalUncheck->Click();
    EXPECT_EQ(kolumna(d, "WYBOR"), (std::vector<std::string>{"N"}));

    f->dtpDataOds->SetDate(dzien(2011, 6, 30));
    f->dtpDataOds->OnChange(f->dtpDataOds);
    EXPECT_EQ(kolumna(d, "WYBOR"), (std::vector<std::string>{"N", "T", "T"}));
    EXPECT_EQ(kolumna(d, "ODSETKI"), odsetki);

    // Another day: the rows before it.
    f->dtpDataOds->SetDate(dzien(2011, 6, 1));
    f->dtpDataOds->OnChange(f->dtpDataOds);
    EXPECT_EQ(kolumna(d, "ID_KSG"), (std::vector<std::string>{"1", "2"}));

    // Only ticked rows that the date shows reach the title.
    f->sbWykZalCheck->Click();
    f->dtpDataOds->SetDate(dzien(2011, 5, 31));
    f->dtpDataOds->OnChange(f->dtpDataOds);
    Tytul w = tytul;
    f->writeTytul(w);
    ASSERT_EQ(w.getLiczbaPozycji(), 1);
    EXPECT_EQ(w.getItems()[0].getIdKsg(), 1);
    EXPECT_EQ(w.getItems()[0].getKwota(), gr(10000));
}

TEST_F(TytZal, NothingTickedGivesATitleWithoutItems)
{
    tytul.addItem(pozycjaZal(12, dzien(2011, 3, 15), 10000, 'S', 2011, 1));
    TWYKZALTYT* f = ramka();
    f->readTytul(tytul);
    f->sbWykZalUncheck->Click();
    Tytul w = tytul;
    f->writeTytul(w);
    EXPECT_EQ(w.getLiczbaPozycji(), 0);
    EXPECT_EQ(w.getSumaOdsetek(), core::Currency());
}

// Liability 12: minimum 6.60, whole złoty; 15: minimum 1.00, tenths; 14 (joint): 8.80.
// 100.00 due 66 days before the title's date earns 6.60, 88 days before 8.80.
TEST_F(TytZal, MinimumInterestUnderSkippingSetting)
{
    const TytulItem a = pozycjaZal(12, dzien(2011, 4, 26), 10000, 'S', 2011, 1);   // 66 days: 6.60
    const TytulItem b = pozycjaZal(15, dzien(2011, 6, 29), 500, 'S', 2011, 2);     // 2 days: 0.01
    const TytulItem l = pozycjaZal(12, dzien(2011, 4, 4), 10000, 'S', 2011, 3, 0, 0, "L");  // 88 days: 8.80
    struct Przypadek {
        const char* nazwa;
        const char* pomijanie;  // nullptr: no key
        std::vector<TytulItem> pozycje;
        bool bOdznaczona;
        std::vector<long long> odsetki;  // grosze of the written items
    };
    const std::vector<Przypadek> przypadki = {
        // Without the setting the minimum always applies.
        {"6.61 bez", nullptr, {a, b}, false, {0, 0}},
        // The total equal to the first row's minimum: the minimum applies.
        {"6.60", "1", {a}, false, {0}},
        // Above it, the unticked row counted too: every item keeps its rounded interest.
        {"6.61", "1", {a, b}, true, {700}},
        {"6.61 oba", "1", {a, b}, false, {700, 0}},
        {"6.61 zero", "0", {a, b}, false, {0, 0}},
        // A joint-liability first row: the joint liability's minimum (8.80), not liability 15's.
        {"łączne", "1", {l}, false, {0}},
    };
    // One pane for every case: each reading rebuilds it.
    TWYKZALTYT* f = ramka();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        if (p.pomijanie) ini("ZAAWANSOWANE", "Pomijanie odsetek", p.pomijanie);
        Tytul t = tytul;
        for (const TytulItem& i : p.pozycje) t.addItem(i);
        f->readTytul(t);
        if (p.bOdznaczona) {
            f->cdsZal.Last();
            f->cdsZal.Edit();
            f->cdsZal.FieldByName("WYBOR").SetAsString("N");
            f->cdsZal.Post();
        }
        f->writeTytul(t);
        ASSERT_EQ(t.getLiczbaPozycji(), static_cast<int>(p.odsetki.size()));
        for (std::size_t i = 0; i < p.odsetki.size(); ++i)
            EXPECT_EQ(t.getItems()[i].getOdsetki(), gr(p.odsetki[i])) << i;
    }
}

}  // namespace
