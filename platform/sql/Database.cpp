/*
 * Opens, creates, drops and closes Firebird attachments and runs short service queries on them. An
 * attach checks the ConnectParams, packs them into a parameter buffer, opens the attachment and
 * only then stores handle, parameters and text conversion in the shared DatabaseImpl. Engine calls
 * report into an FbStatus, whose check turns a failure into an exception with decoded text.
 * Closing must go in order: transactions first, then statement handles, then the attachment
 * itself. A mutex-guarded set of attached objects lets detachAll close them at the program's end.
 */
#include "sql/Database.h"

#include "core/CodePage.h"
#include "core/Files.h"
#include "core/Text.h"
#include "sql/EIBInterBaseError.h"
#include "sql/FbInternal.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <ibase.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

namespace sql {

using namespace Firebird;

namespace {

// The engine reads its settings (firebird.conf: SuperClassic, so that several programs can
// open one database) from the root FIREBIRD names; without it, from the folder "firebird"
// beside the program when there is one, else from the installed engine's own root.
void chooseEngineRoot()
{
    const char* set = std::getenv("FIREBIRD");
    // An empty FIREBIRD counts as unset, so the folder beside the program is still tried.
    if (set && *set)
        return;
    const std::string root = core::programFolder() + "firebird";
    // The variable is set only when the folder really holds a firebird.conf; otherwise the
    // environment stays untouched and the engine falls back to its installed root.
    if (core::FileExists(root + "/firebird.conf"))
        ::setenv("FIREBIRD", root.c_str(), 1);
}

// A server that cannot be reached or refuses the login is named in Polish before the
// engine's own text.
[[noreturn]] void raiseAttachError(FbStatus& st, const ConnectParams& p)
{
    try {
        // Throws for a failed status, so the handlers below can reword the error while keeping its
        // ISC and SQL codes for callers that test them. There is no attachment yet, hence the null
        // database.
        st.check(nullptr);
    } catch (const EIBInterBaseError& e) {
        if (isRemotePath(p.database)) {
            // Everything before the first colon, port included: "srv/3050:/data/a.fdb" gives
            // "srv/3050". A "//server/path" form without a colon is shown whole.
            const std::string host = p.database.substr(0, p.database.find(':'));
            if (e.iscCode() == isc_network_error || e.iscCode() == isc_net_connect_err ||
                e.iscCode() == isc_net_read_err || e.iscCode() == isc_net_write_err)
                throw EIBInterBaseError("Nie można połączyć się z serwerem bazy danych " + host +
                                            ": serwer nie działa albo jest nieosiągalny.\n" + e.what(),
                                        e.iscCode(), e.sqlCode());
            if (e.iscCode() == isc_login)
                throw EIBInterBaseError("Serwer bazy danych " + host + " odrzucił nazwę użytkownika lub hasło.\n" +
                                            e.what(),
                                        e.iscCode(), e.sqlCode());
        }
        // Local databases and other error codes pass on with the engine's message unchanged.
        throw;
    }
    // Reached only when the status held no error after all; the function is declared never to
    // return, so it must still throw.
    throw EIBClientError("Nie można połączyć się z bazą danych " + p.database);
}

// The engine's opening of its shared files (lock and monitoring tables, at an attachment and
// at a detachment) repeats its fstat while errno says EINTR, without looking at whether the
// fstat failed: an errno of EINTR left over from an earlier interrupted call of this
// thread makes it spin for ever. Cleared before each such call.
void clearInterruptedCall()
{
    errno = 0;
}

// The attached databases, for detachAll.
std::mutex g_attachedMutex;
// Holds plain pointers without owning them, so an object has to leave the set before it is
// destroyed; the destructor sees to that.
std::set<Database*> g_attached;

// Repeating either action does no harm: a pointer is held once, and erasing one that is absent
// changes nothing.
void registerAttached(Database* db, bool attached)
{
    std::lock_guard lock(g_attachedMutex);
    if (attached)
        g_attached.insert(db);
    else
        g_attached.erase(db);
}

} // namespace

IMaster* fbMaster()
{
    // The static is initialised once, even with several threads arriving together, and the root is
    // chosen before the first engine call. fbUtil and fbProvider get their interfaces through
    // here, so they keep that order too.
    static IMaster* master = [] {
        chooseEngineRoot();
        return fb_get_master_interface();
    }();
    return master;
}

IUtil* fbUtil()
{
    static IUtil* util = fbMaster()->getUtilInterface();
    return util;
}

IProvider* fbProvider()
{
    // The dispatcher chooses the remote or the embedded engine by the database path.
    static IProvider* provider = fbMaster()->getDispatcher();
    return provider;
}

// Always throws. The connection's own conversion decodes the text when `db` is given; before an
// attachment exists the text is read as CP1250.
void raiseStatus(IStatus* status, const DatabaseImpl* db, const std::string& sqlText)
{
    char buffer[2048];
    const unsigned n = fbUtil()->formatStatus(buffer, sizeof buffer, status);
    // The length is capped at the buffer size, so a count larger than the buffer cannot make the
    // string read past its end.
    std::string message(buffer, std::min<unsigned>(n, sizeof buffer));
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    // Names and exception texts in the status come in the attachment's character set.
    if (db)
        message = db->fromDb(message);
    else
        message = core::fromCp1250(message);

    const intptr_t* errors = status->getErrors();
    int64_t iscCode = 0;
    // The status vector starts with a tag followed by its value, so the second element is an error
    // code only when the first is isc_arg_gds. With any other tag the code stays 0.
    if (errors && errors[0] == isc_arg_gds)
        iscCode = static_cast<int64_t>(errors[1]);
    const int sqlCode = errors ? static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(errors))) : 0;
    throw EIBInterBaseError(message, iscCode, sqlCode, sqlText);
}

