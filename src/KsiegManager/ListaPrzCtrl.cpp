/*
 * Runs one joined query for a transfer form's id and copies its rows into the client dataset
 * behind the list, keeping the header's interest, costs, total and mark in fields. fill first has
 * fillKalk open the query and then has fillClient walk it; by then the target dataset must be open
 * with the columns of definiujListePrz. The query stays open afterwards, standing past its last
 * row, and dataSet hands out that same cursor. Whoever reads it next has to rewind with First, and
 * call close when done.
 */
#include "KsiegManager/ListaPrzCtrl.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"

namespace vxl {

namespace {
const char* const listaPrzCtrlZrodlo = "KsiegManager\\ListaPrzCtrl";
}  // namespace

// Inner joins: a row whose posting is not matched on ID_KSG, ROK and ID_SYSTEMU together drops
// out, and a form left with no rows yields no header values either.
const char* const ListaPrzCtrl::kSql =
    "SELECT p.*, d.*, k.* FROM OB_PRZELEWY p"
    " JOIN OB_PRZELEWYDET d ON d.ID_PRZELEWY = p.ID_PRZELEWY"
    " JOIN OB_KSIEG k ON k.ID_KSG = d.ID_KSG AND k.ROK = d.ROK AND k.ID_SYSTEMU = d.ID_SYSTEMU"
    " WHERE p.ID_PRZELEWY = :ID_PRZELEWY ORDER BY d.ID_PRZELEWYDET";

ListaPrzCtrl::ListaPrzCtrl() : query_(std::make_unique<mng::QueryDB>()) { query_->setSQL(kSql); }

ListaPrzCtrl::~ListaPrzCtrl() = default;

void ListaPrzCtrl::fill(int idPrzelewy, data::ClientDataSet& ds) {
    try {
        fillKalk(idPrzelewy);
        fillClient(ds);
    } catch (...) {
        mng::rethrowAsDefault(listaPrzCtrlZrodlo,
                              "void __fastcall ListaPrzCtrl::fill(int _IdPrzelewy, TClientDataSet* _CD)", 58);
    }
}

void ListaPrzCtrl::fillKalk(int idPrzelewy) {
    try {
        // Closed first because the same query object serves repeated fills; the parameter has to
        // be in place before open.
        query_->close();
        query_->prepare();
        query_->paramByName("ID_PRZELEWY").SetAsInteger(idPrzelewy);
        query_->open();
    } catch (...) {
        mng::rethrowAsDefault(listaPrzCtrlZrodlo, "void __fastcall ListaPrzCtrl::fillKalk(int _IdPrzelewy)", 74);
    }
}

void ListaPrzCtrl::fillClient(data::ClientDataSet& ds) {
    try {
        data::DataSet& q = query_->dataSet();
        // Cleared before the test for rows, so a form without any does not keep the totals of the
        // one read before it.
        odsetki_ = koszty_ = razem_ = core::Currency();
        biezace_.clear();
        q.First();
        if (!q.Eof()) {
            koszty_ = q.FieldByName("KOSZTY").AsCurrency();
            odsetki_ = q.FieldByName("ODSETKI").AsCurrency();
            biezace_ = q.FieldByName("BIEZACE").AsString();
            razem_ = q.FieldByName("RAZEM").AsCurrency();
        }
        data::Field& wybor = ds.FieldByName("WYBOR");
        data::Field& dataWyk = ds.FieldByName("DATA_WYK");
        data::Field& rata = ds.FieldByName("RATA");
        data::Field& kwota = ds.FieldByName("KWOTA");
        data::Field& kwotaVat = ds.FieldByName("KWOTA_VAT");
        data::Field& stawkaVat = ds.FieldByName("STAWKA_VAT");
        data::Field& idZobowW = ds.FieldByName("ID_ZOBOW_W");
        while (!q.Eof()) {
            ds.Append();
            wybor.SetAsString("T");
            dataWyk.SetValue(q.FieldByName("DATA_WYK").Value());
            rata.SetValue(q.FieldByName("RATA").Value());
            kwota.SetAsCurrency(kwotaNaleznosci(q));
            kwotaVat.SetValue(q.FieldByName("KWOTA_VAT").Value());
            stawkaVat.SetValue(q.FieldByName("STAWKA_VAT").Value());
            idZobowW.SetValue(q.FieldByName("ID_ZOBOW_W").Value());
            ds.Post();
            q.Next();
        }
        // Appending left the list on its last row; this puts it back on the first due.
        ds.First();
    } catch (...) {
        mng::rethrowAsDefault(listaPrzCtrlZrodlo, "void __fastcall ListaPrzCtrl::fillClient(TClientDataSet* _CD)", 95);
    }
}

core::Currency kwotaNaleznosci(data::DataSet& ds) {
    // KWOTAOCZ 0 with KWOTA -120.50 gives 120.50; KWOTAOCZ -80.00 gives 80.00 whatever KWOTA
    // holds.
    const core::Currency oczekiwana = ds.FieldByName("KWOTAOCZ").AsCurrency();
    return (oczekiwana.isZero() ? ds.FieldByName("KWOTA").AsCurrency() : oczekiwana).abs();
}

data::DataSet& ListaPrzCtrl::dataSet() { return query_->dataSet(); }

void ListaPrzCtrl::close() { query_->close(); }

void definiujListePrz(data::ClientDataSet& ds) {
    using data::FieldType;
    // The definitions are changed only on a closed dataset, and cleared so that a second call does
    // not add the columns twice. Creating the dataset is left to the caller.
    ds.Close();
    ds.FieldDefs().clear();
    ds.FieldDefs().push_back({"WYBOR", FieldType::ftString, 1});
    ds.FieldDefs().push_back({"DATA_WYK", FieldType::ftDate});
    ds.FieldDefs().push_back({"RATA", FieldType::ftInteger});
    ds.FieldDefs().push_back({"KWOTA", FieldType::ftCurrency});
    ds.FieldDefs().push_back({"ODSETKI", FieldType::ftCurrency});
    ds.FieldDefs().push_back({"STATUS", FieldType::ftString, 20});
    ds.FieldDefs().push_back({"KWOTA_VAT", FieldType::ftCurrency});
    ds.FieldDefs().push_back({"STAWKA_VAT", FieldType::ftString, 1});
    ds.FieldDefs().push_back({"ID_ZOBOW_W", FieldType::ftInteger});
    ds.SetLogChanges(false);
}

}  // namespace vxl
