#pragma once
// A key store in place of the Windows registry: two roots (current user, local machine),
// key paths such as "SOFTWARE\Dravik\Velmora\Manager" (case-insensitive, '\' between
// levels), string and integer values. Each root is one file under the user's
// configuration folder ($XDG_CONFIG_HOME/velmora, else ~/.config/velmora): "HKCU.reg" and
// "HKLM.reg". Every call reads the file; every change rewrites it atomically.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Exception.h"

namespace core {

class ERegistryException : public Exception {
public:
    using Exception::Exception;
    std::string className() const override { return "ERegistryException"; }
};

class Registry {
public:
    enum class Root { CurrentUser, LocalMachine };

    // Root HKCU. The folder of the store files can be given (tests); empty = the default.
    explicit Registry(Root root = Root::CurrentUser, std::string storeFolder = {});
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    Root rootKey() const { return root_; }
    void setRootKey(Root root);
    static std::string rootName(Root root); // "HKEY_CURRENT_USER" / "HKEY_LOCAL_MACHINE"

    // Opens a key path (leading '\' allowed); creates the missing levels when canCreate.
    // False when the key does not exist (or cannot be created).
    bool openKey(std::string_view path, bool canCreate);
    bool openKeyReadOnly(std::string_view path) { return openKey(path, false); }
    void closeKey();
    bool isOpen() const { return open_; }
    const std::string& currentPath() const { return path_; }
    bool keyExists(std::string_view path) const;
    bool deleteKey(std::string_view path);

    // Values of the open key. Without an open key reads raise and writes raise.
    bool valueExists(std::string_view name) const;
    // "" when the value is missing; raises ERegistryException when it is an integer.
    std::string readString(std::string_view name) const;
    // Raises ERegistryException when the value is missing or not an integer.
    int readInteger(std::string_view name) const;
    bool readBool(std::string_view name) const { return readInteger(name) != 0; }
    void writeString(std::string_view name, std::string_view value);
    void writeInteger(std::string_view name, int value);
    void writeBool(std::string_view name, bool value) { writeInteger(name, value ? 1 : 0); }
    bool deleteValue(std::string_view name);
    std::vector<std::string> valueNames() const;
    std::vector<std::string> keyNames() const; // direct subkeys of the open key

    // A store held in memory instead of the files (both roots): reads and writes go to this
    // text, as a store file would hold it; for store text that does not come from a file.
    void useMemoryStore(std::string text) { memory_ = std::move(text); }
    const std::string& memoryStore() const { return *memory_; }

    // The store file of a root.
    std::string storeFile(Root root) const;
    static std::string defaultStoreFolder();

private:
    struct Store;
    Store load() const;
    void save(const Store& s) const;

    Root root_;
    std::string folder_;
    mutable std::optional<std::string> memory_;
    std::string path_;
    bool open_ = false;
};

} // namespace core
