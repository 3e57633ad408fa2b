/*
 * Shows who registered and changed an entity, and lets the operator choose new owners for the
 * person and the address. The information form copies its texts out of a briefly opened PodmiotDB
 * and then runs modally. The owner form keeps the owners read by setPodmiot as a baseline, so
 * saving updates only the record whose choice differs from it. Updates and their log entries share
 * one transaction, and the form reports success only after the commit.
 */
#include "NOMARIS/screens/TNMChanges.h"

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/EventLog.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/UtilsDB.h"
#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/user/UserLoader.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TNMChangesInfo);
VELMORA_FORM(TNMChangeOwner);

namespace nms {

mng::Dictionary<mng::UserID> Operatorzy::dictionary(ConnectionNM* connection) {
    mng::Dictionary<mng::UserID> d(mng::kUndefinedUserID);
    // The undefined key has a line of its own, so "no owner" can be shown and chosen like an
    // operator.
    d.add(mng::kUndefinedUserID, "");
    mng::UserLoader loader(*connection->getConnection()->getConnection());
    for (const mng::User& u : loader.readUsers(true, false)) d.add(u.getID(), u.getName());
    return d;
}

// --- change information --------------------------------------------------------------------

namespace {
// A missing data set, a missing field and a null value all give an empty text, so the callers need
// no checks of their own.
std::string text(data::DataSet* ds, const char* name) {
    data::Field* f = ds ? ds->FindField(name) : nullptr;
    return f && !f->IsNull() ? f->AsString() : std::string();
}
// The separator stays even when a part is empty: a date without an operator reads as the date
// followed by a comma and a space.
std::string pair(data::DataSet* ds, const char* date, const char* op) { return text(ds, date) + ", " + text(ds, op); }
// The transaction object as the guard drives it.
struct TransactionHandle {
    // Held by reference, so the transaction must outlive both this handle and the guard built on
    // it.
    mng::TransactionDB& t;
    bool inTransaction() const { return t.isActive(); }
    void startTransaction() { t.startTransaction(); }
    void commit() { t.commit(); }
    void rollback() { t.rollback(); }
};
std::string idText(const mng::PodmiotID& id) {
    return "(id osoby: " + std::to_string(id.getIdOsoby()) + ", id adresu: " + std::to_string(id.getIdAdresu()) + ")";
}
}  // namespace

TNMChangesInfo::TNMChangesInfo(ui::Component* owner, ConnectionNM* connection)
    : ui::Form(owner), connection_(connection) {
    ui::FormBinder b;
    b.member(edDataWprOsb, "edDataWprOsb")
        .member(edDataZmOsb, "edDataZmOsb")
        .member(edOwnerOsb, "edOwnerOsb")
        .member(edNazwaPop, "edNazwaPop")
        .member(edDataZmAdr, "edDataZmAdr")
        .member(edAdresPop, "edAdresPop")
        .member(edOwnerAdr, "edOwnerAdr")
        .member(bbClose, "bbClose")
        .handler("bbCloseClick", this, &TNMChangesInfo::bbCloseClick)
        .handler("FormShow", this, &TNMChangesInfo::FormShow);
    ui::LoadForm(*this, velmora_forms::TNMChangesInfo, b);
}

// Needs an opened db. Data set 0 gives the person's registration and change, 1 the previous name
// and 2 the address change; the owners come from the db object itself.
void TNMChangesInfo::fill(PodmiotDB& db) {
    data::DataSet* main = db.getDataSet(0);
    data::DataSet* detail = db.getDataSet(1);
    data::DataSet* adres = db.getDataSet(2);
    edDataWprOsb->SetCaption(pair(main, "REJ_DATA", "REJ_OPERATOR"));
    edDataZmOsb->SetCaption(pair(main, "CHG_DATA", "CHG_OPERATOR"));
    edOwnerOsb->SetCaption(db.getOwner().getName());
    edNazwaPop->SetCaption(text(detail, "LCHG_VALUE"));
    edDataZmAdr->SetCaption(pair(adres, "LCHG_DATA", "LCHG_OPERATOR"));
    edAdresPop->SetCaption(text(adres, "LCHG_VALUE"));
    edOwnerAdr->SetCaption(db.getAddressOwner().getName());
}

void TNMChangesInfo::show(const mng::PodmiotID& id) {
    {
        // The inner block ends the database work before the modal loop starts, so no data set
        // stays open while the operator reads the window. The edits hold copies of the texts.
        PodmiotDB db(connection_);
        db.open(id);
        fill(db);
        db.close();
    }
    SetCaption("Informacja o zmianach " + idText(id));
    ShowModal();
}

void TNMChangesInfo::bbCloseClick(ui::Component*) { SetModalResult(ui::mrOk); }
void TNMChangesInfo::FormShow(ui::Component*) { bbClose->SetFocus(); }

// --- owner change --------------------------------------------------------------------------

TNMChangeOwner::TNMChangeOwner(ui::Component* owner, ConnectionNM* connection)
    : ui::Form(owner), connection_(connection) {
    ui::FormBinder b;
    b.member(cbOwnerOsb, "cbOwnerOsb")
        .member(cbOwnerAdr, "cbOwnerAdr")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .handler("bbWriteClick", this, &TNMChangeOwner::bbWriteClick)
        .handler("bbCancelClick", this, &TNMChangeOwner::bbCancelClick);
    ui::LoadForm(*this, velmora_forms::TNMChangeOwner, b);
    // Made after LoadForm, because the box pointers are null until the form has bound them.
    // Passing false keeps the empty first line, which lets the operator remove an owner.
    ownerOsbCombo = std::make_unique<Operatorzy::Combo>(connection, cbOwnerOsb, false);
    ownerAdrCombo = std::make_unique<Operatorzy::Combo>(connection, cbOwnerAdr, false);
}

TNMChangeOwner::~TNMChangeOwner() = default;

// Reads the current owners, preselects them and runs the dialog. True means the operator pressed
// the write button and the save succeeded.
bool TNMChangeOwner::setPodmiot(const mng::PodmiotID& id) {
    podmiotId = id;
    UtilsDB u(connection_->getConnection());
    // These values are the baseline that saveOwners compares the choices with, and the old names
    // in the log entries.
    ownerOsb = u.getOsobaOwner(OsobaID(id.getIdOsoby()));
    ownerAdr = u.getAdresOwner(AdresID(id.getIdAdresu()));
    ownerOsbCombo->select(ownerOsb);
    ownerAdrCombo->select(ownerAdr);
    SetCaption("Zmiana własności " + idText(id));
    return ShowModal() == ui::mrOk;
}

// The person's owner and the address owner are compared and written separately, so changing one
// leaves the other record untouched and unlogged.
void TNMChangeOwner::saveOwners() {
    std::unique_ptr<mng::TransactionDB> t = connection_->createTransaction();
    mng::ConnectionMan* cm = connection_->getConnection();
    EventLog log(connection_);
    auto update = [&](const char* sql, mng::UserID chosen, int id) {
        mng::QueryDB q(*t, sql, nullptr);
        // The type is set before the value because a cleared parameter carries no value from which
        // a type could be taken.
        cm->setParamType(mng::fkInteger, &q.paramByName("OPER"));
        // No owner is stored as a database null, not as the number of the undefined id.
        if (chosen == mng::kUndefinedUserID)
            q.paramByName("OPER").Clear();
        else
            q.paramByName("OPER").SetValue(core::Variant(int(chosen)));
        cm->setParamValue(mng::fkInteger, &q.paramByName("ID"), core::Variant(id));
        q.execute();
    };
    auto ownerName = [&](mng::UserID id) { return connection_->getUserById(id).getName(); };
    TransactionHandle handle{*t};
    // Declared after the transaction and the handle it refers to, so it is destroyed before them
    // when an exception leaves the method.
    mng::TransactionMan<TransactionHandle> guard(handle, 'D');
    const mng::UserID osb = ownerOsbCombo->getSelected();
    if (osb != ownerOsb) {
        update("update NM_MAIN set OPER_OSB = :OPER where ID_OSOBY = :ID", osb, podmiotId.getIdOsoby());
        // The entry keeps names, not ids, in the form "old -> new"; the new name is the text shown
        // in the combo.
        log.add(13, podmiotId.getIdOsoby(), ownerName(ownerOsb) + " -> " + cbOwnerOsb->Caption());
    }
    const mng::UserID adr = ownerAdrCombo->getSelected();
    if (adr != ownerAdr) {
        update("update NM_ADRES set OPER_ADR = :OPER where ID_ADRESU = :ID", adr, podmiotId.getIdAdresu());
        log.add(14, podmiotId.getIdAdresu(), ownerName(ownerAdr) + " -> " + cbOwnerAdr->Caption());
    }
    // The change-log records go with the change: a failure of either rolls both back.
    log.write(*t);
    guard.commit();
    // Emptied only after the commit, when the entries have been stored.
    log.clear();
}

void TNMChangeOwner::bbWriteClick(ui::Component*) {
    try {
        saveOwners();
    } catch (...) {
        // The dialog stays open after a failed save, with the choices still in the combos, so the
        // operator can try again or cancel.
        mng::Manager::getInstance().handleExceptionMsg("Błąd podczas próby utrwalenia zmian w bazie danych");
        return;
    }
    mng::showInfo("Zmiany zostały zapisane w bazie danych", "Zapis");
    SetModalResult(ui::mrOk);
}

void TNMChangeOwner::bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }

}  // namespace nms
