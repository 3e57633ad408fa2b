/*
 * Builds a new database under a hidden temporary name and gives it the final name only when it is
 * complete. In between, the scripts run in order, the administrator's password is stored and the
 * file is flushed to the disk. A failure on the way drops the database, removes the temporary file
 * and passes the original error on. The order of the last steps matters, because the final name
 * must not lead to an unfinished file.
 */
#include "manager/db/DatabaseCreator.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/Text.h"
#include "manager/config/SysID.h"
#include "manager/config/VKException.h"
#include "manager/db/UpdateScript.h"
#include "manager/db/UserReader.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

namespace mng {

namespace fs = std::filesystem;

namespace {

const char* const kDatabaseCreatorSource = "source\\db\\database_creator";
const char* const kCreatorTitle = "Błąd podczas tworzenia bazy danych";

// Flushes a file or a folder to the disk.
void syncPath(const std::string& path, bool folder) {
    // A folder can only be opened for reading, hence the different flags. Flushing is best effort:
    // a path that cannot be opened is skipped silently.
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A bare name such as "baza.fdb" has no parent and gives ".", which open() accepts where an empty
// string would fail.
std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

std::vector<std::string> DatabaseCreator::scripts(const std::string& folder) {
    return udb::pendingScripts(folder, false);
}

// "/dane/baza.fdb" gives "/dane/.baza.fdb.tworzenie". The hard link made at the end of create()
// works only within one file system.
std::string DatabaseCreator::temporaryPath(const std::string& path) {
    const fs::path p(path);
    std::string name = p.filename().string();
    name.insert(name.begin(), '.');  // hidden, beside the final name (same file system)
    name.append(".tworzenie");
    return (p.parent_path() / name).string();
}

// The name depends only on the path, so a later run finds the file that an interrupted one left
// behind. Errors do not throw; false means that nothing was removed.
bool DatabaseCreator::removeLeftover(const std::string& path) {
    std::error_code ec;
    return fs::remove(temporaryPath(path), ec);
}

std::string DatabaseCreator::create(const std::string& path, const std::string& scriptFolder,
                                    const std::string& adminPassword, const std::string& user,
                                    const std::string& serverPassword, int system,
                                    const std::function<void(const std::string&)>& afterScript,
                                    const std::function<void(const std::string&, int, int)>& beforeScript) {
    // The trimmed text is what gets hashed, so " abc " is stored as "abc" and a password of spaces
    // alone is refused. This check and the next two come before anything is written to disk.
    const std::string password = core::Trim(adminPassword);
    if (password.empty())
        throw VKEDefault(kCreatorTitle, "Hasło administratora nie zostało podane", kDatabaseCreatorSource, "DatabaseCreator::create",
                         __LINE__);
    const auto files = scripts(scriptFolder);
    if (files.empty())
        throw VKEDefault(kCreatorTitle, "Brak skryptów tworzących bazę danych w folderze '" + scriptFolder + "'", kDatabaseCreatorSource,
                         "DatabaseCreator::create", __LINE__);
    std::error_code ec;
    if (fs::exists(path, ec))
        throw VKEDefault(kCreatorTitle, "Baza danych '" + path + "' już istnieje", kDatabaseCreatorSource, "DatabaseCreator::create",
                         __LINE__);
    const std::string temporary = temporaryPath(path);
    removeLeftover(path);

    sql::ConnectParams p;
    p.database = temporary;
    p.user = user;
    p.password = serverPassword;
    p.charset = "WIN1250";
    p.dialect = 1;
    // A crash while writes are not forced can damage only the temporary file.
    p.forcedWrites = false;  // on again before the rename
    sql::Database db;
    db.create(p);
    std::string version;
    try {
        {
            // The inner block ends the scripts' session before the transaction for the password
            // begins.
            udb::DatabaseSession session(db);
            const int count = static_cast<int>(files.size());
            for (int i = 0; i < count; ++i) {
                const std::string& f = files[static_cast<std::size_t>(i)];
                if (beforeScript) beforeScript(f, i + 1, count);
                std::vector<std::string> done;
                // Scripts are passed one at a time so that the callbacks can report progress: with
                // 3 files beforeScript gets 1, 2 and 3, each with count 3. The version of the last
                // script is the one returned.
                if (!udb::runScripts(session, {f}, SysID(system), done))
                    throw VKEDefault(kCreatorTitle, "Skrypt '" + f + "' wymaga innej wersji bazy danych", kDatabaseCreatorSource,
                                     "DatabaseCreator::create", __LINE__);
                version = done.back();
                if (afterScript) afterScript(version);
            }
        }
        // Comes after the scripts because the OP_OPER row being updated has to exist by then. Both
        // objects are local to the try block, so they are gone before the handler drops the
        // database.
        sql::Transaction tx(db);
        tx.start();
        sql::Statement admin(db, tx);
        admin.prepare("update OP_OPER set HASLO = :HASLO, STATUS = 'A', DATA_ZMH = current_timestamp "
                      "where KOD_OPER = 1");
        admin.setParam("HASLO", core::Variant(sha1Base64(password)));
        admin.execute();
        tx.commit();
        // The connection is closed before forced writes are switched on through the connect
        // parameters and before the file is flushed.
        db.detach();
        sql::Database::setForcedWrites(p, true);
        syncPath(temporary, false);
        // A link never replaces a file that appeared at the final name meanwhile.
        if (::link(temporary.c_str(), path.c_str()) != 0)
            throw VKEDefault(kCreatorTitle,
                             "Nie można nadać bazie danych nazwy '" + path + "': " + std::strerror(errno),
                             kDatabaseCreatorSource, "DatabaseCreator::create", __LINE__);
        ::unlink(temporary.c_str());
        // The new name and the removal of the old one are entries of the folder, so the folder
        // needs a flush of its own.
        syncPath(folderOf(path), true);
    } catch (...) {
        try {
            // drop() works only while attached; after the detach, removeLeftover() deletes the
            // file. Errors of the drop are swallowed so that the first one is rethrown.
            if (db.isAttached()) db.drop();
        } catch (...) {
        }
        removeLeftover(path);
        throw;
    }
    return version;
}

}  // namespace mng
