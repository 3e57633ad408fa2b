/*
 * Takes the data of one sub-account through a one-row working copy in the form and into the
 * account editor's sub-account list. setDS has to run before showModal, because it remembers the
 * list and builds the working copy. The save button calls commit, which completes the copy, opens
 * a row of the list and lets writeDS carry the values over. Until then no field of the list is
 * written.
 */
#include "obgui/EDYCJA/CTRL/WybKontaCtrl.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "obgui/EDYCJA/VIEW/T_WybKontaKFRM.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/StreamDB.h"
#include "ui/Button.h"
#include "ui/DateTimePicker.h"

namespace obgui {

namespace {
const char* const wybKontaZrodlo = "konta\\EDYCJA\\CTRL\\WybKontaCtrl";
}

WybKontaCtrl::WybKontaCtrl() : form_(std::make_unique<T_WybKontaKFRM>()) {
    form_->bbWrite->OnClick = [this](ui::Component*) { commit(); };
}

WybKontaCtrl::~WybKontaCtrl() = default;

void WybKontaCtrl::setDS(data::DataSet* obKontoWCD, data::DataSet* vkKontoWCD) {
    mng::guardAsDefault(wybKontaZrodlo, "WybKontaCtrl::setDS",
                        "void WybKontaCtrl::setDS(TDataSet * _ObKontoWCD , TDataSet * _VkKontoWCD)", 47, [&] {
                            lista_ = obKontoWCD;
                            form_->m_ListaDS.SetDataSet(obKontoWCD);
                            data::ClientDataSet& e = form_->m_EditCD;
                            // Closing first lets setDS run again on the same form with a fresh
                            // copy. UDZ and NAZ_ZOBOW are not among the fields because writeDS
                            // derives them for the list.
                            e.Close();
                            using data::FieldType;
                            const FieldType i = FieldType::ftInteger;
                            e.FieldDefs() = {{"ID_KONTA_W", i}, {"ID_KONTA_K", i}, {"ID_ZOBOW", i},
                                             {"ID_SYSTEMU", i}, {"UDZ_L", i},      {"UDZ_M", i},
                                             {"OPIS", FieldType::ftString, 100},   {"OPERATOR", i},
                                             {"STATUS", FieldType::ftString, 2},   {"DATA_DO", FieldType::ftDate},
                                             {"DATA_OD", FieldType::ftDate}};
                            e.CreateDataSet();
                            e.Append();
                            // System and account number come from the current row of the account
                            // data set, so that row must be filled before setDS is called.
                            // ID_KONTA_K stays empty here.
                            e.FieldByName("ID_KONTA_W").SetAsInteger(vkKontoWCD->FieldByName("ID_KONTA_W").AsInteger());
                            e.FieldByName("ID_SYSTEMU").SetAsInteger(vkKontoWCD->FieldByName("ID_SYSTEMU").AsInteger());
                            e.FieldByName("OPERATOR").SetAsInteger(mng::Manager::getInstance().getUserID());
                            e.Post();
                        });
}

int WybKontaCtrl::showModal() { return form_->showModal(); }

void WybKontaCtrl::commit() {
    mng::guardAsDefault(wybKontaZrodlo, "WybKontaCtrl::commit", "void __fastcall WybKontaCtrl::commit(TObject* _obj)", 80,
                        [&] {
                            data::DataSet& e = form_->m_EditCD;
                            e.CheckBrowseMode();
                            e.Edit();
                            e.FieldByName("DATA_OD").SetAsDateTime(form_->m_OdDTP->Date());
                            // An unchecked end date means an open period and is stored as null,
                            // not as the date the picker happens to show.
                            if (form_->m_DoDTP->Checked())
                                e.FieldByName("DATA_DO").SetAsDateTime(form_->m_DoDTP->Date());
                            else
                                e.FieldByName("DATA_DO").Clear();
                            e.Post();
                            // The list row is opened only after the copy is posted, so a failure
                            // above leaves the list untouched. writeDS needs the row in insert or
                            // edit state; commit does not post it, so it is still open when the
                            // dialog ends.
                            if (nowy_)
                                lista_->Append();
                            else
                                lista_->Edit();
                            writeDS();
                            form_->SetModalResult(1);
                        });
}

void WybKontaCtrl::writeDS() {
    mng::guardAsDefault(wybKontaZrodlo, "WybKontaCtrl::writeDS", "void __fastcall WybKontaCtrl::writeDS(void)", 113, [&] {
        data::DataSet& e = form_->m_EditCD;
        data::DataSet& l = *lista_;
        for (const char* f : {"ID_KONTA_W", "ID_KONTA_K", "ID_ZOBOW", "ID_SYSTEMU", "UDZ_L", "UDZ_M"})
            l.FieldByName(f).SetAsInteger(e.FieldByName(f).AsInteger());
        // The share is also kept as one text for display: UDZ_L 1 and UDZ_M 2 give "1/2".
        l.FieldByName("UDZ").SetAsString(e.FieldByName("UDZ_L").AsString() + "/" + e.FieldByName("UDZ_M").AsString());
        l.FieldByName("OPIS").SetAsString(e.FieldByName("OPIS").AsString());
        l.FieldByName("OPERATOR").SetAsInteger(e.FieldByName("OPERATOR").AsInteger());
        l.FieldByName("STATUS").SetAsString("N");
        l.FieldByName("DATA_OD").SetAsDateTime(e.FieldByName("DATA_OD").AsDateTime());
        if (e.FieldByName("DATA_DO").IsNull())
            l.FieldByName("DATA_DO").Clear();
        else
            l.FieldByName("DATA_DO").SetAsDateTime(e.FieldByName("DATA_DO").AsDateTime());
        mng::StreamDB& z = form_->zobowiazania();
        // The liability's name is read from the query's current row, so the cursor has to be moved
        // to the chosen ID_ZOBOW first.
        z.locate("ID_ZOBOW", core::Variant(e.FieldByName("ID_ZOBOW").AsInteger()));
        l.FieldByName("NAZ_ZOBOW").SetAsString(z.fieldByName("PELNANAZWA").AsString());
    });
}

}  // namespace obgui
