/*
 * Runs one SQL statement on a Firebird attachment. Prepare replaces the named markers, has the
 * server compile the text and builds an input and an output message; execute or open then encodes
 * the stored parameter values into the input buffer. Result rows land in the output buffer, where
 * columns are decoded at the offsets kept in the slots. Values can be set only after prepare, and
 * columns read only while there is a current row. The attachment and the bound transaction both
 * hold raw pointers to the statement, so binding and destruction must keep their sets up to date.
 */
#include "sql/Statement.h"

#include "core/Currency.h"
#include "sql/Database.h"
#include "sql/EIBInterBaseError.h"
#include "sql/FbInternal.h"
#include "sql/ParamParser.h"
#include "sql/Transaction.h"

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace sql {

using namespace Firebird;

namespace {

// Firebird counts days from 1858-11-17, while the double dates used here count from 1899-12-30.
// Day 2.0 is therefore sent as 15020.
constexpr int kEpochShift = 15018;          // ISC_DATE of 1899-12-30
constexpr int64_t kTimeUnitsPerDay = 864000000;  // 1/10000 s
// Longest VARCHAR in bytes; together with its two length bytes it makes 32767.
constexpr unsigned kMaxVarchar = 32765;

// Indexes 0 to 18; 10^18 is the largest power of ten that fits into 64 signed bits, which is why
// scaledInteger refuses more than 18 decimals.
const int64_t kPow10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                          100000000LL, 1000000000LL, 10000000000LL, 100000000000LL,
                          1000000000000LL, 10000000000000LL, 100000000000000LL,
                          1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
                          1000000000000000000LL};

// Raised on the client before anything is sent, but with the engine's error type and codes, so a
// caller can handle it like an overflow reported by the server.
[[noreturn]] void overflow(const std::string& sqlText)
{
    throw EIBInterBaseError("arithmetic exception, numeric overflow, or string truncation\n"
                            "numeric value is out of range",
                            isc_arith_except, -802, sqlText);
}

void splitDateTime(double dt, ISC_DATE& date, ISC_TIME& time)
{
    double whole = 0;
    // The fraction is the time of day and counts forward even when the day is negative: -1.25
    // becomes day -1 at 06:00, stored as date 15017 and time 216000000.
    const double frac = std::fabs(std::modf(dt, &whole));
    int64_t days = static_cast<int64_t>(whole);
    int64_t t = std::llround(frac * static_cast<double>(kTimeUnitsPerDay));
    // Rounding can reach a full day. For 1.99999999999 the time rounds to 864000000 units, which
    // is carried into day 2 with time 0.
    if (t >= kTimeUnitsPerDay) {
        t -= kTimeUnitsPerDay;
        ++days;
    }
    date = static_cast<ISC_DATE>(days + kEpochShift);
    time = static_cast<ISC_TIME>(t);
}

double joinDateTime(ISC_DATE date, ISC_TIME time)
{
    const int64_t days = static_cast<int64_t>(date) - kEpochShift;
    const double frac = static_cast<double>(time) / static_cast<double>(kTimeUnitsPerDay);
    // Mirror of splitDateTime: for days before the epoch the time is subtracted, so day -1 at
    // 06:00 gives -1.25 again.
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

// Turns byte lengths into character counts: a UTF8 column of 40 bytes holds 10 characters.
unsigned bytesPerChar(unsigned charset)
{
    switch (charset) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    default: return 1;
    }
}

// Cuts UTF-8 text to `chars` code points (CHAR padding of multi-byte sets).
void cutChars(std::string& s, std::size_t chars)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls in
        // front of a first byte and splits no character. With chars = 2, the four bytes of "aéb"
        // are cut at index 3.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == chars) {
                s.resize(i);
                return;
            }
            ++count;
        }
    }
}

// Expects the type with its nullable bit already cleared. A negative scale turns an integer or
// double into Numeric, so NUMERIC(9,2), a SQL_LONG with scale -2, is not reported as Integer.
FieldType fieldTypeOf(unsigned type, int subType, int scale)
{
    switch (type) {
    case SQL_SHORT: return scale < 0 ? FieldType::Numeric : FieldType::SmallInt;
    case SQL_LONG: return scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64: return scale < 0 ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return scale < 0 ? FieldType::Numeric : FieldType::Double;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TEXT: return FieldType::Char;
    case SQL_VARYING: return FieldType::VarChar;
    case SQL_BLOB: return subType == 1 ? FieldType::Text : FieldType::Blob;
    case SQL_BOOLEAN: return FieldType::Boolean;
    default: return FieldType::Unknown;
    }
}

StatementType statementTypeOf(unsigned t)
{
    switch (t) {
    case isc_info_sql_stmt_select: return StatementType::Select;
    case isc_info_sql_stmt_select_for_upd: return StatementType::SelectForUpdate;
    case isc_info_sql_stmt_insert: return StatementType::Insert;
    case isc_info_sql_stmt_update: return StatementType::Update;
    case isc_info_sql_stmt_delete: return StatementType::Delete;
    case isc_info_sql_stmt_ddl: return StatementType::Ddl;
    case isc_info_sql_stmt_exec_procedure: return StatementType::ExecProcedure;
    default: return StatementType::Other;
    }
}

// One column or parameter of a message and the place of its data and null flag in the buffer. For
// a parameter, type and length describe the message that is sent, while info describes what the
// server declared: a SMALLINT parameter has type SQL_INT64 but info.sqlType SQL_SHORT.
struct Slot {
    ColumnInfo info;
    unsigned type = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned charset = 0;
};

// With raw set, bytes is what gets sent and text conversion is skipped; value then only serves
// readers of the parameter. A raw value counts as not null even when it is empty.
struct ParamValue {
    core::Variant value;
    bool raw = false;
    std::string bytes;
};

}  // namespace

