/*
 * Runs SQL through a prepared statement and feeds the fetched rows to the dataset. openData starts
 * a transaction if none is active, prepares, binds the parameters and opens the cursor; fetchMore
 * then adds one row at a time to the store. After openCursor the caller pulls rows with fetchRow
 * instead and can display one with showRow. UnPrepare puts a prepared select aside in a list
 * shared by the queries, so the same text can run again without preparing, until it has idled too
 * long or DDL is due. A move of the master's record closes and reopens an active detail query.
 */
#include "data/Query.h"

#include "core/Text.h"
#include "data/DataSource.h"
#include "sql/Database.h"
#include "sql/ParamParser.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace data {

namespace {

FieldDef defOf(const sql::ColumnInfo& c)
{
    FieldDef d;
    d.name = c.name;
    d.required = !c.nullable;
    d.relation = c.relation;
    d.origin = c.origin.empty() ? c.name : c.origin;
    switch (c.type) {
    case sql::FieldType::SmallInt: d.type = FieldType::ftSmallint; break;
    case sql::FieldType::Integer: d.type = FieldType::ftInteger; break;
    case sql::FieldType::BigInt: d.type = FieldType::ftLargeint; break;
    case sql::FieldType::Numeric:
        // Up to four decimals stay exact amounts; more would lose digits there.
        d.type = c.scale >= -4 ? FieldType::ftBCD : FieldType::ftFloat;
        // The scale is negative for decimals: -2 gives a BCD field of size 2, while -6 gives a
        // float field of size 6.
        d.size = -c.scale;
        // Widths 2, 4 and 8 give 4, 9 and 18, the decimal digits that an integer of that many
        // bytes can hold in full.
        d.precision = c.size <= 2 ? 4 : c.size <= 4 ? 9 : 18;
        break;
    case sql::FieldType::Float: case sql::FieldType::Double: d.type = FieldType::ftFloat; break;
    case sql::FieldType::Date: d.type = FieldType::ftDate; break;
    case sql::FieldType::Time: d.type = FieldType::ftTime; break;
    case sql::FieldType::Timestamp: d.type = FieldType::ftDateTime; break;
    case sql::FieldType::Char: d.type = FieldType::ftFixedChar; d.size = c.size; break;
    case sql::FieldType::VarChar: d.type = FieldType::ftString; d.size = c.size; break;
    case sql::FieldType::Text: d.type = FieldType::ftMemo; break;
    case sql::FieldType::Blob: d.type = FieldType::ftBlob; break;
    case sql::FieldType::Boolean: d.type = FieldType::ftBoolean; break;
    default: d.type = FieldType::ftString; d.size = c.size; break;
    }
    if (isBlobType(d.type))
        d.providerFlags = pfInUpdate;   // large objects cannot be compared in a WHERE
    return d;
}

// A fetched row written straight into the row store.
class StoreSink final : public sql::ValueSink {
public:
    explicit StoreSink(RowStore& store) : store_(store) {}
    void null(std::size_t c) override { store_.putNull(int(c)); }
    void integer(std::size_t c, int v) override { store_.putInt(int(c), v); }
    void largeInt(std::size_t c, std::int64_t v) override { store_.putInt64(int(c), v); }
    void currency(std::size_t c, core::Currency v) override { store_.putCurrency(int(c), v); }
    void real(std::size_t c, double v) override { store_.putDouble(int(c), v); }
    void dateTime(std::size_t c, core::TDateTime v) override { store_.putDateTime(int(c), v); }
    void boolean(std::size_t c, bool v) override { store_.putBool(int(c), v); }
    void text(std::size_t c, std::string_view v) override { store_.putText(int(c), v); }

private:
    // Borrowed: the sink lives for one readRow call in fetchMore, between beginRow and addBuilt.
    RowStore& store_;
};

// Taken around the list: a DDL statement may run on an attachment of another thread.
std::recursive_mutex& keptMutex()
{
    // Recursive because the release functions hold it while releaseKept calls forgetKept, which
    // locks it again.
    static std::recursive_mutex m;
    return m;
}

// Queries holding a statement put aside, oldest first.
std::vector<Query*>& keptQueries()
{
    static std::vector<Query*> list;
    return list;
}

std::function<void()>& keptHook()
{
    static std::function<void()> hook;
    return hook;
}

void forgetKept(Query* q)
{
    std::lock_guard lock(keptMutex());
    auto& list = keptQueries();
    // Does nothing for a query that is not listed, so callers need not check first.
    list.erase(std::remove(list.begin(), list.end(), q), list.end());
}

} // namespace

