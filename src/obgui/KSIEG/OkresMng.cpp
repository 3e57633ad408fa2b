#include "obgui/KSIEG/OkresMng.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/Obmm.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(TOkresMngFr);

namespace obmng {

namespace {
const char* const kSystemyOkresu =
    "SELECT ISR.ID_SYSTEMU, ISR.NAZWA, ISR.OPIS, ISR.DATA_OKR FROM VK_REJESTR ISR WHERE EXISTS (SELECT NULL FROM "
    "OB_KONTA_W OBW WHERE OBW.ID_SYSTEMU = ISR.ID_SYSTEMU AND OBW.ID_KONTA_W >0  )";
const char* const kZapiszOkres = "UPDATE VK_REJESTR SET DATA_OKR = :DATA_OKR WHERE ID_SYSTEMU = :ID_SYSTEMU";
}  // namespace

TOkresMngFr::TOkresMngFr(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paMain, "paMain").member(paBottom, "paBottom").member(laData, "laData").member(laSystem, "laSystem");
    b.member(laStan, "laStan");
    b.member(dtpData, "dtpData").member(cbSystem, "cbSystem");
    b.member(bbZatwierdz, "bbZatwierdz").member(bbAnuluj, "bbAnuluj");
    b.handler("FormKeyPress", this, &TOkresMngFr::FormKeyPress)
        .handler("FormShow", this, &TOkresMngFr::FormShow)
        .handler("dtpDataChange", this, &TOkresMngFr::dtpDataChange)
        .handler("cbSystemChange", this, &TOkresMngFr::cbSystemChange)
        .handler("cbSystemKeyDown", this, &TOkresMngFr::cbSystemKeyDown)
        .handler("bbZatwierdzClick", this, &TOkresMngFr::bbZatwierdzClick)
        .handler("bbAnulujClick", this, &TOkresMngFr::bbAnulujClick);
    ui::LoadForm(*this, velmora_forms::TOkresMngFr, b);
    ini_ = std::make_unique<kyutils::TMyIni>();
}

TOkresMngFr::~TOkresMngFr() = default;

void TOkresMngFr::wypelnij()
{
    daty_.clear();
    systemy_.clear();
    idSystemu_ = -1;
    std::vector<std::string> linie;
    mng::QueryDB q;
    q.openSQL(kSystemyOkresu);
    for (bool jest = q.first(); jest; jest = q.next()) {
        systemy_.push_back(q.fieldByName("ID_SYSTEMU").AsInteger());
        const data::Field& d = q.fieldByName("DATA_OKR");
        daty_.push_back(d.IsNull() ? core::TDateTime(0) : d.AsDateTime());
        linie.push_back(q.fieldByName("NAZWA").AsString() + " - " + q.fieldByName("OPIS").AsString());
    }
    q.close();
    cbSystem->SetItems(linie);
    cbSystem->SetItemIndex(-1);
}

void TOkresMngFr::FormShow(ui::Component*)
{
    if (cbSystem->CanFocus()) cbSystem->SetFocus();
}

void TOkresMngFr::ustawDate(core::TDateTime data)
{
    dtpData->SetShowCheckbox(true);
    dtpData->SetDate(data);
    dtpData->SetShowCheckbox(false);
}

void TOkresMngFr::zapiszIni()
{
    ini_->writeString("WARTOŚCI DOMYŚLNE", "IdSysDataZam", core::IntToStr(idSystemu_));
}

void TOkresMngFr::cbSystemChange(ui::Component*)
{
    const int i = cbSystem->ItemIndex();
    if (i < 0 || i >= int(systemy_.size())) return;
    // A period never closed proposes the end of the last month, not the empty date's day.
    const bool zamykany = daty_[i] > 0;
    const core::TDateTime dzis = core::Date();
    ustawDate(zamykany ? daty_[i] : core::EncodeDate(core::YearOf(dzis), core::MonthOf(dzis), 1) - 1);
    laStan->SetCaption(zamykany ? "Okres zamknięty do " + core::FormatDateTime("dd.mm.yyyy", daty_[i]) + "."
                                : "Okres sprawozdawczy tego systemu nie był dotąd zamykany.");
    idSystemu_ = systemy_[i];
    zapiszIni();
}

void TOkresMngFr::dtpDataChange(ui::Component*)
{
    const int i = cbSystem->ItemIndex();
    if (i < 0 || i >= int(daty_.size()) || !(dtpData->Date() < daty_[i])) return;
    mng::showError("Podana data jest mniejsza od daty zamkniętego okresu sprawozdawczego!", "BŁĄD");
    ustawDate(daty_[i]);
}

void TOkresMngFr::bbZatwierdzClick(ui::Component*)
{
    const int i = cbSystem->ItemIndex();
    if (i < 0 || i >= int(systemy_.size())) {
        mng::showWarning("Należy wybrać system wymiarowy, którego okres się zamyka.", Caption());
        return;
    }
    idSystemu_ = systemy_[i];
    zapiszIni();
    SetModalResult(ui::mrOk);
}

void TOkresMngFr::bbAnulujClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void TOkresMngFr::FormKeyPress(ui::Component*, char32_t& key)
{
    if (key == U'\r') {
        key = 0;
        SelectNext(ActiveControl());
    } else if (key == U'\x1b') {
        key = 0;
        bbAnulujClick(this);
    }
}

void TOkresMngFr::cbSystemKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    if (key == ui::VK_DOWN) cbSystem->DropDown();
}

OkresMng& OkresMng::instance()
{
    static OkresMng m;
    return m;
}

core::TDateTime OkresMng::getDataOkr(const mng::SysID& system) const { return konta::periodClosingDate(system); }

bool OkresMng::czyOtwarty(const mng::SysID& system, core::TDateTime data) const
{
    return getDataOkr(system) < data;
}

void OkresMng::zapiszDataOkr(const mng::SysID& system, core::TDateTime data)
{
    mng::QueryDB q;
    q.setSQL(kZapiszOkres);
    q.prepare();
    q.paramByName("DATA_OKR").SetAsDateTime(data);
    q.paramByName("ID_SYSTEMU").SetAsInteger(system.getID());
    q.execute();
}

bool OkresMng::zamknijOkres()
{
    TOkresMngFr dlg;
    dlg.wypelnij();
    if (dlg.ShowModal() != ui::mrOk || dlg.getIdSystemu() < 0) return false;
    const core::TDateTime data = core::DateOf(dlg.dtpData->Date());
    zapiszDataOkr(mng::SysID(dlg.getIdSystemu()), data);
    mng::showInfo("Okres sprawozdawczy zamknięto z dniem " + core::FormatDateTime("dd.mm.yyyy", data) +
                      ".\nKsięgowania z tą i wcześniejszymi datami nie będą przyjmowane.",
                  dlg.Caption());
    return true;
}

}  // namespace obmng
