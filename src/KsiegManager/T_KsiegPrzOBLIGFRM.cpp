/*
 * Shows the dues of one transfer form for a statement line and books them through the controller.
 * bookTransferForm hands over the form's id, the line and the posting object, then calls
 * ShowModal, which fills the window through przygotuj before it appears. The write button checks
 * total, direction and amount and passes the list pane's open query to the commit, so that query
 * has to stay open until FormClose. Postings written by hand are counted apart from the dialog's
 * result, and either one makes the line count as booked.
 */
#include "KsiegManager/T_KsiegPrzOBLIGFRM.h"

#include "ImportManager/Ob2Vxl.h"
#include "ImportManager/Wyciag.h"
#include "KsiegManager/KsiegPrzOBLIGCtrl.h"
#include "KsiegManager/KwotaLinii.h"
#include "KsiegManager/T_ListaPrzFRM.h"
#include "components/NumEdit.h"
#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/OSOBY/OsobyDS.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(T_KsiegPrzOBLIGFRM);

namespace vxl {

T_KsiegPrzOBLIGFRM::T_KsiegPrzOBLIGFRM(ui::Component* owner)
    : ui::Form(owner),
      ctrl_(std::make_unique<KsiegPrzOBLIGCtrl>()),
      osoby_(std::make_unique<konta::OsobyDS>()),
      ini_(std::make_unique<kyutils::TMyIni>()) {
    ui::FormBinder b;
    b.member(paTop, "paTop")
        .member(paMiddle, "paMiddle")
        .member(paLista, "paLista")
        .member(paBottom, "paBottom")
        .member(m_DataKsgDTP, "m_DataKsgDTP")
        .member(m_DataWykED, "m_DataWykED")
        .member(m_KontoED, "m_KontoED")
        .member(m_NazwaED, "m_NazwaED")
        .member(m_AdresMM, "m_AdresMM")
        .member(m_OdsetkiNE, "m_OdsetkiNE")
        .member(m_KosztyNE, "m_KosztyNE")
        .member(m_RazemNE, "m_RazemNE")
        .member(bbCancel, "bbCancel")
        .member(bbWrite, "bbWrite")
        .member(BitBtn1, "BitBtn1")
        .handler("FormClose", this, &T_KsiegPrzOBLIGFRM::FormClose)
        .handler("FormKeyPress", this, &T_KsiegPrzOBLIGFRM::FormKeyPress)
        .handler("bbCancelClick", this, &T_KsiegPrzOBLIGFRM::bbCancelClick)
        .handler("bbWriteClick", this, &T_KsiegPrzOBLIGFRM::bbWriteClick)
        .handler("BitBtn1Click", this, &T_KsiegPrzOBLIGFRM::BitBtn1Click);
    ui::LoadForm(*this, velmora_forms::T_KsiegPrzOBLIGFRM, b);
    // Created after LoadForm because it is placed into paLista, which is there only once the
    // loader has run.
    m_ListaPrzFRM = new T_ListaPrzFRM(this);
    m_ListaPrzFRM->SetName("m_ListaPrzFRM");
    m_ListaPrzFRM->PlaceInto(paLista, ui::Align::Client);
    if (ui::Column* c = m_ListaPrzFRM->m_ListaGR->FindColumn("DATA_WYK")) {
        c->TitleCaption = "Termin Płatności";
        m_ListaPrzFRM->m_ListaGR->ColumnsChanged();
    }
    SetActiveControl(m_DataKsgDTP);
}

T_KsiegPrzOBLIGFRM::~T_KsiegPrzOBLIGFRM() = default;

void T_KsiegPrzOBLIGFRM::setId(int id) { ctrl_->setId(id); }
void T_KsiegPrzOBLIGFRM::setPrzelew(const Przelew* line) { ctrl_->setPrzelew(line); }
void T_KsiegPrzOBLIGFRM::setKsg(konta::TKsiegowanie* ksg) { ctrl_->setKsg(ksg); }

// Needs setId and setKsg called before it. The pane is filled first, since the system, account,
// year and totals below are all read from its query.
void T_KsiegPrzOBLIGFRM::przygotuj() {
    m_ListaPrzFRM->fillDataSet(ctrl_->getId());

    osoby_->close();
    data::DataSet& dues = m_ListaPrzFRM->dataSet();
    // Filling the list left the query past its last row, so it is rewound here. The first due's
    // system, account and year are taken for the whole form.
    dues.First();
    ctrl_->setIdSystemu(dues.FieldByName("ID_SYSTEMU").AsInteger());
    ctrl_->setIdKontaW(dues.FieldByName("ID_KONTA_W").AsInteger());
    ctrl_->setRok(dues.FieldByName("ROK").AsInteger());
    const konta::TKsiegowanie& ksg = *ctrl_->getKsg();
    osoby_->open(ksg.getIdKW(), "GIP");
    m_KontoED->SetText(core::IntToStr(ksg.getIdKW().getId2()));
    data::ClientDataSet& os = *osoby_->getDataSet();
    // With no person found, the name and address are shown blank instead of being read from a set
    // without rows.
    const bool jest = os.Active() && !os.IsEmpty();
    m_NazwaED->SetText(jest ? core::Trim(osoby_->fieldByName("NAZWA").AsString()) : std::string());
    m_AdresMM->SetText(jest ? core::Trim(osoby_->fieldByName("ADRES").AsString()) : std::string());

    m_OdsetkiNE->SetCurValue(m_ListaPrzFRM->getOdsetki());
    m_KosztyNE->SetCurValue(m_ListaPrzFRM->getKoszty());
    m_RazemNE->SetCurValue(m_ListaPrzFRM->getRazem());

    // The date stored at the last close is preferred; the controller's own date is passed as the
    // default.
    m_DataKsgDTP->SetDate(ini_->readDateTime("OBLIG", "DATAKSG2", ctrl_->getDataKsg()));
    m_DataWykED->SetText(core::DateTimeToStr(ctrl_->getDataWyk()));
}

int T_KsiegPrzOBLIGFRM::ShowModal() {
    try {
        przygotuj();
    } catch (...) {
        mng::rethrowAsDefault("KsiegManager\\KsiegPrzOBLIGFRM", "int __fastcall T_KsiegPrzOBLIGFRM::ShowModal(void)", 132);
    }
    // Stands outside the try, so only errors of the preparation are reported under this method's
    // name, not those raised while the dialog runs.
    return ui::Form::ShowModal();
}

// The list and the query are let go only here because the commit still walks the query. The date
// is stored without looking at the result, so a cancelled dialog also leaves its date for the next
// one.
void T_KsiegPrzOBLIGFRM::FormClose(ui::Component*, ui::CloseAction&) {
    m_ListaPrzFRM->m_ListaCD.Close();
    m_ListaPrzFRM->close();
    ini_->writeDateTime("OBLIG", "DATAKSG2", m_DataKsgDTP->Date());
}

void T_KsiegPrzOBLIGFRM::bbCancelClick(ui::Component*) { Close(); }

// Each check that fails returns without a modal result, so the dialog stays open and the user can
// still book by hand or cancel. The date and the mark are handed over before the checks, as the
// commit gets only the rows as its argument.
void T_KsiegPrzOBLIGFRM::bbWriteClick(ui::Component*) {
    ctrl_->setDataKsg(m_DataKsgDTP->Date());
    ctrl_->setBiezace(m_ListaPrzFRM->getBiezace());
    const core::Currency razem = m_RazemNE->GetCurValue();
    if (razem <= core::Currency()) {
        mng::showWarning("Brak wpłat do zaksięgowania!", "OSTRZEŻENIE");
        return;
    }
    // The commit writes payments: a debit line is booked by hand only.
    const Przelew* line = ctrl_->getPrzelew();
    // Without a line there is no direction or amount to compare, and both checks are skipped. With
    // one, any mark other than "C" is refused.
    if (line && line->getZnacObc() != "C") {
        mng::showWarning("Przelew nie jest wpłatą na rachunek - można go zaksięgować tylko ręcznie.", "OSTRZEŻENIE");
        return;
    }
    if (line && !kwotaLiniiPotwierdzona(*line, razem, "blankietu", "Czy zaksięgować należności z blankietu?"))
        return;
    // The query is passed rather than the list's copy, which lacks columns such as ID_KSG and ROK.
    // The dialog closes with mrOk only when the commit returns true.
    if (ctrl_->commit(m_ListaPrzFRM->dataSet())) SetModalResult(ui::mrOk);
}

// Adds up over repeated clicks and leaves the dialog open: 2 postings, then 1, then Cancel gives
// 3, and bookTransferForm still returns true.
void T_KsiegPrzOBLIGFRM::BitBtn1Click(ui::Component*) { zapisaneRecznie_ += ctrl_->ksiegujRecznie(); }

void T_KsiegPrzOBLIGFRM::FormKeyPress(ui::Component*, char32_t& key) {
    if (key == U'\x1b') {
        key = 0;
        Close();
    }
}

// The line and the posting object are passed by address, so they must live until the dialog ends;
// it is destroyed on return.
bool Ob2Vxl::bookTransferForm(int nrPrzelewu, const Przelew& line, konta::TKsiegowanie& ksg) {
    auto okno = std::make_unique<T_KsiegPrzOBLIGFRM>(nullptr);
    okno->setId(nrPrzelewu);
    okno->setPrzelew(&line);
    okno->setKsg(&ksg);
    return okno->ShowModal() == ui::mrOk || okno->zapisaneRecznie() > 0;
}

}  // namespace vxl