// One hook serves the whole program: a later call replaces it, and an empty function turns it off.
void SetStatementKeptHook(std::function<void()> hook) { keptHook() = std::move(hook); }

std::chrono::milliseconds ReleaseIdleStatements(std::chrono::milliseconds idle)
{
    std::lock_guard lock(keptMutex());
    const auto now = std::chrono::steady_clock::now();
    auto& list = keptQueries();
    while (!list.empty()) {
        Query* q = list.front();
        const auto age = now - q->keptAt_;
        // The list is oldest first, so the first query still within its time ends the search. With
        // idle 5000 ms and an age of 3200 ms the caller is told to come back in 1800 ms. Rounding
        // up avoids coming back too early, and 0 is left to mean an empty list.
        if (age < idle)
            return std::max(std::chrono::milliseconds(1),
                            std::chrono::ceil<std::chrono::milliseconds>(idle - age));
        // Takes q off the list, which is what moves the loop on. A listed query must therefore
        // hold kept_, or the loop would not end.
        q->releaseKept();
    }
    return std::chrono::milliseconds(0);
}

// Before DDL on any attachment of this program, every kept statement: DDL of another
// attachment waiting on a lock held here would wait for ever on this one thread.
void releaseKeptBeforeDdl(const sql::DatabaseImpl*)
{
    ReleaseKeptStatements();
}

void ReleaseKeptStatements()
{
    std::lock_guard lock(keptMutex());
    auto& list = keptQueries();
    while (!list.empty())
        list.front()->releaseKept();
}

Query::Query(std::string name) : DataSet(std::move(name)) {}

Query::Query(sql::Database& database, sql::Transaction& transaction, std::string name)
    : DataSet(std::move(name)), database_(&database), transaction_(&transaction) {}

Query::~Query()
{
    // Closing can throw from the cursor or the commit, and an exception must not leave a
    // destructor.
    try {
        Close();
    } catch (...) {
    }
    // The shared list and the master hold plain pointers to this query, so both must drop it
    // before it goes.
    forgetKept(this);
    if (master_)
        master_->RemoveLink(this);
}

void Query::SetDatabase(sql::Database* db)
{
    // The count of the last ExecSQL is read from the statement on demand, so it is fetched before
    // the statement is dropped.
    settleAffected();
    Close();
    forgetKept(this);
    kept_.reset();
    stmt_.reset();
    database_ = db;
}

void Query::SetTransaction(sql::Transaction* tr)
{
    // Comes before the switch, so a transaction that the open started is ended on the old object.
    Close();
    transaction_ = tr;
    // A statement put aside is not touched here; statement() gives it the current transaction when
    // it comes back.
    if (stmt_ && tr)
        stmt_->setTransaction(*tr);
}

sql::Statement& Query::statement()
{
    if (!database_ || !transaction_)
        throw core::EDatabaseError((Name().empty() ? std::string("Zapytanie") : Name()) +
                                   ": brak połączenia z bazą danych");
    // A statement put aside is preferred to a new one, since it is still prepared. It leaves the
    // list before kept_ is emptied, keeping the rule that listed queries hold one.
    if (!stmt_ && kept_) {
        forgetKept(this);
        stmt_ = std::move(kept_);
        stmt_->setTransaction(*transaction_);
    }
    if (!stmt_)
        stmt_ = std::make_unique<sql::Statement>(*database_, *transaction_);
    return *stmt_;
}

void Query::keepStatement()
{
    // A query keeps at most one statement aside, so an earlier one goes first.
    releaseKept();
    kept_ = std::move(stmt_);
    keptAt_ = std::chrono::steady_clock::now();
    // The static initializer registers the DDL callback once per program, the first time a
    // statement is put aside.
    static const bool hooked = (sql::Database::setBeforeDdl(&releaseKeptBeforeDdl), true);
    (void)hooked;
    {
        std::lock_guard lock(keptMutex());
        keptQueries().push_back(this);
    }
    if (keptHook())
        keptHook()();
}

void Query::releaseKept()
{
    if (!kept_)
        return;
    // Unlisted before unprepare, so the list stays right even if that call throws.
    forgetKept(this);
    kept_->unprepare();
    // The unprepared object is used again when the query has no current statement; otherwise it is
    // destroyed.
    if (!stmt_)
        stmt_ = std::move(kept_);
    kept_.reset();
}

void Query::SetSQL(std::string text)
{
    settleAffected();
    Close();
    sql_ = std::move(text);
    releaseKept();
    if (stmt_)
        stmt_->unprepare();
    if (paramCheck_)
        params_.SetNames(sql::parseParams(sql_).names);
    else
        params_.Clear();
}

