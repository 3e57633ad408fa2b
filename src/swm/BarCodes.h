#pragma once
// Payment barcodes read by a keyboard-wedge scanner: '$' starts and ends a scan, the
// characters between are swallowed and form the payload, tokens joined by '-' with the
// system id first. A decoder chosen by that system fills the common record KsgZob.
// Nothing here touches a process-wide setting (numbers are read locale-free).
#include <map>
#include <memory>
#include <string>

#include "core/Exception.h"
#include "manager/config/SysID.h"

namespace bcode {

class KsgZob;

class BarCodeDecoder {
public:
    explicit BarCodeDecoder(mng::SysID ownSystem) : ownSystem_(ownSystem) {}
    virtual ~BarCodeDecoder() = default;
    virtual void setPayload(const std::string& payload) { payload_ = payload; }
    virtual void fill(KsgZob& target) const = 0;
    // "*$" + payload + "$*" for a Code 39 font.
    virtual std::string barCodeText() const = 0;
    const std::string& getPayload() const { return payload_; }
    mng::SysID getOwnSystem() const { return ownSystem_; }

protected:
    std::string payload_;
    mng::SysID ownSystem_;
};

// A property-tax or local-fees account: system id, account number.
class TPodatki_CB : public BarCodeDecoder {
public:
    TPodatki_CB() : BarCodeDecoder(mng::SysID(4096)) {}
    void setPayload(const std::string& payload) override;
    void fill(KsgZob& target) const override;
    std::string barCodeText() const override;
    int getAccountId() const { return accountId_; }
    // Both the system and the account number were read.
    bool isReadable() const { return readable_; }

private:
    int accountId_ = 0;
    bool readable_ = false;
};

// An account of the ledger's own system, and the record every decoder fills: system id,
// a number, account number, a text, a number.
class KsgZob : public BarCodeDecoder {
public:
    KsgZob() : BarCodeDecoder(mng::SysID(8)) {}
    explicit KsgZob(const std::string& payload);
    void fill(KsgZob& target) const override;
    std::string barCodeText() const override;

    int getNumber2() const { return number2_; }
    int getAccountId() const { return accountId_; }
    int getNumber5() const { return number5_; }
    mng::SysID getAccountSystem() const { return accountSystem_; }
    const std::string& getText4() const { return text4_; }
    bool isReadable() const { return readable_; }

private:
    friend class TPodatki_CB;
    int number2_ = 0;
    int accountId_ = 0;
    int number5_ = 0;
    mng::SysID accountSystem_;
    std::string text4_;
    bool readable_ = false;
};

class BarCodeFactory {
public:
    virtual ~BarCodeFactory() = default;
    // The decoder of the payload, kept by the factory; null when the payload cannot be read.
    virtual BarCodeDecoder* create(const std::string& payload) = 0;
};

class TPodatki_CB_Factory : public BarCodeFactory {
public:
    BarCodeDecoder* create(const std::string& payload) override;

private:
    std::unique_ptr<TPodatki_CB> decoder_;
};

class KsgZobFactory : public BarCodeFactory {
public:
    BarCodeDecoder* create(const std::string& payload) override;

private:
    std::unique_ptr<KsgZob> decoder_;
};

class BarCodeFactories {
public:
    class BadCreation : public core::Exception {
    public:
        using core::Exception::Exception;
    };

    static BarCodeFactories& instance();
    // BadCreation for a system without a factory.
    BarCodeFactory* factoryFor(mng::SysID system) const;
    void add(mng::SysID system, std::unique_ptr<BarCodeFactory> factory);

private:
    BarCodeFactories();
    std::map<mng::SysID, std::unique_ptr<BarCodeFactory>> factories_;
};

// The n-th token (from 1), untrimmed; empty when there are fewer.
std::string token(const std::string& text, const std::string& separators, int n);
// Feeds one typed character; a swallowed one becomes 0. The payload when this character
// ended a scan, else empty.
std::string scannerFilter(char32_t& key);
bool isCapturing();
// The decoder of a payload (kept by its factory), or null.
BarCodeDecoder* decodeScan(const std::string& payload);
BarCodeDecoder* decodeKey(char32_t& key);

}  // namespace bcode