// Holds the server handles of one statement and the two message buffers. stmt, rs and the three
// metadata objects are owned and released here, while tra is a plain pointer whose lifetime is
// managed elsewhere. names, values and inSlots share the same index after a successful prepare, as
// do outSlots and the result columns.
struct StatementImpl {
    std::shared_ptr<DatabaseImpl> db;
    TransactionImpl* tra = nullptr;
    bool paramCheck = true;
    std::string sqlText;
    std::string prepared;
    IStatement* stmt = nullptr;
    StatementType type = StatementType::Unknown;

    IMessageMetadata* serverIn = nullptr;  // as the server describes the parameters
    IMessageMetadata* inMeta = nullptr;    // the message we send
    std::vector<unsigned char> inBuf;
    std::vector<Slot> inSlots;
    std::vector<std::string> names;
    std::vector<ParamValue> values;
    std::vector<std::string> texts;  // the text parameters as sent, kept between executions
    // Byte length of each text value in the current execution, 0 for nulls and other types;
    // buildInput uses it to widen the message.
    std::vector<unsigned> textLengths;

    IMessageMetadata* outMeta = nullptr;
    std::vector<unsigned char> outBuf;
    std::vector<Slot> outSlots;

    IResultSet* rs = nullptr;
    // Stays true after the last row although rs is already null, so one more fetch answers false
    // instead of raising.
    bool cursorOpen = false;
    // True while outBuf holds a row that may be read; it can outlive the cursor, as after a SELECT
    // run through execute.
    bool row = false;
    int64_t affected = -1;  // -1: not asked yet (the count is an extra call to the engine)
    bool countable = false;

    ~StatementImpl() { freeHandles(); }

    // The cursor is closed before the statement it came from. All handles are set to null, so a
    // second call does nothing, and the SQL text and parameter values are kept.
    void freeHandles()
    {
        closeCursor();
        if (inMeta) inMeta->release();
        if (serverIn) serverIn->release();
        if (outMeta) outMeta->release();
        inMeta = serverIn = outMeta = nullptr;
        if (stmt) {
            FbStatus st;
            stmt->free(&st);
            // A successful free also gives up the interface; after a failure the reference is
            // still ours and must be released. Errors are not raised, because the destructor comes
            // through here too.
            if (st.failed())
                stmt->release();
            stmt = nullptr;
        }
    }

    void closeCursor()
    {
        if (rs) {
            FbStatus st;
            rs->close(&st);
            if (st.failed())
                rs->release();
            rs = nullptr;
        }
        cursorOpen = false;
        row = false;
    }

    IStatement* statement() const
    {
        if (!stmt)
            throw EIBClientError("Zapytanie nie zostało przygotowane");
        return stmt;
    }

    ITransaction* transaction() const
    {
        if (!tra)
            throw EIBClientError("Zapytanie nie ma transakcji");
        // The SQL text is passed along so that an error about an inactive transaction can carry
        // it.
        return tra->active(sqlText);
    }

    void bindTransaction(TransactionImpl* t)
    {
        // Binding the same transaction again leaves an open cursor alone.
        if (tra == t)
            return;
        // Checked before anything changes, so a refused transaction leaves the old binding and its
        // cursor as they were.
        if (t && t->db != db)
            throw EIBClientError("Transakcja należy do innego połączenia z bazą danych");
        // An open cursor lives in the old transaction and cannot move to the new one.
        closeCursor();
        if (tra)
            tra->users.erase(this);
        tra = t;
        if (tra)
            tra->users.insert(this);
    }

    void buildInput(const std::vector<unsigned>& textLengths);
    void buildOutput();
    void writeParams(ITransaction* t);
    std::string readBlob(const ISC_QUAD& id) const;
    ISC_QUAD writeBlob(ITransaction* t, const std::string& bytes);
    core::Variant read(std::size_t index) const;
    void read(std::size_t index, core::Variant& out) const;
    template <class Out> void readTo(const Slot& s, Out& out) const;
    // The text of a text or blob column in UTF-8 (binary: the bytes as they are).
    void textOf(const Slot& s, const unsigned char* data, std::string& out) const;
    mutable std::string textScratch;  // the last text read, its storage reused
    std::string rawBytes(std::size_t index) const;
    const Slot& outSlot(std::size_t index) const;
};

void closeStatementCursor(StatementImpl& s) { s.closeCursor(); }

// Unlike bindTransaction(nullptr), this leaves the transaction's users set unchanged, so a caller
// can walk that set while calling it.
void forgetTransaction(StatementImpl& s)
{
    s.closeCursor();
    s.tra = nullptr;
}

void releaseStatementHandles(DatabaseImpl& db)
{
    for (StatementImpl* s : std::vector<StatementImpl*>(db.statements.begin(), db.statements.end()))
        s->freeHandles();
}