void Query::SetParamCheck(bool on)
{
    paramCheck_ = on;
    // Passing the same text again rebuilds the parameter list under the new setting; it also
    // closes and unprepares the query.
    SetSQL(sql_);
}

void Query::SetDataSource(DataSource* master)
{
    if (master == master_)
        return;
    if (master_)
        master_->RemoveLink(this);
    master_ = master;
    if (master_)
        master_->AddLink(this);
}

void Query::beginRead()
{
    if (!transaction_)
        statement();   // raises the missing-connection error
    if (!transaction_->isActive()) {
        transaction_->start();
        // Marks the transaction as this query's own. One that was already active belongs to the
        // caller, and endRead leaves it alone.
        startedByOpen_ = true;
    }
}

void Query::endRead(bool commit)
{
    if (!startedByOpen_)
        return;
    // Cleared first, so a commit that throws is not followed by a second attempt to end the
    // transaction.
    startedByOpen_ = false;
    if (commit)
        transaction_->commit();
    else
        transaction_->rollback();
}

void Query::Prepare()
{
    settleAffected();
    sql::Statement& st = statement();
    // This makes a kept statement worthwhile: with unchanged text there is nothing to do.
    if (st.isPrepared() && st.sqlText() == sql_)
        return;
    // Called from openData or ExecSQL, it finds a transaction already active and leaves it open;
    // called alone, it uses one just for preparing.
    bool started = !transaction_->isActive();
    if (started)
        transaction_->start();
    try {
        st.setParamCheck(paramCheck_);
        st.prepare(sql_);
    } catch (...) {
        if (started)
            transaction_->rollback();
        throw;
    }
    if (started)
        transaction_->commit();
}

void Query::UnPrepare()
{
    settleAffected();
    Close();
    // Only a prepared select is put aside, after Close has ended its cursor; other statements are
    // unprepared at once.
    if (stmt_ && stmt_->isPrepared() && stmt_->type() == sql::StatementType::Select)
        keepStatement();
    else if (stmt_)
        stmt_->unprepare();
}

bool Query::Prepared() const { return stmt_ && stmt_->isPrepared(); }

void Query::bindParams()
{
    sql::Statement& st = *stmt_;
    DataSet* m = master_ ? master_->GetDataSet() : nullptr;
    for (std::size_t i = 0; i < st.paramCount(); ++i) {
        const std::string& name = st.paramName(i);
        // The list is made from the same text: the parameter is mostly at the same place.
        Param* p = i < std::size_t(params_.Count()) && params_.Items(int(i)).Name() == name ? &params_.Items(int(i))
                                                                                            : params_.FindParam(name);
        core::Variant v;
        // A value set by the caller wins. Otherwise the master's field of that name supplies it:
        // an unbound :ID takes 7 when the master stands on ID 7. If the master is closed or has no
        // such field, the variant stays empty.
        if (p && (p->Bound() || !m))
            v = p->Value();
        else if (m && m->Active())
            if (Field* f = m->FindField(name))
                v = f->Value();
        st.setParam(i, v);
    }
}

std::vector<FieldDef> Query::columnDefs()
{
    Prepare();
    std::vector<FieldDef> defs;
    for (std::size_t i = 0; i < stmt_->columnCount(); ++i)
        defs.push_back(defOf(stmt_->column(i)));
    return defs;
}

void Query::openData()
{
    settleAffected();
    beginRead();
    try {
        Prepare();
        bindParams();
        stmt_->open();
    } catch (...) {
        endRead(false);
        throw;
    }
    cursorDone_ = false;
    rowsFetched_ = 0;
    fieldDefs_ = columnDefs();
    // Each opening gets a new store, so a holder of the old shared pointer keeps its rows
    // unchanged.
    store_ = std::make_shared<RowStore>(fieldDefs_, Name());
}

bool Query::nextRow()
{
    if (cursorDone_ || !stmt_)
        return false;
    if (!stmt_->fetch()) {
        // Remembered so that an exhausted cursor is not fetched again; the transaction stays open
        // until closeData.
        cursorDone_ = true;
        return false;
    }
    ++rowsFetched_;
    return true;
}

bool Query::fetchRow(std::vector<core::Variant>& values)
{
    if (!nextRow())
        return false;
    values.resize(stmt_->columnCount());
    for (std::size_t i = 0; i < values.size(); ++i)
        stmt_->readValue(i, values[i]);
    return true;
}

bool Query::fetchMore()
{
    // While streaming, rows belong to the caller of fetchRow; storing one here would take it from
    // them.
    if (streaming_ || !nextRow())
        return false;
    store_->beginRow();
    StoreSink sink(*store_);
    stmt_->readRow(sink);
    store_->addBuilt();
    return true;
}

