#include "manager/config/ManagerContext.h"

#include "manager/config/VKException.h"
#include "xml/XMLElement.h"

namespace mng {

namespace {
const ManagerContext kDefault;
const ManagerContext* installed = nullptr;
}  // namespace

SysID ManagerContext::runningSystemID() const
{
    throwNotInitialised();
}

std::unique_ptr<xmlLib::XMLElement> ManagerContext::systemInfoXML() const
{
    return nullptr;
}

const ManagerContext& ManagerContext::current()
{
    return installed ? *installed : kDefault;
}

void ManagerContext::install(const ManagerContext* context)
{
    installed = context;
}

void ManagerContext::throwNotInitialised()
{
    throw VKEDefault("Błąd wykonania programu", "Biblioteka zoDoradav nie została zainicjowana",
                     "source\\implem\\manager_impl", "ManagerImpl::checking", 147);
}

}  // namespace mng
