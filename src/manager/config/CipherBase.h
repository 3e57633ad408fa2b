#pragma once
// Ciphers of the user names and passwords stored in configuration files. Texts are UTF-8
// in memory; the ciphers work on their Windows-1250 bytes, as the files always held them.
#include <memory>
#include <string>
#include <vector>

namespace mng {

class CipherBase {
public:
    virtual ~CipherBase() = default;
    virtual std::string encode(const std::string& plain) const = 0;
    virtual std::string decode(const std::string& stored) const = 0;

    struct CipherDescp {
        int kind;
        const CipherBase* cipher;  // owned by the container
        std::string name;
    };

    // The process's table of the three kinds: 0 none, 1 "Standard", 2 "Standard + Base64".
    class Container {
    public:
        Container();
        ~Container();
        // Raises VKEUnknownItem for a kind the table lacks.
        const CipherDescp& find(int kind) const;

    private:
        std::vector<CipherDescp> rows_;
        std::vector<std::unique_ptr<CipherBase>> owned_;
    };

    static const Container& container();
    static const CipherBase& getCipher(int kind);
};

class CipherNone : public CipherBase {
public:
    std::string encode(const std::string& plain) const override { return plain; }
    std::string decode(const std::string& stored) const override { return stored; }
};

// Position-dependent additive shift over a key of printable characters.
class CipherStandard : public CipherBase {
public:
    // The key in force: the setting, else the build's default (see ConfigSettings).
    CipherStandard();
    // A key of printable ASCII characters; a '#' ends it.
    explicit CipherStandard(const std::string& key);

    std::string encode(const std::string& plain) const override;
    std::string decode(const std::string& stored) const override;
    // The shift on raw bytes, both directions.
    std::string encodeBytes(const std::string& bytes) const;
    std::string decodeBytes(const std::string& bytes) const;
    std::size_t keyLength() const { return key_.size(); }

private:
    std::string key_;
};

class CipherStandardBase64 : public CipherStandard {
public:
    using CipherStandard::CipherStandard;
    std::string encode(const std::string& plain) const override;
    // Raises the Base64 decoder's error for a text that is not Base64.
    std::string decode(const std::string& stored) const override;
};

}  // namespace mng
