#pragma once
// Settings of the configuration layer that used to be written into the code. Each has a
// build default (CMake cache variables VELMORA_CIPHER_KEY and VELMORA_SQN_PASSWORD) that
// an environment variable of the same name overrides at run time.
#include <string>

namespace mng {

class ConfigSettings {
public:
    // Key of the "Standard" cipher: 91 printable ASCII characters without '#'. Every
    // program sharing configuration files must use the same key. A setting that is not such
    // a key raises VKEDefault: enciphering with another key would spoil the files.
    static std::string cipherKey();
    // Raises what a setting in force raises; the programs call it first at start-up.
    static void check();
    static const char* defaultCipherKey();
    // Password of the server administrator for the links of SQN files.
    static std::string sqnAdminPassword();
    static bool isValidCipherKey(const std::string& key);
};

}  // namespace mng
