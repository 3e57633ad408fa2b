#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/ListaNalCtrl.h"
#include "core/Exception.h"
#include "data/Field.h"
#include "konta/SLODSOBDC/SlOdsOBDC.h"
#include "manager/config/VKException.h"
#include "ui/CheckBox.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(T_ListaNalFRA);

namespace ksiegowy {

namespace {
const char* const listaNalFraZrodlo = "Obligon\\KSIEGOWY\\FRAMES\\LISTANAL\\ListaNalFRA";
constexpr int listaNalFraWszystkie = 9999;
constexpr int listaNalFraWiersz = 22;
}  // namespace

T_ListaNalFRA::T_ListaNalFRA(ui::Component* owner) : ui::Frame(owner), ctrl_(std::make_unique<ListaNalCtrl>()) {
    m_WplDS.SetDataSet(&m_WplCD);
    dsOdsPerc.SetDataSet(&fkdict::SlOdsOBDC::instance().dataSet());
    ui::FormBinder b;
    b.member(paTop, "paTop")
        .member(m_ChBox, "m_ChBox")
        .member(lbOdsPerc, "lbOdsPerc")
        .member(m_OdsPercCB, "m_OdsPercCB")
        .member(m_WplGR, "m_WplGR")
        .source("m_WplDS", &m_WplDS)
        .source("dsOdsPerc", &dsOdsPerc)
        .handler("m_OdsPercCBCloseUp", std::function<void(ui::Component*)>([this](ui::Component*) {
                     if (OnOdsPerc) OnOdsPerc();
                 }));
    ui::LoadForm(*this, velmora_forms::T_ListaNalFRA, b);
    m_OdsPercCB->SetDropDownWidth(250);
    m_OdsPercCB->SetListFieldIndex(1);
    ustawianie_ = true;
    m_ChBox->SetChecked(true);
    ustawianie_ = false;
    m_ChBox->OnClick = [this](ui::Component*) {
        if (!ustawianie_ && OnChBox) OnChBox();
    };
    // The tick is turned over here, not by the grid, so that a window's Space key that
    // turns it over too does not turn it twice.
    ui::Column& wyb = m_WplGR->AddColumn("WYBOR", " ", 28);
    wyb.CheckBox = true;
    wyb.ReadOnly = true;
    m_WplGR->AddColumn("DATA_WYK", "Data wyk.", 86).ReadOnly = true;
    m_WplGR->AddColumn("STATUS", "Status", 96).ReadOnly = true;
    m_WplGR->AddColumn("RATA", "Rata", 44).ReadOnly = true;
    m_WplGR->AddColumn("KWOTA", "Kwota", 100).ReadOnly = true;
    m_WplGR->AddColumn("ODSETKI", "Odsetki", 90).ReadOnly = true;
    m_WplGR->AddColumn("RAZEM", "Razem", 100).ReadOnly = true;
    m_WplGR->AddColumn("KWWPL", "Kwota Wpłaty", 110).ReadOnly = true;
    m_WplGR->OnCellClick = [this](ui::Component*, ui::Column& c) {
        if (c.FieldName != "WYBOR" || !m_WplCD.Active() || m_WplCD.IsEmpty()) return;
        if (m_WplCD.State() == data::DataSetState::dsBrowse) m_WplCD.Edit();
        data::Field& w = m_WplCD.FieldByName("WYBOR");
        w.SetAsString(w.AsString() == "T" ? "N" : "T");
        if (OnWybCB) OnWybCB();
    };
    OnWybCB = [this] { m_WybCBMouseUp(); };
    OnChBox = [this] { m_ChBoxClick(); };
    OnOdsPerc = [this] { m_OdsPercCBCloseUp(); };
    setWierszy(8);
}

T_ListaNalFRA::~T_ListaNalFRA() {
    m_WplCD.AfterPost = nullptr;
    m_WplDS.SetDataSet(nullptr);
    dsOdsPerc.SetDataSet(nullptr);
}

void T_ListaNalFRA::setWierszy(int wierszy) {
    m_WplGR->SetHeight(listaNalFraWiersz * (wierszy + 1) + 4);
}

void T_ListaNalFRA::setTytul(const std::string& pole, const std::string& tytul) {
    if (ui::Column* c = m_WplGR->FindColumn(pole)) {
        c->TitleCaption = tytul;
        m_WplGR->ColumnsChanged();
    }
}

void T_ListaNalFRA::ukryjKolumne(const std::string& pole) {
    if (ui::Column* c = m_WplGR->FindColumn(pole)) {
        c->Visible = false;
        m_WplGR->ColumnsChanged();
    }
}

void T_ListaNalFRA::zmienPole(const std::string& pole, const std::string& nowePole, const std::string& tytul) {
    if (ui::Column* c = m_WplGR->FindColumn(pole)) {
        c->FieldName = nowePole;
        c->TitleCaption = tytul;
        m_WplGR->ColumnsChanged();
    }
}

void T_ListaNalFRA::ukryjOdsetki() {
    ukryjKolumne("ODSETKI");
    ukryjKolumne("RAZEM");
    lbOdsPerc->SetVisible(false);
    m_OdsPercCB->SetVisible(false);
}

kalk::KalkKK& T_ListaNalFRA::getKalkKK() { return ctrl_->getKalkKK(); }

void T_ListaNalFRA::fillDataSet(const konta::TKsiegowanie& ksg) {
    mng::guardAsDefault(
        listaNalFraZrodlo, "T_ListaNalFRA::fillDataSet", "void __fastcall T_ListaNalFRA::fillDataSet(TKsiegowanie* _Ksg)", 71,
        [&] {
            ksg_ = ksg;
            initOdsPerc();
            std::function<void(data::DataSet&)> poZapisie = std::move(m_WplCD.AfterPost);
            m_WplCD.AfterPost = nullptr;
            try {
                ListaNalCtrl::utworzTabele(m_WplCD);
                ctrl_->fill(ksg_, m_WplCD, getOdsPerc());
                if (rataWyb_ > 0) selectRata(rataWyb_);
            } catch (...) {
                m_WplCD.AfterPost = std::move(poZapisie);
                throw;
            }
            if (m_WplGR->CanFocus()) m_WplGR->SetFocus();
            if (poZapisie) {
                poZapisie(m_WplCD);
                m_WplCD.AfterPost = std::move(poZapisie);
            }
        });
}

void T_ListaNalFRA::initOdsPerc() {
    fkdict::SlOdsOBDC& sl = fkdict::SlOdsOBDC::instance();
    if (!sl.dataSet().Active()) {
        sl.open();
        m_OdsPercCB->RefreshList();
    }
    if (m_WplCD.Active()) return;
    const int kod = ListaNalCtrl::najnizszyKodOds(ksg_);
    m_OdsPercCB->SetKeyValue(core::Variant(-100));
    // A new database has no table yet: the message says where the operator enters one.
    if (!sl.dataSet().Locate("KOD", core::Variant(kod)))
        throw core::Exception("W słowniku odsetek nie znaleziono pozycji o kodzie: " + std::to_string(kod) + "\n" +
                              fkdict::kGdzieTabeleStop);
    sl.setCurCode(kod);
    m_OdsPercCB->SetKeyValue(core::Variant(kod));
}

int T_ListaNalFRA::getOdsPerc() { return fkdict::SlOdsOBDC::instance().getCurCode(); }

void T_ListaNalFRA::selectRata(int rata) {
    if (!m_WplCD.Active()) {
        rataWyb_ = rata;
        return;
    }
    ListaNalCtrl::selectRata(m_WplCD, rata);
    rataWyb_ = -1;
}

void T_ListaNalFRA::m_WybCBMouseUp() {
    if (m_WplCD.State() == data::DataSetState::dsEdit || m_WplCD.State() == data::DataSetState::dsInsert) m_WplCD.Post();
    if (m_WplGR->CanFocus()) m_WplGR->SetFocus();
}

void T_ListaNalFRA::m_ChBoxClick() { selectRata(m_ChBox->Checked() ? listaNalFraWszystkie : 0); }

void T_ListaNalFRA::m_OdsPercCBCloseUp() { fillDataSet(konta::TKsiegowanie(ksg_)); }

void T_ListaNalFRA::enterWOknie(ui::Form& okno, ui::Control* notatki, ui::Control* poLiscie) {
    if (m_WplGR->Focused()) {
        m_WplCD.Next();
        if (m_WplCD.Eof() && poLiscie && poLiscie->CanFocus()) poLiscie->SetFocus();
    } else if (notatki && notatki->Focused()) {
        if (m_WplGR->CanFocus()) m_WplGR->SetFocus();
    } else {
        okno.SelectNext(okno.ActiveControl(), true, true);
    }
}

void T_ListaNalFRA::przelaczWybor() {
    if (m_WplCD.State() == data::DataSetState::dsBrowse) m_WplCD.Edit();
    data::Field& w = m_WplCD.FieldByName("WYBOR");
    w.SetAsString(w.AsString() == "T" ? "N" : "T");
    m_WplCD.Post();
}

void T_ListaNalFRA::zamknijTabele() {
    m_WplCD.AfterPost = nullptr;
    m_WplCD.Close();
}

}  // namespace ksiegowy
