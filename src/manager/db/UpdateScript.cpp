/*
 * Runs update scripts against a ScriptSession. Lines of text gather in pending_ until a directive
 * line executes them, queries with them or shows them as a message. A statement refused outside
 * "#TRY" goes through fail(), which rolls back, reconnects and throws ScriptError. runScripts
 * reads, runs and records one file at a time, so a stored version means that its script came to an
 * end before the next began. DatabaseSession implements the session on a plain attachment with one
 * replaceable transaction.
 */
#include "manager/db/UpdateScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/CodePage.h"
#include "core/Text.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

namespace udb {

namespace fs = std::filesystem;

namespace {

const char* const kUpdateScriptSource = "source\\updater\\updater_dlg";
const char* const kUpdateTitle = "Błąd podczas aktualizacji bazy danych";
// Undoes a failed "#TRY" statement alone.
const char* const kTrySavepoint = "VK_UPDATER_TRY";

// Blanks and control characters off both ends.
std::string trimLine(const std::string& s) {
    // The unsigned casts matter for UTF-8 text: where char is signed, bytes of 128 and above would
    // be negative and pass for blanks.
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

// A case-sensitive prefix test on a trimmed line. Lines that match are checked before the run and
// never become part of a statement.
bool isRequirement(const std::string& t) { return t.size() >= 6 && t.compare(0, 6, "ASSERT") == 0; }

// Splits at "\n" only; the "\r" of a Windows line end stays on the line until trimLine drops it.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Changes ASCII letters only, which is enough for comparing file extensions.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

}  // namespace

// The base class is initialised first and only copies the details, so moving them into the member
// afterwards loses nothing.
ScriptError::ScriptError(std::string details, std::string serverMessage, int line)
    : mng::VKEDefault(kUpdateTitle, details + (serverMessage.empty() ? "" : "\n" + serverMessage), kUpdateScriptSource,
                      "TUpdaterDlg::runScript", line),
      scriptDetails_(std::move(details)),
      serverMessage_(std::move(serverMessage)) {}

bool isValidVersion(const std::string& version) {
    const std::string v = core::Trim(version);
    if (v.size() != 6) return false;
    // Converts to a whole number that is not negative: digits, or a sign with digits.
    std::size_t i = (v[0] == '+' || v[0] == '-') ? 1 : 0;
    // A minus sign passes only in front of zero: "-00000" is valid, "-00001" is not, and "+00012"
    // is.
    bool nonZero = false;
    for (std::size_t k = i; k < v.size(); ++k) {
        if (v[k] < '0' || v[k] > '9') return false;
        nonZero = nonZero || v[k] != '0';
    }
    return v[0] != '-' || !nonZero;
}

// Words between the second and the last are ignored: "ASSERT 32 x 000120" gives "32" and "000120".
// With fewer than three words the outputs stay untouched. The first word is not checked here; the
// caller has done that with isRequirement.
bool parseRequirement(const std::string& line, std::string& system, std::string& version) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    if (words.size() < 3) return false;
    system = words[1];
    version = words.back();
    return true;
}

std::string scriptVersion(const std::string& path) { return fs::path(path).stem().string(); }

std::vector<std::string> pendingScripts(const std::string& folder, bool oracle, const std::string& after) {
    const std::string ext = oracle ? ".spto" : ".spt";
    std::vector<std::string> found;
    // With the error code, a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return found;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string name = e.path().filename().string();
        // The length test comes first: it demands exactly six characters before the extension and
        // keeps substr(6) within the name. "000123.SPT" has 10 = 6 + 4 characters and passes for
        // ".spt".
        if (name.size() != 6 + ext.size() || lower(name.substr(6)) != ext) continue;
        // Versions are compared as text, which for six digits each is also their numeric order:
        // "000100" > "000099". An empty `after` lets every name through.
        const std::string version = name.substr(0, 6);
        // Folder + name + the extension in its usual case: the file system may differ in
        // case only from what the folder holds, so keep the name as found.
        if (version > after) found.push_back((fs::path(folder) / name).string());
    }
    // A directory is listed in no specified order, while scripts must run from the lowest version
    // up.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return core::CompareText(scriptVersion(a), scriptVersion(b)) < 0;
    });
    return found;
}