// The parameter message: integers travel as BIGINT with the server's scale, floats as DOUBLE,
// text as VARCHAR wide enough for the value (the server then checks the target's length and
// reports truncation itself).
void StatementImpl::buildInput(const std::vector<unsigned>& textLengths)
{
    FbStatus st;
    IMetadataBuilder* b = serverIn->getBuilder(&st);
    st.check(db.get(), sqlText);
    const unsigned n = serverIn->getCount(&st);
    for (unsigned i = 0; i < n && !st.failed(); ++i) {
        // The lowest bit of an SQL type only marks it as nullable and is masked off before
        // comparing.
        const unsigned t = serverIn->getType(&st, i) & ~1u;
        switch (t) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            b->setType(&st, i, SQL_INT64);
            b->setLength(&st, i, sizeof(ISC_INT64));
            break;
        case SQL_FLOAT:
        case SQL_D_FLOAT:
        case SQL_DOUBLE:
            b->setType(&st, i, SQL_DOUBLE);
            b->setLength(&st, i, sizeof(double));
            break;
        case SQL_TEXT:
        case SQL_VARYING:
            b->setType(&st, i, SQL_VARYING);
            // Never narrower than the server's own length. A 25-byte value for a 10-byte column
            // gives a field of 25 bytes, so the value arrives whole and the server judges its
            // length.
            b->setLength(&st, i, std::max(serverIn->getLength(&st, i), i < textLengths.size() ? textLengths[i] : 0u));
            break;
        default:
            break;
        }
    }
    IMessageMetadata* meta = st.failed() ? nullptr : b->getMetadata(&st);
    b->release();
    st.check(db.get(), sqlText);
    // The old message is dropped only once the new one exists. If building fails, inMeta, the
    // slots and the buffer still belong together.
    if (inMeta)
        inMeta->release();
    inMeta = meta;

    // The slots are read again in full, because widening one field moves the offsets of those
    // behind it.
    inSlots.assign(n, Slot{});
    for (unsigned i = 0; i < n; ++i) {
        Slot& s = inSlots[i];
        s.type = inMeta->getType(&st, i) & ~1u;
        s.length = inMeta->getLength(&st, i);
        s.offset = inMeta->getOffset(&st, i);
        s.nullOffset = inMeta->getNullOffset(&st, i);
        s.charset = inMeta->getCharSet(&st, i);
        const unsigned serverType = serverIn->getType(&st, i) & ~1u;
        s.info.sqlType = static_cast<int>(serverType);
        s.info.subType = serverIn->getSubType(&st, i);
        s.info.scale = serverIn->getScale(&st, i);
        s.info.type = fieldTypeOf(serverType, s.info.subType, s.info.scale);
        const unsigned len = serverIn->getLength(&st, i);
        // The size comes from the server's length, not from the widened one, and is given in
        // characters for text types.
        s.info.size = static_cast<int>((serverType == SQL_TEXT || serverType == SQL_VARYING) ? len / bytesPerChar(s.charset) : len);
        s.info.charset = static_cast<int>(s.charset);
        s.info.nullable = true;
        s.info.binary = (serverType == SQL_BLOB && s.info.subType != 1) || s.charset == 1;
        s.info.name = i < names.size() ? names[i] : std::string();
        s.info.alias = s.info.name;
    }
    st.check(db.get(), sqlText);
    // The buffer is replaced here, so pointers into it from before this call are no longer valid.
    inBuf.assign(inMeta->getMessageLength(&st), 0);
    st.check(db.get(), sqlText);
}

void StatementImpl::buildOutput()
{
    FbStatus st;
    outMeta = stmt->getOutputMetadata(&st);
    st.check(db.get(), sqlText);
    const unsigned n = outMeta->getCount(&st);
    outSlots.assign(n, Slot{});
    std::vector<std::string> used;
    for (unsigned i = 0; i < n; ++i) {
        Slot& s = outSlots[i];
        s.type = outMeta->getType(&st, i) & ~1u;
        s.length = outMeta->getLength(&st, i);
        s.offset = outMeta->getOffset(&st, i);
        s.nullOffset = outMeta->getNullOffset(&st, i);
        s.charset = outMeta->getCharSet(&st, i);
        ColumnInfo& c = s.info;
        c.sqlType = static_cast<int>(s.type);
        c.subType = outMeta->getSubType(&st, i);
        c.scale = outMeta->getScale(&st, i);
        c.type = fieldTypeOf(s.type, c.subType, c.scale);
        c.size = static_cast<int>((s.type == SQL_TEXT || s.type == SQL_VARYING) ? s.length / bytesPerChar(s.charset) : s.length);
        c.charset = static_cast<int>(s.charset);
        c.nullable = outMeta->isNullable(&st, i);
        // Charset 1 counts as binary, as do blobs whose subtype is not 1; their bytes are handed
        // out without text conversion.
        c.binary = (s.type == SQL_BLOB && c.subType != 1) || s.charset == 1;
        const char* alias = outMeta->getAlias(&st, i);
        const char* relation = outMeta->getRelation(&st, i);
        const char* field = outMeta->getField(&st, i);
        c.alias = db->fromDb(alias ? alias : "");
        c.relation = db->fromDb(relation ? relation : "");
        c.origin = db->fromDb(field ? field : "");
        // Later duplicates (SELECT A.*, B.* over shared columns) get _1, _2 ...
        std::string name = c.alias;
        auto taken = [&](const std::string& x) {
            for (const std::string& u : used)
                if (sameAscii(u, x))
                    return true;
            return false;
        };
        // Each candidate is compared with all names given so far. With the aliases ID_1, ID, ID
        // the third column finds both ID and ID_1 taken and becomes ID_2.
        for (int k = 1; taken(name); ++k)
            name = c.alias + "_" + std::to_string(k);
        used.push_back(name);
        c.name = name;
    }
    st.check(db.get(), sqlText);
    outBuf.assign(outMeta->getMessageLength(&st), 0);
    st.check(db.get(), sqlText);
}

ISC_QUAD StatementImpl::writeBlob(ITransaction* t, const std::string& bytes)
{
    FbStatus st;
    ISC_QUAD id{};
    IBlob* blob = db->attachment()->createBlob(&st, t, &id, 0, nullptr);
    st.check(db.get(), sqlText);
    std::size_t pos = 0;
    while (pos < bytes.size() && !st.failed()) {
        // Data goes out in pieces of at most 32768 bytes: 100000 bytes make three full segments
        // and one of 1696. An empty string writes no segment and leaves an empty blob, not a null.
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - pos, 32768));
        blob->putSegment(&st, chunk, bytes.data() + pos);
        pos += chunk;
    }
    if (st.failed()) {
        // Cancelling uses its own status, so the first error stays in st and is the one raised.
        FbStatus st2;
        blob->cancel(&st2);
        if (st2.failed())
            blob->release();
        st.check(db.get(), sqlText);
    }
    blob->close(&st);
    if (st.failed()) {
        blob->release();
        st.check(db.get(), sqlText);
    }
    return id;
}

