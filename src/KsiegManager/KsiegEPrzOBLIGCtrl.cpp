/*
 * Runs the dialog that books one e-transfer. The caller sets the id, the statement line and the
 * prepared posting before show, which loads the dues and opens the dialog; its button leads to
 * insert, which checks the line and has zaksieguj commit account by account. Each account is a
 * transaction of its own, so an error in a later one leaves the earlier ones booked.
 */
#include "KsiegManager/KsiegEPrzOBLIGCtrl.h"

#include <set>

#include "ImportManager/Ob2Vxl.h"
#include "ImportManager/Wyciag.h"
#include "KsiegManager/KsiegEPrzOBLIGCommit.h"
#include "KsiegManager/KsiegPrzOBLIGCommit.h"
#include "KsiegManager/KwotaLinii.h"
#include "KsiegManager/T_KsiegEPrzOBLIGFRM.h"
#include "components/NumEdit.h"
#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "data/Field.h"
#include "konta/TIdK.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Types.h"

namespace vxl {

KsiegEPrzOBLIGCtrl::KsiegEPrzOBLIGCtrl()
    : form_(std::make_unique<T_KsiegEPrzOBLIGFRM>()), reader_(std::make_unique<KsiegEPrzOBLIGCommit>()) {
    form_->bbWrite->OnClick = [this](ui::Component* sender) { insert(sender); };
}

KsiegEPrzOBLIGCtrl::~KsiegEPrzOBLIGCtrl() = default;

// A null line is accepted: the dates stay as they are and insert then skips its checks on the
// line.
void KsiegEPrzOBLIGCtrl::setPrzelew(const Przelew* line) {
    line_ = line;
    if (!line) return;
    form_->m_DataWykED->SetText(core::DateTimeToStr(line->getDataWal()));
    form_->m_DataKsgDTP->SetDate(line->getDataKsieg());
}

int KsiegEPrzOBLIGCtrl::show() {
    data::ClientDataSet& cd = form_->m_EPrzCD;
    cd.Close();
    // Created anew, so rows of an earlier show are gone; the field definitions must be in place by
    // now.
    cd.CreateDataSet();
    reader_->fillDataSet(cd, id_);
    form_->m_OdsetkiNE->SetCurValue(cd.FieldByName("ODSETKIP").AsCurrency());
    form_->m_KosztyNE->SetCurValue(cd.FieldByName("KOSZTYP").AsCurrency());
    form_->m_RazemNE->SetCurValue(cd.FieldByName("RAZEMP").AsCurrency());
    return form_->ShowModal();
}

void KsiegEPrzOBLIGCtrl::insert(ui::Component*) {
    try {
        // The commit writes payments: a debit line is not booked here.
        if (line_ && line_->getZnacObc() != "C") {
            mng::showWarning("Przelew nie jest wpłatą na rachunek - nie można go zaksięgować jako e-płatności.",
                             "OSTRZEŻENIE");
            return;
        }
        const core::Currency razem = form_->m_RazemNE->GetCurValue();
        // A refusal leaves the dialog open, as only a finished run sets mrOk.
        if (line_ && !kwotaLiniiPotwierdzona(*line_, razem, "e-płatności", "Czy zaksięgować należności e-płatności?"))
            return;
        zaksieguj();
        form_->SetModalResult(ui::mrOk);
    } catch (...) {
        mng::rethrowAsDefault("KsiegManager\\KsiegEprzOBLIGCtrl",
                              "void __fastcall KsiegEPrzOBLIGCtrl::insert(TObject* Sender)", 95);
    }
}

void KsiegEPrzOBLIGCtrl::zaksieguj() {
    KsiegPrzOBLIGCommit commit;
    data::ClientDataSet& cd = form_->m_EPrzCD;
    // After a failed account the list shows only its dues: the whole list again, from the top.
    cd.SetFiltered(false);
    cd.First();
    int konto = 0;
    while (!cd.Eof()) {
        const int idKontaW = cd.FieldByName("ID_KONTA_W").AsInteger();
        if (idKontaW != konto && !zaksiegowane_.count(idKontaW)) {
            konto = idKontaW;
            // The commit walks its dataset from the first row to the end, so the filter must leave
            // it one account. With rows for accounts 7, 7, 9 the first pass books both rows of 7,
            // the second row of 7 is then skipped, and 9 is booked alone.
            cd.SetFilter("ID_KONTA_W =" + core::IntToStr(idKontaW));
            data::Bookmark bm = cd.GetBookmark();
            cd.SetFiltered(true);
            // The commit takes account and year from this shared object, so both are set again for
            // each account.
            ksg_->setIdKW(konta::TIdKW(cd.FieldByName("ID_SYSTEMU").AsInteger(), idKontaW));
            ksg_->SetRok(cd.FieldByName("ROK").AsInteger());
            // Raises when nothing was stored; once committed the account stands.
            commit.commit(*ksg_, cd, form_->m_DataKsgDTP->Date());
            zaksiegowane_.insert(idKontaW);
            cd.SetFiltered(false);
            // Back to the row where the account began, for the walk over the full list to go on
            // from there.
            cd.GotoBookmark(bm);
            cd.FreeBookmark(bm);
        }
        cd.Next();
    }
}

bool Ob2Vxl::bookETransfer(int nrPrzelewu, const Przelew& line, konta::TKsiegowanie& ksg) {
    KsiegEPrzOBLIGCtrl ctrl;
    ctrl.setId(nrPrzelewu);
    ctrl.setPrzelew(&line);
    ctrl.setKsg(&ksg);
    ctrl.show();
    // True once one account was booked, even if the dialog was closed with others left.
    return ctrl.zaksiegowano();
}

}  // namespace vxl
