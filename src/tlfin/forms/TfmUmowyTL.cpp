#ifndef VELMORA_REDUCED
#include "tlfin/forms/TfmUmowyTL.h"

#include "tlfin/forms/PickerRows.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Locale.h"
#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "data/Query.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionMan.h"
#include "tlfin/forms/TfmZadaniaTL.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(TfmUmowyTL);

namespace tlfin {

namespace {

// A date field read as a local date; a text that is no date reads as day 0.
core::TDateTime umowyDate(const ui::MaskEdit* edit) { return core::StrToDateDef(core::Trim(edit->Caption()), 0); }

// The edit mask of a local short date: a digit for each letter of the format, its own
// separators between them.
std::string umowyDateMask()
{
    std::string mask = "!";
    for (char32_t c : core::toU32(core::Locale::current().shortDateFormat)) {
        if (core::isLetter(c))
            mask += "9";
        else {
            mask += "\\";
            core::utf8Append(mask, c);
        }
    }
    return mask + ";1;_";
}

}  // namespace

TfmUmowyTL::TfmUmowyTL(ui::Component* owner, mng::ConnectionMan* connection)
    : T_FGRID(owner),
      cdsUmowy("cdsUmowy"),
      cdsAneksy("cdsAneksy"),
      connection_(connection),
      dspUmowy("dspUmowy"),
      dspAneksy("dspAneksy"),
      dsUmowy("dsUmowy"),
      dsAneksy("dsAneksy")
{
    ui::FormBinder b;
    b.member(gbStatus, "gbStatus")
        .member(sbO, "sbO")
        .member(sbZ, "sbZ")
        .member(gbSzukaj, "gbSzukaj")
        .member(sbNextU, "sbNextU")
        .member(sbPriorU, "sbPriorU")
        .member(sbNext, "sbNext")
        .member(edFindText, "edFindText")
        .member(gbFiltr, "gbFiltr")
        .member(ckDDok, "ckDDok")
        .member(ckDReal, "ckDReal")
        .member(edDataOd, "edDataOd")
        .member(edDataDo, "edDataDo")
        .member(ckZadanie, "ckZadanie")
        .member(edZad, "edZad")
        .member(sbZadanieOd, "sbZadanieOd")
        .member(sbFiltruj, "sbFiltruj")
        .member(dgrUmowy, "dgrUmowy")
        .member(DBNavigator1, "DBNavigator1")
        .member(Label1, "Label1")
        .member(DBText1, "DBText1")
        .member(DBNavigator2, "DBNavigator2")
        .source("dsUmowy", &dsUmowy)
        .source("dsAneksy", &dsAneksy)
        .handler("FormShow", this, &TfmUmowyTL::FormShow)
        .handler("sbOClick", this, &TfmUmowyTL::sbOClick)
        .handler("sbZClick", this, &TfmUmowyTL::sbZClick)
        .handler("sbFiltrujClick", this, &TfmUmowyTL::sbFiltrujClick)
        .handler("rbDDokKeyDown", this, &TfmUmowyTL::rbDDokKeyDown)
        .handler("sbZadanieOdClick", this, &TfmUmowyTL::sbZadanieOdClick)
        .handler("edFindTextChange", this, &TfmUmowyTL::edFindTextChange)
        .handler("edFindTextKeyDown", this, &TfmUmowyTL::edFindTextKeyDown)
        .handler("sbNextUClick", this, &TfmUmowyTL::sbNextUClick)
        .handler("sbNextClick", this, &TfmUmowyTL::sbNextClick)
        .handler("dgrUmowyTitleClick", this, &TfmUmowyTL::dgrUmowyTitleClick)
        .handler("dgrUmowyCellClick", this, &TfmUmowyTL::dgrUmowyCellClick)
        .handler("dgrUmowyDblClick", this, &TfmUmowyTL::dgrUmowyDblClick)
        .handler("dgrDataCellClick", this, &TfmUmowyTL::dgrDataCellClick)
        .handler("dgrDataDblClick", this, &TfmUmowyTL::dgrDataDblClick)
        .handler("dgrDataKeyPress", this, &TfmUmowyTL::dgrDataKeyPress)
        .handler("DBNavigator1Click", this, &TfmUmowyTL::DBNavigator1Click)
        .handler("DBNavigator2Click", this, &TfmUmowyTL::DBNavigator2Click);
    ui::LoadForm(*this, velmora_forms::TfmUmowyTL, b);
    umowy_ = connection_->createQuery();
    aneksy_ = connection_->createQuery();
    dspUmowy.SetDataSet(dynamic_cast<data::Query*>(&umowy_->dataSet()));
    dspAneksy.SetDataSet(dynamic_cast<data::Query*>(&aneksy_->dataSet()));
    cdsUmowy.SetProvider(&dspUmowy);
    cdsAneksy.SetProvider(&dspAneksy);
    dsUmowy.SetDataSet(&cdsUmowy);
    dsAneksy.SetDataSet(&cdsAneksy);
    dsUmowy.OnDataChange = [this](data::DataSource& s, data::Field* f) { dsUmowyDataChange(s, f); };
    for (const char* hidden : {"OBRWN", "OBRMA"}) dgrUmowy->FindColumn(hidden)->Visible = false;
    dgrUmowy->ColumnsChanged();
    dgrData->FindColumn("NR_KONTRAH")->Visible = false;
    dgrData->ColumnsChanged();
    kyutils::TMyIni().restoreFormPosition(this);
}

TfmUmowyTL::~TfmUmowyTL()
{
    try {
        kyutils::TMyIni().saveFormPosition(this);
    } catch (...) {
        // a settings file that cannot be written only loses the layout
    }
    dsUmowy.OnDataChange = nullptr;
    dsUmowy.SetDataSet(nullptr);
    dsAneksy.SetDataSet(nullptr);
    cdsUmowy.Close();
    cdsAneksy.Close();
    cdsUmowy.SetProvider(nullptr);
    cdsAneksy.SetProvider(nullptr);
    dspUmowy.SetDataSet(nullptr);
    dspAneksy.SetDataSet(nullptr);
}

void TfmUmowyTL::restrictToTask(const std::string& text)
{
    edZad->SetCaption(text);
    ckZadanie->SetChecked(true);
}

std::string TfmUmowyTL::select(int year, int unitCode)
{
    year_ = year;
    unitCode_ = unitCode;
    chosenNumber_.clear();
    const std::string mask = umowyDateMask();
    edDataOd->SetEditMask(mask);
    edDataDo->SetEditMask(mask);
    edDataOd->SetCaption(core::DateToStr(core::EncodeDate(year, 1, 1)));
    edDataDo->SetCaption(core::DateToStr(core::EncodeDate(year, 12, 31)));
    ShowModal();
    return chosenNumber_;
}

bool TfmUmowyTL::save()
{
    chosenNumber_ = cdsUmowy.Active() && !cdsUmowy.IsEmpty() ? core::IntToStr(cdsUmowy.FieldByName("NUMER").AsInteger())
                                                             : std::string();
    return true;
}

void TfmUmowyTL::setChoosingButtons() { showChoosingButtons(*this); }

void TfmUmowyTL::openClient(data::ClientDataSet& cds, mng::QueryDB& query)
{
    query.prepare();  // binds the query to its connection
    mng::TransactionMan<mng::QueryDB> guard(query, 'D');
    cds.SetPacketRecords(-1);
    cds.Open();
    guard.commit();
    if (data::Field* f = cds.FindField("KWOTA")) f->SetDisplayFormat("#,##0.00");
}

void TfmUmowyTL::showList()
{
    updateButtons(true, false);  // what the grid form does on show
    sbFiltrujClick(this);
}

void TfmUmowyTL::FormShow(ui::Component*) { showList(); }

void TfmUmowyTL::sbOClick(ui::Component*)
{
    status_ = 'O';
    showList();
}

void TfmUmowyTL::sbZClick(ui::Component*)
{
    status_ = 'Z';
    showList();
}

void TfmUmowyTL::sbFiltrujClick(ui::Component*)
{
    std::string conditions;
    auto add = [&conditions](const std::string& c) {
        if (!conditions.empty()) conditions += " AND ";
        conditions += c;
    };
    // The task goes in as the number it reads as, bound to the statement.
    filterTask_ = 0;
    const std::string task = core::Trim(edZad->Caption());
    if (ckZadanie->Checked() && core::StrToIntDef(task, 0) > 0) {
        filterTask_ = core::StrToIntDef(task, 0);
        const std::string y = core::IntToStr(year_);
        add(" EXISTS (SELECT * FROM B_ZAD WHERE         B_ZAD.ZADANIE=(SELECT MAX(ZADANIE) FROM B_ZAD WHERE ZADANIE = "
            ":ZADANIE                     AND  ROK=" +
            y + " AND KOD_JEDN=B_UMOWY.KOD_JEDN)         AND B_ZAD.PODZADANIE=B_UMOWY.NUMER         AND B_ZAD.ROK=" + y +
            " AND B_ZAD.KOD_JEDN=B_UMOWY.KOD_JEDN) ");
    }
    if (ckDDok->Checked() || ckDReal->Checked()) {
        if (int(umowyDate(edDataOd)) == 0 || int(umowyDate(edDataDo)) == 0) {
            ui::ShowMessage("Podany zakres dat jest błędny!");
            return;
        }
        if (ckDDok->Checked()) add(" (B_UMOWY.DATA_DOK BETWEEN :DATAOD AND :DATADO) ");
        if (ckDReal->Checked()) add(" (B_UMOWY.DATA_REAL BETWEEN :DATAOD AND :DATADO) ");
    }
    if (!conditions.empty()) {
        if (!filterText_.empty()) filterText_ += " AND ";
        filterText_ += conditions;
    }
    reloadContracts();
    filterText_.clear();
}

void TfmUmowyTL::reloadContracts()
{
    if (dgrUmowy->CanFocus()) dgrUmowy->SetFocus();
    if (status_ != 'Z') status_ = 'O';
    (status_ == 'Z' ? sbZ : sbO)->SetDown(true);
    const int at = cdsUmowy.Active() ? cdsUmowy.RecNo() : 0;
    cdsUmowy.Close();
    std::string sql = "SELECT B_UMOWY.* FROM B_UMOWY     WHERE B_UMOWY.KOD_JEDN=" + core::IntToStr(unitCode_) +
                      "      AND B_UMOWY.STATUS=" + core::QuotedStr(status()) + " AND B_UMOWY.ANEKS=0 ";
    if (!core::Trim(filterText_).empty()) sql += " AND (" + core::Trim(filterText_) + ") ";
    sql += "ORDER BY B_UMOWY.NR_UMOWY,B_UMOWY.ANEKS,B_UMOWY.NR_KONTRAH";
    umowy_->setSQL(sql);
    data::Params& params = umowy_->params();
    if (data::Param* p = params.FindParam("DATAOD")) p->SetAsDateTime(umowyDate(edDataOd));
    if (data::Param* p = params.FindParam("DATADO")) p->SetAsDateTime(umowyDate(edDataDo));
    if (data::Param* p = params.FindParam("ZADANIE")) p->SetAsInteger(filterTask_);
    openClient(cdsUmowy, *umowy_);
    cdsUmowy.First();
    if (at > 1) cdsUmowy.MoveBy(at - 1);
    reloadAnnexes();
    setChoosingButtons();
}

void TfmUmowyTL::reloadAnnexes()
{
    if (cdsAneksy.Active()) cdsAneksy.Close();
    if (!cdsUmowy.Active() || cdsUmowy.IsEmpty()) return;
    aneksy_->setSQL("SELECT * FROM B_UMOWY WHERE KOD_JEDN=:KOD_JEDN AND NUMER=:NUMER AND ANEKS>0 ");
    aneksy_->paramByName("KOD_JEDN").SetAsInteger(cdsUmowy.FieldByName("KOD_JEDN").AsInteger());
    aneksy_->paramByName("NUMER").SetAsInteger(cdsUmowy.FieldByName("NUMER").AsInteger());
    openClient(cdsAneksy, *aneksy_);
    cdsAneksy.Last();
}

void TfmUmowyTL::rbDDokKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    if (sender == edZad && key == ui::VK_RETURN) {
        key = 0;
        sbFiltrujClick(sender);
        return;
    }
    T_FBASE::keyNavigate(this, dynamic_cast<ui::Control*>(sender), key);
}