// Needs an active transaction, so a blob column can no longer be read once the transaction has
// ended, even if its row is still in the buffer.
std::string StatementImpl::readBlob(const ISC_QUAD& id) const
{
    FbStatus st;
    ITransaction* t = transaction();
    IBlob* blob = db->attachment()->openBlob(&st, t, const_cast<ISC_QUAD*>(&id), 0, nullptr);
    st.check(db.get(), sqlText);
    std::string data;
    char buffer[32768];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(&st, sizeof buffer, buffer, &got);
        // RESULT_SEGMENT means that the segment was longer than the buffer; its remainder comes
        // with the next call, so both results add data and go on.
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
            data.append(buffer, got);
            continue;
        }
        break;
    }
    // The loop ends on the end of the data as well as on an error, and only the status tells them
    // apart.
    if (st.failed()) {
        blob->release();
        st.check(db.get(), sqlText);
    }
    blob->close(&st);
    // The data is complete by now, so a failed close only releases the handle and raises nothing.
    if (st.failed())
        blob->release();
    return data;
}

namespace {

int64_t scaledInteger(const core::Variant& v, int scale, const std::string& sqlText)
{
    const int dec = -scale;
    // The decimals index kPow10, so a positive scale or more than 18 decimals is refused before
    // any table access.
    if (dec < 0 || dec > 18)
        overflow(sqlText);
    __int128 r = 0;
    switch (v.type()) {
    case core::VarType::Currency: {
        const core::Currency c = v.toCurrency();
        if (dec <= 4) {
            // The raw currency value carries four decimals. For 12.345 at scale -2 the raw 123450
            // is rounded to 123500 and divided by 100, giving 1235.
            r = static_cast<__int128>(c.roundHalfUp(dec).raw()) / kPow10[4 - dec];
        } else {
            r = static_cast<__int128>(c.raw()) * kPow10[dec - 4];
        }
        break;
    }
    case core::VarType::Double:
    case core::VarType::DateTime: {
        const double d = v.toDouble() * static_cast<double>(kPow10[dec]);
        // The limit lies just under 2^63, about 9.22e18, so llround stays in range. Writing the
        // test as a negation also catches NaN, for which each comparison is false.
        if (!(std::fabs(d) < 9.2e18))
            overflow(sqlText);
        r = std::llround(d);
        break;
    }
    case core::VarType::String:
        if (dec <= 4) {
            r = static_cast<__int128>(v.toCurrency().roundHalfUp(dec).raw()) / kPow10[4 - dec];
        } else {
            const double d = v.toDouble() * static_cast<double>(kPow10[dec]);
            if (!(std::fabs(d) < 9.2e18))
                overflow(sqlText);
            r = std::llround(d);
        }
        break;
    default:
        // Exact integer scaling: 7 at scale -2 becomes 700. The product is formed in 128 bits, so
        // it cannot wrap before the range check below.
        r = static_cast<__int128>(v.toInt64()) * kPow10[dec];
        break;
    }
    if (r > std::numeric_limits<int64_t>::max() || r < std::numeric_limits<int64_t>::min())
        overflow(sqlText);
    return static_cast<int64_t>(r);
}

}  // namespace

