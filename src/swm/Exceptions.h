#pragma once
// The errors of the account interfaces.
#include <string>

#include "manager/config/VKException.h"
#include "swm/Konto.h"

namespace swm {

// A system without account interfaces.
class VKEUndefinedFct : public mng::VKException {
public:
    VKEUndefinedFct(mng::SysID system, std::string source, std::string function, int line);
    std::string className() const override { return "VKEUndefinedFct"; }
    std::string getDescription() const override;
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;
    mng::SysID getSysID() const { return system_; }

private:
    mng::SysID system_;
};

// An operation on a facade that holds no interface.
class VKEUndefinedIntf : public mng::VKException {
public:
    VKEUndefinedIntf(std::string operation, std::string source, std::string function, int line);
    std::string className() const override { return "VKEUndefinedIntf"; }
    std::string getDescription() const override;
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;
    const std::string& getOperation() const { return operation_; }

private:
    std::string operation_;
};

class VKEKontoNotExists : public mng::VKException {
public:
    VKEKontoNotExists(std::string message, std::string source, std::string function, int line, const KontoID& konto);
    std::string className() const override { return "VKEKontoNotExists"; }
    std::string getDescription() const override;
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;
    const KontoID& getKontoID() const { return konto_; }

private:
    KontoID konto_;
};

class VKEKontoNotOpen : public mng::VKException {
public:
    VKEKontoNotOpen(std::string source, std::string function, int line);
    std::string className() const override { return "VKEKontoNotOpen"; }
    std::string getDescription() const override { return "Konto wymiarowe nie zostało jeszcze otwarte"; }
};

class VKEDocNotExists : public mng::VKException {
public:
    VKEDocNotExists(const DocId& id, std::string source, std::string function, int line);
    std::string className() const override { return "VKEDocNotExists"; }
    std::string getDescription() const override;
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;
    const DocId& getDocId() const { return doc_; }

private:
    DocId doc_;
};

}  // namespace swm