// Does nothing after a successful call, so it can follow engine calls unconditionally. Pass the
// attachment when there is one, so that names in the message are decoded correctly.
void FbStatus::check(const DatabaseImpl* db, const std::string& sqlText)
{
    if (failed())
        raiseStatus(status_, db, sqlText);
    // Warnings (an ambiguous field in dialect 1 ...) are not errors.
}

// Changes only a-z, whatever the locale. Bytes of 0x80 and above stay as they are, so UTF-8
// sequences are not broken, but accented letters keep their case.
std::string upperAscii(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool sameAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// genId pastes an accepted name into SQL text without quotes, so loosening this test changes what
// can reach the statement. "GEN$A1" passes; "1A", "_A", an empty name and one of 64 characters do
// not.
bool isPlainIdentifier(std::string_view s)
{
    if (s.empty() || s.size() > 63)
        return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!alpha(s[0]))
        return false;
    return std::all_of(s.begin(), s.end(), [&](char c) {
        return alpha(c) || (c >= '0' && c <= '9') || c == '_' || c == '$';
    });
}

// ---- DatabaseImpl

IAttachment* DatabaseImpl::attachment() const
{
    // Work on a detached database ends here with a readable error instead of a null pointer
    // reaching the engine.
    if (!att)
        throw EIBClientError("Brak połączenia z bazą danych");
    return att;
}

std::string DatabaseImpl::toDb(std::string_view utf8) const
{
    return convert1250 ? core::toCp1250(utf8) : std::string(utf8);
}

void DatabaseImpl::toDbInto(std::string_view utf8, std::string& out) const
{
    // The target is emptied before the source is read, so `utf8` must not be a view of `out`.
    // Clearing rather than assigning a new string lets a caller reuse the buffer's capacity.
    out.clear();
    if (convert1250)
        core::appendCp1250(out, utf8);
    else
        out.append(utf8.data(), utf8.size());
}

std::string DatabaseImpl::fromDb(std::string_view bytes) const
{
    std::string out;
    fromDbInto(bytes, out);
    return out;
}

