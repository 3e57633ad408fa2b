#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/UOdrNalCommit.h"

#include "Obligon/KALK/KalkKK.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/DBCounter.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/TransactionDB.h"

namespace ksiegowy {

namespace {

const char* const uOdrNalCommitZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\UODRNAL\\UOdrNalCommit";

// Runs a pass over the rows with the display suspended and the current row kept.
template <typename F>
void uOdrNalPrzebieg(data::DataSet& ds, F&& wiersz) {
    const data::Bookmark poz = ds.GetBookmark();
    ds.DisableControls();
    try {
        for (ds.First(); !ds.Eof(); ds.Next()) wiersz(ds);
    } catch (...) {
        if (poz.valid()) ds.GotoBookmark(poz);
        ds.EnableControls();
        throw;
    }
    if (poz.valid()) ds.GotoBookmark(poz);
    ds.EnableControls();
}

}  // namespace

void UOdrNalCommit::utworzPrzypisy(data::ClientDataSet& t) {
    using data::FieldType;
    t.Close();
    t.FieldDefs().clear();
    t.FieldDefs().push_back({"DATA_WYK", FieldType::ftDate});
    t.FieldDefs().push_back({"RATA", FieldType::ftInteger});
    t.FieldDefs().push_back({"ID_RATY", FieldType::ftInteger});
    t.FieldDefs().push_back({"KWOTA", FieldType::ftCurrency});
    t.FieldDefs().push_back({"STAWKA_VAT", FieldType::ftString, 10});
    t.FieldDefs().push_back({"PROC_VAT", FieldType::ftInteger});
    t.FieldDefs().push_back({"KWOTA_VAT", FieldType::ftCurrency});
    t.FieldDefs().push_back({"NOTES", FieldType::ftString, 80});
    t.FieldDefs().push_back({"RODZAJ_PO", FieldType::ftInteger});
    t.FieldDefs().push_back({"BIEZACE", FieldType::ftString, 1});
    t.FieldDefs().push_back({"ID_ZOBOW", FieldType::ftInteger});
    t.FieldDefs().push_back({"ID_KONTA_K", FieldType::ftInteger});
    t.SetLogChanges(false);
    t.CreateDataSet();
}

UOdrNalCommit::UOdrNalCommit() = default;
UOdrNalCommit::~UOdrNalCommit() = default;

bool UOdrNalCommit::commit(const konta::TKsiegowanie& odpis, data::DataSet& lista, kalk::KalkKK& kalkKK,
                           const konta::TKsiegowanie& przypis, data::DataSet& nowe) {
    kalkKK_ = &kalkKK;
    try {
        // Posting ids only, one sequence for all years; no payment number.
        licznikId_->setCode(1, mng::SysID(odpis.getIdKW().getId1()), "OBIDKS");
        rozpocznij();
        prepareSP(odpis);
        uOdrNalPrzebieg(lista, [this](data::DataSet& w) { ksiegujRate(w); });
        prepareSP(przypis);
        uOdrNalPrzebieg(nowe, [this](data::DataSet& w) { ksiegujRate2(w); });
        sprawdzNaleznosci(odpis);
    } catch (const NaleznosciZmienione& e) {
        wycofaj();
        zglosZmienione(e);
        return false;
    } catch (const core::Exception&) {
        wycofaj();
        mng::rethrowAsDefault(uOdrNalCommitZrodlo,
                              "bool  UOdrNalCommit::commit(const konta::TKsiegowanie& _Ksg,                       "
                              "                  TDataSet * _WplCD , const kalk::KalkKK& _KalkKK )",
                              100);
    }
    try {
        zatwierdz();
    } catch (const core::Exception&) {
        // The commit itself failed: nothing stands.
        if (transakcja_ && transakcja_->isActive()) {
            wycofaj();
            mng::rethrowAsDefault(uOdrNalCommitZrodlo,
                                  "bool  UOdrNalCommit::commit(const konta::TKsiegowanie& _Ksg,                   "
                                  "                      TDataSet * _WplCD , const kalk::KalkKK& _KalkKK )",
                                  100);
        }
        ids_.clear();
        mng::Manager::getInstance().handleException(true);
    }
    return true;
}

void UOdrNalCommit::prepareSP(const konta::TKsiegowanie& ksg) {
    mng::guardAsDefault(uOdrNalCommitZrodlo, "UOdrNalCommit::prepareSP", "void  UOdrNalCommit::prepareSP(void)", 193, [&] {
        szablon(ksg, true);
        par("TYP").SetAsString(std::string(1, ksg.getTyp()));
        par("RATA").SetAsInteger(0);
        parNull("RATA");
        if (ksg.GetRodzajPO() >= 1) par("RODZAJ_PO").SetAsInteger(ksg.GetRodzajPO());
        par("NUMER_WPL").SetAsInteger(0);
        parNull("NUMER_WPL");
        par("KONTRKSG").SetAsInteger(0);
        parNull("KONTRKSG");
    });
}

void UOdrNalCommit::ksiegujRate(data::DataSet& w) {
    mng::guardAsDefault(
        uOdrNalCommitZrodlo, "UOdrNalCommit::ksiegujRate", "void  UOdrNalCommit::ksiegujRate(TDataSet * _WplCD)", 273, [&] {
            if (w.FieldByName("WYBOR").AsString() != "T") return;
            ksiegujCzesciRaty(w, *kalkKK_, false);
        });
}

void UOdrNalCommit::ksiegujRate2(data::DataSet& w) {
    mng::guardAsDefault(
        uOdrNalCommitZrodlo, "UOdrNalCommit::ksiegujRate2", "void  UOdrNalCommit::ksiegujRate(TDataSet * _WplCD)", 430, [&] {
            const int id = getIdKsg();
            par("ID_KSG").SetAsInteger(id);
            par("OLD_ID_KSG").SetAsInteger(id);
            par("ID_KONTA_K").SetAsInteger(w.FieldByName("ID_KONTA_K").AsInteger());
            par("ID_ZOBOW").SetAsInteger(w.FieldByName("ID_ZOBOW").AsInteger());
            par("KWOTA").SetAsCurrency(w.FieldByName("KWOTA").AsCurrency());
            par("RATA").SetAsInteger(w.FieldByName("RATA").AsInteger());
            par("ID_RATY").SetAsInteger(w.FieldByName("ID_RATY").AsInteger());
            par("DATA_WYK").SetAsDateTime(w.FieldByName("DATA_WYK").AsDateTime());
            const std::string vat = w.FieldByName("STAWKA_VAT").AsString();
            if (vat.empty())
                parNull("STAWKA_VAT");
            else
                par("STAWKA_VAT").SetAsString(vat);
            par("PROC_VAT").SetAsInteger(w.FieldByName("PROC_VAT").AsInteger());
            par("KWOTA_VAT").SetAsCurrency(w.FieldByName("KWOTA_VAT").AsCurrency());
            par("NOTES").SetAsString(w.FieldByName("NOTES").AsString());
            par("BIEZACE").SetAsString(w.FieldByName("BIEZACE").AsString() == "N" ? "N" : "T");
            const int rodzaj = w.FieldByName("RODZAJ_PO").IsNull() ? -1 : w.FieldByName("RODZAJ_PO").AsInteger();
            if (rodzaj >= 1)
                par("RODZAJ_PO").SetAsInteger(rodzaj);
            else
                parNull("RODZAJ_PO");
            par("TYP").SetAsString("P");
            // The new charges stay off the register.
            send2DB(false);
        });
}

}  // namespace ksiegowy
