/*
 * Builds the in-memory list of dues that the e-payment dialog shows and the booking reads.
 * definiujEPrzelew sets the fields, the caller creates the dataset, and fillDataSet runs one join
 * and appends a row per posting found. The field names tie these steps to the booking code, so a
 * name changed here must change there too. Amounts ending in P belong to the whole transfer, those
 * ending in K to one account, and both repeat on the rows they cover.
 */
#include "KsiegManager/KsiegEPrzOBLIGCommit.h"

#include <memory>

#include "core/Currency.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"

namespace vxl {

namespace {

// A posting is matched on ID_KSG, ROK and ID_SYSTEMU together, so the same ID_KSG of another year
// or system is not taken. The joins are inner: a detail without its posting gives no row.
const char* const ePrzCommitSql =
    "SELECT p.NALEZNOSC AS NALEZNOSCP, p.ODSETKI AS ODSETKIP, p.KOSZTY AS KOSZTYP, p.RAZEM AS RAZEMP, "
    "k.ID_KONTA_W, k.NALEZNOSC AS NALEZNOSCK, k.ODSETKI AS ODSETKIK, k.KOSZTY AS KOSZTYK, "
    "d.KWOTAOCZ, d.KWOTA_VAT, d.STAWKA_VAT, d.ID_SYSTEMU, d.ROK, d.ID_KSG, "
    "ks.RATA, ks.DATA_WYK, ks.ID_ZOBOW_W, ks.ID_ZOBOW, ks.ID_KONTA_K, ks.STATUS "
    "FROM OB_EPRZELEWY p, OB_EPRZELEWYKONTA k, OB_EPRZELEWYDET d, OB_KSIEG ks "
    "WHERE p.ID_PRZELEWU = d.ID_PRZELEWU AND k.ID_PRZELEWUKONTA = d.ID_PRZELEWUKONTA "
    "AND p.ID_PRZELEWU = k.ID_PRZELEWU AND d.ID_KSG = ks.ID_KSG AND d.ROK = ks.ROK "
    "AND d.ID_SYSTEMU = ks.ID_SYSTEMU AND p.ID_PRZELEWU = :ID_PRZELEWY "
    "ORDER BY k.ID_KONTA_W, d.ROK, d.ID_KSG";

}  // namespace

void definiujEPrzelew(data::ClientDataSet& ds) {
    using data::FieldType;
    // Closed first, because the new field list takes effect when the dataset is created again.
    ds.Close();
    ds.FieldDefs().clear();
    auto pole = [&](const char* name, FieldType type, int size = 0) { ds.FieldDefs().push_back({name, type, size}); };
    pole("WYBOR", FieldType::ftString, 1);
    pole("ID_KONTA_W", FieldType::ftInteger);
    pole("DATA_WYK", FieldType::ftDate);
    pole("RATA", FieldType::ftInteger);
    pole("KWOTAOCZ", FieldType::ftCurrency);
    pole("KOSZTY", FieldType::ftCurrency);
    pole("ODSETKI", FieldType::ftCurrency);
    pole("STATUS", FieldType::ftString, 20);
    pole("KWOTA_VAT", FieldType::ftCurrency);
    pole("STAWKA_VAT", FieldType::ftString, 1);
    pole("ID_ZOBOW_W", FieldType::ftInteger);
    pole("BIEZACE", FieldType::ftString, 2);
    for (const char* c : {"NALEZNOSCP", "ODSETKIP", "KOSZTYP", "RAZEMP", "NALEZNOSCK", "ODSETKIK", "KOSZTYK"})
        pole(c, FieldType::ftCurrency);
    // The booking needs these keys: ID_SYSTEMU and ROK set the account and year of the posting,
    // the other three go into its rows.
    for (const char* c : {"ID_KONTA_K", "ID_SYSTEMU", "ROK", "ID_ZOBOW", "ID_KSG"}) pole(c, FieldType::ftInteger);
    // Without a change log the rows are plain data and no history of edits builds up.
    ds.SetLogChanges(false);
}

// Expects ds created and empty, since rows are appended to what it holds. An id with no dues
// leaves it empty without an error.
void KsiegEPrzOBLIGCommit::fillDataSet(data::ClientDataSet& ds, int idPrzelewu) {
    try {
        std::unique_ptr<mng::QueryDB> q = mng::ManagerDB::instance().man().createQuery();
        q->setSQL(ePrzCommitSql);
        q->prepare();
        q->paramByName("ID_PRZELEWY").SetAsInteger(idPrzelewu);
        q->open();
        data::DataSet& src = q->dataSet();
        // Moves the value without naming its type, so one helper serves texts, dates and amounts.
        auto kopiuj = [&](const char* to, const char* from) { ds.FieldByName(to).SetValue(src.FieldByName(from).Value()); };
        for (src.First(); !src.Eof(); src.Next()) {
            ds.Append();
            ds.FieldByName("WYBOR").SetAsString("T");
            kopiuj("ID_KONTA_W", "ID_KONTA_W");
            kopiuj("DATA_WYK", "DATA_WYK");
            kopiuj("RATA", "RATA");
            // Zero (to the ten-thousandth) stays empty.
            const core::Currency oczek = src.FieldByName("KWOTAOCZ").AsCurrency();
            // The sign is dropped: -120.50 is stored as 120.50.
            if (!oczek.isZero()) ds.FieldByName("KWOTAOCZ").SetAsCurrency(oczek.abs());
            // KOSZTY and ODSETKI take the account's amounts, not the transfer's, because the
            // commit books them once per account from its first row. With costs of 5.00 on one
            // account and 3.00 on another, the rows of the first carry 5.00 and those of the
            // second 3.00.
            kopiuj("KOSZTY", "KOSZTYK");
            kopiuj("ODSETKI", "ODSETKIK");
            kopiuj("STATUS", "STATUS");
            kopiuj("KWOTA_VAT", "KWOTA_VAT");
            kopiuj("STAWKA_VAT", "STAWKA_VAT");
            kopiuj("ID_ZOBOW_W", "ID_ZOBOW_W");
            for (const char* c : {"NALEZNOSCP", "ODSETKIP", "KOSZTYP", "RAZEMP", "NALEZNOSCK", "ODSETKIK", "KOSZTYK",
                                  "ID_KONTA_K", "ID_SYSTEMU", "ROK", "ID_ZOBOW", "ID_KSG"})
                kopiuj(c, c);
            ds.Post();
        }
        q->close();
        ds.First();
    } catch (...) {
        mng::rethrowAsDefault("KsiegManager\\KsiegEPrzOBLIGCommit",
                              "void __fastcall KsiegEPrzOBLIGCommit::fillDataSet(TClientDataSet* _CD, int _Id)", 60);
    }
}

}  // namespace vxl
