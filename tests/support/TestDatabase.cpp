/*
 * Gives each test a Firebird database in a folder of its own and feeds scripts to it. The
 * constructor picks the folder and connection parameters and creates the database; the destructor
 * detaches and then deletes the folder. A script file is read as bytes, brought to UTF-8 and
 * handed on by its extension, either to the update script engine or to the plain SQL path. There
 * the text is first cut into statements, which then run one by one in a transaction that DDL and
 * the script's own COMMIT or ROLLBACK end.
 */
#include "TestDatabase.h"

#include "DbSchema.h"
#include "FirebirdServer.h"
#include "core/CodePage.h"
#include "manager/db/UpdateScript.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

bool validUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte asks for, 9 marking a byte that
        // cannot lead. 0xC5 gives 1 (0xC5 >> 5 is 6); 0xB3 fits no pattern and gives 9, so the
        // text is refused.
        std::size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        // A sequence cut off by the end of the text is refused before its bytes are read: with
        // size 2, i 1 and n 1, 2 >= 2 holds.
        if (n == 9 || i + n >= s.size() + (n == 0 ? 1 : 0))
            return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return true;
}

std::string trimmed(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

// The statement without the blanks and comments in front of it.
std::string withoutLeadingComments(const std::string& s)
{
    std::size_t i = 0;
    for (;;) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
        if (s.compare(i, 2, "--") == 0) {
            const std::size_t e = s.find('\n', i);
            i = e == std::string::npos ? s.size() : e + 1;
        } else if (s.compare(i, 2, "/*") == 0) {
            const std::size_t e = s.find("*/", i + 2);
            // An unclosed comment swallows the rest, so the result is empty.
            i = e == std::string::npos ? s.size() : e + 2;
        } else {
            return s.substr(i);
        }
    }
}

// Changes ASCII letters only, so the bytes of UTF-8 letters stay intact.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Runs statements in one transaction, committing after DDL as isql does.
class ScriptRunner {
public:
    explicit ScriptRunner(sql::Database& db) : db_(db), tr_(db), st_(db, tr_) { st_.setParamCheck(false); }
    ~ScriptRunner()
    {
        // The destructor also runs while a failed statement's exception unwinds; a second
        // exception leaving it would end the program.
        try { tr_.rollback(); } catch (...) {}
    }
    void run(const std::string& text)
    {
        // Started on demand, since a commit or rollback may have ended the transaction before this
        // statement.
        if (!tr_.isActive()) tr_.start();
        st_.prepare(text);
        if (st_.type() == sql::StatementType::Select) {
            st_.open();
            st_.close();
        } else {
            st_.execute();
        }
        // This also commits data changes made earlier in the same transaction, so a later ROLLBACK
        // in the script no longer undoes them.
        if (st_.type() == sql::StatementType::Ddl) commit();
    }
    void commit() { tr_.commit(); }
    void rollback() { tr_.rollback(); }

private:
    sql::Database& db_;
    // Declared before st_, which is built on it and so is destroyed first.
    sql::Transaction tr_;
    sql::Statement st_;
};

}  // namespace

TestDatabase::TestDatabase(int dialect)
{
    const char* root = std::getenv("VELMORA_TEST_TMP");
    fs::path base = (root && *root) ? fs::path(root) : fs::temp_directory_path();
    fs::create_directories(base);
    std::string pattern = (base / "velmora-db-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so pattern then holds the real folder.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create a temporary folder under " + base.string());
    folder_ = pattern;
    params_.database = (fs::path(folder_) / "test.fdb").string();
    if (FirebirdServer::requested()) {
        // Only the database name gets the server prefix; folder_ stays a plain local path for the
        // clean-up.
        params_.database = FirebirdServer::shared().prefix() + params_.database;
        params_.password = FirebirdServer::kPassword;
    }
    params_.user = "SYSDBA";
    params_.charset = "WIN1250";
    params_.dialect = dialect;
    params_.forcedWrites = false;  // a throw-away database need not wait for the disk
    try {
        db_.create(params_);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the folder is
        // removed here.
        fs::remove_all(folder_);
        throw;
    }
}