void DatabaseImpl::fromDbInto(std::string_view bytes, std::string& out) const
{
    out.clear();
    if (!convert1250) {
        out.append(bytes.data(), bytes.size());
        return;
    }
    // Runs of ASCII (the same in both) copied whole.
    std::size_t i = 0;
    // Each round copies an ASCII run, possibly empty, and then converts one high byte, so it
    // always moves forward. For the bytes 'a', 0xB9, 'c' the first round appends "a" and the UTF-8
    // form of 0xB9, the second appends "c".
    while (i < bytes.size()) {
        std::size_t j = i;
        while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x80)
            ++j;
        out.append(bytes.data() + i, j - i);
        if (j < bytes.size())
            core::utf8Append(out, core::cp1250Char(static_cast<unsigned char>(bytes[j++])));
        i = j;
    }
}

// ---- Database

namespace {

// Field type of a declared parameter from its system-table type code.
FieldType typeOfDeclared(int type, int subType, int scale)
{
    // A negative scale turns the integer and double codes into Numeric: type 8 with scale -2 is a
    // Numeric with two decimals, with scale 0 an Integer. Code 0, which procedureParams passes
    // when the field description is missing, falls through to Unknown.
    switch (type) {
    case 7: return scale < 0 ? FieldType::Numeric : FieldType::SmallInt;
    case 8: return scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case 16: return scale < 0 ? FieldType::Numeric : FieldType::BigInt;
    case 10: return FieldType::Float;
    case 11:
    case 27: return scale < 0 ? FieldType::Numeric : FieldType::Double;
    case 12: return FieldType::Date;
    case 13: return FieldType::Time;
    case 35: return FieldType::Timestamp;
    case 14: return FieldType::Char;
    case 37: return FieldType::VarChar;
    case 261: return subType == 1 ? FieldType::Text : FieldType::Blob;
    case 23: return FieldType::Boolean;
    default: return FieldType::Unknown;
    }
}

void checkKind(const ConnectParams& p)
{
    if (p.kind == ServerKind::Oracle)
        throw core::EDatabaseError(
            "Nie można połączyć się z bazą danych Oracle: klient Oracle nie jest dostępny na tym komputerze.");
    if (p.dialect != 1 && p.dialect != 3)
        throw EIBClientError("Nieobsługiwany dialekt SQL: " + std::to_string(p.dialect) + " (dozwolone 1 i 3)");
    if (p.database.empty())
        throw EIBClientError("Nie podano ścieżki bazy danych");
}

// Tells whether text must be converted between UTF-8 and CP1250. An empty name means WIN1250, the
// same default that buildDpb sends, and the two must agree or text would be misread. The four sets
// listed second pass bytes through unchanged; any other name raises.
bool charsetConverts(const std::string& charset)
{
    const std::string cs = upperAscii(charset);
    if (cs.empty() || cs == "WIN1250")
        return true;
    if (cs == "NONE" || cs == "UTF8" || cs == "UNICODE_FSS" || cs == "OCTETS")
        return false;
    throw EIBClientError("Nieobsługiwany zestaw znaków połączenia: " + charset);
}

constexpr int kServerConnectTimeout = 10;  // seconds

// The caller owns the returned builder and must dispose of it once the engine call that reads its
// buffer is over.
IXpbBuilder* buildDpb(FbStatus& st, const ConnectParams& p, bool forCreate)
{
    IXpbBuilder* dpb = fbUtil()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check(nullptr);
    const std::string charset = p.charset.empty() ? std::string("WIN1250") : upperAscii(p.charset);
    if (!p.user.empty())
        dpb->insertString(&st, isc_dpb_user_name, p.user.c_str());
    if (!p.password.empty())
        dpb->insertString(&st, isc_dpb_password, p.password.c_str());
    if (!p.role.empty())
        dpb->insertString(&st, isc_dpb_sql_role_name, p.role.c_str());
    dpb->insertString(&st, isc_dpb_lc_ctype, charset.c_str());
    dpb->insertInt(&st, isc_dpb_sql_dialect, p.dialect);
    // A server that does not answer ends in an error, not in the engine's three-minute wait.
    if (isRemotePath(p.database))
        dpb->insertInt(&st, isc_dpb_connect_timeout, kServerConnectTimeout);
    if (forCreate) {
        // Sets the new database's default character set; the lc_ctype item above concerns only
        // this connection.
        dpb->insertString(&st, isc_dpb_set_db_charset, charset.c_str());
        if (p.pageSize > 0)
            dpb->insertInt(&st, isc_dpb_page_size, p.pageSize);
        if (!p.forcedWrites)
            dpb->insertInt(&st, isc_dpb_force_write, 0);
    }
    if (st.failed()) {
        // Disposed of before check throws, because the caller never receives the pointer in that
        // case.
        dpb->dispose();
        st.check(nullptr);
    }
    return dpb;
}

}  // namespace

