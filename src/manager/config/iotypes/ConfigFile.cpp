#include "manager/config/iotypes/ConfigFile.h"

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
    core::writeFileBytes(fileName, bytes);
}

}  // namespace mng::configfile
