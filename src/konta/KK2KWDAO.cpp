/*
 * Queries the sub-accounts of one account, clones the result into a client dataset owned here and
 * can put a "Brak" row with zero ids in front. Otworz may be repeated, since it closes the earlier
 * clone first.
 */
#include "konta/KK2KWDAO.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/TIdK.h"
#include "manager/db/StreamDB.h"

namespace konta {

KK2KWDAO::KK2KWDAO() : strumien_(std::make_unique<mng::StreamDB>()), dane_(std::make_unique<data::ClientDataSet>()) {}

KK2KWDAO::~KK2KWDAO() = default;

void KK2KWDAO::Otworz(const TIdKW& konto, bool zPustym) {
    // CALEKONTO joins both ids with a dash: 16 and 1234 give 16-1234.
    const std::string kolumny = std::string("KK.ID_ZOBOW   AS ID_ZOBOW, ") + "KK.ID_KONTA_K AS ID_KONTA_K, " +
                                "VZ.NAZWA AS NAZWA, " +
                                "CAST(KK.ID_ZOBOW AS VARCHAR(5) ) ||'-'|| CAST(KK.ID_KONTA_K AS VARCHAR(6) ) AS CALEKONTO ";
    dane_->Close();
    strumien_->openSQL("SELECT " + kolumny +
                       " FROM OB_KONTA_W KK INNER JOIN VK_ZOBOW VZ ON (KK.ID_ZOBOW = VZ.ID_ZOBOW) WHERE KK.ID_SYSTEMU = " +
                       std::to_string(konto.getId1()) + " AND KK.ID_KONTA_W = " + std::to_string(konto.getId2()));
    dane_->CloneCursor(strumien_->dataSet(), true);
    // Insert places its row before the current one, so the cursor must be on the first row for
    // "Brak" to lead the list.
    dane_->First();
    if (zPustym) {
        dane_->Insert();
        dane_->FieldByName("ID_ZOBOW").SetAsInteger(0);
        dane_->FieldByName("ID_KONTA_K").SetAsInteger(0);
        dane_->FieldByName("NAZWA").SetAsString("Brak");
        dane_->FieldByName("CALEKONTO").SetAsString("Brak");
        dane_->Post();
    }
}

void KK2KWDAO::Zamknij() {
    dane_->Close();
    strumien_->close();
}

}  // namespace konta