// Encodes the values in two passes. The first converts text and measures it, which may force a
// wider message; the second fills the buffer and creates blobs in the given transaction.
void StatementImpl::writeParams(ITransaction* t)
{
    FbStatus st;
    // Text values first, so that the message can be widened for long ones.
    texts.resize(inSlots.size());
    std::vector<unsigned>& lengths = textLengths;
    lengths.assign(inSlots.size(), 0);
    bool widen = false;
    for (std::size_t i = 0; i < inSlots.size(); ++i) {
        const Slot& s = inSlots[i];
        const ParamValue& p = values[i];
        if (p.value.isNull() && !p.raw)
            continue;
        if (s.type == SQL_VARYING || s.type == SQL_BLOB) {
            // Raw bytes go out unchanged. Strings for binary parameters also keep their bytes,
            // while text for other parameters is converted to the connection's encoding, and its
            // length is measured only afterwards.
            if (p.raw)
                texts[i] = p.bytes;
            else if (p.value.isString() && s.info.binary)
                texts[i] = p.value.stringRef();
            else if (p.value.isString())
                db->toDbInto(p.value.stringRef(), texts[i]);
            else if (s.info.binary)
                texts[i] = p.value.toString();
            else
                db->toDbInto(p.value.toString(), texts[i]);
            if (s.type == SQL_VARYING) {
                // Checked on the client because the length field has only two bytes. Blobs are not
                // limited here.
                if (texts[i].size() > kMaxVarchar)
                    throw EIBInterBaseError("arithmetic exception, numeric overflow, or string truncation\n"
                                            "string right truncation",
                                            isc_arith_except, -802, sqlText);
                lengths[i] = static_cast<unsigned>(texts[i].size());
                // s.length is the width of the present message, so after one long value shorter
                // ones fit without a rebuild.
                if (lengths[i] > s.length)
                    widen = true;
            }
        }
    }
    if (widen)
        buildInput(lengths);

    // Taken only after the possible rebuild, which replaces both the buffer and the slots.
    unsigned char* buf = inBuf.data();
    for (std::size_t i = 0; i < inSlots.size(); ++i) {
        const Slot& s = inSlots[i];
        const ParamValue& p = values[i];
        ISC_SHORT* nullFlag = reinterpret_cast<ISC_SHORT*>(buf + s.nullOffset);
        // For a null only the flag is set to -1; the data bytes keep what the last execution left
        // there.
        if (p.value.isNull() && !p.raw) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        unsigned char* data = buf + s.offset;
        switch (s.type) {
        case SQL_INT64: {
            // Raw bytes for a numeric parameter are read as a string value and then scaled and
            // checked like any other.
            const int64_t v = p.raw ? scaledInteger(core::Variant(p.bytes), s.info.scale, sqlText)
                                    : scaledInteger(p.value, s.info.scale, sqlText);
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_DOUBLE: {
            const double v = p.raw ? core::Variant(p.bytes).toDouble() : p.value.toDouble();
            std::memcpy(data, &v, sizeof v);
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts{};
            splitDateTime(p.value.toDateTime(), ts.timestamp_date, ts.timestamp_time);
            std::memcpy(data, &ts, sizeof ts);
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d = 0;
            ISC_TIME tm = 0;
            splitDateTime(p.value.toDateTime(), d, tm);
            // Only the day is sent for a DATE; the time part is dropped.
            std::memcpy(data, &d, sizeof d);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_DATE d = 0;
            ISC_TIME tm = 0;
            const double dt = p.value.toDateTime();
            // The day is taken off first and splitDateTime ignores the sign of the rest, so 1.75
            // and -1.75 both give 648000000, which is 18:00.
            splitDateTime(dt - std::trunc(dt), d, tm);
            std::memcpy(data, &tm, sizeof tm);
            break;
        }
        case SQL_VARYING: {
            const std::string& text = texts[i];
            // The cast loses nothing, because the first pass refused texts longer than
            // kMaxVarchar. The length stands in front of the characters.
            const ISC_USHORT len = static_cast<ISC_USHORT>(text.size());
            std::memcpy(data, &len, sizeof len);
            std::memcpy(data + sizeof len, text.data(), text.size());
            break;
        }
        case SQL_BLOB: {
            // The message carries only the blob's id. The blob itself is written first, in the
            // same transaction that then runs the statement.
            const ISC_QUAD id = writeBlob(t, texts[i]);
            std::memcpy(data, &id, sizeof id);
            break;
        }
        case SQL_BOOLEAN: {
            const unsigned char b = p.value.toBool() ? 1 : 0;
            *data = b;
            break;
        }
        case SQL_NULL:
            break;
        default:
            throw EIBClientError("Nieobsługiwany typ parametru " + std::to_string(s.type) + " (" +
                                 s.info.name + ")");
        }
    }
    for (std::string& text : texts)
        if (text.capacity() > 65536)
            std::string().swap(text);  // a long blob's text is not kept
}

const Slot& StatementImpl::outSlot(std::size_t index) const
{
    if (index >= outSlots.size())
        throw EIBClientError("Numer kolumny poza zakresem: " + std::to_string(index));
    return outSlots[index];
}

// Bytes as the server sent them: CHAR keeps its padding and no encoding is changed. A null gives
// an empty string. The caller must have made sure that there is a current row.
std::string StatementImpl::rawBytes(std::size_t index) const
{
    const Slot& s = outSlot(index);
    const unsigned char* data = outBuf.data() + s.offset;
    if (*reinterpret_cast<const ISC_SHORT*>(outBuf.data() + s.nullOffset))
        return {};
    switch (s.type) {
    case SQL_TEXT:
        return std::string(reinterpret_cast<const char*>(data), s.length);
    case SQL_VARYING: {
        ISC_USHORT len = 0;
        std::memcpy(&len, data, sizeof len);
        return std::string(reinterpret_cast<const char*>(data + sizeof len), len);
    }
    case SQL_BLOB: {
        ISC_QUAD id{};
        std::memcpy(&id, data, sizeof id);
        return readBlob(id);
    }
    default:
        // Other types have no text form in the buffer, so they are decoded first and then turned
        // into text.
        return read(index).toString();
    }
}

core::Variant StatementImpl::read(std::size_t index) const
{
    core::Variant v;
    read(index, v);
    return v;
}

namespace {

// The value of a column written into a Variant.
struct VariantOut {
    core::Variant& v;
    void null() { v.clear(); }
    void integer(int x) { v.assignInt(x); }
    void largeInt(int64_t x) { v.assignInt64(x); }
    void currency(core::Currency c) { v.assignCurrency(c); }
    void real(double d) { v.assignDouble(d); }
    void dateTime(double d) { v.assignDateTime(d); }
    void boolean(bool b) { v = core::Variant(b); }
    void text(std::string_view t) { v.assignString(t); }
};

// The value of a column handed to a sink.
struct SinkOut {
    // The column index is stored here because readTo knows only the slot and calls the same method
    // names on both writers.
    ValueSink& sink;
    std::size_t column;
    void null() { sink.null(column); }
    void integer(int x) { sink.integer(column, x); }
    void largeInt(int64_t x) { sink.largeInt(column, x); }
    void currency(core::Currency c) { sink.currency(column, c); }
    void real(double d) { sink.real(column, d); }
    void dateTime(double d) { sink.dateTime(column, d); }
    void boolean(bool b) { sink.boolean(column, b); }
    void text(std::string_view t) { sink.text(column, t); }
};

}  // namespace

void StatementImpl::read(std::size_t index, core::Variant& out) const
{
    const Slot& s = outSlot(index);
    // Without this test the buffer would still yield the bytes of an earlier row, or zeros.
    if (!row)
        throw EIBClientError("Brak bieżącego wiersza wyniku");
    VariantOut o{out};
    readTo(s, o);
}

void StatementImpl::textOf(const Slot& s, const unsigned char* data, std::string& out) const
{
    // Declared outside the switch because bytes only points into it and is used after the switch
    // ends.
    std::string blob;
    std::string_view bytes;
    switch (s.type) {
    case SQL_TEXT:
        bytes = std::string_view(reinterpret_cast<const char*>(data), s.length);
        break;
    case SQL_VARYING: {
        ISC_USHORT len = 0;
        std::memcpy(&len, data, sizeof len);
        bytes = std::string_view(reinterpret_cast<const char*>(data + sizeof len), len);
        break;
    }
    default: {
        ISC_QUAD id{};
        std::memcpy(&id, data, sizeof id);
        blob = readBlob(id);
        bytes = blob;
        break;
    }
    }
    if (s.info.binary) {
        out.assign(bytes.data(), bytes.size());
        return;
    }
    db->fromDbInto(bytes, out);
    // Firebird pads CHAR to its full byte length. A CHAR(10) in UTF8 takes 40 bytes, so plain
    // ASCII content arrives as 40 characters and is cut back to 10.
    if (s.type == SQL_TEXT && bytesPerChar(s.charset) > 1)
        cutChars(out, static_cast<std::size_t>(s.info.size));
}

// One decoder for both targets: Out is a writer for a Variant or for a sink, and a column makes at
// most one call on it. The row check is left to the callers.
template <class Out> void StatementImpl::readTo(const Slot& s, Out& out) const
{
    if (*reinterpret_cast<const ISC_SHORT*>(outBuf.data() + s.nullOffset)) {
        out.null();
        return;
    }
    const unsigned char* data = outBuf.data() + s.offset;
    const int scale = s.info.scale;
    auto integer = [&](int64_t v) {
        // Without decimals the width decides: BIGINT goes out as a 64-bit value, the smaller types
        // as int.
        if (scale == 0) {
            if (s.type == SQL_INT64)
                out.largeInt(v);
            else
                out.integer(static_cast<int>(v));
            return;
        }
        const int dec = -scale;
        if (dec <= 4) {
            // Brings the value to the four decimals of a currency: 1234 at scale -2 is 12.34 and
            // becomes raw 123400. The factor can push a large BIGINT past 64 bits, hence the wide
            // type and the range test.
            const __int128 raw = static_cast<__int128>(v) * kPow10[4 - dec];
            if (raw <= std::numeric_limits<int64_t>::max() && raw >= std::numeric_limits<int64_t>::min()) {
                out.currency(core::Currency::fromRaw(static_cast<int64_t>(raw)));
                return;
            }
        }
        // Reached with more than four decimals or when the amount does not fit a currency; the
        // result is then a double and may lose digits.
        out.real(static_cast<double>(v) / std::pow(10.0, dec));
    };
    switch (s.type) {
    case SQL_SHORT: {
        ISC_SHORT v;
        std::memcpy(&v, data, sizeof v);
        integer(v);
        return;
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, data, sizeof v);
        integer(v);
        return;
    }
    case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, data, sizeof v);
        integer(v);
        return;
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, data, sizeof v);
        out.real(static_cast<double>(v));
        return;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        // The limit of 9.0e14 used below keeps the amount inside a 64-bit value with four
        // decimals, which ends at about 9.22e14. Larger values stay doubles.
        double v;
        std::memcpy(&v, data, sizeof v);
        // Dialect 1 keeps NUMERIC(15,2) as a double: an amount is read as currency.
        if (scale < 0 && scale >= -4 && std::fabs(v) < 9.0e14)
            out.currency(core::Currency::fromDouble(v));
        else
            out.real(v);
        return;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data, sizeof ts);
        out.dateTime(joinDateTime(ts.timestamp_date, ts.timestamp_time));
        return;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, data, sizeof d);
        out.dateTime(joinDateTime(d, 0));
        return;
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, data, sizeof t);
        // A time has no day, so the result lies between 0 and 1: noon is 432000000 units and gives
        // 0.5.
        out.dateTime(static_cast<double>(t) / static_cast<double>(kTimeUnitsPerDay));
        return;
    }
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB:
        textOf(s, data, textScratch);
        // The view points into textScratch, which the next text column overwrites, so a sink must
        // copy what it wants to keep.
        out.text(textScratch);
        if (textScratch.capacity() > 65536)
            std::string().swap(textScratch);  // a long blob's text is not kept
        return;
    case SQL_BOOLEAN:
        out.boolean(*data != 0);
        return;
    case SQL_NULL:
        out.null();
        return;
    default:
        throw EIBClientError("Nieobsługiwany typ kolumny " + std::to_string(s.type) + " (" + s.info.name + ")");
    }
}

