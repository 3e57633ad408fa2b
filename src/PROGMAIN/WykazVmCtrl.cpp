/*
 * Drives the fee list window: its buttons call the methods here, which read and change the
 * register through WykazVmModel. The window, the summary, editing, deleting, settling and the
 * listings all work on the model's one list data set, so each change is followed by a refresh or a
 * new selection. run() calls prepare() first, which loads the latest day; apply() then replaces
 * those rows with the ones matching the choices in the window and in the filter dialog.
 */
#include "WykazVmCtrl.h"

#include "EdycjaVmCtrl.h"
#include "FeeReports.h"
#include "TOpisRozliczenia.h"
#include "T_WybDodOpcFRM.h"
#include "T_WykazVmFRM.h"
#include "WykazVmModel.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Screen.h"

namespace {

const char* const kMoney = "###,###,##0.00";

// Controls of the list's data source off while the rows are walked.
class Walk {
public:
    // Scoped to one pass over the rows. The destructor also runs when an exception leaves the
    // loop, so the controls cannot stay disabled.
    explicit Walk(data::DataSet& d) : d_(d) { d_.DisableControls(); }
    ~Walk()
    {
        // Back to the first row before the controls are enabled, so they resume on a valid row and
        // not at the end.
        d_.First();
        d_.EnableControls();
    }

private:
    data::DataSet& d_;
};

}  // namespace

WykazVmCtrl::WykazVmCtrl(bool reducedEdition)
    : reduced_(reducedEdition),
      form_(std::make_unique<T_WykazVmFRM>()),
      opis_(std::make_unique<TOpisRozliczenia>()),
      model_(std::make_unique<WykazVmModel>()),
      filter_(std::make_unique<T_WybDodOpcFRM>()),
      listings_(FeeReports::makeListings(reducedEdition))
{
    T_WykazVmFRM& f = *form_;
    f.m_ZmienBB->OnClick = [this](ui::Component*) { edit(); };
    f.m_UsunBB->OnClick = [this](ui::Component*) { remove(); };
    f.m_FiltrBB->OnClick = [this](ui::Component*) { apply(); };
    f.m_RozliczBB->OnClick = [this](ui::Component*) { settle(); };
    f.m_DodOpcjeBB->OnClick = [this](ui::Component*) { filter(); };
    f.m_ZestawieniaBB->OnClick = [this](ui::Component*) { listings(); };
    // Reading the distinct statements scans the whole register: done when first needed.
    f.cbWyciag->OnDropDown = [this](ui::Component*) { fillStatements(); };
}

// The listings and the form refer to data sets of model_, so both go first. Left to the reverse
// order of the members, model_ would be destroyed before form_.
WykazVmCtrl::~WykazVmCtrl()
{
    listings_.reset();
    form_.reset();
}

void WykazVmCtrl::run()
{
    prepare();
    form_->ShowModal();
}

void WykazVmCtrl::prepare()
{
    T_WykazVmFRM& f = *form_;
    f.m_DS.SetDataSet(&model_->lastDay());
    // Clearing the flag with the items makes the next drop-down read the statements again.
    statementsRead_ = false;
    f.cbWyciag->ClearItems();

    // An empty register has no first fee: the pickers show today.
    data::DataSet& fees = model_->fees();
    fees.First();
    // All rows of the latest day share one date, so the first row is enough for both pickers.
    const core::TDateTime day = fees.IsEmpty() ? core::Date() : fees.FieldByName("DATA").AsDateTime();
    f.dtDataPocz->SetDate(day);
    f.dtDataKon->SetDate(day);
    f.dtDataPocz->SetChecked(true);
    f.dtDataKon->SetChecked(true);
    f.m_DSDataChange();
}

// Later calls return at once, so the items are not rebuilt under a choice already made. prepare()
// clears the flag.
void WykazVmCtrl::fillStatements()
{
    if (statementsRead_) return;
    T_WykazVmFRM& f = *form_;
    data::DataSet& statements = model_->statements();
    f.m_WyciagDS.SetDataSet(&statements);
    f.cbWyciag->ClearItems();
    for (statements.First(); !statements.Eof(); statements.Next())
        f.cbWyciag->AddItem(statements.FieldByName("WYCIAG").AsString());
    statements.First();
    statementsRead_ = true;
}

