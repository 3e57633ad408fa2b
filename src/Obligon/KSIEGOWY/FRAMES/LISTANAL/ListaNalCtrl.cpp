#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/ListaNalCtrl.h"

#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "utils/Varia.h"
#include "utils/kyutils/TMyIni.h"

namespace ksiegowy {

namespace {
const char* const listaNalZrodlo = "Obligon\\KSIEGOWY\\FRAMES\\LISTANAL\\ListaNalCtrl";
}

ListaNalCtrl::ListaNalCtrl() : odsetki_(std::make_unique<kalk::KalkOdsetekKsg>()) {}

ListaNalCtrl::~ListaNalCtrl() = default;

void ListaNalCtrl::utworzTabele(data::ClientDataSet& t) {
    using data::FieldType;
    t.Close();
    t.FieldDefs().clear();
    t.FieldDefs().push_back({"ID_ZOBOW_W", FieldType::ftInteger});
    t.FieldDefs().push_back({"WYBOR", FieldType::ftString, 1});
    t.FieldDefs().push_back({"DATA_WYK", FieldType::ftDate});
    t.FieldDefs().push_back({"ID_RATY", FieldType::ftInteger});
    t.FieldDefs().push_back({"RATA", FieldType::ftInteger});
    t.FieldDefs().push_back({"KWOTA", FieldType::ftCurrency});
    t.FieldDefs().push_back({"ODSETKI", FieldType::ftCurrency});
    t.FieldDefs().push_back({"STATUS", FieldType::ftString, 20});
    t.FieldDefs().push_back({"NALR", FieldType::ftCurrency});
    t.FieldDefs().push_back({"ODSR", FieldType::ftCurrency});
    t.FieldDefs().push_back({"RAZEM", FieldType::ftCurrency});
    t.FieldDefs().push_back({"KWWPL", FieldType::ftCurrency});
    t.FieldDefs().push_back({"STAWKA_VAT", FieldType::ftString, 1});
    t.FieldDefs().push_back({"NA_NAL", FieldType::ftCurrency});
    t.SetLogChanges(false);
    t.CreateDataSet();
    t.SetIndexFieldNames("DATA_WYK;RATA");
}

int ListaNalCtrl::fill(const konta::TKsiegowanie& ksg, data::ClientDataSet& tabela, int kodOds) {
    try {
        fillKalk(ksg);
        fillClient(ksg, tabela, kodOds);
        return kalk_.getIdZobow();
    } catch (...) {
        mng::rethrowAsDefault(listaNalZrodlo, "int __fastcall ListaNalCtrl::fill(TKsiegowanie* _Ksg, TClientDataSet* _CD, double _KodOds)", 64);
    }
}

void ListaNalCtrl::fillKalk(const konta::TKsiegowanie& ksg) {
    try {
        kalk_.clear();
        kalk_.open(ksg);
        kalk_.load(konta::TIdKK(-1, -1), 0, 0);
    } catch (...) {
        mng::rethrowAsDefault(listaNalZrodlo, "void __fastcall ListaNalCtrl::fillKalk(TKsiegowanie* _Ksg)", 75);
    }
}

void ListaNalCtrl::fillClient(const konta::TKsiegowanie& ksg, data::ClientDataSet& t, int kodOds) {
    try {
        kyutils::TMyIni ini;
        const int pomijanie = ini.readInteger("ZAAWANSOWANE", "Pomijanie odsetek", 0);
        const int zobow = kalk_.getIdZobow();
        fkdict::SlZob& sl = fkdict::SlZob::instance();
        const int cyfry = sl.getZaokr(zobow);
        const core::Currency minimum = sl.getOdsetkiOd(zobow);
        const core::Currency odsKonta = pomijanie != 0 ? kalk_.getOdsZKonta() : core::Currency();
        const konta::TIdKK wszystkie(-1, -1);
        for (auto& [klucz, due] : kalk_) {
            t.Append();
            t.FieldByName("WYBOR").SetAsString("T");
            t.FieldByName("ID_ZOBOW_W").SetAsInteger(klucz.getIdZobowW());
            t.FieldByName("RATA").SetAsInteger(klucz.getRata());
            t.FieldByName("ID_RATY").SetAsInteger(klucz.getIdRaty());
            const bool normalne = klucz.getStatus() == "N";
            t.FieldByName("STATUS").SetAsString(normalne ? "Normalne" : "Oczekujące");
            const core::TDateTime od = klucz.getDataWyk() + 1;
            t.FieldByName("DATA_WYK").SetAsDateTime(od);
            t.FieldByName("STAWKA_VAT").SetAsString(std::string(1, klucz.getStawkaVat()));
            const core::Currency kwota = due.getKwota();
            t.FieldByName("KWOTA").SetAsCurrency(kwota);
            core::Currency ods;
            if (normalne) {
                ods = due.getOds(*odsetki_, wszystkie, od, ksg.GetDataWyk(), kodOds);
                if (pomijanie == 0) {
                    if (ods <= minimum) ods = core::Currency();
                } else if (odsKonta <= minimum) {
                    ods = core::Currency();
                }
                ods = varia::roundTo(ods, cyfry);
            }
            t.FieldByName("ODSETKI").SetAsCurrency(ods);
            t.FieldByName("RAZEM").SetAsCurrency(kwota + ods);
            t.FieldByName("NALR").SetAsCurrency(core::Currency());
            t.FieldByName("ODSR").SetAsCurrency(core::Currency());
            t.FieldByName("KWWPL").SetAsCurrency(core::Currency());
            t.FieldByName("NA_NAL").SetAsCurrency(core::Currency());
            t.Post();
        }
        t.First();
    } catch (...) {
        mng::rethrowAsDefault(listaNalZrodlo, "void __fastcall ListaNalCtrl::fillClient(TKsiegowanie* _Ksg, TClientDataSet* _CD, double _KodOds)", 120);
    }
}

int ListaNalCtrl::najnizszyKodOds(const konta::TKsiegowanie& ksg) {
    mng::QueryDB q;
    q.setSQL("SELECT MIN(Z.ODSETKI) AS KOD FROM OB_KONTA_W KW INNER JOIN VK_ZOBOW Z ON (Z.ID_ZOBOW = KW.ID_ZOBOW) "
             "WHERE KW.ID_SYSTEMU = :ID_SYSTEMU AND KW.ID_KONTA_W = :ID_KONTA_W");
    q.paramByName("ID_SYSTEMU").SetAsInteger(ksg.getIdKW().getId1());
    q.paramByName("ID_KONTA_W").SetAsInteger(ksg.getIdKW().getId2());
    q.open();
    const data::Field& f = q.dataSet().FieldByName("KOD");
    const int kod = f.IsNull() ? 0 : f.AsInteger();
    q.close();
    return kod < 1 ? 1 : kod;
}

void ListaNalCtrl::selectRata(data::ClientDataSet& t, int rata) {
    t.DisableControls();
    try {
        for (t.First(); !t.Eof(); t.Next()) {
            const bool wybrany = rata == 9999 || t.FieldByName("RATA").AsInteger() == rata;
            t.Edit();
            t.FieldByName("WYBOR").SetAsString(wybrany ? "T" : "N");
            t.Post();
        }
        t.First();
    } catch (...) {
        t.EnableControls();
        throw;
    }
    t.EnableControls();
}

}  // namespace ksiegowy
