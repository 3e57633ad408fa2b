/*
 * Feeds a client's row stores from a source query and its linked detail queries, and writes the
 * client's logged changes back as SQL. Opening builds a tree of levels, one query and one store
 * each, and packets of master rows are then pulled with their details. Closing the queries keeps
 * the tree, so a later apply can still walk the same stores. Applying runs inside one transaction
 * or savepoint: each changed row is shown to handlers through a Delta, turned into a statement and
 * executed, and merged into the store only after the commit or release.
 */
#include "data/DataSetProvider.h"

#include "core/Text.h"
#include "data/DataLink.h"
#include "data/DataSource.h"
#include "data/Query.h"
#include "sql/Database.h"
#include "sql/EIBInterBaseError.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <algorithm>

namespace data {

namespace {

// Two nulls count as equal and a null differs from any value, so null against 0 is a change.
// sameAs is asked only when both sides hold a value.
bool differs(const core::Variant& a, const core::Variant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() != b.isNull();
    return !a.sameAs(b);
}

// A status other than inserted or deleted is reported as a modification.
UpdateKind updateKindOf(UpdateStatus s)
{
    switch (s) {
    case UpdateStatus::usInserted: return UpdateKind::ukInsert;
    case UpdateStatus::usDeleted: return UpdateKind::ukDelete;
    default: return UpdateKind::ukModify;
    }
}

} // namespace

// One node of the master-detail tree. The query is borrowed and gets closed through this pointer,
// so it has to outlive the tree. The store is shared with the client. The table name is looked up
// on the first apply and kept, with tableKnown marking that it was asked for.
struct DataSetProvider::Level {
    Query* query = nullptr;
    std::shared_ptr<RowStore> store;
    std::vector<std::unique_ptr<Level>> kids;
    std::string table;
    bool tableKnown = false;
};

// The row being resolved, seen as a dataset: old and new values, the update kind, and
// provider flags that a handler may change for this row only. Edits go straight into
// the client's row, without being logged as a change.
class DataSetProvider::Delta : public DataSet {
public:
    Delta(std::shared_ptr<RowStore> s, const std::string& name) : DataSet(name), src_(std::move(s))
    {
        // The view here is the list given to showRows, not the usual selection of a store's rows.
        customView_ = true;
    }
    // Replaces the rows shown: the first call opens the dataset, later ones rebuild the view
    // without keeping the position. Provider flags go back to the store's definitions each time,
    // so flags a handler set for one row do not leak into the next.
    void showRows(std::vector<RowId> ids)
    {
        rows_ = std::move(ids);
        if (!Active())
            Open();
        else
            rebuildView(false);
        for (auto& f : fields_)
            if (f->storeIndex() >= 0 && f->DataType() != FieldType::ftDataSet)
                f->SetProviderFlags(store_->defs()[std::size_t(f->storeIndex())].providerFlags);
    }
    bool CanModify() const override { return true; }

protected:
    // Takes the client's own store rather than a copy, so what a handler posts here is what the
    // SQL is later built from.
    void openData() override
    {
        store_ = src_;
        fieldDefs_ = store_->defs();
    }
    const std::vector<RowId>* viewSource() const override { return &rows_; }
    bool includeRow(RowId id) const override { return !store_->isGone(id); }
    // Compares column by column and writes just the differences. The final false keeps the write
    // out of the change log; otherwise applying a row would itself produce new changes to apply.
    void storeUpdate(RowId id, const std::vector<core::Variant>& values) override
    {
        std::vector<core::Variant> cur = store_->values(id);
        for (std::size_t c = 0; c < values.size(); ++c)
            if (differs(values[c], cur[c]))
                store_->setValue(id, int(c), values[c], false);
    }
    RowId storeInsert(const std::vector<core::Variant>&, RowId) override
    {
        throw core::EDatabaseError("Do zbioru zmian nie można dodawać wierszy");
    }
    void storeRemove(RowId) override { throw core::EDatabaseError("Ze zbioru zmian nie można usuwać wierszy"); }

private:
    std::shared_ptr<RowStore> src_;
    std::vector<RowId> rows_;
};

DataSetProvider::DataSetProvider(std::string name) : name_(std::move(name)) {}

DataSetProvider::~DataSetProvider()
{
    // An exception leaving a destructor would end the program, so a failing close is swallowed.
    try {
        closeData();
    } catch (...) {
    }
}

void DataSetProvider::SetDataSet(Query* query)
{
    // Closes the old queries while the tree still points to them. The tree is dropped afterwards
    // because its stores and table names belong to the previous query.
    closeData();
    query_ = query;
    root_.reset();
}

// Copies the store's column definitions and lays the flags of the query's live data fields over
// them. The query has to be open already, as its store is read here.
std::vector<FieldDef> DataSetProvider::sourceDefs(Query& q)
{
    // The query's fields may have been adjusted after it opened (key flags, required).
    std::vector<FieldDef> defs = q.store_->defs();
    for (auto& f : q.fields_) {
        if (f->Kind() != FieldKind::fkData || f->storeIndex() < 0 || f->DataType() == FieldType::ftDataSet)
            continue;
        FieldDef& d = defs[std::size_t(f->storeIndex())];
        d.providerFlags = f->GetProviderFlags();
        d.required = f->Required();
    }
    return defs;
}

// Follows the query's data links to their sources and on to the detail queries, making a child
// level for each detail that is a Query, then recursing into it. Both link lists are copied first,
// so opening a detail cannot disturb the loops. A detail is opened before its definitions are
// read, since they come from its store.
void DataSetProvider::buildLevels(Level& level)
{
    for (DataLink* link : std::vector<DataLink*>(level.query->DataLinks())) {
        DataSource* ds = link->asDataSource();
        if (!ds)
            continue;
        for (DataLink* l2 : std::vector<DataLink*>(ds->Links())) {
            auto* dq = dynamic_cast<Query*>(l2->detailDataSet());
            if (!dq)
                continue;
            if (!dq->Active())
                dq->Open();
            auto kid = std::make_unique<Level>();
            kid->query = dq;
            kid->store = std::make_shared<RowStore>(sourceDefs(*dq), dq->Name());
            // Master and detail are joined by the detail's parameter names: a parameter CUST_ID
            // links the two stores when both have a column of that name. A parameter missing from
            // either side gives no link.
            std::vector<RowStore::Link> links;
            for (int i = 0; i < dq->Params().Count(); ++i) {
                const std::string& n = dq->Params().Items(i).Name();
                int cc = kid->store->columnIndex(n), pc = level.store->columnIndex(n);
                if (cc >= 0 && pc >= 0)
                    links.push_back(RowStore::Link{cc, pc});
            }
            level.store->addChild(kid->store, links);
            buildLevels(*kid);
            level.kids.push_back(std::move(kid));
        }
    }
}

// Restarts the source with the client's parameters and returns the store with its first packet.
// Parameters are matched by name and those the query lacks are ignored. They must be set before
// the cursor opens, and the cursor must be open before the store definitions are taken. A
// packetRecords of 0 or less reads the whole result.
std::shared_ptr<RowStore> DataSetProvider::openData(Params& clientParams, int packetRecords)
{
    if (!query_)
        throw core::EDatabaseError((name_.empty() ? std::string("Dostawca danych") : name_) + ": brak zapytania źródłowego");
    closeData();
    for (int i = 0; i < clientParams.Count(); ++i) {
        const Param& cp = clientParams.Items(i);
        if (Param* p = query_->Params().FindParam(cp.Name()))
            p->SetValue(cp.Value());
    }
    query_->openCursor();
    try {
        root_ = std::make_unique<Level>();
        root_->query = query_;
        root_->store = std::make_shared<RowStore>(sourceDefs(*query_), query_->Name());
        buildLevels(*root_);
        // fetchPacket returns 0 unless this flag and store_ are set, so both come before the first
        // fetch.
        cursorOpen_ = true;
        store_ = root_->store;
        fetchPacket(packetRecords > 0 ? packetRecords : -1);
    } catch (...) {
        closeData();
        throw;
    }
    return root_->store;
}

// Copies the detail rows of the current master row into the child stores under parentRow, depth
// first. The detail queries must already be standing on that master's rows, which fetchPacket
// arranges with showRow and the recursion with SetRecNo.
void DataSetProvider::collectDetails(Level& level, RowId parentRow)
{
    for (auto& kid : level.kids) {
        Query& d = *kid->query;
        if (!d.Active())
            d.Open();
        // The detail is read to its end first, and the row list is copied so that moving the
        // cursor below cannot affect the loop.
        d.fetchAll();
        std::vector<RowId> rows = d.view_;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            RowId cid = kid->store->addFetched(d.store_->values(rows[i]), parentRow);
            if (!kid->kids.empty()) {
                // Record numbers start at 1, so index 1 is record 2. Index 0 needs no move because
                // the cursor is expected on the first row after the fetch. Details without levels
                // of their own skip the moves altogether.
                if (i > 0)
                    d.SetRecNo(int(i) + 1);   // its own details follow the row
                collectDetails(*kid, cid);
            }
        }
    }
}

