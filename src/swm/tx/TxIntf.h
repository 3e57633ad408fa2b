#pragma once
// The property-tax units through the account interfaces: system 4096 for natural persons,
// 32 for legal persons, one family of classes told apart by a flag. Units in TX_JED_OPOD,
// their properties in TX_JED2NIER, owners in TX_JED2WL, decisions and declarations.
#include <memory>
#include <string>

#include "swm/DisplayMakers.h"
#include "swm/Interfaces.h"
#include "swm/KontoDB.h"

namespace mng {
class QueryDB;
}

namespace swm {

inline mng::SysID txSysID(bool prawne) { return mng::SysID(prawne ? 32 : 4096); }

class InterfaceFactoryTX : public InterfaceFactory {
public:
    explicit InterfaceFactoryTX(bool prawne) : prawne_(prawne) {}
    mng::SysID getSysID() const override { return txSysID(prawne_); }
    std::string getSysName() const override { return mng::SysID::codeOf(getSysID().getID()); }
    std::unique_ptr<WymiarIntf> createWymiarIntf() const override;
    std::unique_ptr<DocReaderIntf> createDocReaderIntf() const override;
    std::unique_ptr<WlascReaderIntf> createWlascReaderIntf() const override;
    std::unique_ptr<KontaLoaderIntf> createKontaLoader() const override;
    TSWMFrmIdentInputer* createIdentInputer() const override { return makeIdentInputer(getSysID()); }

private:
    bool prawne_;
};

class WymiarIntfTX : public WymiarIntf {
public:
    explicit WymiarIntfTX(bool prawne) : prawne_(prawne), konto_(txSysID(prawne)) {}
    mng::SysID getSysID() const override { return txSysID(prawne_); }
    KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return konto_.isDefined(); }
    // Takes the unit's first property address; VKEKontoNotExists for a unit without a
    // property (or none at all), the open unit staying.
    void open(const KontoID& konto) override;
    void close() override { konto_.clearElement(); }
    Wlasciciele readWlasc(int selektor) override;
    void display() override { displayKonto(konto_); }
    void displayDoc() override {}
    Adres readAdres() override { return adres_; }
    std::string readSpecialTrait() override { return {}; }

private:
    bool prawne_;
    KontoID konto_;
    Adres adres_;
};

class WlascReaderIntfTX : public WlascReaderIntf {
public:
    explicit WlascReaderIntfTX(bool prawne) : prawne_(prawne) {}
    mng::SysID getSysID() const override { return txSysID(prawne_); }
    // VKEKontoNotExists for a unit TX_JED_OPOD does not hold.
    Wlasciciele read(const KontoID& konto, int selektor) override;
    std::unique_ptr<WlascReaderIntf> clone() const override { return std::make_unique<WlascReaderIntfTX>(prawne_); }

private:
    bool prawne_;
};

// A tax decision of a natural persons' unit, a declaration of a legal persons' one.
class DocReaderIntfTX : public DocReaderIntf {
public:
    explicit DocReaderIntfTX(bool prawne) : prawne_(prawne) {}
    mng::SysID getSysID() const override { return txSysID(prawne_); }
    DocDescp read(const KontoID& konto, const DocId& doc) override;
    std::unique_ptr<DocReaderIntf> clone() const override { return std::make_unique<DocReaderIntfTX>(prawne_); }
    DocDescp readFiskora(const KontoID& konto, const DocId& doc);
    DocDescp readKVL(const KontoID& konto, const DocId& doc);

private:
    bool prawne_;
};

// The current units of the loader's kind in which the person, under exactly that address,
// is a current owner: one entry per property and owner row.
// Raises at load when the statement cannot be prepared (a database without the system's tables).
class KontaLoaderTX : public KontaLoaderSQL {
public:
    explicit KontaLoaderTX(bool prawne);

private:
    Konto konto(mng::QueryDB& q) const override;
};

bool txKontoIstnieje(const KontoID& konto);
// 0 main owners with their proxies attached, 2 every owner with each proxy listed before
// its owner, any other every owner with proxies attached; former owners ('bw') never.
Wlasciciele txReadWlasc(const KontoID& konto, int selektor);
std::string txFormaWladania(const std::string& kod);

}  // namespace swm
