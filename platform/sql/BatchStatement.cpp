#include "sql/BatchStatement.h"

#include "sql/Database.h"
#include "sql/EIBInterBaseError.h"
#include "sql/FbInternal.h"
#include "sql/ParamParser.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <ibase.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace sql {

namespace {

// A block is kept under 60 KB of text and of parameters' message. The engine takes more
// (statements of up to 10 MB through this API), but past a few dozen rows a longer block saves
// nothing: wide rows are mostly their values.
constexpr std::size_t kBatchMaxText = 60000;
constexpr std::size_t kBatchMaxMessage = 60000;

std::string scaleText(int scale) { return std::to_string(-scale); }

// The parameter's type as a declaration of the block's input; empty when the connection's
// dialect cannot declare it (dialect 1 knows no BIGINT, DATE without time, TIME).
std::string declaredType(const ColumnInfo& c, int dialect, const std::map<int, std::string>& charsets)
{
    auto charset = [&]() -> std::string {
        const auto it = charsets.find(c.charset);
        return it == charsets.end() ? std::string() : " CHARACTER SET " + it->second;
    };
    switch (c.sqlType) {
    case SQL_SHORT: return c.scale == 0 ? "SMALLINT" : "NUMERIC(4," + scaleText(c.scale) + ")";
    case SQL_LONG: return c.scale == 0 ? "INTEGER" : "NUMERIC(9," + scaleText(c.scale) + ")";
    case SQL_INT64:
        if (dialect < 3)
            return {};
        return c.scale == 0 ? "BIGINT" : "NUMERIC(18," + scaleText(c.scale) + ")";
    case SQL_FLOAT: return "FLOAT";
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return "DOUBLE PRECISION";
    case SQL_TIMESTAMP: return "TIMESTAMP";
    case SQL_TYPE_DATE: return dialect < 3 ? std::string() : "DATE";
    case SQL_TYPE_TIME: return dialect < 3 ? std::string() : "TIME";
    case SQL_TEXT: return c.size > 0 ? "CHAR(" + std::to_string(c.size) + ")" + charset() : std::string();
    case SQL_VARYING: return c.size > 0 ? "VARCHAR(" + std::to_string(c.size) + ")" + charset() : std::string();
    case SQL_BLOB: return "BLOB SUB_TYPE " + std::to_string(c.subType) + (c.subType == 1 ? charset() : std::string());
    case SQL_BOOLEAN: return "BOOLEAN";
    default: return {};
    }
}

// Bytes of one parameter in the block's message, its null flag and alignment included.
std::size_t messageBytes(const ColumnInfo& c)
{
    const std::size_t perChar = c.charset == 4 ? 4 : c.charset == 3 ? 3 : 1;
    switch (c.sqlType) {
    case SQL_TEXT: return static_cast<std::size_t>(c.size) * perChar + 10;
    case SQL_VARYING: return static_cast<std::size_t>(c.size) * perChar + 12;
    default: return 20;
    }
}

std::map<int, std::string> charsetNames(Database& db, const std::set<int>& ids)
{
    std::map<int, std::string> names;
    if (ids.empty())
        return names;
    Transaction tr(db);
    tr.start();
    Statement st(db, tr);
    st.prepare("SELECT RDB$CHARACTER_SET_ID, TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$CHARACTER_SETS");
    st.open();
    while (st.fetch()) {
        const int id = st.value(std::size_t{0}).toInt();
        if (ids.count(id))
            names[id] = st.value(std::size_t{1}).toString();
    }
    tr.commit();
    return names;
}

struct BatchValue {
    core::Variant value;
    bool raw = false;
};

}  // namespace

struct BatchStatement::Impl {
    Impl(Database& d, Transaction& t) : db(d), tx(t), single(d, t) {}

    Database& db;
    Transaction& tx;
    Statement single;
    std::unique_ptr<Statement> block;
    int rows = 1;
    std::vector<BatchValue> current;
    std::vector<bool> blockRaw;
    std::vector<int64_t> tags;
    int64_t written = 0;

    std::size_t count() const { return current.size(); }
    void makeBlock(int wanted);
    void runSingle(const BatchValue* values, int64_t tag, const BatchStatement& owner);
    void sendBlock(const BatchStatement& owner);
    void replay(std::size_t n, const BatchStatement& owner);
};

void BatchStatement::Impl::makeBlock(int wanted)
{
    const StatementType t = single.type();
    if (wanted < 2 || single.columnCount() > 0 ||
        (t != StatementType::Insert && t != StatementType::Update && t != StatementType::Delete &&
         t != StatementType::ExecProcedure))
        return;
    const std::size_t k = count();
    const ParsedSql parsed = parseParams(single.preparedText());
    if (parsed.markers.size() != k)
        return;
    std::set<int> ids;
    for (std::size_t c = 0; c < k; ++c) {
        const ColumnInfo& info = single.paramInfo(c);
        if (info.sqlType == SQL_TEXT || info.sqlType == SQL_VARYING || (info.sqlType == SQL_BLOB && info.subType == 1))
            ids.insert(info.charset);
    }
    const std::map<int, std::string> charsets = charsetNames(db, ids);
    std::vector<std::string> types;
    std::size_t rowMessage = 0;
    for (std::size_t c = 0; c < k; ++c) {
        types.push_back(declaredType(single.paramInfo(c), db.dialect(), charsets));
        if (types.back().empty())
            return;
        rowMessage += messageBytes(single.paramInfo(c));
    }
    // One row of the body, its markers named after the row's parameters, and of the input list.
    auto body = [&](std::size_t r) {
        std::string s = parsed.text;
        for (std::size_t c = k; c-- > 0;)
            s.replace(parsed.markers[c], 1, ":P" + std::to_string(r * k + c));
        return s + "\n;\n";
    };
    auto inputs = [&](std::size_t r) {
        std::string s;
        for (std::size_t c = 0; c < k; ++c)
            s += (r == 0 && c == 0 ? "" : ",\n") + std::string("P") + std::to_string(r * k + c) + " " + types[c] + " = ?";
        return s;
    };
    const std::size_t rowText = body(wanted - 1).size() + inputs(wanted - 1).size() + 2;
    std::size_t n = static_cast<std::size_t>(wanted);
    while (n > 1 && (n * rowText + 64 > kBatchMaxText || n * rowMessage > kBatchMaxMessage))
        --n;
    if (n < 2)
        return;
    std::string text = "EXECUTE BLOCK";
    if (k > 0) {
        text += " (\n";
        for (std::size_t r = 0; r < n; ++r)
            text += inputs(r);
        text += ")";
    }
    text += "\nAS\nBEGIN\n";
    for (std::size_t r = 0; r < n; ++r)
        text += body(r);
    text += "END";
    auto made = std::make_unique<Statement>(db, tx);
    try {
        made->prepare(text);
    } catch (const EIBInterBaseError&) {
        return;  // a block the server does not take: row by row
    }
    block = std::move(made);
    rows = static_cast<int>(n);
    blockRaw.assign(n * k, false);
}