// Adds up to count master rows, with their details, and returns how many came; a negative count
// reads to the end. With 4 rows left, a count of 10 returns 4 and closes the queries. A count of 4
// also returns 4 but leaves the cursor open, and the next call finds the end and returns 0.
int DataSetProvider::fetchPacket(int count)
{
    std::shared_ptr<RowStore> root = store_.lock();
    if (!root || !cursorOpen_ || !root_)
        return 0;
    int n = 0;
    std::vector<core::Variant> vals;
    while (count < 0 || n < count) {
        if (!query_->fetchRow(vals)) {
            closeData();
            break;
        }
        RowId id = root->addFetched(vals);
        if (!root_->kids.empty()) {
            // Makes the fetched row the query's current one so that the linked details follow it;
            // without this they would still hold the rows of another master.
            query_->showRow(vals);
            collectDetails(*root_, id);
        }
        ++n;
    }
    return n;
}

void DataSetProvider::closeData()
{
    // The tree is left in place: only fetching stops, while the levels stay usable for
    // applyUpdates.
    cursorOpen_ = false;
    if (!root_)
        return;
    // Details first: the master's read transaction ends when it closes.
    std::vector<Level*> all;
    // Lists parents before their children, then closes in reverse. A root with kids A and B is
    // listed root, B, A and closed A, B, root.
    std::vector<Level*> stack{root_.get()};
    while (!stack.empty()) {
        Level* l = stack.back();
        stack.pop_back();
        all.push_back(l);
        for (auto& k : l->kids)
            stack.push_back(k.get());
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->query && (*it)->query->Active())
            (*it)->query->Close();
}

