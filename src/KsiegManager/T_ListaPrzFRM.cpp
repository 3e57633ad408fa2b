/*
 * Ties a grid to an in-memory list and has ListaPrzCtrl fill it. fillDataSet comes first: the
 * totals, the mark and the rows from dataSet are passed through from the controller and belong to
 * the form read last. The list is a copy apart from the controller's query, so close ends only the
 * query and m_ListaCD is closed separately.
 */
#include "KsiegManager/T_ListaPrzFRM.h"

#include "KsiegManager/ListaPrzCtrl.h"
#include "manager/config/VKException.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_ListaPrzFRM);

namespace vxl {

T_ListaPrzFRM::T_ListaPrzFRM(ui::Component* owner, ui::Control* parent)
    : ui::Frame(owner, parent), ctrl_(std::make_unique<ListaPrzCtrl>()) {
    m_ListaDS.SetDataSet(&m_ListaCD);
    ui::FormBinder b;
    b.member(m_ListaGR, "m_ListaGR").source("m_ListaDS", &m_ListaDS);
    ui::LoadForm(*this, velmora_forms::T_ListaPrzFRM, b);
}

T_ListaPrzFRM::~T_ListaPrzFRM() { m_ListaDS.SetDataSet(nullptr); }

void T_ListaPrzFRM::fillDataSet(int idPrzelewy) {
    try {
        // Filling posts every row, and a handler left from earlier use would run for each. Whoever
        // needs AfterPost must set it again after each fill.
        m_ListaCD.AfterPost = nullptr;
        definiujListePrz(m_ListaCD);
        // Opens the list with the columns just defined; fill can append only after this.
        m_ListaCD.CreateDataSet();
        ctrl_->fill(idPrzelewy, m_ListaCD);
    } catch (...) {
        mng::rethrowAsDefault("KsiegManager\\ListaPrzFRM", "void __fastcall T_ListaPrzFRM::fillDataSet(int _IdPrzelewy)",
                              41);
    }
}

core::Currency T_ListaPrzFRM::getOdsetki() const { return ctrl_->getOdsetki(); }
core::Currency T_ListaPrzFRM::getKoszty() const { return ctrl_->getKoszty(); }
core::Currency T_ListaPrzFRM::getRazem() const { return ctrl_->getRazem(); }
const std::string& T_ListaPrzFRM::getBiezace() const { return ctrl_->getBiezace(); }
data::DataSet& T_ListaPrzFRM::dataSet() { return ctrl_->dataSet(); }
void T_ListaPrzFRM::close() { ctrl_->close(); }

}  // namespace vxl
