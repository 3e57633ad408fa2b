#pragma once
// The lease-and-rental system (Lendara, system 18): one account per contract in LE_KONTA_W,
// the lessees in LE_PODMIOTY, the contract and its annexes in LE_ANEKSY.
#include <memory>
#include <string>

#include "swm/Interfaces.h"
#include "swm/KontoDB.h"

namespace mng {
class QueryDB;
}

namespace swm {

inline constexpr int kSysLE = 18;

class WymiarIntfLE : public WymiarIntf {
public:
    WymiarIntfLE() : konto_(mng::SysID(kSysLE)) {}
    mng::SysID getSysID() const override { return mng::SysID(kSysLE); }
    KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return konto_.isDefined(); }
    // VKEKontoNotExists for a contract LE_KONTA_W does not hold; the open one stays.
    void open(const KontoID& konto) override;
    void close() override;
    // Current lessees: 0 the main ones, 1 and 2 all.
    Wlasciciele readWlasc(int selektor) override;
    void display() override;
    void displayDoc() override {}
    // Street and house number of the leased property.
    Adres readAdres() override;
    // The contract number.
    std::string readSpecialTrait() override { return nrUmowy_; }

private:
    KontoID konto_;
    std::string nrUmowy_, ulica_, dom_;
};

class WlascReaderIntfLE : public WlascReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSysLE); }
    // VKEKontoNotExists for a missing contract.
    Wlasciciele read(const KontoID& konto, int selektor) override;
    std::unique_ptr<WlascReaderIntf> clone() const override { return std::make_unique<WlascReaderIntfLE>(); }
};

// The annex of the id, else the contract itself.
class DocReaderIntfLE : public DocReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSysLE); }
    DocDescp read(const KontoID& konto, const DocId& doc) override;
    std::unique_ptr<DocReaderIntf> clone() const override { return std::make_unique<DocReaderIntfLE>(); }
};

// The contracts on which the person, under exactly that address, is a current lessee.
class KontaLoaderLE : public KontaLoaderSQL {
public:
    KontaLoaderLE();

private:
    Konto konto(mng::QueryDB& q) const override;
};

class InterfaceFactoryLE
    : public InterfaceFactoryOf<kSysLE, WymiarIntfLE, DocReaderIntfLE, WlascReaderIntfLE, KontaLoaderLE> {};

// The lessees of a contract (no existence check).
Wlasciciele leReadWlasc(const KontoID& konto, int selektor);
// The kind of a contract or annex by its liability kind.
std::string leRodzajDok(int idZobow, const std::string& nazwaZob, bool aneks);

}  // namespace swm
