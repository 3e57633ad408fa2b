/*
 * Shows an account's reminders in state 'O' with a tick each and marks the ticked ones paid.
 * checkUp loads the rows and opens the window only if there are some. The tick lives just in the
 * local dataset; save collects the ticked keys, then checks and updates the stored rows with its
 * own queries in one transaction.
 */
#include "obgui/UPOM/T_CheckUpForm.h"

#include <exception>
#include <string>
#include <vector>

#include "core/Convert.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/ObTekst.h"
#include "manager/Manager.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_CheckUpForm);

namespace {

// "00012/2010": the number with at least five digits and the year.
std::string numerUpomnieniaCheckUp(const data::DataSet& ds)
{
    std::string n = core::IntToStr(ds.FieldByName("NUMER").AsInteger());
    // The test also guards the subtraction, which is unsigned: for 12 it adds 5 - 2 = 3 zeros,
    // while for 123456 the count 5 - 6 would wrap to a huge number.
    if (n.size() < 5)
        n.insert(0, 5 - n.size(), '0');
    return n + "/" + core::IntToStr(ds.FieldByName("ROK").AsInteger());
}

}  // namespace

T_CheckUpForm::T_CheckUpForm(ui::Component* owner) : T_FEDITONE(owner), upom_(std::make_unique<mng::StreamDB>())
{
    // STATUS is the constant 'N', the unticked value, and not the stored state, which the WHERE
    // clause fixes at 'O'. CALY_NR only provides a field whose text load replaces.
    upom_->setSQL(" SELECT 'N' AS STATUS, R.ROK, R.ID, R.RODZAJ, R.NUMER,  R.DATA_WYST, R.KOSZTY_NAL, 'AAA/2007' AS "
                  "CALY_NR FROM OB_REJUP R WHERE R.ID = :ID_SYSTEMU  AND R.ID_KONTA = :ID_KONTA_W AND  R.STATUS = "
                  "'O' ORDER BY R.DATA_WYST, R.ROK, R.NUMER ");
    m_UpomDS.SetDataSet(&upom_->dataSet());
    ui::FormBinder b;
    b.member(m_UpomDG, "m_UpomDG").source("m_UpomDS", &m_UpomDS);
    ui::LoadForm(*this, velmora_forms::T_CheckUpForm, b);
    ui::Column& tick = *m_UpomDG->FindColumn("STATUS");
    tick.CheckBox = true;  // ticked "T", not ticked "N"
    for (const char* pole : {"CALY_NR", "DATA_WYST", "KOSZTY_NAL"})
        m_UpomDG->FindColumn(pole)->ReadOnly = true;
    m_UpomDG->ColumnsChanged();
}

// The source lets go of the dataset while the stream that owns it still exists.
T_CheckUpForm::~T_CheckUpForm() { m_UpomDS.SetDataSet(nullptr); }

void T_CheckUpForm::load(const konta::TIdKW& konto)
{
    upom_->close();
    upom_->paramByName("ID_SYSTEMU").SetAsInteger(konto.getId1());
    upom_->paramByName("ID_KONTA_W").SetAsInteger(konto.getId2());
    upom_->open(-1);
    data::ClientDataSet& ds = upom_->dataSet();
    // The tick is written into a column the SELECT computes, so the field is made writable
    // explicitly.
    ds.FieldByName("STATUS").SetReadOnly(false);
    // Only the displayed text changes; the value in the field stays the placeholder. The handler
    // refers to the stream's own dataset and reads the number and year of its current row.
    ds.FieldByName("CALY_NR").OnGetText = [&ds](data::Field&, std::string& text, bool) {
        text = numerUpomnieniaCheckUp(ds);
    };
    konta::setCurrencyField(ds.FieldByName("KOSZTY_NAL"), true);
    upom_->last();
    upom_->first();
}

int T_CheckUpForm::checkUp(const konta::TIdKW& konto)
{
    load(konto);
    if (upom_->isEmpty())
        return ui::mrCancel;
    return ShowModal();
}

// Gives false only after a database error; reminders skipped because their state changed still
// count as a successful save.
bool T_CheckUpForm::save()
{
    struct Upomnienie {
        int rok, id, numer;
        std::string rodzaj, tekst;
    };
    data::ClientDataSet& ds = upom_->dataSet();
    // Posts a tick still being edited, so that the scan below works on finished rows.
    if (ds.State() == data::DataSetState::dsEdit || ds.State() == data::DataSetState::dsInsert)
        ds.Post();
    // The keys and labels are copied out first, so the database work below does not depend on the
    // grid's current row.
    std::vector<Upomnienie> zaznaczone;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName("STATUS").AsString() == "T")
            zaznaczone.push_back({ds.FieldByName("ROK").AsInteger(), ds.FieldByName("ID").AsInteger(),
                                  ds.FieldByName("NUMER").AsInteger(), ds.FieldByName("RODZAJ").AsString(),
                                  numerUpomnieniaCheckUp(ds)});
    ds.First();
    // Nothing ticked is a success and starts no transaction.
    if (zaznaczone.empty())
        return true;

    std::string pominiete;
    mng::TransactionDB t;
    try {
        t.startTransaction();
        const char* klucz = " WHERE ROK = :ROK AND RODZAJ = :RODZAJ AND ID = :ID_SYSTEMU AND NUMER = :NUMER";
        std::unique_ptr<mng::QueryDB> stan = t.newQuery(std::string("SELECT STATUS FROM OB_REJUP") + klucz, nullptr);
        // The update repeats the state test, so it cannot overwrite another state even if the row
        // changed after the SELECT.
        std::unique_ptr<mng::QueryDB> oplac =
            t.newQuery(std::string("UPDATE OB_REJUP SET STATUS = 'P'") + klucz + " AND STATUS = 'O'", nullptr);
        for (const Upomnienie& u : zaznaczone) {
            // Both statements share the same four-part key, so one loop fills the parameters of
            // each.
            for (mng::QueryDB* q : {stan.get(), oplac.get()}) {
                q->paramByName("ROK").SetAsInteger(u.rok);
                q->paramByName("RODZAJ").SetAsString(u.rodzaj);
                q->paramByName("ID_SYSTEMU").SetAsInteger(u.id);
                q->paramByName("NUMER").SetAsInteger(u.numer);
            }
            stan->open();
            // An empty text stands for a row that is gone.
            const std::string teraz = stan->isEof() ? std::string() : stan->fieldByName("STATUS").AsString();
            stan->close();
            // A skipped reminder does not stop the others. Number 12 of 2010 found in state P is
            // noted as "00012/2010 (stan P)".
            if (teraz != "O") {
                pominiete += "\n" + u.tekst + (teraz.empty() ? " (usunięte)" : " (stan " + teraz + ")");
                continue;
            }
            oplac->execute();
        }
        t.commit();
    } catch (const std::exception&) {
        // One failure undoes the marks of the whole run, including those already executed.
        t.rollback();
        mng::Manager::getInstance().handleException(true);
        return false;
    }
    // The warning waits until after the commit, so the transaction is not held open while the
    // operator reads it.
    if (!pominiete.empty())
        mng::showWarning("Te upomnienia nie są już odebrane i nie zostały oznaczone jako opłacone:" + pominiete,
                         "Uwaga", 0);
    return true;
}

bool T_CheckUpForm::canClose()
{
    upom_->close();
    return true;
}
