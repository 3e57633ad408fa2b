#include "manager/config/iotypes/ConfigFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/Exception.h"

namespace mng::configfile {

bool readBytes(const std::string& fileName, std::string& bytes)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void writeBytes(const std::string& fileName, const std::string& bytes)
{
    std::string tmp = fileName + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        throw core::EInOutError(std::strerror(errno), errno);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = errno;
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), fileName.c_str()) == 0)
        return;
    err = errno ? errno : err;
    std::remove(tmp.c_str());
    throw core::EInOutError(std::strerror(err), err);
}

}  // namespace mng::configfile