// Writes the logged changes of the client and its detail stores, and returns the number of errors
// counted. A negative maxErrors sets no limit; 0 aborts on the first counted error, 2 on the
// third. An abort undoes the database work of the whole call and merges nothing. Below the limit
// the successful rows are committed, and the failed ones stay in the change log.
int DataSetProvider::applyUpdates(ClientDataSet& client, int maxErrors, std::vector<EUpdateError>& errors, bool merge)
{
    if (!query_ || !query_->GetDatabase() || !query_->GetTransaction())
        throw core::EDatabaseError((name_.empty() ? std::string("Dostawca danych") : name_) + ": brak połączenia z bazą danych");
    // The client's store is not the one this provider built, so the old tree does not describe it.
    // A new tree with just the root level takes its place.
    if (!root_ || root_->store != client.store_) {
        root_ = std::make_unique<Level>();
        root_->query = query_;
        root_->store = client.store_;
    }
    sql::Database& db = *query_->GetDatabase();
    sql::Transaction& tr = *query_->GetTransaction();
    lastStatements_.clear();

    // Breadth first, so a parent comes before its children; the deletion and insertion passes
    // below rely on this order. The outer loop goes by index because the vector grows while it is
    // walked.
    std::vector<Level*> levels{root_.get()};
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (auto& k : levels[i]->kids)
            levels.push_back(k.get());
    for (Level* l : levels) {
        if (l->tableKnown)
            continue;
        std::string t = l->query ? l->query->TableName() : std::string();
        if (OnGetTableName)
            OnGetTableName(l->query, t);
        l->table = core::UpperCase(core::Trim(t));
        l->tableKnown = true;
        if (l->table.empty())
            throw core::EDatabaseError("Nie można ustalić tabeli do zapisania zmian zbioru " + (l->query ? l->query->Name() : std::string()));
    }

    std::vector<std::unique_ptr<Delta>> deltas;
    for (Level* l : levels)
        deltas.push_back(std::make_unique<Delta>(l->store, (l->query ? l->query->Name() : name_) + "_delta"));

    // With no transaction running, this call starts its own and later commits or rolls it back.
    // Inside the caller's transaction it sets a savepoint instead, so a failure undoes just this
    // work and the caller still decides about the rest.
    bool started = !tr.isActive();
    if (started)
        tr.start();
    else
        db.executeImmediate("SAVEPOINT VELMORA_APPLY", &tr);

    int count = 0;
    bool abort = false;
    std::vector<std::pair<RowStore*, RowId>> applied;
    // Statements are kept by their SQL text for the length of this call, so rows changed in the
    // same way share one prepared statement.
    std::map<std::string, std::unique_ptr<sql::Statement>> statements;
    prepared_ = &statements;
    // prepared_ points to the local map above, so it has to be cleared on each way out, exceptions
    // included. Being declared after the map, this guard is destroyed first.
    struct Unset {
        std::map<std::string, std::unique_ptr<sql::Statement>>*& p;
        ~Unset() { p = nullptr; }
    } unset{prepared_};

    // Resolves one row and sorts out its failure. Database errors are handled here; EAbort and
    // other exceptions go to the outer catch, which rolls back and rethrows.
    auto process = [&](std::size_t li, RowId id) {
        Level& L = *levels[li];
        Delta& delta = *deltas[li];
        delta.showRows({id});
        UpdateKind kind = updateKindOf(L.store->status(id));
        try {
            // A handler that sets done has written the row itself: no SQL is built, yet the row
            // still counts as applied.
            bool done = false;
            if (BeforeUpdateRecord)
                BeforeUpdateRecord(L.query, delta, kind, done);
            // A handler may leave the delta in edit. Posting now puts its values into the store,
            // which resolveRow reads next.
            if (delta.State() == DataSetState::dsEdit)
                delta.Post();
            if (!done)
                resolveRow(L, delta, id);
            if (AfterUpdateRecord)
                AfterUpdateRecord(L.query, delta, kind);
            applied.emplace_back(L.store.get(), id);
        } catch (EAbort&) {
            throw;
        } catch (core::EDatabaseError& e) {
            delta.Cancel();
            int code = 0;
            std::string context = lastStatements_.empty() ? std::string() : lastStatements_.back();
            if (auto* ib = dynamic_cast<sql::EIBInterBaseError*>(&e)) {
                code = ib->sqlCode();
                if (!ib->sqlText().empty())
                    context = ib->sqlText();
            }
            EUpdateError ue(e.message(), context, code, kind, id, L.store.get());
            ResolverResponse response = ResolverResponse::rrSkip;
            if (OnUpdateError)
                OnUpdateError(delta, ue, kind, response);
            // An ignored error is neither counted nor reported, but the row is not added to
            // applied either, so it stays in the change log.
            if (response == ResolverResponse::rrIgnore)
                return;
            ++count;
            errors.push_back(ue);
            if (response == ResolverResponse::rrAbort || (maxErrors >= 0 && count > maxErrors))
                abort = true;
        }
    };

    try {
        // This handler sees the master's whole change log at once, before the rows are resolved
        // one by one.
        if (OnUpdateData) {
            deltas[0]->showRows(root_->store->changeLog());
            OnUpdateData(*deltas[0]);
        }
        // Deletions from the deepest level up, so no detail row is left without its
        // master; then inserts and changes from the master down, so details find the
        // master's (possibly new) key.
        for (std::size_t li = levels.size(); li-- > 0 && !abort;) {
            // The log is copied because handlers run inside the loop; the status is asked again
            // for each row as its turn comes.
            std::vector<RowId> log = levels[li]->store->changeLog();
            for (RowId id : log) {
                if (abort)
                    break;
                if (levels[li]->store->status(id) == UpdateStatus::usDeleted)
                    process(li, id);
            }
        }
        for (std::size_t li = 0; li < levels.size() && !abort; ++li) {
            std::vector<RowId> log = levels[li]->store->changeLog();
            for (RowId id : log) {
                if (abort)
                    break;
                if (levels[li]->store->status(id) != UpdateStatus::usDeleted)
                    process(li, id);
            }
        }
        // The cached statements were made on this transaction, so they are released before it
        // ends. The error path does the same.
        statements.clear();
        if (abort) {
            if (started)
                tr.rollback();
            else
                db.executeImmediate("ROLLBACK TO SAVEPOINT VELMORA_APPLY", &tr);
            return count;
        }
        if (started)
            tr.commit();
        else
            db.executeImmediate("RELEASE SAVEPOINT VELMORA_APPLY", &tr);
    } catch (...) {
        // The original exception is what the caller has to see, so a failure of the rollback
        // itself is swallowed.
        statements.clear();
        try {
            if (started)
                tr.rollback();
            else
                db.executeImmediate("ROLLBACK TO SAVEPOINT VELMORA_APPLY", &tr);
        } catch (...) {
        }
        throw;
    }
    if (!merge)
        return count;
    // A store whose every change went through is merged in one sweep (row by row is
    // quadratic in the size of the change log).
    std::map<RowStore*, std::size_t> perStore;
    for (auto& [store, id] : applied)
        ++perStore[store];
    // Decided for each store before merging starts, since merging shrinks the logs being compared.
    // With 500 logged changes and 500 applied the store is merged in one go; with 499 applied,
    // those rows are merged singly and the last one remains logged.
    std::map<RowStore*, bool> whole;
    for (auto& [store, n] : perStore)
        whole[store] = n == store->changeLog().size();
    for (auto& [store, id] : applied)
        if (!whole[store])
            store->mergeChange(id);
    for (auto& [store, all] : whole)
        if (all)
            store->mergeAll();
    return count;
}

