#pragma once
// The perpetual-usufruct system (Perpetia, system 19): one account per contract in
// PU_KONTA_W, the usufructuaries in PU_PODMIOTY (shares, correspondence addresses and proxies
// where the table has those columns), and the seeker of accounts by the identifiers of the
// external "DOS" register's contracts and flats.
#include <memory>
#include <string>

#include "swm/Interfaces.h"
#include "swm/KontoDB.h"

namespace mng {
class QueryDB;
}

namespace swm {

inline constexpr int kSysPU = 19;

class WymiarIntfPU : public WymiarIntf {
public:
    WymiarIntfPU() : konto_(mng::SysID(kSysPU)) {}
    mng::SysID getSysID() const override { return mng::SysID(kSysPU); }
    KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return konto_.isDefined(); }
    // VKEKontoNotExists for a contract PU_KONTA_W does not hold; the open one stays.
    void open(const KontoID& konto) override;
    void close() override;
    Wlasciciele readWlasc(int selektor) override;
    void display() override;
    void displayDoc() override {}
    // Street, house and flat number of the property.
    Adres readAdres() override;
    // The contract number.
    std::string readSpecialTrait() override { return nrUmowy_; }

private:
    KontoID konto_;
    std::string nrUmowy_, ulica_, dom_, lokal_;
};

class WlascReaderIntfPU : public WlascReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSysPU); }
    Wlasciciele read(const KontoID& konto, int selektor) override;
    std::unique_ptr<WlascReaderIntf> clone() const override { return std::make_unique<WlascReaderIntfPU>(); }
};

// The contract is the account's only document: read from the account alone.
class DocReaderIntfPU : public DocReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSysPU); }
    DocDescp read(const KontoID& konto, const DocId& doc) override;
    std::unique_ptr<DocReaderIntf> clone() const override { return std::make_unique<DocReaderIntfPU>(); }
    bool requiresDocId() const override { return false; }
};

class KontaLoaderPU : public KontaLoaderSQL {
public:
    KontaLoaderPU();

private:
    Konto konto(mng::QueryDB& q) const override;
};

class InterfaceFactoryPU
    : public InterfaceFactoryOf<kSysPU, WymiarIntfPU, DocReaderIntfPU, WlascReaderIntfPU, KontaLoaderPU> {};

// The DOS register's link tables, probed once per process.
class SeekerDosId {
public:
    bool hasUmowaLink = false;
    bool hasLokalLink = false;

    // The typed identifier with its kind letter last ("12/345d", "12/5u"); an undefined
    // account when not linked or the link table is missing. A part that is no number raises.
    KontoID findKontoByUmowa(const std::string& text) const;
    KontoID findKontoByLokal(const std::string& text) const;
    // The account's DOS contract identifier, else its DOS flat identifier, else empty.
    std::string dosText(const KontoID& konto) const;

    // A contract: 10000000 + A * 100000 + B; a flat: 10000000 + A * 1000 + B.
    static int encodeUmowa(const std::string& text);
    static int encodeLokal(const std::string& text);
    static std::string umowaText(int idUmowy);
    static std::string lokalText(int lokIdent);
    // Forgets the probe (a switch to another database): the next use probes again.
    static void zwolnij();
};

const SeekerDosId& puSeekerDosId();
bool puKontoIstnieje(const KontoID& konto);
Wlasciciele puReadWlasc(const KontoID& konto, int selektor);
// Street, then the trimmed house number, flat prefix and flat number, each after a blank.
std::string puAdresText(const std::string& ulica, const std::string& dom, const std::string& lokal,
                        const std::string& prefiks);
// A loaded contract's description: street, house and "m." flat.
std::string puOpisKonta(const std::string& ulica, const std::string& dom, const std::string& lokal);

}  // namespace swm
