#include "printing/PrinterDCP.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/Exception.h"
#include "core/Files.h"
#include "printing/PrintBuffer.h"

namespace prn {

namespace {

// Previews a day old are no longer open: they go when the next one is made.
void removeOldPreviews(const std::string& folder)
{
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0)
        return;
    DIR* d = ::fdopendir(dfd);
    if (!d)
    {
        ::close(dfd);
        return;
    }
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    std::vector<std::string> doomed;
    while (const dirent* e = ::readdir(d))
    {
        const std::string name = e->d_name;
        struct stat st {};
        if (core::MatchesMask(name, "_vktemp_*.doc") &&
            ::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_mtime < dayAgo)
            doomed.push_back(name);
    }
    for (const std::string& n : doomed)
        ::unlinkat(dfd, n.c_str(), 0);
    ::closedir(d);
}

}  // namespace

std::string tempDocumentPath()
{
    // The user's own folder and a name of this document alone: operators of one installation
    // never overwrite or open each other's documents.
    const std::string folder = core::userWorkFolder();
    removeOldPreviews(folder);
    std::string path = folder + "_vktemp_XXXXXX.doc";
    const int fd = ::mkostemps(path.data(), 4, O_CLOEXEC);   // O_EXCL: a fresh file
    if (fd < 0)
    {
        const int err = errno;
        throw core::EInOutError("Nie można utworzyć pliku tymczasowego dokumentu w folderze \"" + folder +
                                    "\": " + core::SysErrorMessage(err),
                                err);
    }
    ::close(fd);
    return path;
}

bool PrinterDCP::previewFile(const std::string& path) { return shellOpen(path); }

bool PrinterDCP::previewLines(const core::StringList& lines)
{
    std::string path;
    try
    {
        path = tempDocumentPath();
        lines.saveToFile(path);
    }
    catch (...)
    {
        reportError(8);
        return false;
    }
    return previewFile(path);
}

bool PrinterDCP::editBuffer(const ptr::Pattern*) { return previewBuffer(); }

void PrinterDCP::appendToBuffer(const std::string& text) { PrintBuffer::getInstance().add(text, false); }

}  // namespace prn
