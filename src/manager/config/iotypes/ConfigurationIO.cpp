#include "manager/config/iotypes/ConfigurationIO.h"

#include "core/Text.h"
#include "manager/config/iotypes/ConfigurationIOIni.h"
#include "manager/config/iotypes/ConfigurationIOSqn.h"
#include "manager/config/iotypes/ConfigurationIOXml.h"

namespace mng {

std::string ConfigurationIO::extensionOf(const std::string& fileName)
{
    // Only the file's own name: a "." in a folder name is no extension.
    auto slash = fileName.find_last_of("/\\");
    auto dot = fileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return fileName.substr(dot);
}

ConfigurationIO::ConfigurationIO(const std::string& fileName, Configuration& configuration)
{
    std::string ext = extensionOf(fileName);
    if (ext.empty() || core::SameText(ext, ".XML") || core::SameText(ext, ".XMK"))
        form_ = std::make_unique<ConfigurationIOXml>(fileName, configuration);
    else if (core::SameText(ext, ".INI"))
        form_ = std::make_unique<ConfigurationIOIni>(fileName, configuration);
    else if (core::SameText(ext, ".SQN"))
        form_ = std::make_unique<ConfigurationIOSqn>(fileName, configuration);
    else
        throw VKEConfigurationIO(fileName, "source\\config\\configuration_io",
                                 "ConfigurationIO::ConfigurationIO", __LINE__);
}

ConfigurationIO::~ConfigurationIO() = default;

Configuration& ConfigurationIO::getConfiguration()
{
    return form_->getConfiguration();
}

void ConfigurationIO::load()
{
    form_->load();
}

void ConfigurationIO::save()
{
    form_->save();
}

void ConfigurationIO::saveAs(const std::string& fileName)
{
    ConfigurationIO other(fileName, getConfiguration());
    other.save();
}

VKEConfigurationIO::VKEConfigurationIO(std::string fileName, std::string sourceFile,
                                       std::string function, int line)
    : VKException("Błąd podczas odczytywania danych konfiguracyjnych", std::move(sourceFile),
                  std::move(function), line),
      fileName_(std::move(fileName))
{
}

std::string VKEConfigurationIO::getDescription() const
{
    return "Nieobsługiwany rodzaj rozszerzenia pliku (nazwa pliku: '" + fileName_ + "')";
}

}  // namespace mng
