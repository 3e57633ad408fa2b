#pragma once
// What every source system gives of its accounts: the account interface, the document
// and owners readers, the loader of a person's accounts, and the factory making them.
#include <memory>
#include <string>

#include "manager/config/SysID.h"
#include "manager/user/PodmiotID.h"
#include "swm/Konto.h"
#include "swm/Wlasciciel.h"

namespace swm {

class Ksiegowanie;
class TSWMFrmIdentInputer;

class WymiarIntf {
public:
    virtual ~WymiarIntf() = default;
    virtual mng::SysID getSysID() const = 0;
    virtual KontoID getKontoID() const = 0;
    virtual bool isOpen() const = 0;
    virtual void open(const KontoID& konto) = 0;
    virtual void close() = 0;
    // 0 main owners, 1 all but proxies, 2 all.
    virtual Wlasciciele readWlasc(int selektor) = 0;
    virtual void display() = 0;
    virtual void displayDoc() = 0;
    virtual Adres readAdres() = 0;
    virtual std::string readSpecialTrait() = 0;
    // Takes a posting back into the system; only the local fees do something.
    virtual void update(const Ksiegowanie&) {}
};

class DocReaderIntf {
public:
    virtual ~DocReaderIntf() = default;
    virtual mng::SysID getSysID() const = 0;
    virtual DocDescp read(const KontoID& konto, const DocId& doc) = 0;
    virtual std::unique_ptr<DocReaderIntf> clone() const = 0;
    virtual bool requiresDocId() const { return true; }
};

class WlascReaderIntf {
public:
    virtual ~WlascReaderIntf() = default;
    virtual mng::SysID getSysID() const = 0;
    virtual Wlasciciele read(const KontoID& konto, int selektor) = 0;
    virtual std::unique_ptr<WlascReaderIntf> clone() const = 0;
};

class KontaLoaderIntf {
public:
    virtual ~KontaLoaderIntf() = default;
    virtual Konta load(const mng::PodmiotID& podmiot) = 0;
};

// Makes the interfaces of one system; null where the system has none.
class InterfaceFactory {
public:
    virtual ~InterfaceFactory() = default;
    virtual mng::SysID getSysID() const = 0;
    virtual std::string getSysName() const = 0;
    virtual std::unique_ptr<WymiarIntf> createWymiarIntf() const = 0;
    virtual std::unique_ptr<DocReaderIntf> createDocReaderIntf() const = 0;
    virtual std::unique_ptr<WlascReaderIntf> createWlascReaderIntf() const = 0;
    virtual std::unique_ptr<KontaLoaderIntf> createKontaLoader() const = 0;
    // The system's identifier-input frame, without owner; the caller owns it.
    virtual TSWMFrmIdentInputer* createIdentInputer() const = 0;
};

// The identifier-input frames live with the screens: they register their maker per system
// here (null removes it); a system without one creates no frame.
using IdentInputerMaker = TSWMFrmIdentInputer* (*)(mng::SysID system);
void setIdentInputerMaker(mng::SysID system, IdentInputerMaker maker);
TSWMFrmIdentInputer* makeIdentInputer(mng::SysID system);
bool hasIdentInputerMaker(mng::SysID system);

// The factory of a system whose interfaces are made without arguments.
template <int Sys, class Wymiar, class DocReader, class WlascReader, class KontaLoader>
class InterfaceFactoryOf : public InterfaceFactory {
public:
    mng::SysID getSysID() const override { return mng::SysID(Sys); }
    std::string getSysName() const override { return mng::SysID::codeOf(Sys); }
    std::unique_ptr<WymiarIntf> createWymiarIntf() const override { return std::make_unique<Wymiar>(); }
    std::unique_ptr<DocReaderIntf> createDocReaderIntf() const override { return std::make_unique<DocReader>(); }
    std::unique_ptr<WlascReaderIntf> createWlascReaderIntf() const override { return std::make_unique<WlascReader>(); }
    std::unique_ptr<KontaLoaderIntf> createKontaLoader() const override { return std::make_unique<KontaLoader>(); }
    TSWMFrmIdentInputer* createIdentInputer() const override { return makeIdentInputer(getSysID()); }
};

}  // namespace swm
