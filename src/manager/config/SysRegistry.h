#pragma once
// Each system's own key in the registry store ("SOFTWARE\Dravik\<system name>\"), with
// one subkey (section) per purpose and named string and integer values.
#include <memory>
#include <string>

#include "manager/config/SysID.h"

namespace core {
class Registry;
}

namespace mng {

class SysRegistry {
public:
    // hive 0: local machine, 1: current user (the default), other: the store's default root.
    SysRegistry(SysID system, const std::string& section, bool mayCreate);
    SysRegistry(SysID system, int hive, const std::string& section, bool mayCreate);
    ~SysRegistry();
    SysRegistry(const SysRegistry&) = delete;
    SysRegistry& operator=(const SysRegistry&) = delete;

    // Opens the base key followed by the section (the base key itself for an empty one).
    bool openSection(const std::string& section, bool mayCreate);
    void closeKey();
    bool isOpen() const { return open_; }
    // "HKEY_...\" and the base key, for messages.
    std::string keyPath() const;
    const std::string& baseKey() const { return baseKey_; }

    // The default when no key is open; otherwise the store's answer (its errors pass).
    std::string readString(const std::string& name, const std::string& def);
    int readInteger(const std::string& name, int def);
    // Written to the open section, or to the system's base key (created when missing).
    void writeString(const std::string& name, const std::string& value);
    void writeInteger(const std::string& name, int value);

    // Opens the base key for one write unless a key is open, and closes what it opened.
    class KeyOpener {
    public:
        explicit KeyOpener(SysRegistry& registry);
        ~KeyOpener();
        KeyOpener(const KeyOpener&) = delete;
        KeyOpener& operator=(const KeyOpener&) = delete;

    private:
        SysRegistry& registry_;
        bool wasOpen_;
    };

private:
    std::unique_ptr<core::Registry> registry_;
    SysID system_;
    int hive_;
    std::string baseKey_;
    bool open_ = false;
};

}  // namespace mng