void TfmUmowyTL::sbZadanieOdClick(ui::Component*)
{
    TfmZadaniaTL picker(this, connection_);
    const std::string chosen = picker.select(year_, unitCode_);
    if (!chosen.empty()) edZad->SetCaption(chosen);
}

void TfmUmowyTL::edFindTextChange(ui::Component*)
{
    if (!cdsUmowy.Active()) return;
    const std::string text = core::AnsiUpperCase(edFindText->Caption());
    auto matches = [&] {
        return core::AnsiUpperCase(cdsUmowy.FieldByName("NR_UMOWY").AsString()).find(text) != std::string::npos;
    };
    if (sbPriorU->Down()) {
        while (!cdsUmowy.Bof() && !matches()) cdsUmowy.Prior();
    } else {
        while (!cdsUmowy.Eof() && !matches()) cdsUmowy.Next();
    }
}

void TfmUmowyTL::edFindTextKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    if (key != ui::VK_F3) return;
    key = 0;
    sbNextClick(this);
}

void TfmUmowyTL::sbNextUClick(ui::Component* sender)
{
    if (auto* pressed = dynamic_cast<ui::SpeedButton*>(sender)) pressed->SetDown(true);
    edFindTextChange(sender);
}

void TfmUmowyTL::sbNextClick(ui::Component*)
{
    if (!cdsUmowy.Active()) return;
    if (sbPriorU->Down()) {
        if (cdsUmowy.RecNo() > 1) cdsUmowy.Prior();
    } else if (cdsUmowy.RecNo() < cdsUmowy.RecordCount()) {
        cdsUmowy.Next();
    }
    edFindTextChange(this);
}