// Besides returning the clause, it records whether the order is by kind or by date and tells the
// listings. The array follows the item order of cbPorzadek, and the literals 5, 2 and 3 point into
// it, so a new item must be matched in all these places.
std::string WykazVmCtrl::orderBy()
{
    static const char* const kOrders[] = {" ",
                                          "ORDER BY LP",
                                          "ORDER BY DATA,LP",
                                          "ORDER BY DATA DESCENDING",
                                          "ORDER BY NAZWA",
                                          "ORDER BY RO.ID_OPLATY",
                                          "ORDER BY RO.KWOTA ASC",
                                          "ORDER BY RO.KWOTA DESC"};
    const int i = form_->cbPorzadek->ItemIndex();
    byKinds_ = i == 5;
    byDate_ = i == 2 || i == 3;
    if (listings_) listings_->enableOrdered(byKinds_, byDate_);
    // With nothing selected the index is -1, and the highest LP comes first.
    if (i < 0 || i > 7) return "ORDER BY LP DESC";
    return kOrders[i];
}

// Each condition is added together with its parameters, so the text and the values stay matched.
// With only the start date ticked the period becomes "DATA >= :DATA_OD". The call also switches
// the settle button and rebuilds description_.
FeeConditions WykazVmCtrl::conditions()
{
    T_WykazVmFRM& f = *form_;
    FeeConditions c;
    const bool from = f.dtDataPocz->Checked(), to = f.dtDataKon->Checked();
    // The times of day are cut off, so the limits are whole days.
    const core::TDateTime start = core::DateOf(f.dtDataPocz->Date()), end = core::DateOf(f.dtDataKon->Date());
    if (from && to) {
        c.add("DATA BETWEEN :DATA_OD AND :DATA_DO");
        c.bind("DATA_OD", core::Variant::fromDateTime(start));
        c.bind("DATA_DO", core::Variant::fromDateTime(end));
    } else if (from) {
        c.add("DATA >= :DATA_OD");
        c.bind("DATA_OD", core::Variant::fromDateTime(start));
    } else if (to) {
        c.add("DATA <= :DATA_DO");
        c.bind("DATA_DO", core::Variant::fromDateTime(end));
    }

    filter_->conditions(c);

    if (const int i = f.cbWyciag->ItemIndex(); i >= 0) {
        c.add("UPPER(WYCIAG) LIKE :WYCIAG");
        // A prefix match without regard to case: choosing "wb 12" binds "WB 12%", which also finds
        // "WB 123".
        c.bind("WYCIAG", core::Variant(core::AnsiUpperCase(f.cbWyciag->Item(i)) + "%"));
    }

    // Settling is offered only for a selection limited to unsettled fees, as the model refuses a
    // list in which some are settled already.
    f.m_RozliczBB->SetEnabled(filter_->cbNieRozliczone->Checked() && !filter_->cbRozliczone->Checked());

    description_.clear();
    // Only the reduced edition builds this text; otherwise it stays empty, and listings() does not
    // pass it on.
    if (reduced_) {
        if (from && to)
            description_ = "za okres od " + core::DateToStr(start) + " do " + core::DateToStr(end) + ", ";
        else if (from)
            description_ = "za okres od " + core::DateToStr(start) + ", ";
        else if (to)
            description_ = "za okres do " + core::DateToStr(end) + ", ";
        description_ += filter_->description();
    }
    return c;
}

void WykazVmCtrl::apply()
{
    const std::string order = orderBy();
    const FeeConditions where = conditions();
    form_->m_DS.SetDataSet(&model_->select(where, order));
    form_->m_DSDataChange();
    showSummary();
}

