/*
 * Reads and changes the fee register for the list window. One StreamDB, list_, holds the fees
 * shown, and lastDay() and select() close and reopen it, so its rows are replaced at each call.
 * Settling writes through queries made by transaction_, so the settlement row and the links of its
 * fees are kept or undone together. Deleting uses a query of its own, after which the caller has
 * to call refresh().
 */
#include "WykazVmModel.h"

#include "FeeConditions.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"

#include <exception>

namespace {

const char* const kWykazVmModelSource = "PROGMAIN\\WykazVmModel";

const char* const kWykazInsert =
    "INSERT INTO VM_ROZL(ID_ROZL,OPERATOR,KWOTA,CNT,UWAGI,DATA) VALUES(:ID_ROZL,:OPERATOR,:KWOTA,:CNT,:UWAGI,:DATA)";
// A fee settled meanwhile (by another list or workstation) is not taken over.
const char* const kLink = "UPDATE VM_REJESTR SET ID_ROZL=:ID_ROZL WHERE LP=:LP AND ID_ROZL IS NULL";
const char* const kLinked = "SELECT COUNT(*) FROM VM_REJESTR WHERE ID_ROZL = :ID_ROZL";

[[noreturn]] void rethrow(const std::string& signature, int line) { mng::rethrowAsDefault(kWykazVmModelSource, signature, line); }

}  // namespace

WykazVmModel::WykazVmModel()
    : transaction_(std::make_unique<mng::TransactionDB>()),
      list_(std::make_unique<mng::StreamDB>()),
      statements_(std::make_unique<mng::StreamDB>())
{
    insert_ = transaction_->newQuery(kWykazInsert, nullptr);
    link_ = transaction_->newQuery(kLink, nullptr);
}

WykazVmModel::~WykazVmModel() = default;

const std::string& WykazVmModel::baseSelect()
{
    static const std::string text =
        "SELECT * FROM VM_REJESTR RO INNER JOIN VM_SLOW SO ON (RO.ID_OPLATY = SO.ID_OPLATY)";
    return text;
}

data::DataSet& WykazVmModel::fees() { return list_->dataSet(); }

// Called after each opening or refresh of the list. Names that the data set lacks are skipped, so
// it suits any selection.
void WykazVmModel::showAmounts(data::DataSet& d)
{
    for (const char* name : {"KWOTA", "ODSETKI", "PODSTAWA", "KWOTA_1"})
        if (data::Field* f = d.FindField(name)) f->SetDisplayFormat("###,###,##0.00");
}

// In an empty register MAX(DATA) is null, the comparison matches nothing, and the data set is open
// without rows.
data::DataSet& WykazVmModel::lastDay()
{
    list_->close();
    list_->openSQL(baseSelect() + " WHERE RO.DATA = (SELECT MAX(DATA) FROM VM_REJESTR )");
    showAmounts(fees());
    return fees();
}

// The statement is set before binding, as the parameters belong to its text, and the values must
// be in place before the query opens.
data::DataSet& WykazVmModel::select(const FeeConditions& where, const std::string& order)
{
    list_->close();
    list_->setSQL(baseSelect() + " " + where.where() + " " + order);
    where.bindTo(list_->query().params());
    list_->open();
    showAmounts(fees());
    return fees();
}

data::DataSet& WykazVmModel::statements()
{
    statements_->close();
    statements_->openSQL("SELECT DISTINCT WYCIAG FROM VM_REJESTR ORDER BY WYCIAG");
    return statements_->dataSet();
}

void WykazVmModel::refresh()
{
    list_->refresh();
    showAmounts(fees());
}

void WykazVmModel::erase(int lp)
{
    mng::QueryDB q;
    q.setSQL("DELETE FROM VM_REJESTR os WHERE os.LP = :LP");
    q.prepare();
    q.paramByName("LP").SetAsInteger(lp);
    q.execute();
}

int WykazVmModel::newSettlementId()
{
    mng::QueryDB q;
    q.openSQL("SELECT NOWYNUMER FROM VM_NEWRZL");
    const int id = q.fieldByName("NOWYNUMER").AsInteger();
    q.close();
    return id;
}

// Writes one settlement row and puts its number on each listed fee, returning that number. count
// and amount come from the caller and are stored as given; count must also equal the number of
// fees linked, or everything is rolled back.
int WykazVmModel::settle(data::DataSet& fees, int count, core::Currency amount, const std::string& description,
                         core::TDateTime date)
{
    transaction_->startTransaction();
    try {
        // Thrown inside the try, so the transaction just started is rolled back.
        if (count <= 0) throw core::Exception("Brak opłat do rozliczenia");
        const int id = newSettlementId();
        insert_->setSQL(kWykazInsert);
        insert_->prepare();
        insert_->paramByName("ID_ROZL").SetAsInteger(id);
        insert_->paramByName("OPERATOR").SetAsString("VELMORA");
        insert_->paramByName("KWOTA").SetAsCurrency(amount);
        insert_->paramByName("CNT").SetAsInteger(count);
        insert_->paramByName("UWAGI").SetAsString(description);
        insert_->paramByName("DATA").SetAsDateTime(core::DateOf(date));
        insert_->execute();

        fees.DisableControls();
        try {
            for (fees.First(); !fees.Eof(); fees.Next()) {
                link_->setSQL(kLink);
                link_->prepare();
                link_->paramByName("ID_ROZL").SetAsInteger(id);
                link_->paramByName("LP").SetAsInteger(fees.FieldByName("LP").AsInteger());
                link_->execute();
            }
        } catch (...) {
            // Enabled again on failure too, since the exception leaves this method and the data
            // set belongs to the caller's window.
            fees.EnableControls();
            throw;
        }
        fees.EnableControls();

        std::unique_ptr<mng::QueryDB> linked = transaction_->newQuery(kLinked, nullptr);
        linked->paramByName("ID_ROZL").SetAsInteger(id);
        linked->open();
        // Counts what was really linked, as the update passes over fees that already have a
        // settlement. With 5 fees listed and 1 settled meanwhile, links is 4, and the exception
        // undoes the other 4 as well.
        const int links = linked->fieldByName("COUNT").AsInteger();
        linked->close();
        if (links != count)
            throw core::Exception("Rozliczono " + std::to_string(links) + " z " + std::to_string(count) +
                                  " opłat: część opłat jest już rozliczona");
        transaction_->commit();
        return id;
    } catch (...) {
        // A failing rollback is swallowed so that the first error is the one passed on: once the
        // inner handler ends, the outer exception is the current one again.
        try {
            transaction_->rollback();
        } catch (...) {
        }
        rethrow("int WykazVmModel::settle(data::DataSet&, int, core::Currency, const std::string&, core::TDateTime)",
                __LINE__);
    }
}
