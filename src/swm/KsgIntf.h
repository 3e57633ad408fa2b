#pragma once
// The ledger's own accounts (systems 8, 33 and 39) through the account interfaces: rows of
// VK_KONTA_W of the object's system, owners in OB_WL2KW.
#include <memory>

#include "swm/Interfaces.h"

namespace mng {
class QueryDB;
}

namespace swm {

class InterfaceFactoryKSG : public InterfaceFactory {
public:
    explicit InterfaceFactoryKSG(mng::SysID system) : system_(system) {}
    mng::SysID getSysID() const override { return system_; }
    std::string getSysName() const override { return mng::SysID::codeOf(system_.getID()); }
    std::unique_ptr<WymiarIntf> createWymiarIntf() const override;
    std::unique_ptr<DocReaderIntf> createDocReaderIntf() const override;
    std::unique_ptr<WlascReaderIntf> createWlascReaderIntf() const override;
    std::unique_ptr<KontaLoaderIntf> createKontaLoader() const override;
    TSWMFrmIdentInputer* createIdentInputer() const override { return makeIdentInputer(system_); }

private:
    mng::SysID system_;
};

class WymiarIntfKSG : public WymiarIntf {
public:
    explicit WymiarIntfKSG(mng::SysID system) : system_(system), konto_(system) {}
    mng::SysID getSysID() const override { return system_; }
    KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return konto_.isDefined(); }
    // VKEKontoNotExists when the system has no such account.
    void open(const KontoID& konto) override;
    void close() override { konto_ = KontoID(konto_.getSysID()); }
    Wlasciciele readWlasc(int selektor) override;
    void display() override {}
    void displayDoc() override {}
    Adres readAdres() override { return {}; }
    // The account's remarks (UWAGI).
    std::string readSpecialTrait() override;

private:
    mng::SysID system_;
    KontoID konto_;
};

class WlascReaderIntfKSG : public WlascReaderIntf {
public:
    explicit WlascReaderIntfKSG(mng::SysID system) : system_(system) {}
    mng::SysID getSysID() const override { return system_; }
    // VKEKontoNotExists for a missing account.
    Wlasciciele read(const KontoID& konto, int selektor) override;
    std::unique_ptr<WlascReaderIntf> clone() const override { return std::make_unique<WlascReaderIntfKSG>(system_); }

private:
    mng::SysID system_;
};

// The ledger's own accounts keep no documents.
class DocReaderIntfKSG : public DocReaderIntf {
public:
    explicit DocReaderIntfKSG(mng::SysID system) : system_(system) {}
    mng::SysID getSysID() const override { return system_; }
    DocDescp read(const KontoID&, const DocId&) override { return {}; }
    std::unique_ptr<DocReaderIntf> clone() const override { return std::make_unique<DocReaderIntfKSG>(system_); }

private:
    mng::SysID system_;
};

// The accounts of the system in which the person, under exactly that address, is main
// owner or co-owner.
class KontaLoaderKSG : public KontaLoaderIntf {
public:
    explicit KontaLoaderKSG(mng::SysID system);
    ~KontaLoaderKSG() override;
    Konta load(const mng::PodmiotID& podmiot) override;

private:
    mng::SysID system_;
    std::unique_ptr<mng::QueryDB> query_;
};

// The owners of an account of the ledger: 0 main owners only, otherwise main owners and
// co-owners; proxies never.
Wlasciciele readWlascicieleKSG(const KontoID& konto, int selektor);

}  // namespace swm