// ---- Statement

Statement::Statement(Database& database, Transaction& transaction) : impl_(std::make_unique<StatementImpl>())
{
    // Set before binding, because bindTransaction compares this connection with the transaction's.
    // Registration comes last, so a refused transaction leaves no pointer to a destroyed statement
    // in the set.
    impl_->db = database.impl();
    impl_->bindTransaction(&transaction.impl());
    impl_->db->statements.insert(impl_.get());
}

Statement::~Statement()
{
    // Handles go while the connection is still held. Then the pointer is taken out of both sets,
    // since neither may keep it once impl_ is gone.
    impl_->freeHandles();
    impl_->bindTransaction(nullptr);
    impl_->db->statements.erase(impl_.get());
}

void Statement::setTransaction(Transaction& transaction) { impl_->bindTransaction(&transaction.impl()); }

Transaction& Statement::transaction() const
{
    if (!impl_->tra)
        throw EIBClientError("Zapytanie nie ma transakcji");
    return *impl_->tra->owner;
}

// Takes effect at the next prepare; a statement already prepared keeps its parameters.
void Statement::setParamCheck(bool on) { impl_->paramCheck = on; }
bool Statement::paramCheck() const { return impl_->paramCheck; }

void Statement::prepare(const std::string& sqlText)
{
    StatementImpl& m = *impl_;
    // Asked for first, so calling this while detached raises before the old statement is given up.
    IAttachment* att = m.db->attachment();

    // Values of parameters whose names stay in the new text are kept.
    std::unordered_map<std::string, ParamValue> kept;
    // Keys are upper case, so a value set for :Id is found again for :ID. If a name occurs more
    // than once, the value of its first occurrence is the one kept. Unnamed markers cannot be
    // matched and lose their values.
    for (std::size_t i = 0; i < m.names.size() && i < m.values.size(); ++i)
        if (!m.names[i].empty())
            kept.emplace(upperAscii(m.names[i]), m.values[i]);

    m.freeHandles();
    m.sqlText = sqlText;
    m.names.clear();
    m.values.clear();
    m.inSlots.clear();
    m.outSlots.clear();
    m.type = StatementType::Unknown;

    std::string text;
    if (m.paramCheck) {
        ParsedSql parsed = parseParams(sqlText);
        text = std::move(parsed.text);
        m.names = std::move(parsed.names);
    } else {
        text = sqlText;
    }
    // Kept before conversion to the connection's encoding; the server gets the converted bytes.
    m.prepared = text;
    const std::string bytes = m.db->toDb(text);

    FbStatus st;
    ITransaction* t = (m.tra && m.tra->tra) ? m.tra->tra : nullptr;
    // Preparing needs a transaction for metadata lookups; use a short one when ours is idle.
    ITransaction* own = nullptr;
    if (!t) {
        own = att->startTransaction(&st, 0, nullptr);
        st.check(m.db.get(), sqlText);
        t = own;
    }
    m.stmt = att->prepare(&st, t, static_cast<unsigned>(bytes.size()), bytes.c_str(),
                          static_cast<unsigned>(m.db->params.dialect), IStatement::PREPARE_PREFETCH_METADATA);
    // The short transaction is ended before the result of prepare is checked, otherwise a syntax
    // error would leave it open. A second status keeps that error from being overwritten.
    if (own) {
        FbStatus st2;
        own->commit(&st2);
        if (st2.failed())
            own->release();
    }
    st.check(m.db.get(), sqlText);
    // A failure from here on frees the new statement, so isPrepared answers false and no
    // half-built messages are left.
    try {
        m.type = statementTypeOf(m.stmt->getType(&st));
        st.check(m.db.get(), sqlText);
        m.serverIn = m.stmt->getInputMetadata(&st);
        st.check(m.db.get(), sqlText);
        const unsigned n = m.serverIn->getCount(&st);
        // Without parameter parsing the server's `?` markers are anonymous.
        m.names.resize(n);
        m.values.assign(n, ParamValue{});
        for (unsigned i = 0; i < n; ++i) {
            // Values return by name and not by position, so they follow parameters that moved in
            // the new text.
            auto it = kept.find(upperAscii(m.names[i]));
            if (!m.names[i].empty() && it != kept.end())
                m.values[i] = it->second;
        }
        // No lengths are known yet, so text fields start with the server's own width; writeParams
        // widens them when a value needs it.
        m.buildInput({});
        m.buildOutput();
    } catch (...) {
        m.freeHandles();
        throw;
    }
}