// Runs the hand-written statement for the row's status. Returns false when there is none, and the
// caller then generates the SQL instead.
bool DataSetProvider::resolveWithUpdateSQL(Level& L, RowId id)
{
    RowStore& st = *L.store;
    UpdateStatus status = st.status(id);
    const std::string& text = status == UpdateStatus::usInserted ? updateSQL_.insertSQL
                              : status == UpdateStatus::usDeleted ? updateSQL_.deleteSQL
                                                                  : updateSQL_.modifySQL;
    if (text.empty())
        return false;
    std::vector<core::Variant> nv = st.values(id);
    std::vector<core::Variant> ov = st.originalValues(id);
    // A parameter takes the column of its own name with the new value, or with an OLD_ prefix the
    // original one: ID binds the current ID, OLD_ID the ID before the change. The prefix is
    // matched without regard to case. A name that fits no column is an error rather than a silent
    // null.
    auto bind = [&](sql::Statement& stmt) {
        for (std::size_t i = 0; i < stmt.paramCount(); ++i) {
            std::string name = stmt.paramName(i);
            bool old = name.size() > 4 && core::SameText(name.substr(0, 4), "OLD_");
            int c = st.columnIndex(old ? name.substr(4) : name);
            if (c < 0)
                throw core::EDatabaseError("Nieznany parametr " + name + " w poleceniu zapisu zmian");
            stmt.setParam(i, old ? ov[std::size_t(c)] : nv[std::size_t(c)]);
        }
    };
    lastStatements_.push_back(text);
    sql::Statement stmt(*query_->GetDatabase(), *query_->GetTransaction());
    stmt.prepare(text);
    bind(stmt);
    stmt.execute();
    // An update or delete that hits no row means the row is gone or no longer matches its WHERE,
    // so it is reported as a conflict instead of passing as done.
    if (status != UpdateStatus::usInserted && stmt.rowsAffected() == 0)
        throw core::EDatabaseError("Wiersz tabeli " + L.table + " nie został znaleziony albo zmienił go inny użytkownik");
    // Reads back at most one row after an insert or update. Result columns are matched to the
    // store by name, unknown ones are skipped, and differing values are stored without being
    // logged.
    if (status != UpdateStatus::usDeleted && !updateSQL_.refreshSQL.empty()) {
        sql::Statement ref(*query_->GetDatabase(), *query_->GetTransaction());
        ref.prepare(updateSQL_.refreshSQL);
        bind(ref);
        ref.open();
        if (ref.fetch()) {
            for (std::size_t i = 0; i < ref.columnCount(); ++i) {
                int c = st.columnIndex(ref.column(i).name);
                if (c >= 0 && differs(ref.value(i), nv[std::size_t(c)]))
                    st.setValue(id, c, ref.value(i), false);
            }
        }
        ref.close();
    }
    return true;
}

