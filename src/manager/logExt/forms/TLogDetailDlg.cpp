/*
 * Shows one log entry by binding its fields to the dataset the caller is browsing. The binding
 * lasts only while the dialog is open, and the row shown is the dataset's current one.
 */
#include "manager/logExt/forms/TLogDetailDlg.h"

#include "data/DataSource.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TLogDetailDlg);

namespace mng::log {

TLogDetailDlg::TLogDetailDlg(ui::Component* owner)
    : ui::Form(owner), dsDane_(std::make_unique<data::DataSource>("dsDane")) {
    ui::FormBinder b;
    b.member(edOperator, "edOperator")
        .member(edOperacja, "edOperacja")
        .member(meOpis, "meOpis")
        .member(edDane, "edDane")
        .member(edSystem, "edSystem")
        .member(edData, "edData")
        .member(bbZamknij, "bbZamknij")
        .source("dsDane", dsDane_.get());
    ui::LoadForm(*this, velmora_forms::TLogDetailDlg, b);
    // Focus starts on the button, so Enter can close the dialog at once.
    SetActiveControl(bbZamknij);
}

TLogDetailDlg::~TLogDetailDlg() { dsDane_->SetDataSet(nullptr); }

void TLogDetailDlg::showFor(data::DataSet& rows) {
    dsDane_->SetDataSet(&rows);
    try {
        ShowModal();
    } catch (...) {
        // Unbinds on failure too, so the data source doesn't keep pointing at the caller's
        // dataset.
        dsDane_->SetDataSet(nullptr);
        throw;
    }
    dsDane_->SetDataSet(nullptr);
}

}  // namespace mng::log
