/*
 * Fills a small window with two pairs of figures and shows it modally. The session's count and sum
 * come from the caller, while the day's are computed by a query on the order register.
 */
#include "payments/TfmStat.h"

#include <memory>

#include "core/Convert.h"
#include "core/NumberFormat.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "payments/TdmModul.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"

VELMORA_FORM(TfmStat);

namespace przelewy {

namespace {
const char* const kFormatStat = "###,###,###,##0.00";
}

TfmStat::TfmStat(ui::Component* owner) : ui::Form(owner) {
    ui::FormBinder b;
    b.member(lbSS, "lbSS").member(lbIS, "lbIS").member(lbSD, "lbSD").member(lbID, "lbID");
    ui::LoadForm(*this, velmora_forms::TfmStat, b);
}

void TfmStat::wypelnij(int count, core::Currency sum, core::TDateTime date) {
    // Without a data module the day's labels keep their previous text and only the session's are
    // set.
    if (TdmModul* dm = dmModul()) {
        std::unique_ptr<mng::QueryDB> q = dm->nowaKwerenda();
        q->setSQL("SELECT SUM(P_KWOTA) WART, COUNT(*) ILOSC FROM PRZ_NREJPRZEL WHERE DATA=:DATA");
        // The query compares for equality, so the time of day is cut off first.
        q->paramByName("DATA").SetAsDateTime(core::DateOf(date));
        q->open();
        data::Field& wart = q->fieldByName("WART");
        // SUM over no rows yields NULL, whereas COUNT yields 0, so only the sum needs a
        // substitute.
        lbSD->SetCaption(core::FormatCurr(kFormatStat, wart.IsNull() ? core::Currency() : wart.AsCurrency()));
        lbID->SetCaption(core::IntToStr(q->fieldByName("ILOSC").AsInteger()));
        q->close();
        if (q->inTransaction()) q->commit();
    }
    lbSS->SetCaption(core::FormatCurr(kFormatStat, sum));
    lbIS->SetCaption(core::IntToStr(count));
}

void TfmStat::pokaz(int count, core::Currency sum, core::TDateTime date) {
    wypelnij(count, sum, date);
    ShowModal();
}

}  // namespace przelewy
