#pragma once
// The local-fees accounts (system 22) through the account interfaces: accounts in CF_KONTA,
// payers in CF_PLATNICY, fee components in CF_SKLADNIKI, documents in CF_DECYZJE. The only
// system that takes a booked payment's note back into its own tables.
#include <memory>
#include <string>

#include "swm/Interfaces.h"
#include "swm/KontoDB.h"

namespace mng {
class QueryDB;
}

namespace swm {

class WymiarIntfCF : public WymiarIntf {
public:
    WymiarIntfCF();
    // With a query of the caller's: one of the caller's transaction makes the write-back
    // run under a savepoint of it.
    explicit WymiarIntfCF(std::unique_ptr<mng::QueryDB> query);
    ~WymiarIntfCF() override;
    mng::SysID getSysID() const override { return mng::SysID(22); }
    KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return konto_.isDefined(); }
    // VKEKontoNotExists for an account CF_KONTA does not hold; the open account stays.
    void open(const KontoID& konto) override;
    void close() override { konto_ = KontoID(mng::SysID(22)); }
    Wlasciciele readWlasc(int selektor) override;
    void display() override;
    void displayDoc() override {}
    Adres readAdres() override { return {}; }
    std::string readSpecialTrait() override { return {}; }
    // A current payment ('W') with a note, when CF_KONFIG "OB2CF_<liability>_W" is "T": the
    // note becomes the description of the instalment's component (of every component
    // without an instalment), the previous one going to the front of OPIS_ARCH. The two
    // archive statements and the description run as one unit: a savepoint inside an active
    // transaction, else a transaction of their own; a failure undoes all three and goes to
    // the error log and dialog.
    void update(const Ksiegowanie& ksiegowanie) override;

private:
    std::unique_ptr<mng::QueryDB> query_;
    KontoID konto_;
};

class WlascReaderIntfCF : public WlascReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(22); }
    // VKEKontoNotExists for a missing account.
    Wlasciciele read(const KontoID& konto, int selektor) override;
    std::unique_ptr<WlascReaderIntf> clone() const override { return std::make_unique<WlascReaderIntfCF>(); }
};

// DocId up to 100 names a component of the account (described by its newest covering
// decision, invoice or correction, else by the component itself), above 100 a document.
class DocReaderIntfCF : public DocReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(22); }
    DocDescp read(const KontoID& konto, const DocId& doc) override;
    std::unique_ptr<DocReaderIntf> clone() const override { return std::make_unique<DocReaderIntfCF>(); }
};

// The accounts on which the person, under exactly that address, is a payer (one entry per
// payer row).
// Raises at load when the statement cannot be prepared (a database without the system's tables).
class KontaLoaderCF : public KontaLoaderSQL {
public:
    KontaLoaderCF();

private:
    Konto konto(mng::QueryDB& q) const override;
};

class InterfaceFactoryCF
    : public InterfaceFactoryOf<22, WymiarIntfCF, DocReaderIntfCF, WlascReaderIntfCF, KontaLoaderCF> {};

bool cfKontoIstnieje(const KontoID& konto);
// 0 main payers ('G'), 1 all but proxies, any other all payers.
Wlasciciele cfReadWlasc(const KontoID& konto, int selektor);
// The loader's role text of a RODZ_WL letter and the owners' role.
std::string cfRolaText(const std::string& rodzWl);
int cfRola(const std::string& rodzWl);
// The document reader's kind name of a TYP letter.
std::string cfRodzajDokumentu(const std::string& typ);

}  // namespace swm