TestDatabase::~TestDatabase()
{
    try {
        db_.detach();
    } catch (...) {
    }
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void TestDatabase::exec(const std::string& statement)
{
    db_.executeImmediate(statement);
}

core::Variant TestDatabase::scalar(const std::string& sqlText)
{
    sql::Transaction tx(db_);
    tx.start();
    sql::Statement st(db_, tx);
    st.prepare(sqlText);
    st.open();
    // The value is taken while the cursor is still open on its row.
    core::Variant v = st.fetch() ? st.value(std::size_t(0)) : core::Variant();
    st.close();
    tx.commit();
    return v;
}

void TestDatabase::runScript(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read script " + file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // The byte order mark goes first: its bytes are above 32, so trimming would leave them in
    // front of the first statement.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    // One invalid sequence makes the whole text count as Windows-1250; pure ASCII passes as UTF-8
    // unchanged.
    if (!validUtf8(text))
        text = core::fromCp1250(text);
    const std::string ext = upper(fs::path(file).extension().string());
    if (ext == ".SPT" || ext == ".SPTO")
        runUpdateScript(text);
    else
        runSql(text);
}

void TestDatabase::runProjectScripts()
{
    buildSchema(*this);
}

void TestDatabase::runSql(const std::string& scriptText)
{
    ScriptRunner runner(db_);
    for (const std::string& statement : splitSql(scriptText)) {
        const std::string u = upper(trimmed(statement));
        if (u == "COMMIT" || u == "COMMIT WORK") {
            runner.commit();
            continue;
        }
        if (u == "ROLLBACK" || u == "ROLLBACK WORK") {
            runner.rollback();
            continue;
        }
        runner.run(statement);
    }
    // Keeps data changes after the last COMMIT; when a statement throws, this is not reached and
    // the runner rolls back.
    runner.commit();
}

void TestDatabase::runUpdateScript(const std::string& scriptText)
{
    udb::DatabaseSession session(db_);
    if (!udb::UpdateScript(session, "skrypt testowy").run(scriptText))
        throw std::runtime_error("A version requirement of the script is not met");
}

std::vector<std::string> TestDatabase::splitSql(const std::string& text)
{
    std::vector<std::string> out;
    std::string term = ";";
    std::string current;
    std::size_t i = 0;
    // Ends the statement gathered so far: blank or comment-only text is dropped, and SET TERM
    // changes term instead of being returned. "SET TERM ^ ;" arrives as "SET TERM ^" and makes
    // term "^"; "SET TERM ; ^" later restores ";".
    auto flush = [&]() {
        const std::string s = trimmed(withoutLeadingComments(current));
        current.clear();
        if (s.empty()) return;
        const std::string u = upper(s);
        if (u.compare(0, 8, "SET TERM") == 0 && (u.size() == 8 || u[8] <= 32)) {
            std::string t = trimmed(s.substr(8));
            if (!t.empty()) term = t;
            return;
        }
        out.push_back(s);
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (j < text.size()) {
                if (text[j] == c) {
                    // A doubled quote belongs to the literal: 'a;''b' is copied whole as 7
                    // characters, its semicolon ending nothing.
                    if (j + 1 < text.size() && text[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, text.size());
            current.append(text, i, j - i);
            i = j;
            continue;
        }
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            std::size_t e = text.find('\n', i);
            if (e == std::string::npos) e = text.size();
            // Comments are copied, not dropped, so those inside a statement reach the server with
            // it.
            current.append(text, i, e - i);
            i = e;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            std::size_t e = text.find("*/", i + 2);
            e = (e == std::string::npos) ? text.size() : e + 2;
            current.append(text, i, e - i);
            i = e;
            continue;
        }
        if (text.compare(i, term.size(), term) == 0) {
            flush();
            i += term.size();
            continue;
        }
        current.push_back(c);
        ++i;
    }
    // The last statement may lack a terminator.
    flush();
    return out;
}
