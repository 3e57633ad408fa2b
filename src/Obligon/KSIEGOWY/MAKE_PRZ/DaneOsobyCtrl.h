#pragma once
// The payer of a transfer slip: name, address and NIP of an owner of the posting's account
// (the main owner first) or of an entity found in the register, and the bank account of the
// owner last taken from the account's owners.
#include <memory>
#include <string>

#include "konta/TKsiegowanie.h"

namespace data {
class ClientDataSet;
}
namespace konta {
class OsobyDS;
}

namespace ksiegowy {

class DaneOsobyCtrl {
public:
    DaneOsobyCtrl();
    ~DaneOsobyCtrl();

    // Reopens the owners of the posting's account; the fields take its first owner.
    data::ClientDataSet* setKsg(const konta::TKsiegowanie& ksg);
    void open();
    void close();
    // The owners dataset's current row into the fields.
    void readOsoba();
    // The entity's bank account: check digits then number; empty when none.
    void readRachunek(int idOsoby, int idAdresu);
    // The register search; a chosen entity's name, address and NIP, the account unchanged.
    void clickOsoba();

    const std::string& getNazwa() const { return nazwa_; }
    const std::string& getAdres() const { return adres_; }
    const std::string& getNip() const { return nip_; }
    const std::string& getRachunek() const { return rachunek_; }
    void setNazwa(const std::string& v) { nazwa_ = v; }
    void setAdres(const std::string& v) { adres_ = v; }
    void setNip(const std::string& v) { nip_ = v; }
    void setRachunek(const std::string& v) { rachunek_ = v; }

private:
    std::string nazwa_;
    std::string adres_;
    std::string nip_;
    std::string rachunek_;
    std::unique_ptr<konta::OsobyDS> osoby_;
    konta::TKsiegowanie ksg_;
};

}  // namespace ksiegowy
