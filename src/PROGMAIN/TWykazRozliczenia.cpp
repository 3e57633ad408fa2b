/*
 * Shows a filtered list of settlement rows and runs the edit and the printouts that start from it.
 * btZastosujClick turns the date pickers into where_, params_ and period_, and open() builds the
 * query from the first two, so all three must describe the same filter. FormActivate and edit()
 * also re-read through open(), which keeps the last applied filter. Printing one settlement first
 * fills the second query, fees_, from the current row, while printing the list uses the rows
 * already loaded.
 */
#include "TWykazRozliczenia.h"

#include "FeeReports.h"
#include "TOpisRozliczenia.h"
#include "WykazVmModel.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"
#include "ui/Menu.h"

#include <exception>

VELMORA_FORM(TWykazRozliczenia);

namespace {

// The trailing space matters: open() appends the WHERE text directly to this string.
const char* const kSettlements = "SELECT * FROM VM_ROZL RO ";
// The inner join leaves out register rows whose ID_OPLATY has no match in VM_SLOW. prepareFees()
// must bind :ID_ROZL before opening.
const char* const kFees =
    "SELECT * FROM VM_REJESTR RO INNER JOIN VM_SLOW  SO ON (RO.ID_OPLATY = SO.ID_OPLATY) WHERE ID_ROZL = :ID_ROZL "
    "ORDER BY RO.ID_ROZL";

}  // namespace

// The control pointers have no initial value, so nothing may use them before LoadForm has run with
// the binder. Each bound string has to match the name used in the form definition.
TWykazRozliczenia::TWykazRozliczenia(ui::Component* owner)
    : T_FGRID(owner),
      settlements_(std::make_unique<mng::StreamDB>()),
      fees_(std::make_unique<mng::StreamDB>()),
      opis_(std::make_unique<TOpisRozliczenia>())
{
    settlements_->setKeyFields("ID_ROZL");
    settlements_->setSQL(kSettlements);
    ui::FormBinder b;
    b.member(dtDataPocz, "dtDataPocz")
        .member(dtDataKon, "dtDataKon")
        .member(btZastosuj, "btZastosuj")
        .member(BitBtn1, "BitBtn1")
        .member(PopupMenu1, "PopupMenu1")
        .member(Drukowanieopat1, "Drukowanieopat1")
        .member(Podgldwydruku1, "Podgldwydruku1")
        .member(Zestawienierozlicze1, "Zestawienierozlicze1")
        .member(Podgldwydruku2, "Podgldwydruku2")
        .source("m_DS", &m_DS)
        .handler("FormActivate", this, &TWykazRozliczenia::FormActivate)
        .handler("btZastosujClick", this, &TWykazRozliczenia::btZastosujClick)
        .handler("BitBtn1Click", this, &TWykazRozliczenia::BitBtn1Click)
        .handler("Drukowanieopat1Click", this, &TWykazRozliczenia::Drukowanieopat1Click)
        .handler("Podgldwydruku1Click", this, &TWykazRozliczenia::Podgldwydruku1Click)
        .handler("Zestawienierozlicze1Click", this, &TWykazRozliczenia::Zestawienierozlicze1Click)
        .handler("Podgldwydruku2Click", this, &TWykazRozliczenia::Podgldwydruku2Click)
        .handler("FormKeyPress", this, &TWykazRozliczenia::FormKeyPress);
    ui::LoadForm(*this, velmora_forms::TWykazRozliczenia, b);
    m_DS.SetDataSet(&settlements_->dataSet());
}

// m_DS is declared before settlements_ and therefore destroyed after it; unlinking it here keeps
// it from pointing at a dataset that is already gone.
TWykazRozliczenia::~TWykazRozliczenia() { m_DS.SetDataSet(nullptr); }

data::DataSet& TWykazRozliczenia::settlements() { return settlements_->dataSet(); }
data::DataSet& TWykazRozliczenia::fees() { return fees_->dataSet(); }

// The statement changes with the filter, so the query is closed, given its text, bound and only
// then opened. params_ must hold exactly the names that occur in where_; both are empty when no
// filter is set.
void TWykazRozliczenia::open()
{
    settlements_->close();
    settlements_->setSQL(kSettlements + where_);
    for (const auto& [name, date] : params_) settlements_->paramByName(name).SetAsDateTime(date);
    settlements_->open();
    WykazVmModel::showAmounts(settlements());
}

// The pickers return to today and unchecked, but where_, params_ and period_ stay as last applied,
// so the list remains filtered until btZastosujClick runs again.
void TWykazRozliczenia::FormActivate(ui::Component*)
{
    updateButtons(true, false);
    open();
    bbEdit->SetEnabled(!settlements().IsEmpty());
    bbWrite->SetEnabled(true);
    for (ui::DateTimePicker* p : {dtDataPocz, dtDataKon}) {
        p->SetDate(core::Date());
        p->SetChecked(false);
    }
}

