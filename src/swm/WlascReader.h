#pragma once
// The persons of an assessment account as its system's owner reader gives them: one
// person with its role, share, correspondence address and an attached representative;
// the reader of a system taken from the registry of owner readers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NOMARIS/Adres.h"
#include "NOMARIS/Podmiot.h"
#include "manager/config/VKException.h"
#include "manager/db/VirtAccountNum.h"

namespace swm {

// A system without an owner reader.
class VKEUndefinedFct : public mng::VKException {
public:
    using mng::VKException::VKException;
    std::string className() const override { return "VKEUndefinedFct"; }
};

// One line of an address: street part, the town before it when it differs from the post
// office and a street is given, then the postal code with the post office (or the town).
std::string adresJednaLinia(const nms::Adres& adres);

class Wlasciciel {
public:
    enum Rola { Glowny = 0, Wspolwlasciciel = 1, Pelnomocnik = 2 };

    Wlasciciel() = default;
    Wlasciciel(const nms::Podmiot& podmiot, int rola) : podmiot_(podmiot), rola_(rola) {}

    const nms::Podmiot& getPodmiot() const { return podmiot_; }
    int getRola() const { return rola_; }
    void setRola(int rola) { rola_ = rola; }

    std::string getNazwa() const { return podmiot_.getNazwa(); }
    std::string getAdres() const { return adresJednaLinia(podmiot_.getAdres()); }
    std::string getNip() const { return podmiot_.getNip().text(); }

    // A pair with numerator below 0, denominator not above 0 or below the numerator is
    // undefined (-1, 1).
    void setUdzial(int licznik, int mianownik);
    int getUdzialL() const { return udzialL_; }
    int getUdzialM() const { return udzialM_; }
    bool czyUdzialOkreslony() const { return udzialL_ >= 0; }
    // "1/2"; empty when undefined.
    std::string getUdzialText() const;

    // The correspondence address (id -1: none).
    void setAdresKor(const nms::Adres& adres) { adresKor_ = adres; }
    const nms::Adres& getAdresKorRec() const { return adresKor_; }
    int getIdAdresuKor() const { return adresKor_.getId().getValue(); }
    std::string getAdresKor() const { return adresKor_.getId().isDefined() ? adresJednaLinia(adresKor_) : ""; }

    // The attached person that represents this one.
    void setPelnomocnik(const nms::Podmiot& podmiot) { pelnomocnik_ = std::make_shared<nms::Podmiot>(podmiot); }
    bool czyPelnomocnik() const { return pelnomocnik_ != nullptr; }
    const nms::Podmiot& getPelnomocnik() const { return *pelnomocnik_; }

private:
    nms::Podmiot podmiot_;
    int rola_ = Glowny;
    int udzialL_ = -1;
    int udzialM_ = 1;
    nms::Adres adresKor_;
    std::shared_ptr<nms::Podmiot> pelnomocnik_;
};

using Wlasciciele = std::vector<Wlasciciel>;

// What a system's owner reader does: selector 0 main owner only, 1 all but proxies, 2 all.
class CzytnikWlascicieli {
public:
    virtual ~CzytnikWlascicieli() = default;
    virtual Wlasciciele read(const mng::EntityID& konto, int selektor) = 0;
};

using FabrykaCzytnika = std::function<std::unique_ptr<CzytnikWlascicieli>()>;
// Registers (or with an empty factory removes) the owner reader of a system.
void rejestrujCzytnikWlascicieli(int idSystemu, FabrykaCzytnika fabryka);

class WlascReader {
public:
    // Raises VKEUndefinedFct for a system without a registered reader.
    explicit WlascReader(const mng::SysID& system);
    ~WlascReader();
    Wlasciciele read(const mng::EntityID& konto, int selektor);

private:
    std::unique_ptr<CzytnikWlascicieli> czytnik_;
};

}  // namespace swm