// Generates and runs the INSERT, UPDATE or DELETE for one row. Only the root level may use the
// hand-written statements; details come straight to the generated ones.
void DataSetProvider::resolveRow(Level& L, Delta& delta, RowId id)
{
    if (&L == root_.get() && resolveWithUpdateSQL(L, id))
        return;
    RowStore& st = *L.store;
    const auto& defs = st.defs();
    // If at least one column names this table as its relation, only such columns are written,
    // under their origin names. This keeps joined columns of other tables out of the statement. If
    // none does, every column takes part under its own name.
    bool anyRel = std::any_of(defs.begin(), defs.end(), [&](const FieldDef& d) { return core::SameText(d.relation, L.table); });
    std::vector<int> cols;
    for (std::size_t c = 0; c < defs.size(); ++c)
        if (!anyRel || core::SameText(defs[c].relation, L.table))
            cols.push_back(int(c));
    std::function<std::string(int)> colName = [&](int c) { return anyRel ? defs[std::size_t(c)].origin : defs[std::size_t(c)].name; };
    // Asks the delta's fields first so that flags changed by a handler for this row take effect;
    // the store's definition serves columns without a field.
    std::function<ProviderFlags(int)> flags = [&](int c) -> ProviderFlags {
        for (Field* f : delta.FieldList())
            if (f->storeIndex() == c && f->DataType() != FieldType::ftDataSet)
                return f->GetProviderFlags();
        return defs[std::size_t(c)].providerFlags;
    };
    std::vector<core::Variant> nv = st.values(id);
    std::vector<core::Variant> ov = st.originalValues(id);
    UpdateStatus status = st.status(id);

    std::string sqlText;
    std::vector<std::pair<std::string, core::Variant>> params;
    std::vector<int> returning;
    // Records a value and returns its marker, numbered by position. Changing NAME on a row keyed
    // by ID gives SET NAME = :P0 WHERE ID = :P1. Values stay out of the text, so another row with
    // the same change yields the same text and finds the cached statement.
    auto param = [&](const core::Variant& v) {
        std::string n = "P";
        n += std::to_string(params.size());
        params.emplace_back(n, v);
        std::string marker = ":";
        marker += n;
        return marker;
    };
    // Builds the condition from original values, because the table still holds those even when the
    // key itself was edited. Key columns alone, keys plus changed columns, or the pfInWhere
    // columns are used, depending on the update mode; blobs can enter only as keys.
    auto where = [&]() {
        std::string w;
        for (int c : cols) {
            ProviderFlags f = flags(c);
            bool blob = isBlobType(defs[std::size_t(c)].type);
            bool use = false;
            switch (updateMode_) {
            case UpdateMode::upWhereAll: use = (f & pfInWhere) && !blob; break;
            case UpdateMode::upWhereChanged:
                use = (f & pfInKey) || ((f & pfInWhere) && !blob && differs(nv[std::size_t(c)], ov[std::size_t(c)]));
                break;
            case UpdateMode::upWhereKeyOnly: use = (f & pfInKey) != 0; break;
            }
            if (!use)
                continue;
            if (!w.empty())
                w += " AND ";
            // In SQL a comparison with NULL is not true for any row, so a null original needs IS
            // NULL.
            if (ov[std::size_t(c)].isNull())
                w += colName(c) + " IS NULL";
            else
                w += colName(c) + " = " + param(ov[std::size_t(c)]);
        }
        // Without this check an UPDATE or DELETE lacking a condition would touch the whole table.
        if (w.empty())
            throw core::EDatabaseError("Brak pól identyfikujących wiersz tabeli " + L.table);
        return w;
    };

    if (status == UpdateStatus::usInserted) {
        std::string names, values;
        for (int c : cols) {
            ProviderFlags f = flags(c);
            // A key left null is to be filled in by the database and read back. A row with null ID
            // and a NAME gives INSERT INTO T (NAME) VALUES (:P0) RETURNING ID.
            if ((f & pfInKey) && nv[std::size_t(c)].isNull())
                returning.push_back(c);
            // Null columns are left out of the INSERT rather than sent as NULL, so the table's
            // defaults can apply.
            if (!(f & pfInUpdate) || nv[std::size_t(c)].isNull())
                continue;
            if (!names.empty()) {
                names += ", ";
                values += ", ";
            }
            names += colName(c);
            values += param(nv[std::size_t(c)]);
        }
        if (names.empty())
            throw core::EDatabaseError("Brak wartości do zapisania w tabeli " + L.table);
        sqlText = "INSERT INTO " + L.table + " (" + names + ") VALUES (" + values + ")";
        if (!returning.empty()) {
            sqlText += " RETURNING ";
            for (std::size_t i = 0; i < returning.size(); ++i)
                sqlText += (i ? ", " : "") + colName(returning[i]);
        }
    } else if (status == UpdateStatus::usModified) {
        std::string set;
        for (int c : cols) {
            if (!(flags(c) & pfInUpdate) || !differs(nv[std::size_t(c)], ov[std::size_t(c)]))
                continue;
            if (!set.empty())
                set += ", ";
            set += colName(c) + " = " + param(nv[std::size_t(c)]);
        }
        if (set.empty())
            return;   // nothing of this table changed
        sqlText = "UPDATE " + L.table + " SET " + set;
        sqlText += " WHERE " + where();
    } else if (status == UpdateStatus::usDeleted) {
        sqlText = "DELETE FROM " + L.table + " WHERE " + where();
    } else {
        return;
    }

    lastStatements_.push_back(sqlText);
    std::unique_ptr<sql::Statement> own;
    sql::Statement* cached = nullptr;
    if (prepared_) {
        // A new text creates an empty slot, which is prepared once; later rows with that text only
        // bind new values.
        auto& slot = (*prepared_)[sqlText];
        if (!slot) {
            slot = std::make_unique<sql::Statement>(*query_->GetDatabase(), *query_->GetTransaction());
            slot->prepare(sqlText);
        }
        cached = slot.get();
    } else {
        own = std::make_unique<sql::Statement>(*query_->GetDatabase(), *query_->GetTransaction());
        own->prepare(sqlText);
        cached = own.get();
    }
    sql::Statement& stmt = *cached;
    for (auto& [n, v] : params)
        stmt.setParam(n, v);
    stmt.execute();
    if (status != UpdateStatus::usInserted && stmt.rowsAffected() == 0)
        throw core::EDatabaseError("Wiersz tabeli " + L.table + " nie został znaleziony albo zmienił go inny użytkownik");
    // Returned values come in the order of the returning list. They are stored before refreshRow
    // runs, which needs the new key to find the row.
    for (std::size_t i = 0; i < returning.size(); ++i)
        st.setValue(id, returning[i], stmt.value(i), false);
    if ((options_ & poAutoRefresh) && status != UpdateStatus::usDeleted)
        refreshRow(L, id, cols, colName, flags);
}

