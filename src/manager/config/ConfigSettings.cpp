#include "manager/config/ConfigSettings.h"

#include <cstdlib>

#include "manager_config_settings.h"

namespace mng {

const char* ConfigSettings::defaultCipherKey()
{
    return VELMORA_CIPHER_KEY_DEFAULT;
}

bool ConfigSettings::isValidCipherKey(const std::string& key)
{
    if (key.empty())
        return false;
    for (char c : key)
        if (c < 32 || c > 126 || c == '#')
            return false;
    return true;
}

std::string ConfigSettings::cipherKey()
{
    if (const char* env = std::getenv("VELMORA_CIPHER_KEY"); env && isValidCipherKey(env))
        return env;
    return defaultCipherKey();
}

std::string ConfigSettings::sqnAdminPassword()
{
    if (const char* env = std::getenv("VELMORA_SQN_PASSWORD"); env && *env)
        return env;
    return VELMORA_SQN_PASSWORD_DEFAULT;
}

}  // namespace mng
