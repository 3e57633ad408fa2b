#pragma once
// Records that travel between the budget-ledger manager, the entry form, the posting
// schemes and the register's budget side.
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"

namespace tlfin {

// One line of an expense breakdown.
struct TLWydatekStrukt {
    std::string tekst;
    core::Currency kwota;
};

// One budget-ledger entry; its fields are the B_KSIEGA columns of the same names.
struct TLDekret {
    TLDekret();

    int nrPoz = 0;
    core::TDateTime dataOper = 0;  // a new entry: today
    std::string kontoWn;            // account, optionally "/" and the contractor number
    std::string kontoMa;
    std::string tresc;              // also carries the budget marker and the KTH/KL hints
    core::Currency kwota;
    core::Currency kwotaVat;
    core::Currency kwotaWal;
    std::string waluta;
    int czesc = 0;
    int dzial = 0;
    int rozdzial = 0;
    int paragraf = 0;
    int pozycja = 0;
    std::string dokDw;
    std::string dokZrodlo;
    std::string dokBp;  // "P" off-budget, "B" budget classification
    std::string dokWzp;
    int zadanie = 0;
    int podzadanie = 0;  // contract id
    int nrKontrah = 0;
    int idObszar = 0;
    int idZrodlo = 0;
    int idStanowisko = 0;
    int idJorg = 0;
    std::vector<TLWydatekStrukt> wydatki;
};

// A document of entries, built by the posting schemes.
struct TLDokument {
    TLDokument();
    // Appends a copy of the entry.
    void addDekret(const TLDekret& dekret) { dekrety.push_back(dekret); }

    std::string numer;
    std::string opis;
    std::string kontrahent;
    core::TDateTime dataDok = 0;     // today
    core::TDateTime dataWplywu = 0;  // today
    core::TDateTime dataOper = 0;    // today
    core::TDateTime dataKsieg = 0;   // today
    core::TDateTime dataWprow = 0;   // now
    core::Currency kwota;
    int nrKontrah = 0;
    int rok = 0;
    std::vector<TLDekret> dekrety;
};

}  // namespace tlfin