Database::Database() : impl_(std::make_shared<DatabaseImpl>()) {}

Database::~Database()
{
    try {
        // An open attachment is closed here, which also rolls back its open transactions.
        // DatabaseImpl itself may live on, held by others through the shared pointer, with its
        // handle already null.
        detach();
    } catch (...) {
        // Destruction must not throw; the engine frees the attachment anyway.
    }
    registerAttached(this, false);
}

void Database::detachAll()
{
    std::vector<Database*> all;
    {
        std::lock_guard lock(g_attachedMutex);
        // Works on a copy because detach takes the same mutex to unregister itself: holding the
        // lock during the loop would deadlock, and the erasing would upset an iteration over the
        // set.
        all.assign(g_attached.begin(), g_attached.end());
    }
    for (Database* db : all) {
        try {
            db->detach();
        } catch (...) {
            // The attachment is dropped either way; the others still get their turn.
        }
    }
}

namespace {

// Attaches to (or creates) the database of `params`; forceWrite 0 or 1 switches its forced
// writes as it attaches.
IAttachment* openAttachment(const ConnectParams& params, bool create, int forceWrite = -1)
{
    FbStatus st;
    IXpbBuilder* dpb = buildDpb(st, params, create);
    // The default of -1 adds nothing, so an ordinary attach leaves the database's forced-writes
    // setting alone.
    if (forceWrite >= 0) {
        dpb->insertInt(&st, isc_dpb_force_write, forceWrite);
        if (st.failed()) {
            dpb->dispose();
            st.check(nullptr);
        }
    }
    // The path is converted to CP1250 whatever character set the connection uses.
    const std::string path = core::toCp1250(params.database);
    clearInterruptedCall();
    IAttachment* att =
        create ? fbProvider()->createDatabase(&st, path.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
               : fbProvider()->attachDatabase(&st, path.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    // The buffer belongs to the builder, so it can go only after the engine call has returned, and
    // it must go before the error is raised.
    dpb->dispose();
    if (st.failed())
        raiseAttachError(st, params);
    return att;
}

}  // namespace

void Database::attach(const ConnectParams& params)
{
    checkKind(params);
    // Both checks run before detach, so rejected parameters leave the current attachment open. If
    // the opening itself fails, the old attachment is already gone and the object stays detached
    // with its previous parameters.
    const bool convert = charsetConverts(params.charset);
    detach();
    impl_->att = openAttachment(params, false);
    impl_->params = params;
    impl_->convert1250 = convert;
    registerAttached(this, true);
}

void Database::create(const ConnectParams& params)
{
    checkKind(params);
    const bool convert = charsetConverts(params.charset);
    detach();
    impl_->att = openAttachment(params, true);
    impl_->params = params;
    impl_->convert1250 = convert;
    registerAttached(this, true);
}

void Database::setForcedWrites(const ConnectParams& params, bool on)
{
    checkKind(params);
    // The switch travels as an item of the attach request, so opening and closing is all the work.
    // This attachment is never registered, and no Database object's own attachment is touched.
    IAttachment* att = openAttachment(params, false, on ? 1 : 0);
    FbStatus st;
    clearInterruptedCall();
    att->detach(&st);
    if (st.failed()) {
        // A successful detach frees the interface; after a failed one the reference is still ours
        // and has to be released by hand.
        att->release();
        st.check(nullptr);
    }
}

void DatabaseImpl::releaseChildren()
{
    // Iterates over a copy, so a transaction that leaves the list while it ends does not disturb
    // the loop.
    for (TransactionImpl* t : std::vector<TransactionImpl*>(transactions.begin(), transactions.end()))
        t->end(false);
}

void Database::detach()
{
    if (!impl_->att)
        return;
    registerAttached(this, false);
    // Transactions and statement handles belong to the attachment, so they are let go while it is
    // still valid.
    impl_->releaseChildren();
    releaseStatementHandles(*impl_);
    FbStatus st;
    clearInterruptedCall();
    impl_->att->detach(&st);
    if (st.failed()) {
        // The attachment is gone for us either way; drop the handle.
        impl_->att->release();
        // Cleared before check throws, so even after an error isAttached is false and a second
        // detach, such as the destructor's, returns at once.
        impl_->att = nullptr;
        st.check(impl_.get());
    }
    impl_->att = nullptr;
}

void Database::drop()
{
    if (!impl_->att)
        throw EIBClientError("Brak połączenia z bazą danych");
    impl_->releaseChildren();
    releaseStatementHandles(*impl_);
    FbStatus st;
    clearInterruptedCall();
    impl_->att->dropDatabase(&st);
    // Unlike detach, a failed drop keeps the handle and the registration: the object is still
    // attached and can be detached or dropped again. Its transactions and statement handles are
    // gone by then.
    if (st.failed()) {
        st.check(impl_.get());
    }
    registerAttached(this, false);
    impl_->att = nullptr;
}

bool Database::isAttached() const { return impl_->att != nullptr; }
// This and the next two getters give the values of the last successful attach or create; detaching
// does not clear them.
const ConnectParams& Database::params() const { return impl_->params; }
int Database::dialect() const { return impl_->params.dialect; }
const std::string& Database::charset() const { return impl_->params.charset; }

std::string Database::engineVersion()
{
    Transaction tr(*this, TransactionOptions{Isolation::ReadCommitted, true, true});
    tr.start();
    Statement st(*this, tr);
    st.prepare("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE");
    st.open();
    std::string version = st.fetch() ? st.value(std::size_t{0}).toString() : std::string();
    st.close();
    tr.commit();
    return version;
}

namespace {
// One hook for the whole program: setting another replaces it, and null turns it off.
void (*g_beforeDdl)(const DatabaseImpl*) = nullptr;
}  // namespace

void Database::setBeforeDdl(void (*hook)(const DatabaseImpl*)) { g_beforeDdl = hook; }

void Database::beforeDdl(const DatabaseImpl* attachment)
{
    if (g_beforeDdl)
        g_beforeDdl(attachment);
}

void Database::executeImmediate(const std::string& sqlText, Transaction* transaction)
{
    // Runs for every statement passed here, not just DDL, since the text is not examined.
    beforeDdl(impl_.get());
    IAttachment* att = impl_->attachment();
    const std::string text = impl_->toDb(sqlText);
    FbStatus st;
    if (transaction) {
        // In the caller's transaction the work is neither committed nor rolled back here, even on
        // failure; that remains the caller's decision.
        att->execute(&st, transaction->impl().active(sqlText), static_cast<unsigned>(text.size()), text.c_str(),
                     static_cast<unsigned>(impl_->params.dialect), nullptr, nullptr, nullptr, nullptr);
        st.check(impl_.get(), sqlText);
        return;
    }
    Transaction own(*this);
    own.start();
    att->execute(&st, own.impl().tra, static_cast<unsigned>(text.size()), text.c_str(),
                 static_cast<unsigned>(impl_->params.dialect), nullptr, nullptr, nullptr, nullptr);
    if (st.failed()) {
        // The rollback comes before check, which throws; the statement's error stays in `st` and
        // is the one reported.
        own.rollback();
        st.check(impl_.get(), sqlText);
    }
    own.commit();
}

int64_t Database::genId(const std::string& generator, int64_t step, Transaction* transaction)
{
    if (!isPlainIdentifier(generator))
        throw EIBClientError("Niepoprawna nazwa generatora: " + generator);
    // The name is an identifier checked above; the step travels as a parameter.
    const std::string text = "SELECT GEN_ID(" + upperAscii(generator) + ", CAST(? AS INTEGER)) FROM RDB$DATABASE";
    // Shared by both paths. The statement is local to the lambda, so it is gone before the own
    // transaction commits. For "gen_a" the text reads GEN_ID(GEN_A, ...), and the CAST gives the
    // marker a type the server can describe.
    auto run = [&](Transaction& tr) {
        Statement st(*this, tr);
        st.prepare(text);
        st.setParam(std::size_t{0}, core::Variant(static_cast<int64_t>(step)));
        st.execute();
        return st.value(std::size_t{0}).toInt64();
    };
    // Generators stand outside transaction control: rolling back the given transaction does not
    // return the number.
    if (transaction)
        return run(*transaction);
    Transaction own(*this);
    own.start();
    const int64_t value = run(own);
    own.commit();
    return value;
}

std::vector<ProcedureParam> Database::procedureParams(const std::string& procedure)
{
    std::vector<ProcedureParam> result;
    Transaction tr(*this, TransactionOptions{Isolation::ReadCommitted, true, true});
    tr.start();
    Statement st(*this, tr);
    // The LEFT JOIN keeps a parameter even when its field description is not found; its type
    // columns then come as null. Procedures inside packages are left out, and sorting by parameter
    // type puts inputs (0) before outputs (1).
    st.prepare(
        "SELECT PP.RDB$PARAMETER_NAME, PP.RDB$PARAMETER_TYPE, PP.RDB$PARAMETER_NUMBER, "
        "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_SCALE, F.RDB$FIELD_LENGTH "
        "FROM RDB$PROCEDURE_PARAMETERS PP "
        "LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = PP.RDB$FIELD_SOURCE "
        "WHERE PP.RDB$PROCEDURE_NAME = ? AND PP.RDB$PACKAGE_NAME IS NULL "
        "ORDER BY PP.RDB$PARAMETER_TYPE, PP.RDB$PARAMETER_NUMBER");
    st.setParam(std::size_t{0}, core::Variant(upperAscii(procedure)));
    st.open();
    while (st.fetch()) {
        ProcedureParam p;
        p.name = st.value(std::size_t{0}).toString();
        // System-table names can arrive padded with blanks, which would spoil comparisons with the
        // declared name.
        while (!p.name.empty() && p.name.back() == ' ')
            p.name.pop_back();
        p.output = st.value(std::size_t{1}).toInt() == 1;
        p.position = st.value(std::size_t{2}).toInt();
        p.sqlType = st.isNull(3) ? 0 : st.value(std::size_t{3}).toInt();
        p.subType = st.isNull(4) ? 0 : st.value(std::size_t{4}).toInt();
        p.scale = st.isNull(5) ? 0 : st.value(std::size_t{5}).toInt();
        p.length = st.isNull(6) ? 0 : st.value(std::size_t{6}).toInt();
        p.type = typeOfDeclared(p.sqlType, p.subType, p.scale);
        result.push_back(std::move(p));
    }
    st.close();
    tr.commit();
    return result;
}

bool Database::procedureExists(const std::string& procedure)
{
    Transaction tr(*this, TransactionOptions{Isolation::ReadCommitted, true, true});
    tr.start();
    Statement st(*this, tr);
    st.prepare("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ? AND RDB$PACKAGE_NAME IS NULL");
    st.setParam(std::size_t{0}, core::Variant(upperAscii(procedure)));
    // COUNT(*) gives exactly one row, even for an unknown name, so the value is read straight
    // after execute without a fetch loop.
    st.execute();
    const bool exists = st.value(std::size_t{0}).toInt64() > 0;
    tr.commit();
    return exists;
}

}  // namespace sql
