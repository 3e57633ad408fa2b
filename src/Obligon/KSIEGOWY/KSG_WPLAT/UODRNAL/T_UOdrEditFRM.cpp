#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/T_UOdrEditFRM.h"

#include <string>

#include "core/Convert.h"
#include "Obligon/DATA4KSG/StawkaVAT.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/KsgZapis.h"
#include "core/DateTime.h"
#include "data/Field.h"
#include "konta/BIEZACEOBDC/BiezaceOBDC.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(T_UOdrEditFRM);

namespace ksiegowy {

namespace {
const char* const uOdrEditSekcja = "UOdrEditFRM";
}

struct T_UOdrEditFRM::Vat {
    explicit Vat(ui::ComboBox* c) : combo(c) {}
    Data4Ksg::StawkaVAT::ComboMan combo;
};

T_UOdrEditFRM::T_UOdrEditFRM(ui::Component* owner) : ui::Form(owner), ini_(std::make_unique<kyutils::TMyIni>()) {
    dsSlowPO.SetDataSet(&fkdict::SlowPO::instance().dataSet());
    dsBiezace.SetDataSet(&fkdict::BiezaceOBDC::instance().dataSet());
    dsKontaK.SetDataSet(&m_KontaKCD);
    ui::FormBinder b;
    b.member(m_DataWykDTP, "m_DataWykDTP")
        .member(m_RataDBE, "m_RataDBE")
        .member(m_RodzajLCB, "m_RodzajLCB")
        .member(m_BiezaceLCB, "m_BiezaceLCB")
        .member(m_KontoKsgCB, "m_KontoKsgCB")
        .member(m_KwotaDBE, "m_KwotaDBE")
        .member(m_StawkaVCB, "m_StawkaVCB")
        .member(m_KwotaVatDBE, "m_KwotaVatDBE")
        .member(m_NotesDBE, "m_NotesDBE")
        .member(BitBtn1, "BitBtn1")
        .member(BitBtn2, "BitBtn2")
        .source("dsOdr", &dsOdr)
        .source("dsSlowPO", &dsSlowPO)
        .source("dsBiezace", &dsBiezace)
        .source("dsKontaK", &dsKontaK)
        .handler("FormShow", this, &T_UOdrEditFRM::FormShow)
        .handler("FormClose", this, &T_UOdrEditFRM::FormClose)
        .handler("FormKeyPress", this, &T_UOdrEditFRM::FormKeyPress)
        .handler("FormKeyDown", this, &T_UOdrEditFRM::FormKeyDown)
        .handler("BitBtn1Click", this, &T_UOdrEditFRM::BitBtn1Click)
        .handler("BitBtn2Click", this, &T_UOdrEditFRM::BitBtn2Click)
        .handler("m_StawkaVCBCloseUp", this, &T_UOdrEditFRM::m_StawkaVCBCloseUp)
        .handler("m_StawkaVCBKeyUp", this, &T_UOdrEditFRM::m_StawkaVCBKeyUp)
        .handler("m_KwotaDBEExit", this, &T_UOdrEditFRM::m_KwotaDBEExit)
        .handler("ComboKeyDown", this, &T_UOdrEditFRM::ComboKeyDown);
    ui::LoadForm(*this, velmora_forms::T_UOdrEditFRM, b);
    vat_ = std::make_unique<Vat>(m_StawkaVCB);
    // The name in the list, the account number in the box.
    m_KontoKsgCB->SetListFieldIndex(1);
    m_KontoKsgCB->SetDropDownWidth(200);
}

T_UOdrEditFRM::~T_UOdrEditFRM() {
    for (data::DataSource* s : {&dsOdr, &dsSlowPO, &dsBiezace, &dsKontaK}) s->SetDataSet(nullptr);
}

void T_UOdrEditFRM::setDataSet(data::DataSet* ds) { dsOdr.SetDataSet(ds); }

void T_UOdrEditFRM::openKontaK() {
    m_KontaKCD.Close();
    m_KontaKCD.FieldDefs().clear();
    m_KontaKCD.FieldDefs().push_back({"ID_ZOBOW", data::FieldType::ftInteger});
    m_KontaKCD.FieldDefs().push_back({"ID_KONTA_K", data::FieldType::ftInteger});
    m_KontaKCD.FieldDefs().push_back({"NAZWA", data::FieldType::ftString, 100});
    m_KontaKCD.FieldDefs().push_back({"KONTOKSG", data::FieldType::ftString, 40});
    m_KontaKCD.SetLogChanges(false);
    m_KontaKCD.CreateDataSet();
    mng::QueryDB q;
    q.openSQL("SELECT w.ID_ZOBOW, w.ID_KONTA_K, z.NAZWA , '0.00' AS KONTOKSG FROM OB_KONTA_W w, VK_ZOBOW z WHERE "
              "w.ID_ZOBOW=z.ID_ZOBOW AND w.ID_KONTA_W=" +
              core::IntToStr(idKontaW_) + " AND w.ID_SYSTEMU = " + core::IntToStr(idSystemu_));
    for (data::DataSet& d = q.dataSet(); !d.Eof(); d.Next()) {
        const int zob = d.FieldByName("ID_ZOBOW").AsInteger();
        const int kk = d.FieldByName("ID_KONTA_K").AsInteger();
        m_KontaKCD.Append();
        m_KontaKCD.FieldByName("ID_ZOBOW").SetAsInteger(zob);
        m_KontaKCD.FieldByName("ID_KONTA_K").SetAsInteger(kk);
        m_KontaKCD.FieldByName("NAZWA").SetAsString(d.FieldByName("NAZWA").AsString());
        m_KontaKCD.FieldByName("KONTOKSG").SetAsString(core::IntToStr(zob) + "-" + core::IntToStr(kk));
        m_KontaKCD.Post();
    }
    q.close();
    m_KontaKCD.First();
    m_KontoKsgCB->RefreshList();
}

void T_UOdrEditFRM::setDefaults() {
    data::DataSet* ds = dsOdr.GetDataSet();
    if (!ds) return;
    if (ds->State() == data::DataSetState::dsInsert) {
        ds->FieldByName("BIEZACE").SetAsString("T");
        if (rodzajPO_ >= 1)
            ds->FieldByName("RODZAJ_PO").SetAsInteger(rodzajPO_);
        else
            ds->FieldByName("RODZAJ_PO").Clear();
        ds->FieldByName("RATA").SetAsInteger(ini_->readInteger(uOdrEditSekcja, "RATA", 1) + 1);
        if (!m_KontaKCD.IsEmpty()) {
            m_KontaKCD.First();
            ds->FieldByName("ID_ZOBOW").SetAsInteger(m_KontaKCD.FieldByName("ID_ZOBOW").AsInteger());
            ds->FieldByName("ID_KONTA_K").SetAsInteger(m_KontaKCD.FieldByName("ID_KONTA_K").AsInteger());
        }
        ds->FieldByName("DATA_WYK").SetAsDateTime(ini_->readDateTime(uOdrEditSekcja, "Data wyk odroczenia", core::Date()));
    }
    const std::string vat = ds->FieldByName("STAWKA_VAT").AsString();
    if (!vat.empty()) vat_->combo.setStawka(vat[0]);
    m_DataWykDTP->SetDate(ds->FieldByName("DATA_WYK").AsDateTime());
}

void T_UOdrEditFRM::ustawVat() {
    data::DataSet* ds = dsOdr.GetDataSet();
    if (!ds || !ds->Active()) return;
    const int cyfry = ini_->readInteger("ZAOKRĄGLENIA", "VAT", 2);
    const char litera = vat_->combo.getStawka();
    if (ds->State() == data::DataSetState::dsBrowse) ds->Edit();
    ds->FieldByName("STAWKA_VAT").SetAsString(Data4Ksg::tekstStawki(litera));
    ds->FieldByName("PROC_VAT").SetAsInteger(procentVat(litera));
    ds->FieldByName("KWOTA_VAT").SetAsCurrency(kwotaVat(litera, ds->FieldByName("KWOTA").AsCurrency(), cyfry));
}

void T_UOdrEditFRM::FormShow(ui::Component*) {
    openKontaK();
    fkdict::BiezaceOBDC::instance().open();
    fkdict::SlowPO::instance().open();
    m_BiezaceLCB->RefreshList();
    m_RodzajLCB->RefreshList();
    setDefaults();
    if (m_DataWykDTP->CanFocus()) m_DataWykDTP->SetFocus();
}

void T_UOdrEditFRM::FormClose(ui::Component*, ui::CloseAction&) {
    if (ModalResult() == ui::mrOk) {
        ini_->writeDateTime(uOdrEditSekcja, "Data wyk odroczenia", m_DataWykDTP->Date());
        if (data::DataSet* ds = dsOdr.GetDataSet())
            ini_->writeInteger(uOdrEditSekcja, "RATA", ds->FieldByName("RATA").AsInteger());
    }
    m_KontaKCD.Close();
}

void T_UOdrEditFRM::FormKeyPress(ui::Component*, char32_t& key) {
    if (key == U'\r') {
        key = 0;
        SelectNext(ActiveControl(), true, true);
    }
}

void T_UOdrEditFRM::FormKeyDown(ui::Component*, int& key, ui::ShiftState) {
    if (key == ui::VK_ESCAPE) {
        key = 0;
        SetModalResult(ui::mrCancel);
    }
}

void T_UOdrEditFRM::BitBtn1Click(ui::Component*) {
    data::DataSet* ds = dsOdr.GetDataSet();
    if (ds) {
        // The date from the picker, the sub-account the combo points at.
        if (ds->State() == data::DataSetState::dsBrowse) ds->Edit();
        ds->FieldByName("DATA_WYK").SetAsDateTime(m_DataWykDTP->Date());
        const int zob = m_KontoKsgCB->KeyValueInt();
        if (zob >= 0 && m_KontaKCD.Active() && m_KontaKCD.Locate("ID_ZOBOW", core::Variant(zob))) {
            ds->FieldByName("ID_ZOBOW").SetAsInteger(zob);
            ds->FieldByName("ID_KONTA_K").SetAsInteger(m_KontaKCD.FieldByName("ID_KONTA_K").AsInteger());
        }
    }
    SetModalResult(ui::mrOk);
}

void T_UOdrEditFRM::BitBtn2Click(ui::Component*) { SetModalResult(ui::mrCancel); }

void T_UOdrEditFRM::m_StawkaVCBCloseUp(ui::Component*) { ustawVat(); }

void T_UOdrEditFRM::m_StawkaVCBKeyUp(ui::Component*, int& key, ui::ShiftState) {
    if (key == ui::VK_UP || key == ui::VK_DOWN) ustawVat();
}

void T_UOdrEditFRM::m_KwotaDBEExit(ui::Component*) { ustawVat(); }

void T_UOdrEditFRM::ComboKeyDown(ui::Component* sender, int& key, ui::ShiftState) {
    if (key != ui::VK_DOWN) return;
    if (auto* l = dynamic_cast<ui::DBLookupComboBox*>(sender)) {
        if (!l->ListVisible()) l->DropDown();
    } else if (auto* c = dynamic_cast<ui::ComboBox*>(sender)) {
        if (!c->DroppedDown()) c->DropDown();
    }
}

}  // namespace ksiegowy