// Names and values are left in place, so a later prepare can carry them over to parameters of the
// same name.
void Statement::unprepare()
{
    impl_->freeHandles();
    impl_->inSlots.clear();
    impl_->outSlots.clear();
}

bool Statement::isPrepared() const { return impl_->stmt != nullptr; }
const std::string& Statement::sqlText() const { return impl_->sqlText; }
const std::string& Statement::preparedText() const { return impl_->prepared; }
StatementType Statement::type() const { return impl_->type; }

std::size_t Statement::paramCount() const { return impl_->inSlots.size(); }

namespace {
void checkParamIndex(const StatementImpl& m, std::size_t index)
{
    if (index >= m.values.size())
        throw EIBClientError("Numer parametru poza zakresem: " + std::to_string(index));
}
}  // namespace

const std::string& Statement::paramName(std::size_t index) const
{
    checkParamIndex(*impl_, index);
    return impl_->names[index];
}

const ColumnInfo& Statement::paramInfo(std::size_t index) const
{
    checkParamIndex(*impl_, index);
    return impl_->inSlots[index].info;
}

// Gives the first match, or -1. A name used twice has two indexes, and the second is reached only
// by number or through setParam by name.
int Statement::paramIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < impl_->names.size(); ++i)
        if (sameAscii(impl_->names[i], name))
            return static_cast<int>(i);
    return -1;
}

const core::Variant& Statement::param(std::size_t index) const
{
    checkParamIndex(*impl_, index);
    return impl_->values[index].value;
}

void Statement::setParam(std::size_t index, const core::Variant& value)
{
    checkParamIndex(*impl_, index);
    ParamValue& p = impl_->values[index];
    p.value = value;
    // Leaves raw mode, otherwise the bytes from an earlier setParamBytes would be sent in place of
    // the new value.
    p.raw = false;
    p.bytes.clear();
}

void Statement::setParam(std::string_view name, const core::Variant& value)
{
    bool found = false;
    // The loop does not stop at the first match, because each occurrence is a parameter of its
    // own. For "A = :ID OR B = :ID" indexes 0 and 1 both get the value.
    for (std::size_t i = 0; i < impl_->names.size(); ++i)
        if (sameAscii(impl_->names[i], name)) {
            setParam(i, value);
            found = true;
        }
    if (!found)
        throw EIBClientError("Nie znaleziono parametru " + std::string(name));
}

void Statement::setParamBytes(std::size_t index, std::string bytes)
{
    checkParamIndex(*impl_, index);
    ParamValue& p = impl_->values[index];
    p.value = core::Variant(bytes);  // readable through param() as well
    p.raw = true;
    p.bytes = std::move(bytes);
}

