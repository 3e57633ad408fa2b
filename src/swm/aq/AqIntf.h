#pragma once
// The water-billing system (Hydrel, system 20): one card per supplied property in
// AQ_KARTOTEKA (the account id is its ID_KARTY), its payers in AQ_PLATNIK (LP 1 the main
// one) and its VAT invoices in AQ_FAKTURY.
#include <memory>
#include <string>

#include "swm/Interfaces.h"
#include "swm/KontoDB.h"

namespace mng {
class QueryDB;
}

namespace swm {

inline constexpr int kSysAQ = 20;

class WymiarIntfAQ : public WymiarIntf {
public:
    WymiarIntfAQ() : konto_(mng::SysID(kSysAQ)) {}
    mng::SysID getSysID() const override { return mng::SysID(kSysAQ); }
    KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return konto_.isDefined(); }
    // VKEKontoNotExists for a card AQ_KARTOTEKA does not hold; the open one stays.
    void open(const KontoID& konto) override;
    void close() override { konto_ = KontoID(mng::SysID(kSysAQ)); }
    Wlasciciele readWlasc(int selektor) override;
    void display() override;
    void displayDoc() override {}
    // The card's address text as the street.
    Adres readAdres() override { return adres_; }
    std::string readSpecialTrait() override { return adres_.getAdresText(false); }

private:
    KontoID konto_;
    Adres adres_;
};

class WlascReaderIntfAQ : public WlascReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSysAQ); }
    Wlasciciele read(const KontoID& konto, int selektor) override;
    std::unique_ptr<WlascReaderIntf> clone() const override { return std::make_unique<WlascReaderIntfAQ>(); }
};

// A card's invoice; VKEDocNotExists when the card has none of that id.
class DocReaderIntfAQ : public DocReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSysAQ); }
    DocDescp read(const KontoID& konto, const DocId& doc) override;
    std::unique_ptr<DocReaderIntf> clone() const override { return std::make_unique<DocReaderIntfAQ>(); }
};

// The cards on which the person, under exactly that address, is a payer.
class KontaLoaderAQ : public KontaLoaderSQL {
public:
    KontaLoaderAQ();

private:
    Konto konto(mng::QueryDB& q) const override;
};

class InterfaceFactoryAQ
    : public InterfaceFactoryOf<kSysAQ, WymiarIntfAQ, DocReaderIntfAQ, WlascReaderIntfAQ, KontaLoaderAQ> {};

bool aqKontoIstnieje(const KontoID& konto);
Wlasciciele aqReadWlasc(const KontoID& konto, int selektor);

}  // namespace swm
