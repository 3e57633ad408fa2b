#include "Obligon/KSIEGOWY/KSG_WPLAT/ODPUMNAL/T_OdpUmNalFRM.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(T_OdpUmNalFRM);

namespace ksiegowy {

namespace {
const char* const odpUmNalFrmZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\ODPUMNAL\\OdpUmNalFRM";
constexpr int odpUmNalKlawiszDelete = 46;
}  // namespace

T_OdpUmNalFRM::T_OdpUmNalFRM(ui::Component* owner) : ui::Form(owner), ini_(std::make_unique<kyutils::TMyIni>()) {
    dsSlowPO.SetDataSet(&fkdict::SlowPO::instance().dataSet());
    ui::FormBinder b;
    b.member(m_DataKsgWplED, "m_DataKsgWplED")
        .member(m_DataWykCB, "m_DataWykCB")
        .member(m_DataWykWplED, "m_DataWykWplED")
        .member(cbRodzajPO, "cbRodzajPO")
        .member(m_TypCB, "m_TypCB")
        .member(paLista, "paLista")
        .member(m_SumaNalED, "m_SumaNalED")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .source("dsSlowPO", &dsSlowPO)
        .handler("FormActivate", this, &T_OdpUmNalFRM::FormActivate)
        .handler("FormDeactivate", this, &T_OdpUmNalFRM::FormDeactivate)
        .handler("FormClose", this, &T_OdpUmNalFRM::FormClose)
        .handler("FormKeyPress", this, &T_OdpUmNalFRM::FormKeyPress)
        .handler("bbCancelClick", this, &T_OdpUmNalFRM::bbCancelClick)
        .handler("m_DataWykCBMouseUp", this, &T_OdpUmNalFRM::m_DataWykCBMouseUp)
        .handler("m_DataWykCBKeyPress", this, &T_OdpUmNalFRM::m_DataWykCBKeyPress)
        .handler("cbRodzajPOKeyDown", this, &T_OdpUmNalFRM::cbRodzajPOKeyDown);
    ui::LoadForm(*this, velmora_forms::T_OdpUmNalFRM, b);
    m_ListaNalFRA = new T_ListaNalFRA(this);
    m_ListaNalFRA->SetName("m_ListaNalFRA");
    m_ListaNalFRA->PlaceInto(paLista, ui::Align::Client);
    m_ListaNalFRA->ukryjOdsetki();
    m_ListaNalFRA->ukryjKolumne("KWWPL");
}

T_OdpUmNalFRM::~T_OdpUmNalFRM() {
    if (m_ListaNalFRA) m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
    dsSlowPO.SetDataSet(nullptr);
}

void T_OdpUmNalFRM::setDataKsg(core::TDateTime d) { m_DataKsgWplED->SetDate(d); }
core::TDateTime T_OdpUmNalFRM::getDataKsg() const { return m_DataKsgWplED->Date(); }
void T_OdpUmNalFRM::setDataWyk(core::TDateTime d) { m_DataWykWplED->SetDate(d); }
core::TDateTime T_OdpUmNalFRM::getDataWyk() const { return m_DataWykCB->Checked() ? m_DataWykWplED->Date() : 0; }
void T_OdpUmNalFRM::setRodzajPO(int rodzaj) { cbRodzajPO->SetKeyValue(core::Variant(rodzaj)); }
int T_OdpUmNalFRM::getRodzajPO() const { return cbRodzajPO->KeyValueInt(); }
void T_OdpUmNalFRM::setTyp() { m_TypCB->SetItemIndex(ini_->readInteger("OdpUmNalFRM", "Typ", 0)); }

std::string T_OdpUmNalFRM::getTyp() {
    const int i = m_TypCB->ItemIndex() < 0 ? 0 : m_TypCB->ItemIndex();
    ini_->writeInteger("OdpUmNalFRM", "Typ", i);
    return m_TypCB->Items().at(std::size_t(i));
}

void T_OdpUmNalFRM::setSuma(core::Currency suma) { m_SumaNalED->SetCurValue(suma); }

void T_OdpUmNalFRM::FormActivate(ui::Component*) {
    fkdict::SlowPO::instance().open();
    if (m_DataKsgWplED->CanFocus()) m_DataKsgWplED->SetFocus();
}

void T_OdpUmNalFRM::FormDeactivate(ui::Component*) {}

void T_OdpUmNalFRM::FormClose(ui::Component*, ui::CloseAction&) {
    mng::guardAsDefault(odpUmNalFrmZrodlo, "T_OdpUmNalFRM::FormClose",
                        "void __fastcall T_OdpUmNalFRM::FormClose(TObject *Sender,                                     "
                        "     TCloseAction &Action)",
                        124, [&] {
                            m_ListaNalFRA->zamknijTabele();
                        });
}

void T_OdpUmNalFRM::FormKeyPress(ui::Component*, char32_t& key) {
    mng::guardAsDefault(odpUmNalFrmZrodlo, "T_OdpUmNalFRM::FormKeyPress",
                        "void __fastcall T_OdpUmNalFRM::FormKeyPress(TObject *Sender, wchar_t &Key)", 168, [&] {
                            data::ClientDataSet& t = m_ListaNalFRA->m_WplCD;
                            if (key == U'\r') {
                                key = 0;
                                m_ListaNalFRA->enterWOknie(*this, nullptr, bbWrite);
                            } else if (key == U' ' && m_ListaNalFRA->m_WplGR->Focused() && t.Active() && !t.IsEmpty()) {
                                m_ListaNalFRA->przelaczWybor();
                            }
                        });
}

void T_OdpUmNalFRM::bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void T_OdpUmNalFRM::m_DataWykCBMouseUp(ui::Component*, ui::MouseButton, ui::ShiftState, int, int) {
    m_DataWykWplED->SetEnabled(m_DataWykCB->Checked());
}

void T_OdpUmNalFRM::m_DataWykCBKeyPress(ui::Component*, char32_t&) {
    m_DataWykWplED->SetEnabled(!m_DataWykCB->Checked());
}

void T_OdpUmNalFRM::cbRodzajPOKeyDown(ui::Component*, int& key, ui::ShiftState) {
    if (key == odpUmNalKlawiszDelete) cbRodzajPO->SetKeyValue(core::Variant(-1));
}

}  // namespace ksiegowy