void Statement::clearParams()
{
    for (ParamValue& p : impl_->values)
        p = ParamValue{};
}

void Statement::execute()
{
    StatementImpl& m = *impl_;
    IStatement* stmt = m.statement();
    ITransaction* t = m.transaction();
    // Set before the work starts, so a SELECT or a failed execution reports 0 rows and not the
    // count of the run before.
    m.affected = 0;
    m.countable = false;
    FbStatus st;
    if (m.type == StatementType::Select || m.type == StatementType::SelectForUpdate) {
        // A SELECT run as a statement leaves its first row readable.
        open();
        fetch();
        // The server cursor is closed by hand, since closeCursor would also clear row and make the
        // first row unreadable. rs is already null if the result was empty.
        if (m.rs) {
            m.rs->close(&st);
            if (st.failed())
                m.rs->release();
            m.rs = nullptr;
        }
        m.cursorOpen = false;
        return;
    }
    m.closeCursor();
    m.writeParams(t);
    if (m.type == StatementType::Ddl)
        Database::beforeDdl(m.db.get());
    // Output columns, as from INSERT ... RETURNING, arrive in outBuf with this one call, without a
    // cursor.
    stmt->execute(&st, t, m.inMeta, m.inBuf.data(), m.outMeta, m.outBuf.data());
    st.check(m.db.get(), m.sqlText);
    m.row = !m.outSlots.empty();
    // UPDATE ... RETURNING is described as a procedure call: count those too.
    m.countable = m.type == StatementType::Insert || m.type == StatementType::Update ||
                  m.type == StatementType::Delete || m.type == StatementType::ExecProcedure;
    // The count is asked for only when rowsAffected is called, which must be before the next
    // execute or prepare.
    m.affected = -1;
}

int64_t Statement::rowsAffected() const
{
    StatementImpl& m = *impl_;
    if (m.affected < 0) {
        // Set to 0 before asking, so a failed request answers 0 and is not repeated. Later calls
        // return the stored number.
        m.affected = 0;
        if (m.countable && m.stmt) {
            FbStatus st;
            const int64_t n = static_cast<int64_t>(m.stmt->getAffectedRecords(&st));
            if (!st.failed())
                m.affected = n;
        }
    }
    return m.affected;
}

void Statement::open()
{
    StatementImpl& m = *impl_;
    IStatement* stmt = m.statement();
    ITransaction* t = m.transaction();
    // Opening again restarts the query with the present parameter values; the old cursor and its
    // current row are given up even if the new open fails.
    m.closeCursor();
    m.writeParams(t);
    FbStatus st;
    m.rs = stmt->openCursor(&st, t, m.inMeta, m.inBuf.data(), m.outMeta, 0);
    st.check(m.db.get(), m.sqlText);
    m.cursorOpen = true;
}

bool Statement::fetch()
{
    StatementImpl& m = *impl_;
    if (!m.cursorOpen)
        throw EIBClientError("Kursor zapytania nie jest otwarty");
    if (!m.rs) {
        m.row = false;
        return false;
    }
    FbStatus st;
    // The new row overwrites the last one in outBuf, so values not copied out before are lost.
    const int r = m.rs->fetchNext(&st, m.outBuf.data());
    if (st.failed()) {
        m.row = false;
        st.check(m.db.get(), m.sqlText);
    }
    // Anything but RESULT_OK counts as the end of the data, as errors were raised above.
    m.row = (r == IStatus::RESULT_OK);
    if (!m.row) {
        // End of data: free the server cursor now, the statement stays open for the caller.
        m.rs->close(&st);
        if (st.failed())
            m.rs->release();
        m.rs = nullptr;
    }
    return m.row;
}

void Statement::close() { impl_->closeCursor(); }
bool Statement::isOpen() const { return impl_->cursorOpen; }
bool Statement::hasRow() const { return impl_->row; }

std::size_t Statement::columnCount() const { return impl_->outSlots.size(); }
const ColumnInfo& Statement::column(std::size_t index) const { return impl_->outSlot(index).info; }

// Compares with the unique names made by buildOutput, so the second of two ID columns is found as
// ID_1. Answers -1 when nothing matches.
int Statement::columnIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < impl_->outSlots.size(); ++i)
        if (sameAscii(impl_->outSlots[i].info.name, name))
            return static_cast<int>(i);
    return -1;
}

bool Statement::isNull(std::size_t index) const
{
    const Slot& s = impl_->outSlot(index);
    // Without a current row each valid column counts as null, where reading its value would raise.
    if (!impl_->row)
        return true;
    return *reinterpret_cast<const ISC_SHORT*>(impl_->outBuf.data() + s.nullOffset) != 0;
}

core::Variant Statement::value(std::size_t index) const { return impl_->read(index); }
void Statement::readValue(std::size_t index, core::Variant& out) const { impl_->read(index, out); }

// Hands the current row to the sink column by column in index order, without building a Variant
// for each value. An error in one column leaves the sink with the columns before it.
void Statement::readRow(ValueSink& sink) const
{
    const StatementImpl& m = *impl_;
    if (!m.row)
        throw EIBClientError("Brak bieżącego wiersza wyniku");
    for (std::size_t i = 0; i < m.outSlots.size(); ++i) {
        SinkOut o{sink, i};
        m.readTo(m.outSlots[i], o);
    }
}

core::Variant Statement::value(std::string_view name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw EIBClientError("Nie znaleziono kolumny " + std::string(name));
    return impl_->read(static_cast<std::size_t>(i));
}

std::string Statement::bytes(std::size_t index) const
{
    // Checked here because rawBytes reads text and blob columns straight from the buffer and does
    // not look at row.
    if (!impl_->row)
        throw EIBClientError("Brak bieżącego wiersza wyniku");
    return impl_->rawBytes(index);
}

}  // namespace sql