std::string readScriptText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw mng::VKEDefault(kUpdateTitle, "Nie można odczytać skryptu '" + path + "'", kUpdateScriptSource, "TUpdaterDlg::runScript",
                              __LINE__);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    // compare() clips its range to the text, so a file shorter than a byte-order mark just fails
    // to match and falls through to Windows-1250.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) return core::fromUtf16le(std::string_view(bytes).substr(2));
    if (bytes.compare(0, 2, "\xFE\xFF") == 0) {
        std::string le = bytes.substr(2);
        // Swaps each byte pair to turn big-endian into little-endian: 00 41 becomes 41 00. The
        // bound i + 1 leaves an odd last byte alone.
        for (std::size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
        return core::fromUtf16le(le);
    }
    return core::fromCp1250(bytes);
}

UpdateScript::UpdateScript(ScriptSession& session, std::string name) : session_(session), name_(std::move(name)) {}

// Stops at the first unmet requirement. ASSERT lines with too few words are passed over.
bool UpdateScript::checkRequirements(const std::vector<std::string>& lines) {
    for (const std::string& raw : lines) {
        const std::string t = trimLine(raw);
        if (!isRequirement(t)) continue;
        std::string system, required;
        if (!parseRequirement(t, system, required)) continue;
        int id = 0;
        try {
            // A system word that does not begin with a number, or is out of int range, becomes
            // system 0 and is still checked.
            id = std::stoi(system);
        } catch (...) {
            id = 0;
        }
        const std::string stored = core::Trim(session_.getVersion(id));
        // A text comparison, so both versions need the same zero-padded width: stored "000119" is
        // below required "000120". A system with no stored version never meets a requirement.
        if (stored.empty() || stored < required) {
            const std::string name = mng::SysID::nameOf(id);
            session_.normalCursor();
            session_.requirementNotMet("Do dalszej aktualizacji wymagana jest nowa wersja systemu '" + name +
                                       "'.\nWymagana wersja bazy danych: " + required +
                                       ".\n\nProszę o zaktualizowanie systemu '" + name + "'.");
            return false;
        }
    }
    return true;
}

bool UpdateScript::run(const std::string& text) {
    const std::vector<std::string> lines = splitLines(text);
    // Every requirement is met before the first statement runs: an unmet one leaves the
    // database as it was, whatever its place in the script.
    if (!checkRequirements(lines)) return false;
    // Resets what an earlier run may have left, so the same object can run another text. Line
    // numbers count from 1.
    lineNo_ = 0;
    pending_.clear();
    for (const std::string& raw : lines) {
        ++lineNo_;
        const std::string t = trimLine(raw);
        if (isRequirement(t)) continue;
        // "#" runs the statement and leaves the transaction open, "#C" also commits, and "#D"
        // commits and then reconnects.
        if (t == "#" || t == "#C" || t == "#D") {
            executePending(t);
        } else if (t == "#TRY") {
            tryPending();
        } else if (t == "#MESSAGEW" || t == "#MESSAGEI") {
            session_.normalCursor();
            // Here the pending text is the message, not SQL. It has to be cleared, or the next
            // directive would execute it.
            session_.showMessage(t == "#MESSAGEW", pending_);
            pending_.clear();
            commitAndReconnect();
        } else if (t == "#IFEXISTS" || t == "#IFNOTEXISTS") {
            const bool found = queryPending();
            // Stops when "#IFEXISTS" found no row or "#IFNOTEXISTS" found one. The result is still
            // true, so runScripts stores the version of a skipped script too.
            if (found != (t == "#IFEXISTS")) {
                commitAndReconnect();
                session_.normalCursor();
                return true;
            }
        } else if (!t.empty() && t != "//") {
            // Remembers where the statement begins, for the error message. The newline added after
            // each line keeps words of neighbouring lines apart and ends an SQL line comment where
            // the script ended it.
            if (pending_.empty()) pendingLine_ = lineNo_;
            pending_ += t;
            pending_ += "\n ";
        }
    }
    // A statement left without its terminator runs as if "#C" ended it: the script
    // counts as run only when all of it is done.
    if (!trimLine(pending_).empty()) executePending("#C");
    try {
        // Commits what a last "#" left open. No single statement is to blame for a refusal here,
        // so the message carries no line.
        if (session_.inTransaction()) session_.commit();
    } catch (const std::exception& e) {
        fail(e.what(), false);
    }
    session_.normalCursor();
    return true;
}

