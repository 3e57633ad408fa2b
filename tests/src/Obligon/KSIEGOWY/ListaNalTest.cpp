// The list of dues as a pane on a real database: the interest minimum with and without
// "Pomijanie odsetek", the rate table the combo starts at and a change of it, and the
// message of a database without any rate table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KsiegowyDb.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "konta/SLZOBDC/SlZob.h"
#include "ui/CheckBox.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Form.h"
#include "utils/kyutils/TMyIni.h"

namespace {

std::vector<std::string> listaNalKolumna(data::DataSet& ds, const char* pole) {
    std::vector<std::string> w;
    for (ds.First(); !ds.Eof(); ds.Next()) w.push_back(ds.FieldByName(pole).AsString());
    ds.First();
    return w;
}

std::vector<core::Currency> listaNalKwoty(data::DataSet& ds, const char* pole) {
    std::vector<core::Currency> w;
    for (ds.First(); !ds.Eof(); ds.Next()) w.push_back(ds.FieldByName(pole).AsCurrency());
    ds.First();
    return w;
}

// Rate table 2: 36.5 % a year, 0.1 % a day, so 100 days on 100.00 earn 10.00 and on
// 100.10 earn 10.01 (table 1 is 15 % a year).
class ListaNal : public KsiegowyDb {
protected:
    ListaNal() {
        exec("insert into VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) values (2, 'Doba', 'R', 'T', 365)");
        exec("insert into VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) values (2, '2023-01-01', 36.50, 'R')");
        exec("update VK_ZOBOW set ODSETKI = 2");
        // 2023-12-11 + 1 to 2024-03-20, both counted: 100 days.
        przypis(1, "100.00", "2023-12-11", 1, 14);
        przypis(2, "100.10", "2023-12-11", 2, 14);
        ramka = new ksiegowy::T_ListaNalFRA(&okno);
    }
    void minimum(const char* kwota) {
        exec(std::string("update VK_ZOBOW set ODSETKI_OD = ") + kwota);
        fkdict::SlZob::zwolnij();
    }
    ui::Form okno;
    ksiegowy::T_ListaNalFRA* ramka;
};

TEST_F(ListaNal, InterestMinimumWithAndWithoutPomijanie) {
    struct Przypadek {
        int pomijanie;
        const char* minimum;
        const char* a;
        const char* b;
    };
    const Przypadek przypadki[] = {
        {0, "10.00", "0", "10.01"},  // 10.00 not above the minimum: dropped
        {0, "0", "10.00", "10.01"},
        {1, "10.00", "10.00", "10.01"},  // the account's interest (above 20) is above it: both kept
        {1, "25.00", "0", "0"},          // the account's is not: both dropped
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.pomijanie) + " / " + p.minimum);
        kyutils::TMyIni().writeInteger("ZAAWANSOWANE", "Pomijanie odsetek", p.pomijanie);
        minimum(p.minimum);
        ramka->fillDataSet(ksg);
        EXPECT_EQ(listaNalKwoty(ramka->m_WplCD, "ODSETKI"), (std::vector<core::Currency>{zl(p.a), zl(p.b)}));
    }
}

TEST_F(ListaNal, RateComboStartsAtTheLowestTableAndAChangeRecomputesAll) {
    ramka->selectRata(2);  // before the first fill: applied by it
    ramka->fillDataSet(ksg);
    EXPECT_EQ(ramka->m_OdsPercCB->KeyValueInt(), 2);
    EXPECT_EQ(listaNalKolumna(ramka->m_WplCD, "WYBOR"), (std::vector<std::string>{"N", "T"}));
    EXPECT_EQ(listaNalKwoty(ramka->m_WplCD, "ODSETKI"), (std::vector<core::Currency>{zl("10.00"), zl("10.01")}));

    // Table 1, 15 % a year: 100.00 and 100.10 x 0.15 x 100 / 365 = 4.1096 and 4.1137.
    ramka->m_OdsPercCB->SelectItem(0);
    ASSERT_EQ(ramka->m_OdsPercCB->KeyValueInt(), 1);
    ramka->m_OdsPercCB->OnCloseUp(ramka->m_OdsPercCB);
    EXPECT_EQ(listaNalKwoty(ramka->m_WplCD, "ODSETKI"), (std::vector<core::Currency>{zl("4.11"), zl("4.11")}));
    EXPECT_EQ(listaNalKwoty(ramka->m_WplCD, "RAZEM"), (std::vector<core::Currency>{zl("104.11"), zl("104.21")}));
    EXPECT_EQ(listaNalKolumna(ramka->m_WplCD, "WYBOR"), (std::vector<std::string>{"T", "T"}));
    // A later fill keeps the operator's table.
    ramka->fillDataSet(ksg);
    EXPECT_EQ(ramka->m_OdsPercCB->KeyValueInt(), 1);

    // No liability names a table: table 1.
    exec("update VK_ZOBOW set ODSETKI = 0");
    ui::Form okno2;
    ksiegowy::T_ListaNalFRA* druga = new ksiegowy::T_ListaNalFRA(&okno2);
    druga->fillDataSet(ksg);
    EXPECT_EQ(druga->m_OdsPercCB->KeyValueInt(), 1);
}

}  // namespace

// A new database has no rate table: the message names where the operator enters one.
TEST_F(ListaNal, WithoutAnyRateTableTheMessageSaysWhereOneIsEntered) {
    exec("delete from VK_STOPY_PROC");
    exec("delete from VK_SLW_ODSETEK");
    std::string tekst;
    try {
        ramka->fillDataSet(ksg);
    } catch (const mng::VKException& e) {
        tekst = e.getTitle() + "|" + e.getDescription();
    }
    EXPECT_NE(tekst.find("W słowniku odsetek nie znaleziono pozycji o kodzie: 2\nTabele stóp procentowych wprowadza "
                         "się w oknie „Tabele stóp procentowych” (menu „Księgowość”)"),
              std::string::npos)
        << tekst;
}
