#pragma once
// The cross-system view (system 1): registered like a system, with no account interfaces.
#include "swm/Interfaces.h"

namespace swm {

class InterfaceFactoryADM : public InterfaceFactory {
public:
    mng::SysID getSysID() const override { return mng::SysID(1); }
    std::string getSysName() const override { return mng::SysID::codeOf(1); }
    std::unique_ptr<WymiarIntf> createWymiarIntf() const override { return nullptr; }
    std::unique_ptr<DocReaderIntf> createDocReaderIntf() const override { return nullptr; }
    std::unique_ptr<WlascReaderIntf> createWlascReaderIntf() const override { return nullptr; }
    std::unique_ptr<KontaLoaderIntf> createKontaLoader() const override { return nullptr; }
    TSWMFrmIdentInputer* createIdentInputer() const override { return makeIdentInputer(getSysID()); }
};

}  // namespace swm
