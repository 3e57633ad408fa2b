/*
 * Keeps the rows of a query in a client dataset where they can be browsed and edited, and writes
 * the changes back on request. Rows travel from the query through the provider to the client, and
 * on apply the client's change log goes the other way. Opening hooks the dataset events to the
 * current handler object and closing unhooks them. Two flags carry state between calls: changed_
 * tells of edits not yet written, commitOnClose_ tells close to commit the query's transaction.
 * Library errors in opening, editing and applying come out as VKEStreamDB with the SQL text.
 */
#include "manager/db/StreamDB.h"

#include "core/Exception.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/DataSetProvider.h"
#include "data/DataSource.h"
#include "data/Query.h"
#include "data/RowStore.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/DbErrors.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"

namespace mng {

namespace {

const char* const kStreamDBSource = "source\\db\\stream_db";
// Only counts up, so the component names of a new stream differ from those of streams already
// destroyed.
int g_streamCount = 0;

// Data-aware controls stay quiet while rows are fetched.
class ControlsOff {
public:
    // Tied to a scope, so the controls are enabled again even when the fetch raises.
    explicit ControlsOff(data::DataSet& ds) : ds_(ds) { ds_.DisableControls(); }
    ~ControlsOff() { ds_.EnableControls(); }

private:
    data::DataSet& ds_;
};

std::unique_ptr<QueryDB> applicationQuery() {
    ConnectionMan* man = ManagerDB::instance().getConnectionMan();
    if (!man) throw core::EDatabaseError("Połączenie z bazą danych nie zostało zainicjowane");
    return man->createQuery();
}

}  // namespace

// With alwaysCommitOnClose_ set, open() marks the stream to commit on close even if a transaction
// was already active.
StreamDB::StreamDB() : query_(applicationQuery()), alwaysCommitOnClose_(true) { construct(); }

StreamDB::StreamDB(TransactionDB& transaction) : query_(transaction.newQuery()) { construct(); }

// A null query is not an error here: the stream then makes its own on the application connection.
StreamDB::StreamDB(std::unique_ptr<QueryDB> query) : query_(query ? std::move(query) : applicationQuery()) {
    construct();
}

void StreamDB::construct() {
    const std::string n = std::to_string(++g_streamCount);
    provider_ = std::make_unique<data::DataSetProvider>("mng_provider_stream" + n);
    client_ = std::make_unique<data::ClientDataSet>("mng_client_stream" + n);
    // The provider works on the library's own query class, so a dataset of another kind is refused
    // before anything is connected.
    auto* source = dynamic_cast<data::Query*>(&query_->dataSet());
    if (!source) throw core::EDatabaseError("Zapytanie strumienia nie jest zapytaniem biblioteki");
    provider_->SetDataSet(source);
    provider_->SetOptions(data::poCascadeDeletes | data::poCascadeUpdates | data::poAutoRefresh |
                          data::poPropogateChanges);
    // The row to change is looked up by its original column values, so a row altered meanwhile by
    // another user is not found and the update is reported as an error.
    provider_->SetUpdateMode(data::UpdateMode::upWhereAll);
    client_->SetProvider(provider_.get());
    // A default handler stands in from the start, so the hooks can call events_ without testing
    // for null.
    events_ = new EventsDefault;
    ownsEvents_ = true;
}

// Unhooking comes first, so tearing down the client calls no handler. Then each object goes before
// the one it reads from: client, provider, query. The handler is deleted last, and only when the
// stream owns it.
StreamDB::~StreamDB() {
    unhookEvents();
    client_.reset();
    provider_.reset();
    query_.reset();  // its transaction object commits what is still open
    if (ownsEvents_) delete events_;
}

// --- errors --------------------------------------------------------------------------------

void StreamDB::fail(const std::string& title, const char* function, int line) {
    // This and failWith leave by throwing, and the state checks below rely on it: nothing after a
    // failed check runs.
    throw VKEStreamDB(title, kStreamDBSource, std::string("StreamDB::") + function, line, query_->sqlText());
}

void StreamDB::failWith(const std::string& title, const char* function, int line, const std::exception& cause) {
    throw VKEStreamDB(title, kStreamDBSource, std::string("StreamDB::") + function, line, cause, query_->sqlText());
}

// --- state -----------------------------------------------------------------------------------

bool StreamDB::isActive() const { return client_->Active(); }
// A closed stream counts as empty and as standing at both ends, so a loop that runs until isEof()
// stops at once.
bool StreamDB::isEmpty() const { return !client_->Active() || client_->IsEmpty(); }
bool StreamDB::isBof() const { return !client_->Active() || client_->Bof(); }
bool StreamDB::isEof() const { return !client_->Active() || client_->Eof(); }
bool StreamDB::isEditing() const {
    return client_->Active() &&
           (client_->State() == data::DataSetState::dsEdit || client_->State() == data::DataSetState::dsInsert);
}
bool StreamDB::isModified() const { return client_->Active() && changed_; }

// --- events ----------------------------------------------------------------------------------

void StreamDB::hookOptional() {
    // These two events can fire for each record, so they are hooked only if the handler asks for
    // them. The null branches remove a hook left from an earlier handler.
    if (events_->wantsCalcFields(*this))
        client_->OnCalcFields = [this](data::DataSet&) { events_->calcFields(*this); };
    else
        client_->OnCalcFields = nullptr;
    if (events_->wantsFilterRecord(*this))
        client_->OnFilterRecord = [this](data::DataSet&, bool& accept) { events_->filterRecord(*this, accept); };
    else
        client_->OnFilterRecord = nullptr;
}

void StreamDB::hookEvents() {
    data::ClientDataSet& c = *client_;
    // Turns a handler method into a dataset callback. The lambda reads events_ when the event
    // fires, not when it is hooked, and passes the stream in place of the dataset.
    auto bind = [this](void (Events::*op)(StreamDB&)) {
        return [this, op](data::DataSet&) { (events_->*op)(*this); };
    };
    c.BeforeOpen = bind(&Events::beforeOpen);
    c.AfterOpen = bind(&Events::afterOpen);
    c.BeforeClose = bind(&Events::beforeClose);
    // The handler runs first and can still see the client's parameters; they are then cleared so
    // that the next opening does not start with old values.
    c.AfterClose = [this](data::DataSet&) {
        events_->afterClose(*this);
        client_->Params().Clear();
    };
    c.BeforeScroll = bind(&Events::beforeScroll);
    c.AfterScroll = bind(&Events::afterScroll);
    c.BeforeRefresh = bind(&Events::beforeRefresh);
    c.AfterRefresh = bind(&Events::afterRefresh);
    c.BeforeInsert = bind(&Events::beforeInsert);
    c.AfterInsert = bind(&Events::afterInsert);
    c.BeforeEdit = bind(&Events::beforeEdit);
    c.AfterEdit = bind(&Events::afterEdit);
    c.BeforeDelete = bind(&Events::beforeDelete);
    c.AfterDelete = bind(&Events::afterDelete);
    c.BeforePost = bind(&Events::beforePost);
    c.AfterPost = bind(&Events::afterPost);
    c.BeforeCancel = bind(&Events::beforeCancel);
    c.AfterCancel = bind(&Events::afterCancel);
    c.OnNewRecord = bind(&Events::newRecord);
    c.OnEditError = [this](data::DataSet&, core::EDatabaseError& e, data::DataAction& a) {
        events_->editError(*this, e, a);
    };
    c.OnDeleteError = [this](data::DataSet&, core::EDatabaseError& e, data::DataAction& a) {
        events_->deleteError(*this, e, a);
    };
    c.OnPostError = [this](data::DataSet&, core::EDatabaseError& e, data::DataAction& a) {
        events_->postError(*this, e, a);
    };
    c.OnReconcileError = [this](data::ClientDataSet& ds, data::EUpdateError& e, data::UpdateKind k,
                                data::ReconcileAction& a) { events_->reconcileError(*this, ds, e, k, a); };
    data::DataSetProvider& p = *provider_;
    p.BeforeUpdateRecord = [this](data::DataSet* source, data::DataSet& delta, data::UpdateKind k, bool& applied) {
        events_->beforeUpdateRecord(*this, source, delta, k, applied);
    };
    p.AfterUpdateRecord = [this](data::DataSet* source, data::DataSet& delta, data::UpdateKind k) {
        events_->afterUpdateRecord(*this, source, delta, k);
    };
    p.OnGetTableName = [this](data::DataSet* source, std::string& table) { events_->getTableName(*this, source, table); };
    p.OnUpdateData = [this](data::DataSet& delta) { events_->updateData(*this, delta); };
    p.OnUpdateError = [this](data::DataSet& delta, data::EUpdateError& e, data::UpdateKind k,
                             data::ResolverResponse& r) {
        // A false result means the handler did not deal with the error. It is only stored here,
        // and apply() raises it once the library has returned; a later error replaces an earlier
        // one.
        if (!events_->updateError(*this, delta, e, k, r)) recordedError_ = std::make_unique<core::Exception>(e.message());
    };
    hookOptional();
}

// Does nothing without a client and skips a missing provider, so it can be called at any stage of
// the stream's life.
void StreamDB::unhookEvents() {
    if (!client_) return;
    data::ClientDataSet& c = *client_;
    c.BeforeOpen = c.AfterOpen = c.BeforeClose = c.AfterClose = nullptr;
    c.BeforeScroll = c.AfterScroll = c.BeforeRefresh = c.AfterRefresh = nullptr;
    c.BeforeInsert = c.AfterInsert = c.BeforeEdit = c.AfterEdit = nullptr;
    c.BeforeDelete = c.AfterDelete = c.BeforePost = c.AfterPost = nullptr;
    c.BeforeCancel = c.AfterCancel = c.OnCalcFields = c.OnNewRecord = nullptr;
    c.OnEditError = c.OnDeleteError = c.OnPostError = nullptr;
    c.OnFilterRecord = nullptr;
    c.OnReconcileError = nullptr;
    if (provider_) {
        provider_->BeforeUpdateRecord = nullptr;
        provider_->AfterUpdateRecord = nullptr;
        provider_->OnGetTableName = nullptr;
        provider_->OnUpdateData = nullptr;
        provider_->OnUpdateError = nullptr;
    }
}

// Allowed only while closed, so a handler is not replaced between the opening and closing events
// of the same rows. With owns set the stream deletes the handler later; a null handler brings the
// default one back.
void StreamDB::setEventsHandler(Events* events, bool owns) {
    if (isActive()) fail("Określanie obiektu do obsługi zdarzeń nie jest możliwe przy otwartym zbiorze danych",
                         "setEventsHandler", __LINE__);
    if (ownsEvents_) delete events_;
    if (events) {
        events_ = events;
        ownsEvents_ = owns;
    } else {
        events_ = new EventsDefault;
        ownsEvents_ = true;
    }
    // The other hooks look up events_ at each call, but whether these two are set depends on the
    // answers of the new handler.
    hookOptional();
}

// --- opening and closing ---------------------------------------------------------------------

void StreamDB::setSQL(const std::string& sqlText, bool prepare) {
    query_->setSQL(sqlText, nullptr);
    // Preparing at once brings errors in the statement out here instead of at the opening.
    if (prepare) query_->prepare();
}

void StreamDB::setQuery(const Query& query, bool prepare) {
    query_->setQuery(query, nullptr);
    if (prepare) query_->prepare();
}

void StreamDB::markKeyFields() {
    // Without key names the provider flags stay as they were delivered.
    if (keyFields_.empty()) return;
    auto store = client_->store();
    for (data::Field* f : client_->FieldList()) {
        const std::string& name = f->FieldName();
        std::size_t at = keyFields_.find(name);
        if (at == std::string::npos) continue;
        std::size_t end = at + name.size();
        if (end != keyFields_.size() && keyFields_[end] != ';') continue;
        f->SetProviderFlags(f->GetProviderFlags() | data::pfInKey);
        // The resolver reads the flags of the rows' columns.
        if (store) {
            int c = store->columnIndex(name);
            if (c >= 0) store->defs()[std::size_t(c)].providerFlags |= data::pfInKey;
        }
    }
}

// Opening an open stream closes it first, which drops edits that were not applied. A packetSize of
// -1 reads all the rows at once; a positive one reads that many at a time.
void StreamDB::open(int packetSize) {
    ControlsOff off(*client_);
    close();
    // Must follow close(), which removes the hooks, and come before Open, so that the handler gets
    // the opening events.
    hookEvents();
    // Asked before prepare and the guards, which may start a transaction themselves. If one is
    // active already and the stream is not set to commit always, the result is false and the
    // caller keeps control of the commit.
    commitOnClose_ = alwaysCommitOnClose_ || !query_->inTransaction();
    try {
        query_->prepare();
        client_->SetPacketRecords(packetSize);
        if (packetSize == -1) {
            TransactionMan<QueryDB> guard(*query_, 'D');
            client_->Open();
            guard.commit();
        } else {
            // Rows beyond the first packet are fetched later, after this guard is gone, so it is
            // made with other arguments than the one for a complete read.
            TransactionMan<QueryDB> guard(*query_, 'N', true);
            client_->Open();
            guard.commit();
        }
        // The fields are known only once the client is open, so the keys are marked last.
        markKeyFields();
    } catch (const VKException&) {
        // An error of this kind already has its own title and source, so it is passed on without a
        // second wrapping.
        throw;
    } catch (const core::Exception& e) {
        failWith("Błąd podczas otwierania zbioru danych", "open", __LINE__, e);
    }
}

// Shows rows handed in by the caller: the query is not run, so no guard is needed and
// commitOnClose_ is not set.
void StreamDB::openRows(std::shared_ptr<data::RowStore> rows) {
    ControlsOff off(*client_);
    close();
    hookEvents();
    try {
        client_->OpenRows(std::move(rows));
        markKeyFields();
    } catch (const VKException&) {
        throw;
    } catch (const core::Exception& e) {
        failWith("Błąd podczas otwierania zbioru danych", "openRows", __LINE__, e);
    }
}

void StreamDB::openSQL(const std::string& sqlText, int packetSize) {
    query_->setSQL(sqlText, nullptr);
    open(packetSize);
}

void StreamDB::openQuery(const Query& query, int packetSize, bool countCheck) {
    if (packetSize > 0 && countCheck) {
        int n = ManagerDB::instance().getRecordCount(query);
        // With a packet size of 100 and 40 rows, everything fits in one packet and the size
        // becomes -1, a complete read. With 500 rows it stays 100. The count costs an extra query,
        // so it is skipped unless countCheck is set and the size is positive.
        if (packetSize >= n) packetSize = -1;
    }
    query_->setQuery(query, nullptr);
    open(packetSize);
}

// Safe to repeat: the client is closed and the commit made only when the stream is open. The
// client closes before the commit, because it reads through the query's transaction.
void StreamDB::close() {
    if (client_->Active()) {
        client_->Close();
        if (commitOnClose_) {
            query_->commit();
            commitOnClose_ = false;
        }
    }
    // Comes after Close, so the handler still receives the closing events.
    unhookEvents();
    changed_ = false;
}

// --- editing ---------------------------------------------------------------------------------

void StreamDB::edit() {
    // The checks go from closed to empty to already editing, so the message names the first
    // obstacle. Editing changes only the cached row; the database is untouched until the changes
    // are applied.
    if (!isActive()) fail("Próba edycji zamkniętego zbioru danych", "edit", __LINE__);
    if (client_->IsEmpty()) fail("Próba wprowadzenia w tryb edycji pustego zbioru danych", "edit", __LINE__);
    if (isEditing()) fail("Zbiór danych jest już w trybie edycji", "edit", __LINE__);
    try {
        client_->Edit();
    } catch (const core::Exception& e) {
        failWith("Błąd podczas wprowadzenia rekordu w tryb edycji", "edit", __LINE__, e);
    }
}

void StreamDB::append() {
    // Unlike edit, an empty dataset is accepted, since the new record needs no existing one.
    if (!isActive()) fail("Próba edycji zamkniętego zbioru danych", "append", __LINE__);
    if (isEditing()) fail("Zbiór danych jest już w trybie edycji", "append", __LINE__);
    try {
        client_->Append();
    } catch (const core::Exception& e) {
        failWith("Błąd podczas dodawania nowego rekordu", "append", __LINE__, e);
    }
}

// Differs from append in the place of the new record: at the current position instead of the end.
void StreamDB::insert() {
    if (!isActive()) fail("Próba edycji zamkniętego zbioru danych", "insert", __LINE__);
    if (isEditing()) fail("Zbiór danych jest już w trybie edycji", "insert", __LINE__);
    try {
        client_->Insert();
    } catch (const core::Exception& e) {
        failWith("Błąd podczas dodawania nowego rekordu", "insert", __LINE__, e);
    }
}

void StreamDB::erase() {
    if (!isActive()) fail("Próba usunięcia rekordu z zamkniętego zbioru danych", "erase", __LINE__);
    if (client_->IsEmpty()) fail("Próba usunięcia rekordu z pustego zbioru danych", "erase", __LINE__);
    // A record being edited must be posted or cancelled first.
    if (isEditing()) fail("Zbiór danych jest w trybie edycji (usunięcie nie jest możliwe)", "erase", __LINE__);
    try {
        client_->Delete();
        // The row is gone from the cache only, so the deletion still counts as unsaved.
        changed_ = true;
    } catch (const core::Exception& e) {
        failWith("Błąd podczas usuwania rekordu", "erase", __LINE__, e);
    }
}

void StreamDB::post() {
    // Nothing to post is no error, which lets apply() call this without a check.
    if (!isEditing()) return;
    try {
        client_->Post();
        changed_ = true;
    } catch (const core::Exception& e) {
        failWith("Błąd podczas zapisywania wprowadzonych zmian", "post", __LINE__, e);
    }
}

void StreamDB::cancel() {
    if (!isEditing()) return;
    try {
        client_->Cancel();
        // Counted anew, because cancelling drops only the edit in progress. With two posted
        // changes and a third one cancelled, ChangeCount is 2 and the stream remains modified.
        changed_ = client_->ChangeCount() > 0;
    } catch (const core::Exception& e) {
        failWith("Błąd podczas wycofywania wprowadzonych zmian", "cancel", __LINE__, e);
    }
}

void StreamDB::applyUpdates() { apply(true); }

// Keeps the change log when the writes happen in a caller's transaction, so they can be repeated
// if that is rolled back. After a successful commit the caller clears the log with mergeChanges().
void StreamDB::applyUpdatesKept() { apply(false); }

void StreamDB::mergeChanges() {
    if (!isActive()) return;
    // Makes the cached changes part of the base rows without writing anything to the database, so
    // call it only when they are already stored.
    client_->MergeChangeLog();
    changed_ = false;
}

void StreamDB::apply(bool merge) {
    if (!isActive())
        fail("Utrwalenie zmian w bazie danych nie jest możliwe - zbiór danych jest zamknięty", "applyUpdates",
             __LINE__);
    // A record still being edited is posted first, otherwise its values would be missing from the
    // change log.
    post();
    // Removes an error left from an earlier apply, which would otherwise be raised again.
    recordedError_.reset();
    TransactionMan<QueryDB> guard(*query_, 'D');
    // The 0 allows no errors, so the first refused record stops the apply. Refusals arrive through
    // the OnUpdateError hook and the returned count, not necessarily as an exception.
    const int refused = client_->ApplyUpdates(0, merge);
    if (!recordedError_ && refused > 0) {
        // A handler took the error, yet the apply stopped and wrote nothing: that is no success.
        const auto& errors = client_->LastApplyErrors();
        recordedError_ = std::make_unique<core::Exception>(errors.empty() ? std::string("Zmiany nie zostały zapisane")
                                                                          : errors.front());
    }
    // Raised before guard.commit(), so a failed apply is not committed and the cached changes are
    // kept.
    if (recordedError_)
        failWith("Błąd podczas utrwalania zmian w bazie danych", "applyUpdates", __LINE__, *recordedError_);
    // Changes kept for a caller's transaction: written in one this apply began are done.
    const bool ownCommit = guard.owns();
    // Who owns the transaction was asked above, while the guard was still open.
    guard.commit();
    // In a caller's transaction the log has to stay, because the writes can still be undone. If
    // the guard began the transaction, they are final after the commit and the log can go.
    if (!merge && ownCommit) client_->MergeChangeLog();
    // Rows a handler chose to skip keep their cached change.
    changed_ = client_->ChangeCount() > 0;
}

void StreamDB::cancelUpdates() {
    if (!isActive()) return;
    // Drops all changes since the last merge or opening, posted ones included.
    client_->CancelUpdates();
    changed_ = false;
}

void StreamDB::refresh() {
    if (!isActive())
        fail("Ponowne odczytanie danych nie jest możliwe - zbiór danych jest zamknięty", "refresh", __LINE__);
    if (isEditing())
        fail("Ponowne odczytanie danych nie jest możliwe - zbiór danych jest w trybie edycji", "refresh", __LINE__);
    // Reading again would replace the cached rows, so unsaved changes have to be applied or
    // cancelled first.
    if (changed_)
        fail("Ponowne odczytanie danych nie jest możliwe - zbiór danych ma niezapisane zmiany", "refresh", __LINE__);
    try {
        ControlsOff off(*client_);
        // Made inside the try block, so an error from starting the transaction is wrapped as well.
        TransactionMan<QueryDB> guard(*query_, 'D', true);
        client_->Refresh();
        guard.commit();
    } catch (const core::Exception& e) {
        failWith("Błąd poczas ponownego odczytania danych", "refresh", __LINE__, e);
    }
}

// --- access ----------------------------------------------------------------------------------

data::Field& StreamDB::fieldByName(const std::string& name) { return client_->FieldByName(name); }
data::Field* StreamDB::findField(const std::string& name) { return client_->FindField(name); }
// Parameters belong to the query while fields belong to the client, so a new value has no effect
// on the cached rows until the stream is opened again.
data::Param& StreamDB::paramByName(const std::string& name) { return query_->paramByName(name); }

// The search runs over the client's rows. Finding no match gives false; only a library error
// raises.
bool StreamDB::locate(const std::string& keyFields, const core::Variant& values, unsigned options) {
    try {
        return client_->Locate(keyFields, values, options);
    } catch (const core::Exception& e) {
        failWith("Błąd podczas wyszukiwania rekordu spełniającego zadane warunki", "locate", __LINE__, e);
    }
}

// The moves go straight to the client, so its exceptions come through without the stream's title
// or SQL text.
void StreamDB::first() { client_->First(); }
void StreamDB::last() { client_->Last(); }
void StreamDB::prior() { client_->Prior(); }
void StreamDB::next() { client_->Next(); }

std::string StreamDB::filterText() const { return client_->Filter(); }

void StreamDB::setFiltered(bool filtered) {
    try {
        client_->SetFiltered(filtered);
    } catch (const core::Exception& e) {
        failWith("Błąd poczas włączenia filtra danych", "setFiltered", __LINE__, e);
    }
}

void StreamDB::setFilter(const std::string& filter, bool activate) {
    const std::string text = core::Trim(filter);
    try {
        // The same text again leaves the filter and its on/off state untouched, whatever activate
        // says; use setFiltered to switch it. A text of blanks trims to an empty one, which
        // removes the filter and turns filtering off.
        if (text != client_->Filter()) {
            client_->SetFilter(text);
            client_->SetFiltered(!text.empty() && activate);
        }
    } catch (const core::Exception& e) {
        failWith("Błąd poczas określania warunku filtrującego dane (filtr: '" + text + "')", "setFilter", __LINE__, e);
    }
}

void StreamDB::setIndexFieldNames(const std::string& names) {
    const std::string text = core::Trim(names);
    try {
        // Compared without regard to case, so "name" after "NAME" does not make the client build
        // the same order again.
        if (core::AnsiUpperCase(text) != core::AnsiUpperCase(client_->IndexFieldNames()))
            client_->SetIndexFieldNames(text);
    } catch (const core::Exception& e) {
        failWith("Błąd poczas określanie warunku indeksującego dane (wyrażenie: '" + text + "')",
                 "setIndexFieldNames", __LINE__, e);
    }
}

// The source gets the client dataset, not the query, so attached controls show the cached rows
// with their unsaved edits.
void StreamDB::attachDataSource(data::DataSource& source) { source.SetDataSet(client_.get()); }

data::ClientDataSet& StreamDB::dataSet() { return *client_; }

}  // namespace mng