void TfmUmowyTL::dgrUmowyTitleClick(ui::Component*, ui::Column& column)
{
    cdsUmowy.SetIndexFieldNames(core::AnsiUpperCase(column.FieldName));
}

void TfmUmowyTL::dgrUmowyCellClick(ui::Component*, ui::Column&)
{
    if (cdsAneksy.Active()) cdsAneksy.Last();
    setChoosingButtons();
}

void TfmUmowyTL::DBNavigator1Click(ui::Component*, ui::NavigateButton)
{
    if (cdsAneksy.Active()) cdsAneksy.Last();
    setChoosingButtons();
}

void TfmUmowyTL::dgrDataCellClick(ui::Component*, ui::Column&) { setChoosingButtons(); }
void TfmUmowyTL::DBNavigator2Click(ui::Component*, ui::NavigateButton) { setChoosingButtons(); }
void TfmUmowyTL::dgrUmowyDblClick(ui::Component*) { bbWriteClick(this); }
void TfmUmowyTL::dgrDataDblClick(ui::Component*) { bbWriteClick(this); }

void TfmUmowyTL::dgrDataKeyPress(ui::Component*, char32_t& key)
{
    if (key == U'\r') bbWriteClick(this);  // the key goes on
}

void TfmUmowyTL::dsUmowyDataChange(data::DataSource&, data::Field* field)
{
    if (!field) reloadAnnexes();
}

}  // namespace tlfin
#endif
