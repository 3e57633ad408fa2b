#include "core/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utime.h>

#include "core/Exception.h"
#include "core/Text.h"

namespace fs = std::filesystem;

namespace core {

namespace {

thread_local int tLastError = 0;

bool fail(int code = errno)
{
    tLastError = code;
    return false;
}

bool exists(const std::string& p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` ignoring case, or "" when none.
std::string findCaseInsensitive(const std::string& folder, const std::string& name)
{
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d)
        return {};
    std::string found;
    const std::string want = AnsiUpperCase(name);
    while (dirent* e = ::readdir(d)) {
        if (AnsiUpperCase(e->d_name) == want) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

TDateTime fromTimeT(time_t t, long nsec)
{
    std::tm local{};
    localtime_r(&t, &local);
    const long long wall = static_cast<long long>(timegm(&local));
    return static_cast<double>(wall) / 86400.0 + 25569.0 + static_cast<double>(nsec / 1000000) / 86400000.0;
}

time_t toTimeT(TDateTime v)
{
    std::tm local{};
    const long long wall = DateTimeToUnix(v);
    const time_t w = static_cast<time_t>(wall);
    gmtime_r(&w, &local);
    local.tm_isdst = -1;
    return mktime(&local);
}

std::size_t lastDelimiter(std::string_view p)
{
    const std::size_t a = p.find_last_of("\\/");
    return a;
}

std::size_t extStart(std::string_view p)
{
    const std::size_t d = lastDelimiter(p);
    const std::size_t dot = p.rfind('.');
    if (dot == std::string_view::npos || (d != std::string_view::npos && dot < d))
        return std::string_view::npos;
    return dot;
}

} // namespace

// --- the path rule ---------------------------------------------------------------------

std::string nativePath(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])))
        p.erase(0, 2);
    if (p.empty() || exists(p))
        return p;
    // Resolve component by component, ignoring case where the exact name is missing.
    std::string out = p[0] == '/' ? "/" : "";
    std::size_t i = p[0] == '/' ? 1 : 0;
    bool resolving = true;
    while (i <= p.size()) {
        std::size_t e = p.find('/', i);
        if (e == std::string::npos)
            e = p.size();
        const std::string part = p.substr(i, e - i);
        if (!part.empty()) {
            std::string name = part;
            if (resolving && part != "." && part != "..") {
                const std::string candidate = out + part;
                if (!exists(candidate)) {
                    const std::string found = findCaseInsensitive(out.empty() ? "." : out, part);
                    if (found.empty())
                        resolving = false;
                    else
                        name = found;
                }
            }
            out += name;
        }
        if (e < p.size())
            out += '/';
        i = e + 1;
    }
    return out;
}

std::string ExpandFileName(std::string_view path)
{
    std::string p = nativePath(path);
    if (p.empty() || p[0] != '/')
        p = GetCurrentDir() + "/" + p;
    const bool trailing = p.size() > 1 && p.back() == '/';
    std::string r = fs::path(p).lexically_normal().string();
    if (r.size() > 1 && r.back() == '/' && !trailing)
        r.pop_back();
    return r;
}

// --- names -----------------------------------------------------------------------------

bool isPathDelimiter(char c) { return c == '/' || c == '\\'; }

std::string ExtractFileName(std::string_view path)
{
    const std::size_t d = lastDelimiter(path);
    return std::string(d == std::string_view::npos ? path : path.substr(d + 1));
}

std::string ExtractFilePath(std::string_view path)
{
    const std::size_t d = lastDelimiter(path);
    return d == std::string_view::npos ? std::string() : std::string(path.substr(0, d + 1));
}

std::string ExtractFileDir(std::string_view path)
{
    const std::size_t d = lastDelimiter(path);
    if (d == std::string_view::npos)
        return {};
    if (d == 0)
        return std::string(path.substr(0, 1));
    return std::string(path.substr(0, d));
}

std::string ExtractFileExt(std::string_view path)
{
    const std::size_t e = extStart(path);
    return e == std::string_view::npos ? std::string() : std::string(path.substr(e));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext)
{
    const std::size_t e = extStart(path);
    std::string r(e == std::string_view::npos ? path : path.substr(0, e));
    r += ext;
    return r;
}

std::string ExtractFileNameWithoutExt(std::string_view path) { return ChangeFileExt(ExtractFileName(path), ""); }

std::string IncludeTrailingPathDelimiter(std::string_view path)
{
    std::string r(path);
    if (r.empty() || !isPathDelimiter(r.back()))
        r += r.find('\\') != std::string::npos ? '\\' : '/';
    return r;
}

std::string OptInTracePath(const char* envVar, std::string_view name)
{
    const char* on = std::getenv(envVar);
    if (!on || !*on || std::string_view(on) == "0")
        return "";
    std::string dir;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        dir = state;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = std::string(home) + "/.local/state";
    else
        return "";
    return IncludeTrailingPathDelimiter(dir) + "velmora/" + std::string(name);
}

std::string ExcludeTrailingPathDelimiter(std::string_view path)
{
    std::string r(path);
    while (r.size() > 1 && isPathDelimiter(r.back()))
        r.pop_back();
    return r;
}

// --- existence and changes -------------------------------------------------------------

bool FileExists(std::string_view path)
{
    struct stat st;
    return ::stat(nativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view path)
{
    struct stat st;
    const std::string p = nativePath(path);
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(std::string_view path)
{
    const std::string p = nativePath(path);
    if (DirectoryExists(p))
        return fail(EISDIR);
    return ::unlink(p.c_str()) == 0 || fail();
}

bool RenameFile(std::string_view from, std::string_view to)
{
    const std::string t = nativePath(to);
    if (exists(t))
        return fail(EEXIST);
    return ::rename(nativePath(from).c_str(), t.c_str()) == 0 || fail();
}

bool CreateDir(std::string_view path)
{
    return ::mkdir(nativePath(ExcludeTrailingPathDelimiter(path)).c_str(), 0777) == 0 || fail();
}

bool ForceDirectories(std::string_view path)
{
    std::error_code ec;
    const std::string p = nativePath(ExcludeTrailingPathDelimiter(path));
    if (p.empty())
        return fail(ENOENT);
    fs::create_directories(p, ec);
    if (ec)
        return fail(ec.value());
    return DirectoryExists(p) || fail(ENOTDIR);
}

bool RemoveDir(std::string_view path)
{
    return ::rmdir(nativePath(ExcludeTrailingPathDelimiter(path)).c_str()) == 0 || fail();
}

namespace {
bool copyContents(const std::string& from, const std::string& to, bool failIfExists, bool lockSource)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail();
    if (lockSource && ::flock(in, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(in);
        return fail(err == EWOULDBLOCK ? EACCES : err);
    }
    struct stat st;
    ::fstat(in, &st);
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    const int out = ::open(to.c_str(), flags, st.st_mode & 0777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return fail(err);
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0 || ::write(out, buf, static_cast<size_t>(n)) != n) {
            ok = false;
            tLastError = errno;
            break;
        }
    }
    ::close(out);
    ::close(in);
    if (!ok) {
        ::unlink(to.c_str());
        return false;
    }
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, to.c_str(), times, 0);
    return true;
}
} // namespace

bool CopyFile(std::string_view from, std::string_view to, bool failIfExists)
{
    return copyContents(nativePath(from), nativePath(to), failIfExists, false);
}

bool CopyFileExclusive(std::string_view from, std::string_view to)
{
    return copyContents(nativePath(from), nativePath(to), false, true);
}

std::int64_t FileSize(std::string_view path)
{
    struct stat st;
    if (::stat(nativePath(path).c_str(), &st) != 0) {
        fail();
        return -1;
    }
    return st.st_size;
}

TDateTime FileAge(std::string_view path)
{
    struct stat st;
    if (::stat(nativePath(path).c_str(), &st) != 0) {
        fail();
        return -1;
    }
    return fromTimeT(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

bool FileSetDate(std::string_view path, TDateTime when)
{
    struct utimbuf t;
    t.actime = t.modtime = toTimeT(when);
    return ::utime(nativePath(path).c_str(), &t) == 0 || fail();
}

// --- finding ---------------------------------------------------------------------------

bool MatchesMask(std::string_view name, std::string_view mask)
{
    if (mask == "*.*" || mask == "*")
        return true;
    const std::u32string n = toU32(AnsiUpperCase(name));
    const std::u32string m = toU32(AnsiUpperCase(mask));
    // Iterative wildcard match with backtracking on the last '*'.
    std::size_t ni = 0, mi = 0, starM = std::u32string::npos, starN = 0;
    while (ni < n.size()) {
        if (mi < m.size() && (m[mi] == U'?' || m[mi] == n[ni])) {
            ++ni;
            ++mi;
        } else if (mi < m.size() && m[mi] == U'*') {
            starM = mi++;
            starN = ni;
        } else if (starM != std::u32string::npos) {
            mi = starM + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (mi < m.size() && (m[mi] == U'*' || (m[mi] == U'.' && mi + 1 < m.size() && m[mi + 1] == U'*')))
        ++mi;
    // A trailing ".*" also matches a name without an extension.
    return mi == m.size();
}

namespace {
void findIn(const std::string& folder, const std::string& mask, int attributes, bool recursive,
            std::vector<FileEntry>& out)
{
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) {
        fail();
        return;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    std::vector<std::string> subfolders;
    for (const auto& n : names) {
        const std::string full = folder + n;
        struct stat st;
        if (::stat(full.c_str(), &st) != 0)
            continue;
        const bool dir = S_ISDIR(st.st_mode);
        if (dir && recursive)
            subfolders.push_back(full + "/");
        int attr = dir ? faDirectory : faArchive;
        if (n[0] == '.')
            attr |= faHidden;
        if (::access(full.c_str(), W_OK) != 0)
            attr |= faReadOnly;
        if (dir && !(attributes & faDirectory))
            continue;
        if ((attr & faHidden) && !(attributes & faHidden))
            continue;
        if (!MatchesMask(n, mask))
            continue;
        out.push_back({n, full, attr, dir ? 0 : static_cast<std::int64_t>(st.st_size),
                       fromTimeT(st.st_mtim.tv_sec, st.st_mtim.tv_nsec)});
    }
    for (const auto& s : subfolders)
        findIn(s, mask, attributes, recursive, out);
}
} // namespace

std::vector<FileEntry> FindFiles(std::string_view folderAndMask, int attributes, bool recursive)
{
    std::vector<FileEntry> out;
    std::string folder = ExtractFilePath(folderAndMask);
    std::string mask = ExtractFileName(folderAndMask);
    if (mask.empty())
        mask.assign(1, '*');
    folder = folder.empty() ? std::string() : nativePath(folder);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    findIn(folder, mask, attributes, recursive, out);
    return out;
}

// --- handles ---------------------------------------------------------------------------

int FileCreate(std::string_view path)
{
    const int fd = ::open(nativePath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        fail();
    return fd;
}

int FileOpen(std::string_view path, int mode)
{
    int flags = O_CLOEXEC;
    switch (mode & 0x3) {
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    const int fd = ::open(nativePath(path).c_str(), flags);
    if (fd < 0) {
        fail();
        return -1;
    }
    int lock = 0;
    if ((mode & 0xF0) == fmShareExclusive)
        lock = LOCK_EX;
    else if ((mode & 0xF0) == fmShareDenyWrite)
        lock = LOCK_SH;
    else if ((mode & 0xF0) == 0 && (mode & 0x3) != fmOpenRead)
        lock = LOCK_EX; // the default sharing of a writer is exclusive
    if (lock && ::flock(fd, lock | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        fail(err == EWOULDBLOCK ? EACCES : err);
        return -1;
    }
    return fd;
}

int FileOpenAppend(std::string_view path)
{
    const int fd = ::open(nativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        fail();
    return fd;
}

std::int64_t FileSeek(int handle, std::int64_t offset, int origin)
{
    const int whence = origin == soFromCurrent ? SEEK_CUR : origin == soFromEnd ? SEEK_END : SEEK_SET;
    const off_t r = ::lseek(handle, static_cast<off_t>(offset), whence);
    if (r < 0)
        fail();
    return r;
}

long FileRead(int handle, void* buffer, long count)
{
    const ssize_t n = ::read(handle, buffer, static_cast<size_t>(count));
    if (n < 0)
        fail();
    return static_cast<long>(n);
}

long FileWrite(int handle, const void* buffer, long count)
{
    const ssize_t n = ::write(handle, buffer, static_cast<size_t>(count));
    if (n < 0)
        fail();
    return static_cast<long>(n);
}

long FileWrite(int handle, std::string_view bytes) { return FileWrite(handle, bytes.data(), static_cast<long>(bytes.size())); }

void FileClose(int handle)
{
    if (handle >= 0)
        ::close(handle);
}

int GetLastError() { return tLastError; }

std::string SysErrorMessage(int code)
{
    char buf[256];
    const char* msg = strerror_r(code, buf, sizeof buf);
    return msg ? msg : "";
}

// --- folders ---------------------------------------------------------------------------

std::string GetTempPath()
{
    const char* t = std::getenv("TMPDIR");
    std::string r = t && *t ? t : "/tmp";
    if (r.back() != '/')
        r += '/';
    return r;
}

std::string userWorkFolder()
{
    std::string base;
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.cache";
    else
        base = GetTempPath();
    ForceDirectories(base);
    std::string dir = IncludeTrailingPathDelimiter(base) + "velmora";
    ::mkdir(dir.c_str(), 0700);
    dir += "/SQR";
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        const int err = errno;
        throw EInOutError("Nie można utworzyć folderu roboczego \"" + dir + "\": " + SysErrorMessage(err), err);
    }
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw EInOutError("Folder roboczy \"" + dir + "\" nie jest folderem użytkownika");
    // A folder left open to others by an earlier version is narrowed to its owner.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
        const int err = errno;
        throw EInOutError("Nie można zawęzić uprawnień folderu roboczego \"" + dir + "\": " + SysErrorMessage(err), err);
    }
    return dir + "/";
}

std::string programFile()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string programFolder()
{
    const std::string f = programFile();
    return f.empty() ? GetCurrentDir() + "/" : ExtractFilePath(f);
}

std::string GetCurrentDir()
{
    std::error_code ec;
    const auto p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

bool SetCurrentDir(std::string_view path)
{
    return ::chdir(nativePath(path).c_str()) == 0 || fail();
}

// --- settings files --------------------------------------------------------------------

std::string SettingsFile(std::string_view folder, std::string_view name)
{
    const std::string dir = IncludeTrailingPathDelimiter(folder.empty() ? std::string_view(".") : folder);
    const std::string native = nativePath(dir);
    std::string found;
    if (DIR* d = ::opendir(native.c_str())) {
        const std::string want = AnsiUpperCase(name);
        while (dirent* e = ::readdir(d)) {
            const std::string entry = e->d_name;
            if (entry == name) {
                found = entry;
                break;
            }
            if (AnsiUpperCase(entry) == want && (found.empty() || entry < found)) {
                struct stat st;
                if (::stat((native + entry).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
                    found = entry;
            }
        }
        ::closedir(d);
    }
    return dir + (found.empty() ? std::string(name) : found);
}

namespace {

struct ProgramSettings {
    std::string name;
    std::string folder;
};

ProgramSettings& programSettings()
{
    static ProgramSettings s;
    return s;
}

} // namespace

void SetProgramSettings(std::string_view name, std::string_view folder)
{
    programSettings() = {std::string(name), std::string(folder)};
}

std::string ProgramSettingsFile()
{
    const ProgramSettings& s = programSettings();
    const std::string name = s.name.empty() ? ChangeFileExt(ExtractFileName(programFile()), ".INI") : s.name;
    return SettingsFile(s.folder.empty() ? programFolder() : s.folder, name);
}

// --- whole files -----------------------------------------------------------------------

std::string readFileBytes(std::string_view path)
{
    const std::string p = nativePath(path);
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        fail(err);
        throw EInOutError("Nie można otworzyć pliku '" + std::string(path) + "': " + SysErrorMessage(err), err);
    }
    std::string r;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw EInOutError("Błąd odczytu pliku '" + std::string(path) + "': " + SysErrorMessage(err), err);
        }
        r.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return r;
}

namespace {

// The process's umask without changing it (umask(2) cannot only read it).
mode_t currentUmask()
{
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                std::fclose(f);
                return static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
            }
        }
        std::fclose(f);
    }
    return 022;
}

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FileReplacement::FileReplacement(std::string_view path, unsigned newFileMode, bool keepMode)
    : path_(path), native_(nativePath(path))
{
    const std::size_t slash = native_.rfind('/');
    folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : native_.substr(0, slash);
    const std::string name = slash == std::string::npos ? native_ : native_.substr(slash + 1);
    struct stat st;
    const bool had = ::stat(native_.c_str(), &st) == 0;

    // A fresh file of an unpredictable name (O_EXCL: no link is followed) replaces the old
    // one by rename, so a crash leaves the old file or the new.
    tmp_ = folder_ + "/." + name + ".XXXXXX";
    fd_ = ::mkostemp(tmp_.data(), O_CLOEXEC);
    pending_ = fd_ >= 0;
    if (fd_ < 0) {
        const int err = errno;
        fail(err);
        throw EInOutError("Nie można zapisać pliku '" + path_ + "': nie można utworzyć pliku w folderze '" + folder_ +
                              "' (" + SysErrorMessage(err) + ")",
                          err);
    }
    const mode_t mode = had && keepMode ? (st.st_mode & 07777)
                                        : (static_cast<mode_t>(newFileMode) & ~currentUmask() & 0777);
    if (had && keepMode && ::geteuid() == 0)
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
        } // a file of another owner stays theirs where we may
    if (::fchmod(fd_, mode) != 0)
        failWith(errno);
}

FileReplacement::~FileReplacement()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (pending_)
        ::unlink(tmp_.c_str());
}

void FileReplacement::failWith(int err)
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (pending_) {
        ::unlink(tmp_.c_str());
        pending_ = false;
    }
    fail(err);
    throw EInOutError("Nie można zapisać pliku '" + path_ + "': " + SysErrorMessage(err), err);
}

void FileReplacement::write(std::string_view bytes)
{
    if (fd_ < 0)
        throw EInOutError("Nie można zapisać pliku '" + path_ + "': plik zamknięty", EBADF);
    if (!writeAll(fd_, bytes))
        failWith(errno);
}

void FileReplacement::finish()
{
    if (fd_ < 0)
        throw EInOutError("Nie można zapisać pliku '" + path_ + "': plik zamknięty", EBADF);
    if (::fsync(fd_) != 0)
        failWith(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        failWith(errno);
}

void FileReplacement::commit()
{
    if (fd_ >= 0)
        finish();
    if (!pending_)
        throw EInOutError("Nie można zapisać pliku '" + path_ + "': plik zamknięty", EBADF);
    if (::rename(tmp_.c_str(), native_.c_str()) != 0)
        failWith(errno);
    pending_ = false;
    // The rename itself is durable once the folder is flushed.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void writeFileBytes(std::string_view path, std::string_view bytes, unsigned newFileMode)
{
    FileReplacement f(path, newFileMode);
    f.write(bytes);
    f.commit();
}

void appendFileBytes(std::string_view path, std::string_view bytes)
{
    const int fd = FileOpenAppend(path);
    if (fd < 0)
        throw EInOutError("Nie można otworzyć pliku '" + std::string(path) + "': " + SysErrorMessage(GetLastError()),
                          GetLastError());
    const long n = FileWrite(fd, bytes);
    ::close(fd);
    if (n != static_cast<long>(bytes.size()))
        throw EInOutError("Błąd zapisu pliku '" + std::string(path) + "'", GetLastError());
}

} // namespace core
