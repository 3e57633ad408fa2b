/*
 * Keeps the manager's state between a counted init and done, and passes connection and operator
 * work on to the ManagerDB singleton. systemInfo_ exists from the first init to the matching last
 * done; methods that call checking() throw outside that span, while others return empty values.
 * The configuration can be loaded before or after init, and a loaded one refreshes an existing
 * systemInfo_. Error records are appended to a log file shared with other processes, at the path
 * chosen by init.
 */
#include "manager/implem/ManagerImpl.h"

#include <fcntl.h>
#include <sys/file.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/CodePage.h"
#include "manager/config/SysRegistry.h"
#include "manager/config/VersionInfo.h"
#include "manager/config/XmlText.h"
#include "manager/config/iotypes/ConfigFile.h"
#include "manager/config/iotypes/ConfigurationIO.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "manager/formatki/TfmKonfigSel.h"
#include "ui/Screen.h"
#include "xml/XMLSequence.h"

namespace fs = std::filesystem;

namespace mng {

namespace {

struct NameParts {
    std::string stem;  // up to the last "." of the file's own name, or the whole name
    std::string ext;   // from that "." on; ".xmk" when the own name has none
    bool dotless;
};

NameParts splitName(const std::string& fileName)
{
    std::string ext = ConfigurationIO::extensionOf(fileName);
    if (ext.empty())
        return {fileName, ".xmk", true};
    return {fileName.substr(0, fileName.size() - ext.size()), ext, false};
}

// A file that cannot be read counts as different, so makeBackup moves on to another name instead
// of taking it for the backup.
bool sameContent(const std::string& a, const std::string& b)
{
    std::string x, y;
    return configfile::readBytes(a, x) && configfile::readBytes(b, y) && x == y;
}

}  // namespace

ManagerImpl::ManagerImpl()
{
    ManagerContext::install(this);
}

ManagerImpl::~ManagerImpl()
{
    // Another manager may have been installed since; its registration must survive the end of this
    // one.
    if (&ManagerContext::current() == this)
        ManagerContext::install(nullptr);
}

// --- use count ------------------------------------------------------------------------

void ManagerImpl::init(SysID system, int libraryKind, const std::string& errorLogPath)
{
    // Only the call that raises the count from zero does the set-up; later ones ignore their
    // arguments. After two calls of init, the first done only lowers the count and the second
    // releases.
    if (useCount_ == 0) {
        ManagerDB::instance().init(libraryKind);
        ManagerDB::instance().enableLog(system);
        systemInfo_ = std::make_unique<SystemInfo>(system);
        if (!errorLogPath.empty()) {
            errorLogPath_ = errorLogPath;
        } else {
            fs::path exe(VersionInfo::exePath());
            // A program at /opt/app/prog logs to /opt/app/errors_log.xml; a path without a
            // directory falls back to the current one.
            errorLogPath_ = (exe.has_parent_path() ? exe.parent_path() : fs::path(".")) / "errors_log.xml";
        }
    }
    ++useCount_;
}

void ManagerImpl::done()
{
    if (useCount_ <= 0)
        return;
    // The configuration and the log path outlive the last done, so errors can still be logged
    // afterwards.
    if (--useCount_ == 0) {
        ManagerDB::instance().done();
        systemInfo_.reset();
    }
}

void ManagerImpl::checking() const
{
    if (!systemInfo_)
        ManagerContext::throwNotInitialised();
}

SystemInfo* ManagerImpl::getSystemInfo()
{
    checking();
    // The connection manager's link is the one in use (it may have been set directly).
    ManagerDB& db = ManagerDB::instance();
    if (db.getConnectionMan() && db.getConnectionInfo() != systemInfo_->getConnectionInfo())
        systemInfo_->getConnectionInfo() = db.getConnectionInfo();
    return systemInfo_.get();
}

// --- link and operator ----------------------------------------------------------------

bool ManagerImpl::selectLink()
{
    checking();
    // When no link is chosen the connection manager keeps its former one, although systemInfo_ has
    // already been reloaded without a link.
    if (!ConfigurationGUI(configuration_).selectLink(*systemInfo_))
        return false;
    ManagerDB::instance().setConnectionInfo(systemInfo_->getConnectionInfo());
    return true;
}

bool ManagerImpl::login()
{
    checking();
    std::string proposed = readLastLoggedUser();
    if (proposed.empty())
        proposed = windowsUserName();
    ManagerDB& db = ManagerDB::instance();
    if (db.loginDialog(getOwnerText(), getSystemName(), getProgramVersion(), proposed))
        saveLastLoggedUser(db.getUser().getName());
    // The answer is the connection manager's login state, not the dialog's result.
    return isUserLogged();
}

void ManagerImpl::refreshUser()
{
    checking();
    ManagerDB::instance().refreshUser();
}

bool ManagerImpl::changePassword()
{
    checking();
    return ManagerDB::instance().changePassword(getOwnerText(), getSystemName(), getProgramVersion());
}

bool ManagerImpl::isUserLogged() const
{
    return ManagerDB::instance().isUserLogged();
}

User ManagerImpl::getUser() const
{
    return ManagerDB::instance().getUser();
}

int ManagerImpl::getUserID() const
{
    return getUser().getID();
}

std::string ManagerImpl::getUserName() const
{
    return getUser().getName();
}

bool ManagerImpl::hasRight(const std::string& function) const
{
    checking();
    return hasSystemRight(systemInfo_->getSysID(), function);
}

bool ManagerImpl::hasSystemRight(SysID system, const std::string& function) const
{
    ManagerDB& db = ManagerDB::instance();
    // Without a connection manager the right is simply denied; the database is not asked.
    return db.getConnectionMan() && db.hasRight(system, function);
}

std::string ManagerImpl::serverVersion() const
{
    ManagerDB& db = ManagerDB::instance();
    return db.getConnectionMan() ? db.getServerVersion() : std::string();
}

// These getters give empty values before init, so login texts and registry access need no check of
// their own; runningSystemID throws instead.
std::string ManagerImpl::getOwnerText() const { return systemInfo_ ? systemInfo_->getOwner() : std::string(); }
SysID ManagerImpl::getSystemID() const { return systemInfo_ ? systemInfo_->getSysID() : SysID(); }
std::string ManagerImpl::getSystemName() const { return systemInfo_ ? systemInfo_->getName() : std::string(); }
std::string ManagerImpl::getProgramVersion() const { return systemInfo_ ? systemInfo_->getVersion() : std::string(); }

SysID ManagerImpl::runningSystemID() const
{
    checking();
    return systemInfo_->getSysID();
}

std::string ManagerImpl::databaseVersion(SysID system) const
{
    ManagerDB& db = ManagerDB::instance();
    if (!db.getConnectionMan())
        return {};
    try {
        return db.getDBVersion(system);
    } catch (...) {
        return {};  // an error record is being built: it must not fail for this
    }
}

// Every form here is a custom form: the active one is both.
std::string ManagerImpl::activeFormName() const { return ui::Screen::ActiveFormName(); }
std::string ManagerImpl::activeCustomFormName() const { return ui::Screen::ActiveFormName(); }
std::string ManagerImpl::activeControlName() const { return ui::Screen::ActiveControlName(); }

std::unique_ptr<xmlLib::XMLElement> ManagerImpl::systemInfoXML() const
{
    if (!systemInfo_)
        return nullptr;
    return systemInfo_->toXML();
}

// --- configuration --------------------------------------------------------------------

std::string ManagerImpl::backupFileName(const std::string& fileName, int number)
{
    // For "konfig", number 0 gives "konfig.xmk" and 11 gives "konfig_copy11.xmk"; for
    // "konfig.xml", 11 gives "konfig_copy11.xml".
    NameParts parts = splitName(fileName);
    if (parts.dotless && number == 0)
        return fileName + ".xmk";
    return parts.stem + "_copy" + std::to_string(number) + parts.ext;
}

std::string ManagerImpl::makeBackup(ConfigurationIO& io)
{
    // Written under a temporary name of the same form first, then linked to the backup name.
    NameParts parts = splitName(configFileName_);
    // The process id keeps two programs backing up the same file from sharing a temporary name.
    std::string tmp = parts.stem + "_copy_tmp" + std::to_string(::getpid()) + parts.ext;
    io.saveAs(tmp);
    // link() never replaces an existing file: a different file of that name is never
    // overwritten, and one with the same bytes already is the backup.
    auto placedAs = [&](const std::string& name) {
        if (::link(tmp.c_str(), name.c_str()) == 0)
            return true;
        if (errno == EEXIST)
            return sameContent(tmp, name);
        std::remove(tmp.c_str());
        throw VKEDefault("Błąd podczas zapisywania kopii pliku konfiguracyjnego",
                         "Nie można utworzyć pliku '" + name + "'", "source\\implem\\manager_impl",
                         "ManagerImpl::backupFileName", __LINE__);
    };
    std::string name;
    if (parts.dotless)
        name = backupFileName(configFileName_, 0);
    if (name.empty() || !placedAs(name)) {
        // The counter is not reset between backups: if number 11 holds other content, 12 is tried,
        // and the next backup starts at 13.
        do {
            name = backupFileName(configFileName_, ++backupCounter_);
        } while (!placedAs(name));
    }
    // This drops only the temporary name; a backup just linked keeps the data under its own name.
    std::remove(tmp.c_str());
    return name;
}

void ManagerImpl::loadConfiguration(const std::string& fileName)
{
    ConfigurationIO io(fileName, configuration_);
    io.load();
    configFileName_ = fileName;
    // Clears the name left by an earlier load, which would otherwise be reported for this file.
    lastBackup_.clear();
    // Compared as text, byte by byte, as the cipher choice does.
    if (configuration_.getVersion() < std::string("3.0")) {
        // The backup must succeed before the original is rewritten: if makeBackup throws, save is
        // never reached. A "2.5" file takes this path, a "3.0" file does not.
        lastBackup_ = makeBackup(io);
        configuration_.setVersion("3.0");
        io.save();
    }
    if (systemInfo_)
        systemInfo_->load(systemInfo_->getConnectionInfo().getId(), configuration_);
}

// --- errors ---------------------------------------------------------------------------

void ManagerImpl::logError()
{
    VKException::Info info;
    appendToErrorLog(info);
}

void ManagerImpl::handleException(bool log)
{
    VKException::Info info;
    // Logging comes first and cannot raise, so a log that cannot be written does not keep the
    // dialog from showing.
    if (log)
        appendToErrorLog(info);
    if (errorDialog_)
        errorDialog_(info, nullptr, nullptr);
}

void ManagerImpl::handleExceptionEx(const std::string& title, const std::string& details, bool log)
{
    VKException::Info info;
    if (log)
        appendToErrorLog(info);
    if (errorDialog_)
        errorDialog_(info, &title, &details);
}

void ManagerImpl::appendToErrorLog(const VKException::Info& info) noexcept
{
    int fd = -1;
    // Refers to fd itself, so whichever descriptor is open at a return gets closed, which also
    // frees the lock. Code that closes fd by hand must set it to -1, or it would be closed twice.
    struct Closer {
        int& fd;
        ~Closer()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closer{fd};
    try {
        if (errorLogPath_.empty() || !info.getXML())
            return;
        const std::string footer = errorsLogFooter();
        // The entry carries its own closing tag, because it is written over the one now at the end
        // of the file.
        std::string entry = core::toCp1250(xmlSafeText(info.getXML()->ToXML()) + footer);

        // Several programs append to one log: each holds an exclusive lock on the file from
        // reading its tail to writing the entry. A file another process set aside while we
        // waited is no longer the log, so the lock is taken again on the one at the path.
        struct stat st {};
        // A round is repeated when the path leads to another file or after a damaged log was set
        // aside; after 20 rounds the entry is dropped.
        for (int tries = 0;; ++tries) {
            if (tries == 20)
                return;
            // O_NOFOLLOW makes the open fail on a symbolic link, and the entry is then dropped. A
            // log created here is accessible to its owner only.
            fd = ::open(errorLogPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0)
                return;
            while (::flock(fd, LOCK_EX) != 0)
                if (errno != EINTR)
                    return;
            struct stat now {};
            if (::fstat(fd, &st) != 0)
                return;
            // A lock belongs to the opened file, not to its path. If another process renamed the
            // log while this one waited, device and inode no longer match, and writing would go
            // into the file set aside.
            if (::stat(errorLogPath_.c_str(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) {
                ::close(fd);
                fd = -1;
                continue;
            }
            // Only a file that still ends with the closing tag can take the entry; any
            // other is kept under a free name (still locked, so nobody appends to it) and a
            // new log is started.
            std::string tail(footer.size(), '\0');
            // An empty file, such as one just created by open, needs no closing tag. The size test
            // comes before pread so that the offset cannot be negative.
            const bool endsWell = st.st_size == 0 ||
                                  (st.st_size >= off_t(footer.size()) &&
                                   ::pread(fd, tail.data(), tail.size(), st.st_size - off_t(footer.size())) ==
                                       ssize_t(footer.size()) &&
                                   tail == footer);
            if (endsWell)
                break;
            fs::path p(errorLogPath_);
            for (int n = 1;; ++n) {
                if (n == 100000)
                    return;
                // errors_log.xml is kept as errors_log_1.xml, or as errors_log_2.xml when that
                // name is taken.
                fs::path kept =
                    p.parent_path() / (p.stem().string() + "_" + std::to_string(n) + p.extension().string());
                // link fails on an existing name where a rename would replace it, so files set
                // aside earlier are not lost.
                if (::link(errorLogPath_.c_str(), kept.c_str()) == 0) {
                    ::unlink(errorLogPath_.c_str());
                    break;
                }
                if (errno != EEXIST)
                    return;
            }
            ::close(fd);
            fd = -1;
        }
        const bool fresh = st.st_size == 0;
        std::string bytes = fresh ? core::toCp1250(errorsLogHeader()) + entry : entry;
        // With a closing tag of 10 bytes and a log of 500, writing starts at 490: the new element
        // replaces the old tag and brings the tag back after it.
        off_t at = fresh ? 0 : st.st_size - off_t(footer.size());
        std::size_t done = 0;
        // pwrite may take fewer bytes than asked, so each pass continues where the last one
        // stopped.
        while (done < bytes.size()) {
            ssize_t w = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + off_t(done));
            if (w <= 0)
                break;
            done += std::size_t(w);
        }
    } catch (...) {
    }
}

// --- operator name --------------------------------------------------------------------

std::string ManagerImpl::readLastLoggedUser() const
{
    // A registry failure gives an empty name, and login then proposes the account name instead.
    try {
        SysRegistry reg(getSystemID(), "Manager", true);
        return reg.readString("LastLoggedUser", "");
    } catch (...) {
        return {};
    }
}

void ManagerImpl::saveLastLoggedUser(const std::string& name) const
{
    try {
        SysRegistry reg(getSystemID(), "Manager", true);
        reg.writeString("LastLoggedUser", name);
    } catch (...) {
    }
}

std::string ManagerImpl::windowsUserName()
{
    passwd pw{};
    passwd* result = nullptr;
    char buf[4096];
    // getpwuid_r also returns 0 when no entry exists, which only the null result shows. The name
    // lies in buf, so it is copied before returning, cut to 255 bytes.
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &result) == 0 && result && result->pw_name)
        return std::string(result->pw_name).substr(0, 255);
    return {};
}

}  // namespace mng