void DataSetProvider::refreshRow(Level& L, RowId id, const std::vector<int>& cols,
                                 const std::function<std::string(int)>& colName,
                                 const std::function<ProviderFlags(int)>& flags)
{
    // Defaults and triggers may have set columns the client did not send: read the row
    // back by its key and take what the table holds.
    RowStore& st = *L.store;
    // Read afresh instead of passed in, so that a key just returned by the insert is included.
    std::vector<core::Variant> nv = st.values(id);
    std::string select, where;
    std::vector<std::pair<std::string, core::Variant>> params;
    for (int c : cols) {
        select += (select.empty() ? "" : ", ") + colName(c);
        if (!(flags(c) & pfInKey))
            continue;
        // One null key column is enough to give up quietly; the row has been written and just
        // keeps the client's values.
        if (nv[std::size_t(c)].isNull())
            return;   // no key to find the row by
        std::string n = "K";
        n += std::to_string(params.size());
        // Key values are the new ones, unlike in the UPDATE's condition, because the table already
        // holds the changed row.
        params.emplace_back(n, nv[std::size_t(c)]);
        where += (where.empty() ? "" : " AND ") + colName(c) + " = :" + n;
    }
    if (where.empty() || select.empty())
        return;
    std::string sqlText = "SELECT " + select + " FROM " + L.table + " WHERE " + where;
    sql::Statement stmt(*query_->GetDatabase(), *query_->GetTransaction());
    stmt.prepare(sqlText);
    for (auto& [n, v] : params)
        stmt.setParam(n, v);
    stmt.open();
    if (stmt.fetch()) {
        // The SELECT lists its columns in the order of cols, so result i belongs to column
        // cols[i]. Only differing values are stored, again without logging.
        for (std::size_t i = 0; i < cols.size() && i < stmt.columnCount(); ++i) {
            core::Variant v = stmt.value(i);
            if (differs(v, nv[std::size_t(cols[i])]))
                st.setValue(id, cols[i], v, false);
        }
    }
    stmt.close();
}

} // namespace data