void BatchStatement::Impl::runSingle(const BatchValue* values, int64_t tag, const BatchStatement& owner)
{
    try {
        for (std::size_t c = 0; c < count(); ++c) {
            if (values[c].raw)
                single.setParamBytes(c, values[c].value.toString());
            else
                single.setParam(c, values[c].value);
        }
        single.execute();
        ++written;
    } catch (const std::exception& e) {
        if (!owner.onRowError)
            throw;
        owner.onRowError(tag, e);
    }
}

void BatchStatement::Impl::sendBlock(const BatchStatement& owner)
{
    try {
        block->execute();
    } catch (const std::exception&) {
        // The block was undone whole: its rows again, one by one.
        replay(tags.size(), owner);
        return;
    }
    written += static_cast<int64_t>(tags.size());
    tags.clear();
}

void BatchStatement::Impl::replay(std::size_t n, const BatchStatement& owner)
{
    const std::size_t k = count();
    std::vector<int64_t> queued;
    queued.swap(tags);
    std::vector<BatchValue> row(k);
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = 0; c < k; ++c)
            row[c] = BatchValue{block->param(r * k + c), blockRaw[r * k + c]};
        runSingle(row.data(), queued[r], owner);
    }
}

BatchStatement::BatchStatement(Database& database, Transaction& transaction)
    : impl_(std::make_unique<Impl>(database, transaction))
{
}

BatchStatement::~BatchStatement() = default;

void BatchStatement::prepare(const std::string& sqlText, int rows)
{
    Impl& m = *impl_;
    m.block.reset();
    m.rows = 1;
    m.tags.clear();
    m.written = 0;
    m.single.prepare(sqlText);
    m.current.assign(m.single.paramCount(), BatchValue{});
    m.makeBlock(rows);
}

int BatchStatement::rowsPerBatch() const { return impl_->rows; }
std::size_t BatchStatement::paramCount() const { return impl_->count(); }
const std::string& BatchStatement::paramName(std::size_t index) const { return impl_->single.paramName(index); }
const ColumnInfo& BatchStatement::paramInfo(std::size_t index) const { return impl_->single.paramInfo(index); }
int BatchStatement::paramIndex(std::string_view name) const { return impl_->single.paramIndex(name); }

void BatchStatement::setParam(std::size_t index, const core::Variant& value)
{
    if (index >= impl_->count())
        throw EIBClientError("Numer parametru poza zakresem: " + std::to_string(index));
    BatchValue& v = impl_->current[index];
    v.value = value;  // in place: a text keeps its storage
    v.raw = false;
}

void BatchStatement::setParam(std::string_view name, const core::Variant& value)
{
    bool found = false;
    for (std::size_t i = 0; i < impl_->count(); ++i)
        if (sameAscii(impl_->single.paramName(i), name)) {
            impl_->current[i].value = value;
            impl_->current[i].raw = false;
            found = true;
        }
    if (!found)
        throw EIBClientError("Nie znaleziono parametru " + std::string(name));
}

void BatchStatement::setParamBytes(std::size_t index, std::string bytes)
{
    if (index >= impl_->count())
        throw EIBClientError("Numer parametru poza zakresem: " + std::to_string(index));
    impl_->current[index] = BatchValue{core::Variant(std::move(bytes)), true};
}

void BatchStatement::add(int64_t tag)
{
    Impl& m = *impl_;
    if (!m.block) {
        m.runSingle(m.current.data(), tag, *this);
        return;
    }
    const std::size_t k = m.count();
    const std::size_t r = m.tags.size();
    for (std::size_t c = 0; c < k; ++c) {
        const BatchValue& v = m.current[c];
        if (v.raw)
            m.block->setParamBytes(r * k + c, v.value.toString());
        else
            m.block->setParam(r * k + c, v.value);
        m.blockRaw[r * k + c] = v.raw;
    }
    m.tags.push_back(tag);
    if (m.tags.size() == static_cast<std::size_t>(m.rows))
        m.sendBlock(*this);
}

void BatchStatement::flush()
{
    Impl& m = *impl_;
    if (m.block && !m.tags.empty())
        m.replay(m.tags.size(), *this);
}

std::size_t BatchStatement::pending() const { return impl_->tags.size(); }
int64_t BatchStatement::written() const { return impl_->written; }

}  // namespace sql
