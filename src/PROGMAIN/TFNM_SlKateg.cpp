#include "TFNM_SlKateg.h"

#include "TDM_NM.h"
#include "data/Field.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"

#include <exception>

VELMORA_FORM(TFNM_SlKateg);
VELMORA_FORM(TFNM_SKEdit);

TFNM_SlKateg::TFNM_SlKateg(TDM_NM& dm, ui::Component* owner) : T_FGRID(owner)
{
    ui::FormBinder b;
    b.source("dsKategorie", &dm.dsKategorie());
    ui::LoadForm(*this, velmora_forms::TFNM_SlKateg, b);
}

TFNM_SKEdit::TFNM_SKEdit(TDM_NM& dm, ui::Component* owner) : T_FEDITONE(owner), dm_(dm)
{
    ui::FormBinder b;
    b.member(Label1, "Label1")
        .member(edNazwa, "edNazwa")
        .source("dsKategorie", &dm.dsKategorie())
        .handler("FormActivate", this, &TFNM_SKEdit::FormActivate);
    ui::LoadForm(*this, velmora_forms::TFNM_SKEdit, b);
}

void TFNM_SKEdit::FormActivate(ui::Component*)
{
    dm_.startTransaction();
    data::ClientDataSet& q = dm_.qrKategorie();
    if (!q.Active())
        q.Open();
    // Activated again after a message box: the row being typed stays.
    if (!rowOpen_) {
        q.Append();
        rowOpen_ = true;
    }
}

bool TFNM_SKEdit::save()
{
    data::ClientDataSet& q = dm_.qrKategorie();
    try {
        dm_.startTransaction();
        if (q.State() != data::DataSetState::dsInsert && q.State() != data::DataSetState::dsEdit)
            q.Edit();
        q.FieldByName("ID_KATEG").SetAsInteger(dm_.newCategoryId());
        q.Post();
        if (q.ApplyUpdates(0) > 0)
            throw std::runtime_error(q.LastApplyErrors().empty() ? std::string("Zapis nie powiódł się")
                                                                  : q.LastApplyErrors().front());
        dm_.commit();
        rowOpen_ = false;
        return true;
    } catch (const std::exception& e) {
        dm_.rollback();
        mng::showError("Nie udało się zapisać kategorii.\n" + std::string(e.what()), "Błąd !");
        return false;
    }
}

bool TFNM_SKEdit::canCancel()
{
    data::ClientDataSet& q = dm_.qrKategorie();
    if (q.Active()) {
        if (q.State() == data::DataSetState::dsInsert || q.State() == data::DataSetState::dsEdit)
            q.Cancel();
        q.CancelUpdates();
    }
    dm_.rollback();
    rowOpen_ = false;
    return true;
}

bool TFNM_SKEdit::canClose() { return true; }