void UpdateScript::executePending(const std::string& directive) {
    try {
        if (!pending_.empty()) {
            session_.execute(pending_);
            pending_.clear();
        }
        if (directive != "#" && session_.inTransaction()) session_.commit();
    } catch (const std::exception& e) {
        fail(e.what(), true);
    }
    if (directive == "#D") {
        try {
            session_.reconnect();
        } catch (const std::exception& e) {
            fail(e.what(), true);
        }
    }
}

// Runs a statement whose failure does not stop the script. Whether it succeeds or not, the closing
// commit also makes permanent what earlier "#" directives left open.
void UpdateScript::tryPending() {
    if (pending_.empty()) return;
    const std::string statement = pending_;
    pending_.clear();
    bool marked = false;
    try {
        session_.execute(std::string("SAVEPOINT ") + kTrySavepoint);
        marked = true;
        session_.execute(statement);
    } catch (...) {
        // Without the savepoint there is nothing narrower to return to, so the whole transaction
        // is rolled back.
        try {
            if (marked) session_.execute(std::string("ROLLBACK TO SAVEPOINT ") + kTrySavepoint);
            else session_.rollback();
        } catch (...) {
            try {
                session_.rollback();
            } catch (...) {
            }
        }
    }
    try {
        if (session_.inTransaction()) session_.commit();
    } catch (...) {
        try {
            session_.rollback();
        } catch (...) {
        }
    }
}

// With no pending text the answer is false: "#IFNOTEXISTS" then goes on and "#IFEXISTS" ends the
// script.
bool UpdateScript::queryPending() {
    bool found = false;
    try {
        if (!pending_.empty()) {
            found = session_.exists(pending_);
            pending_.clear();
        }
    } catch (const std::exception& e) {
        fail(e.what(), true);
    }
    return found;
}

// The commit must come first, since DatabaseSession::reconnect rolls back whatever is still open.
void UpdateScript::commitAndReconnect() {
    try {
        if (session_.inTransaction()) session_.commit();
        session_.reconnect();
    } catch (const std::exception& e) {
        fail(e.what(), true);
    }
}

// Errors of the rollback and the reconnect are swallowed so that the caller gets the server
// message that started it all. It always throws, so code after a call to it does not run.
void UpdateScript::fail(const std::string& serverMessage, bool withLine) {
    try {
        session_.rollback();
    } catch (...) {
    }
    try {
        session_.reconnect();
    } catch (...) {
    }
    session_.normalCursor();
    std::string details = "Niepoprawny skrypt '" + name_ + "'";
    // The line where the refused statement begins (the directive's when none was pending).
    const int line = pending_.empty() ? lineNo_ : pendingLine_;
    if (withLine) details += " (linia " + std::to_string(line) + ") ";
    throw ScriptError(details, serverMessage, line);
}

bool storeVersion(ScriptSession& session, mng::SysID system, const std::string& version) {
    bool stored = session.setVersion(system, version);
    // setVersion stands before && so that the second system is written even when the first write
    // failed; the result is true only if both succeeded.
    if (system.getID() == 4096) stored = session.setVersion(mng::SysID(32), version) && stored;
    if (system.getID() == 32) stored = session.setVersion(mng::SysID(4096), version) && stored;
    return stored;
}

ScriptError versionNotStored(const std::string& path, const std::string& version) {
    return ScriptError("Skrypt '" + path + "' został wykonany, ale nie udało się zapisać wersji bazy danych " +
                           version + ".\nAktualizacja została przerwana.",
                       "", 0);
}

