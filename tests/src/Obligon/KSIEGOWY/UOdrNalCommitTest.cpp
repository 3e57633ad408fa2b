// The write of a deferral on a real database with the register's document open: the
// remission rows per part, the new charges, the hand-off of the remissions only, and a
// failure in either half leaving nothing written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KsiegowyDb.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/ListaNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/UOdrNalCommit.h"
#include "core/DateTime.h"
#include "data/Field.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/VKException.h"
#include "rdk/Interface.h"
#include "rdk/Master.h"

namespace {

class Odroczenie : public KsiegowyDb {
protected:
    Odroczenie() {
        // A due of 123.00 (VAT 'D') in two parts, and one of 25.00 left alone.
        przypis(1, "60.00", "2024-02-15", 1, 14, "N", "'D'");
        przypis(2, "63.00", "2024-02-15", 1, 20, "N", "'D'");
        przypis(3, "25.00", "2024-06-15", 2, 14);
        lista(listaNal, ds);
        ds.Last();
        ds.Edit();
        ds.FieldByName("WYBOR").SetAsString("N");
        ds.Post();
        odpis = ksg;
        odpis.setTyp('M');
        odpis.SetRodzajPO(5);
        przypisy = ksg;
        przypisy.setTyp('P');
        przypisy.SetRodzajPO(-1);
        ksiegowy::UOdrNalCommit::utworzPrzypisy(nowe);
        dodaj(core::EncodeDate(2024, 9, 30), 1, "100.00", "D", 23, "18.70", 3, "T", 14, 41, "Odroczenie");
        dodaj(core::EncodeDate(2024, 10, 31), 2, "23.00", "", 0, "0", -1, "N", 20, 42, "");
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
    ~Odroczenie() override {
        rdk::CurrentMaster::instance().get().setIdDok(0);
        rdk::resetConnection();
    }
    void dodaj(core::TDateTime data, int rata, const char* kwota, const char* vat, int proc, const char* kwotaVat, int rodzaj,
               const char* biezace, int zobow, int kk, const char* notes) {
        nowe.Append();
        nowe.FieldByName("DATA_WYK").SetAsDateTime(data);
        nowe.FieldByName("RATA").SetAsInteger(rata);
        nowe.FieldByName("KWOTA").SetAsCurrency(zl(kwota));
        nowe.FieldByName("STAWKA_VAT").SetAsString(vat);
        nowe.FieldByName("PROC_VAT").SetAsInteger(proc);
        nowe.FieldByName("KWOTA_VAT").SetAsCurrency(zl(kwotaVat));
        nowe.FieldByName("RODZAJ_PO").SetAsInteger(rodzaj);
        nowe.FieldByName("BIEZACE").SetAsString(biezace);
        nowe.FieldByName("ID_ZOBOW").SetAsInteger(zobow);
        nowe.FieldByName("ID_KONTA_K").SetAsInteger(kk);
        nowe.FieldByName("NOTES").SetAsString(notes);
        nowe.Post();
    }
    bool zapisz() {
        ksiegowy::UOdrNalCommit c;
        return c.commit(odpis, ds, listaNal.getKalkKK(), przypisy, nowe);
    }

    ksiegowy::ListaNalCtrl listaNal;
    data::ClientDataSet ds;
    data::ClientDataSet nowe;
    konta::TKsiegowanie odpis;
    konta::TKsiegowanie przypisy;
};

TEST_F(Odroczenie, RemissionPerPartNewChargesAndTheRemissionsHandedOff) {
    ASSERT_TRUE(zapisz());
    const std::string wspolne = " and NUMER_WPL is null and FORMA is null and OLD_ID_KSG = ID_KSG and ROK = 2024"
                                " and DATA_KSG = '2024-03-20' and POTWODB = '2024-03-20' and ID_KONTA_W = 120";
    const std::vector<std::string> wiersze = {
        // 60.00 × 23 / 123 = 11.219..., 63.00 × 23 / 123 = 11.780...
        "TYP = 'M' and ID_ZOBOW = 14 and ID_KONTA_K = 41 and KWOTA = 60 and KONTRKSG = 1 and RODZAJ_PO = 5 and "
        "STAWKA_VAT = 'D' and PROC_VAT = 23 and KWOTA_VAT = 11.22 and RATA = 1 and ID_RATY = 0 and BIEZACE = 'T' and "
        "DATA_WYK = '2024-03-20' and NOTES = 'Kasa'",
        "TYP = 'M' and ID_ZOBOW = 20 and ID_KONTA_K = 42 and KWOTA = 63 and KONTRKSG = 2 and KWOTA_VAT = 11.78",
        "TYP = 'P' and ID_ZOBOW = 14 and ID_KONTA_K = 41 and KWOTA = 100 and KONTRKSG is null and RODZAJ_PO = 3 and "
        "STAWKA_VAT = 'D' and PROC_VAT = 23 and KWOTA_VAT = 18.70 and RATA = 1 and ID_RATY = 0 and ID_ZOBOW_W is null "
        "and BIEZACE = 'T' and DATA_WYK = '2024-09-30' and NOTES = 'Odroczenie'",
        "TYP = 'P' and ID_ZOBOW = 20 and ID_KONTA_K = 42 and KWOTA = 23 and KONTRKSG is null and RODZAJ_PO is null and "
        "STAWKA_VAT is null and KWOTA_VAT = 0 and RATA = 2 and ID_RATY = 0 and BIEZACE = 'N' and DATA_WYK = '2024-10-31'"
        " and NOTES = ''",
    };
    ASSERT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 4);
    for (std::size_t i = 0; i < wiersze.size(); ++i)
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG = " + std::to_string(1000 + i) + " and " + wiersze[i] + wspolne), 1)
            << wiersze[i];
    // Only the remissions are linked to the document.
    EXPECT_EQ(count("RD_LINK", "ID_DOK = 7"), 2);
    EXPECT_EQ(count("OB_KSIEG k join RD_LINK l on l.ID_LINK2 = k.ID_KSG", "k.TYP = 'M' and k.BUDZET = 'P'"), 2);
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'P' and ID_KSG >= 1000 and BUDZET = 'N'"), 2);
    EXPECT_EQ(nastepny("OBIDKS", 1), 1004);
    EXPECT_EQ(nastepny("OBNRWP", 2024), 7);  // no payment number
    rdk::LinkBufor::instance().clear();
}

// Either half failing leaves nothing written: no due is written off without its new charges.
TEST_F(Odroczenie, AFailureInEitherHalfWritesNothing) {
    struct Przypadek {
        const char* nazwa;
        const char* blad;
    };
    for (const Przypadek& p : {Przypadek{"new charge refused", "Zapis odrzucony"},
                               Przypadek{"due not in the calculator", "Błąd zakresu raty w KalkKK\r"}}) {
        SCOPED_TRACE(p.nazwa);
        if (std::string(p.nazwa) == "new charge refused") {
            db_->runSql("SET TERM ^ ;\n"
                        "CREATE EXCEPTION E_PRZYPIS 'Zapis odrzucony'^\n"
                        "CREATE TRIGGER OB_KSIEG_PRZYPIS FOR OB_KSIEG BEFORE INSERT AS\n"
                        "BEGIN IF (NEW.TYP = 'P' AND NEW.ID_KSG >= 1000) THEN EXCEPTION E_PRZYPIS; END^\n"
                        "SET TERM ; ^\n");
        } else {
            exec("drop trigger OB_KSIEG_PRZYPIS");
            ds.First();
            ds.Edit();
            ds.FieldByName("RATA").SetAsInteger(7);
            ds.Post();
        }
        try {
            zapisz();
            ADD_FAILURE() << "no error";
        } catch (const mng::VKException& e) {
            EXPECT_NE(e.message().find(p.blad), std::string::npos) << e.message();
            EXPECT_NE(e.message().find("void  UOdrNalCommit::ksiegujRate(TDataSet * _WplCD)\rbool  UOdrNalCommit::commit("),
                      std::string::npos)
                << e.message();
        }
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 0);
        EXPECT_EQ(count("RD_LINK"), 0);
        EXPECT_EQ(nastepny("OBIDKS", 1), 1000);
    }
}

}  // namespace
