// The dues of a printed transfer form: what the list shows of each row, the form's totals
// and mark, an unknown form, and the chain of an error.
#include <gtest/gtest.h>

#include "KsiegPrzDb.h"
#include "KsiegManager/ListaPrzCtrl.h"
#include "KsiegManager/T_ListaPrzFRM.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/config/VKException.h"

namespace {

class ListaPrz : public KsiegPrzDb {
protected:
    ListaPrz() {
        przypis(201, "150.00", "2024-03-15", 1, 14);
        przypis(202, "-25.50", "2024-05-15", 2, 14, "N", "'A'");
        przypis(203, "80.00", "2024-03-15", 1, 20);
        blankiet(7, "245.50", "12.00", "3.40");
        // Rows stored out of their id order: the list follows the ids.
        pozycja(73, 7, 203, "-40.00");
        pozycja(71, 7, 201, "0");
        pozycja(72, 7, 202, "0", "4.60", "'A'");
    }
};

TEST_F(ListaPrz, RowsInIdOrderWithTheAmountAskedOrThePostingsAbsolute) {
    vxl::T_ListaPrzFRM frame;
    frame.fillDataSet(7);
    data::ClientDataSet& ds = frame.m_ListaCD;
    struct Wiersz {
        core::TDateTime dataWyk;
        int rata;
        const char* kwota;
        const char* kwotaVat;
        const char* stawka;
    };
    const Wiersz oczekiwane[] = {
        {core::EncodeDate(2024, 3, 15), 1, "150.00", nullptr, nullptr},  // asked 0: the posting's amount
        {core::EncodeDate(2024, 5, 15), 2, "25.50", "4.60", "A"},        // a negative posting: its absolute value
        {core::EncodeDate(2024, 3, 15), 1, "40.00", nullptr, nullptr},   // asked -40.00
    };
    ASSERT_EQ(ds.RecordCount(), 3);
    ds.First();
    for (const Wiersz& w : oczekiwane) {
        SCOPED_TRACE(w.kwota);
        EXPECT_EQ(ds.FieldByName("WYBOR").AsString(), "T");
        EXPECT_EQ(ds.FieldByName("DATA_WYK").AsDateTime(), w.dataWyk);
        EXPECT_EQ(ds.FieldByName("RATA").AsInteger(), w.rata);
        EXPECT_EQ(ds.FieldByName("KWOTA").AsCurrency(), zl(w.kwota));
        EXPECT_EQ(ds.FieldByName("KWOTA_VAT").IsNull(), w.kwotaVat == nullptr);
        if (w.kwotaVat) {
            EXPECT_EQ(ds.FieldByName("KWOTA_VAT").AsCurrency(), zl(w.kwotaVat));
        }
        EXPECT_EQ(ds.FieldByName("STAWKA_VAT").AsString(), w.stawka ? w.stawka : "");
        EXPECT_EQ(ds.FieldByName("ID_ZOBOW_W").AsInteger(), 0);
        EXPECT_TRUE(ds.FieldByName("ODSETKI").IsNull());
        ds.Next();
    }
    // RAZEM is the form's, not the posting's mark; the mark is the first posting's BIEZACE.
    EXPECT_EQ(frame.getRazem(), zl("245.50"));
    EXPECT_EQ(frame.getKoszty(), zl("12.00"));
    EXPECT_EQ(frame.getOdsetki(), zl("3.40"));
    EXPECT_EQ(frame.getBiezace(), "T");
    // The query the booking walks holds the same rows, the detail's ids first.
    data::DataSet& q = frame.dataSet();
    q.First();
    EXPECT_EQ(q.FieldByName("ID_KSG").AsInteger(), 201);
    EXPECT_EQ(q.FieldByName("ID_KONTA_K").AsInteger(), 41);

    // Another form that does not exist: no rows, zeros and no mark.
    frame.fillDataSet(99);
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(frame.getRazem(), core::Currency());
    EXPECT_EQ(frame.getKoszty(), core::Currency());
    EXPECT_EQ(frame.getOdsetki(), core::Currency());
    EXPECT_EQ(frame.getBiezace(), "");
    frame.close();
}

TEST_F(ListaPrz, AnErrorListsTheFailingChainInnermostFirst) {
    exec("DROP TABLE OB_PRZELEWYDET");
    vxl::T_ListaPrzFRM frame;
    try {
        frame.fillDataSet(7);
        FAIL() << "no error";
    } catch (const mng::VKEDefault& e) {
        const std::string& m = e.message();
        const std::string lancuch = "\rvoid __fastcall ListaPrzCtrl::fillKalk(int _IdPrzelewy)"
                                    "\rvoid __fastcall ListaPrzCtrl::fill(int _IdPrzelewy, TClientDataSet* _CD)"
                                    "\rvoid __fastcall T_ListaPrzFRM::fillDataSet(int _IdPrzelewy)";
        ASSERT_GT(m.size(), lancuch.size());
        EXPECT_EQ(m.substr(m.size() - lancuch.size()), lancuch) << m;
        EXPECT_EQ(e.getSourceFile(), "KsiegManager\\ListaPrzFRM");
        EXPECT_EQ(e.getFunction(), "T_ListaPrzFRM::fillDataSet");
    }
}

}  // namespace
