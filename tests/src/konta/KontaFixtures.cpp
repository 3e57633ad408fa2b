/*
 * Builds ledger postings and in-memory tables shaped like OB_KSIEG, so model tests run without a
 * database. A test makes postings with ksg(), creates an empty table with obKsieg() and adds rows
 * with dopisz(), which lets the posting write its own fields. NazwyZobow replaces the process-wide
 * source of liability names while it lives, so it must exist before code under test asks for a
 * name.
 */
#include "KontaFixtures.h"

#include "data/Field.h"

namespace kt {

konta::TKsiegowanie ksg(int id, char typ, double kwota, int rata, core::TDateTime wyk, bool biezace, int zob, int kk,
                        int kontr) {
    konta::TKsiegowanie k;
    k.setIdKsg(id);
    k.setTyp(typ);
    k.SetKwota(zl(kwota));
    k.SetRata(rata);
    k.SetDataWyk(wyk);
    // One date serves as both execution and posting date, while the year below stays 2024 whatever
    // the date. A test that needs them to differ must set them on the returned posting.
    k.SetDataKsg(wyk);
    k.SetRok(2024);
    k.setBiezace(biezace);
    k.setIdKK(konta::TIdKK(zob, kk));
    k.setIdKW(konta::TIdKW(8, 1));
    k.setKontrKsg(kontr);
    return k;
}

// The caller owns the dataset, which is open and has no rows. A field that ToDS() writes needs its
// column here, so a new one has to be added to the list of its type.
std::unique_ptr<data::ClientDataSet> obKsieg() {
    using data::FieldType;
    auto ds = std::make_unique<data::ClientDataSet>();
    for (const char* n : {"ID_KSG", "OLD_ID_KSG", "ID_KONTA_K", "ID_KONTA_W", "ID_ZOBOW", "ROK", "RATA", "ID_RATY",
                          "RODZAJ_PO", "PROC_VAT", "OPERATOR", "NUMER_WPL", "KONTRKSG", "ID_SYSTEMU", "ID_DOK",
                          "ID_ZOBOW_W", "ROK_OBR", "ID_SKL"})
        ds->AddField(n, FieldType::ftInteger);
    for (const char* n : {"KWOTA", "KWOTA_VAT"}) ds->AddField(n, FieldType::ftCurrency);
    for (const char* n : {"DATA_KSG", "DATA_WYK", "DATA_RLZ", "POTWODB"}) ds->AddField(n, FieldType::ftDateTime);
    for (const char* n : {"TYP", "STAWKA_VAT", "BIEZACE", "STATUS", "KASA", "BUDZET", "OB_WYM", "RAZEM"})
        ds->AddField(n, FieldType::ftString, 1);
    ds->AddField("FORMA", FieldType::ftString, 5);
    ds->AddField("NOTES", FieldType::ftString, 200);
    ds->CreateDataSet();
    return ds;
}

void dopisz(data::ClientDataSet& ds, const konta::TKsiegowanie& k) {
    ds.Append();
    // ToDS() fills the row opened by Append(), and Post() then stores it. Without the Post() the
    // row would stay in edit state.
    k.ToDS(ds);
    ds.Post();
}

NazwyZobow::NazwyZobow() {
    // Only ids 1 and 2 have names. Any other id gives an empty text, which lets tests cover a
    // liability without a name.
    konta::ustawZrodloNazwZobow([](int id) -> std::string {
        switch (id) {
            case 1: return "Podatek od nieruchomości";
            case 2: return "Łączne zobowiązanie";
            default: return "";
        }
    });
}

// The source is shared by the whole process, so an empty function takes the fixed table out again
// before the next test.
NazwyZobow::~NazwyZobow() { konta::ustawZrodloNazwZobow({}); }

}  // namespace kt
