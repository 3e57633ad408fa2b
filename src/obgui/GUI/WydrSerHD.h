/*
 * Holds the data printed at the head of an account card and declares the reader that completes it.
 * A caller sets the account identifier and the date, then hands the header to the reader, which
 * fills in the owner, descriptions, liabilities and sub-accounts. The title and year are left as
 * the caller or the constructor set them.
 */
#pragma once
// The header of an account card: the account's data and main owner, as the card prints them.
#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "konta/TIdK.h"

namespace obgui {

class WydrSerHD {
public:
    WydrSerHD();

    const std::string& getKontaK() const { return kontaK_; }
    void setKontaK(const std::string& v) { kontaK_ = v; }
    const std::string& getOpis() const { return opis_; }
    void setOpis(const std::string& v) { opis_ = v; }
    int getIdOsoby() const { return idOsoby_; }
    void setIdOsoby(int v) { idOsoby_ = v; }
    int getIdAdresu() const { return idAdresu_; }
    void setIdAdresu(int v) { idAdresu_ = v; }
    const std::string& getWlasciciel() const { return wlasciciel_; }
    void setWlasciciel(const std::string& v) { wlasciciel_ = v; }
    const std::string& getTytul() const { return tytul_; }
    void setTytul(const std::string& v) { tytul_ = v; }
    const konta::TIdKW& getIdKW() const { return idKW_; }
    void setIdKW(const konta::TIdKW& v) { idKW_ = v; }
    core::TDateTime getData() const { return data_; }
    void setData(core::TDateTime v) { data_ = v; }
    const std::string& getZobowiazania() const { return zobowiazania_; }
    void setZobowiazania(const std::string& v) { zobowiazania_ = v; }
    const std::string& getOpisSystemu() const { return opisSystemu_; }
    void setOpisSystemu(const std::string& v) { opisSystemu_ = v; }
    const std::string& getUwagiKsg() const { return uwagiKsg_; }
    void setUwagiKsg(const std::string& v) { uwagiKsg_ = v; }
    std::uint16_t getRok() const { return rok_; }
    void setRok(std::uint16_t v) { rok_ = v; }

private:
    std::string kontaK_;
    std::string opis_;
    int idOsoby_ = 0;
    int idAdresu_ = 0;
    std::string wlasciciel_;
    std::string tytul_;
    // The pair -1, -1 stands until an account is set; the reader's queries are keyed by this
    // value.
    konta::TIdKW idKW_{-1, -1};
    // Used when deciding whether the account is a joint one, so it has to be set before the header
    // is filled.
    core::TDateTime data_ = 0;
    std::string zobowiazania_;
    std::string opisSystemu_;
    std::string uwagiKsg_;
    // Has no initialiser here because the constructor gives it the current year.
    std::uint16_t rok_;
};

// Fills a header from the database: the account, its main owner, its liabilities and its
// sub-accounts, in this order.
class WydrSerDAO {
public:
    // Needs the account identifier and date in place; it overwrites the owner, liabilities and
    // sub-accounts even when nothing is found for them.
    void fill(WydrSerHD& header);

private:
    void readKonto(WydrSerHD& header);
    void readWlasc(WydrSerHD& header);
    void readZobow(WydrSerHD& header);
    void readKontaK(WydrSerHD& header);
};

}  // namespace obgui
