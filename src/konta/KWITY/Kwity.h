#pragma once
// The cash receipts of one posting run: receipts of positions, kept in a map ordered by
// their key, with the payer once for the whole run.
#include "core/Currency.h"
#include "core/DateTime.h"

#include <map>
#include <string>
#include <vector>

namespace kwity {

using core::Currency;
using core::TDateTime;

// One position: a liability, an instalment or a posting, as the receipts were filled.
struct TKwitPos {
    int IdZobow = -1;          // 0: the combined liability
    std::string Rodzaj;        // "P" current, "Z" arrears, "R" refund
    std::string NrEw;
    std::string NrRaty;
    std::string Uwagi;
    Currency KwotaP;
    Currency KwotaZ;
    Currency Ods;
    Currency Koszty;
    Currency Prolongata;       // postings C and E; not part of Razem
    Currency Razem;            // KwotaP + KwotaZ + Ods + Koszty
    Currency Naleznosc;
    TDateTime Data = 0;
    TDateTime DataKsg = 0;
    std::string NazZob;
};

struct TKwit : std::vector<TKwitPos> {
    int Nr = -1;
    bool NrNadany = false;     // Nr is the payment's own number, not the counter's
    int IdKontaW = -1;
    int IdSystemu = -1;
    TDateTime DataKsg = 0;

    Currency Suma() const;
    // The first position (an empty one for a receipt without positions): what reaches the
    // cash desk.
    const TKwitPos& Pierwsza() const;
};

// Positions agreeing in Kod and Nr form one receipt; the template takes no part in the order.
struct TKwitKey {
    bool MaWzorzec = false;
    std::string Kod;
    std::string Wzorzec;
    std::string NazwaLicznika;
    int Nr = 0;

    bool operator<(const TKwitKey& o) const {
        if (Kod != o.Kod) return Kod < o.Kod;
        return Nr < o.Nr;
    }
};

class TKwity : public std::map<TKwitKey, TKwit> {
public:
    TKwity() = default;
    TKwity(const TKwity&) = default;
    // Copies the receipts, the payer and the operator; OpisRaty stays.
    TKwity& operator=(const TKwity& o);

    // Removes the receipts and the payer texts; Operator and OpisRaty stay.
    virtual void Clear();

    int LiczbaPozycji() const;
    // The receipt of the key: the existing one (with the key it was made with) or a new one.
    TKwit& Kwit(const TKwitKey& key);

    std::string NazwaPlatnika;
    std::string AdresPlatnika;
    std::string NipPlatnika;
    int Operator = -1;
    std::string OpisRaty;
};

// Copy of the receipts printed last, for a reprint.
TKwity& OstatnieKwity();

} // namespace kwity
