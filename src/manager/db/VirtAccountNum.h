#pragma once
// Virtual bank account numbers (26-digit NRB) handed out per assessment account, read
// from VK_KONTA_W, and built from a bank's short "speed collect" number.
#include <memory>
#include <string>

#include "manager/config/SysID.h"
#include "manager/config/VKException.h"

namespace mng {

class QueryDB;

// A system id and an element id; element ids of 0 or less are undefined (-1).
class EntityID {
public:
    EntityID() = default;
    explicit EntityID(SysID system) : system_(system) {}
    EntityID(SysID system, int element) : system_(system), element_(element <= 0 ? -1 : element) {}
    SysID getSysID() const { return system_; }
    int getElementID() const { return element_; }
    bool isDefined() const { return system_.isDefined() && element_ != -1; }
    void set(SysID system, int element) {
        system_ = system;
        setElementID(element);
    }
    void setElementID(int element) { element_ = element <= 0 ? -1 : element; }
    void clearElement() { element_ = -1; }
    // prefix + "[ id systemu: <n|nieokreślony>, id elementu: <n|nieokreślony> ]"
    std::string toString(const std::string& prefix = {}) const {
        return prefix + "[ id systemu: " + (system_.isDefined() ? std::to_string(system_.toInt()) : "nieokreślony") +
               ", id elementu: " + (element_ != -1 ? std::to_string(element_) : "nieokreślony") + " ]";
    }
    friend bool operator==(const EntityID& a, const EntityID& b) {
        return a.system_ == b.system_ && a.element_ == b.element_;
    }

private:
    SysID system_;
    int element_ = -1;
};

class VKEVirtAccountNum : public VKException {
public:
    VKEVirtAccountNum(int code, std::string sourceFile, std::string function, int line);
    std::string className() const override { return "VKEVirtAccountNum"; }
    std::string getDescription() const override;
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;
    int getCode() const { return code_; }

    static std::string titleOf(int code);
    static std::string descriptionOf(int code);

private:
    int code_;
};

class VirtAccountNum {
public:
    VirtAccountNum() = default;
    VirtAccountNum(EntityID id, std::string nrb) : id_(id), nrb_(std::move(nrb)) {}

    bool isDefined() const { return id_.isDefined(); }
    EntityID getID() const { return id_; }
    const std::string& getNRB() const { return nrb_; }
    // Two check digits, then six groups of four, each preceded by the separator.
    std::string formatNRB(const std::string& separator) const;

    static VirtAccountNum loadFor(EntityID id);
    // ISO 7064 MOD 97-10 check digits of a 24-digit body for country PL.
    static std::string calculateCheckDigits(const std::string& body);
    // The account text without blanks and dashes; must be more than 8 digits.
    static std::string preparePrefix(const std::string& account);
    static std::string composeNRB(const std::string& speedCollect, const std::string& account);

private:
    EntityID id_;
    std::string nrb_;
};

class VirtAccountNumDB {
public:
    VirtAccountNumDB();
    ~VirtAccountNumDB();

    VirtAccountNum loadByID(EntityID id);
    // A text shorter than 26 characters is a speed-collect number.
    VirtAccountNum loadByNRB(const std::string& nrb);
    std::string buildFromSpeedCollect(const std::string& speedCollect);
    std::string getSystemAccount(SysID system);

private:
    VirtAccountNum readRow();
    std::unique_ptr<QueryDB> query_;
};

}  // namespace mng
