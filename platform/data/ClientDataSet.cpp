/*
 * Gives a dataset its rows from a RowStore and manages the changes made to them. The store comes
 * from a master's nested field, a cloned dataset, rows prepared in memory or a provider, and
 * openData tries them in that order. A nested dataset shares its master's child store and follows
 * the master through MasterLink. Applying, cancelling and merging changes go to the topmost
 * master, found by root.
 */
#include "data/ClientDataSet.h"

#include "core/Text.h"
#include "data/DataLink.h"
#include "data/DataSetProvider.h"

namespace data {

// Follows the master of a nested dataset: opens and closes with it, shows the rows of
// its current row.
class ClientDataSet::MasterLink : public DataLink {
public:
    explicit MasterLink(ClientDataSet& detail) : detail_(detail) {}
    void activeChanged(bool active) override
    {
        if (active) {
            // The field is looked up by name at each activation and forgotten on closing, so no
            // pointer to a field of a closed master is kept. If the master has no such field, the
            // detail stays closed.
            detail_.dataSetField_ = detail_.master_->FindField(detail_.nestedName_);
            if (detail_.dataSetField_)
                detail_.Open();
        } else {
            detail_.Close();
            detail_.dataSetField_ = nullptr;
        }
    }
    void recordChanged(Field* field) override
    {
        // A null field means the whole record changed. A change in a single field does not alter
        // which detail rows belong to it, so it is ignored.
        if (!field)
            moved();
    }
    void dataSetChanged() override { moved(); }
    void dataSetDestroyed(DataSet&) override
    {
        // With master_ null, the destructor and SetDataSetField do not try to remove the link from
        // a master that is gone.
        detail_.master_ = nullptr;
        detail_.dataSetField_ = nullptr;
    }

private:
    void moved()
    {
        if (!detail_.Active())
            return;
        RowId r = detail_.masterRow();
        // While browsing, a notification for the row already shown needs no rebuild.
        if (r == shown_ && detail_.state_ == DataSetState::dsBrowse)
            return;
        shown_ = r;
        // A pending detail row is posted only when the master has really left the row it belongs
        // to; a notification about the same master row must not end the typing. This happens
        // before the view is rebuilt for the new row.
        if (detail_.State() == DataSetState::dsEdit || detail_.State() == DataSetState::dsInsert) {
            // Leaving the master row posts what was typed into its detail.
            if (r != detail_.editingMaster_)
                detail_.CheckBrowseMode();
        }
        detail_.rebuildView(false);
        detail_.notifyDataSetChanged();
        detail_.notifyRecordChanged(nullptr);
    }
    ClientDataSet& detail_;
    RowId shown_ = kNoRow;
};

ClientDataSet::ClientDataSet(std::string name) : DataSet(std::move(name)) {}

ClientDataSet::~ClientDataSet()
{
    // The link belongs to this object while the master holds a plain pointer to it, so it must be
    // detached before it is destroyed.
    if (master_ && masterLink_)
        master_->RemoveDataLink(masterLink_.get());
}

std::vector<FieldDef> ClientDataSet::definitions() const
{
    // Explicit definitions win. Otherwise they are derived from the data fields, leaving out the
    // other field kinds and nested datasets, which do not become columns.
    if (!fieldDefs_.empty())
        return fieldDefs_;
    std::vector<FieldDef> defs;
    for (auto& f : fields_) {
        if (f->Kind() != FieldKind::fkData || f->DataType() == FieldType::ftDataSet)
            continue;
        FieldDef d;
        d.name = f->FieldName();
        d.type = f->DataType();
        d.size = f->Size();
        d.required = f->Required();
        defs.push_back(d);
    }
    return defs;
}

void ClientDataSet::CreateDataSet()
{
    Close();
    std::vector<FieldDef> defs = definitions();
    if (defs.empty())
        throw core::EDatabaseError((Name().empty() ? std::string("Zbiór danych") : Name()) + ": brak definicji pól");
    for (const FieldDef& d : defs)
        if (d.type == FieldType::ftString && d.size <= 0)
            throw core::EDatabaseError("Pole '" + d.name + "' musi mieć określony rozmiar");
    // The new store waits in pendingStore_ until openData takes it. If opening fails it is
    // dropped, or a later Open would use it instead of the provider.
    pendingStore_ = std::make_shared<RowStore>(defs, Name());
    try {
        Open();
    } catch (...) {
        pendingStore_.reset();
        throw;
    }
}

void ClientDataSet::OpenRows(std::shared_ptr<RowStore> rows)
{
    if (!rows)
        throw core::EDatabaseError((Name().empty() ? std::string("Zbiór danych") : Name()) + ": brak wierszy");
    // openData looks at the master and the clone source before pendingStore_, so rows given to
    // such a dataset would never be used.
    if (master_ || isClone_)
        throw core::EDatabaseError((Name().empty() ? std::string("Zbiór danych") : Name()) +
                                   ": kopia kursora i zbiór zagnieżdżony mają wiersze swojego źródła");
    Close();
    pendingStore_ = std::move(rows);
    try {
        Open();
    } catch (...) {
        pendingStore_.reset();
        throw;
    }
}

void ClientDataSet::openData()
{
    if (master_) {
        dataSetField_ = master_->Active() ? master_->FindField(nestedName_) : nullptr;
        if (!master_->Active() || !dataSetField_ || dataSetField_->storeIndex() < 0)
            throw core::EDatabaseError(Name() + ": zbiór nadrzędny jest zamknięty");
        // One child store holds the detail rows of all master rows; the view narrows them to the
        // current one.
        store_ = master_->store_->children().at(std::size_t(dataSetField_->storeIndex()));
        fieldDefs_ = store_->defs();
        return;
    }
    if (isClone_) {
        // The clone keeps only a weak reference while closed, so it does not keep the source's
        // rows alive. Once they are released, lock gives null and opening fails.
        store_ = cloneStore_.lock();
        if (!store_)
            throw core::EDatabaseError((Name().empty() ? std::string("Kopia kursora") : Name()) + ": dane źródłowe już nie istnieją");
        fieldDefs_ = store_->defs();
        return;
    }
    if (pendingStore_) {
        // The move empties pendingStore_, so prepared rows serve a single opening.
        store_ = std::move(pendingStore_);
        fieldDefs_ = store_->defs();
        return;
    }
    if (!provider_)
        throw core::EDatabaseError((Name().empty() ? std::string("Zbiór danych") : Name()) + ": brak dostawcy danych");
    store_ = provider_->openData(params_, packetRecords_);
    fieldDefs_ = store_->defs();
}

void ClientDataSet::closeData()
{
    // Nested datasets and clones read a store opened by another dataset, so they must not close
    // the provider.
    if (provider_ && !master_ && !isClone_)
        provider_->closeData();
}

bool ClientDataSet::fetchMore()
{
    if (master_ || isClone_ || !provider_ || !fetchOnDemand_ || !provider_->hasMore())
        return false;
    // True only when rows really arrived, which lets loops such as the one in Refresh end. Unlike
    // GetNextPacket, this path also requires fetchOnDemand_.
    return provider_->fetchPacket(packetRecords_ > 0 ? packetRecords_ : -1) > 0;
}

int ClientDataSet::GetNextPacket()
{
    checkActive();
    if (master_ || isClone_ || !provider_ || !provider_->hasMore())
        return 0;
    return provider_->fetchPacket(packetRecords_ > 0 ? packetRecords_ : -1);
}

void ClientDataSet::EmptyDataSet()
{
    checkActive();
    Cancel();
    // Clearing the shared child store would also delete the details of other master rows, so only
    // the rows in view are removed. The list is copied first because removing rows may change
    // view_ during the loop.
    if (master_) {
        std::vector<RowId> rows = view_;
        for (RowId id : rows)
            store_->remove(id, false);
        return;
    }
    store_->clear();
}

RowId ClientDataSet::masterRow() const
{
    // A master row still being inserted is not stored yet, so it has no id and no detail rows.
    if (!master_ || master_->State() == DataSetState::dsInsert)
        return kNoRow;
    return master_->currentRow();
}

void ClientDataSet::prepareNewRow(std::vector<core::Variant>& values)
{
    if (!master_)
        return;
    // A detail row needs its master row stored first.
    if (master_->State() == DataSetState::dsInsert)
        master_->Post();
    RowId m = master_->currentRow();
    if (m == kNoRow)
        throw core::EDatabaseError(Name() + ": brak rekordu nadrzędnego");
    // storeInsert later uses this id as the parent, whatever row the master is on by then.
    editingMaster_ = m;
    // The linking columns are filled from the master's current values, after its Post, so values
    // set while posting are included. A link whose parent column has no matching data field gets
    // Null.
    for (const RowStore::Link& l : store_->links()) {
        core::Variant v;
        for (auto& f : master_->fields_)
            if (f->Kind() == FieldKind::fkData && f->storeIndex() == l.parentColumn && f->DataType() != FieldType::ftDataSet)
                v = f->Value();
        values[std::size_t(l.childColumn)] = v;
    }
    // The view may still show the previous master's rows when the master was just posted.
    if (view_.empty() || store_->parent(view_.front()) != m)
        rebuildView(false);
}

RowId ClientDataSet::storeInsert(const std::vector<core::Variant>& values, RowId before)
{
    // A nested row belongs to the master row it was begun under, even when the master
    // has moved on meanwhile (moving the master posts the pending detail row).
    if (master_)
        return store_->insert(values, before, editingMaster_, logChanges_);
    return DataSet::storeInsert(values, before);
}

ClientDataSet& ClientDataSet::root()
{
    ClientDataSet* c = this;
    while (c->master_)
        c = c->master_;
    return *c;
}

int ClientDataSet::ChangeCount() const
{
    if (!store_)
        return 0;
    // A nested dataset counts the log of the whole child store, not just the rows under the
    // current master row.
    if (master_)
        return int(store_->changeLog().size());
    return int(store_->changeCount());
}

int ClientDataSet::ApplyUpdates(int maxErrors, bool merge)
{
    checkActive();
    // The pending edit of this dataset is settled before the call moves on to the root, which does
    // the same for its own.
    CheckBrowseMode();
    ClientDataSet& r = root();
    if (&r != this)
        return r.ApplyUpdates(maxErrors, merge);
    lastErrors_.clear();
    // A clone without a provider of its own sends its changes through the one of its source.
    DataSetProvider* p = provider_ ? provider_ : (isClone_ ? cloneProvider_ : nullptr);
    if (!p)
        throw core::EDatabaseError((Name().empty() ? std::string("Zbiór danych") : Name()) + ": brak dostawcy danych");
    // Without changes neither event runs and lastErrors_ stays empty.
    if (ChangeCount() == 0)
        return 0;
    runNotify(BeforeApplyUpdates);
    std::vector<EUpdateError> errors;
    int count = p->applyUpdates(*this, maxErrors, errors, merge);
    // Errors are handled after the provider has finished, so the answers do not alter count. The
    // default is to skip; raCancel undoes the change of that row. raAbort ends the loop: with
    // three errors and an abort at the second, lastErrors_ holds two messages.
    for (EUpdateError& e : errors) {
        lastErrors_.push_back(e.message());
        ReconcileAction action = ReconcileAction::raSkip;
        if (OnReconcileError)
            OnReconcileError(*this, e, e.Kind(), action);
        if (action == ReconcileAction::raCancel && e.store())
            e.store()->undoChange(e.row());
        if (action == ReconcileAction::raAbort)
            break;
    }
    runNotify(AfterApplyUpdates);
    return count;
}

void ClientDataSet::CancelUpdates()
{
    checkActive();
    Cancel();
    ClientDataSet& r = root();
    // Called on a detail, this cancels the changes of the topmost dataset, not only those of the
    // detail.
    if (&r != this) {
        r.CancelUpdates();
        return;
    }
    store_->undoAll();
}

void ClientDataSet::RevertRecord()
{
    checkActive();
    Cancel();
    // Read after Cancel, so it is the row the cursor stands on once a pending edit has been
    // dropped.
    RowId id = currentRow();
    if (id != kNoRow)
        store_->undoChange(id);
}

void ClientDataSet::MergeChangeLog()
{
    checkActive();
    root().store_->mergeAll();
}

void ClientDataSet::Refresh()
{
    checkActive();
    if (State() == DataSetState::dsEdit || State() == DataSetState::dsInsert)
        throw core::EDatabaseError("Nie można odświeżyć danych w trybie edycji");
    // The store is about to be replaced, and unsent changes live only in its log.
    if (ChangeCount() > 0)
        throw core::EDatabaseError("Przed odświeżeniem danych trzeba zapisać albo wycofać zmiany");
    if (master_ || isClone_ || !provider_)
        throw core::EDatabaseError((Name().empty() ? std::string("Zbiór danych") : Name()) + ": brak dostawcy danych");
    runNotify(BeforeRefresh);
    // The position is remembered by number, not by key, so the cursor may stand on another record
    // when rows were added or removed before it.
    int recNo = RecNo();
    provider_->closeData();
    std::shared_ptr<RowStore> fresh = provider_->openData(params_, packetRecords_);
    // Checked before setStore, so a different number of fields leaves the current store in place.
    // Only the number is compared.
    if (fresh->defs().size() != store_->defs().size())
        throw core::EDatabaseError(Name() + ": po odświeżeniu zmienił się układ pól");
    // Nested datasets keep their fields: they are pointed at the new child stores.
    setStore(fresh);
    rebuildView(false);
    // Packets are read until the old position exists again: for record 120 with packets of 50 and
    // no filter, the view grows from 50 to 100 to 150. It stops early when no more rows come.
    while (recNo > int(view_.size()) && fetchMore()) {}
    if (recNo >= 1 && recNo <= int(view_.size())) {
        pos_ = recNo - 1;
        bof_ = eof_ = false;
    }
    calcValid_ = false;
    notifyDataSetChanged();
    notifyRecordChanged(nullptr);
    runNotify(AfterRefresh);
}

void ClientDataSet::CloneCursor(ClientDataSet& source, bool reset, bool keepSettings)
{
    if (!source.Active())
        throw core::EDatabaseError(source.Name() + ": zbiór danych jest zamknięty");
    Close();
    // Without either flag the source's settings are copied. keepSettings alone leaves this
    // dataset's own, and reset clears filter and index order even when keepSettings is also set.
    if (!reset && !keepSettings)
        copySettingsFrom(source);
    if (reset) {
        SetFilter({});
        SetFiltered(false);
        SetIndexFieldNames({});
    }
    isClone_ = true;
    // Both datasets work on the same RowStore, so a row changed through one is changed for the
    // other.
    cloneStore_ = source.store_;
    cloneProvider_ = source.provider_ ? source.provider_ : source.cloneProvider_;
    logChanges_ = source.logChanges_;
    try {
        Open();
    } catch (...) {
        // After a failed opening the dataset is no longer a clone, so a later Open uses its own
        // source again.
        isClone_ = false;
        throw;
    }
}

void ClientDataSet::SetDataSetField(Field* field)
{
    // The old master is released before the new field is examined, so a rejected field leaves the
    // dataset closed and without a master. A null field ends the link in the same way, but without
    // an error.
    Close();
    if (master_ && masterLink_)
        master_->RemoveDataLink(masterLink_.get());
    master_ = nullptr;
    dataSetField_ = nullptr;
    if (!field)
        return;
    if (field->DataType() != FieldType::ftDataSet)
        throw core::EDatabaseError("Pole '" + field->FieldName() + "' nie jest polem zbioru zagnieżdżonego");
    // The master must be a ClientDataSet because openData takes the rows from the child stores of
    // its RowStore.
    auto* m = dynamic_cast<ClientDataSet*>(&field->GetDataSet());
    if (!m)
        throw core::EDatabaseError("Pole '" + field->FieldName() + "' nie należy do zbioru klienta");
    master_ = m;
    dataSetField_ = field;
    nestedName_ = field->FieldName();
    // The link is created once and reused for later masters.
    if (!masterLink_)
        masterLink_ = std::make_unique<MasterLink>(*this);
    master_->AddDataLink(masterLink_.get(), true);
    if (master_->Active())
        Open();
}

} // namespace data
