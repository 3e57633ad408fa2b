#pragma once
// The vehicle-tax cards (system 24) through the account interfaces: cards in VH_KARTOTEKA,
// their payers in VH_PLATNIK. No object address, trait, documents or write-back.
#include <memory>
#include <string>

#include "swm/DisplayMakers.h"
#include "swm/Interfaces.h"
#include "swm/KontoDB.h"

namespace mng {
class QueryDB;
}

namespace swm {

class WymiarIntfVH : public WymiarIntf {
public:
    WymiarIntfVH() : konto_(mng::SysID(24)) {}
    mng::SysID getSysID() const override { return mng::SysID(24); }
    KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return konto_.isDefined(); }
    // VKEKontoNotExists for a card VH_KARTOTEKA does not hold; the open card stays.
    void open(const KontoID& konto) override;
    void close() override { konto_.clearElement(); }
    Wlasciciele readWlasc(int selektor) override;
    void display() override { displayKonto(konto_); }
    void displayDoc() override {}
    Adres readAdres() override { return {}; }
    std::string readSpecialTrait() override { return {}; }

private:
    KontoID konto_;
};

class WlascReaderIntfVH : public WlascReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(24); }
    Wlasciciele read(const KontoID& konto, int selektor) override;
    std::unique_ptr<WlascReaderIntf> clone() const override { return std::make_unique<WlascReaderIntfVH>(); }
};

class DocReaderIntfVH : public DocReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(24); }
    DocDescp read(const KontoID&, const DocId&) override { return {}; }
    std::unique_ptr<DocReaderIntf> clone() const override { return std::make_unique<DocReaderIntfVH>(); }
};

// Every card on which the person, under exactly that address, pays.
class KontaLoaderVH : public KontaLoaderSQL {
public:
    KontaLoaderVH();

private:
    Konto konto(mng::QueryDB& q) const override;
};

class InterfaceFactoryVH
    : public InterfaceFactoryOf<24, WymiarIntfVH, DocReaderIntfVH, WlascReaderIntfVH, KontaLoaderVH> {};

bool vhKontoIstnieje(const KontoID& konto);
// 0 the main payer (LP 1) only, any other every payer; LP 1 is the main owner.
Wlasciciele vhReadWlasc(const KontoID& konto, int selektor);

}  // namespace swm