// Replaces params_ and period_ at once but only returns the WHERE text: the caller has to store it
// in where_ before the next open(). With only the first picker checked at 1 March, the result is
// "where DATA >= :DATA_OD", params_ holds that one date and period_ reads "za okres od" with the
// date.
std::string TWykazRozliczenia::buildWhere()
{
    const bool from = dtDataPocz->Checked(), to = dtDataKon->Checked();
    // DateOf drops the time of day, so the limits are whole dates whatever time the pickers carry.
    const core::TDateTime start = core::DateOf(dtDataPocz->Date()), end = core::DateOf(dtDataKon->Date());
    params_.clear();
    std::string where;
    // Both pickers are tested first; otherwise the single-date branches would catch this case and
    // lose one limit.
    if (from && to) {
        where = "where DATA BETWEEN :DATA_OD AND :DATA_DO";
        params_ = {{"DATA_OD", start}, {"DATA_DO", end}};
        period_ = "za okres od " + core::DateToStr(start) + " do " + core::DateToStr(end);
    } else if (from) {
        where = "where DATA >= :DATA_OD";
        params_ = {{"DATA_OD", start}};
        period_ = "za okres od " + core::DateToStr(start);
    } else if (to) {
        where = "where DATA <= :DATA_DO";
        params_ = {{"DATA_DO", end}};
        period_ = "za okres do " + core::DateToStr(end);
    } else {
        period_.clear();
    }
    return where;
}

void TWykazRozliczenia::btZastosujClick(ui::Component*)
{
    where_ = buildWhere();
    open();
    bbEdit->SetEnabled(!settlements().IsEmpty());
}

// Returns true on every path, including a cancelled dialog and a failed write; failure is reported
// by message only.
bool TWykazRozliczenia::edit()
{
    data::DataSet& d = settlements();
    if (!d.Active() || d.IsEmpty()) return true;
    // The window is activated again when the dialog closes and re-reads its list: the
    // settlement is found again by its key, not taken as the current row.
    const int id = d.FieldByName("ID_ROZL").AsInteger();
    opis_->setData(d.FieldByName("CNT").AsInteger(), d.FieldByName("KWOTA").AsCurrency(),
                   d.FieldByName("UWAGI").AsString(), d.FieldByName("DATA").AsDateTime());
    if (opis_->ShowModal() != ui::mrOk) return true;
    try {
        if (!settlements_->locate("ID_ROZL", core::Variant(id)))
            throw core::Exception("Rozliczenia nr " + std::to_string(id) +
                                  " nie ma już na liście: usunięto je albo zmieniono na innym stanowisku.");
        settlements_->edit();
        settlements_->fieldByName("UWAGI").SetAsString(opis_->description());
        settlements_->fieldByName("DATA").SetAsDateTime(opis_->date());
        settlements_->post();
        settlements_->applyUpdates();
    } catch (const std::exception& e) {
        // Never passed off as saved: the operator is told and the row shows what is stored.
        try {
            // Drops the pending change before the list is re-read. An error raised here is
            // swallowed so that the original one still reaches the operator.
            settlements_->cancelUpdates();
        } catch (...) {
        }
        mng::showError("Zapisanie zmian rozliczenia zakończone niepoprawnie\n" + std::string(e.what()), "Błąd");
    }
    open();
    // A new date can move the settlement out of the filter: with March applied and the date
    // changed to 2 April, the row is no longer listed and the first one becomes current.
    if (!settlements_->locate("ID_ROZL", core::Variant(id))) settlements_->first();
    return true;
}

// Leaves fees_ open on success, because the report reads its rows afterwards. On failure the
// operator has already been warned, so the caller just skips printing.
bool TWykazRozliczenia::prepareFees()
{
    try {
        data::DataSet& s = settlements();
        fees_->close();
        fees_->setSQL(kFees);
        fees_->paramByName("ID_ROZL").SetAsInteger(s.FieldByName("ID_ROZL").AsInteger());
        fees_->open();
        feesTitle_ = "VELMORA ROZLICZONE\n\r Rozliczenie z dnia " + core::DateToStr(s.FieldByName("DATA").AsDateTime()) +
                     "\n\r " + s.FieldByName("UWAGI").AsString();
        return true;
    } catch (const std::exception&) {
        mng::showWarning("Przygotowanie danych do wydruku zakończone niepoprawnie", "Błąd");
        return false;
    }
}

void TWykazRozliczenia::printFees(bool preview)
{
    if (prepareFees()) FeeReports::printFees(fees(), feesTitle_, preview);
}

// period_ changes only together with the filter in btZastosujClick's call, so the heading fits the
// rows listed; without a filter it adds nothing.
void TWykazRozliczenia::printList(bool preview)
{
    FeeReports::printSettlements(settlements(), "ZESTAWIENIE ROZLICZEŃ VELMORA\n\r " + period_, preview);
}

// Adds up the offsets of the button and all its parents to get the menu's position, starting y at
// the button's height so the menu opens below it. A button at (10, 5), 25 high, in a panel at (0,
// 400) on a form at (100, 50) gives (110, 480).
void TWykazRozliczenia::BitBtn1Click(ui::Component*)
{
    int x = 0, y = BitBtn1->Height();
    for (const ui::Control* c = BitBtn1; c; c = c->Parent()) {
        x += c->Left();
        y += c->Top();
    }
    PopupMenu1->Popup(x, y);
}

void TWykazRozliczenia::Drukowanieopat1Click(ui::Component*) { printFees(false); }
void TWykazRozliczenia::Podgldwydruku1Click(ui::Component*) { printFees(true); }
void TWykazRozliczenia::Zestawienierozlicze1Click(ui::Component*) { printList(false); }
void TWykazRozliczenia::Podgldwydruku2Click(ui::Component*) { printList(true); }

void TWykazRozliczenia::FormKeyPress(ui::Component*, char32_t& key)
{
    // 27 is Escape; zeroing the key keeps it from being handled further.
    if (key == 27) {
        key = 0;
        SetModalResult(ui::mrCancel);
    }
}
