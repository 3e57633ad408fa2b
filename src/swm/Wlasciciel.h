#pragma once
// The owner, co-owner or proxy of an account: the person with its role, share,
// correspondence address, an attached representative and the period.
#include <string>
#include <vector>

#include "NOMARIS/Adres.h"
#include "NOMARIS/Podmiot.h"
#include "core/DateTime.h"
#include "swm/Konto.h"

namespace swm {

// One line of an address: street part, the town before it when it differs from the post
// office and a street is given, then the postal code with the post office (or the town).
std::string adresJednaLinia(const nms::Adres& adres);

class Wlasciciel {
public:
    enum Rola { Glowny = 0, Wspolwlasciciel = 1, Pelnomocnik = 2 };

    Wlasciciel() = default;
    Wlasciciel(const nms::Podmiot& podmiot, int rodzaj) : podmiot_(podmiot), rola_(rodzaj) {}
    Wlasciciel(const nms::Podmiot& podmiot, const Udzial& udzial, int rodzaj)
        : podmiot_(podmiot), udzial_(udzial), rola_(rodzaj) {}

    const nms::Podmiot& getPodmiot() const { return podmiot_; }
    int getRodzaj() const { return rola_; }
    int getRola() const { return rola_; }
    void setRola(int rola) { rola_ = rola; }
    bool isPelnomocnik() const { return rola_ == Pelnomocnik; }

    std::string getNazwa() const { return nazwaPodmiotu(podmiot_); }
    // The owner's own address with the street type, as the ledger's tables show it.
    std::string getAdres() const { return adresJednaLinia(podmiot_.getAdres()); }
    std::string getNip() const { return nipPodmiotu(podmiot_); }
    std::string adresPodmiotu() const { return formatAdres(podmiot_.getAdres()); }

    const Udzial& getUdzial() const { return udzial_; }
    void setUdzial(int licznik, int mianownik) { udzial_.set(licznik, mianownik); }
    int getUdzialL() const { return udzial_.isDefined() ? udzial_.getLicznik() : -1; }
    int getUdzialM() const { return udzial_.getMianownik(); }
    bool czyUdzialOkreslony() const { return udzial_.isDefined(); }
    std::string getUdzialText() const { return udzial_.toString(); }

    // The correspondence address; it counts as given when it has an id or any text.
    void setAdresKor(const nms::Adres& adres);
    const nms::Adres& getAdresKorRec() const { return adresKor_; }
    bool hasAdresKor() const { return maAdresKor_; }
    int getIdAdresuKor() const { return adresKor_.getId().getValue(); }
    std::string getAdresKor() const { return adresKor_.getId().isDefined() ? adresJednaLinia(adresKor_) : ""; }
    std::string adresKorText() const { return formatAdres(adresKor_); }

    // The person acting for this one.
    void setPelnomocnik(const nms::Podmiot& podmiot) { pelnomocnik_ = podmiot; }
    bool hasPelnomocnik() const { return pelnomocnik_.getOsobaId().isDefined(); }
    bool czyPelnomocnik() const { return hasPelnomocnik(); }
    const nms::Podmiot& getPelnomocnik() const { return pelnomocnik_; }

    void setOkres(core::TDateTime od, core::TDateTime doDnia) {
        dataOd_ = od;
        dataDo_ = doDnia;
    }
    core::TDateTime getDataOd() const { return dataOd_; }
    core::TDateTime getDataDo() const { return dataDo_; }

    static std::string nazwaPodmiotu(const nms::Podmiot& p);
    static std::string nipPodmiotu(const nms::Podmiot& p);
    // "Polna 3 m.5, 62-200 Gniezno": the street line without its type, the town before it
    // when it differs from the post office, then the postal code and the post office.
    static std::string formatAdres(const nms::Adres& a);

private:
    nms::Podmiot podmiot_;
    Udzial udzial_;
    int rola_ = Glowny;
    nms::Adres adresKor_;
    bool maAdresKor_ = false;
    nms::Podmiot pelnomocnik_;
    core::TDateTime dataOd_{};
    core::TDateTime dataDo_{};
};

using Wlasciciele = std::vector<Wlasciciel>;

}  // namespace swm
