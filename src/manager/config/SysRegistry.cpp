#include "manager/config/SysRegistry.h"

#include "core/Registry.h"
#include "manager/config/VKException.h"

namespace mng {

SysRegistry::SysRegistry(SysID system, const std::string& section, bool mayCreate)
    : SysRegistry(system, 1, section, mayCreate)
{
}

SysRegistry::SysRegistry(SysID system, int hive, const std::string& section, bool mayCreate)
    : registry_(std::make_unique<core::Registry>(hive == 0 ? core::Registry::Root::LocalMachine
                                                           : core::Registry::Root::CurrentUser)),
      system_(system), hive_(hive), baseKey_("SOFTWARE\\Dravik\\" + system.getName() + "\\")
{
    openSection(section, mayCreate);
}

SysRegistry::~SysRegistry()
{
    closeKey();
}

bool SysRegistry::openSection(const std::string& section, bool mayCreate)
{
    closeKey();
    std::string path = baseKey_ + section;
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    open_ = registry_->openKey(path, mayCreate);
    return open_;
}

void SysRegistry::closeKey()
{
    if (open_)
        registry_->closeKey();
    open_ = false;
}

std::string SysRegistry::keyPath() const
{
    std::string root;
    if (hive_ == 0)
        root = "HKEY_LOCAL_MACHINE\\";
    else if (hive_ == 1)
        root = "HKEY_CURRENT_USER\\";
    return root + baseKey_;
}

std::string SysRegistry::readString(const std::string& name, const std::string& def)
{
    return open_ ? registry_->readString(name) : def;
}

int SysRegistry::readInteger(const std::string& name, int def)
{
    return open_ ? registry_->readInteger(name) : def;
}

void SysRegistry::writeString(const std::string& name, const std::string& value)
{
    KeyOpener opener(*this);
    registry_->writeString(name, value);
}

void SysRegistry::writeInteger(const std::string& name, int value)
{
    KeyOpener opener(*this);
    registry_->writeInteger(name, value);
}

SysRegistry::KeyOpener::KeyOpener(SysRegistry& registry)
    : registry_(registry), wasOpen_(registry.isOpen())
{
    if (wasOpen_)
        return;
    if (!registry_.openSection("", true))
        throw VKEDefault("Błąd podczas otwarcia klucza w rejestrze systemowym Windows",
                         "Otwierany klucz: '" + registry_.keyPath() + "'", "source\\vk_sys_registry",
                         "SysRegistry::KeyOpener::KeyOpener", 299);
}

SysRegistry::KeyOpener::~KeyOpener()
{
    if (!wasOpen_)
        registry_.closeKey();
}

}  // namespace mng
