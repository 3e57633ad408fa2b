// The payer of a transfer slip: the main owner's name, address and NIP (trimmed), the bank
// account from the entity register, another owner chosen, an owner without an account.
#include <gtest/gtest.h>

#include "KsiegowyDb.h"
#include "NOMARIS/PlatformNM.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/DaneOsobyCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_DaneOsobyFRA.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "ui/Edit.h"

namespace {

class PayerFrame : public KsiegowyDb {
protected:
    PayerFrame() {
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
    ~PayerFrame() override { nms::close(); }
};

TEST_F(PayerFrame, MainOwnerFirstThenTheOwnerChosen) {
    ksiegowy::T_DaneOsobyFRA f(nullptr);
    f.setKsg(ksg);
    EXPECT_EQ(f.edNazwa->Caption(), "Firma Alfa");
    EXPECT_EQ(f.edAdres->Caption().find("Długa 5"), 0u) << f.edAdres->Caption();
    EXPECT_EQ(f.edNip->Caption(), "777-000-11-22");
    EXPECT_EQ(f.getRachunek(), "61109010140000071219812874");
    EXPECT_EQ(f.getRachunek().size(), 26u);

    // The co-owner from the drop-down: no account in the register gives an empty one.
    data::DataSet& os = *f.dsOsoby.GetDataSet();
    os.Next();
    ASSERT_EQ(os.FieldByName("ID_OSOBY").AsInteger(), 15);
    f.cbOsobyCloseUp(nullptr);
    EXPECT_EQ(f.edNazwa->Caption(), "Firma Beta");
    EXPECT_EQ(f.getRachunek(), "");

    // What the operator typed is what the slip takes; a fresh setKsg shows the main owner again.
    f.edNazwa->SetText("Jan Wpłacający");
    EXPECT_EQ(f.edNazwa->Caption(), "Jan Wpłacający");
    f.setKsg(ksg);
    EXPECT_EQ(f.edNazwa->Caption(), "Firma Alfa");
    f.close();
}

}  // namespace