// Rows with ZWROT equal to 1 count as refunds, all others as fees. The last line adds both sums as
// they are stored, with no change of sign.
void WykazVmCtrl::showSummary()
{
    data::DataSet& d = model_->fees();
    core::Currency fees, refunds;
    int feeCount = 0, refundCount = 0;
    {
        Walk walk(d);
        for (d.First(); !d.Eof(); d.Next()) {
            const core::Currency amount = d.FieldByName("KWOTA").AsCurrency();
            if (d.FieldByName("ZWROT").AsInteger() == 1) {
                refunds += amount;
                ++refundCount;
            } else {
                fees += amount;
                ++feeCount;
            }
        }
    }
    mng::showInfo("Wybrano:\nopłat: " + std::to_string(feeCount) + " na kwotę " + core::FormatCurr(kMoney, fees) +
                      " zł., \nzwrotów: " + std::to_string(refundCount) + " na kwotę " +
                      core::FormatCurr(kMoney, refunds) + " zł., \n" + "razem " +
                      std::to_string(feeCount + refundCount) + " operacji na łączną kwotę " +
                      core::FormatCurr(kMoney, fees + refunds) + " zł. \n",
                  "Podsumowanie");
}

// The editor gets the list's own data set, so it works on the row now current; a closed or empty
// list opens nothing.
void WykazVmCtrl::edit()
{
    data::DataSet& d = model_->fees();
    if (!d.Active() || d.IsEmpty()) return;
    EdycjaVmCtrl ctrl;
    ctrl.setDataSet(&d);
    ctrl.run();
}

// Any answer but 6 stops before the register is touched.
void WykazVmCtrl::remove()
{
    data::DataSet& d = model_->fees();
    if (!d.Active() || d.IsEmpty()) return;
    if (mng::showWarning("Usunąć wybraną opłatę ?", "Uwaga", 4) != 6) return;
    data::Field& settlement = d.FieldByName("ID_ROZL");
    // Null, 0 and 1 let the deletion go on; any other number, such as 25, is taken as a settlement
    // and blocks it.
    if (!settlement.IsNull() && settlement.AsInteger() != 0 && settlement.AsInteger() != 1) {
        mng::showInfo("Opłata została już rozliczona\nUsunięcie jest niemożliwe", "Uwaga");
        return;
    }
    try {
        WykazVmModel::erase(d.FieldByName("LP").AsInteger());
    } catch (const std::exception&) {
        mng::showWarning("Dane są jeszcze wykorzystywane i nie mogą zostać zmienione lub usunięte", "Uwaga");
    }
    // Reached after a failed deletion too, since the catch above only reports it, so the list
    // shows what the database holds.
    model_->refresh();
    form_->m_DSDataChange();
}

void WykazVmCtrl::settle()
{
    if (mng::showWarning("Program zaznaczy wszystkie wybrane Velmora jako rozliczone.\nKontynuować rozliczanie opłat ?",
                         "Uwaga", 4) != 6)
        return;
    data::DataSet& d = model_->fees();
    try {
        int count = 0;
        core::Currency total;
        {
            // The inner block ends the walk, with the controls enabled again, before a dialog
            // opens.
            Walk walk(d);
            for (d.First(); !d.Eof(); d.Next()) {
                ++count;
                total += d.FieldByName("KWOTA").AsCurrency();
            }
        }
        // A settlement of nothing would be an empty numbered row.
        if (count == 0) {
            mng::showInfo("Brak opłat do rozliczenia", "Informacja");
            return;
        }
        opis_->setData(count, total, std::string());
        // Cancelling here leaves the register unchanged, as nothing has been written yet.
        if (opis_->ShowModal() != ui::mrOk) return;
        {
            ui::CursorGuard wait(ui::crSQLWait);
            ui::Application::instance().ProcessMessages();
            // Throws after rolling back when it cannot settle every counted fee. Both outcomes
            // then refresh the list, and the wait cursor ends with this block.
            model_->settle(d, count, total, opis_->description(), opis_->date());
        }
        model_->refresh();
        form_->m_DSDataChange();
        mng::showInfo("Wszystkie wybrane Velmora zostały zaznaczone jako rozliczone.", "Informacja");
    } catch (const std::exception&) {
        mng::showError("Rozliczanie Velmora zakończone niepoprawnie", "Błąd");
        model_->refresh();
        form_->m_DSDataChange();
    }
}

void WykazVmCtrl::filter() { filter_->ShowModal(); }

// The listings work on the rows now selected, not on a query of their own.
void WykazVmCtrl::listings()
{
    if (!listings_) return;
    listings_->setData(&model_->fees());
    if (reduced_) listings_->setDescription(description_);
    listings_->show();
}