void Query::openCursor()
{
    Close();
    // Set after Close, since closeData clears it, and before Open, so that no row goes to the
    // store during opening.
    streaming_ = true;
    try {
        Open();
    } catch (...) {
        streaming_ = false;
        throw;
    }
}

bool Query::cursorOpen() const { return Active() && !cursorDone_; }

void Query::showRow(const std::vector<core::Variant>& values)
{
    // One notice for the new row, so detail queries reopen once.
    DisableControls();
    try {
        // Holds just the row shown, so memory does not grow with the length of the stream.
        store_->clear();
        store_->addFetched(values);
        resetPosition();
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

void Query::closeData()
{
    streaming_ = false;
    cursorDone_ = true;
    try {
        // The cursor closes before its transaction ends; if closing fails, a transaction of the
        // query's own is rolled back.
        if (stmt_ && stmt_->isOpen())
            stmt_->close();
    } catch (...) {
        endRead(false);
        throw;
    }
    endRead(true);
}

void Query::ExecSQL()
{
    settleAffected();
    Close();
    bool started = false;
    // Raises the missing-connection error before transaction_ is dereferenced below.
    statement();
    if (!transaction_->isActive()) {
        transaction_->start();
        started = true;
    }
    try {
        Prepare();
        bindParams();
        stmt_->execute();
        affectedPending_ = true;
        // The count is read before the query's own commit; in a caller's transaction it waits
        // until RowsAffected asks or the statement is about to be reused.
        if (started)
            settleAffected();
    } catch (...) {
        if (started)
            transaction_->rollback();
        throw;
    }
    if (started)
        transaction_->commit();
}

void Query::settleAffected() const
{
    if (!affectedPending_)
        return;
    // Cleared first, so a count that fails is not asked for again and rowsAffected_ keeps its
    // earlier value.
    affectedPending_ = false;
    rowsAffected_ = stmt_ ? stmt_->rowsAffected() : 0;
}

int64_t Query::RowsAffected() const
{
    settleAffected();
    return rowsAffected_;
}

std::string Query::TableName()
{
    // In a join this is the table of the first column that has one; columns made by expressions
    // are passed over.
    for (const FieldDef& d : columnDefs())
        if (!d.relation.empty())
            return d.relation;
    // Fall back on the text: the identifier after the first FROM.
    std::string up = core::UpperCase(sql_);
    std::size_t p = up.find("FROM");
    while (p != std::string::npos) {
        // Skips a FROM inside a longer word, such as DATEFROM or FROMAGE.
        bool wordStart = p == 0 || !std::isalnum(static_cast<unsigned char>(up[p - 1]));
        bool wordEnd = p + 4 >= up.size() || !std::isalnum(static_cast<unsigned char>(up[p + 4]));
        if (wordStart && wordEnd)
            break;
        p = up.find("FROM", p + 4);
    }
    if (p == std::string::npos)
        return {};
    std::size_t b = p + 4;
    while (b < sql_.size() && std::isspace(static_cast<unsigned char>(sql_[b])))
        ++b;
    std::size_t e = b;
    while (e < sql_.size() && (std::isalnum(static_cast<unsigned char>(sql_[e])) || sql_[e] == '_' || sql_[e] == '$'))
        ++e;
    // "select * from towary t" gives "TOWARY"; a subquery in parentheses after FROM gives an empty
    // name.
    return core::UpperCase(sql_.substr(b, e - b));
}

void Query::masterMoved()
{
    // Reopening would lose the place of a streaming cursor, so that one runs on. For the rest,
    // opening again binds the master's new values.
    if (!Active() || streaming_)
        return;
    Close();
    Open();
}

void Query::recordChanged(Field* field)
{
    // A null field stands for the record as a whole; a change to a single field does not reopen
    // the detail.
    if (!field)
        masterMoved();
}

void Query::dataSetChanged() { masterMoved(); }

void Query::activeChanged(bool active)
{
    // A detail closes with its master and opens again with it.
    if (!active && Active() && !streaming_) {
        Close();
        // Only a detail closed here opens again with its master; one the caller had closed stays
        // closed.
        closedByMaster_ = true;
    } else if (active && closedByMaster_) {
        closedByMaster_ = false;
        Open();
    }
}

void Query::sourceDestroyed(DataSource& source)
{
    // Forgets the pointer so that the destructor and SetDataSource do not call RemoveLink on a
    // source that is gone.
    if (&source == master_)
        master_ = nullptr;
}

} // namespace data
