#include "manager/config/iotypes/ConfigFile.h"

#include <sys/stat.h>

#include "core/Exception.h"
#include "core/Files.h"

namespace mng::configfile {

bool readBytes(const std::string& fileName, std::string& bytes)
{
    try {
        bytes = core::readFileBytes(fileName);
        return true;
    } catch (const core::EInOutError&) {
        return false;
    }
}

void writeBytes(const std::string& fileName, const std::string& bytes)
{
    // The links' passwords are in it: owner-only, also a file an older version left readable
    // by others (the rewrite keeps the mode of the file it replaces).
    const std::string path = core::nativePath(fileName);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 07700);
    core::writeFileBytes(fileName, bytes, 0600);
}

}  // namespace mng::configfile
