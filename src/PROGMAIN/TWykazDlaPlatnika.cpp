/*
 * Shows the fees of one person and lets the current one be edited. The caller hands over the payer
 * with setPayer before showing the window; activation then fills the labels, runs the query and
 * connects the grid's source to it.
 */
#include "TWykazDlaPlatnika.h"

#include "EdycjaVmCtrl.h"
#include "data/ClientDataSet.h"
#include "data/Params.h"
#include "manager/db/StreamDB.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Screen.h"

VELMORA_FORM(TWykazDlaPlatnika);

TWykazDlaPlatnika::TWykazDlaPlatnika(ui::Component* owner)
    : T_FGRID(owner), m_DS("m_DS")
{
    ui::FormBinder b;
    b.member(lbNazwa, "lbNazwa")
        .member(lbAdres, "lbAdres")
        .source("m_DS", &m_DS)
        .handler("FormActivate", this, &TWykazDlaPlatnika::FormActivate);
    ui::LoadForm(*this, velmora_forms::TWykazDlaPlatnika, b);
}

// Detaches the source while the fee query still exists, so it is not left pointing at a destroyed
// dataset.
TWykazDlaPlatnika::~TWykazDlaPlatnika() { m_DS.SetDataSet(nullptr); }

// Stores the values only; labels and rows follow at the next activation.
void TWykazDlaPlatnika::setPayer(int idOsoby, const std::string& name, const std::string& address)
{
    idOsoby_ = idOsoby;
    name_ = name;
    address_ = address;
}

void TWykazDlaPlatnika::FormActivate(ui::Component*)
{
    lbNazwa->SetCaption(name_);
    lbAdres->SetCaption(address_);
    {
        ui::CursorGuard hourglass;
        if (!fees_) {
            fees_ = std::make_unique<mng::StreamDB>();
            fees_->setSQL("SELECT * FROM VM_REJESTR RO INNER JOIN VM_SLOW SO ON (RO.ID_OPLATY = SO.ID_OPLATY) "
                          "WHERE RO.ID_OSOBY = :ID_OSOBY");
        }
        // The query object is kept between activations, so it is closed before it gets a new
        // ID_OSOBY.
        if (fees_->isActive())
            fees_->close();
        fees_->paramByName("ID_OSOBY").SetAsInteger(idOsoby_);
        fees_->open();
        m_DS.SetDataSet(&fees_->dataSet());
    }
    updateButtons(true, true);
}

bool TWykazDlaPlatnika::edit()
{
    // False tells that there was no current fee to edit.
    if (!fees_ || !fees_->isActive() || fees_->isEmpty())
        return false;
    EdycjaVmCtrl ctrl;
    ctrl.setDataSet(&fees_->dataSet());
    ctrl.run();
    // The edit may have changed the fee, so the rows are read again.
    fees_->refresh();
    return true;
}