// The path serves as the script's name in messages. A version enters `done` only after it is
// stored, so when the run stops early the list holds exactly the finished scripts.
bool runScripts(ScriptSession& session, const std::vector<std::string>& paths, mng::SysID system,
                std::vector<std::string>& done) {
    for (const std::string& path : paths) {
        UpdateScript script(session, path);
        if (!script.run(readScriptText(path))) return false;
        const std::string version = scriptVersion(path);
        if (!storeVersion(session, system, version)) throw versionNotStored(path, version);
        done.push_back(version);
    }
    return true;
}

// --- DatabaseSession ---------------------------------------------------------------------

DatabaseSession::DatabaseSession(sql::Database& database)
    : db_(database), params_(database.params()), tx_(std::make_unique<sql::Transaction>(database)) {}

// Drops uncommitted work; an exception must not leave a destructor.
DatabaseSession::~DatabaseSession() {
    try {
        tx_->rollback();
    } catch (...) {
    }
}

void DatabaseSession::execute(const std::string& sqlText) {
    if (!tx_->isActive()) tx_->start();
    sql::Statement st(db_, *tx_);
    st.setParamCheck(false);
    st.prepare(sqlText);
    // A select is opened and closed without fetching, as its rows are of no use to a script.
    if (st.type() == sql::StatementType::Select) {
        st.open();
        st.close();
    } else {
        st.execute();
    }
}

// One fetch is enough to answer. The transaction stays open, so the query sees the script's
// uncommitted statements.
bool DatabaseSession::exists(const std::string& sqlText) {
    if (!tx_->isActive()) tx_->start();
    sql::Statement st(db_, *tx_);
    st.setParamCheck(false);
    st.prepare(sqlText);
    st.open();
    const bool row = st.fetch();
    st.close();
    return row;
}

bool DatabaseSession::inTransaction() const { return tx_->isActive(); }
void DatabaseSession::commit() { tx_->commit(); }
void DatabaseSession::rollback() { tx_->rollback(); }

// Uncommitted work is lost here. The Transaction object is replaced before the detach and again
// after the attach, so the session continues with one made on the new attachment, opened with the
// parameters saved at construction.
void DatabaseSession::reconnect() {
    tx_->rollback();
    tx_ = std::make_unique<sql::Transaction>(db_);
    db_.detach();
    db_.attach(params_);
    tx_ = std::make_unique<sql::Transaction>(db_);
}

// Uses a transaction of its own and leaves the script's tx_ alone. A missing row and a null
// DBVERSION both give an empty text.
std::string DatabaseSession::getVersion(int system) {
    sql::Transaction tx(db_);
    tx.start();
    sql::Statement st(db_, tx);
    st.prepare("select DBVERSION from VK_REJESTR where ID_SYSTEMU = :S");
    st.setParam("S", core::Variant(system));
    st.open();
    std::string v = st.fetch() && !st.isNull(0) ? st.value(std::size_t(0)).toString() : std::string();
    st.close();
    tx.commit();
    return v;
}

// Works in its own transaction, and any exception becomes false, which runScripts turns into a
// ScriptError.
bool DatabaseSession::setVersion(mng::SysID system, const std::string& version) {
    if (!system.isDefined()) return false;
    try {
        sql::Transaction tx(db_);
        tx.start();
        sql::Statement st(db_, tx);
        st.prepare("update VK_REJESTR set DBVERSION = :V where ID_SYSTEMU = :S");
        st.setParam("V", core::Variant(version));
        st.setParam("S", core::Variant(system.getID()));
        st.execute();
        // No row updated means the system is not registered yet, so its row is inserted with code
        // and name.
        if (st.rowsAffected() == 0) {
            st.prepare("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION) values (:S, :N, :O, :V)");
            st.setParam("S", core::Variant(system.getID()));
            st.setParam("N", core::Variant(system.getCode()));
            st.setParam("O", core::Variant(system.getName()));
            st.setParam("V", core::Variant(version));
            st.execute();
        }
        tx.commit();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace udb
