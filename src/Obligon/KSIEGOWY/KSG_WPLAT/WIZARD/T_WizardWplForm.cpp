#include "Obligon/KSIEGOWY/KSG_WPLAT/WIZARD/T_WizardWplForm.h"

#include "kalk/GUI/KalkOdsetekGUI.h"
#include "Obligon/KALK/KalkKK.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/WIZARD/ZapisWizard.h"
#include "components/NumEdit.h"
#include "core/DateTimeFormat.h"
#include "data/Field.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "utils/Varia.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(T_WizardWplForm);

namespace ksiegowy {

namespace {
const char* const wizardZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\WIZARD\\WizardWplForm";
constexpr int kWszystkieRaty = 9999;
}  // namespace

T_WizardWplForm::T_WizardWplForm(ui::Component* owner)
    : T_FEDITONE(owner), ini_(std::make_unique<kyutils::TMyIni>()), kalkKK_(std::make_unique<kalk::KalkKK>()),
      kalkOds_(std::make_unique<kalk::KalkOdsetekKsg>()) {
    m_WplDS.SetDataSet(&m_WplCD);
    ui::FormBinder b;
    b.member(m_DataKsgWplED, "m_DataKsgWplED")
        .member(m_DataWykWplED, "m_DataWykWplED")
        .member(m_FormaWplED, "m_FormaWplED")
        .member(m_AllCheckCB, "m_AllCheckCB")
        .member(m_WplGR, "m_WplGR")
        .member(m_SumaNalED, "m_SumaNalED")
        .member(m_SumaOdsED, "m_SumaOdsED")
        .member(m_KosztyED, "m_KosztyED")
        .member(m_RazemED, "m_RazemED")
        .member(bbKalk, "bbKalk")
        .member(m_RozKsgW, "m_RozKsgW")
        .source("m_WplDS", &m_WplDS)
        .handler("m_KosztyEDChange", this, &T_WizardWplForm::m_KosztyEDChange)
        .handler("m_AllCheckCBClick", this, &T_WizardWplForm::m_AllCheckCBClick)
        .handler("bbKalkClick", this, &T_WizardWplForm::bbKalkClick)
        .handler("m_RozKsgWClick", this, &T_WizardWplForm::m_RozKsgWClick)
        .handler("FormKeyPress", this, &T_WizardWplForm::FormKeyPress)
        .handler("FormActivate", this, &T_WizardWplForm::FormActivate)
        .handler("FormClose", this, &T_WizardWplForm::FormClose);
    ui::LoadForm(*this, velmora_forms::T_WizardWplForm, b);
    bbWrite->SetCaption("&Księguj");
    ui::Column& wyb = m_WplGR->AddColumn("WYBOR", " ", 28);
    wyb.CheckBox = true;
    m_WplGR->AddColumn("DATA_WYK", "Data wyk.", 90).ReadOnly = true;
    m_WplGR->AddColumn("STATUS", "Status", 100).ReadOnly = true;
    m_WplGR->AddColumn("RATA", "Rata", 50).ReadOnly = true;
    m_WplGR->AddColumn("KWOTA", "Kwota", 110).ReadOnly = true;
    m_WplGR->AddColumn("ODSETKI", "Odsetki", 110).ReadOnly = true;
    zapis_ = std::make_unique<ZapisWizard>(*this);
}

T_WizardWplForm::~T_WizardWplForm() {
    m_WplCD.AfterPost = nullptr;
    m_WplDS.SetDataSet(nullptr);
}

void T_WizardWplForm::setKsg(const konta::TKsiegowanie& ksg) {
    ksg_ = ksg;
    zapis_->ustawLiczniki();
}

void T_WizardWplForm::setForma(const std::string& nazwa) { m_FormaWplED->SetText(nazwa); }

void T_WizardWplForm::setRata(int rata) {
    rataWyb_ = rata;
    if (m_WplCD.Active()) zaznaczRate(rata);
}

void T_WizardWplForm::zaznaczRate(int rata) {
    m_WplCD.DisableControls();
    zaznaczanie_ = true;
    m_AllCheckCB->SetChecked(rata == kWszystkieRaty);
    zaznaczanie_ = false;
    for (m_WplCD.First(); !m_WplCD.Eof(); m_WplCD.Next()) {
        m_WplCD.Edit();
        const bool tak = rata == kWszystkieRaty || m_WplCD.FieldByName("RATA").AsInteger() == rata;
        m_WplCD.FieldByName("WYBOR").SetAsString(tak ? "T" : "N");
        m_WplCD.Post();
    }
    m_WplCD.First();
    m_WplCD.EnableControls();
    rataWyb_ = -1;
}

void T_WizardWplForm::wypelnij() {
    const int pomijanie = ini_->readInteger("ZAAWANSOWANE", "Pomijanie odsetek", 0);
    kalkKK_->clear();
    kalkKK_->open(ksg_);
    kalkKK_->load(konta::TIdKK(-1, -1), 0, 0);
    const int zobow = kalkKK_->getIdZobow();
    const int cyfry = fkdict::SlZob::instance().getZaokr(zobow);
    const core::Currency minimum = fkdict::SlZob::instance().getOdsetkiOd(zobow);
    const core::Currency odsKonta = kalkKK_->getOdsZKonta();
    winien_ = kalkKK_->getCalaNal("~");

    m_WplCD.AfterPost = nullptr;
    m_WplCD.Close();
    m_WplCD.FieldDefs() = {{"WYBOR", data::FieldType::ftString, 1},    {"DATA_WYK", data::FieldType::ftDate},
                           {"ID_RATY", data::FieldType::ftInteger},   {"RATA", data::FieldType::ftInteger},
                           {"KWOTA", data::FieldType::ftCurrency},    {"ODSETKI", data::FieldType::ftCurrency},
                           {"STATUS", data::FieldType::ftString, 20}, {"ID_ZOBOW_W", data::FieldType::ftInteger},
                           {"STAWKA_VAT", data::FieldType::ftString, 1}};
    m_WplCD.CreateDataSet();
    const konta::TIdKK wszystkie(-1, -1);
    for (const auto& [klucz, item] : kalkKK_->naleznosci()) {
        const bool normalna = klucz.getStatus() == "N";
        core::Currency ods;
        if (normalna) {
            ods = item.getOds(*kalkOds_, wszystkie, klucz.getDataWyk() + 1, ksg_.GetDataWyk(), 0);
            if (pomijanie == 0 && (ods <= minimum || odsKonta <= minimum)) ods = core::Currency();
            ods = varia::roundTo(ods, cyfry);
        }
        m_WplCD.Append();
        m_WplCD.FieldByName("WYBOR").SetAsString("T");
        m_WplCD.FieldByName("ID_ZOBOW_W").SetAsInteger(klucz.getIdZobowW());
        m_WplCD.FieldByName("ID_RATY").SetAsInteger(klucz.getIdRaty());
        m_WplCD.FieldByName("RATA").SetAsInteger(klucz.getRata());
        m_WplCD.FieldByName("STAWKA_VAT").SetAsString(std::string(1, klucz.getStawkaVat()));
        m_WplCD.FieldByName("STATUS").SetAsString(normalna ? "Normalne" : "Oczekujące");
        m_WplCD.FieldByName("DATA_WYK").SetAsDateTime(klucz.getDataWyk() + 1);
        m_WplCD.FieldByName("KWOTA").SetAsCurrency(item.getKwota());
        m_WplCD.FieldByName("ODSETKI").SetAsCurrency(ods);
        m_WplCD.Post();
    }
    if (rataWyb_ > 0) zaznaczRate(rataWyb_);
    m_WplCD.First();
    m_KosztyED->SetCurValue(kosztyUpomnien() ? kosztyUpomnien()() : core::Currency());
    m_WplCDAfterPost(m_WplCD);
    m_WplCD.AfterPost = [this](data::DataSet& ds) { m_WplCDAfterPost(ds); };

    m_DataKsgWplED->SetText(core::DateToStr(ksg_.GetDataKsg()));
    m_DataWykWplED->SetText(core::DateToStr(ksg_.GetDataWyk()));
    const std::string& forma = ksg_.getForma();
    if (forma.find_first_not_of(' ') != std::string::npos) {
        fkdict::FormyOBDC& formy = fkdict::FormyOBDC::instance();
        formy.open();
        formy.setCurCode(forma);
        m_FormaWplED->SetText(formy.fieldByName("NAZWA").AsString());
    }
    bbWrite->SetCaption("&Księguj");
}

int T_WizardWplForm::ShowModal() {
    return mng::guardAsDefault(wizardZrodlo, "T_WizardWplForm::ShowModal", "int __fastcall T_WizardWplForm::ShowModal(void)",
                               167, [&] {
                                   wypelnij();
                                   if (odSelektora && m_WplCD.IsEmpty()) return 0;
                                   return T_FEDITONE::ShowModal();
                               });
}

void T_WizardWplForm::m_WplCDAfterPost(data::DataSet&) {
    const data::Bookmark poz = m_WplCD.GetBookmark();
    m_WplCD.DisableControls();
    core::Currency nal, ods;
    for (m_WplCD.First(); !m_WplCD.Eof(); m_WplCD.Next()) {
        if (m_WplCD.FieldByName("WYBOR").AsString() != "T") continue;
        nal += m_WplCD.FieldByName("KWOTA").AsCurrency();
        ods += m_WplCD.FieldByName("ODSETKI").AsCurrency();
    }
    if (poz.valid()) m_WplCD.GotoBookmark(poz);
    m_WplCD.EnableControls();
    m_SumaNalED->SetCurValue(nal);
    m_SumaOdsED->SetCurValue(ods);
    m_KosztyEDChange(nullptr);
}

void T_WizardWplForm::m_KosztyEDChange(ui::Component*) {
    m_RazemED->SetCurValue(m_SumaNalED->GetCurValue() + m_SumaOdsED->GetCurValue() + m_KosztyED->GetCurValue());
}

void T_WizardWplForm::m_AllCheckCBClick(ui::Component*) {
    if (zaznaczanie_ || !m_WplCD.Active()) return;
    setRata(m_AllCheckCB->Checked() ? kWszystkieRaty : 0);
}

void T_WizardWplForm::bbKalkClick(ui::Component*) {
    mng::guardAsDefault(wizardZrodlo, "T_WizardWplForm::bbKalkClick",
                        "void __fastcall T_WizardWplForm::bbKalkClick(TObject *Sender)", 650, [&] {
                            kalk::KalkOdsetekGUI gui;
                            gui.setZaokraglenie(ini_->readInteger("ZAOKRĄGLENIA", "Odsetki", 1));
                            gui.pokazPelny(core::Currency(), ksg_.GetDataKsg(), ksg_.GetDataKsg(), true, false);
                        });
}

void T_WizardWplForm::m_RozKsgWClick(ui::Component*) {
    SetModalResult(ui::mrCancel);
    if (selektor) selektor(ksg_, 'R');
}

void T_WizardWplForm::bbWriteClick(ui::Component*) {
    const int wynik = write();
    if (wynik != 0)
        SetModalResult(wynik);
    else if (zapis_->naleznosciZmienione())
        wypelnij();
}

int T_WizardWplForm::write() { return zapis_->write(); }

void T_WizardWplForm::FormKeyPress(ui::Component*, char32_t& key) {
    if (key == U'\r') {
        key = 0;
        if (m_WplGR->Focused()) {
            m_WplCD.Next();
            if (m_WplCD.Eof() && bbWrite->CanFocus()) bbWrite->SetFocus();
        } else {
            SelectNext(ActiveControl(), true, true);
        }
    } else if (key == U' ' && m_WplCD.Active() && !m_WplCD.IsEmpty()) {
        key = 0;
        if (m_WplCD.State() == data::DataSetState::dsBrowse) m_WplCD.Edit();
        data::Field& wybor = m_WplCD.FieldByName("WYBOR");
        wybor.SetAsString(wybor.AsString() == "T" ? "N" : "T");
        m_WplCD.Post();
    }
}

void T_WizardWplForm::FormActivate(ui::Component*) {
    if (bbWrite->CanFocus()) bbWrite->SetFocus();
}

void T_WizardWplForm::FormClose(ui::Component*, ui::CloseAction&) {
    mng::guardAsDefault(wizardZrodlo, "T_WizardWplForm::FormClose",
                        "void __fastcall T_FRozKsgWpl::FormClose(TObject *Sender, TCloseAction &Action)", 664, [&] {
                            m_WplCD.AfterPost = nullptr;
                            m_WplCD.Close();
                            zapis_->wyczyscKwity();
                        });
}

}  // namespace ksiegowy

namespace ksiegowy {

OknoWizard::OknoWizard() : okno_(std::make_unique<T_WizardWplForm>()) {}
OknoWizard::~OknoWizard() = default;

void OknoWizard::setRozKsgW(RozKsgW* selektor) {
    if (selektor) okno_->selektor = [selektor](const konta::TKsiegowanie& k, char m) { selektor->rozksieguj(k, m); };
}

void instalujWizard() {
    oknaMetod().wizard = [] { return std::make_unique<OknoWizard>(); };
}

}  // namespace ksiegowy
