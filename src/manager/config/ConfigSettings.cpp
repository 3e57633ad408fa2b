/*
 * Supplies the cipher key and an administrator password, each from an environment variable or else
 * from a build default. A malformed key raises an error instead of falling back to the default.
 */
#include "manager/config/ConfigSettings.h"

#include <cstdlib>

#include "manager/config/VKException.h"
#include "manager_config_settings.h"

namespace mng {

const char* ConfigSettings::defaultCipherKey()
{
    return VELMORA_CIPHER_KEY_DEFAULT;
}

bool ConfigSettings::isValidCipherKey(const std::string& key)
{
    if (key.size() != 91)
        return false;
    // Bytes above 127 fail whether char is signed (negative, below 32) or unsigned (above 126).
    for (char c : key)
        if (c < 32 || c > 126 || c == '#')
            return false;
    return true;
}

std::string ConfigSettings::cipherKey()
{
    const char* env = std::getenv("VELMORA_CIPHER_KEY");
    // Only an unset variable selects the default; one set to an empty text fails the length test
    // and raises.
    if (!env)
        return defaultCipherKey();
    if (!isValidCipherKey(env))
        // The key itself is a secret: only its length is told.
        throw VKEDefault("Nieprawidłowe ustawienie klucza szyfru haseł",
                         "Zmienna środowiskowa VELMORA_CIPHER_KEY musi zawierać dokładnie 91 drukowalnych znaków "
                         "ASCII bez znaku '#' (zawiera " + std::to_string(std::string(env).size()) +
                             " znaków). Popraw lub usuń to ustawienie i uruchom program ponownie.",
                         "source\\vk_cipher", "ConfigSettings::cipherKey", __LINE__);
    return env;
}

void ConfigSettings::check()
{
    // The value is dropped; the call matters for the exception it may raise.
    cipherKey();
}

std::string ConfigSettings::sqnAdminPassword()
{
    // Here, unlike for the key, a variable set to an empty text counts as unset.
    if (const char* env = std::getenv("VELMORA_SQN_PASSWORD"); env && *env)
        return env;
    return VELMORA_SQN_PASSWORD_DEFAULT;
}

}  // namespace mng
