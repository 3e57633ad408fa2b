/*
 * Keeps three streams open for one person: the contact row in adresat_, which has its own
 * transaction, and two lists that show the messages not yet assigned and those assigned. A move
 * between the lists runs an insert or delete through a fresh query and then reopens both lists, so
 * the grids are redrawn from the database rather than patched. Contact edits wait in adresat_
 * until sbPostClick applies and commits them. The form is loaded first, then the streams are
 * opened, then the data-change handlers are attached; the destructor takes this apart from the
 * other end.
 */
#include "NOMARIS/screens/TNMParametersSMS.h"

#include <utility>
#include <vector>

#include "NOMARIS/LoaderNM.h"
#include "NOMARIS/ManagerSMS.h"
#include "NOMARIS/Podmiot.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Types.h"

VELMORA_FORM(TNMParametersSMS);

namespace nms {

namespace {

// A message is identified by ID_KOMUNIKATU and ID_SYSTEMU together, so the subquery compares both.
// With message 5 of system 1 assigned, message 5 of system 2 still appears here.
const char* const kAvailable =
    "select k.ID_KOMUNIKATU, k.ID_SYSTEMU, k.NAZWA, r.OPIS from SM_KOMUNIKATY k"
    " join VK_REJESTR r on r.ID_SYSTEMU = k.ID_SYSTEMU"
    " where not exists (select 1 from SM_KOMUNIKATY_DO_ADRESATA k2a where k2a.ID_KOMUNIKATU = k.ID_KOMUNIKATU"
    " and k2a.ID_SYSTEMU = k.ID_SYSTEMU and k2a.ID_OSOBY = :ID_OSOBY)"
    " order by k.ID_SYSTEMU, k.ID_KOMUNIKATU";
// ID_OSOBY is selected although it is the same in each row: the delete handlers read their
// parameters from this stream by column name.
const char* const kAssigned =
    "select k2a.ID_OSOBY, k2a.ID_KOMUNIKATU, k2a.ID_SYSTEMU, k.NAZWA, r.OPIS"
    " from SM_KOMUNIKATY_DO_ADRESATA k2a, SM_KOMUNIKATY k, VK_REJESTR r"
    " WHERE r.ID_SYSTEMU = k2a.ID_SYSTEMU and k.ID_KOMUNIKATU = k2a.ID_KOMUNIKATU and k.ID_SYSTEMU = k2a.ID_SYSTEMU"
    " AND k2a.ID_OSOBY = :ID_OSOBY order by k2a.ID_SYSTEMU, k2a.ID_KOMUNIKATU";

// A null and an empty contact are the same contact.
bool contactChanged(const data::Field* f) {
    // A null field, as findField may give, counts as unchanged, so the caller never dereferences
    // it.
    if (!f) return false;
    // sbPostClick calls this before applyUpdates, because the comparison relies on OldValue still
    // holding the value from before the edit. A null old value with "600" typed is a change; null
    // against "" is not.
    const core::Variant old = f->OldValue();
    return f->AsString() != (old.isNull() ? std::string() : old.toString());
}

}  // namespace

// The connection is kept as a plain pointer and used by the click handlers, so it must be non-null
// and outlive the form.
TNMParametersSMS::TNMParametersSMS(ui::Component* owner, bool editable, const mng::PodmiotID& id,
                                   mng::ConnectionMan* connection)
    : ui::Form(owner), connection_(connection), id_(id), editable_(editable) {
    ui::FormBinder b;
    b.member(m_NazwaTE, "m_NazwaTE")
        .member(m_TelefonDBE, "m_TelefonDBE")
        .member(m_EmailDBE, "m_EmailDBE")
        .member(sbPost, "sbPost")
        .member(sbRevert, "sbRevert")
        .member(m_DKomunikatyDBG, "m_DKomunikatyDBG")
        .member(m_PKomunikatyDBG, "m_PKomunikatyDBG")
        .member(m_AddAllToRightSB, "m_AddAllToRightSB")
        .member(m_AddToRightSB, "m_AddToRightSB")
        .member(m_AddToLeftSB, "m_AddToLeftSB")
        .member(m_AddAllToLeftSB, "m_AddAllToLeftSB")
        .member(bbWrite, "bbWrite")
        .source("m_AdresatDS", &m_AdresatDS)
        .source("m_KomunikatyDS", &m_KomunikatyDS)
        .source("m_Komunikat2AdresatDS", &m_Komunikat2AdresatDS)
        .handler("bbWriteClick", this, &TNMParametersSMS::bbWriteClick)
        .handler("sbPostClick", this, &TNMParametersSMS::sbPostClick)
        .handler("sbRevertClick", this, &TNMParametersSMS::sbRevertClick)
        .handler("contactChange", this, &TNMParametersSMS::contactChange)
        .handler("m_AddAllToRightSBClick", this, &TNMParametersSMS::m_AddAllToRightSBClick)
        .handler("m_AddToRightSBClick", this, &TNMParametersSMS::m_AddToRightSBClick)
        .handler("m_AddToLeftSBClick", this, &TNMParametersSMS::m_AddToLeftSBClick)
        .handler("m_AddAllToLeftSBClick", this, &TNMParametersSMS::m_AddAllToLeftSBClick)
        .handler("m_DKomunikatyDBGDblClick", this, &TNMParametersSMS::m_DKomunikatyDBGDblClick)
        .handler("m_PKomunikatyDBGDblClick", this, &TNMParametersSMS::m_PKomunikatyDBGDblClick);
    // The control pointers are null until this call fills them by name, so nothing above it may
    // touch a control.
    ui::LoadForm(*this, velmora_forms::TNMParametersSMS, b);

    LoaderNM loader(connection_);
    m_NazwaTE->SetCaption(loader.load(id_, false).getNazwa());
    openAddressee();
    openLists();
    if (editable_) {
        // A person without a contact row gets one holding just the id. It is applied before edit()
        // so that a later save updates an existing row, and a revert falls back to that row
        // instead of dropping the insert.
        if (adresat_->isEmpty()) {
            adresat_->append();
            adresat_->fieldByName("ID_OSOBY").SetAsInteger(id_.getIdOsoby());
            adresat_->post();
            adresat_->applyUpdates();
        }
        adresat_->edit();
        // Attached only now, so opening the streams and creating the row above do not reach the
        // handlers. That is why contactDataChange is called by hand below to set the first state.
        m_AdresatDS.OnDataChange = [this](data::DataSource&, data::Field*) { contactDataChange(); };
        m_KomunikatyDS.OnDataChange = [this](data::DataSource&, data::Field*) { updateButtons(); };
        m_Komunikat2AdresatDS.OnDataChange = [this](data::DataSource&, data::Field*) { updateButtons(); };
        contactDataChange();
    } else {
        // Only the contact is locked here. The list handlers do not test editable_, and
        // movesByDoubleClick_ keeps its initial true because contactDataChange is not hooked up in
        // this mode.
        for (ui::DBEdit* e : {m_TelefonDBE, m_EmailDBE}) {
            e->SetEnabled(false);
            e->SetFlat(true);
            e->SetColor(ui::clInfoBk);
        }
        sbPost->SetEnabled(false);
        sbRevert->SetEnabled(false);
    }
}

// The order matters: callbacks that capture this are cleared before the streams they read go away,
// each data source is detached before its stream is destroyed, and adresat_ goes before
// transaction_, on which it was built.
TNMParametersSMS::~TNMParametersSMS() {
    m_KomunikatyDS.OnDataChange = nullptr;
    m_Komunikat2AdresatDS.OnDataChange = nullptr;
    m_Komunikat2AdresatDS.SetDataSet(nullptr);
    komunikat2Adresat_.reset();
    m_KomunikatyDS.SetDataSet(nullptr);
    komunikaty_.reset();
    m_AdresatDS.OnDataChange = nullptr;
    m_AdresatDS.SetDataSet(nullptr);
    adresat_.reset();
    observer_.reset();
    transaction_.reset();
}

// An earlier observer is deleted. Null is accepted and turns the notifications off, since
// sbPostClick tests for it.
void TNMParametersSMS::setObserver(SMSFormObserver* observer) { observer_.reset(observer); }

void TNMParametersSMS::openAddressee() {
    // The transaction comes first because the stream is constructed on a reference to it.
    transaction_ = connection_->createTransaction();
    adresat_ = std::make_unique<mng::StreamDB>(*transaction_);
    adresat_->setSQL("SELECT * FROM SM_ADRESACI WHERE ID_OSOBY = :ID_OSOBY", true);
    adresat_->attachDataSource(m_AdresatDS);
    connection_->setParamValue(mng::fkInteger, &adresat_->paramByName("ID_OSOBY"), core::Variant(id_.getIdOsoby()));
    adresat_->open(-1);
}

// These streams come from the connection and not from transaction_, and refreshLists reopens just
// these two, so moving messages leaves a contact edit in progress alone.
void TNMParametersSMS::openLists() {
    komunikaty_ = connection_->createStream();
    komunikaty_->setSQL(kAvailable, true);
    komunikaty_->attachDataSource(m_KomunikatyDS);
    komunikat2Adresat_ = connection_->createStream();
    komunikat2Adresat_->setSQL(kAssigned, true);
    komunikat2Adresat_->attachDataSource(m_Komunikat2AdresatDS);
    for (mng::StreamDB* s : {komunikaty_.get(), komunikat2Adresat_.get()}) {
        connection_->setParamValue(mng::fkInteger, &s->paramByName("ID_OSOBY"), core::Variant(id_.getIdOsoby()));
        s->open(-1);
    }
}

// Both lists are reopened because a move takes a row out of one and adds it to the other. The
// ID_OSOBY parameter set in openLists is reused.
void TNMParametersSMS::refreshLists() {
    for (mng::StreamDB* s : {komunikaty_.get(), komunikat2Adresat_.get()}) {
        s->close();
        s->open(-1);
    }
    if (editable_) updateButtons();
}

void TNMParametersSMS::updateButtons() {
    // refreshLists closes a stream before reopening it, so each one is tested for existing and
    // being open before isEmpty is asked.
    const bool assigned = komunikat2Adresat_ && komunikat2Adresat_->isActive() && !komunikat2Adresat_->isEmpty();
    const bool available = komunikaty_ && komunikaty_->isActive() && !komunikaty_->isEmpty();
    m_AddToLeftSB->SetEnabled(assigned);
    m_AddAllToLeftSB->SetEnabled(assigned);
    m_AddToRightSB->SetEnabled(available);
    m_AddAllToRightSB->SetEnabled(available);
}

void TNMParametersSMS::contactDataChange() {
    const bool contact = !adresat_->fieldByName("MAIL").AsString().empty() ||
                         !adresat_->fieldByName("TELEFON").AsString().empty();
    for (ui::SpeedButton* sb : {m_AddAllToRightSB, m_AddToRightSB, m_AddToLeftSB, m_AddAllToLeftSB})
        sb->SetEnabled(contact);
    // Double-clicks in the grids move a message while the phone or the e-mail is filled. With both
    // blank this is false and they do nothing.
    movesByDoubleClick_ = contact;
    updateButtons();
}

// Checks the text in the controls, not the dataset fields, so it judges what is being typed before
// it is posted. One invalid value is enough to disable saving.
void TNMParametersSMS::contactChange(ui::Component*) {
    sbPost->SetEnabled(ManagerSMS::validate(ManagerSMS::kEmail, m_EmailDBE->Caption()) &&
                       ManagerSMS::validate(ManagerSMS::kPhone, m_TelefonDBE->Caption()));
}

void TNMParametersSMS::bbWriteClick(ui::Component*) { Close(); }

void TNMParametersSMS::sbRevertClick(ui::Component*) {
    if (!editable_) return;
    // cancel() ends the edit state, so edit() follows at once to keep the contact fields open for
    // typing.
    adresat_->cancel();
    adresat_->edit();
}

// post() closes the edit in the local row, the observer then works in the same transaction, and
// only after that is the row applied and everything committed together. If only TELEFON differs,
// phoneChanged is called and emailChanged is not.
void TNMParametersSMS::sbPostClick(ui::Component*) {
    if (!editable_) return;
    adresat_->post();
    mng::TransactionMan<mng::TransactionDB> guard(*transaction_, 'D');
    if (observer_) {
        if (data::Field* f = adresat_->findField("TELEFON"); contactChanged(f))
            observer_->phoneChanged(f->AsString(), id_, *transaction_);
        if (data::Field* f = adresat_->findField("MAIL"); contactChanged(f))
            observer_->emailChanged(f->AsString(), id_, *transaction_);
    }
    adresat_->applyUpdates();
    guard.commit();
    // Posting left the edit state; going back into it lets the operator continue and save again.
    adresat_->edit();
}

// Inserts one assignment for the form's person. Both halves of the message key are needed, and the
// callers take them from the available list, which excludes pairs already assigned.
void TNMParametersSMS::assign(int idKomunikatu, int idSystemu) {
    std::unique_ptr<mng::QueryDB> q = connection_->createQuery();
    q->setSQL("insert into SM_KOMUNIKATY_DO_ADRESATA (ID_OSOBY, ID_KOMUNIKATU, ID_SYSTEMU)"
              " values (:ID_OSOBY, :ID_KOMUNIKATU, :ID_SYSTEMU)");
    q->prepare();
    connection_->setParamValue(mng::fkInteger, &q->paramByName("ID_OSOBY"), core::Variant(id_.getIdOsoby()));
    connection_->setParamValue(mng::fkInteger, &q->paramByName("ID_KOMUNIKATU"), core::Variant(idKomunikatu));
    connection_->setParamValue(mng::fkInteger, &q->paramByName("ID_SYSTEMU"), core::Variant(idSystemu));
    q->execute();
}

void TNMParametersSMS::m_AddToRightSBClick(ui::Component*) {
    if (komunikaty_->isEmpty()) return;
    assign(komunikaty_->fieldByName("ID_KOMUNIKATU").AsInteger(), komunikaty_->fieldByName("ID_SYSTEMU").AsInteger());
    refreshLists();
}

void TNMParametersSMS::m_AddAllToRightSBClick(ui::Component*) {
    if (komunikaty_->isEmpty()) return;
    // The keys are gathered before the first insert, so the walk over the stream is finished by
    // the time the table behind its query changes. Three rows give three inserts and a single
    // refresh.
    std::vector<std::pair<int, int>> all;
    // The cursor stands on the selected row, so without first() the rows above it would be left
    // out.
    komunikaty_->first();
    while (!komunikaty_->isEof()) {
        all.emplace_back(komunikaty_->fieldByName("ID_KOMUNIKATU").AsInteger(),
                         komunikaty_->fieldByName("ID_SYSTEMU").AsInteger());
        komunikaty_->next();
    }
    for (const auto& [k, s] : all) assign(k, s);
    refreshLists();
}

void TNMParametersSMS::m_AddToLeftSBClick(ui::Component*) {
    if (komunikat2Adresat_->isEmpty()) return;
    std::unique_ptr<mng::QueryDB> q = connection_->createQuery();
    q->setSQL("delete from SM_KOMUNIKATY_DO_ADRESATA where ID_OSOBY = :ID_OSOBY and ID_KOMUNIKATU = :ID_KOMUNIKATU"
              " and ID_SYSTEMU = :ID_SYSTEMU");
    q->prepare();
    // Each name serves twice, as the query parameter and as the column of the current row, which
    // works because kAssigned selects all three under these names.
    for (const char* p : {"ID_OSOBY", "ID_KOMUNIKATU", "ID_SYSTEMU"})
        connection_->setParamValue(mng::fkInteger, &q->paramByName(p),
                                   core::Variant(komunikat2Adresat_->fieldByName(p).AsInteger()));
    q->execute();
    refreshLists();
}

void TNMParametersSMS::m_AddAllToLeftSBClick(ui::Component*) {
    if (komunikat2Adresat_->isEmpty()) return;
    std::unique_ptr<mng::QueryDB> q = connection_->createQuery();
    // One statement on the person alone removes all the assignments, with no walk over the list.
    q->setSQL("delete from SM_KOMUNIKATY_DO_ADRESATA where ID_OSOBY = :ID_OSOBY");
    q->prepare();
    connection_->setParamValue(mng::fkInteger, &q->paramByName("ID_OSOBY"),
                               core::Variant(komunikat2Adresat_->fieldByName("ID_OSOBY").AsInteger()));
    q->execute();
    refreshLists();
}

// Shares the button's handler, so the empty-list check and the refresh apply here as well.
void TNMParametersSMS::m_DKomunikatyDBGDblClick(ui::Component* sender) {
    if (movesByDoubleClick_) m_AddToRightSBClick(sender);
}

void TNMParametersSMS::m_PKomunikatyDBGDblClick(ui::Component* sender) {
    if (movesByDoubleClick_) m_AddToLeftSBClick(sender);
}

// The dialog lives on the stack for the length of ShowModal, so the connection reference is needed
// just until the call returns. It is opened with editable false and no observer.
void installParametersSMS() {
    ManagerSMS::setParametersDialog([](mng::ConnectionMan& connection, const mng::PodmiotID& id) {
        TNMParametersSMS dialog(nullptr, false, id, &connection);
        dialog.ShowModal();
    });
}

}  // namespace nms
